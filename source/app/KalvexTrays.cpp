// The trays of the main window, and the Create and Testing menus' handlers.
#include "app/Kalvex.h"

#include "Kernel.h"
#include "Preferences.h"
#include "app/CreateCommand.h"
#include "foundation/StartupSwitches.h"
#include "app/TestingHooks.h"
#include "app/TrayFilling.h"
#include "foundation/StartupOptions.h"
#include "brush/FalloffCurves.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerFilterList.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/MTray.h"

#include <QtGui/QAction>

namespace {

// A tray of the kind, added to the frame under the tab name with the tab title.
GUI::MTray *AddTray(Kalvex &cWindow, GUI::Frame &cFrame, const QString &sTrayName, const QString &sKind,
                    const QString &sTabName, const QString &sTabTitle)
{
    auto *pTray = new GUI::MTray(&cWindow, sTrayName, sKind);
    cFrame.AddWidget(pTray, sTabName, sTabTitle);
    return pTray;
}

// Handed to the create command as a plain function pointer, so it can carry no window and looks
// the main one up when called; without a main window it does nothing.
void UpdateMainWindowMenuChecks()
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->UpdateMenuChecks();
}

} // namespace

void Kalvex::CreateTrays()
{
    using namespace kalvex;
    auto *pNorth = new GUI::Frame(this, tr("North"));
    auto *pSouth = new GUI::Frame(this, tr("South"));
    auto *pEast = new GUI::Frame(this, tr("East"));
    auto *pWest = new GUI::Frame(this, tr("West"));
    // The frame names don't match the dock areas: North shares the bottom area with South, and
    // West shares the right area with East.
    addDockWidget(Qt::BottomDockWidgetArea, pNorth);
    addDockWidget(Qt::BottomDockWidgetArea, pSouth);
    addDockWidget(Qt::RightDockWidgetArea, pEast);
    addDockWidget(Qt::RightDockWidgetArea, pWest);
    // Clearing first keeps the list at the four frames of the latest call, in the order North,
    // South, East, West.
    m_aFrames.clear();
    m_aFrames << pNorth << pSouth << pEast << pWest;

    // The kind and the tab name are fixed literals while the tray name and the title go through
    // tr(), so a tab keeps the same key in every interface language.
    detail::FillImageTray(*AddTray(*this, *pSouth, tr("Stamp"), QStringLiteral("Stamp"), QStringLiteral("Stamp"), tr("Stamp")),
                          detail::ImageTrayKind::Stamp);
    detail::FillImageTray(
        *AddTray(*this, *pSouth, tr("Stencil"), QStringLiteral("Stencil"), QStringLiteral("Stencil"), tr("Stencil")),
        detail::ImageTrayKind::Stencil);
    // The count is read from the shared curve list, so this call follows when curves are added or
    // removed there.
    detail::FillFalloffTray(
        *AddTray(*this, *pSouth, tr("Falloff"), QStringLiteral("Falloff"), QStringLiteral("Falloff"), tr("Falloff")),
        int(detail::SharedFalloffCurves().size()));
    detail::FillPresetTray(*AddTray(*this, *pSouth, tr("MaterialPresets"), QStringLiteral("Material Preset"),
                                    QStringLiteral("Material Presets"), tr("Material Presets")),
                           false);
    detail::FillPresetTray(*AddTray(*this, *pSouth, tr("LightingPresets"), QStringLiteral("Lighting Preset"),
                                    QStringLiteral("Lighting Presets"), tr("Lighting Presets")),
                           true);
    AddTray(*this, *pSouth, tr("Camera Bookmarks"), QStringLiteral("Camera Bookmark"), QStringLiteral("Camera Bookmarks"),
            tr("Camera Bookmarks"));

    // The dialogs are created without a parent and handed to the frame, whereas AddTray passes the
    // main window to each tray.
    pEast->AddWidget(new GUI::CombinedLayerDialog(nullptr, QString()), QStringLiteral("Layers"), tr("Layers"));
    pEast->AddWidget(GUI::CreateDialog(QStringLiteral("SceneInfoDialog"), nullptr, QString()), QStringLiteral("Object List"),
                  tr("Object List"));
    pEast->AddWidget(new GUI::LayerFilterList(nullptr, QString()), QStringLiteral("Viewport Filters"), tr("Viewport Filters"));
    auto *pProperties = new GUI::PropertiesDialog(nullptr, QString(), true);
    pWest->AddWidget(pProperties, QStringLiteral("Properties"), tr("Properties"));
    pProperties->ShowType(QStringLiteral("Brush"), nullptr);

    detail::FillSculptToolsTray(*AddTray(*this, *pNorth, tr("SculptTools"), QStringLiteral("Tool"),
                                         QStringLiteral("Sculpt Tools"), tr("Sculpt Tools")));
    detail::FillPaintToolsTray(
        *AddTray(*this, *pNorth, tr("PaintTools"), QStringLiteral("Tool"), QStringLiteral("Paint Tools"), tr("Paint Tools")));
    // A custom tray's name comes from the settings folder, so it serves untranslated as tray name,
    // tab name and title; the kind stays empty.
    for (const QString &sName : detail::CustomTrayNames(m_pPreferences->settingspath.Value()))
        AddTray(*this, *pNorth, sName, QString(), sName, sName);
    // Both callbacks hold the North frame's pointer by value, so they outlast this method but not
    // the frame. The custom trays are added before this call, so a lookup by name can already meet
    // them.
    detail::AddCategoryTrays(this, {[pNorth](const QString &sName) { return pNorth->Widget(sName); },
                                    [pNorth](QWidget *pWidget, const QString &sName, const QString &sTitle) {
                                        pNorth->AddWidget(pWidget, sName, sTitle);
                                    }});

    // A benchmark run pins East to 253 pixels wide and North to 400 by 144, which the user cannot
    // resize; otherwise North and South only get a lower limit of 130 and may grow.
    if (detail::CurrentStartupSwitches().m_bBenchmark)
    {
        pEast->setFixedWidth(253);
        pNorth->setFixedSize(400, 144);
    }
    else
    {
        pNorth->setMinimumHeight(130);
        pSouth->setMinimumHeight(130);
    }
}

void Kalvex::OnCreate(QAction *pAction)
{
    // The action's data holds the command's name, so the visible menu text can be translated
    // without affecting which command runs.
    if (pAction)
        kalvex::detail::RunCreateCommand(pAction->data().toString(), this, &UpdateMainWindowMenuChecks);
}

void Kalvex::OnTesting(QAction *pAction)
{
    // The benchmark folder is read from the start-up options at each trigger, not when the menu is
    // built.
    if (pAction)
        kalvex::detail::RunTestingEntry(pAction->data().toString(), pAction->text(), kalvex::detail::CurrentStartupOptions().benchmarkFolder);
}
