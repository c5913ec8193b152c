// The view's lighting, wireframe, shading and culling switches, the benchmark animation, the
// performance window and quit.
#include "Error.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Preferences.h"
#include "Scene.h"
#include "Timer.h"
#include "app/Kalvex.h"
#include "gui/dialogs/PerformanceDialog.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "render/ActiveCamera.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtCore/QCoreApplication>

#include <chrono>
#include <thread>

namespace GUI {
namespace {

/// One switch: flips its state, answers the state a checkable menu item shows.
struct ViewToggle
{
    // Serves twice: the block is registered under this name, and a query answers under the same
    // name.
    const char *m_pName;
    const char *m_pLogText; ///< %1: "on" or "off" for the state after the flip
    bool (*m_fFlip)(kalvex::SceneView &, kalvex::Preferences &); ///< the new state
    // Need not equal what the flip returned. With culling just turned on, the flip returns true
    // and the log says "on", while this returns false and the item is unchecked.
    bool (*m_fQuery)(const kalvex::SceneView &, const kalvex::Preferences &);
};

/// A preference flipped through its attribute without its change event.
bool FlipSilently(kalvex::AttributeInstance<bool> &cAttribute)
{
    // Since listeners hear nothing of this change, the caller has to refresh the menu and the view
    // itself, as RunViewToggle does.
    cAttribute.SetValue(!cAttribute.Value(), kalvex::Attribute::tfSilent);
    return cAttribute.Value();
}

// The registered blocks keep references to these entries, so the table needs static storage and
// must not become a local of AddViewToggleBlocks.
const ViewToggle s_aViewToggles[] = {
    {"Toggle light", "Toggle light %1\n",
     [](kalvex::SceneView &cView, kalvex::Preferences &cPreferences) {
         cView.m_bLight = !cView.m_bLight;
         // The view holds the state that is flipped and queried; the preference is overwritten
         // with it, so the two agree after each flip even if they differed before.
         cPreferences.m_bLightOn = cView.m_bLight;
         return cView.m_bLight;
     },
     [](const kalvex::SceneView &cView, const kalvex::Preferences &) { return cView.m_bLight; }},
    {"Toggle wireframe", "Turning wireframe on shaded %1\n",
     [](kalvex::SceneView &, kalvex::Preferences &cPreferences) { return FlipSilently(cPreferences.wireonshaded); },
     [](const kalvex::SceneView &, const kalvex::Preferences &cPreferences) { return cPreferences.wireonshaded.Value(); }},
    {"Toggle shading", "Toggle shading %1\n",
     [](kalvex::SceneView &cView, kalvex::Preferences &cPreferences) {
         cView.m_bSmoothShading = !cView.m_bSmoothShading;
         // The preference stores the opposite sense: smooth shading true in the view gives false
         // here. Dropping the negation would record the wrong state.
         cPreferences.m_bShadingOff = !cView.m_bSmoothShading;
         return cView.m_bSmoothShading;
     },
     [](const kalvex::SceneView &cView, const kalvex::Preferences &) { return cView.m_bSmoothShading; }},
    {"Flat lighting", "Flat lighting %1\n",
     [](kalvex::SceneView &, kalvex::Preferences &cPreferences) {
         cPreferences.m_bFlatLighting = !cPreferences.m_bFlatLighting;
         return cPreferences.m_bFlatLighting;
     },
     [](const kalvex::SceneView &, const kalvex::Preferences &cPreferences) { return cPreferences.m_bFlatLighting; }},
    // The menu item reads "Show Both Sides": it is checked while culling is off.
    {"Toggle culling", "Toggle cull %1\n",
     [](kalvex::SceneView &, kalvex::Preferences &cPreferences) { return FlipSilently(cPreferences.cull); },
     [](const kalvex::SceneView &, const kalvex::Preferences &cPreferences) { return !cPreferences.cull.Value(); }},
};

// Shared body of the table's switches: a query only reports the state, a press or menu run flips
// it, and other events do nothing. It returns null on each path, so no Function object is handed
// back.
Function *RunViewToggle(const ViewToggle &cToggle, FunctionEvent eKind)
{
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    // Both are needed because the table's callbacks take references. Without a view even a query
    // ends here, and the interface is given no answer.
    if (!pView || !pPreferences)
        return nullptr;
    // Has to return before the flip below, or merely asking for the check mark would change the
    // state.
    if (eKind == FunctionEvent::Query)
    {
        if (Interface *pInterface = Interface::Current())
            pInterface->SetQueriedFunction(QString::fromLatin1(cToggle.m_pName), cToggle.m_fQuery(*pView, *pPreferences));
        return nullptr;
    }
    if (eKind != FunctionEvent::Press && eKind != FunctionEvent::Menu)
        return nullptr;
    // The flip comes before the log, the menu update and the redraw request, so that all three
    // follow the new state.
    const bool bOn = cToggle.m_fFlip(*pView, *pPreferences);
    kalvex::utils::LogFile::Log(QString::fromLatin1(cToggle.m_pLogText).arg(bOn ? QStringLiteral("on") : QStringLiteral("off")));
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->UpdateMenuChecks();
    if (kalvex::XCamera *pCamera = kalvex::ActiveXCamera())
        pCamera->RequestRedraw();
    return nullptr;
}

/// Moves the camera by the step, aims it at the origin again and times one direct repaint
/// of the view in whole milliseconds.
int64_t BenchmarkFrame(kalvex::SceneView &cView, kalvex::XCamera &cCamera, const kalvex::Vector &cStep)
{
    const kalvex::Vector cOrigin(0.0f, 0.0f, 0.0f);
    const kalvex::Vector cUp(0.0f, 1.0f, 0.0f);
    // The position changes before the target is set, so the camera is aimed from where it now
    // stands.
    cCamera.SetPosition(cCamera.Position() + cStep);
    cCamera.SetTarget(cOrigin, cUp);
    cCamera.ContentChanged();
    cCamera.RequestRedraw();
    // The clock brackets the repaint alone; moving the camera and marking its content changed stay
    // outside the measurement.
    const auto tStart = std::chrono::steady_clock::now();
    cView.updateGL();
    const auto tEnd = std::chrono::steady_clock::now();
    // The cast drops fractions: a frame of 16.9 ms counts as 16 and one of 0.8 ms as 0. Over 400
    // frames the sum can fall short by almost 400 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - tStart).count();
}

void RunBenchmarkAnimation()
{
    kalvex::Kernel()->Log(QStringLiteral("Starting benchmark animation\n"));
    // Blocks the calling thread for a second. The camera and view are fetched only afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pCamera || !pView)
        return;
    // A fixed start makes the path the same on every run. The first pass adds 200 steps, ending
    // near (38, 232, 530); the second ends near (66, 256, 450).
    pCamera->SetPosition(kalvex::Vector(0.0f, 200.0f, 500.0f));
    pCamera->SetTarget(kalvex::Vector(0.0f, 0.0f, 0.0f), kalvex::Vector(0.0f, 1.0f, 0.0f));

    constexpr int s_iFramesPerPass = 200;
    constexpr int s_iFrames = 2 * s_iFramesPerPass;
    int64_t iTotalMilliseconds = 0;
    for (int i = 0; i < s_iFramesPerPass; ++i)
        iTotalMilliseconds += BenchmarkFrame(*pView, *pCamera, kalvex::Vector(0.19f, 0.16f, 0.15f));
    for (int i = 0; i < s_iFramesPerPass; ++i)
        iTotalMilliseconds += BenchmarkFrame(*pView, *pCamera, kalvex::Vector(0.14f, 0.12f, -0.4f));

    const float fTotalSeconds = float(iTotalMilliseconds) * 0.001f;
    // Milliseconds per frame turned into seconds: a total of 6400 ms over 400 frames gives 16 ms,
    // so 0.016 s and 62.5 frames per second.
    const float fAverage = float(iTotalMilliseconds) / float(s_iFrames) * 0.001f;
    const float fFPS = 1.0f / fAverage; // inf when every frame took under a millisecond
    auto *pKernel = kalvex::Kernel();
    pKernel->Log(QStringLiteral("Finished benchmark animation\n"));
    pKernel->Log(QStringLiteral("  Frames Rendered : %1\n").arg(s_iFrames));
    pKernel->Log(QStringLiteral("  Total Time : %1 seconds\n").arg(fTotalSeconds));
    pKernel->Log(QStringLiteral("  Average Time Per Frame : %1 seconds\n").arg(fAverage));
    pKernel->Log(QStringLiteral("  Average FPS : %1\n").arg(fFPS));
    pKernel->MessageBox(kalvex::Kernel::mtInformation, QCoreApplication::translate("EventHandler", "Info"),
                        QCoreApplication::translate("EventHandler", "Finished benchmark animation\n  Frames Rendered : %1\n  "
                                                                    "Total Time : %2 seconds\n  Average Time Per Frame : %3 "
                                                                    "seconds\n  Average FPS : %4")
                            .arg(s_iFrames)
                            .arg(double(fTotalSeconds), 0, 'f', 6)
                            .arg(double(fAverage), 0, 'f', 6)
                            .arg(double(fFPS), 0, 'f', 6));
}

void OpenPerformanceDialog()
{
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView)
        kalvex::utils::LogFile::Log(QStringLiteral("Performance: there is no 3D view whose frames it could follow\n"));
    else
        try
        {
            // Shows itself, deletes itself when closed.
            new PerformanceDialog(QStringLiteral("SceneView::Render3DImage - Render3DImage"), pView->FrameStartGate(),
                                  Kalvex::MainWindow());
        }
        catch (kalvex::Error *pError) // no frame drawn yet: no record of the timer
        {
            // Handling the error here lets control go on to the timer calls below, which run
            // whether or not the dialog opened.
            pError->Report();
        }
    // Logging comes before the reset, so the figures gathered so far are written out before they
    // are cleared.
    kalvex::Timer::LogAll();
    kalvex::Timer::ResetAll();
}

/// A block that runs the action once on a press or a menu run.
FunctionBlock OnPressOrMenu(void (*fAction)())
{
    // The function pointer is captured by value, as the parameter is gone by the time the block
    // runs.
    return [fAction](EventHandler &, FunctionEvent eKind) -> Function * {
        if (eKind == FunctionEvent::Press || eKind == FunctionEvent::Menu)
            fAction();
        return nullptr;
    };
}

} // namespace

void AddViewToggleBlocks(FunctionBlocks &cBlocks)
{
    // Binding by reference matters: the lambda then refers to the static table entry. A by-value
    // loop variable would leave it dangling after the iteration.
    for (const ViewToggle &cToggle : s_aViewToggles)
        cBlocks.Add(QString::fromLatin1(cToggle.m_pName),
                    [&cToggle](EventHandler &, FunctionEvent eKind) { return RunViewToggle(cToggle, eKind); });
    cBlocks.Add(QStringLiteral("Runing benchmark animation"), OnPressOrMenu(&RunBenchmarkAnimation));
    cBlocks.Add(QStringLiteral("Performance"), OnPressOrMenu(&OpenPerformanceDialog));
    // This lambda captures nothing, which is what lets it convert to the plain function pointer
    // that OnPressOrMenu takes.
    cBlocks.Add(QStringLiteral("Quit"), OnPressOrMenu([] {
                    if (Kalvex *pWindow = Kalvex::MainWindow())
                        pWindow->Quit();
                }));
}

} // namespace GUI
