#pragma once
/// \file CurveEditor.h
/// The editor of a falloff curve: the curve over a grid, with one box per control point.

#include "Vector.h"

#include <QtWidgets/QFrame>

#include <vector>

class QPainter;

namespace kalvex {

namespace detail {
struct CurveCanvas;
}

class CPBox;
class NURBSCurve;
class PointCurve;

/// A frame whose inside is the unit square (x to the right, y up) of a curve: the dotted
/// grid in quarters, the curve with the area under it filled, the control polygon, and one
/// `CPBox` per control point. A press picks the point within "dragboxsize" of it, a drag
/// moves it (onto a grid line within 6 pixels while `s_bSnap` is set; the ends keep their
/// x), the menu inserts a point and a box's menu deletes one; the ends cannot be deleted.
///
/// It edits a `NURBSCurve` (NURBS mode) or, in the point mode of older brushes, a
/// `PointCurve`, in place and without owning it. Every change of a NURBS curve refills the
/// curve's lookup table, raises its content change and emits `nurbsValueChanged()`; the
/// point mode emits nothing. Plug-ins find the editor by its object name ("FalloffCurve")
/// and connect to that signal.
///
/// A read-only editor (the trays' thumbnails) draws the curve and its fill only and ignores
/// the mouse.
/// Thread-safety: GUI thread only.
class CurveEditor : public QFrame
{
    Q_OBJECT

public:
    /// Snapping of dragged points to the grid, shared by every editor; starts set.
    static bool s_bSnap;

    /// bNurbs chooses the curve type that `Init` takes.
    explicit CurveEditor(QWidget *pParent = nullptr, const char *pName = nullptr, bool bNurbs = false);
    ~CurveEditor() override;

    /// Binds the curve (a `NURBSCurve` in NURBS mode, else a `PointCurve`), makes one box
    /// per point and clears the selection; in NURBS mode switches the lookup table on. Null
    /// keeps the binding. Repaints at once in either case.
    void Init(void *pCurve);
    /// Inserts a point at the canvas position, held in the unit square, before the first
    /// point at or right of it (before the last point when none is).
    void AddCP(float x, float y);
    /// Deletes the selected point unless it is an end of the curve.
    void DeleteCP();
    /// Makes the box's point the selected one.
    void SelectCP(CPBox *pBox);
    /// Every editor bound to the curve lets go of it (no curve, no boxes): called while the
    /// curve is being destroyed, so that no editor paints or edits it afterwards.
    static void DetachCurve(const void *pCurve);

    bool IsNurbs() const { return m_bNurbs; }
    /// The bound curve in NURBS mode, else null.
    NURBSCurve *Curve() const;
    /// The bound curve in point mode, else null.
    PointCurve *Points() const;
    /// The point boxes in creation order.
    const std::vector<CPBox *> &Boxes() const { return m_aBoxes; }
    CPBox *SelectedBox() const { return m_pSelected; }

    QSize sizeHint() const override;

    /// Display only: no grid, no boxes, no editing. Set by the owner after construction.
    bool m_bReadOnly = false;

signals:
    /// A NURBS curve changed through the editor: each drag step, insertion and deletion.
    void nurbsValueChanged();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

    int CanvasToScreenX(float x) const;
    int CanvasToScreenY(float y) const;
    float ScreenToCanvasX(int iPixel) const;
    float ScreenToCanvasY(int iPixel) const;
    /// Emits `nurbsValueChanged()`; in NURBS mode refills the curve's table and raises its
    /// content change.
    void NurbsValueChanged();

private:
    int PointCount() const;
    /// The box stands for a point of the curve as it is now: a curve changed elsewhere
    /// (undo, a new preset) may have fewer points until it is bound again.
    bool HasPoint(const CPBox *pBox) const;
    /// The point of a box's index, (x, y, 0) in point mode.
    Vector Point(int iIndex) const;
    void AddBox(int iIndex);
    /// The canvas of the current size: the frame's inside.
    detail::CurveCanvas Canvas() const;
    void PaintNurbs(QPainter &cPainter);
    void PaintPoints(QPainter &cPainter);
    /// Centres the box on the canvas point and shows it; hides it when read-only (false).
    bool PlaceBox(CPBox *pBox, float x, float y);

    /// Takes the boxes away and clears the selection.
    void RemoveBoxes();

    int m_iSnapDistance = 6;
    bool m_bNurbs;
    float m_fGridStepX = 0.25f;
    float m_fGridStepY = 0.25f;
    void *m_pCurve = nullptr;
    /// Grows with the curve, so that no point lacks a box.
    std::vector<CPBox *> m_aBoxes;
    CPBox *m_pSelected = nullptr;
    /// The selected point minus the pressed position, in canvas units.
    Vector m_cGrab;
};

} // namespace kalvex
