/*
 * Turns a pixel position into the normalised cursor, an optional curve snap, a pick and a hover
 * selection, in that order. The picker in the shared state links one step to the next: its old
 * first hit is compared with the new one to see whether the mesh changed. View, scene and
 * preferences are reached through the environment, and selection through the services.
 */
#include "interaction/CursorTracking.h"

#include "Geometry.h"
#include "PickerLS.h"
#include "interaction/CursorEnvironment.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"

namespace GUI {
namespace {

// The projection's tolerances and iteration limit.
constexpr float s_fSnapTolerance = 0.001f;
constexpr int s_iSnapIterations = 100;

// Null can also mean a hit without a mesh, which is why SelectUnderCursor tests for hits
// separately.
kalvex::Mesh *FirstHitMesh(const kalvex::PickerLS &cPicker)
{
    return cPicker.m_bHasHits && cPicker.HitCount() > 0 ? cPicker.Hit(0)->m_pMesh : nullptr;
}

// Hovering over another geometry's mesh selects that geometry alone; hovering over empty
// space empties the selection.
void SelectUnderCursor(const kalvex::PickerLS &cPicker, kalvex::Mesh *pBefore, CursorEnvironment &cEnvironment,
                       kalvex::detail::InterfaceServices &cSelection)
{
    const bool bHits = cPicker.m_bHasHits && cPicker.HitCount() > 0;
    kalvex::Mesh *pMesh = FirstHitMesh(cPicker);
    // Comparing with the mesh of the previous pick keeps moves over one mesh from selecting and
    // redrawing again.
    if (bHits && pMesh != pBefore)
    {
        cSelection.SelectGeometry(nullptr, false, false);
        if (kalvex::Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr)
            cSelection.SelectGeometry(pGeometry, true, true);
        cEnvironment.RedrawActiveCamera();
    }
    // The test for a non-empty selection avoids a camera redraw on every move over empty space.
    if (!cSelection.SelectedGeometries().isEmpty() && !bHits)
    {
        cSelection.SelectGeometry(nullptr, false, false);
        cEnvironment.RedrawActiveCamera();
    }
}

} // namespace

bool IsSnappingToCurve(bool bSnapToCurve, const CursorEnvironment &cEnvironment)
{
    return bSnapToCurve && cEnvironment.SnapCurve();
}

bool SnapToCurve(const CursorEnvironment &cEnvironment, const kalvex::NURBSCurve &cCurve, float &ioX, float &ioY,
                 float &ioParameter, int iDistance)
{
    const kalvex::Vector cCursor(ioX, ioY, 0.0f);
    const kalvex::Matrix cMatrix = cEnvironment.CurveMatrix(cCurve);
    kalvex::Matrix cInverse = cMatrix;
    cInverse.Invert();
    const kalvex::Vector cLocal = cInverse.Transform(cCursor, 1.0f);
    kalvex::Vector cOnCurve = cLocal;
    // The parameter is updated even when the curve turns out too far away and the position stays
    // unchanged.
    cEnvironment.ProjectOntoCurve(cCurve, cLocal, ioParameter, ioParameter, cOnCurve, s_fSnapTolerance, s_fSnapTolerance,
                                  s_iSnapIterations);
    const kalvex::Vector cSnapped = cMatrix.Transform(cOnCurve, 1.0f);
    // Measured after transforming back, so the distance is in pixels. With a limit of 60, a point
    // offset by (30, 40) is 50 away and snaps; one offset by (36, 48) is exactly 60 away and does
    // not.
    if ((cSnapped - cCursor).Length() >= float(iDistance))
        return false;
    ioX = cSnapped.x;
    ioY = cSnapped.y;
    return true;
}

void TrackCursor(CursorTrackingState &cState, CursorEnvironment &cEnvironment, kalvex::detail::InterfaceServices &cSelection,
                 float fX, float fY)
{
    QRect cRectangle;
    if (!cEnvironment.ViewRectangle(cRectangle))
        return;
    // QRect's right and bottom are inclusive, hence the 1: left 0 and right 799 give a width of
    // 800.
    const float W = float(cRectangle.right() - cRectangle.left() + 1);
    const float H = float(cRectangle.bottom() - cRectangle.top() + 1);
    // A view without area has no position to normalise against.
    if (W <= 0.0f || H <= 0.0f)
        return;
    // The change is taken before the old position is overwritten. With W 800, fX 400 and a stored
    // 0.25, the change is 0.25 and the new position 0.5.
    cState.m_fCursorDX = fX / W - cState.m_fCursorX;
    cState.m_fCursorX = fX / W;
    cState.m_fCursorDY = fY / H - cState.m_fCursorY;
    cState.m_fCursorY = fY / H;

    // Snapping alters only the local fX and fY, so the pick uses the snapped point while the state
    // keeps the unsnapped cursor.
    if (IsSnappingToCurve(cState.m_bSnapToCurve, cEnvironment))
        SnapToCurve(cEnvironment, *cEnvironment.SnapCurve(), fX, fY, cState.m_fCurveParameter, cState.m_iSnapDistance);

    if (!cState.m_bSizeDrag)
    {
        // Must be read before the pick refills the same picker.
        kalvex::Mesh *pBefore = FirstHitMesh(cState.m_cPicker);
        cEnvironment.PickInView(cState.m_cPicker, fX, fY);
        // On a miss the mesh and face of the last hit stay in the state.
        if (cState.m_cPicker.m_bHasHits && cState.m_cPicker.HitCount() > 0)
        {
            cState.m_pMeshUnderCursor.SetValue(cState.m_cPicker.Hit(0)->m_pMesh, 0);
            cState.m_iFaceUnderCursor = int(cState.m_cPicker.Hit(0)->m_iFace);
        }
        if (!cEnvironment.HasSelectedFaces() && cEnvironment.SelectsPicked())
            SelectUnderCursor(cState.m_cPicker, pBefore, cEnvironment, cSelection);
    }

    if (!cState.m_bSkipRedraw)
        cEnvironment.RedrawView();
    // A skip request lasts for one completed step; the early returns above leave it set.
    cState.m_bSkipRedraw = false;
}

} // namespace GUI
