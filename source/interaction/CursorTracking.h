#pragma once
// One step of cursor tracking over the 3D view: the normalised cursor and its change, the
// snap to the active curve, the pick under the cursor, the mesh and face under it, selection
// by hovering, and the redraw. The controller keeps the state and passes it in.
// Thread-safety: GUI thread only.

#include "AttributePointer.h"
#include "Mesh.h"

namespace kalvex {
class NURBSCurve;
class PickerLS;
namespace detail {
class InterfaceServices;
}
} // namespace kalvex

namespace GUI {

class CursorEnvironment;

/// The controller's members a tracking step reads and writes.
struct CursorTrackingState
{
    float &m_fCursorX; ///< fractions of the view's width and height
    float &m_fCursorY;
    float &m_fCursorDX;
    float &m_fCursorDY;
    kalvex::PickerLS &m_cPicker;
    kalvex::AttributePointer<kalvex::Mesh> &m_pMeshUnderCursor;
    int &m_iFaceUnderCursor;
    bool &m_bSkipRedraw;
    /// Where the last projection onto the curve ended; the next one starts there.
    float &m_fCurveParameter;
    bool m_bSizeDrag = false;
    bool m_bSnapToCurve = true;
    int m_iSnapDistance = 60; ///< pixels
};

/// Whether the cursor snaps: the flag is set and the environment has a curve to snap to.
bool IsSnappingToCurve(bool bSnapToCurve, const CursorEnvironment &cEnvironment);

/// Moves the pixel position onto the curve when the curve's nearest point lies closer than
/// the distance; true when it did. The projection starts from the parameter and leaves its
/// result there.
bool SnapToCurve(const CursorEnvironment &cEnvironment, const kalvex::NURBSCurve &cCurve, float &ioX, float &ioY,
                 float &ioParameter, int iDistance);

/// The tracking step at the pixel position (x, y) of the active view. Nothing without an
/// active view or when its rectangle has no area. Selection goes through the services.
void TrackCursor(CursorTrackingState &cState, CursorEnvironment &cEnvironment, kalvex::detail::InterfaceServices &cSelection,
                 float fX, float fY);

} // namespace GUI
