/*
 * Checks what the controller sets up while it is built and in what order it takes this down again.
 * Tests that need a controller build it with Make, and reset m_pInterface where the state
 * afterwards matters. They compare state outside the controller before and after: the
 * current-controller pointer, the action list, the kernel's active brush and the files in the
 * temporary folder. The start-up switches, instance suffix, main window and script name take
 * effect during construction, so they have to be set before Make.
 */
#include "InterfaceFixture.h"

#include "Action.h"
#include "Kernel.h"
#include "objectmodel/LoadTimeObjects.h"
#include "app/Interactivity.h"
#include "foundation/StartupSwitches.h"
#include "interaction/InterfaceActions.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "objectmodel/OperationBuffer.h"
#include "support/LogCapture.h"
#include "gui/widgets/Hotbox.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "render/CameraView.h"
#include "support/MarkingMenuScript.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Searches by name, since callers ask about actions that may already be deleted and so cannot be
// compared by pointer.
bool ActionListHas(const QString &sName)
{
    for (const Action *pAction : Action::Actions())
        if (pAction->Name() == sName)
            return true;
    return false;
}

/// Sets the start-up switches for its lifetime.
class SwitchScope
{
public:
    // The previous switches are copied before the body runs. The body changes one switch in a
    // second copy, so the others keep their values.
    explicit SwitchScope(bool bSaveBenchmark) : m_cPrevious(detail::CurrentStartupSwitches())
    {
        detail::StartupSwitches cSwitches = m_cPrevious;
        cSwitches.m_bSaveBenchmark = bSaveBenchmark;
        detail::SetStartupSwitches(cSwitches);
    }
    // Runs even when a failed ASSERT leaves the test early, so the changed switch does not reach
    // later tests.
    ~SwitchScope() { detail::SetStartupSwitches(m_cPrevious); }

private:
    detail::StartupSwitches m_cPrevious;
};

// Starts without a controller, so a test can prepare global state first and choose the moment of
// construction.
class InterfaceLifetime : public ControllerEnvironment
{
};

} // namespace

TEST_F(InterfaceLifetime, TheControllerIsPublishedBeforeItsFunctionsRegisterAndGoneAfterwards)
{
    // A controller left over from elsewhere would make the checks after Make meaningless, so the
    // test stops here in that case.
    ASSERT_EQ(GUI::Interface::Current(), nullptr);
    Make();
    EXPECT_EQ(GUI::Interface::Current(), m_pInterface.get());
    EXPECT_EQ(&detail::InterfaceServices::Current(), m_pInterface.get());
    ASSERT_EQ(DispatchCalls().size(), 1u) << "one registration call during construction";
    EXPECT_EQ(DispatchCalls()[0].m_iKind, 0);
    EXPECT_TRUE(DispatchCalls()[0].m_bNullName);
    // Recorded during the call itself, so it shows that the pointer was already set when
    // registration ran. Asking Current() at this point would show only the state after
    // construction.
    EXPECT_TRUE(DispatchCalls()[0].m_bControllerSet);

    // Fetched while the controller exists, to be compared with what the kernel returns after the
    // reset.
    kalvex::Interface *pFacade = Kernel()->Interface();
    ASSERT_NE(pFacade, nullptr);
    m_pInterface.reset();
    EXPECT_EQ(GUI::Interface::Current(), nullptr);
    EXPECT_NE(&detail::InterfaceServices::Current(), nullptr);
    EXPECT_EQ(Kernel()->Interface(), pFacade) << "the facade outlives the controller";
}

// The controller keeps the camera view activated last, and forgets it when it goes; after
// the controller, activations reach nobody.
TEST_F(InterfaceLifetime, TheControllerKeepsTheActivatedCameraView)
{
    Make();
    EXPECT_EQ(m_pInterface->CurrentCameraView(), nullptr);
    {
        // The scope ends both views while the controller lives on. cSecond is destroyed first and
        // is the one the controller holds, so the pointer must be dropped at that moment or it
        // would dangle.
        GUI::CameraView cFirst(GUI::CameraView::DefaultFormat(), nullptr, QStringLiteral("first"));
        GUI::CameraView cSecond(GUI::CameraView::DefaultFormat(), nullptr, QStringLiteral("second"));
        cFirst.Activate();
        EXPECT_EQ(m_pInterface->CurrentCameraView(), &cFirst);
        cSecond.Activate();
        EXPECT_EQ(m_pInterface->CurrentCameraView(), &cSecond);
        EXPECT_EQ(GUI::CameraView::CurrentView(), &cSecond);
    }
    EXPECT_EQ(m_pInterface->CurrentCameraView(), nullptr);
    m_pInterface.reset();
    // Without a controller, activation still has to update the view class's own current view.
    GUI::CameraView cLater(GUI::CameraView::DefaultFormat(), nullptr, QStringLiteral("later"));
    cLater.Activate();
    EXPECT_EQ(GUI::CameraView::CurrentView(), &cLater);
}

TEST_F(InterfaceLifetime, TheBuffersAreNamedAfterTheTemporaryFolderAndTheInstance)
{
    for (const QString &sSuffix : {QString(), QStringLiteral(".2")})
    {
        // Must come before Make, which creates the files: an empty suffix gives undo.tmp and
        // redo.tmp, and ".2" gives undo.2.tmp and redo.2.tmp.
        detail::SetInstanceSuffix(sSuffix);
        Make();
        ASSERT_NE(m_pInterface->UndoBuffer(), nullptr);
        ASSERT_NE(m_pInterface->RedoBuffer(), nullptr);
        EXPECT_TRUE(QFileInfo::exists(m_cFolder.filePath(QStringLiteral("undo%1.tmp").arg(sSuffix)))) << qPrintable(sSuffix);
        EXPECT_TRUE(QFileInfo::exists(m_cFolder.filePath(QStringLiteral("redo%1.tmp").arg(sSuffix)))) << qPrintable(sSuffix);
        // Ends this controller before the next round builds another, so two never exist at once.
        m_pInterface.reset();
    }
}

TEST_F(InterfaceLifetime, EveryMemberStartsAtItsInitialValue)
{
    Make();
    QMap<QString, QVariant> aExpected = {
        {QStringLiteral("pressure"), 1.0f},
        {QStringLiteral("tablet x"), -1.0},
        {QStringLiteral("tablet y"), -1.0},
        {QStringLiteral("snap to curve"), true},
        {QStringLiteral("snap distance"), 60},
        {QStringLiteral("falloff preset index"), 2},
        {QStringLiteral("overlay icon shown"), false},
        {QStringLiteral("overlay offset x"), 0.04f},
        {QStringLiteral("overlay offset y"), 0.04f},
        {QStringLiteral("brush cursor"), true},
        {QStringLiteral("global brush size"), 0.0f},
        {QStringLiteral("mesh under cursor"), QStringLiteral("NULL")},
        {QStringLiteral("paint layer texture"), QStringLiteral("NULL")},
        {QStringLiteral("paint layer"), QStringLiteral("NULL")},
        {QStringLiteral("queried name"), QString()},
    };
    for (const auto &[sName, vValue] : m_pInterface->StateTable())
    {
        if (aExpected.contains(sName))
        {
            // take() removes the entry while comparing it, so whatever is left after the loop
            // never appeared in the table. That also covers the listed entries whose start value
            // is false or 0, which the general check below could not report as absent.
            EXPECT_EQ(vValue, aExpected.take(sName)) << qPrintable(sName);
            continue;
        }
        // Every other pointer is null, flag false, number 0 and list empty.
        switch (vValue.typeId())
        {
        case QMetaType::Bool:
            EXPECT_FALSE(vValue.toBool()) << qPrintable(sName);
            break;
        default:
            EXPECT_EQ(vValue.toDouble(), 0.0) << qPrintable(sName);
            break;
        }
    }
    EXPECT_TRUE(aExpected.isEmpty()) << "members missing from the table: " << qPrintable(QStringList(aExpected.keys()).join(", "));
    EXPECT_STREQ(m_pInterface->StrokeStartPoints().Name(), "interface starting points");
    EXPECT_STREQ(m_pInterface->StrokeStartNormals().Name(), "interface starting normals");
    EXPECT_EQ(m_pInterface->ScriptStream(), nullptr) << "no script without the recording switch";
    ASSERT_NE(m_pInterface->ColorPicker(), nullptr);
    EXPECT_TRUE(m_pInterface->ColorPicker()->isHidden());
    // No main window is set in this test, so the picker has no parent that could delete it, and
    // its end is up to the controller.
    EXPECT_EQ(m_pInterface->ColorPicker()->parentWidget(), nullptr);
}

// What a clean start reads of the shipped templates: the marking menus and the hot box's
// buttons, without a word in the log.
TEST_F(InterfaceLifetime, TheShippedTemplatesAreReadWithoutAProblem)
{
    // Must exist before the templates are read, or lines logged during reading would be missed.
    kalvex::test::LogCapture cLog;
    kalvex::test::LoadShippedMarkingMenus();
    // An empty log proves little if nothing was read, so both results must also be non-empty.
    EXPECT_FALSE(GUI::MarkingMenuManager::Instance().TemplateNames(false).isEmpty());
    EXPECT_FALSE(GUI::Hotbox::ReadTemplate(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Radialcmd/Hotbox.xml")).isEmpty());
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
}

TEST_F(InterfaceLifetime, TheFloodTheRadialMenusAndTheHotBoxAreMadeInOrder)
{
    kalvex::test::LoadShippedMarkingMenus(); // one radial action per tool menu
    // The action list is shared by the whole process and may already hold entries, so only those
    // appended from this index on are compared. With 5 actions before and 3 menus, entries 5 to 9
    // are the flood action, three radial actions and the hot box.
    const qsizetype iBefore = Action::Actions().size();
    Make();
    const QList<Action *> &aActions = Action::Actions();
    QStringList aNames;
    for (qsizetype i = iBefore; i < aActions.size(); ++i)
        aNames << aActions[i]->Name();
    QStringList aExpected{QStringLiteral("Flood Action")};
    // The expected radial actions follow the manager's own order of names, so the test holds for
    // whatever menus are shipped.
    for (const QString &sGroup : GUI::MarkingMenuManager::Instance().TemplateNames(false))
        aExpected << QStringLiteral("Radial Cmd ") + sGroup;
    aExpected << QStringLiteral("Hotbox");
    EXPECT_EQ(aNames, aExpected);
    EXPECT_EQ(m_pInterface->RadialActions().size(), GUI::MarkingMenuManager::Instance().TemplateNames(false).size());
    // With no menus at all the comparisons above would still hold, so at least one is required.
    EXPECT_GE(m_pInterface->RadialActions().size(), 1);
}

TEST_F(InterfaceLifetime, DestructionEndsBuffersAndActionsBeforeTheOperationAndThePickerLast)
{
    Make();
    // The raw pointer is for the hook below: while a smart pointer is being reset it no longer
    // gives access to the object.
    GUI::Interface *pInterface = m_pInterface.get();
    // A plug-in's link to the current operation attribute.
    AttributePointer<BrushOperation> cLink(nullptr, QString());
    cLink.Connect(Kernel()->m_pActiveBrush);
    // Makes sure there is a link to cut; without one, a count of 0 during destruction would say
    // nothing.
    ASSERT_GT(Kernel()->m_pActiveBrush.TargetCount(), 0u);
    auto *pOperation = new FakeBrushOperation();
    pInterface->SetBrushOperation(pOperation);
    EXPECT_EQ(cLink.Value(), pOperation) << "the link follows the current operation";
    // A QPointer becomes null by itself when its object is deleted, so it can be asked both inside
    // the hook and after the controller has gone.
    QPointer<QorvtColorPicker> pPicker = pInterface->ColorPicker();

    // Filled while the operation is being destroyed, which gives a view into the middle of the
    // teardown. The flags start as false and are all expected to be true, so a hook that never
    // runs fails the test.
    struct Seen
    {
        bool m_bBuffersGone = false, m_bActionsGone = false, m_bTargetsCleared = false, m_bPickerAlive = false,
             m_bStillCurrent = false;
    } cSeen;
    FakeBrushOperation::OnDestroy() = [&] {
        cSeen.m_bBuffersGone = !pInterface->UndoBuffer() && !pInterface->RedoBuffer();
        cSeen.m_bActionsGone = !ActionListHas(QStringLiteral("Flood Action")) && !ActionListHas(QStringLiteral("Hotbox")) &&
                               !pInterface->Flood() && !pInterface->Hotbox();
        // A count of 0 means the plug-in's link was cut before the operation it follows went away,
        // so it is not left pointing at a deleted object.
        cSeen.m_bTargetsCleared = Kernel()->m_pActiveBrush.TargetCount() == 0;
        cSeen.m_bPickerAlive = !pPicker.isNull();
        cSeen.m_bStillCurrent = GUI::Interface::Current() == pInterface;
    };
    m_pInterface.reset();

    EXPECT_TRUE(cSeen.m_bBuffersGone);
    EXPECT_TRUE(cSeen.m_bActionsGone);
    EXPECT_TRUE(cSeen.m_bTargetsCleared);
    EXPECT_TRUE(cSeen.m_bPickerAlive) << "the operation goes while the colour picker still exists";
    EXPECT_TRUE(cSeen.m_bStillCurrent) << "the controller pointer goes last";
    EXPECT_TRUE(pPicker.isNull());
    EXPECT_EQ(GUI::Interface::Current(), nullptr);
    // The names depend on the loaded menus, so anything with the prefix counts as left behind.
    for (const Action *pAction : Action::Actions())
        EXPECT_FALSE(pAction->Name().startsWith(QLatin1String("Radial Cmd "))) << qPrintable(pAction->Name());
}

// The picker is a window over the main window, which deletes it first when it ends before the
// controller; the controller then deletes nothing.
TEST_F(InterfaceLifetime, AMainWindowThatEndsFirstTakesThePickerWithIt)
{
    auto pMainWindow = std::make_unique<QWidget>();
    detail::SetMainWindow(pMainWindow.get());
    Make();
    // The window was needed during Make, where the picker took it as parent. Clearing the setting
    // now leaves no pointer to a window that is about to be deleted.
    detail::SetMainWindow(nullptr);
    QPointer<QorvtColorPicker> pPicker = m_pInterface->ColorPicker();
    ASSERT_FALSE(pPicker.isNull());
    EXPECT_EQ(pPicker->parentWidget(), pMainWindow.get());
    // Qt deletes child widgets with their parent, so the picker goes here, while the controller
    // still exists.
    pMainWindow.reset();
    EXPECT_TRUE(pPicker.isNull());
    // The controller must notice the deletion too; a stale pointer would be deleted a second time
    // by the reset below.
    EXPECT_EQ(m_pInterface->ColorPicker(), nullptr);
    m_pInterface.reset();
}

TEST_F(InterfaceLifetime, ARecordedScriptIsCreatedEmptyOrReportedWhenItCannotBe)
{
    SwitchScope cSwitches(true);
    const QString sPrevious = detail::s_sBenchmarkScriptName;
    const QString sScript = m_cFolder.filePath(QStringLiteral("recorded.kalvexscript"));
    {
        // Old content is needed to show truncation, since a newly created file would have size 0
        // anyway. The inner scope closes the file before the controller opens it.
        QFile cOld(sScript);
        ASSERT_TRUE(cOld.open(QIODevice::WriteOnly));
        cOld.write("old lines\n");
    }
    detail::s_sBenchmarkScriptName = sScript;
    {
        // Capturing has to start before Make, because the line is logged during construction.
        LogCapture cLog;
        Make();
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Creating benchmark file %1\n").arg(sScript)));
        EXPECT_NE(m_pInterface->ScriptStream(), nullptr);
        EXPECT_EQ(QFileInfo(sScript).size(), 0) << "the file is truncated";
        m_pInterface.reset();
    }

    // A folder that does not exist: one error line, and the run goes on without a script.
    const QString sMissing = m_cFolder.filePath(QStringLiteral("missing/recorded.kalvexscript"));
    detail::s_sBenchmarkScriptName = sMissing;
    // A fresh capture, so the count of one error covers the second construction alone.
    LogCapture cLog;
    Make();
    EXPECT_EQ(m_pInterface->ScriptStream(), nullptr);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Cannot create the script file %1: ").arg(sMissing)));
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Reporting error:")), 1) << qPrintable(cLog.Text());
    EXPECT_NE(GUI::Interface::Current(), nullptr);
    detail::s_sBenchmarkScriptName = sPrevious;
}
