#pragma once
// The curve commands of the command dispatcher and the 3D view's rule for mouse events
// while a curve is being edited. They work on the scene's active curve and the interface's
// current curve editor.
// Thread-safety: GUI thread only.

namespace kalvex {
class NURBSCurve;
}

namespace kalvex::detail {

enum class CurveMouseEvent
{
    Press,
    Move,
    Release
};

/// Hands the event to the current curve editor when there is one and the scene's active
/// curve is being edited; true when it did, and the active tool then gets nothing. The
/// cursor is given as fractions of the view's width and height.
bool ForwardCurveMouse(CurveMouseEvent eEvent, float fX, float fY);

/// "Create NURBS curve": a degree-2 curve with a pressure curve, added to the scene through
/// an undoable add-curve operation with a new editor. Answers the curve.
NURBSCurve *CreateNURBSCurve();
/// "Finish curve": the active curve is no longer edited; the editor stays.
void FinishCurve();
/// "Close curve": closes the active curve.
void CloseCurve();
/// "Duplicate curve": a copy of the active curve (degree 2 with a pressure curve, then given
/// the active curve's content) moved by (10, 10) pixels, added to the scene with a new
/// editor. Null without an active curve.
NURBSCurve *DuplicateCurve();

} // namespace kalvex::detail
