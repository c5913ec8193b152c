#pragma once
// A section of a properties page whose body folds under a header with a triangle.

#include "Store.h"

#include <QtWidgets/QFrame>

class QGridLayout;
class QLabel;

namespace kalvex {
class AttributeWidget;
struct Attribute;
} // namespace kalvex

namespace GUI {

class DisclosureTriangleWidget;

/// A header row ("hbox": the triangle "button" and the title) over a body widget whose grid
/// holds the section's controls. A titled section starts folded unless its title starts
/// with '-'; a leading '+' or '-' is not shown. A section with an empty title never folds.
/// Folding or unfolding fires the attribute editor's change gate, which node tables repaint
/// on. The attribute rows added with `AddWidget` are kept in order; each gets the section's
/// width (less the column's margins) whenever the section is resized.
/// Thread-safety: GUI thread only.
class CollapsableFrame : public QFrame
{
    Q_OBJECT

public:
    /// The label column's minimum width until `SetWidths`.
    static constexpr int s_iLabelWidth = 82;

    /// With bSeparator a flat separator line comes above the header. bFlag is handed to
    /// every row's `ChangeWidth`.
    CollapsableFrame(QWidget *pParent, const QString &sTitle, const QString &sName, int iStyle, bool bFlag,
                     bool bSeparator);
    ~CollapsableFrame() override;

    QWidget *Content() const { return m_pContent; }
    QGridLayout *Grid() const { return m_pGrid; }
    bool IsOpen() const { return m_bOpen; }
    bool IsCollapsable() const { return m_bCollapsable; }
    /// The section's height when it was last folded; 0 before.
    int CollapsedHeight() const { return m_iCollapsedHeight; }
    int LabelWidth() const { return m_iLabelWidth; }
    int FieldWidth() const { return m_iFieldWidth; }
    /// The rows added so far, in order.
    const kalvex::Store<kalvex::AttributeWidget *> &Widgets() const { return m_aWidgets; }

    void SetWidths(int iLabelWidth, int iFieldWidth);
    void SetHeaderVisible(bool bVisible);
    /// Gives the label the label column's width and right alignment.
    void StyleLabel(QLabel *pLabel) const;
    /// The same as `StyleLabel`, under the name the brush page uses.
    void SetupLabel(QLabel *pLabel) const { StyleLabel(pLabel); }

    /// A flat line of height 2 on the next grid row.
    void AddSeparator();
    /// A styled label in column 0 of the next grid row.
    QLabel *AddLabel(const QString &sText);
    /// Moves the row into the body, on the next grid row, column 0 (column 1 after a label
    /// of `AddLabeledWidget`), and appends it to the rows.
    void AddWidget(kalvex::AttributeWidget *pWidget);
    /// `AddLabel`, then the row beside it.
    void AddLabeledWidget(kalvex::AttributeWidget *pWidget, const QString &sText);

    /// The vertical middle of the first still valid row editing the attribute, in the
    /// section's coordinates; -1 while folded or without such a row.
    int AttributeY(const kalvex::Attribute *pAttribute) const;

public slots:
    /// Folds an open section or unfolds a folded one; a section with an empty title stays open.
    virtual void OnToggle();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    void AddToGrid(QWidget *pWidget);

    kalvex::Store<kalvex::AttributeWidget *> m_aWidgets{"collapsable frame widgets"};
    QWidget *m_pHeader = nullptr;
    DisclosureTriangleWidget *m_pTriangle = nullptr;
    QWidget *m_pContent;
    QGridLayout *m_pGrid;
    int m_iLabelWidth = s_iLabelWidth;
    int m_iFieldWidth = 0;
    int m_iCollapsedHeight = 0;
    /// The grid row the next row, label or line takes.
    int m_iNextRow = 0;
    /// The column of the next row: 1 right after a label of `AddLabeledWidget`.
    int m_iNextColumn = 0;
    bool m_bOpen = true;
    bool m_bCollapsable;
    bool m_bLayoutFlag;
};

} // namespace GUI
