// The menu bar: its menus and entries against one table, and the slots that run entries.
#include "MainWindowFixture.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "app/MaterialMenu.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/TabPanel.h"
#include "interaction/FunctionTable.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/KernelState.h"
#include "render/SceneView.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtWidgets/QMenuBar>

namespace kalvex::test {
namespace {

using MainWindowMenus = MainWindowFixture;

// One entry bound to a named function: menu title, shown text, function, help id, kind.
struct EntryRow
{
    // Title of the top-level menu, matched whole by TopMenu.
    const char *m_pMenu;
    // Shown text, matched whole by EntryByText, so a missing "..." or a different case makes the
    // row fail.
    const char *m_pText;
    // The name the entry must carry as its data. It is also the key under which the window finds
    // the entry and its hotkey, and it often differs from the text: "Export Selection..." runs
    // "Export faces".
    const char *m_pFunction;
    // Compared with the entry's whatsThis text. The Curves and Display rows expect it to be empty,
    // so an id given to one of those entries fails the test.
    const char *m_pID;
    // 0 for a plain QAction, 1 for a QKvAction with an option box, 2 for a QKvAction without one.
    int m_iKind;
};

// Each row is looked up by menu and text, so the order of the rows says nothing about the order in
// the menu. A function name may stand here only once, because the window's lookup by function must
// return the very entry found by the text.
const EntryRow s_aEntries[] = {
    {"File", "New Scene", "New scene", "File.NewScene", 0},
    {"File", "Open...", "Open", "File.Open", 0},
    {"File", "Save Scene", "Save scene", "File.SaveScene", 0},
    {"File", "Save Scene As...", "Save scene as", "File.SaveSceneAs", 0},
    {"File", "Export Screen to PSD...", "Export screen to PSD", "File.ExportScreenToPSD", 0},
    {"File", "Re-Import from PSD...", "Re-Import from PSD", "File.ImportStencilFromPSD", 0},
    {"File", "Import...", "Import", "File.Import", 0},
    {"File", "Import As Layer...", "Import as layer", "File.ImportAsLayer", 0},
    {"File", "Import UV...", "Import UV", "File.ImportUV", 0},
    {"File", "Export Selection...", "Export faces", "File.Export", 0},
    {"Edit", "Undo", "Undo", "Edit.Undo", 0},
    {"Edit", "Redo", "Redo", "Edit.Redo", 0},
    {"Edit", "Delete Selected", "Delete faces", "Edit.DeleteSelected", 0},
    {"Edit", "Select All", "Select all", "Edit.SelectAll", 0},
    {"Edit", "Invert Selection", "Select invert", "Edit.InvertSelection", 0},
    {"Edit", "Deselect All", "Deselect all", "Edit.DeselectAll", 0},
    {"Edit", "Grow Selection", "Grow selection", "Edit.GrowSelection", 0},
    {"Edit", "Select Border", "Select border edge", "Edit.SelectBorder", 0},
    {"Edit", "Lock Selected", "Lock selected", "Edit.LockSelected", 0},
    {"Edit", "Invert Locked", "Invert locked", "Edit.InvertLocked", 0},
    {"Edit", "Unlock All", "Unlock all", "Edit.UnlockAll", 0},
    {"Edit", "Freeze Selected", "Freeze selected", "Edit.FreezeSelected", 0},
    {"Edit", "Invert Freeze", "Invert freeze", "Edit.InvertFreeze", 0},
    {"Edit", "Unfreeze All", "Unfreeze all", "Edit.UnfreezeAll", 0},
    {"Mesh", "Add New Subdivision Level", "Subdivide faces", "Mesh.SubdivideSelection", 1},
    {"Mesh", "Step Level Up", "Level up faces", "Mesh.StepLevelUp", 2},
    {"Mesh", "Step Level Down", "Level down faces", "Mesh.StepLevelDown", 2},
    {"Mesh", "Delete Highest Level", "Delete highest level", "Mesh.RemoveHighestLevel", 2},
    {"Mesh", "Recreate Level UVs", "Recreate UVs", "Mesh.RecreateLevelUvs", 2},
    {"Mesh", "Set Topological Axis", "Set symmetry", "Mesh.SetTopologicalAxis", 2},
    {"Curves", "New Curve", "Create NURBS curve", "", 0},
    {"Curves", "End Curve", "Finish curve", "", 0},
    {"Curves", "Close Curve", "Close curve", "", 0},
    {"Curves", "Stroke On Curve", "Draw on curve", "", 0},
    {"Curves", "Duplicate Curve", "Duplicate curve", "", 0},
    {"Display", "Hide Selected", "Hide selected", "", 0},
    {"Display", "Hide Unselected", "Hide unselected", "", 0},
    {"Display", "Hide All", "Hide all", "", 0},
    {"Display", "Hide All Curves", "Hide curves", "", 0},
    {"Display", "Show Selected", "Unhide selected", "", 0},
    {"Display", "Show All", "Unhide all", "", 0},
    {"Display", "Smooth Shade", "Toggle shading", "", 0},
    {"Display", "Flat Lighting", "Flat lighting", "", 0},
    {"Display", "Wireframe", "Toggle wireframe", "", 0},
    {"Display", "Lighting", "Toggle light", "", 0},
    {"Display", "Show Both Sides", "Toggle culling", "", 0},
    {"Display", "Grid", "Toggle grid display", "", 0},
    {"Display", "Meshes", "Toggle object display", "", 0},
    {"Display", "Curves", "Toggle curve display", "", 0},
    {"Display", "Gradient Background", "Toggle gradient background", "", 0},
    {"Display", "Full Screen", "Full screen", "", 0},
    {"Display", "Expert Mode", "Expert mode", "", 0},
};

// Compares the exact title and returns null when no top menu has it. Many callers use the result
// unchecked, so a renamed menu has to be renamed in the tests too.
QMenu *TopMenu(const QString &sTitle)
{
    for (QMenu *pMenu : Kalvex::TopMenus())
        if (pMenu->title() == sTitle)
            return pMenu;
    return nullptr;
}

// Returns the first entry with exactly this text, or null. Only the menu's own entries are
// searched, so an entry of a sub-menu has to be looked up in that sub-menu.
QAction *EntryByText(const QMenu *pMenu, const QString &sText)
{
    for (QAction *pAction : QKvMenu::EntriesOf(*pMenu))
        if (pAction->text() == sText)
            return pAction;
    return nullptr;
}

// Separators become "-", so comparing the whole list checks the order and the grouping of the
// entries as well as their names.
QStringList Texts(const QMenu *pMenu)
{
    QStringList aTexts;
    for (const QAction *pAction : QKvMenu::EntriesOf(*pMenu))
        aTexts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return aTexts;
}

// Records the script lines and the function runs while it lives.
struct ScriptAndRuns
{
    // Declared before the stream that writes into it, since members are initialized in the order
    // of their declaration. The stream appends straight to this string, so a test can clear the
    // string between steps and leave the stream alone.
    QString m_sScript;
    QTextStream m_cStream{&m_sScript};
    // One "name:kind" item for each run, in the order of the runs, such as "Menu test:5".
    QStringList m_aRuns;
    // Kept so that the destructor takes out exactly the functions the constructor put in.
    QStringList m_aNames;

    explicit ScriptAndRuns(const QStringList &aNames) : m_aNames(aNames)
    {
        // The recorder gets the address of a member, and the functions registered below capture
        // this object. It must therefore stay where it was made: a copy or a move would leave both
        // pointing at the old object.
        detail::SetScriptStream(&m_cStream);
        detail::SetCommandRecording(true);
        // The name is captured by value because the loop's reference ends with each pass, while
        // the function stays in the table until the destructor runs.
        for (const QString &sName : aNames)
            detail::FunctionTable::Register(sName, [this, sName](int iKind) { m_aRuns << QStringLiteral("%1:%2").arg(sName).arg(iKind); });
    }
    ~ScriptAndRuns()
    {
        // Recording stops before the stream is taken away, so no line can be written to a stream
        // that is about to go. The functions have to leave the table as well, since they hold a
        // pointer to this object.
        detail::SetCommandRecording(false);
        detail::SetScriptStream(nullptr);
        for (const QString &sName : std::as_const(m_aNames))
            detail::FunctionTable::Unregister(sName);
    }
};

} // namespace

// The number in an entry's data is the class's position in the full list, not in the menu. The
// standard class at position 2 gives "Material2" though it is shown first, and leaving out
// position 3 does not move the last class, which stays "Material4".
TEST(MaterialMenu, ListsTheDefaultFirstAndLeavesOutTheHiddenClasses)
{
    const QList<detail::MaterialClassName> aClasses = {{"A", "Material A"}, {"B", "Material B"}, {"KVStandardMaterial", "Standard"},
                                                       {"IBLMaterial", "Image Based"}, {"E", "Material E"}};
    const QList<detail::MaterialMenuEntry> aEntries = detail::MaterialMenuEntries(aClasses, QStringLiteral("KVStandardMaterial"));
    QStringList aShown;
    // An entry with an empty text is the separator after the default material.
    for (const detail::MaterialMenuEntry &cEntry : aEntries)
        aShown << (cEntry.m_sText.isEmpty() ? QStringLiteral("-") : cEntry.m_sText + QLatin1Char('=') + cEntry.m_sData);
    EXPECT_EQ(aShown, QStringList({"Standard=Material2", "-", "Material A=Material0", "Material B=Material1", "Material E=Material4"}));
}

// Checks the bar from the outside in: the titles, then each row of the table, then the entries
// that the table cannot describe because they lack a function or are not found by one.
TEST_F(MainWindowMenus, BarHoldsTheMenusAndEntriesOfTheTable)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QMenuBar *pBar = m_pWindow->menuBar();
    EXPECT_EQ(pBar->accessibleName(), "MainMenuBar");
    QStringList aTitles;
    for (QAction *pAction : pBar->actions())
        aTitles << pAction->text();
    // The self-tests that test mode makes place their commands in a menu of their own.
    EXPECT_EQ(aTitles, QStringList({"File", "Edit", "Create", "Mesh", "Curves", "Display", "Maps", "Render", "Windows", "Testing",
                                    "Help", "UnitTest"}));
    // The static list and the bar must agree in number, because every lookup below goes through
    // the list and would miss a menu that is only in the bar.
    ASSERT_EQ(Kalvex::TopMenus().size(), aTitles.size());
    for (QMenu *pMenu : Kalvex::TopMenus())
    {
        EXPECT_FALSE(pMenu->isTearOffEnabled()) << pMenu->title().toStdString();
        EXPECT_EQ(pMenu->parent(), pBar);
    }
    // The Mesh menu has to be of this class because its option boxes report through the class's
    // own signal, which ChosenEntriesRecordAndRunTheirFunctions emits.
    EXPECT_NE(qobject_cast<QKvMenu *>(TopMenu(QStringLiteral("Mesh"))), nullptr);
    // The map-extraction plug-in's class sub-menu is the Maps menu's one entry.
    QStringList aMaps;
    for (QAction *pAction : TopMenu(QStringLiteral("Maps"))->actions())
        aMaps << pAction->text();
    EXPECT_EQ(aMaps, QStringList({"Extract Texture Maps"}));

    for (const EntryRow &cRow : s_aEntries)
    {
        // Names the row in a failure message. The assertions in the loop end the whole test at the
        // first missing menu or entry, so later rows are then not checked.
        SCOPED_TRACE(std::string(cRow.m_pMenu) + " > " + cRow.m_pText);
        QMenu *pMenu = TopMenu(QLatin1String(cRow.m_pMenu));
        ASSERT_NE(pMenu, nullptr);
        QAction *pAction = EntryByText(pMenu, QLatin1String(cRow.m_pText));
        ASSERT_NE(pAction, nullptr);
        EXPECT_EQ(pAction->data().toString(), QLatin1String(cRow.m_pFunction));
        EXPECT_EQ(pAction->whatsThis(), QLatin1String(cRow.m_pID));
        auto *pRow = qobject_cast<QKvAction *>(pAction);
        // Turns the entry's class into the table's numbers. "Add New Subdivision Level" has an
        // option box and gives 1, "Step Level Up" is a QKvAction without one and gives 2, and
        // "Undo" is a plain action and gives 0.
        EXPECT_EQ(pRow ? (pRow->hasOptionBox() ? 1 : 2) : 0, cRow.m_iKind);
        EXPECT_EQ(m_pWindow->MenuEntry(QLatin1String(cRow.m_pFunction)), pAction);
        // The expected key is read from the event handler, not written here, so a changed key
        // preset does not break the table.
        EXPECT_EQ(pAction->shortcut(), m_pWindow->Interface()->Events().KeySequence(QLatin1String(cRow.m_pFunction)))
            << "the entry shows the function's hotkey";
    }
    const QStringList aMesh = Texts(TopMenu(QStringLiteral("Mesh")));
    // indexOf finds the first separator, so this also says that no separator stands anywhere above
    // "Set Topological Axis".
    EXPECT_EQ(aMesh.indexOf(QStringLiteral("-")), aMesh.indexOf(QStringLiteral("Set Topological Axis")) - 1);

    QAction *pExit = EntryByText(TopMenu(QStringLiteral("File")), QStringLiteral("Exit"));
    ASSERT_NE(pExit, nullptr);
    EXPECT_EQ(pExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The role lets macOS move the entry to the application menu, where users of that platform
    // look for it.
    EXPECT_EQ(pExit->menuRole(), QAction::QuitRole);
    // Exit is not bound to a named function, which is why it has no row in the table and its
    // shortcut is checked as a fixed value.
    EXPECT_FALSE(pExit->data().isValid());
    EXPECT_NE(EntryByText(TopMenu(QStringLiteral("File")), QStringLiteral("Recent Files")), nullptr);

    QMenu *pRender = TopMenu(QStringLiteral("Render"));
    EXPECT_EQ(Texts(pRender), QStringList({"Save Screen Image...", "Record Movie..."}));
    EXPECT_EQ(pRender->actions()[0]->data().toString(), "Save screen image");
    EXPECT_EQ(pRender->actions()[1]->data().toString(), "Record movie");
    // The Render entries carry function names as data, yet the window's lookup does not know them.
    // HotkeyChangesReachTheEntries relies on this: a new hotkey does not reach them.
    EXPECT_EQ(m_pWindow->MenuEntry(QStringLiteral("Record movie")), nullptr);

    QMenu *pHelp = TopMenu(QStringLiteral("Help"));
    EXPECT_EQ(Texts(pHelp), QStringList({"Kalvex Help", "Learning Path", "-", "Learning Movies", "QuickStart Tutorial", "Training Videos", "-",
                                         "What's New", "Support Center", "Subscription Center", "-", "AGORIX", "AGORIX Kalvex Forums", "-",
                                         "Report a Problem...", "Suggest a Feature...", "Insight Programme...", "-", "System Information",
                                         "Certified Hardware", "-", "Buy Kalvex...", "About Kalvex"}))
        << "no community entry without the community window";
    for (QAction *pAction : pHelp->actions())
    {
        if (!pAction->isSeparator())
        {
            // Help entries carry their own text as data, so changing the text of one changes its
            // data with it.
            EXPECT_EQ(pAction->data().toString(), pAction->text());
        }
    }
    // The standard key differs by platform, for example F1 on Windows, so the sequence is not
    // spelled out.
    EXPECT_EQ(pHelp->actions().first()->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(pHelp->actions().last()->menuRole(), QAction::AboutRole);

    QMenu *pTesting = TopMenu(QStringLiteral("Testing"));
    ASSERT_EQ(pTesting->actions().size(), 1);
    QMenu *pHUD = pTesting->actions()[0]->menu();
    ASSERT_NE(pHUD, nullptr);
    EXPECT_EQ(Texts(pHUD), QStringList({"Test HUD Positions", "Test HTML", "Test HTML 2"}));
    // All three share one data value, so the data alone does not tell them apart.
    for (QAction *pAction : pHUD->actions())
        EXPECT_EQ(pAction->data().toString(), "HUD");
}

// The shipped plug-ins add their entries to the Mesh menu; the map creator's only in test mode.
TEST_F(MainWindowMenus, MeshMenuHoldsTheFlatteningAndMapCreatorEntries)
{
    // The files are checked before the window starts, so a plug-in that was not built is reported
    // by its file name and not as a missing menu entry. The folder macro has to end with a slash,
    // as the name is joined directly to it.
    for (const char *pPlugin : {"unwrapper.kvp", "Offsetforge.kvp"})
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(KALVEX_PLUGIN_DIR) + QLatin1String(pPlugin))) << pPlugin;
    if (!Start())
        GTEST_SKIP() << "no display";
    const QStringList aMesh = Texts(TopMenu(QStringLiteral("Mesh")));
    // Only the presence of the entries is checked, so the plug-ins may load in any order.
    for (const char *pText : {"Flatten to UV Space", "Unflatten from UV Space", "Convert selection to VDM"})
        EXPECT_TRUE(aMesh.contains(QLatin1String(pText))) << pText << " in " << aMesh.join(QStringLiteral(", ")).toStdString();
}

TEST_F(MainWindowMenus, WithoutTestModeHelpFollowsTheRenderMenu)
{
    // Set before Start, because the bar is read as the window built it. Both "Testing" and
    // "UnitTest" must then be gone, which leaves Help right after Windows.
    detail::SetTestMode(false);
    if (!Start())
        GTEST_SKIP() << "no display";
    QStringList aTitles;
    for (QAction *pAction : m_pWindow->menuBar()->actions())
        aTitles << pAction->text();
    EXPECT_EQ(aTitles, QStringList({"File", "Edit", "Create", "Mesh", "Curves", "Display", "Maps", "Render", "Windows", "Help"}));
}

TEST_F(MainWindowMenus, CreateMenuListsFilesLightsAndMaterials)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QMenu *pCreate = TopMenu(QStringLiteral("Create"));
    ASSERT_NE(pCreate, nullptr);
    EXPECT_EQ(Texts(pCreate), QStringList({"Mesh", "Curves", "Camera", "Lights", "Materials", "Selection Set..."}));
    QMenu *pMeshes = Kalvex::CreateMeshMenu();
    ASSERT_NE(pMeshes, nullptr);
    EXPECT_EQ(Texts(pMeshes), QStringList({"Sphere", "Head"})) << "objects first, then scenes; other files not";
    // The path is resolved against the working directory, so the test needs to run in the folder
    // that holds "Meshes". The entry stores the absolute path and so does not depend on that
    // folder later.
    EXPECT_EQ(pMeshes->actions()[0]->data().toString(), QFileInfo(QStringLiteral("Meshes/Sphere.obj")).absoluteFilePath());
    EXPECT_TRUE(EntryByText(pCreate, QStringLiteral("Curves"))->menu()->actions().isEmpty()) << "no Curves folder";
    EXPECT_EQ(EntryByText(pCreate, QStringLiteral("Camera"))->data().toString(), "Camera");
    QMenu *pLights = EntryByText(pCreate, QStringLiteral("Lights"))->menu();
    EXPECT_EQ(Texts(pLights), QStringList({"Point", "Directional", "Image Based"}));
    // Here the data is not the shown text: "Image Based" asks for "Image Based Light".
    EXPECT_EQ(pLights->actions()[2]->data().toString(), "Image Based Light");
    QMenu *pMaterials = EntryByText(pCreate, QStringLiteral("Materials"))->menu();
    // Only the default material and the separator are certain. What follows depends on the
    // material classes that are registered, so their number is left open.
    ASSERT_GE(pMaterials->actions().size(), 2);
    EXPECT_EQ(pMaterials->actions()[0]->text(), "Standard Material") << "the default material first";
    EXPECT_TRUE(pMaterials->actions()[1]->isSeparator());
    EXPECT_EQ(EntryByText(pCreate, QStringLiteral("Selection Set..."))->data().toString(), "SelectionSet");
}

TEST_F(MainWindowMenus, ChosenEntriesRecordAndRunTheirFunctions)
{
    // The entry is bound to a function without a block of its own, so the request reaches the
    // window's function table.
    if (!Start())
        GTEST_SKIP() << "no display";
    // The second name, with a small "o", is registered as a function of its own, so that the test
    // can tell a plain name from a request for options.
    ScriptAndRuns cRuns({QStringLiteral("Menu test"), QStringLiteral("Menu test (options)")});
    auto *pMesh = qobject_cast<QKvMenu *>(TopMenu(QStringLiteral("Mesh")));
    ASSERT_NE(pMesh, nullptr);
    QAction *pRecreate = m_pWindow->MenuEntry(QStringLiteral("Recreate UVs"));
    ASSERT_NE(pRecreate, nullptr);
    // Only the data changes. The window still finds the entry by "Recreate UVs", and the data is
    // set back at the end of the test.
    pRecreate->setData(QStringLiteral("Menu test"));

    pRecreate->trigger();
    // A chosen entry leaves a script line and runs its function with kind 5. The options use kind
    // 6 and leave no line.
    EXPECT_EQ(cRuns.m_sScript, "menucommand \"Menu test\"\n");
    EXPECT_EQ(cRuns.m_aRuns, QStringList({"Menu test:5"}));

    // The option box opens the options and records nothing.
    cRuns.m_sScript.clear();
    // Both records are emptied so that the next expectations see this step alone.
    cRuns.m_aRuns.clear();
    // The signal is emitted by hand in place of a click on the box, so no menu has to be open on
    // the screen.
    emit pMesh->optionBoxActivated(pRecreate);
    EXPECT_EQ(cRuns.m_sScript, "");
    EXPECT_EQ(cRuns.m_aRuns, QStringList({"Menu test:6"}));

    // " (Options)" names the options, matched with its case; other cases are part of the name.
    QAction cOptions(QStringLiteral("x"));
    // The ending is cut off and the rest is the function to run, so this gives "Menu test" with
    // kind 6.
    cOptions.setData(QStringLiteral("Menu test (Options)"));
    QAction cLower(QStringLiteral("y"));
    cLower.setData(QStringLiteral("Menu test (options)"));
    QAction cNoText(QStringLiteral("z"));
    // Data that is not text, like the null action below, must run nothing and record nothing.
    cNoText.setData(42);
    cRuns.m_aRuns.clear();
    m_pWindow->OnMenu(&cOptions);
    m_pWindow->OnMenu(&cLower);
    m_pWindow->OnMenu(&cNoText);
    m_pWindow->OnMenu(nullptr);
    EXPECT_EQ(cRuns.m_aRuns, QStringList({"Menu test:6", "Menu test (options):5"}));
    // The script was still empty after the option box, so this single line comes from cLower. The
    // request for options through cOptions left none.
    EXPECT_EQ(cRuns.m_sScript, "menucommand \"Menu test (options)\"\n");

    // A function that fails is reported; the menu goes on working.
    detail::FunctionTable::Register(QStringLiteral("Failing function"), [](int) {
        // The error is thrown as a pointer, so only a handler for the pointer type catches it; one
        // for a reference to Error would let it pass.
        throw new Error(QStringLiteral("it broke"), Error::ecGeneral, nullptr, nullptr, 0);
    });
    QAction cFailing(QStringLiteral("f"));
    cFailing.setData(QStringLiteral("Failing function"));
    EXPECT_NO_THROW(m_pWindow->OnMenu(&cFailing));
    // The table is shared by the whole process, so the function would otherwise still be there for
    // later tests.
    detail::FunctionTable::Unregister(QStringLiteral("Failing function"));
    cRuns.m_aRuns.clear();
    // The same entry is chosen again after the failure to show that the window still passes
    // requests on.
    pRecreate->trigger();
    EXPECT_EQ(cRuns.m_aRuns, QStringList({"Menu test:5"}));
    pRecreate->setData(QStringLiteral("Recreate UVs"));
}

TEST_F(MainWindowMenus, ViewMenusFollowTheCurrentTab)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QMenu *pMesh = TopMenu(QStringLiteral("Mesh"));
    QMenu *pCurves = TopMenu(QStringLiteral("Curves"));
    QMenu *pDisplay = TopMenu(QStringLiteral("Display"));
    // Tab 0 holds the 3D view that these three menus work on; any other tab has to switch them
    // off.
    m_pWindow->TabPanel()->setCurrentIndex(1);
    // Mesh is checked through its action in the bar and the other two through the menu itself. Qt
    // keeps these as separate properties, so a change to how a menu is switched off may need a
    // change here.
    EXPECT_FALSE(pMesh->menuAction()->isEnabled());
    EXPECT_FALSE(pCurves->isEnabled());
    EXPECT_FALSE(pDisplay->isEnabled());
    m_pWindow->TabPanel()->setCurrentIndex(0);
    EXPECT_TRUE(pMesh->menuAction()->isEnabled());
    EXPECT_TRUE(pCurves->isEnabled());
    EXPECT_TRUE(pDisplay->isEnabled());
}

TEST_F(MainWindowMenus, OpenMenusShowTheArrowOverTheView)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    SceneView *pView = m_pWindow->View3D();
    // Gives the view the tool's cursor first, so that the comparison after the menu closes starts
    // from a known state.
    pView->setCursor(pView->m_cCursor);
    // The signals are emitted by hand, as a real popup would wait for input.
    emit TopMenu(QStringLiteral("Edit"))->aboutToShow();
    EXPECT_EQ(pView->cursor().shape(), Qt::ArrowCursor);
    emit TopMenu(QStringLiteral("Edit"))->aboutToHide();
    EXPECT_EQ(pView->cursor().shape(), pView->m_cCursor.shape()) << "the tool's cursor again";
}

TEST_F(MainWindowMenus, CheckMarksShowTheStatesTheyToggle)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QAction *pGrid = m_pWindow->MenuEntry(QStringLiteral("Toggle grid display"));
    QAction *pBothSides = m_pWindow->MenuEntry(QStringLiteral("Toggle culling"));
    QAction *pFullScreen = m_pWindow->MenuEntry(QStringLiteral("Full screen"));
    QAction *pLight = m_pWindow->MenuEntry(QStringLiteral("Toggle light"));
    ASSERT_TRUE(pGrid && pBothSides && pFullScreen && pLight);
    EXPECT_TRUE(pGrid->isChecked());

    // These two states are written directly, past the functions that toggle them, so the marks
    // stay old until UpdateMenuChecks reads the states again.
    m_pWindow->View3D()->m_bShowGrid = false;
    Kernel()->Preferences()->cull = false;
    m_pWindow->UpdateMenuChecks();
    EXPECT_FALSE(pGrid->isChecked());
    EXPECT_TRUE(pBothSides->isChecked()) << "both sides show while culling is off";

    // Toggles run as named functions (a hotkey's way) update the marks as well.
    m_pWindow->Interface()->ExecuteFunction(QStringLiteral("Full screen"));
    EXPECT_TRUE(pFullScreen->isChecked());
    // Read before the toggle so that the test holds for either starting state: if the light was
    // on, the mark must now be off.
    const bool bLight = m_pWindow->View3D()->m_bLight;
    m_pWindow->Interface()->ExecuteFunction(QStringLiteral("Toggle light"));
    EXPECT_EQ(pLight->isChecked(), !bLight);
}

TEST_F(MainWindowMenus, HotkeyChangesReachTheEntries)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QAction *pUndo = m_pWindow->MenuEntry(QStringLiteral("Undo"));
    ASSERT_NE(pUndo, nullptr);
    GUI::EventHandler &cEvents = m_pWindow->Interface()->Events();
    EXPECT_EQ(pUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z)) << "preset 0's key";

    QStringList aSignalled;
    // Notes the name and the shortcut Undo still shows when the signal arrives. The slot runs
    // inside the emit, so the text tells the state at that moment.
    QObject::connect(m_pWindow.get(), &Kalvex::HotkeysChanged, [&](const QString &sName) {
        // Emitted before the entry changes.
        aSignalled << sName + QLatin1Char(':') + pUndo->shortcut().toString();
    });
    // Writing the key changes only the handler. The entry follows when ApplyHotkeyToMenu is called
    // with the function's name.
    cEvents.HandlerByName(QStringLiteral("Undo"))->key = 0x40059; // Ctrl+Y
    m_pWindow->ApplyHotkeyToMenu(QStringLiteral("Undo"));
    EXPECT_EQ(pUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // "Ctrl+Z" after the colon proves that listeners are told while the entry still shows the old
    // key, although the handler already holds the new one.
    EXPECT_EQ(aSignalled, QStringList({"Undo:Ctrl+Z"}));

    // A key of 0 means no hotkey and has to clear the shortcut, not leave the last one standing.
    cEvents.HandlerByName(QStringLiteral("Undo"))->key = 0;
    m_pWindow->ApplyHotkeyToMenu(QStringLiteral("Undo"));
    EXPECT_TRUE(pUndo->shortcut().isEmpty());
    cEvents.HandlerByName(QStringLiteral("Record movie"))->key = 0x40052; // Ctrl+R

    // The Render entries keep the shortcut they were built with.
    QAction *pRecord = TopMenu(QStringLiteral("Render"))->actions()[1];
    // The handler now has a key, but the entry is outside the window's lookup, so its shortcut
    // stays empty.
    m_pWindow->ApplyHotkeyToMenu(QStringLiteral("Record movie"));
    EXPECT_TRUE(pRecord->shortcut().isEmpty());
    m_pWindow->ApplyHotkeyToMenu(QStringLiteral("No such function"));
    // A name without an entry is still signalled and does no harm. Nothing follows the colon
    // because the Undo shortcut was cleared above.
    EXPECT_EQ(aSignalled.last(), "No such function:");
}

// A recent file that has gone: its entry says so in the status bar and leaves the list; the
// path is never taken for the name of a function.
TEST_F(MainWindowMenus, AGoneRecentFileSaysSoAndRunsNoFunction)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    // The path is only made up and no file is written there, so it is missing from the start.
    const QString sGone = TemporaryFolder() + QStringLiteral("/gone.kvx");
    m_pWindow->Interface()->AddRecentFile(sGone);
    QMenu *pRecent = EntryByText(TopMenu(QStringLiteral("File")), QStringLiteral("Recent Files"))->menu();
    ASSERT_NE(pRecent, nullptr);
    // Fills the sub-menu from the list of recent files. The entry to trigger does not exist before
    // this call.
    m_pWindow->OnShowRecent();
    // Exactly one entry, so the test also relies on starting with an empty list of recent files.
    ASSERT_EQ(pRecent->actions().size(), 1);
    pRecent->actions().first()->trigger();
    EXPECT_EQ(m_pWindow->StatusText(), QStringLiteral("File doesn't exist."));
    EXPECT_FALSE(m_pWindow->Interface()->RecentFiles().contains(sGone));
    // The window's own state is checked before this call. The log is read after it, so messages
    // written while closing are covered too.
    Close();
    EXPECT_FALSE(LogText().contains(QStringLiteral("Unknown function"))) << qPrintable(LogText());
}

} // namespace kalvex::test
