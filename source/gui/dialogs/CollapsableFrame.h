#pragma once
// A section of a properties page whose body folds under a header with a triangle.

#include <QtWidgets/QFrame>

class QGridLayout;
class QLabel;

namespace GUI {

class DisclosureTriangleWidget;

/// A header row ("hbox": the triangle "button" and the title) over a body widget whose grid
/// holds the section's controls. A titled section starts folded unless its title starts
/// with '-'; a leading '+' or '-' is not shown. A section without title has no header and
/// never folds. Folding or unfolding fires the attribute editor's change gate, which node
/// tables repaint on.
/// Thread-safety: GUI thread only.
class CollapsableFrame : public QFrame
{
    Q_OBJECT

public:
    /// The label column's minimum width.
    static constexpr int s_iLabelWidth = 82;

    /// iStyle 1 with bSeparator puts two separator lines above the header, another style one.
    CollapsableFrame(QWidget *pParent, const QString &sTitle, const QString &sName, int iStyle, bool bFlag,
                     bool bSeparator);
    ~CollapsableFrame() override;

    QWidget *Content() const { return m_pContent; }
    QGridLayout *Grid() const { return m_pGrid; }
    bool IsOpen() const { return m_bOpen; }
    bool IsCollapsable() const { return m_bCollapsable; }

    void SetHeaderVisible(bool bVisible);
    /// Gives the label the label column's width and right alignment.
    void SetupLabel(QLabel *pLabel);

public slots:
    /// Folds an open section or unfolds a folded one; a section without title stays open.
    virtual void OnToggle();

private:
    QWidget *m_pHeader = nullptr;
    DisclosureTriangleWidget *m_pTriangle = nullptr;
    QWidget *m_pContent;
    QGridLayout *m_pGrid;
    bool m_bOpen = true;
    bool m_bCollapsable;
};

} // namespace GUI
