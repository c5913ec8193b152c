#pragma once
// The 6 × 6 box of one control point on the curve editor.

#include <QtWidgets/QWidget>

namespace kalvex {

class CurveEditor;

/// A child of the curve editor drawn over one control point: white when selected, grey
/// otherwise. In point mode a left press selects it; in NURBS mode the press goes on to
/// the editor, which picks by distance. Its menu selects or deletes its point.
/// Thread-safety: GUI thread only.
class CPBox : public QWidget
{
    Q_OBJECT

public:
    CPBox(int iIndex, QWidget *pParent, const char *pName);

    QSize sizeHint() const override;

    int Index() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }
    bool Selected() const { return m_bSelected; }
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

private:
    CurveEditor *Editor() const;

    bool m_bSelected = false;
    int m_iIndex;
};

} // namespace kalvex
