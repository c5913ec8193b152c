// Script playback against real widgets: the menus searched by what's-this text, and the
// window screenshot with the 3D view's frame, under the test command's X server.
#include "ScriptPlayerFixture.h"

#include "interaction/GUIInterface.h"
#include "render/sceneview/SceneViewFixture.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

#include <memory>

namespace kalvex::test {
namespace {

// Checks the search by itself first and then through a script. The tree is File with Sub (deep)
// and later, and Tools with other.
TEST_F(ScriptPlayerTest, MenuItemsAreFoundDepthFirstByWhatsThisText)
{
    KALVEX_REQUIRE_VIEW();
    QMenuBar cBar;
    QMenu *pFile = cBar.addMenu(QStringLiteral("File"));
    QMenu *pSub = pFile->addMenu(QStringLiteral("Sub"));
    QAction *pDeep = pSub->addAction(QStringLiteral("deep"));
    pDeep->setWhatsThis(QStringLiteral("plugin:run"));
    QAction *pLater = pFile->addAction(QStringLiteral("later"));
    // The same text as the deep action, so which of the two is returned reveals the order of the
    // search.
    pLater->setWhatsThis(QStringLiteral("plugin:run"));
    QMenu *pTools = cBar.addMenu(QStringLiteral("Tools"));
    QAction *pOther = pTools->addAction(QStringLiteral("other"));
    pOther->setWhatsThis(QStringLiteral("plugin:other"));

    // The submenu comes before the action after it.
    EXPECT_EQ(GUI::Interface::FindMenuAction(pFile, QStringLiteral("plugin:run")), pDeep);
    // The text exists, but under Tools: a search that starts at File must not leave that menu.
    EXPECT_EQ(GUI::Interface::FindMenuAction(pFile, QStringLiteral("plugin:other")), nullptr);
    EXPECT_EQ(GUI::Interface::FindMenuAction(nullptr, QStringLiteral("plugin:run")), nullptr);

    QStringList aTriggered;
    // The later action is connected too, although it should stay silent; if the search picked it,
    // or triggered both matches, its text would appear in the list.
    for (QAction *pAction : {pDeep, pLater, pOther})
        QObject::connect(pAction, &QAction::triggered, [&aTriggered, pAction] { aTriggered << pAction->text(); });
    // The bar is local to this test, so the host may use it just for playbacks within this body.
    m_cHost.m_pMenuBar = &cBar;
    // A text no item carries triggers nothing, and the playback goes on.
    const QStringList aCalls = Calls(QStringLiteral("OnPluginCallBackMenu \"plugin:none\"\n"
                                                    "OnPluginCallBackMenu \"plugin:run\"\n"
                                                    "OnPluginCallBackMenu \"plugin:other\"\nnewscene"));
    EXPECT_EQ(aTriggered, (QStringList{QStringLiteral("deep"), QStringLiteral("other")}));
    // Triggered menu items leave no line among the host's calls. The one from newscene shows that
    // playback got to the last line, past the text that matched nothing.
    EXPECT_EQ(aCalls, QStringList{QStringLiteral("new scene")});
}

// Covers each form of CallLayerPanel: the bare slot, an action, one number and two numbers.
TEST_F(ScriptPlayerTest, LayerAndTestingCommandsPassTheirActions)
{
    KALVEX_REQUIRE_VIEW(); // the actions handed to the panel need an application
    const QString sScript = QStringLiteral("mirrorsculpt 1\nflipsculpt 2\nsetsculptlayeropacity 0.5\nsetpaintlayeropacity 0.25\n"
                                           "freezefromsculptlayer 0.5 1\nnewsculptlayer\ndeletesculptlayer\ndeletepaintlayer\n"
                                           "mergevisiblesculptlayers\nflattensculptlayers\nduplicatesculptlayers\n"
                                           "duplicatepaintlayers\nfreezefrompaintlayer\nmergevisiblepaint\n");
    // The number after mirrorsculpt and flipsculpt travels as the action's data, behind the text
    // "dummy"; opacities arrive as plain floats.
    EXPECT_EQ(Calls(sScript), (QStringList{
                                  QStringLiteral("OnMirrorSculpt dummy 1"), QStringLiteral("OnFlipSculpt dummy 2"),
                                  QStringLiteral("OnOpacityChangedSculpt 0.5"), QStringLiteral("OnOpacityChangedPaint 0.25"),
                                  QStringLiteral("OnFreezeFromSculpt 0.5 1"), QStringLiteral("OnNewLayerSculpt"),
                                  QStringLiteral("OnDeleteItemSculpt"), QStringLiteral("OnDeleteItemPaint"),
                                  QStringLiteral("OnMergeVisibleSculpt"), QStringLiteral("OnFlattenSculpt"),
                                  QStringLiteral("OnDuplicateSculpt"), QStringLiteral("OnDuplicatePaint"),
                                  QStringLiteral("OnFreezeFromPaint"), QStringLiteral("OnMergeVisiblePaint"),
                              }));
    // The order counts here: the refresh is expected before the layer is created, and the redraw
    // after the import.
    EXPECT_EQ(Calls(QStringLiteral("newpaintlayer \"Paint 2\" 1024 2048 \"Color\" \"8\"\nimportPaintLayer \"p.png\" \"Specular\"")),
              (QStringList{QStringLiteral("refresh 1"), QStringLiteral("create paint layer Paint 2 1024 2048 Color 8"),
                           QStringLiteral("import paint layer p.png into Specular"), QStringLiteral("redraw")}));
    // The arguments change places: the script's first, "hud 3", becomes the action's data and its
    // second, "HUD test", the text.
    EXPECT_EQ(Calls(QStringLiteral("testmenu \"hud 3\" \"HUD test\"")), QStringList{QStringLiteral("testing [HUD test] [hud 3]")});
    // Without a panel the same script must leave no calls at all, not even for the commands that
    // carry no arguments.
    m_cHost.m_bLayerPanel = false;
    EXPECT_EQ(Calls(sScript), QStringList());
}

TEST(ScriptWindowScreenshot, TheViewsFrameIsPaintedAtItsPlace)
{
    KALVEX_REQUIRE_VIEW();
    QWidget cWindow;
    cWindow.resize(400, 300);
    ViewFixture cView(320, 240);
    cView.m_pView->setParent(&cWindow);
    // The offset differs in x and y, so swapped coordinates would show. A view of 320 by 240 ends
    // at (350, 260), inside the window.
    cView.m_pView->move(30, 20);
    cWindow.show();
    const QImage cFrame = cView.Paint();
    ASSERT_FALSE(cFrame.isNull());

    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("window.png"));
    GUI::SaveWindowWithView(cWindow, *cView.m_pView, sFile);
    const QImage cSaved(sFile);
    // Stops the test if the file could not be read, since a null image has another size, and keeps
    // the samples in range: the farthest is (346, 257).
    ASSERT_EQ(cSaved.size(), QSize(400, 300));
    // Top and bottom rows of the frame (the background's gradient tells them apart), unswapped.
    for (int y : {2, 120, 237})
        for (int x : {3, 160, 316})
        {
            const QRgb iFrame = cFrame.pixel(x, y);
            // Frame pixel (3, 2) is looked up at (33, 22). Rows 2 and 237 mirror each other in a
            // height of 240, so a frame painted upside down would exchange them.
            const QRgb iSaved = cSaved.pixel(30 + x, 20 + y);
            // The three channel differences are added up: 2 in each gives 6 and passes, 7 in a
            // single channel fails. Alpha is not compared.
            EXPECT_LE(std::abs(qRed(iFrame) - qRed(iSaved)) + std::abs(qGreen(iFrame) - qGreen(iSaved)) +
                          std::abs(qBlue(iFrame) - qBlue(iSaved)),
                      6)
                << x << ", " << y;
        }
    // A widget deletes its children when it is destroyed; with the parent cleared, the view is no
    // longer the window's to delete.
    cView.m_pView->setParent(nullptr);
}

} // namespace
} // namespace kalvex::test
