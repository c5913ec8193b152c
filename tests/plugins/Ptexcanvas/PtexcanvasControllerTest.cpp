// The per-face set-up controller headless: its registration and initialisation, the Mesh
// menu found at start-up, the attributes the framework sets, the meshes it collects, the
// menu state, its gates and the "PTEX Setup..." flow with recording dialogs.
#include "PtexcanvasTestDialogs.h"
#include "PtexcanvasTestSupport.h"

#include "Action.h"
#include "AttributeEnumeration.h"
#include "Error.h"
#include "Plugin.h"
#include "app/Interactivity.h"
#include "objectmodel/KernelState.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"

#include <QtGui/QAction>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace kalvex;
using namespace kalvex::test;

namespace kalvex::test {

/// The unwrapper's tool action as the controller looks for it: by class name.
class UnwrapAction : public Action
{
    KALVEX_DECLARE_CLASS(UnwrapAction)

public:
    bool IsEnabled() const override { return m_bEnabled; }
    void SetEnabled(bool bEnabled) override { m_bEnabled = bEnabled; }
    int DefaultHotkey() const override { return 0; }
    // Written by SetEnabled() and read directly by the menu state test, which thereby sees what
    // the controller last decided for the unwrapper.
    bool m_bEnabled = true;
};

} // namespace kalvex::test

// The name given here is the one the controller searches for; the start-up test expects the same
// word in the message about a missing class.
ClassDesc kalvex::test::UnwrapAction::s_cMyClass(Action::StaticClass(), Action::StaticClass(),
                                                 QStringLiteral("UnwrapAction"), QStringLiteral("UnwrapAction"),
                                                 &kalvex::test::UnwrapAction::CreateInstances, 0, 0);

namespace {

/// A main window whose menu bar has the entries the controller looks for.
struct TestMainWindow
{
    explicit TestMainWindow(bool bWithMeshMenu = true)
    {
        // Qt needs the application object before the first widget is built, so this call has to
        // stay ahead of the QMainWindow.
        GuiApplication();
        m_pWindow = std::make_unique<QMainWindow>();
        // A decoy: the text is right but the menu is wrong, so a search over the whole menu bar
        // would pick up this action.
        m_pWindow->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("PTEX Setup..."));
        if (bWithMeshMenu)
        {
            m_pMesh = m_pWindow->menuBar()->addMenu(QStringLiteral("&Mesh"));
            // The first of two equal entries is not stored, because the controller is expected to
            // settle on the second one, kept in m_pSetup.
            m_pMesh->addAction(QStringLiteral("PTEX Setup..."));
            m_pSetup = m_pMesh->addAction(QStringLiteral("PTEX Setup..."));
            m_pFlatten = m_pMesh->addAction(QStringLiteral("Flatten to UV Space"));
            m_pUnflatten = m_pMesh->addMenu(QStringLiteral("UV"))->addAction(QStringLiteral("Unflatten from UV Space"));
            // Another decoy, after the Mesh menu and with "Mesh" in its title: a search by part of
            // the title, or one that runs on past the Mesh menu, would replace m_pFlatten with
            // this action.
            m_pWindow->menuBar()->addMenu(QStringLiteral("More Mesh"))->addAction(QStringLiteral("Flatten to UV Space"));
        }
        detail::SetMainWindow(m_pWindow.get());
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // window still exists. A copy would clear it a second time, hence the deleted copy operations.
    ~TestMainWindow() { detail::SetMainWindow(nullptr); }
    TestMainWindow(const TestMainWindow &) = delete;
    TestMainWindow &operator=(const TestMainWindow &) = delete;

    std::unique_ptr<QMainWindow> m_pWindow;
    // The menu and the actions belong to Qt's object tree under m_pWindow and are not deleted
    // here. They stay null when the window is made without a Mesh menu.
    QMenu *m_pMesh = nullptr;
    QAction *m_pSetup = nullptr;
    QAction *m_pFlatten = nullptr;
    QAction *m_pUnflatten = nullptr;
};

/// Geometries in a scene, a controller with recording dialogs and a main window with a Mesh
/// menu and the unwrap action.
struct ControllerScene
{
    ControllerScene()
    {
        // The members, window included, are complete when this body starts. The unwrap action
        // still has to be made before FindMenuItems(), which looks for the menu entries and for
        // that action in one go.
        m_pUnwrap = std::make_unique<test::UnwrapAction>();
        m_cController.m_cController.FindMenuItems();
    }
    XGeometry *Add(const PlainMesh &cMesh, unsigned iLevels = 1)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(cMesh, iLevels);
        // With more than one level the geometry ends up above level zero, which the flow test uses
        // to provoke the refusal.
        pGeometry->SetActiveLevel(pGeometry->GetHighestLevel());
        // The count already includes the new geometry, so the first one is named g0 and the third
        // g2; expected texts such as "layers g1" rely on this numbering.
        pGeometry->SetName(QStringLiteral("g%1").arg(m_cScene.m_pScene->GeometryCount() - 1));
        return pGeometry;
    }
    // The tests set and read the set-up status on this level, while the controller's list holds
    // the active level. The two differ once a geometry has several levels.
    static XSubdivisionLevel &Lowest(XGeometry *pGeometry) { return *pGeometry->GetLowestLevel(); }
    void Select(XGeometry *pGeometry, unsigned iFace) const
    {
        pGeometry->ActiveLevel()->SetFaceSelected(iFace, true, false, false);
    }
    Ptexcanvas &Controller() { return m_cController.m_cController; }
    QStringList Messages() const
    {
        QStringList a;
        // Takes the first text of each HUD message, in the order in which they were shown.
        for (const auto &c : m_cScene.m_cServices.m_cInterface.m_aHUDMessages)
            a << c.m_aTexts[0];
        return a;
    }
    QString Hotkeys() const { return Kernel()->AttributeValue(QStringLiteral("meshmenuhotkeyhandler")); }

    // The order matters: members are destroyed from the last to the first, so the unwrap action
    // and the controller go before the window and the scene they were used with, and the settings
    // go last.
    PtexcanvasSettings m_cSettings;
    SceneFixture m_cScene;
    TestMainWindow m_cWindow;
    TestController m_cController;
    std::unique_ptr<test::UnwrapAction> m_pUnwrap;
};

} // namespace

TEST(PtexcanvasRegistration, ClassesInOrderRecordAndInitialisation)
{
    // The registry lists the newest first: the plug-in's classes in the reverse of their order.
    QStringList aOrder;
    for (const ClassDesc *p = ClassDesc::First(); p; p = p->Next())
        if (QStringList{"Ptexcanvas", "PrepareResolutionDialog", "UVGeneratorNode", "UVGenerator", "UVLatticer"}.contains(
                p->Name()))
            aOrder << p->Name();
    EXPECT_EQ(aOrder, (QStringList{"UVLatticer", "UVGenerator", "UVGeneratorNode", "PrepareResolutionDialog", "Ptexcanvas"}));
    bool bRecord = false;
    for (const Plugin &c : Plugin::s_aPlugins)
        bRecord |= c.m_sName == QLatin1String("Ptexcanvas") && c.m_sDescription == QLatin1String("PTEX Setup...");
    EXPECT_TRUE(bRecord);

    PtexcanvasSettings cSettings;
    // Other menu items may be registered already, so the two new ones are addressed relative to
    // this count, as iBefore and iBefore + 1.
    const unsigned iBefore = detail::s_aCustomMenuItems.ItemCount();
    ptexcanvas::InitializePtexcanvas();
    Ptexcanvas *pController = Ptexcanvas::Instance();
    ASSERT_NE(pController, nullptr);
    EXPECT_EQ(pController->Name(), QStringLiteral("Ptexcanvas"));
    EXPECT_EQ(Node::ByName(QStringLiteral("Ptexcanvas"), QStringLiteral("Ptexcanvas")), pController);
    // Asserted rather than expected, because the next lines index both entries and would read past
    // the end if one were missing.
    ASSERT_EQ(detail::s_aCustomMenuItems.ItemCount(), iBefore + 2);
    const CustomMenuItem &cCreate = detail::s_aCustomMenuItems[iBefore];
    const CustomMenuItem &cSetup = detail::s_aCustomMenuItems[iBefore + 1];
    EXPECT_EQ(cCreate.m_sText, QStringLiteral("Create UVs..."));
    EXPECT_EQ(cCreate.m_sWhatsThis, QStringLiteral("Create UVs..."));
    EXPECT_EQ(cCreate.m_iPosition, -1);
    EXPECT_FALSE(cCreate.m_bSeparator);
    EXPECT_EQ(cSetup.m_sText, QStringLiteral("PTEX Setup..."));
    EXPECT_EQ(cSetup.m_sWhatsThis, QStringLiteral("PTEX Setup"));
    // The same function the flow tests call directly, so they take the path of the menu entry.
    EXPECT_EQ(cSetup.m_pCallback, &PtexSetupCommand);
    EXPECT_EQ(cSetup.m_iPosition, 9);
    EXPECT_TRUE(cSetup.m_bSeparator);

    Preferences *pPreferences = Kernel()->Preferences();
    EXPECT_FALSE(pPreferences->AttributeByID(QStringLiteral("Do not show PTEX Help"))->Visible());
    auto *pBias = dynamic_cast<AttributeEnumeration *>(pPreferences->AttributeByID(QStringLiteral("Create UVs bias")));
    ASSERT_NE(pBias, nullptr);
    // Asserted before the items are read: the last one is at index 3, and the default value 1 is
    // an index into the same list.
    ASSERT_EQ(pBias->ItemCount(), 4u);
    EXPECT_EQ(pBias->Item(0), QStringLiteral("uniform"));
    EXPECT_EQ(pBias->Item(3), QStringLiteral("based on mesh face size"));
    EXPECT_TRUE(pBias->ToolTip().startsWith(QStringLiteral("When you use Mesh>Create UVs..., Kalvex calculates")));
    EXPECT_EQ(pBias->Value(), 1);
    // Compared with the kernel's mode instead of a fixed value, so the check holds whether or not
    // the tests run in test mode.
    for (const char *pKey : {"Max UV grid dimension", "Use BSP Tree For PTEX UVs", "PTEX Tile size"})
        EXPECT_EQ(pPreferences->AttributeByID(QString::fromLatin1(pKey))->Visible(), Kernel()->IsTestModeOn()) << pKey;
    // Cleared before the delete, so that Instance() does not hand out a deleted controller to the
    // tests that follow.
    Ptexcanvas::SetInstance(nullptr);
    delete pController;
}

TEST(PtexcanvasStartup, FindsTheLastMeshMenuItemsAndWarnsOnceAboutMissingOnes)
{
    PtexcanvasSettings cSettings;
    SceneFixture cScene;
    {
        TestMainWindow cWindow;
        TestController cController;
        test::UnwrapAction cUnwrap;
        // Sends the kernel's start-up event instead of calling FindMenuItems(), which proves that
        // the controller listens to it. Window, controller and unwrap action all have to exist by
        // now.
        Kernel()->m_eStartupComplete.Trigger();
        Ptexcanvas &c = cController.m_cController;
        EXPECT_EQ(c.MeshMenuAction(), cWindow.m_pMesh->menuAction());
        EXPECT_EQ(c.SetupAction(), cWindow.m_pSetup) << "the last of two in the Mesh menu";
        EXPECT_EQ(c.FlattenAction(), cWindow.m_pFlatten) << "later menus are not looked at";
        EXPECT_EQ(c.UnflattenAction(), cWindow.m_pUnflatten) << "found in a submenu";
        EXPECT_EQ(c.UnwrapAction(), &cUnwrap);
        // Opening the Mesh menu collects: nothing is selected or active, so set-up is off.
        cWindow.m_pSetup->setEnabled(true);
        // The entry was switched on just before, so finding it off afterwards is the work of this
        // signal and not a leftover state.
        emit cWindow.m_pMesh->aboutToShow();
        EXPECT_FALSE(cWindow.m_pSetup->isEnabled());
    }
    const QString sMissing = QStringLiteral(
        "Can't find one of the menu items PTEX Setup..., Flatten to UV Space, Unflatten from UV Space, and Mesh!");
    LogCapture cLog;
    // Two runs with a fresh controller each: one run could not tell a warning that is shown once
    // from one shown every time.
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        // Without the Mesh menu the File menu still offers "PTEX Setup...", which must not count
        // as found. No unwrap action is made either, so both messages are due.
        TestMainWindow cWindow(false);
        TestController cController;
        EXPECT_NO_THROW(cController.m_cController.FindMenuItems());
        EXPECT_EQ(cController.m_cController.MeshMenuAction(), nullptr);
        // The action pointers are null here, and updating the menu state has to cope with that.
        EXPECT_NO_THROW(cController.m_cController.UpdateMenuItemStatus(true));
    }
    // Logged every time, shown once as a warning (a log line of its own without a user).
    const QString sUnwrap = QStringLiteral("Can't find the plugin class named \"UnwrapAction\"!");
    for (const QString &sText : {sMissing, sUnwrap})
    {
        // The warning line contains the plain text as well: two runs log it twice and the one
        // warning adds a third occurrence. The prefixed text is counted separately and has to
        // appear exactly once.
        EXPECT_GE(cLog.Text().count(sText), 3) << qPrintable(sText);
        EXPECT_EQ(cLog.Text().count(QStringLiteral("Ptexcanvas: ") + sText), 1) << qPrintable(sText);
    }
}

TEST(PtexcanvasCollection, SelectedVisibleAndOfferedGeometriesElseTheActiveOne)
{
    struct Case
    {
        // The numbers in a row are indices into aGeometries, 0 to 2. A selected geometry that is
        // disabled or hidden is dropped from the expected list, and without any selection the
        // active one passes through the same two filters.
        const char *m_pName;
        std::vector<int> m_aSelected; ///< geometries with a selected face
        int m_iActive;                ///< -1: none
        int m_iDisabled;              ///< "isptexdisabled" true; -1: none
        int m_iHidden;                ///< -1: none
        std::vector<int> m_aExpected;
        bool m_bFacesSelected;
    };
    const Case aCases[] = {
        {"faces on two geometries", {0, 2}, 1, -1, -1, {0, 2}, true},
        {"a disabled one is left out", {0, 2}, -1, 2, -1, {0}, true},
        {"a hidden one is left out", {0, 2}, -1, -1, 0, {2}, true},
        {"nothing selected: the active one", {}, 1, -1, -1, {1}, false},
        {"the active one disabled", {}, 1, 1, -1, {}, false},
        {"the active one hidden", {}, 1, -1, 1, {}, false},
        {"neither", {}, -1, -1, -1, {}, false},
    };
    for (const Case &c : aCases)
    {
        ControllerScene s;
        // The second geometry has two levels with the upper one active, so the row that expects
        // {1} shows that the list takes the active level and not the lowest.
        XGeometry *aGeometries[3] = {s.Add(Grid(2, 2)), s.Add(Grid(2, 2), 2), s.Add(Cube())};
        for (int g : c.m_aSelected)
            s.Select(aGeometries[g], 1);
        if (c.m_iDisabled >= 0)
            aGeometries[c.m_iDisabled]->SetAttributeValue(QStringLiteral("isptexdisabled"), QStringLiteral("true"));
        if (c.m_iHidden >= 0)
            aGeometries[c.m_iHidden]->SetVisible(false);
        s.m_cScene.m_pScene->SetActiveGeometry(c.m_iActive >= 0 ? aGeometries[c.m_iActive] : nullptr);
        // Status 2 goes to geometry 0 alone, so the saved statuses also show the order of the
        // list: the row expecting {0, 2} must give 2 and then 0.
        aGeometries[0]->GetLowestLevel()->SetPtexcanvasStatus(2);

        // With true the controller collects the meshes anew before it sets the menu state, so the
        // selection, visibility and active geometry have to be in place by now.
        s.Controller().UpdateMenuItemStatus(true);
        ASSERT_EQ(s.Controller().MeshCount(), int(c.m_aExpected.size())) << c.m_pName;
        for (size_t i = 0; i < c.m_aExpected.size(); ++i)
        {
            EXPECT_EQ(s.Controller().HandledMesh(int(i)), aGeometries[c.m_aExpected[i]]->ActiveLevel()) << c.m_pName;
            EXPECT_EQ(s.Controller().SavedStatus(int(i)), c.m_aExpected[i] == 0 ? 2u : 0u) << c.m_pName;
        }
        // Tells a list made from selected faces from one that fell back to the active geometry:
        // both can hold one mesh, as in the rows expecting {0} and {1}.
        EXPECT_EQ(s.Controller().FacesSelected(), c.m_bFacesSelected) << c.m_pName;
        EXPECT_EQ(s.m_cWindow.m_pSetup->isEnabled(), !c.m_aExpected.empty()) << c.m_pName;
    }
}

TEST(PtexcanvasCollection, EmptyAndStaleListsRaise)
{
    ControllerScene s;
    XGeometry *pGeometry = s.Add(Grid(2, 2));
    // The two checks raise texts that differ in the capital O of "Objects", so each is compared in
    // full.
    EXPECT_EQ(ErrorOf([&] { s.Controller().HasMeshSetup(); }), QStringLiteral("Multiple objects become empty!"));
    EXPECT_EQ(ErrorOf([&] { s.Controller().HasMeshPreparing(); }), QStringLiteral("Multiple Objects become empty!"));
    s.m_cScene.m_pScene->SetActiveGeometry(pGeometry);
    ASSERT_EQ(s.Controller().CollectMeshes(), 1);
    // The geometry is made inactive and taken out of the scene before it is deleted, so the
    // controller's list is the one place left that still refers to it.
    s.m_cScene.m_pScene->SetActiveGeometry(nullptr);
    s.m_cScene.m_pScene->RemoveGeometry(pGeometry);
    delete pGeometry;
    // The entry of a deleted mesh reads as null, and HasMeshSetup() then raises a different error
    // from the one for an empty list.
    EXPECT_EQ(s.Controller().HandledMesh(0), nullptr);
    EXPECT_EQ(ErrorOf([&] { s.Controller().HasMeshSetup(); }),
              QStringLiteral("Multiple Objects include some invalid Meshes."));
    EXPECT_NO_THROW(s.Controller().RestoreStatuses()) << "a mesh that is gone is skipped";
}

TEST(PtexcanvasMenuState, UVCommandsAndTheMeshMenuFollowTheHandledMeshes)
{
    struct Case
    {
        const char *m_pName;
        // Statuses as the rows use them: 0 not set up, 1 being prepared, 2 set up.
        unsigned m_iHandledStatus;
        unsigned m_iActiveStatus; ///< the active geometry's lowest level
        bool m_bSelectOnOther;    ///< the handled mesh is not the active geometry
        bool m_bDialogActive;
        bool m_bUVCommands;
        bool m_bMeshMenu;
    };
    // Two rules emerge. The UV commands go off while the handled mesh is being prepared, or when
    // the active geometry is set up. The whole Mesh menu goes off just when a mesh is being
    // prepared and the dialog is active; either condition alone leaves it on.
    const Case aCases[] = {
        {"not set up", 0, 0, false, false, true, true},
        {"being prepared", 1, 1, false, false, false, true},
        {"being prepared in the dialog", 1, 1, false, true, false, false},
        {"set up and active", 2, 2, false, false, false, true},
        {"set up, the active one not", 2, 0, true, false, true, true},
        {"dialog open, nothing prepared", 0, 0, false, true, true, true},
    };
    for (const Case &c : aCases)
    {
        ControllerScene s;
        XGeometry *pHandled = s.Add(Grid(2, 2));
        XGeometry *pActive = c.m_bSelectOnOther ? s.Add(Grid(2, 2)) : pHandled;
        s.m_cScene.m_pScene->SetActiveGeometry(pActive);
        // A selected face takes precedence over the active geometry, so this makes pHandled the
        // handled mesh while pActive stays active.
        if (c.m_bSelectOnOther)
            s.Select(pHandled, 0);
        ControllerScene::Lowest(pHandled).SetPtexcanvasStatus(c.m_iHandledStatus);
        ControllerScene::Lowest(pActive).SetPtexcanvasStatus(c.m_iActiveStatus);
        if (c.m_bSelectOnOther)
            ControllerScene::Lowest(pHandled).SetPtexcanvasStatus(c.m_iHandledStatus);
        // The flag is set by hand and no dialog is opened, so each row can combine it freely with
        // the statuses.
        ptexcanvas::s_bResolutionDialogActive = c.m_bDialogActive;
        s.Controller().UpdateMenuItemStatus(true);
        ASSERT_EQ(s.Controller().HandledMesh(0), pHandled->ActiveLevel()) << c.m_pName;
        EXPECT_EQ(s.m_cWindow.m_pFlatten->isEnabled(), c.m_bUVCommands) << c.m_pName;
        EXPECT_EQ(s.m_cWindow.m_pUnflatten->isEnabled(), c.m_bUVCommands) << c.m_pName;
        EXPECT_EQ(s.m_pUnwrap->m_bEnabled, c.m_bUVCommands) << c.m_pName;
        EXPECT_EQ(s.m_cWindow.m_pMesh->menuAction()->isEnabled(), c.m_bMeshMenu) << c.m_pName;
        // The hotkeys are locked through a kernel attribute of their own, since disabling the
        // menu's action is a separate step; the two have to agree.
        EXPECT_EQ(s.Hotkeys(), c.m_bMeshMenu ? QStringLiteral("true") : QStringLiteral("false")) << c.m_pName;
    }
}

TEST(PtexcanvasAttributes, WhatEachAttributeRunsAndWhereItGoesBack)
{
    struct Case
    {
        const char *m_pName;
        const char *m_pAttribute;
        const char *m_pValue;
        bool m_bDialogOpen;
        QStringList m_aCalls;
        const char *m_pAfter;
    };
    // The attributes act as triggers: setting one runs its command and the value then goes back,
    // the flags to "false" and the marking menu to its idle "4". That also happens when nothing
    // ran, as with no dialog open or with the unknown action 7.
    const Case aCases[] = {
        {"no texture coordinates", "NoTextureCoordinates", "true", false, {"no-uv"}, "false"},
        {"transfer", "TransferUVlessToUVs", "true", false, {"transfer"}, "false"},
        {"idle marking menu", "RadialcmdMap", "4", true, {}, "4"},
        {"increase without dialog", "RadialcmdMap", "0", false, {}, "4"},
        {"increase", "RadialcmdMap", "0", true, {"action 0"}, "4"},
        {"decrease", "RadialcmdMap", "1", true, {"action 1"}, "4"},
        {"done", "RadialcmdMap", "2", true, {"action 2"}, "4"},
        {"cancel", "RadialcmdMap", "3", true, {"action 3"}, "4"},
        {"a wrong action", "RadialcmdMap", "7", true, {}, "4"},
    };
    for (const Case &c : aCases)
    {
        ControllerScene s;
        // The value before the first command is -1 and not the idle 4, so a 4 found afterwards was
        // written by the controller.
        EXPECT_EQ(s.Controller().AttributeValue(QStringLiteral("RadialcmdMap")), QStringLiteral("-1"));
        for (const char *pHidden : {"NoTextureCoordinates", "DeleteUVlessPaintLayers", "TransferUVlessToUVs",
                                    "RadialcmdMap", "CheckPtexUVLayout"})
            EXPECT_FALSE(s.Controller().AttributeByID(QString::fromLatin1(pHidden))->Visible()) << pHidden;
        if (c.m_bDialogOpen)
        {
            // Opening the dialog is recorded as well, so the list is emptied to leave just the
            // calls caused by the attribute.
            s.m_cController.m_pDialogs->OpenResolutionDialog(2);
            s.m_cController.m_aCalls.clear();
        }
        s.Controller().SetAttributeValue(QString::fromLatin1(c.m_pAttribute), QString::fromLatin1(c.m_pValue));
        QStringList aCalls = s.m_cController.m_aCalls;
        // Ending the dialog may record "close" too; the rows name the command itself, so that
        // entry is taken out before comparing.
        aCalls.removeAll(QStringLiteral("close"));
        EXPECT_EQ(aCalls, c.m_aCalls) << c.m_pName;
        EXPECT_EQ(s.Controller().AttributeValue(QString::fromLatin1(c.m_pAttribute)), QString::fromLatin1(c.m_pAfter))
            << c.m_pName;
    }
    ControllerScene s;
    LogCapture cLog;
    s.m_cController.m_pDialogs->OpenResolutionDialog(2);
    // Sent with the dialog open, since without one the actions are ignored before their number
    // could matter.
    s.Controller().SetAttributeValue(QStringLiteral("RadialcmdMap"), QStringLiteral("9"));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Marking menus triggered a wrong actions!")));
}

TEST(PtexcanvasAttributes, DeleteUVlessPaintLayersResetsOnlyASetUpList)
{
    for (const bool bSetUp : {true, false})
    {
        ControllerScene s;
        XGeometry *pFirst = s.Add(Grid(2, 2));
        XGeometry *pSecond = s.Add(Grid(2, 2));
        s.Select(pFirst, 0);
        s.Select(pSecond, 0);
        // The second mesh has status 1 in both runs. With 2 on the first, both meshes drop to 0
        // and the attribute goes back to "false"; with 1 on both, nothing changes and the
        // attribute stays "true".
        ControllerScene::Lowest(pFirst).SetPtexcanvasStatus(bSetUp ? 2 : 1);
        ControllerScene::Lowest(pSecond).SetPtexcanvasStatus(1);
        s.Controller().SetAttributeValue(QStringLiteral("DeleteUVlessPaintLayers"), QStringLiteral("true"));
        EXPECT_EQ(ControllerScene::Lowest(pFirst).PtexcanvasStatus(), bSetUp ? 0u : 1u);
        EXPECT_EQ(ControllerScene::Lowest(pSecond).PtexcanvasStatus(), bSetUp ? 0u : 1u);
        EXPECT_EQ(s.Controller().AttributeValue(QStringLiteral("DeleteUVlessPaintLayers")),
                  bSetUp ? QStringLiteral("false") : QStringLiteral("true"));
    }
}

TEST(PtexcanvasGates, PreviewDrawsWhileMeshesAreHandledAndScenesReset)
{
    ControllerScene s;
    XGeometry *pGeometry = s.Add(Grid(2, 2));
    s.m_cScene.m_pScene->SetActiveGeometry(pGeometry);
    s.m_cController.m_pDialogs->m_bPreview = true;
    // A preview exists already, so the missing "draw" is due to the empty list alone.
    Kernel()->m_eDrawOverlays.Trigger();
    EXPECT_TRUE(s.m_cController.m_aCalls.isEmpty()) << "no handled mesh: nothing drawn";
    s.Controller().CollectMeshes();
    Kernel()->m_eDrawOverlays.Trigger();
    EXPECT_EQ(s.m_cController.m_aCalls, QStringList{"draw"});

    // One mesh handled of one geometry: adding a geometry resets, while the counts agree not.
    Kernel()->m_eGeometryRemoving.Trigger();
    // One handled mesh against one geometry in the scene: the list survives the event. The Add()
    // below makes it one against two, and the list is dropped.
    EXPECT_EQ(s.Controller().MeshCount(), 1);
    s.Add(Grid(2, 2));
    EXPECT_EQ(s.Controller().MeshCount(), 0) << "the scene's geometry was added";

    // A new scene: the list is forgotten without touching the meshes, which may be going.
    s.Controller().CollectMeshes();
    s.m_cController.m_pDialogs->OpenResolutionDialog(3);
    // Status 1 comes from opening the dialog. It is checked here so that the same value at the end
    // proves that nothing was written back, unlike after a cancel, which restores the saved
    // status.
    EXPECT_EQ(ControllerScene::Lowest(pGeometry).PtexcanvasStatus(), 1u);
    Kernel()->m_eSceneReplacing.Trigger();
    EXPECT_EQ(s.Controller().MeshCount(), 0);
    EXPECT_FALSE(s.m_cController.m_pDialogs->IsResolutionDialogOpen());
    EXPECT_FALSE(s.m_cController.m_pDialogs->HasPreview());
    EXPECT_FALSE(ptexcanvas::s_bResolutionDialogActive);
    EXPECT_EQ(ControllerScene::Lowest(pGeometry).PtexcanvasStatus(), 1u) << "not restored";
}

TEST(PtexcanvasFlow, MeshesAboveLevelZeroAreRefusedByName)
{
    ControllerScene s;
    // The first and third geometry stand on their upper level and the second on level zero, so the
    // message has to name g0 and g2 and leave out g1. One such mesh is enough to refuse the whole
    // list.
    XGeometry *aGeometries[3] = {s.Add(Grid(2, 2), 2), s.Add(Grid(2, 2)), s.Add(Grid(2, 2), 2)};
    for (XGeometry *pGeometry : aGeometries)
        s.Select(pGeometry, 0);
    s.Controller().CollectMeshes();
    ASSERT_EQ(s.Controller().MeshCount(), 3);
    PtexSetupCommand();
    EXPECT_EQ(s.Messages(), QStringList{QStringLiteral(
                                "Please step down mesh(es) g0, g2 to level 0 before preparing them for PTEX painting.")});
    EXPECT_EQ(s.Controller().MeshCount(), 0);
    EXPECT_TRUE(s.m_cController.m_aCalls.isEmpty());
}

TEST(PtexcanvasFlow, AsksAboutPaintLayersOnceThenOpensTheDialogAndTheHelp)
{
    struct Case
    {
        const char *m_pName;
        bool m_bPaintLayer;
        QStringList m_aCalls;
    };
    // The question names g1: g0 is set up already, and g2 gets no second question although it is
    // not set up either.
    const Case aCases[] = {
        {"with an active paint layer", true, {"layers g1", "open 9", "help"}},
        {"without", false, {"open 9", "help"}},
    };
    for (const Case &c : aCases)
    {
        ControllerScene s;
        XGeometry *pSetUp = s.Add(Grid(2, 1));
        XGeometry *pFirst = s.Add(Grid(2, 1));
        XGeometry *pSecond = s.Add(Grid(2, 1));
        ControllerScene::Lowest(pSetUp).SetPtexcanvasStatus(2);
        for (XGeometry *pGeometry : {pSetUp, pFirst, pSecond})
            s.Select(pGeometry, 0);
        Layer cLayer;
        if (c.m_bPaintLayer)
            s.m_cScene.m_pScene->SetActivePaintLayer(&cLayer);
        s.Controller().CollectMeshes();
        PtexSetupCommand();
        EXPECT_EQ(s.m_cController.m_aCalls, c.m_aCalls) << c.m_pName;
        // The mesh that was set up before is prepared again with the others, so its status goes
        // from 2 to 1.
        for (XGeometry *pGeometry : {pSetUp, pFirst, pSecond})
            EXPECT_EQ(ControllerScene::Lowest(pGeometry).PtexcanvasStatus(), 1u) << c.m_pName;
        EXPECT_EQ(s.Controller().ResolutionLevel(), 9) << "6 faces";
        // cLayer is declared after the scene and destroyed before it, so the scene has to let go
        // of it first.
        s.m_cScene.m_pScene->SetActivePaintLayer(nullptr);
    }
}

TEST(PtexcanvasFlow, StartLevelFromTheFaceCountIsKept)
{
    // Grids of nx × ny quads.
    const std::array<unsigned, 3> aCases[] = {{40, 25, 6}, {400, 250, 2}, {2, 2, 9}, {0, 0, 2}};
    for (const auto &[nx, ny, iLevel] : aCases)
    {
        // The rows in numbers: 1000 faces start at level 6, 100000 at 2 and 4 at 9. With no faces
        // at all the level is 2.
        const unsigned iFaces = nx * ny;
        ControllerScene s;
        // For zero faces no geometry is added and nothing is collected, so the dialog is shown for
        // an empty list.
        if (iFaces != 0)
        {
            s.m_cScene.m_pScene->SetActiveGeometry(s.Add(Grid(nx, ny)));
            s.Controller().CollectMeshes();
        }
        s.Controller().ShowResolutionDialog();
        EXPECT_EQ(s.Controller().ResolutionLevel(), int(iLevel)) << iFaces;
        s.Controller().Reset();
        // The meshes are not collected again after Reset(), so the level has to come from what was
        // stored the first time.
        s.Controller().ShowResolutionDialog();
        EXPECT_EQ(s.Controller().ResolutionLevel(), int(iLevel)) << "kept for the next set-up";
    }
}

TEST(PtexcanvasFlow, DiscardGivesTheSavedStatusesBackAndUnlocksTheMenu)
{
    ControllerScene s;
    XGeometry *pFirst = s.Add(Grid(2, 2));
    XGeometry *pSecond = s.Add(Grid(2, 2));
    // Has to be set before CollectMeshes(), which saves the status that a cancel later gives back.
    ControllerScene::Lowest(pFirst).SetPtexcanvasStatus(2);
    s.Select(pFirst, 0);
    s.Select(pSecond, 0);
    s.Controller().CollectMeshes();
    // Runs when the dialog opens, the moment at which the meshes are being prepared and the menu
    // and its hotkeys have to be locked.
    s.m_cController.m_pDialogs->m_fWhenOpen = [&] {
        s.Controller().UpdateMenuItemStatus(false);
        EXPECT_FALSE(s.m_cWindow.m_pMesh->menuAction()->isEnabled());
        EXPECT_EQ(s.Hotkeys(), QStringLiteral("false"));
    };
    PtexSetupCommand();
    s.Controller().SetAttributeValue(QStringLiteral("RadialcmdMap"), QStringLiteral("3"));
    // Each mesh gets its own earlier status back, 2 and 0, rather than a common value.
    EXPECT_EQ(ControllerScene::Lowest(pFirst).PtexcanvasStatus(), 2u);
    EXPECT_EQ(ControllerScene::Lowest(pSecond).PtexcanvasStatus(), 0u);
    EXPECT_TRUE(s.m_cWindow.m_pMesh->menuAction()->isEnabled());
    EXPECT_EQ(s.Hotkeys(), QStringLiteral("true"));
    EXPECT_EQ(s.Controller().MeshCount(), 0);
    EXPECT_FALSE(ptexcanvas::s_bResolutionDialogActive);
}

TEST(PtexcanvasFlow, DoneWithoutAGeneratorChangesNoMesh)
{
    ControllerScene s;
    LogCapture cLog;
    XGeometry *pFirst = s.Add(Grid(2, 2));
    XGeometry *pSecond = s.Add(Grid(2, 2));
    s.Select(pFirst, 0);
    s.Select(pSecond, 0);
    // Only the first mesh has a generator: the second is found missing before any layout.
    ControllerScene::Lowest(pFirst).ChildByClass(UVGenerator::StaticClass(), true);
    // Keeps the recording dialog from adding the generator that the second mesh lacks.
    s.m_cController.m_pDialogs->m_bMakeGenerators = false;
    s.m_cController.m_pDialogs->m_fWhenOpen = [&] {
        s.Controller().SetAttributeValue(QStringLiteral("RadialcmdMap"), QStringLiteral("2"));
    };
    s.Controller().CollectMeshes();
    PtexSetupCommand();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Can't get the uv generator! Please check whether it is created "
                                                    "correctly in the constructor of Prepare dialog!")));
    // The first mesh has its generator and still must stay without UVs, which shows that all
    // generators are looked up before the first layout is made.
    for (XGeometry *pGeometry : {pFirst, pSecond})
    {
        EXPECT_EQ(ControllerScene::Lowest(pGeometry).PtexcanvasStatus(), 0u);
        EXPECT_FALSE(ControllerScene::Lowest(pGeometry).HasTC());
    }
    EXPECT_FALSE(ptexcanvas::s_bResolutionDialogActive);
    EXPECT_EQ(s.Controller().MeshCount(), 0);
}

TEST(PtexcanvasFlow, TransferTellsThatItIsNotAvailable)
{
    ControllerScene s;
    LogCapture cLog;
    // Called with no geometry in the scene: the message is logged without a mesh to work on.
    s.Controller().TransferUVlessPaintToUVs();
    EXPECT_TRUE(cLog.Text().contains(
        QStringLiteral("Transfer PTEX Paint to UVs: Transferring PTEX paint to UV textures is not available.")));
}
