#pragma once
/// \file NURBSCurveEditor.h
/// The interaction model that edits one scene curve in the 3D view.

#include "Vector.h"

namespace kalvex {

class NURBSCurve;

/// Picks, adds, drags and deletes the control points of one scene curve. It holds no widget:
/// the 3D view forwards press, move and release while the scene's active curve is being
/// edited, with the cursor as fractions of the active view's width and height, and the editor
/// works in the curve's plane (the cursor pixel through the inverse placement matrix). Every
/// undoable change is a curve operation that the interface executes and records.
///
/// The editor does not own its curve. Destroying the curve detaches every editor of it; a
/// detached editor does nothing.
/// Thread-safety: GUI thread only.
class NURBSCurveEditor
{
public:
    /// Marks the curve as edited and makes it the scene's active curve.
    explicit NURBSCurveEditor(NURBSCurve *pCurve);
    NURBSCurveEditor(const NURBSCurveEditor &cOther);
    NURBSCurveEditor &operator=(const NURBSCurveEditor &cOther);
    /// Clears the curve's selection and editing flag and, when it is the scene's active
    /// curve, the active curve; a curve that another editor still edits keeps them.
    ~NURBSCurveEditor();

    /// Picks the point under the cursor (within "dragboxsize" + 6 units of the plane), or
    /// appends a point there and selects it.
    void OnMouseClick(float fX, float fY);
    /// Drags the picked point with the cursor; nothing is recorded yet.
    void OnMouseMove(float fX, float fY);
    /// Records a finished drag as one undoable move.
    void OnMouseRelease(float fX, float fY);
    /// Removes the picked point, undoably.
    void OnDelete();
    /// Moves the picked point, and on a closed curve its twin, to the plane point.
    void MoveCPTo(const Vector &cPoint);
    /// Draws the curve with its pixel projection.
    void Refresh();

    /// The edited curve; null once it was destroyed.
    NURBSCurve *Curve() const { return m_pCurve; }

    /// Moves the point and, on a closed curve, the copy that repeats it.
    static void MoveWithTwin(NURBSCurve &cCurve, int iIndex, const Vector &cPoint);
    /// Deletes the interface's current editor, then makes a new one of the curve current.
    static NURBSCurveEditor *MakeCurrent(NURBSCurve *pCurve);
    /// Detaches every editor of the curve (the curve is going away).
    static void DetachCurve(const NURBSCurve *pCurve);

private:
    Vector PlanePoint(float fX, float fY) const;
    /// The curve when it is being edited and its selected point exists, else null.
    NURBSCurve *CurveWithSelection() const;
    void Link();
    void Unlink();

    NURBSCurve *m_pCurve;
    Vector m_cGrabOffset;        ///< control point minus cursor, at the pick
    Vector m_cDragStart;         ///< the picked point's position at the pick
    bool m_bDragging = false;    ///< a pick has happened and no move was recorded since
    NURBSCurveEditor *m_pPreviousEditor = nullptr; ///< the live editors, for detaching
    NURBSCurveEditor *m_pNextEditor = nullptr;
};

} // namespace kalvex
