/*
 * Runs the curve commands on the scene's active curve, which is looked up anew in each call. The
 * curve's m_bEditing flag ties them to the mouse: while it is set and an editor exists,
 * ForwardCurveMouse passes events to that editor, and FinishCurve stops this by clearing the flag.
 * Creation goes through a stored operation, whereas duplication adds its curve to the scene
 * directly.
 */
#include "interaction/CurveCommands.h"

#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "brush/Operations/CurveOperation.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

namespace kalvex::detail {
namespace {

// How far a duplicate lies from its original, in pixels.
constexpr float s_fDuplicateOffset = 10.0f;

} // namespace

bool ForwardCurveMouse(CurveMouseEvent eEvent, float fX, float fY)
{
    NURBSCurveEditor *pEditor = InterfaceServices::Current().CurveEditor();
    const NURBSCurve *pActive = SceneServices::Current().ActiveCurve();
    if (!pEditor || !pActive || !pActive->m_bEditing)
        return false;
    switch (eEvent)
    {
    case CurveMouseEvent::Press:
        pEditor->OnMouseClick(fX, fY);
        break;
    case CurveMouseEvent::Move:
        pEditor->OnMouseMove(fX, fY);
        break;
    case CurveMouseEvent::Release:
        pEditor->OnMouseRelease(fX, fY);
        break;
    }
    return true;
}

NURBSCurve *CreateNURBSCurve()
{
    auto *pCurve = new NURBSCurve(2, true);
    Operations::CurveOperation cAdd(pCurve, Operations::CurveOperation::AddCurve);
    InterfaceServices::Current().StoreOperation(&cAdd, true, false, true);
    return pCurve;
}

void FinishCurve()
{
    SceneServices &cScene = SceneServices::Current();
    if (NURBSCurve *pCurve = cScene.ActiveCurve())
        pCurve->m_bEditing = false;
    // Redraws even without an active curve, unlike CloseCurve.
    cScene.RedrawActiveCamera(0);
}

void CloseCurve()
{
    SceneServices &cScene = SceneServices::Current();
    if (NURBSCurve *pCurve = cScene.ActiveCurve())
    {
        pCurve->Close();
        cScene.RedrawActiveCamera(0);
    }
}

NURBSCurve *DuplicateCurve()
{
    SceneServices &cScene = SceneServices::Current();
    const NURBSCurve *pActive = cScene.ActiveCurve();
    if (!pActive)
        return nullptr;
    // A copy of the content: the stored record would also carry the original's tree links.
    auto *pCopy = new NURBSCurve(2, true);
    *pCopy = *pActive;
    // The assignment above also copied selection, editing flag and position, so these are changed
    // only after it. An original at (50, 20) gives a copy at (60, 30).
    pCopy->m_iSelected = -1;
    pCopy->m_bEditing = false;
    pCopy->m_aPosition[0] += s_fDuplicateOffset;
    pCopy->m_aPosition[1] += s_fDuplicateOffset;
    cScene.AddCurve(pCopy, nullptr);
    // The copy is already in the scene when the editor is made for it.
    NURBSCurveEditor::MakeCurrent(pCopy);
    cScene.RedrawActiveCamera(0);
    return pCopy;
}

} // namespace kalvex::detail
