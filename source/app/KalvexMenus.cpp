// The main window's menu bar: the entries bound to named functions, their shortcuts and
// check marks, and the slots that run them.
#include "app/Kalvex.h"

#include "ScriptWriter.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Material.h"
#include "Preferences.h"
#include "Scene.h"
#include "WebBrowserPlugin.h"
#include "app/MainWindowParts.h"
#include "app/MaterialMenu.h"
#include "app/RecentFilesMenu.h"
#include "app/WindowPluginRegistry.h"
#include "gui/dialogs/WelcomeDialog.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/TabPanel.h"
#include "interaction/FunctionTable.h"
#include "interaction/GUIInterface.h"
#include "render/SceneView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QMenuBar>

namespace {

// Returning a reference to the pointer lets CreateCreateMenu store the submenu here and
// CreateMeshMenu read it back. It is null until the Create menu has been built.
QMenu *&CreateMeshMenuPointer()
{
    static QMenu *s_pMenu = nullptr;
    return s_pMenu;
}

/// One entry of a menu table: shown text, function name and identifier; an empty text is a
/// separator.
struct MenuRow
{
    const char *m_pText;
    const char *m_pFunction;
    const char *m_pID;
    // Handed unchanged to AddMenuAction: 0 makes a plain QAction, 1 a QKvAction built with its
    // flag true, and other values a QKvAction with the flag false. The tables below use 0
    // throughout.
    int m_iKind;
};

// The files of the kind that the community web window keeps, matching the filter; none when
// that window is not available.
QFileInfoList KvxLifeFiles(int iKind, const QString &sFilter)
{
    QFileInfoList aFiles;
    if (!kalvex::detail::IsKvxLifeAvailable())
        return aFiles;
    // The plugin comes back as a general type. If it is not a WebBrowserPlugin the cast gives null
    // and the list stays empty, so callers can append the result without a check.
    if (auto *pBrowser = dynamic_cast<kalvex::WebBrowserPlugin *>(kalvex::detail::KvxLifePlugin()))
        pBrowser->AddFiles(iKind, aFiles, sFilter);
    return aFiles;
}

} // namespace

// One list for the whole process, in the order the menus stand in the bar. It holds plain pointers
// and does not own the menus; their parent is the menu bar.
QList<QMenu *> &Kalvex::TopMenus()
{
    static QList<QMenu *> s_aMenus;
    return s_aMenus;
}

QMenu *Kalvex::CreateMeshMenu()
{
    return CreateMeshMenuPointer();
}

QAction *Kalvex::MenuEntry(const QString &sFunction) const
{
    // A name that was never registered yields a default value, hence null, so callers must check
    // the result.
    return m_aMenuEntries.value(sFunction).data();
}

// Creates one entry and ties it to a function: the name goes into the action's data, which
// RunMenuFunction later reads, and also selects the shortcut. A kind of 0 gives a plain action;
// "Subdivide faces" with kind 1 gets a QKvAction whose flag is true, "Level up faces" with kind 2
// one whose flag is false.
QAction *Kalvex::AddMenuAction(QMenu *pMenu, const QString &sText, const QString &sFunction, const QString &sID, int iKind)
{
    const QKeySequence cHotkey = kalvex::detail::FunctionTable::Hotkey(sFunction);
    QAction *pAction = nullptr;
    if (iKind == 0)
    {
        pAction = new QAction(sText, pMenu);
        pMenu->addAction(pAction);
        pAction->setShortcut(cHotkey);
    }
    else
    {
        auto *pRow = new QKvAction(sText, iKind == 1, pMenu);
        pRow->setShortcut(cHotkey);
        // QMenu::addAction is not virtual, so the call has to go through a QKvMenu pointer to
        // reach an addAction that QKvMenu declares itself. In an ordinary menu the row is added
        // like any other action.
        if (auto *pKvMenu = qobject_cast<QKvMenu *>(pMenu))
            pKvMenu->addAction(pRow);
        else
            pMenu->addAction(pRow);
        pAction = pRow;
    }
    // The Curves and Display entries pass an empty identifier and so get no "What's This" text.
    if (!sID.isEmpty())
        pAction->setWhatsThis(WhatsThisText(sID));
    pAction->setData(sFunction);
    // The first action for a function name keeps the registration. A second entry with the same
    // name still works in its menu, but MenuEntry goes on returning the first.
    if (!m_aMenuEntries.contains(sFunction))
        m_aMenuEntries.insert(sFunction, pAction);
    return pAction;
}

// Appends to the list and the bar together so that both keep the same order. Call it once per
// menu.
void Kalvex::AddTopMenu(QMenu *pMenu)
{
    TopMenus().append(pMenu);
    menuBar()->addMenu(pMenu);
}

// Makes a menu but does not put it in the bar; AddTopMenu does that once the entries are in. Pass
// false for a menu with its own triggered handler: otherwise OnMenu would also run and take the
// entry's data, such as "Camera", for a function name.
QMenu *Kalvex::NewTopMenu(const QString &sTitle, bool bConnectTriggered)
{
    auto *pMenu = new QMenu(sTitle, menuBar());
    pMenu->setTearOffEnabled(false);
    if (bConnectTriggered)
        connect(pMenu, &QMenu::triggered, this, &Kalvex::OnMenu);
    connect(pMenu, &QMenu::aboutToShow, this, &Kalvex::OnShowMenu);
    connect(pMenu, &QMenu::aboutToHide, this, &Kalvex::OnHideMenu);
    return pMenu;
}

// Builds the whole bar from nothing. The order of the calls is the order on screen, and the plugin
// entries come last, when the built-in menus already exist.
void Kalvex::CreateMenus()
{
    QMenuBar *pBar = menuBar();
    pBar->clear();
    pBar->setAccessibleName(QStringLiteral("MainMenuBar"));
    // Emptied together with the bar; otherwise the list would still name the menus of the previous
    // build.
    TopMenus().clear();
    CreateFileMenu();
    CreateEditMenu();
    CreateCreateMenu();
    CreateMeshTopMenu();
    CreateCurvesMenu();
    CreateDisplayMenu();
    CreateMapsMenu();
    CreateRenderMenu();
    CreateWindowsMenu();
    // The Testing menu appears in test mode only, between Windows and Help.
    if (kalvex::Kernel()->IsTestModeOn())
        CreateTestingMenu();
    CreateHelpMenu();
    AddPluginMenuEntries();
}

void Kalvex::CreateFileMenu()
{
    QMenu *pMenu = NewTopMenu(tr("File"), true);
    // The table keeps the untranslated texts and tr() is applied when the menu is built, so a
    // rebuild picks up the current language. Shown text and function name may differ: "Export
    // Selection..." runs "Export faces".
    static const MenuRow s_aBefore[] = {
        {"New Scene", "New scene", "File.NewScene", 0},
        {"Open...", "Open", "File.Open", 0},
        {"Save Scene", "Save scene", "File.SaveScene", 0},
        {"Save Scene As...", "Save scene as", "File.SaveSceneAs", 0},
        {"", "", "", 0},
        {"Export Screen to PSD...", "Export screen to PSD", "File.ExportScreenToPSD", 0},
        {"Re-Import from PSD...", "Re-Import from PSD", "File.ImportStencilFromPSD", 0},
        {"", "", "", 0},
        {"Import...", "Import", "File.Import", 0},
        {"Import As Layer...", "Import as layer", "File.ImportAsLayer", 0},
        {"Import UV...", "Import UV", "File.ImportUV", 0},
        {"Export Selection...", "Export faces", "File.Export", 0},
    };
    for (const MenuRow &cEntry : s_aBefore)
    {
        // Tests the first character: a row whose text is "" becomes a separator and its other
        // fields are ignored.
        if (!*cEntry.m_pText)
            pMenu->addSeparator();
        else
            AddMenuAction(pMenu, tr(cEntry.m_pText), QLatin1String(cEntry.m_pFunction), QLatin1String(cEntry.m_pID), cEntry.m_iKind);
    }
    pMenu->addSeparator();
    m_pRecentMenu = pMenu->addMenu(tr("Recent Files"));
    connect(m_pRecentMenu, &QMenu::triggered, this, &Kalvex::OnRecent);
    // The submenu is created empty and filled by OnShowRecent just before it opens.
    connect(m_pRecentMenu, &QMenu::aboutToShow, this, &Kalvex::OnShowRecent);
    pMenu->addSeparator();
    // Exit calls Quit directly and carries no data. The File menu's triggered signal also takes it
    // to OnMenu, where RunMenuFunction drops it because its data is not a string.
    QAction *pExit = pMenu->addAction(tr("Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &Kalvex::Quit);
    // On macOS this role lets Qt move the entry into the application menu, whatever its translated
    // text.
    pExit->setMenuRole(QAction::QuitRole);
    AddTopMenu(pMenu);
}

void Kalvex::CreateEditMenu()
{
    QMenu *pMenu = NewTopMenu(tr("Edit"), true);
    // Hotkeys and MenuEntry go by the second column, not by the shown text: "Invert Selection" is
    // found as "Select invert". Changing a name there changes which function runs.
    static const MenuRow s_aEntries[] = {
        {"Undo", "Undo", "Edit.Undo", 0},
        {"Redo", "Redo", "Edit.Redo", 0},
        {"", "", "", 0},
        {"Delete Selected", "Delete faces", "Edit.DeleteSelected", 0},
        {"", "", "", 0},
        {"Select All", "Select all", "Edit.SelectAll", 0},
        {"Invert Selection", "Select invert", "Edit.InvertSelection", 0},
        {"Deselect All", "Deselect all", "Edit.DeselectAll", 0},
        {"Grow Selection", "Grow selection", "Edit.GrowSelection", 0},
        {"Select Border", "Select border edge", "Edit.SelectBorder", 0},
        {"", "", "", 0},
        {"Lock Selected", "Lock selected", "Edit.LockSelected", 0},
        {"Invert Locked", "Invert locked", "Edit.InvertLocked", 0},
        {"Unlock All", "Unlock all", "Edit.UnlockAll", 0},
        {"", "", "", 0},
        {"Freeze Selected", "Freeze selected", "Edit.FreezeSelected", 0},
        {"Invert Freeze", "Invert freeze", "Edit.InvertFreeze", 0},
        {"Unfreeze All", "Unfreeze all", "Edit.UnfreezeAll", 0},
    };
    for (const MenuRow &cEntry : s_aEntries)
    {
        if (!*cEntry.m_pText)
            pMenu->addSeparator();
        else
            AddMenuAction(pMenu, tr(cEntry.m_pText), QLatin1String(cEntry.m_pFunction), QLatin1String(cEntry.m_pID), cEntry.m_iKind);
    }
    AddTopMenu(pMenu);
}

// Fills the menu with things to create. Each entry's data says what OnCreate receives: an absolute
// file path for meshes and curves, a fixed untranslated word for the camera, lights and selection
// set, and the class entry's data for materials. Qt passes a submenu's triggered signal up to its
// parent menu, so the single connection covers the submenus too.
void Kalvex::CreateCreateMenu()
{
    QMenu *pMenu = NewTopMenu(tr("Create"), false);
    connect(pMenu, &QMenu::triggered, this, &Kalvex::OnCreate);

    QMenu *pMeshes = pMenu->addMenu(tr("Mesh"));
    CreateMeshMenuPointer() = pMeshes;
    // Looked up below the current folder while the menu is being built. A missing folder gives an
    // empty list, and files added later show up only after the menus are built again.
    const QDir cMeshes(QDir::current().filePath(QStringLiteral("Meshes")));
    QFileInfoList aObjects = cMeshes.entryInfoList({QStringLiteral("*.obj")}, QDir::Files, QDir::Unsorted);
    aObjects += KvxLifeFiles(2, QStringLiteral("*.obj"));
    for (const QFileInfo &cFile : std::as_const(aObjects))
        pMeshes->addAction(cFile.baseName())->setData(cFile.absoluteFilePath());
    QFileInfoList aScenes = cMeshes.entryInfoList({QStringLiteral("*.kvx")}, QDir::Files, QDir::Unsorted);
    aScenes += KvxLifeFiles(2, QStringLiteral("*.kvx"));
    for (const QFileInfo &cFile : std::as_const(aScenes))
    {
        const QByteArray cName = cFile.baseName().toUtf8();
        // Scene names are translated in the welcome dialog's context, so both places can share one
        // translation; a name without a translation is shown as it is. The data keeps the real
        // path, so translating the text cannot break opening the file.
        pMeshes->addAction(QCoreApplication::translate("GUI::WelcomeDialog", cName.constData()))->setData(cFile.absoluteFilePath());
    }

    QMenu *pCurves = pMenu->addMenu(tr("Curves"));
    const QDir cCurves(QDir::current().filePath(QStringLiteral("Curves")));
    for (const QFileInfo &cFile : cCurves.entryInfoList({QStringLiteral("*.kvx")}, QDir::Files, QDir::Unsorted))
    {
        const QByteArray cName = cFile.baseName().toLocal8Bit();
        pCurves->addAction(tr(cName.constData()))->setData(cFile.absoluteFilePath());
    }

    pMenu->addAction(tr("Camera"))->setData(QStringLiteral("Camera"));

    QMenu *pLights = pMenu->addMenu(tr("Lights"));
    // The second argument of tr() tells translators which sense of "Point" is meant. The data
    // stays "Point Light" in every language.
    pLights->addAction(tr("Point", "Light"))->setData(QStringLiteral("Point Light"));
    pLights->addAction(tr("Directional", "Light"))->setData(QStringLiteral("Directional Light"));
    pLights->addAction(tr("Image Based", "Light"))->setData(QStringLiteral("Image Based Light"));

    QMenu *pMaterials = pMenu->addMenu(tr("Materials"));
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const kalvex::AttributeEnumeration *pDefault = pPreferences ? &pPreferences->defaultmaterial : nullptr;
    // Without preferences the index is -1, which the next line turns into an empty name.
    const int iDefault = pDefault ? pDefault->Value() : -1;
    // The sign is tested before the conversion to unsigned, since -1 would become a huge number.
    // With 5 items, index 4 gives the last name, while 5 or -1 gives an empty string.
    const QString sDefault = pDefault && iDefault >= 0 && unsigned(iDefault) < pDefault->ItemCount() ? pDefault->Item(unsigned(iDefault)) : QString();
    const kalvex::ClassDesc *pMaterial = kalvex::Material::StaticClass();
    QList<kalvex::detail::MaterialClassName> aClasses;
    // Walks the linked list of registered classes and keeps those derived from Material, leaving
    // out the base class itself. A new material class therefore appears here once it is
    // registered, without a change to this menu.
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != pMaterial && pClass->IsDerivedFrom(pMaterial))
            aClasses.append({pClass->Name(), pClass->DisplayName()});
    for (const kalvex::detail::MaterialMenuEntry &cEntry : kalvex::detail::MaterialMenuEntries(aClasses, sDefault))
    {
        if (cEntry.m_sText.isEmpty())
            pMaterials->addSeparator();
        else
            pMaterials->addAction(cEntry.m_sText)->setData(cEntry.m_sData);
    }

    pMenu->addAction(tr("Selection Set..."))->setData(QStringLiteral("SelectionSet"));
    AddTopMenu(pMenu);
}

// Uses a QKvMenu, because the entries' option boxes report through optionBoxActivated, which a
// plain QMenu lacks. NewTopMenu makes plain menus, so its connections are repeated here by hand
// and must be kept in step with it.
void Kalvex::CreateMeshTopMenu()
{
    auto *pMenu = new QKvMenu(menuBar());
    pMenu->setTitle(tr("Mesh"));
    pMenu->setTearOffEnabled(false);
    connect(pMenu, &QMenu::triggered, this, &Kalvex::OnMenu);
    connect(pMenu, &QMenu::aboutToShow, this, &Kalvex::OnShowMenu);
    connect(pMenu, &QMenu::aboutToHide, this, &Kalvex::OnHideMenu);
    connect(pMenu, &QKvMenu::optionBoxActivated, this, &Kalvex::OnMenuOption);
    AddMenuAction(pMenu, tr("Add New Subdivision Level"), QStringLiteral("Subdivide faces"), QStringLiteral("Mesh.SubdivideSelection"), 1);
    AddMenuAction(pMenu, tr("Step Level Up"), QStringLiteral("Level up faces"), QStringLiteral("Mesh.StepLevelUp"), 2);
    AddMenuAction(pMenu, tr("Step Level Down"), QStringLiteral("Level down faces"), QStringLiteral("Mesh.StepLevelDown"), 2);
    AddMenuAction(pMenu, tr("Delete Highest Level"), QStringLiteral("Delete highest level"), QStringLiteral("Mesh.RemoveHighestLevel"), 2);
    AddMenuAction(pMenu, tr("Recreate Level UVs"), QStringLiteral("Recreate UVs"), QStringLiteral("Mesh.RecreateLevelUvs"), 2);
    pMenu->addSeparator();
    AddMenuAction(pMenu, tr("Set Topological Axis"), QStringLiteral("Set symmetry"), QStringLiteral("Mesh.SetTopologicalAxis"), 2);
    m_pMeshMenu = pMenu;
    // The menu is also published in the shared window parts, beside the member that UpdateMenu
    // uses to enable it.
    kalvex::detail::CurrentMainWindowParts().m_pMeshMenu = pMenu;
    AddTopMenu(pMenu);
}

void Kalvex::CreateCurvesMenu()
{
    QMenu *pMenu = NewTopMenu(tr("Curves"), true);
    AddMenuAction(pMenu, tr("New Curve"), QStringLiteral("Create NURBS curve"), QString(), 0);
    AddMenuAction(pMenu, tr("End Curve"), QStringLiteral("Finish curve"), QString(), 0);
    AddMenuAction(pMenu, tr("Close Curve"), QStringLiteral("Close curve"), QString(), 0);
    AddMenuAction(pMenu, tr("Stroke On Curve"), QStringLiteral("Draw on curve"), QString(), 0);
    AddMenuAction(pMenu, tr("Duplicate Curve"), QStringLiteral("Duplicate curve"), QString(), 0);
    // Kept so that UpdateMenu can disable the menu outside the 3D view.
    m_pCurvesMenu = pMenu;
    AddTopMenu(pMenu);
}

void Kalvex::CreateDisplayMenu()
{
    QMenu *pMenu = NewTopMenu(tr("Display"), true);
    auto Add = [&](const char *pText, const char *pFunction) {
        return AddMenuAction(pMenu, tr(pText), QLatin1String(pFunction), QString(), 0);
    };
    // Makes the entry checkable but leaves its state alone; UpdateMenuChecks sets the marks.
    auto Checkable = [&](const char *pText, const char *pFunction) {
        QAction *pAction = Add(pText, pFunction);
        pAction->setCheckable(true);
        return pAction;
    };
    Add("Hide Selected", "Hide selected");
    Add("Hide Unselected", "Hide unselected");
    Add("Hide All", "Hide all");
    Add("Hide All Curves", "Hide curves");
    pMenu->addSeparator();
    Add("Show Selected", "Unhide selected");
    Add("Show All", "Unhide all");
    pMenu->addSeparator();
    QAction *pSmooth = Checkable("Smooth Shade", "Toggle shading");
    QAction *pFlat = Checkable("Flat Lighting", "Flat lighting");
    QAction *pWire = Checkable("Wireframe", "Toggle wireframe");
    pMenu->addSeparator();
    QAction *pLight = Checkable("Lighting", "Toggle light");
    QAction *pBothSides = Checkable("Show Both Sides", "Toggle culling");
    pMenu->addSeparator();
    QAction *pGrid = Checkable("Grid", "Toggle grid display");
    QAction *pMeshes = Checkable("Meshes", "Toggle object display");
    QAction *pCurves = Checkable("Curves", "Toggle curve display");
    pMenu->addSeparator();
    QAction *pGradient = Checkable("Gradient Background", "Toggle gradient background");
    QAction *pFullScreen = Checkable("Full Screen", "Full screen");
    QAction *pExpert = Checkable("Expert Mode", "Expert mode");
    // The order must match aStates in UpdateMenuChecks, position by position. It is not the order
    // on screen: Flat Lighting stands second in the menu but last here, at index 10.
    m_aCheckEntries = {pSmooth, pWire, pLight, pBothSides, pGrid, pMeshes, pCurves, pGradient, pFullScreen, pExpert, pFlat};
    m_pDisplayMenu = pMenu;
    // Has to follow the assignment above, because with an empty list the function returns without
    // setting a mark.
    UpdateMenuChecks();
    AddTopMenu(pMenu);
}

void Kalvex::CreateMapsMenu()
{
    AddTopMenu(NewTopMenu(tr("Maps"), true));
}

void Kalvex::CreateRenderMenu()
{
    QMenu *pMenu = NewTopMenu(tr("Render"), true);
    QAction *pScreen = pMenu->addAction(tr("Save Screen Image..."));
    // The data names the function that OnMenu runs, and the same name selects the shortcut.
    pScreen->setData(QStringLiteral("Save screen image"));
    pScreen->setShortcut(kalvex::detail::FunctionTable::Hotkey(QStringLiteral("Save screen image")));
    QAction *pMovie = pMenu->addAction(tr("Record Movie..."));
    pMovie->setData(QStringLiteral("Record movie"));
    pMovie->setShortcut(kalvex::detail::FunctionTable::Hotkey(QStringLiteral("Record movie")));
    AddTopMenu(pMenu);
}

void Kalvex::CreateTestingMenu()
{
    auto *pMenu = new QMenu(QStringLiteral("Testing"), menuBar());
    pMenu->setTearOffEnabled(false);
    QMenu *pHUD = pMenu->addMenu(QStringLiteral("HUD"));
    for (const char *pText : {"Test HUD Positions", "Test HTML", "Test HTML 2"})
        pHUD->addAction(QLatin1String(pText))->setData(QStringLiteral("HUD"));
    connect(pMenu, &QMenu::triggered, this, &Kalvex::OnTesting);
    AddTopMenu(pMenu);
}

void Kalvex::CreateHelpMenu()
{
    QMenu *pMenu = NewTopMenu(tr("Help"), false);
    connect(pMenu, &QMenu::triggered, this, &Kalvex::OnHelp);
    // Each entry calls its own slot, and the menu's triggered signal reaches OnHelp as well. The
    // data holds the English text even when the shown text is translated, so an entry can be
    // recognised in any language.
    auto Add = [&](const char *pText, void (Kalvex::*pSlot)(), const QKeySequence &cShortcut = QKeySequence(), bool bTranslate = true) {
        QAction *pAction = pMenu->addAction(bTranslate ? tr(pText) : QString(QLatin1String(pText)), cShortcut, this, pSlot);
        pAction->setData(QLatin1String(pText));
        return pAction;
    };
    // OnDocumentation is overloaded; qOverload<>() picks the version without parameters.
    Add("Kalvex Help", qOverload<>(&Kalvex::OnDocumentation), QKeySequence::HelpContents);
    Add("Learning Path", &Kalvex::OnHelpLearningPath);
    pMenu->addSeparator();
    Add("Learning Movies", &Kalvex::OnHelpLearningMovies);
    Add("QuickStart Tutorial", &Kalvex::OnHelpQuickStart);
    if (IsKvxLifeAvailable())
        Add("Kalvex Community Tutorials", &Kalvex::OnKalvexCommunityTutorials, QKeySequence(), false);
    Add("Training Videos", &Kalvex::OnHelpMovies);
    pMenu->addSeparator();
    Add("What's New", &Kalvex::OnHelpWhatsNew);
    Add("Support Center", &Kalvex::OnHelpSupportCenter);
    Add("Subscription Center", &Kalvex::OnHelpSubscriptionCenter);
    pMenu->addSeparator();
    Add("AGORIX", &Kalvex::OnHelpAgorix);
    Add("AGORIX Kalvex Forums", &Kalvex::OnHelpForums);
    pMenu->addSeparator();
    Add("Report a Problem...", &Kalvex::OnHelpReport);
    Add("Suggest a Feature...", &Kalvex::OnHelpSuggest);
    Add("Insight Programme...", &Kalvex::OnHelpInsight);
    pMenu->addSeparator();
    Add("System Information", &Kalvex::OnSysInfo);
    Add("Certified Hardware", &Kalvex::OnHardwareSupport);
    pMenu->addSeparator();
    Add("Buy Kalvex...", &Kalvex::OnHelpStore);
    Add("About Kalvex", &Kalvex::OnAbout)->setMenuRole(QAction::AboutRole);
    AddTopMenu(pMenu);
}

// Common end of OnMenu and OnMenuOption: reads the function name from the action and runs it
// through the interface, either as a menu command or for its options. It does nothing while the
// window is quitting or before the interface exists.
void Kalvex::RunMenuFunction(QAction *pAction, bool bOptions)
{
    if (m_bQuitting || !pAction || !m_pInterface)
        return;
    const QVariant cData = pAction->data();
    // Entries without a function name, such as Exit, stop here.
    if (cData.typeId() != QMetaType::QString)
        return;
    QString sName = cData.toString();
    if (sName.isNull())
        return;
    static const QString s_sOptions = QStringLiteral(" (Options)");
    try
    {
        // A name can ask for the options itself: "Subdivide faces (Options)" is cut to "Subdivide
        // faces" and run with fekOptions. The suffix must match exactly, including the leading
        // space and the case.
        if (!bOptions && sName.endsWith(s_sOptions, Qt::CaseSensitive))
        {
            sName.chop(s_sOptions.size());
            m_pInterface->RunFunction(sName, kalvex::detail::fekOptions);
        }
        else if (bOptions)
            m_pInterface->RunFunction(sName, kalvex::detail::fekOptions);
        else
        {
            // The script writer is told before the function runs, and only for a normal command;
            // the two options branches skip it.
            kalvex::ScriptWriter::MenuCommand(sName);
            m_pInterface->RunFunction(sName, kalvex::detail::fekMenuCommand);
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
    }
}

void Kalvex::OnMenu(QAction *pAction)
{
    // A recent file's entry reaches the File menu's signal too: its own slot opens it, and
    // its path names no function.
    if (pAction && m_pRecentMenu && m_pRecentMenu->actions().contains(pAction))
        return;
    RunMenuFunction(pAction, false);
}

void Kalvex::OnMenuOption(QAction *pAction)
{
    RunMenuFunction(pAction, true);
}

// Enables the Mesh, Curves and Display menus only while the current tab is the 3D view, recognised
// by its object name. With no tab panel or no current tab they are disabled.
void Kalvex::UpdateMenu()
{
    QWidget *pCurrent = m_pTabPanel ? m_pTabPanel->currentWidget() : nullptr;
    const bool b3DView = pCurrent && pCurrent->objectName() == QLatin1String("3D View");
    if (m_pMeshMenu)
        m_pMeshMenu->menuAction()->setEnabled(b3DView);
    if (m_pCurvesMenu)
        m_pCurvesMenu->setEnabled(b3DView);
    if (m_pDisplayMenu)
        m_pDisplayMenu->setEnabled(b3DView);
    if (b3DView && m_p3DView)
        m_p3DView->Redraw(kalvex::ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Shows the plain arrow over the view while a menu is open; OnHideMenu puts the view's own cursor
// back. NewTopMenu connects the two as a pair.
void Kalvex::OnShowMenu()
{
    if (m_p3DView)
        m_p3DView->setCursor(Qt::ArrowCursor);
}

void Kalvex::OnHideMenu()
{
    if (m_p3DView)
        m_p3DView->RestoreCursor();
}

// Copies the present state of the view, preferences and window into the Display menu's check
// marks. Call it after changing one of these states, as ToggleExpertMode does.
void Kalvex::UpdateMenuChecks()
{
    // Before the Display menu is built the list is empty. The loop below indexes 11 entries, so a
    // new checkable entry needs this number, aStates and m_aCheckEntries changed together.
    if (m_aCheckEntries.size() != 11)
        return;
    const kalvex::SceneView *pView = m_p3DView;
    const kalvex::Preferences *pPreferences = m_pPreferences;
    // A missing view or missing preferences counts as unchecked. The culling value is inverted,
    // since its entry reads "Show Both Sides": with cull on, the mark is off.
    const bool aStates[11] = {
        pView && pView->m_bSmoothShading,
        pPreferences && pPreferences->wireonshaded.Value(),
        pView && pView->m_bLight,
        pPreferences && !pPreferences->cull.Value(),
        pView && pView->m_bShowGrid,
        pView && pView->m_bShowGeometry,
        pView && pView->m_bShowCurves,
        pView && pView->m_bGradientBackground,
        isFullScreen(),
        m_bExpertMode,
        pPreferences && pPreferences->m_bFlatLighting,
    };
    // setChecked() emits toggled but not triggered, so refreshing a mark does not run the entry's
    // function through OnMenu.
    for (int i = 0; i < 11; ++i)
        if (QAction *pAction = m_aCheckEntries[i])
            pAction->setChecked(aStates[i]);
}

void Kalvex::ApplyHotkeyToMenu(const QString &sFunction)
{
    // Sent before the checks, so listeners also hear of functions that have no menu entry.
    emit HotkeysChanged(sFunction);
    if (!kalvex::detail::FunctionTable::HasHotkeyEntry(sFunction))
        return;
    QAction *pAction = MenuEntry(sFunction);
    if (!pAction)
        return;
    pAction->setShortcut(kalvex::detail::FunctionTable::Hotkey(sFunction));
}

void Kalvex::OnRecent(QAction *pAction)
{
    if (pAction)
        kalvex::detail::RecentFilesMenu::Open(*pAction);
}

// Runs each time the submenu is about to open, so the list is brought up to date at that moment.
void Kalvex::OnShowRecent()
{
    if (m_pRecentMenu)
        kalvex::detail::RecentFilesMenu::Fill(*m_pRecentMenu);
}
