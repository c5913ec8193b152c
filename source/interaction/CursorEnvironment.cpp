/*
 * Answers cursor tracking from the live view, scene and preferences. Each call looks up the
 * current object again and holds no pointer to it, so a view that changes between two calls is
 * picked up by itself. Callers go through Current(), which prefers an installed replacement over
 * the built-in object.
 */
#include "interaction/CursorEnvironment.h"

#include "Kernel.h"
#include "NURBSCurve.h"
#include "Preferences.h"
#include "render/CameraView.h"
#include "objectmodel/SceneServices.h"
#include "render/SceneView.h"
#include "scene/XScene.h"

namespace GUI {
namespace {

// Not owned; null means that the built-in environment is in force.
constinit CursorEnvironment *s_pInstalledEnvironment = nullptr;

} // namespace

CursorEnvironment::~CursorEnvironment() = default;

// On false the rectangle is left as the caller passed it.
bool CursorEnvironment::ViewRectangle(QRect &outRectangle) const
{
    const CameraView *pView = CameraView::CurrentView();
    if (!pView)
        return false;
    outRectangle = pView->rect();
    return true;
}

// Without a current view the picker isn't touched, so it still holds the hits of an earlier pick.
void CursorEnvironment::PickInView(kalvex::PickerLS &outHits, float fX, float fY)
{
    if (CameraView *pView = CameraView::CurrentView())
        pView->Pick(&outHits, double(fX), double(fY));
}

void CursorEnvironment::RedrawView()
{
    if (CameraView *pView = CameraView::CurrentView())
        pView->update();
}

void CursorEnvironment::RedrawActiveCamera()
{
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
}

const kalvex::NURBSCurve *CursorEnvironment::SnapCurve() const
{
    const kalvex::NURBSCurve *pCurve = kalvex::detail::SceneServices::Current().ActiveCurve();
    const kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pCurve || pCurve->m_bEditing || !pCurve->Visible() || !pView || !pView->m_bShowCurves)
        return nullptr;
    return pCurve;
}

kalvex::Matrix CursorEnvironment::CurveMatrix(const kalvex::NURBSCurve &cCurve) const
{
    return cCurve.GetMatrix();
}

// The start is taken by value, so a caller may pass one variable as both fStart and outParam, as
// SnapToCurve does.
void CursorEnvironment::ProjectOntoCurve(const kalvex::NURBSCurve &cCurve, const kalvex::Vector &cPoint, float fStart,
                                         float &outParam, kalvex::Vector &outPosition, float fTolerance, float fSecondTolerance,
                                         int iIterations) const
{
    cCurve.ProjectPoint(cPoint, fStart, outParam, outPosition, fTolerance, fSecondTolerance, iIterations);
}

bool CursorEnvironment::HasSelectedFaces() const
{
    return kalvex::XScene::HasSelectedFaces();
}

bool CursorEnvironment::SelectsPicked() const
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences && pPreferences->selectpicked.Value();
}

CursorEnvironment &CursorEnvironment::Current()
{
    // Built on the first call and kept afterwards, so it is still there when a replacement is
    // removed.
    static CursorEnvironment s_cBuiltIn;
    return s_pInstalledEnvironment ? *s_pInstalledEnvironment : s_cBuiltIn;
}

// Passing the returned pointer back to Install restores the earlier state, including null for the
// built-in one.
CursorEnvironment *CursorEnvironment::Install(CursorEnvironment *pEnvironment)
{
    CursorEnvironment *pPrevious = s_pInstalledEnvironment;
    s_pInstalledEnvironment = pEnvironment;
    return pPrevious;
}

} // namespace GUI
