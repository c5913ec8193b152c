// The tray buttons: their picture for each kind of image path, their size and text by kind,
// the tool tip shown a second after the pointer came, the community upload menu and the
// tool tips renewed with the hotkeys.
#include "TrayController.h"
#include "TrayPictures.h"
#include "app/Interactivity.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "gui/widgets/TrayItemList.h"
#include "objectmodel/VectorDisplacementPreview.h"
#include "UploadRecorder.h"
#include "support/StubBrowser.h"

#include "Image.h"
#include "Kernel.h"
#include "gui/widgets/TrayPicture.h"
#include "brush/FalloffCurves.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QEnterEvent>
#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

#include <cmath>
#include <memory>

using namespace kalvex;

namespace {

class QTrayItemFixture : public ::testing::Test, protected test::TrayControllerFixture
{
protected:
    ~QTrayItemFixture() override { qDeleteAll(m_aItems); }
    /// A new button for the item in the list (which owns the button; the test the item).
    GUI::QTrayItem *Button(GUI::TrayItem *pItem)
    {
        m_aItems.append(pItem);
        return m_cList.InsertItem(pItem, int(m_cList.Items().size()));
    }
    static QImage Picture(const GUI::QTrayItem &cButton)
    {
        const QList<QSize> aSizes = cButton.icon().availableSizes();
        return cButton.icon().pixmap(aSizes.isEmpty() ? QSize(64, 64) : aSizes.first()).toImage();
    }

    test::TrayPictures m_cPictures;
    GUI::TrayItemList m_cList{nullptr};
    QList<GUI::TrayItem *> m_aItems;
};

using QTrayItem = QTrayItemFixture;

TEST_F(QTrayItem, PictureOfEachKindOfImagePath)
{
    const QString sPng = m_cPictures.Png(QStringLiteral("rock.png"), Qt::red);
    // Green spreads from 100/255 to 150/255 over the rows; the thumbnail spreads it over all.
    const QString sVdm = m_cPictures.FloatTiff(
        QStringLiteral("wave_vdm.tif"), {QStringLiteral("-size"), QStringLiteral("8x8"),
                                         QStringLiteral("gradient:rgb(100,100,100)-rgb(150,150,150)"), QStringLiteral("-alpha"),
                                         QStringLiteral("set"), QStringLiteral("-channel"), QStringLiteral("A"),
                                         QStringLiteral("-evaluate"), QStringLiteral("set"), QStringLiteral("50%"),
                                         QStringLiteral("+channel"), QStringLiteral("-type"), QStringLiteral("TrueColorAlpha")});
    const QString sFlat = m_cPictures.FloatTiff(QStringLiteral("flat.VDM.tif"),
                                                {QStringLiteral("-size"), QStringLiteral("8x8"), QStringLiteral("xc:gray40"),
                                                 QStringLiteral("-type"), QStringLiteral("TrueColor")});
    const QString sPlain = m_cPictures.FloatTiff(QStringLiteral("plain.tif"),
                                                 {QStringLiteral("-size"), QStringLiteral("8x8"),
                                                  QStringLiteral("gradient:rgb(100,100,100)-rgb(150,150,150)"),
                                                  QStringLiteral("-type"), QStringLiteral("TrueColor")});

    GUI::QTrayItem *pPng = Button(new GUI::StampItem(sPng, sPng));
    EXPECT_FALSE(pPng->icon().isNull());
    EXPECT_EQ(Picture(*pPng).pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(pPng->text(), "");

    const QImage cVdm = Picture(*Button(new GUI::StampItem(sVdm, sVdm)));
    ASSERT_EQ(cVdm.width(), 64);
    int iLow = 255, iHigh = 0;
    bool bOpaque = true;
    for (int y = 0; y < cVdm.height(); ++y)
        for (int x = 0; x < cVdm.width(); ++x)
        {
            iLow = std::min(iLow, qGreen(cVdm.pixel(x, y)));
            iHigh = std::max(iHigh, qGreen(cVdm.pixel(x, y)));
            bOpaque = bOpaque && qAlpha(cVdm.pixel(x, y)) == 255;
        }
    EXPECT_LE(iLow, 2);
    EXPECT_GE(iHigh, 253) << "the green range is spread over the whole scale";
    EXPECT_TRUE(bOpaque);

    const QImage cPlain = Picture(*Button(new GUI::StampItem(sPlain, sPlain)));
    ASSERT_EQ(cPlain.width(), 64);
    EXPECT_GE(qGreen(cPlain.pixel(0, 0)), 90) << "a picture that is no vector stamp is shown as it is";

    // A flat vector stamp has no range to spread: grey, not a division by nothing.
    const QImage cFlat = Picture(*Button(new GUI::StampItem(sFlat, sFlat)));
    ASSERT_EQ(cFlat.width(), 64);
    const QRgb iFlat = cFlat.pixel(10, 10);
    EXPECT_EQ(qRed(iFlat), qGreen(iFlat));
    EXPECT_EQ(qBlue(iFlat), qGreen(iFlat));
    EXPECT_EQ(qGreen(iFlat), 0);

    // In test mode a vector stamp shows its shaded preview.
    detail::StartupOptions cOptions = detail::CurrentStartupOptions();
    cOptions.testMode = true;
    detail::SetStartupOptions(cOptions);
    const int iPreviews = detail::VectorDisplacementPreviewCount();
    EXPECT_EQ(Picture(*Button(new GUI::StampItem(sVdm, sVdm))).width(), 64);
    EXPECT_EQ(detail::VectorDisplacementPreviewCount(), iPreviews + 1);
    cOptions.testMode = false;
    detail::SetStartupOptions(cOptions);

    // No thumbnail: a placeholder with the file's name, which can still be picked.
    const QString sPsd = m_cPictures.Broken(QStringLiteral("layers.psd"));
    const QString sBroken = m_cPictures.Broken(QStringLiteral("broken.tif"));
    for (const QString &sPath : {sPsd, sBroken})
    {
        GUI::QTrayItem *pPlaceholder = Button(new GUI::StampItem(sPath, sPath));
        ASSERT_NE(pPlaceholder, nullptr);
        EXPECT_TRUE(pPlaceholder->icon().isNull());
        EXPECT_EQ(pPlaceholder->text(), QFileInfo(sPath).fileName());
        EXPECT_EQ(m_cList.IndexOf(pPlaceholder->Item()), m_cList.Items().size() - 1) << "it stays in the order";
    }
    GUI::QTrayItem *pEmpty = Button(new GUI::StencilItem(QStringLiteral("OFF"), QString()));
    EXPECT_TRUE(pEmpty->icon().isNull());
    EXPECT_EQ(pEmpty->text(), "");
}

// A vector stamp's thumbnail spreads its green range over the whole scale; a flat stamp has no
// range and stays at 0 in every channel (no division by nothing), alpha as it was.
TEST_F(QTrayItem, VectorStampNormalisedOnGreen)
{
    for (const float fTop : {0.75f, 0.25f})
    {
        std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
        auto *pImage = dynamic_cast<Image *>(pNode.get());
        ASSERT_NE(pImage, nullptr);
        pImage->Create(2, 2, 4, Image::e32float, false, PixelDescriptor::eRGBA);
        for (unsigned i = 0; i < 4; ++i)
            pImage->SetColorAt(i % 2, i / 2, Color(-0.5f, i == 3 ? fTop : 0.25f, 0.5f, 0.3f));
        GUI::NormaliseOnGreen(*pImage);
        const Color cTop = pImage->ColorAt(1u, 1u);
        const Color cLow = pImage->ColorAt(0u, 0u);
        EXPECT_FLOAT_EQ(cLow.g, 0.0f);
        EXPECT_FLOAT_EQ(cTop.g, fTop > 0.25f ? 1.0f : 0.0f) << fTop;
        EXPECT_FLOAT_EQ(cLow.b, fTop > 0.25f ? 0.5f : 0.0f) << "(0.5 - 0.25) / 0.5";
        EXPECT_FLOAT_EQ(cLow.r, fTop > 0.25f ? 1.5f : 0.0f) << "the absolute value";
        EXPECT_FLOAT_EQ(cLow.a, 0.3f);
        EXPECT_FALSE(std::isnan(cTop.r) || std::isnan(cTop.g) || std::isnan(cTop.b));
    }
}

TEST_F(QTrayItem, SizeTextAndNamesByKind)
{
    auto *pTool = new ::Brush(QStringLiteral("Clay"), QStringLiteral("Clay buildup"), 1, QStringLiteral("sculpting"));
    pTool->m_sHelp = QStringLiteral("Builds up ${KVX_TRAY_TEST_HOME}");
    ::Brush::List().append(pTool);
    qputenv("KVX_TRAY_TEST_HOME", "clay");
    GUI::QTrayItem *pToolButton = Button(new GUI::BrushItem(QStringLiteral("Clay"), QString(), QString(), QString()));
    EXPECT_EQ(pToolButton->objectName(), "Clay");
    EXPECT_EQ(pToolButton->text(), "Clay buildup");
    EXPECT_EQ(pToolButton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(pToolButton->iconSize(), QSize(40, 40));
    EXPECT_EQ(pToolButton->minimumSize(), QSize(50, 65));
    EXPECT_EQ(pToolButton->contentsMargins(), QMargins());
    EXPECT_EQ(pToolButton->toolTip(), "Builds up clay") << "variables expanded";
    EXPECT_TRUE(pToolButton->isCheckable());
    EXPECT_TRUE(pToolButton->autoRaise());
    EXPECT_TRUE(pToolButton->hasMouseTracking());

    GUI::QTrayItem *pStamp = Button(new GUI::StampItem(QStringLiteral("/s/rock.png"), QString()));
    EXPECT_EQ(pStamp->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(pStamp->iconSize(), QSize(40, 40));
    EXPECT_EQ(pStamp->minimumSize(), QSize(40, 40));
    EXPECT_EQ(pStamp->maximumSize(), QSize(40, 40));
    EXPECT_EQ(pStamp->toolTip(), "/s/rock.png") << "no tool tip: the name";

    detail::SharedFalloffCurves().push_back(::Brush::MakeFalloffPreset(3));
    GUI::QTrayItem *pFalloff = Button(new GUI::FalloffItem(QString(), QString(), QString()));
    auto *pCurve = pFalloff->findChild<QWidget *>(QStringLiteral("falloff"));
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->geometry(), QRect(4, 4, 32, 32));
    EXPECT_EQ(pFalloff->maximumSize(), QSize(40, 40));
    ::Brush::List().removeOne(pTool);
    delete pTool;
}

// A main window that says when the hotkeys change.
class HotkeyWindow : public QWidget
{
    Q_OBJECT

signals:
    void HotkeysChanged(QString sFunction);
};

TEST_F(QTrayItem, ToolTipsFollowTheHotkeys)
{
    HotkeyWindow cMainWindow;
    detail::SetMainWindow(&cMainWindow);
    const QString sTif = m_cPictures.FloatTiff(QStringLiteral("plain.tif"),
                                               {QStringLiteral("-size"), QStringLiteral("4x4"), QStringLiteral("xc:gray")});
    qputenv("KVX_TRAY_TEST_KEY", "B");
    auto *pTool = new ::Brush(QStringLiteral("Keyed"), QStringLiteral("Keyed"), 1, QStringLiteral("sculpting"));
    pTool->m_sHelp = QStringLiteral("Key ${KVX_TRAY_TEST_KEY}");
    ::Brush::List().append(pTool);
    GUI::QTrayItem *pPng = Button(new GUI::BrushItem(QStringLiteral("Keyed"), m_cPictures.Png(QStringLiteral("a.png"), Qt::blue),
                                                     QString(), QString()));
    GUI::QTrayItem *pTif = Button(new GUI::BrushItem(QStringLiteral("Keyed"), sTif, QString(), QString()));
    EXPECT_EQ(pPng->toolTip(), "Key B");
    qputenv("KVX_TRAY_TEST_KEY", "N");
    emit cMainWindow.HotkeysChanged(QStringLiteral("Stamp"));
    EXPECT_EQ(pPng->toolTip(), "Key N");
    EXPECT_EQ(pTif->toolTip(), "Key B") << "a picture made from the samples is not renewed";
    detail::SetMainWindow(nullptr);
    ::Brush::List().removeOne(pTool);
    delete pTool;
}

TEST_F(QTrayItem, ToolTipShownOneSecondAfterThePointerCame)
{
    QWidget cWindow;
    m_cList.setParent(&cWindow);
    GUI::QTrayItem *pButton = Button(new GUI::StampItem(QStringLiteral("/s/rock.png"), QString()));
    cWindow.resize(200, 100);
    cWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cWindow));
    QToolTip::hideText();

    // The platform's own tool tip request is swallowed.
    const QPoint cInside = pButton->mapToGlobal(QPoint(20, 20));
    QHelpEvent cPlatform(QEvent::ToolTip, QPoint(20, 20), cInside);
    QCoreApplication::sendEvent(pButton, &cPlatform);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());

    const QPoint cEnter = pButton->mapToGlobal(QPoint(5, 5));
    QEnterEvent cEnterEvent(QPointF(5, 5), QPointF(5, 5), QPointF(cEnter));
    QElapsedTimer cClock;
    cClock.start();
    QCoreApplication::sendEvent(pButton, &cEnterEvent);
    QMouseEvent cMove(QEvent::MouseMove, QPointF(20, 20), QPointF(cInside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pButton, &cMove);
    QTest::qWait(900 - int(cClock.elapsed()));
    EXPECT_FALSE(QToolTip::isVisible()) << "not before a second";
    EXPECT_TRUE(pButton->IsTooltipPending());
    QTest::qWait(1100 - int(cClock.elapsed()));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "/s/rock.png");
    QWidget *pTip = nullptr;
    for (QWidget *pTop : QApplication::topLevelWidgets())
        if (pTop->inherits("QTipLabel") && pTop->isVisible())
            pTip = pTop;
    ASSERT_NE(pTip, nullptr);
    EXPECT_LT((pTip->geometry().topLeft() - cInside).manhattanLength(), 48) << "where the pointer last was";
    EXPECT_FALSE(pButton->IsTooltipPending());

    // Staying on the button shows it once.
    QToolTip::hideText();
    QTest::qWait(1200);
    EXPECT_FALSE(QToolTip::isVisible());
    QEvent cLeave(QEvent::Leave);
    QCoreApplication::sendEvent(pButton, &cLeave);
    EXPECT_FALSE(pButton->IsTooltipPending());
    m_cList.setParent(nullptr);
}


TEST_F(QTrayItem, StampsAndStencilsOfferTheUploadWhileTheCommunityIsThere)
{
    QWidget cMainWindow;
    detail::SetMainWindow(&cMainWindow);
    QStringList aMenus;
    QString sChoose;
    const GUI::MenuRunner fPrevious = GUI::SetMenuRunner([&](QMenu &cMenu, const QPoint &) -> QAction * {
        QAction *pChosen = nullptr;
        for (QAction *pAction : cMenu.actions())
        {
            aMenus << pAction->text();
            if (pAction->text() == sChoose)
                pChosen = pAction;
        }
        return pChosen;
    });
    auto *pTool = new ::Brush(QStringLiteral("Clay"), QStringLiteral("Clay"), 1, QStringLiteral("sculpting"));
    ::Brush::List().append(pTool);
    GUI::QTrayItem *pStamp = Button(new GUI::StampItem(QStringLiteral("/s/rock.png"), QString()));
    GUI::QTrayItem *pStencil = Button(new GUI::StencilItem(QStringLiteral("/t/wall.png"), QString()));
    GUI::QTrayItem *pToolButton = Button(new GUI::BrushItem(QStringLiteral("Clay"), QString(), QString(), QString()));
    const auto RightClick = [](GUI::QTrayItem *pButton) {
        QContextMenuEvent cEvent(QContextMenuEvent::Mouse, QPoint(5, 5), pButton->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(pButton, &cEvent);
    };
    RightClick(pStamp);
    EXPECT_TRUE(aMenus.isEmpty()) << "no community browser: no menu";

    static test::UploadRecorder s_cBrowser; // registered plug-ins outlive the registry
    Kernel()->RegisterWindowPlugin(&s_cBrowser);
    sChoose = QStringLiteral("Upload to Kalvex Community");
    RightClick(pStamp);
    RightClick(pStencil);
    EXPECT_EQ(aMenus, QStringList({sChoose, sChoose}));
    RightClick(pToolButton);
    EXPECT_EQ(aMenus.size(), 2) << "a tool offers nothing";
    EXPECT_EQ(s_cBrowser.m_aUploads, QStringList({"0:/s/rock.png", "1:/t/wall.png"}));
    s_cBrowser.m_bAvailable = false;
    RightClick(pStamp);
    EXPECT_EQ(aMenus.size(), 2);

    GUI::SetMenuRunner(fPrevious);
    detail::SetMainWindow(nullptr);
    ::Brush::List().removeOne(pTool);
    delete pTool;
}

} // namespace

#include "QTrayItemTest.moc"
