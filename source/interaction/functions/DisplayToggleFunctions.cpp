// The six switches of the 3D view's display flags: grid, objects, curves, cubes, the
// highlight of selected faces and the gradient background. Each press or menu run flips its
// flag, logs the new state, keeps the Display menu's check marks in step and redraws; a
// state query reports the flag.
#include "Kernel.h"
#include "LogFile.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "Scene.h"
#include "app/Kalvex.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "render/ActiveCamera.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

namespace GUI {
namespace {

struct DisplayToggle
{
    const char *m_pName;
    bool kalvex::SceneView::*m_pFlag;
    const char *m_pLogText; ///< %1: "on" or "off"
};

const DisplayToggle s_aDisplayToggles[] = {
    {"Toggle grid display", &kalvex::SceneView::m_bShowGrid, "Toggle grid %1\n"},
    {"Toggle object display", &kalvex::SceneView::m_bShowGeometry, "Toggle show objects %1\n"},
    {"Toggle curve display", &kalvex::SceneView::m_bShowCurves, "Toggle show curves %1\n"},
    {"Toggle cube display", &kalvex::SceneView::m_bShowCube, "Toggle show cubes %1\n"},
    {"Toggle selection highlight", &kalvex::SceneView::m_bSelectionHighlight, "Toggle selection highlight %1\n"},
    {"Toggle gradient background", &kalvex::SceneView::m_bGradientBackground, "Toggle gradient background %1\n"},
};

void FlipDisplayToggle(const DisplayToggle &cToggle, kalvex::SceneView &cView)
{
    bool &bFlag = cView.*cToggle.m_pFlag;
    bFlag = !bFlag;
    kalvex::utils::LogFile::Log(QString::fromLatin1(cToggle.m_pLogText)
                                    .arg(bFlag ? QStringLiteral("on") : QStringLiteral("off")));
    // Curves no longer drawn cannot stay in editing.
    if (cToggle.m_pFlag == &kalvex::SceneView::m_bShowCurves)
        if (Interface *pInterface = Interface::Current(); pInterface && pInterface->CurveEditor())
            if (kalvex::NURBSCurve *pCurve = pInterface->CurveEditor()->Curve())
                pCurve->m_bEditing = false;
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->UpdateMenuChecks();
    if (auto *pCamera = kalvex::ActiveXCamera())
        pCamera->RequestRedraw();
}

} // namespace

void AddDisplayToggleBlocks(FunctionBlocks &cBlocks)
{
    for (const DisplayToggle &cToggle : s_aDisplayToggles)
        cBlocks.Add(QString::fromLatin1(cToggle.m_pName), [&cToggle](EventHandler &, FunctionEvent eKind) -> Function * {
            kalvex::SceneView *pView = kalvex::SceneView::Current();
            if (!pView)
                return nullptr;
            if (eKind == FunctionEvent::Press || eKind == FunctionEvent::Menu)
                FlipDisplayToggle(cToggle, *pView);
            else if (eKind == FunctionEvent::Query)
                if (Interface *pInterface = Interface::Current())
                    pInterface->SetQueriedFunction(QString::fromLatin1(cToggle.m_pName), pView->*cToggle.m_pFlag);
            return nullptr;
        });
}

} // namespace GUI
