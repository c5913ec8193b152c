// The main window's trays and Help entries as a new user meets them: the four frames with
// their tabs and trays, the "OFF" items and the falloff curves, the About box with the build
// identifier, and the help of a computer without network.
#include "MainWindowFixture.h"

#include "app/BuildIdentifier.h"
#include "app/RecordingBoxes.h"
#include "app/UrlOpener.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TabPanel.h"
#include "gui/widgets/TrayItem.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

using MainWindowTrays = test::MainWindowFixture;

// Frame title, where it docks, and its tabs as "name=title" in tab order.
QString FrameLayout(Kalvex &cWindow, QWidget *pWidget)
{
    auto *pFrame = qobject_cast<GUI::Frame *>(pWidget);
    if (!pFrame)
        return QStringLiteral("no frame");
    const auto *pTabs = pFrame->findChild<GUI::TabPanel *>(QStringLiteral("tab"));
    QStringList aTabs;
    for (int i = 0; i < pTabs->count(); ++i)
        aTabs << pTabs->tabText(i);
    const Qt::DockWidgetArea eArea = cWindow.dockWidgetArea(pFrame);
    return QStringLiteral("%1 %2: %3")
        .arg(pFrame->objectName(), eArea == Qt::BottomDockWidgetArea ? QStringLiteral("bottom") : QStringLiteral("right"),
             aTabs.join(QStringLiteral(", ")));
}

GUI::MTray *Tray(Kalvex &cWindow, int iFrame, const char *pTab)
{
    auto *pFrame = qobject_cast<GUI::Frame *>(cWindow.Frames().value(iFrame));
    return pFrame ? dynamic_cast<GUI::MTray *>(pFrame->Widget(QLatin1String(pTab))) : nullptr;
}

QAction *HelpEntry(Kalvex &cWindow, const char *pData)
{
    for (QAction *pTop : cWindow.menuBar()->actions())
        if (pTop->menu() && pTop->text() == QLatin1String("Help"))
            for (QAction *pAction : pTop->menu()->actions())
                if (pAction->data().toString() == QLatin1String(pData))
                    return pAction;
    return nullptr;
}

} // namespace

TEST_F(MainWindowTrays, FramesHoldTheirTabsAndFilledTrays)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    Kalvex &cWindow = *m_pWindow;
    ASSERT_EQ(cWindow.Frames().size(), 4);
    // The window starts in test mode, where the voxel sketching tool brings its own tray; the
    // move, rotate and scale tools and the posing tools bring theirs in any mode.
    EXPECT_EQ(FrameLayout(cWindow, cWindow.Frames()[0]).toStdString(),
              "North bottom: Sculpt Tools, Paint Tools, Sketching, Select/Move Tools, Pose Tools");
    EXPECT_EQ(FrameLayout(cWindow, cWindow.Frames()[1]).toStdString(),
              "South bottom: Stamp, Stencil, Falloff, Material Presets, Lighting Presets, Camera Bookmarks");
    EXPECT_EQ(FrameLayout(cWindow, cWindow.Frames()[2]).toStdString(), "East right: Layers, Object List, Viewport Filters");
    EXPECT_EQ(FrameLayout(cWindow, cWindow.Frames()[3]).toStdString(), "West right: Properties");
    EXPECT_EQ(cWindow.Frames()[0]->minimumHeight(), 130);
    EXPECT_EQ(cWindow.Frames()[1]->minimumHeight(), 130);

    const struct
    {
        int m_iFrame;
        const char *m_pTab;
        const char *m_pTrayName;
        const char *m_pKind;
    } aTrays[] = {{1, "Stamp", "Stamp", "Stamp"},
                  {1, "Stencil", "Stencil", "Stencil"},
                  {1, "Falloff", "Falloff", "Falloff"},
                  {1, "Material Presets", "MaterialPresets", "Material Preset"},
                  {1, "Lighting Presets", "LightingPresets", "Lighting Preset"},
                  {1, "Camera Bookmarks", "Camera Bookmarks", "Camera Bookmark"},
                  {0, "Sculpt Tools", "SculptTools", "Tool"},
                  {0, "Paint Tools", "PaintTools", "Tool"}};
    for (const auto &cTray : aTrays)
    {
        GUI::MTray *pTray = Tray(cWindow, cTray.m_iFrame, cTray.m_pTab);
        ASSERT_NE(pTray, nullptr) << cTray.m_pTab;
        EXPECT_EQ(pTray->objectName(), QLatin1String(cTray.m_pTrayName));
        EXPECT_EQ(pTray->Kind(), QLatin1String(cTray.m_pKind));
    }
    // A new user's trays: "OFF" first in the image trays, the eight falloff curves.
    for (const char *pTab : {"Stamp", "Stencil"})
    {
        ASSERT_FALSE(Tray(cWindow, 1, pTab)->Items().isEmpty());
        EXPECT_EQ(Tray(cWindow, 1, pTab)->Items()[0]->Name(), "OFF");
    }
    EXPECT_EQ(Tray(cWindow, 1, "Falloff")->Items().size(), 8);

    // The properties panel is asked for the brush before there is a tool: it waits, empty.
    auto *pProperties = qobject_cast<GUI::PropertiesDialog *>(
        qobject_cast<GUI::Frame *>(cWindow.Frames()[3])->Widget(QStringLiteral("Properties")));
    ASSERT_NE(pProperties, nullptr);
    EXPECT_EQ(pProperties->Target(), nullptr);
    EXPECT_EQ(pProperties->Editor(), nullptr);
}

// Closing the window writes each tray of the frames to the data folder, all but the scene's
// bookmarks, and a tray outside the frames, destroyed last, to the settings folder; the next
// start shows the trays as they were left, a renamed label included, a tool category's tray
// (one with a "/" in its name too) comes back as that category's tray, and the tray saved
// last comes back as a tab of its own.
TEST_F(MainWindowTrays, TraysAreSavedAtCloseAndReadAtStart)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    const QString sSettings = SettingsFolder();
    const QString sTrays = Kernel()->Preferences()->datapath.Value() + QStringLiteral("/Trays");
    const std::string sNorth = FrameLayout(*m_pWindow, m_pWindow->Frames()[0]).toStdString();
    for (const char *pCategory : {"Select/Move Tools", "Pose Tools"})
    {
        GUI::MTray *pTools = Tray(*m_pWindow, 0, pCategory);
        ASSERT_NE(pTools, nullptr) << pCategory;
        ASSERT_FALSE(pTools->Items().isEmpty()) << pCategory;
        pTools->Items()[0]->SetLabel(QStringLiteral("Mine"));
        pTools->Items()[0]->SetLabelEdited(true);
    }
    // A name that leads out of the trays' folder is not saved.
    new GUI::MTray(m_pWindow.get(), QStringLiteral("../Escaped"), QString());
    auto *pLoose = new GUI::MTray(m_pWindow.get(), QStringLiteral("Loose"), QString());
    ASSERT_TRUE(pLoose->AddItem(GUI::CreateTrayItem(QStringLiteral("Stamp"), QStringLiteral("/s/loose.png"),
                                                    QString(), nullptr, QString())));
    GUI::MTray *pFalloff = Tray(*m_pWindow, 1, "Falloff");
    ASSERT_EQ(pFalloff->Items().size(), 8);
    pFalloff->Items()[1]->SetLabel(QStringLiteral("Soft"));
    pFalloff->Items()[1]->SetLabelEdited(true);
    pFalloff->RemoveItem(pFalloff->Items()[7]);
    GUI::MTray *pBookmarks = Tray(*m_pWindow, 1, "Camera Bookmarks");
    GUI::TrayItem *pBookmark =
        GUI::CreateTrayItem(QStringLiteral("Camera Bookmark"), QStringLiteral("Top"), QString(), nullptr, QString());
    pBookmark->SetExtra(QStringLiteral("persp"));
    ASSERT_TRUE(pBookmarks->AddItem(pBookmark));
    Close();

    QFile cFalloff(sTrays + QStringLiteral("/Falloff.txt"));
    ASSERT_TRUE(cFalloff.open(QIODevice::ReadOnly));
    EXPECT_EQ(cFalloff.readAll(),
              "Falloff;0;;0;;0\nFalloff;1;;Soft;;1\nFalloff;2;;2;;0\nFalloff;3;;3;;0\nFalloff;4;;4;;0\n"
              "Falloff;5;;5;;0\nFalloff;6;;6;;0\n");
    QFile cBookmarks(sTrays + QStringLiteral("/Camera Bookmarks.txt"));
    ASSERT_TRUE(cBookmarks.open(QIODevice::ReadOnly));
    EXPECT_EQ(cBookmarks.readAll(), "");
    EXPECT_TRUE(QFile::exists(sTrays + QStringLiteral("/Select/Move Tools.txt")));
    EXPECT_FALSE(QFile::exists(sSettings + QStringLiteral("/Escaped.txt")));
    EXPECT_FALSE(QFile::exists(sSettings + QStringLiteral("/Trays/Falloff.txt")));
    QFile cLoose(sSettings + QStringLiteral("/Trays/Loose.txt"));
    ASSERT_TRUE(cLoose.open(QIODevice::ReadOnly));
    EXPECT_EQ(cLoose.readAll(), "Stamp;/s/loose.png;;;;0\n");

    ASSERT_TRUE(Start());
    EXPECT_EQ(FrameLayout(*m_pWindow, m_pWindow->Frames()[0]).remove(QStringLiteral(", Loose")).toStdString(),
              sNorth);
    const GUI::MTray *pLooseAgain = Tray(*m_pWindow, 0, "Loose");
    ASSERT_NE(pLooseAgain, nullptr);
    ASSERT_EQ(pLooseAgain->Items().size(), 1);
    EXPECT_EQ(pLooseAgain->Items()[0]->Name(), "/s/loose.png");
    for (const char *pCategory : {"Select/Move Tools", "Pose Tools"})
    {
        const GUI::MTray *pTools = Tray(*m_pWindow, 0, pCategory);
        ASSERT_NE(pTools, nullptr) << pCategory;
        EXPECT_EQ(pTools->Kind(), "Tool") << pCategory;
        ASSERT_FALSE(pTools->Items().isEmpty()) << pCategory;
        EXPECT_EQ(pTools->Items()[0]->Label(), "Mine") << pCategory;
    }
    pFalloff = Tray(*m_pWindow, 1, "Falloff");
    ASSERT_EQ(pFalloff->Items().size(), 8) << "the missing curve comes back last";
    EXPECT_EQ(pFalloff->Items()[1]->Label(), "Soft");
    EXPECT_TRUE(pFalloff->Items()[1]->IsLabelEdited());
    EXPECT_FALSE(pFalloff->Items()[2]->IsLabelEdited());
    EXPECT_EQ(pFalloff->Items()[2]->Label(), "2");
    EXPECT_TRUE(Tray(*m_pWindow, 1, "Camera Bookmarks")->Items().isEmpty());
}

TEST_F(MainWindowTrays, BenchmarkSizes)
{
    detail::StartupSwitches cSwitches = QuietSwitches();
    cSwitches.m_bBenchmark = true;
    if (!Start(cSwitches))
        GTEST_SKIP() << "no display";
    EXPECT_EQ(m_pWindow->Frames()[2]->minimumWidth(), 253);
    EXPECT_EQ(m_pWindow->Frames()[2]->maximumWidth(), 253);
    EXPECT_EQ(m_pWindow->Frames()[0]->minimumSize(), QSize(400, 144));
    EXPECT_EQ(m_pWindow->Frames()[0]->maximumSize(), QSize(400, 144));
}

TEST_F(MainWindowTrays, AboutShowsTheBuildAndHelpWithoutNetworkOpensNothing)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QString sProductLine;
    const GUI::ModalDialogRunner fPreviousRunner = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        sProductLine = cDialog.findChild<QLineEdit *>()->text();
        return 1;
    });
    QList<QUrl> aOpened;
    const detail::UrlOpener fPreviousOpener = detail::SetUrlOpener([&](const QUrl &cUrl) { aOpened << cUrl; });
    test::RecordingBoxes cBoxes;

    ASSERT_NE(HelpEntry(*m_pWindow, "About Kalvex"), nullptr);
    HelpEntry(*m_pWindow, "About Kalvex")->trigger();
    EXPECT_EQ(sProductLine, detail::BuildIdentifier());

    // The help server's name is not configured (and nothing is looked up beyond it): the
    // user is told where the help can be downloaded, and nothing opens.
    ASSERT_NE(HelpEntry(*m_pWindow, "Kalvex Help"), nullptr);
    HelpEntry(*m_pWindow, "Kalvex Help")->trigger();
    ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(cBoxes.m_aBoxes[0].m_sTitle, "Help Location Error");
    EXPECT_TRUE(aOpened.isEmpty());

    detail::SetUrlOpener(fPreviousOpener);
    GUI::SetModalDialogRunner(fPreviousRunner);
}
