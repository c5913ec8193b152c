// The 3D view's display and view switches, the performance window, undo and redo, and the
// benchmark animation, run through the dispatcher on a real view.
#include "FunctionBlockFixture.h"

#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "Preferences.h"
#include "Scene.h"
#include "Error.h"
#include "Timer.h"
#include "gui/dialogs/PerformanceDialog.h"
#include "render/XCamera.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;
using GUI::FunctionEvent;

namespace {

using ViewSwitches = test::FunctionBlockFixture;

/// One switch: its name, its log text without the state, and the state it shows.
struct SwitchCase
{
    // The name given to the dispatcher. It can differ from the log text: "Toggle culling" logs
    // "Toggle cull on".
    const char *m_pName;
    const char *m_pLogText;
    // Gets both objects because the state lives in either one: wireframe, flat lighting and
    // culling are read from the preferences, the other switches from the view.
    std::function<bool(const SceneView &, const Preferences &)> m_fState;
};

TEST_F(ViewSwitches, TwoPressesLogTwiceAndComeBackToTheStartingState)
{
    const SwitchCase aCases[] = {
        {"Toggle grid display", "Toggle grid", [](const SceneView &v, const Preferences &) { return v.m_bShowGrid; }},
        {"Toggle object display", "Toggle show objects", [](const SceneView &v, const Preferences &) { return v.m_bShowGeometry; }},
        {"Toggle curve display", "Toggle show curves", [](const SceneView &v, const Preferences &) { return v.m_bShowCurves; }},
        {"Toggle cube display", "Toggle show cubes", [](const SceneView &v, const Preferences &) { return v.m_bShowCube; }},
        {"Toggle selection highlight", "Toggle selection highlight",
         [](const SceneView &v, const Preferences &) { return v.m_bSelectionHighlight; }},
        {"Toggle gradient background", "Toggle gradient background",
         [](const SceneView &v, const Preferences &) { return v.m_bGradientBackground; }},
        {"Toggle light", "Toggle light", [](const SceneView &v, const Preferences &) { return v.m_bLight; }},
        {"Toggle wireframe", "Turning wireframe on shaded", [](const SceneView &, const Preferences &p) { return p.wireonshaded.Value(); }},
        {"Toggle shading", "Toggle shading", [](const SceneView &v, const Preferences &) { return v.m_bSmoothShading; }},
        {"Flat lighting", "Flat lighting", [](const SceneView &, const Preferences &p) { return p.m_bFlatLighting; }},
        {"Toggle culling", "Toggle cull", [](const SceneView &, const Preferences &p) { return p.cull.Value(); }},
    };
    const SceneView &cView = *m_pView->m_pView;
    const Preferences &cPreferences = *Kernel()->Preferences();
    for (const SwitchCase &c : aCases)
    {
        // Read instead of assumed, so a case holds whichever way its switch stands at the start.
        const bool bStart = c.m_fState(cView, cPreferences);
        // Builds one expected log line. For a grid that starts hidden, the whole expected text is
        // "Toggle grid on\nToggle grid off\n".
        auto Line = [&](bool bOn) { return QStringLiteral("%1 %2\n").arg(QLatin1String(c.m_pLogText), bOn ? "on" : "off"); };
        // Made anew for each case, so the text compared below holds this switch's lines alone.
        test::LogCapture cLog;
        Run(FunctionEvent::Press, c.m_pName);
        EXPECT_EQ(c.m_fState(cView, cPreferences), !bStart) << c.m_pName;
        // The release must neither switch nor log. If it did switch, the menu event after it would
        // end on the opposite of bStart, and the log would have a third line.
        Run(FunctionEvent::Release, c.m_pName);
        Run(FunctionEvent::Menu, c.m_pName);
        EXPECT_EQ(c.m_fState(cView, cPreferences), bStart) << c.m_pName;
        EXPECT_EQ(cLog.Text(), Line(!bStart) + Line(bStart)) << c.m_pName;
    }
}

TEST_F(ViewSwitches, QueriesReportWithoutChangingAndCullingReportsBothSides)
{
    SceneView &cView = *m_pView->m_pView;
    Preferences &cPreferences = *Kernel()->Preferences();
    // The two flags get opposite values, so an answer of false can't have come from the gradient
    // flag.
    cView.m_bSelectionHighlight = false;
    cView.m_bGradientBackground = true;
    Run(FunctionEvent::Query, "Toggle selection highlight");
    EXPECT_EQ(I().QueriedName(), QStringLiteral("Toggle selection highlight"));
    EXPECT_EQ(I().QueriedState(), QVariant(false));
    EXPECT_FALSE(cView.m_bSelectionHighlight);

    // Culling starts off and the press turns it on. The query then answers false, because the menu
    // item states the opposite of the flag.
    cPreferences.cull.SetValue(false, 0);
    Run(FunctionEvent::Press, "Toggle culling");
    Run(FunctionEvent::Query, "Toggle culling");
    EXPECT_EQ(I().QueriedState(), QVariant(false)) << "culling on: \"Show Both Sides\" unchecked";
}

TEST_F(ViewSwitches, LightAndShadingKeepThePreferencesInStep)
{
    SceneView &cView = *m_pView->m_pView;
    Preferences &cPreferences = *Kernel()->Preferences();
    Run(FunctionEvent::Press, "Toggle light");
    // This preference has the same sense as the view's flag, while m_bShadingOff below is the
    // inverse of m_bSmoothShading. Shading is pressed twice so that both directions are compared.
    EXPECT_EQ(cPreferences.m_bLightOn, cView.m_bLight);
    Run(FunctionEvent::Press, "Toggle shading");
    EXPECT_EQ(cPreferences.m_bShadingOff, !cView.m_bSmoothShading);
    Run(FunctionEvent::Press, "Toggle shading");
    EXPECT_EQ(cPreferences.m_bShadingOff, !cView.m_bSmoothShading);
}

TEST_F(ViewSwitches, HidingCurvesEndsTheCurrentCurvesEditing)
{
    NURBSCurve cCurve;
    I().SetCurveEditor(new NURBSCurveEditor(&cCurve)); // owned by the controller
    // Set by hand, so the check after the press shows that the switch itself ended the editing.
    cCurve.m_bEditing = true;
    Run(FunctionEvent::Press, "Toggle curve display");
    EXPECT_FALSE(cCurve.m_bEditing);
    // The editor was given the address of the local curve, so it is dropped before the curve goes
    // out of scope; the fixture outlives both.
    I().SetCurveEditor(nullptr);
}

TEST_F(ViewSwitches, WithoutACameraTheFlagStillChangesAndLogs)
{
    m_pView->m_cScene.m_pScene->SetActiveCamera(nullptr);
    // The switch runs with no active camera from here on, and must still flip the flag.
    const bool bStart = m_pView->m_pView->m_bShowGrid;
    test::LogCapture cLog;
    Run(FunctionEvent::Press, "Toggle grid display");
    EXPECT_EQ(m_pView->m_pView->m_bShowGrid, !bStart);
    EXPECT_FALSE(cLog.Text().isEmpty());
}

/// The performance windows open on the screen.
QList<GUI::PerformanceDialog *> PerformanceWindows()
{
    // The command hands back no pointer to the window it opens, so the tests find it among the
    // application's top-level widgets by its type.
    QList<GUI::PerformanceDialog *> aWindows;
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (auto *pDialog = qobject_cast<GUI::PerformanceDialog *>(pWidget))
            aWindows << pDialog;
    return aWindows;
}

TEST_F(ViewSwitches, PerformanceOpensANewWindowEachTimeAndResetsTheTimers)
{
    // The frame timer exists once the view drew a frame.
    Camera().RequestRedraw();
    m_pView->Paint();
    // Counted first so that the check measures growth: the press and the menu event add one window
    // apiece, hence iBefore + 2.
    const qsizetype iBefore = PerformanceWindows().size();
    Run(FunctionEvent::Press, "Performance");
    Run(FunctionEvent::Menu, "Performance");
    const QList<GUI::PerformanceDialog *> aWindows = PerformanceWindows();
    ASSERT_EQ(aWindows.size(), iBefore + 2);
    for (GUI::PerformanceDialog *pDialog : aWindows)
    {
        ASSERT_EQ(pDialog->Tree().topLevelItemCount(), 1);
        EXPECT_EQ(pDialog->Tree().topLevelItem(0)->text(0), QStringLiteral("SceneView::Render3DImage - Render3DImage"));
        EXPECT_GE(pDialog->width(), 400);
        EXPECT_GE(pDialog->height(), 300);
        EXPECT_TRUE(pDialog->isVisible());
        // Deleted by the test, or the window would stay among the top-level widgets and be found
        // by later tests. The loop runs over a separate list, so deleting is fine here.
        delete pDialog;
    }
    // The frame painted above was timed, so zero counts show that the command reset the timers.
    for (const Timer::Stat &cStat : Timer::s_aStats)
        EXPECT_EQ(cStat.m_iCount, 0);
}

TEST_F(ViewSwitches, ThePerformanceWindowFollowsItsTimerOnEachFrame)
{
    {
        // The inner block ends the timer's life, so one finished run is on record when the window
        // is built, and column 1 reads "1".
        static int s_iSlot = -1;
        Timer cTimer("performance window test", s_iSlot);
    }
    auto *pDialog = new GUI::PerformanceDialog(QStringLiteral("performance window test"), m_pView->m_pView->FrameStartGate(),
                                               nullptr);
    const QTreeWidgetItem *pRoot = pDialog->Tree().topLevelItem(0);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->text(1), QStringLiteral("1"));
    {
        // A different static from the one above, so it starts at -1 again, and this run is entered
        // as a new timer although the name is the same. The root's count still adds up to 2.
        static int s_iSlot = -1;
        Timer cTimer("performance window test", s_iSlot);
    }
    // Triggers the gate by hand in place of a drawn frame, which makes the window refresh.
    m_pView->m_pView->FrameStartGate().Trigger();
    // Timers new since the window was built rebuild its tree: the root has a new item.
    pRoot = pDialog->Tree().topLevelItem(0);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->text(1), QStringLiteral("2"));
    delete pDialog;

    bool bRaised = false;
    try
    {
        // The constructor throws, so no object comes into being and there is no window to delete.
        GUI::PerformanceDialog cMissing(QStringLiteral("no such timer"), m_pView->m_pView->FrameStartGate(), nullptr);
    }
    catch (kalvex::Error *pError)
    {
        // Errors are thrown as pointers. The message is read first, since Discard is the last use
        // of the object.
        bRaised = pError->Message() == QStringLiteral("Timer not found");
        pError->Discard();
    }
    EXPECT_TRUE(bRaised);
}

TEST_F(ViewSwitches, ThePerformanceWindowFollowsTheViewsFrames)
{
    // A frame has to be drawn before the command, as the window needs an existing frame timer.
    Camera().RequestRedraw();
    m_pView->Paint();
    Run(FunctionEvent::Menu, "Performance");
    const QList<GUI::PerformanceDialog *> aWindows = PerformanceWindows();
    ASSERT_FALSE(aWindows.isEmpty());
    GUI::PerformanceDialog *pDialog = aWindows.last();
    const QTreeWidgetItem *pRoot = pDialog->Tree().topLevelItem(0);
    ASSERT_NE(pRoot, nullptr);
    // Each frame shows the one before it: one run of the frame timer, all of the root's time.
    for (int iFrame = 0; iFrame < 2; ++iFrame)
    {
        // Two rounds are needed: the second shows the run that the first one finished.
        Camera().RequestRedraw();
        m_pView->Paint();
    }
    // Fetched again, because drawing frames may have rebuilt the tree and replaced the root item.
    pRoot = pDialog->Tree().topLevelItem(0);
    ASSERT_NE(pRoot, nullptr);
    // Still "1" after several frames, so the runs are counted per frame and not summed up.
    EXPECT_EQ(pRoot->text(1), QStringLiteral("1"));
    EXPECT_EQ(pRoot->text(2), QStringLiteral("100%"));
    EXPECT_NE(pRoot->text(3), QStringLiteral("open"));
    // The time differs from run to run, so it is checked just for being above zero.
    EXPECT_GT(pRoot->text(3).toDouble(), 0.0);
    delete pDialog;
}

TEST_F(ViewSwitches, UndoAndRedoOnEmptyBuffersOnlyLog)
{
    test::LogCapture cLog;
    Run(FunctionEvent::Press, "Undo");
    Run(FunctionEvent::Menu, "Redo");
    // A release adds nothing, so the log ends with the two lines of the press and the menu event.
    Run(FunctionEvent::Release, "Undo");
    EXPECT_EQ(cLog.Text(), QStringLiteral("Undo\nRedo\n"));
}

TEST_F(ViewSwitches, TheBenchmarkLeavesTheCameraWhereTheSecondPassEnds)
{
    test::LogCapture cLog;
    Run(FunctionEvent::Press, "Runing benchmark animation");
    // (0, 200, 500) + 200 × (0.19, 0.16, 0.15) + 200 × (0.14, 0.12, −0.4)
    const Vector cEnd = m_pView->Camera()->Position();
    // Worked out: x = 0 + 38 + 28 = 66, y = 200 + 32 + 24 = 256, z = 500 + 30 - 80 = 450. The
    // tolerance leaves room for rounding over 400 float steps.
    EXPECT_NEAR(cEnd.x, 66.0f, 0.05f);
    EXPECT_NEAR(cEnd.y, 256.0f, 0.05f);
    EXPECT_NEAR(cEnd.z, 450.0f, 0.05f);
    const QString sLog = cLog.Text();
    EXPECT_TRUE(sLog.startsWith(QStringLiteral("Starting benchmark animation"))) << sLog.toStdString();
    // 400 frames are the two passes of 200. The times vary, so their labels are checked without
    // values; a leading "\n" in a pattern ties it to the start of a line.
    for (const char *pLine : {"Starting benchmark animation\n", "\nFinished benchmark animation\n", "\n  Frames Rendered : 400\n", "\n  Total Time : ",
                              "  Average Time Per Frame : ", "  Average FPS : ", "Info"})
        EXPECT_TRUE(sLog.contains(QLatin1String(pLine))) << pLine;
}

TEST_F(ViewSwitches, TheBenchmarkWithoutACameraOnlyAnnouncesItself)
{
    // The run stops after its first message when there is no camera to move, so no "Finished" line
    // may follow.
    m_pView->m_cScene.m_pScene->SetActiveCamera(nullptr);
    test::LogCapture cLog;
    Run(FunctionEvent::Menu, "Runing benchmark animation");
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Starting benchmark animation")));
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Finished")));
}

} // namespace
