#pragma once
// The editor of a falloff curve: the curve and its control points in a square.

#include <QtWidgets/QWidget>

namespace kalvex {

class NURBSCurve;

/// Draws a curve whose points lie in the unit square (x to the right, y up) over the whole
/// widget and lets the user drag its control points: a press picks the nearest point, a drag
/// moves it (to the nearest tenth of the square while `s_bSnap` is set). The curve is edited
/// in place and is not owned; whoever owns it binds the editor again before it goes away.
/// Thread-safety: GUI thread only.
class CurveEditor : public QWidget
{
    Q_OBJECT

public:
    /// Snap dragged points to a tenth of the square; one choice for every editor.
    static bool s_bSnap;

    CurveEditor(QWidget *pParent, const QString &sName, bool bEditable);
    ~CurveEditor() override;

    /// Edits the curve (null: none).
    void Init(NURBSCurve *pCurve);
    NURBSCurve *Curve() const { return m_pCurve; }
    /// Removes the picked point, unless it is an end point of the curve.
    void DeleteCP();

signals:
    /// The curve's points changed: a point was dragged or removed.
    void nurbsValueChanged();

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;

private:
    QRectF Square() const;
    QPointF ToWidget(float fX, float fY) const;
    QPointF ToCurve(const QPointF &cPosition) const;

    NURBSCurve *m_pCurve = nullptr;
    bool m_bEditable;
    bool m_bDragging = false;
};

} // namespace kalvex
