// Paint layers as a new user makes and changes them, on the spider model in the main window:
// the "Create New Paint Layer" dialog from the paint page's button, a mask from the mask
// button, then a duplicate chosen in the context menu with the keyboard, a layer hidden by its
// eye, "Merge Visible", a drag with the real pointer that makes a layer another's mask, and the
// delete button; and the pixels of a "Merge Visible" of filled layers, and of its undo.
// Pictures of the dialog, the panel and the view after each step are kept in the test output.
#include "MainWindowFixture.h"

#include "AxisAlignedBoundingBox.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Scene.h"
#include "Texture.h"
#include "TexturePool.h"
#include "foundation/DataDirectory.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerWidget.h"
#include "gui/layers/paintlayerproperties.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/ViewContextScope.h"

#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace kalvex::test {
namespace {

const char *const s_pSpider = "/usr/share/assimp/models/OBJ/spider.obj";

/// The xdotool steps of a left-button drag: it starts inside the pressed row, past the start
/// distance; small steps then carry it to the target, where it rests a little.
QStringList DragSteps(const QPoint &cFrom, const QPoint &cTo)
{
    const auto Text = [](int i) { return QString::number(i); };
    QStringList aSteps{QStringLiteral("mousemove"), Text(cFrom.x()), Text(cFrom.y()), QStringLiteral("mousedown"),
                       QStringLiteral("1")};
    const int iStart = QApplication::startDragDistance() + 1;
    const QPoint cStarted(cFrom.x() + iStart, cFrom.y());
    QList<QPoint> aPath{QPoint(cFrom.x() + iStart / 2, cFrom.y()), cStarted};
    const int iSteps = 10;
    for (int i = 1; i <= iSteps; ++i)
        aPath << cStarted + (cTo - cStarted) * i / iSteps;
    aPath << cTo + QPoint(1, 0) << cTo;
    for (const QPoint &cAt : std::as_const(aPath))
        aSteps << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove") << Text(cAt.x())
               << Text(cAt.y());
    aSteps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    return aSteps;
}

class MainWindowPaintLayers : public MainWindowFixture
{
protected:
    /// The window with the spider imported and active, on the paint page; false and the
    /// reason when the model, a display or a layered "Diffuse" channel is missing.
    bool StartWithModel(std::string &outWhy)
    {
        if (!QFile::exists(QString::fromLatin1(s_pSpider)))
        {
            outWhy = std::string("the model ") + s_pSpider + " is not installed";
            return false;
        }
        if (!Start())
        {
            outWhy = "no display";
            return false;
        }
        // The layer mixer reads its shader from the data folder, where the program copies
        // the files it ships beside itself: here they lie in the build's program folder.
        detail::SetDataDirectory(QStringLiteral(KALVEX_PROGRAM_FOLDER));
        m_pWindow->show();
        QApplication::processEvents();
        Scene::LoadData cData(true, -1, 0);
        Kernel()->Scene()->Import(cData, QString::fromLatin1(s_pSpider));
        m_pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
        if (!m_pGeometry)
        {
            outWhy = "the model was not imported";
            return false;
        }
        m_pWindow->Interface()->SetActiveGeometry(m_pGeometry);
        m_pDiffuse = DiffuseChannel(*m_pGeometry);
        if (!m_pDiffuse)
        {
            outWhy = "the default material has no layered \"Diffuse\" channel";
            return false;
        }
        m_pPanel = GUI::CombinedLayerDialog::Current();
        if (!m_pPanel)
        {
            outWhy = "no layer panel";
            return false;
        }
        auto *pTabs = m_pPanel->Switcher()->findChild<QTabBar *>();
        QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pTabs->tabRect(1).center());
        return m_pPanel->CurrentSystem() == 1;
    }
    static void Keep(QWidget &cWidget, const QString &sName)
    {
        QApplication::processEvents();
        cWidget.grab().save(OutputFolder() + QLatin1Char('/') + sName);
    }
    LayerWidget &PaintPage() const { return *m_pPanel->findChild<LayerWidget *>(QStringLiteral("paint model widget")); }
    QStringList LayerRows() const
    {
        QStringList a;
        const LayerModel &m = *m_pPanel->PaintModel();
        for (int r = 0; r < m.rowCount(m.index(0, 0)); ++r)
        {
            const QModelIndex cRow = m.index(r, 0, m.index(0, 0));
            a << m.data(cRow).toString();
            for (int k = 0; k < m.rowCount(cRow); ++k)
                a << QStringLiteral("  ") + m.data(m.index(k, 0, cRow)).toString();
        }
        return a;
    }
    /// A layer on top of "Diffuse" whose tiles are filled opaque with the colour word.
    Layer *AddFilledLayer(const QString &sName, const QString &sColour)
    {
        Layer *pLayer = m_pDiffuse->CreateLayer();
        dynamic_cast<TexturePool *>(pLayer)->SetFileName(QStringLiteral("<4,%1,opaque,8,png>").arg(sColour));
        pLayer->SetName(sName);
        return pLayer;
    }
    /// The first texel of the layer's tile over the unit UV square at the origin, 0…255 per
    /// channel, read with the view's context current from wherever the tile keeps its pixels.
    static std::array<int, 4> TileColour(Layer *pLayer)
    {
        auto *pPool = dynamic_cast<TexturePool *>(pLayer);
        if (!pPool)
            return {-1, -1, -1, -1};
        detail::ViewContextScope cContext;
        Texture *pTile = pPool->Tile(AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f)), false);
        if (!pTile)
            return {-2, -2, -2, -2};
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        pTile->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        std::array<int, 4> a{};
        for (unsigned c = 0; c < 4; ++c)
            a[c] = int(std::lround(pImage->ValueAt(0u, 0u, c) * 255.0f));
        return a;
    }
    /// The pixels of the picture in which red and blue both stand well above green.
    static int PurplePixels(const QImage &cPicture)
    {
        int iCount = 0;
        for (int y = 0; y < cPicture.height(); ++y)
            for (int x = 0; x < cPicture.width(); ++x)
            {
                const QRgb c = cPicture.pixel(x, y);
                iCount += qRed(c) > qGreen(c) + 40 && qBlue(c) > qGreen(c) + 40 ? 1 : 0;
            }
        return iCount;
    }
    QRect RowRect(const Layer *pLayer) const
    {
        return m_pPanel->PaintView()->visualRect(
            GUI::CombinedLayerDialog::FindVisibilityIndex(m_pPanel->PaintModel(), pLayer).siblingAtColumn(0));
    }

    XGeometry *m_pGeometry = nullptr;
    LayerContainer *m_pDiffuse = nullptr;
    GUI::CombinedLayerDialog *m_pPanel = nullptr;
};

TEST_F(MainWindowPaintLayers, NewLayerFromTheDialogAndAMaskFromTheButton)
{
    std::string sWhy;
    if (!StartWithModel(sWhy))
        GTEST_SKIP() << sWhy;
    SceneView *pView = SceneView::Current();
    ASSERT_NE(pView, nullptr);
    const Qt::CursorShape eOwnCursor = pView->cursor().shape();
    ASSERT_NE(eOwnCursor, Qt::ArrowCursor);
    QString sProposed;
    Qt::CursorShape eCursorInDialog = eOwnCursor;
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        auto &d = dynamic_cast<GUI::PLPDialog &>(cDialog);
        eCursorInDialog = pView->cursor().shape();
        sProposed = d.name();
        d.show();
        d.NameEdit()->selectAll();
        QTest::keyClicks(d.NameEdit(), QStringLiteral("Rust"));
        d.SaveAsBox()->setFocus();
        for (int i = 0; i < 10 && d.SaveAsBox()->currentText() != QStringLiteral("TIFF [16 bit Floating Point, RGB] "); ++i)
            QTest::keyClick(d.SaveAsBox(), Qt::Key_Down);
        Keep(d, QStringLiteral("paint-new-layer-dialog.png"));
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    QTest::mouseClick(PaintPage().form().newLayerButton, Qt::LeftButton);
    GUI::SetModalDialogRunner(fBefore);
    EXPECT_EQ(sProposed, QStringLiteral("Paint Layer 1"));
    EXPECT_EQ(eCursorInDialog, Qt::ArrowCursor) << "the 3D view shows the arrow while the dialog is open";
    EXPECT_EQ(pView->cursor().shape(), eOwnCursor);
    m_pPanel->PaintView()->expandAll();
    EXPECT_EQ(LayerRows(), QStringList{QStringLiteral("Rust")});
    ASSERT_EQ(m_pDiffuse->LayerCount(), 2u);
    auto *pRust = dynamic_cast<TexturePool *>(m_pDiffuse->Layer(1));
    ASSERT_NE(pRust, nullptr);
    EXPECT_EQ(pRust->FileName(), QStringLiteral("<2048,black,transparent,16,tif>"));
    EXPECT_EQ(m_pPanel->PaintModel()->data(m_pPanel->PaintView()->currentIndex().siblingAtColumn(0)).toString(),
              QStringLiteral("Rust"));
    Keep(*m_pPanel, QStringLiteral("paint-new-layer-rust.png"));

    QApplication::processEvents();
    QTest::mouseClick(PaintPage().form().newLayerMaskButton, Qt::LeftButton);
    m_pPanel->PaintView()->expandAll();
    EXPECT_EQ(LayerRows(), (QStringList{"Rust", "  Mask 1"}));
    Keep(*m_pPanel, QStringLiteral("paint-new-mask.png"));
    Keep(*m_pWindow, QStringLiteral("paint-new-mask-window.png"));

    // Escape in the dialog makes nothing and gives the view its own cursor back as well.
    const GUI::ModalDialogRunner fAgain = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        eCursorInDialog = pView->cursor().shape();
        cDialog.show();
        QTest::keyClick(&cDialog, Qt::Key_Escape);
        return cDialog.result();
    });
    eCursorInDialog = eOwnCursor;
    QTest::mouseClick(PaintPage().form().newLayerButton, Qt::LeftButton);
    GUI::SetModalDialogRunner(fAgain);
    EXPECT_EQ(eCursorInDialog, Qt::ArrowCursor);
    EXPECT_EQ(pView->cursor().shape(), eOwnCursor);
    EXPECT_EQ(m_pDiffuse->LayerCount(), 2u);
}

TEST_F(MainWindowPaintLayers, TheNewLayerDialogOffersEveryChannelAndPaintsIntoTheChosenOne)
{
    std::string sWhy;
    if (!StartWithModel(sWhy))
        GTEST_SKIP() << sWhy;
    QStringList aOffered;
    QString sProposed;
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        auto &d = dynamic_cast<GUI::PLPDialog &>(cDialog);
        d.show();
        for (int i = 0; i < d.ChannelBox()->count(); ++i)
            aOffered << d.ChannelBox()->itemText(i);
        sProposed = d.ChannelBox()->currentText();
        d.ChannelBox()->setFocus();
        for (int i = 0; i < 10 && d.ChannelBox()->currentText() != QStringLiteral("Specular"); ++i)
            QTest::keyClick(d.ChannelBox(), Qt::Key_Down);
        Keep(d, QStringLiteral("paint-new-layer-specular.png"));
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    QTest::mouseClick(PaintPage().form().newLayerButton, Qt::LeftButton);
    GUI::SetModalDialogRunner(fBefore);
    EXPECT_EQ(aOffered, (QStringList{"Diffuse", "Bump Map", "Normal Map", "Incandescence", "Opacity",
                                     "Vector Displacement Map", "Specular", "Gloss", "Reflection Mask"}));
    EXPECT_EQ(sProposed, QStringLiteral("Diffuse"));

    Material *pMaterial = m_pGeometry->Material();
    LayerContainer *pSpecular = nullptr;
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (pMaterial->Texture(i)->Name() == QStringLiteral("Specular"))
            pSpecular = dynamic_cast<LayerContainer *>(pMaterial->Texture(i));
    ASSERT_NE(pSpecular, nullptr);
    ASSERT_EQ(pSpecular->LayerCount(), 2u);
    EXPECT_EQ(pSpecular->Layer(1)->Name(), QStringLiteral("Paint Layer 1"));
    EXPECT_EQ(m_pDiffuse->LayerCount(), 1u);
    EXPECT_EQ(dynamic_cast<TexturePool *>(pSpecular)->RenderMode(), 1u) << "painted channels are drawn and exported";
    // The panel lists the painted channel only, with its layer.
    m_pPanel->PaintView()->expandAll();
    const LayerModel &m = *m_pPanel->PaintModel();
    EXPECT_EQ(m.rowCount(QModelIndex()), 1);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("Specular"));
    EXPECT_EQ(LayerRows(), QStringList{QStringLiteral("Paint Layer 1")});
    Keep(*m_pPanel, QStringLiteral("paint-new-layer-in-specular.png"));
}

TEST_F(MainWindowPaintLayers, DuplicateHideMergeAndDeleteFromThePanel)
{
    std::string sWhy;
    if (!StartWithModel(sWhy))
        GTEST_SKIP() << sWhy;
    std::vector<Layer *> aLayers;
    for (const char *pName : {"Base Coat", "Freckles", "Scratches"})
    {
        aLayers.push_back(m_pDiffuse->CreateLayer());
        dynamic_cast<TexturePool *>(aLayers.back())->SetFileName(QStringLiteral("<256,black,transparent,8,png>"));
        aLayers.back()->SetName(QString::fromLatin1(pName));
    }
    m_pWindow->Interface()->SetActivePaintLayer(aLayers[2]);
    GUI::CombinedLayerDialog::RefreshAll(1);
    LayerView *pView = m_pPanel->PaintView();
    pView->expandAll();
    QApplication::processEvents();
    Keep(*m_pPanel, QStringLiteral("paint-three-layers.png"));

    // A right press on the top layer's name, then "p" for "Du&plicate Selected".
    QTimer::singleShot(300, [] {
        if (QWidget *pMenu = QApplication::activePopupWidget())
            QTest::keyClick(pMenu, Qt::Key_P);
    });
    QTest::mousePress(pView->viewport(), Qt::RightButton, Qt::NoModifier, RowRect(aLayers[2]).center());
    QTest::mouseRelease(pView->viewport(), Qt::RightButton, Qt::NoModifier, RowRect(aLayers[2]).center());
    QApplication::processEvents();
    pView->expandAll();
    EXPECT_EQ(LayerRows(), (QStringList{"Scratches copy", "Scratches", "Freckles", "Base Coat"}));
    Keep(*m_pPanel, QStringLiteral("paint-duplicated.png"));

    // The middle layer's eye hides it; "Merge Visible" joins the others under the active name.
    const QModelIndex cEye = GUI::CombinedLayerDialog::FindVisibilityIndex(m_pPanel->PaintModel(), aLayers[1]);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, pView->visualRect(cEye).center());
    EXPECT_FALSE(aLayers[1]->Visible());
    Layer *pActive = m_pWindow->Interface()->ActivePaintLayer();
    ASSERT_NE(pActive, nullptr);
    const QString sActive = pActive->Name();
    m_pPanel->OnMergeVisiblePaint();
    pView->expandAll();
    const QStringList aMerged = LayerRows();
    EXPECT_EQ(aMerged.size(), 2) << aMerged.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(aMerged.contains(QStringLiteral("Freckles")));
    EXPECT_TRUE(aMerged.contains(sActive));
    Keep(*m_pPanel, QStringLiteral("paint-merged.png"));
    Keep(*m_pWindow, QStringLiteral("paint-merged-window.png"));

    // Freckles dragged onto the merged layer with the real pointer becomes its mask.
    const QString sDrag = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (!sDrag.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        // A window tall enough that the panel's rows lie well inside its list: a row near the
        // list's edge would scroll it while the pointer drags over it.
        m_pWindow->resize(1200, 1000);
        QApplication::processEvents();
        pView->scrollToTop();
        QApplication::processEvents();
        const QPoint cFrom = pView->viewport()->mapToGlobal(RowRect(aLayers[1]).center());
        const QPoint cTo = pView->viewport()->mapToGlobal(RowRect(m_pWindow->Interface()->ActivePaintLayer()).center());
        // Test programs beside this one share the display: a drag runs only while this window
        // is the one under both points, and is tried again when another covered it meanwhile.
        const QStringList aBefore = LayerRows();
        for (int iTry = 0; iTry < 5; ++iTry)
        {
            m_pWindow->raise();
            m_pWindow->activateWindow();
            QApplication::processEvents();
            if (!UnderPointerIsOurs(sDrag, cFrom, m_pWindow->winId()) || !UnderPointerIsOurs(sDrag, cTo, m_pWindow->winId()))
                continue;
            RunPointer(sDrag, DragSteps(cFrom, cTo));
            pView->expandAll();
            if (LayerRows() != aBefore)
                break;
        }
        pView->expandAll();
        EXPECT_EQ(LayerRows(), (QStringList{sActive, QStringLiteral("  Freckles")}));
        Keep(*m_pPanel, QStringLiteral("paint-dragged.png"));
        ASSERT_TRUE(RowRect(aLayers[1]).isValid());
    }

    // The delete button takes the current layer away.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, RowRect(aLayers[1]).center());
    QApplication::processEvents();
    QTest::mouseClick(PaintPage().form().deleteLayerButton, Qt::LeftButton);
    QApplication::processEvents();
    pView->expandAll();
    EXPECT_EQ(LayerRows(), QStringList{sActive});
    Keep(*m_pPanel, QStringLiteral("paint-deleted.png"));
}


// Merge Visible as the program runs it: the command comes while the context the window
// composes its widgets with is current (it shares the view's textures, not its framebuffers),
// or while none is. Either way the merged layer holds red with half-strength blue over it, the
// hidden green layer keeps its pixels, the view shows the merge, and Ctrl+Z brings every
// layer's own pixels back.
TEST_F(MainWindowPaintLayers, MergeVisibleMixesThePixelsWhicheverContextIsCurrent)
{
    std::string sWhy;
    if (!StartWithModel(sWhy))
        GTEST_SKIP() << sWhy;
    SceneView *pView = SceneView::Current();
    ASSERT_TRUE(pView && pView->context());
    QOffscreenSurface cSurface;
    cSurface.setFormat(pView->context()->format());
    cSurface.create();
    QOpenGLContext cWindowKind;
    cWindowKind.setFormat(pView->context()->format());
    cWindowKind.setShareContext(pView->context());
    ASSERT_TRUE(cWindowKind.create());
    const auto MakeCurrent = [&](bool bWindowKind) {
        if (bWindowKind)
            ASSERT_TRUE(cWindowKind.makeCurrent(&cSurface));
        else if (QOpenGLContext *pCurrent = QOpenGLContext::currentContext())
            pCurrent->doneCurrent();
    };

    Layer *pRed = AddFilledLayer(QStringLiteral("Red"), QStringLiteral("red"));
    Layer *pGreen = AddFilledLayer(QStringLiteral("Green"), QStringLiteral("green"));
    Layer *pBlue = AddFilledLayer(QStringLiteral("Blue"), QStringLiteral("blue"));
    pBlue->SetTransparency(0.5f);
    m_pWindow->Interface()->SetActivePaintLayer(pBlue);
    GUI::CombinedLayerDialog::RefreshAll(1);
    LayerView *pList = m_pPanel->PaintView();
    pList->expandAll();
    QApplication::processEvents();
    const QModelIndex cEye = GUI::CombinedLayerDialog::FindVisibilityIndex(m_pPanel->PaintModel(), pGreen);
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, pList->visualRect(cEye).center());
    ASSERT_FALSE(pGreen->Visible());

    for (const bool bWindowKind : {true, false})
    {
        SCOPED_TRACE(bWindowKind ? "the window's kind of context current" : "no context current");
        // The view draws the stack first, which gives the channel its tiles.
        Screenshot(*pView, OutputFolder() + QStringLiteral("/paint-merge-before.png"));
        MakeCurrent(bWindowKind);
        m_pPanel->OnMergeVisiblePaint();
        pList->expandAll();
        ASSERT_EQ(LayerRows(), (QStringList{"Blue", "Green"}));
        Layer *pMerged = m_pWindow->Interface()->ActivePaintLayer();
        const std::array<int, 4> aMerged = TileColour(pMerged);
        EXPECT_NEAR(aMerged[0], 128, 2);
        EXPECT_EQ(aMerged[1], 0);
        EXPECT_NEAR(aMerged[2], 128, 2);
        EXPECT_EQ(aMerged[3], 255);
        EXPECT_EQ(TileColour(pGreen), (std::array<int, 4>{0, 255, 0, 255}));
        const QImage cView = Screenshot(*pView, OutputFolder() + QStringLiteral("/paint-merge-after.png"));
        EXPECT_GT(PurplePixels(cView), 100) << "the view shows red with blue over it";

        MakeCurrent(bWindowKind);
        m_pWindow->activateWindow();
        QTest::keyClick(m_pWindow.get(), Qt::Key_Z, Qt::ControlModifier);
        pList->expandAll();
        ASSERT_EQ(LayerRows(), (QStringList{"Blue", "Green", "Red"}));
        EXPECT_EQ(TileColour(pRed), (std::array<int, 4>{255, 0, 0, 255}));
        EXPECT_EQ(TileColour(pGreen), (std::array<int, 4>{0, 255, 0, 255}));
        EXPECT_EQ(TileColour(pBlue), (std::array<int, 4>{0, 0, 255, 255}));
    }
}

} // namespace
} // namespace kalvex::test
