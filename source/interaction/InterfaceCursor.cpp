// The controller's cursor tracking: its state handed to the tracking step, over the active
// view, the scene and the preferences.
#include "interaction/GUIInterface.h"

#include "interaction/CursorEnvironment.h"
#include "interaction/CursorTracking.h"

namespace GUI {
namespace {

// Where the last projection onto the active curve ended: every projection starts there, also
// on another curve (the projection clamps it to that curve's knot range).
float s_fCurveParameter = 0.0f;

} // namespace

bool Interface::IsSnappingToCurve() const
{
    return GUI::IsSnappingToCurve(m_bSnapToCurve, CursorEnvironment::Current());
}

void Interface::CursorMoved(float fX, float fY)
{
    CursorTrackingState cState{m_fCursorX,         m_fCursorY,         m_fCursorDX,    m_fCursorDY,
                               m_cPicker,          m_pMeshUnderCursor, m_iFaceUnderCursor, m_bSkipRedraw,
                               s_fCurveParameter,  m_bSizeDrag,        m_bSnapToCurve, m_iSnapDistance};
    TrackCursor(cState, CursorEnvironment::Current(), *this, fX, fY);
}

void Interface::ProcessCursor(const QPoint &cPosition)
{
    CursorMoved(float(cPosition.x()), float(cPosition.y()));
}

} // namespace GUI
