// Painting as a user does it: a plane with texture coordinates in the main window, a paint
// layer on its "Diffuse" channel, a paint tool chosen in the paint tools tray, and presses,
// moves and releases of the pointer sent to the 3D view, with the window's own repaints
// running between them. What the layer then holds is read back from its tile and from the
// file the layer exports.
#include "MainWindowFixture.h"

#include "AxisAlignedBoundingBox.h"
#include "BrushOperation.h"
#include "Camera.h"
#include "Geometry.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Scene.h"
#include "Texture.h"
#include "TexturePool.h"
#include "foundation/DataDirectory.h"
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "gui/brushes/colour/QorvtRGBInputWidget.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "render/SceneView.h"
#include "render/ViewContextScope.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace kalvex::test {
namespace {

/// An n × n grid of quads over the square from (−1, −1) to (1, 1) in the plane z = 0, facing
/// +z, with texture coordinates from (0, 0) to (1, 1) across it, or without any; the half side
/// of 1 scaled by the factor.
QString WritePlane(const QString &sFile, int n, bool bUVs = true, double fScale = 1.0)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream s(&cFile);
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            s << "v " << fScale * (2.0 * x / n - 1.0) << ' ' << fScale * (2.0 * y / n - 1.0) << " 0\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            if (bUVs)
                s << "vt " << (double(x) / n) << ' ' << (double(y) / n) << '\n';
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const int a = y * (n + 1) + x + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            if (bUVs)
                s << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << ' ' << d << '/' << d << '\n';
            else
                s << "f " << a << ' ' << b << ' ' << c << ' ' << d << '\n';
        }
    return sFile;
}

GUI::MTray *TrayNamed(const QString &sName)
{
    for (GUI::MTray *pTray : GUI::MTray::Trays())
        if (pTray->objectName() == sName)
            return pTray;
    return nullptr;
}

/// The texels of one tile, 8 bits a channel, RGBA, rows from v = 0.
struct Texels
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::array<int, 4>> m_aTexels;

    const std::array<int, 4> &At(int x, int y) const { return m_aTexels[size_t(y) * size_t(m_iWidth) + size_t(x)]; }
    /// The texels whose alpha is above the threshold.
    int Painted(int iAlpha = 8) const
    {
        return int(std::count_if(m_aTexels.begin(), m_aTexels.end(), [iAlpha](const auto &c) { return c[3] > iAlpha; }));
    }
    /// The number of 4-connected runs of painted texels.
    int Runs(int iAlpha = 8) const
    {
        std::vector<char> aSeen(m_aTexels.size(), 0);
        int iRuns = 0;
        std::vector<int> aStack;
        for (int i = 0; i < int(m_aTexels.size()); ++i)
        {
            if (aSeen[size_t(i)] || m_aTexels[size_t(i)][3] <= iAlpha)
                continue;
            ++iRuns;
            aStack.push_back(i);
            aSeen[size_t(i)] = 1;
            while (!aStack.empty())
            {
                const int j = aStack.back();
                aStack.pop_back();
                const int x = j % m_iWidth, y = j / m_iWidth;
                for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iHeight)
                        continue;
                    const int k = ny * m_iWidth + nx;
                    if (!aSeen[size_t(k)] && m_aTexels[size_t(k)][3] > iAlpha)
                    {
                        aSeen[size_t(k)] = 1;
                        aStack.push_back(k);
                    }
                }
            }
        }
        return iRuns;
    }
    /// The box of the painted texels.
    QRect PaintedBox(int iAlpha = 8) const
    {
        QRect cBox;
        for (int y = 0; y < m_iHeight; ++y)
            for (int x = 0; x < m_iWidth; ++x)
                if (At(x, y)[3] > iAlpha)
                    cBox |= QRect(x, y, 1, 1);
        return cBox;
    }
};

class PaintOnScreen : public MainWindowFixture
{
protected:
    /// The window showing an n × n plane, with or without UVs, its half side the scale,
    /// imported and active; false and
    /// the reason when there is no display or the plane was not imported.
    bool StartWithPlane(int n, bool bUVs, std::string &outWhy, double fScale = 1.0)
    {
        if (!Start())
        {
            outWhy = "no display";
            return false;
        }
        detail::SetDataDirectory(QStringLiteral(KALVEX_PROGRAM_FOLDER));
        m_pWindow->resize(1000, 800);
        m_pWindow->show();
        QApplication::processEvents();
        Scene::LoadData cData(true, -1, 0);
        Kernel()->Scene()->Import(cData, WritePlane(TemporaryFolder() + QStringLiteral("/plane.obj"), n, bUVs, fScale));
        m_pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
        if (!m_pGeometry)
        {
            outWhy = "the plane was not imported";
            return false;
        }
        m_pWindow->Interface()->SetActiveGeometry(m_pGeometry);
        m_pView = m_pWindow->View3D();
        QApplication::processEvents();
        return true;
    }

    /// The window with a 16 × 16 plane, a paint layer on its "Diffuse" channel active, and the
    /// paint tool chosen in the paint tools tray; false and the reason when something on the
    /// way is missing.
    bool StartPainting(const QString &sTool, std::string &outWhy, bool bUVs = true)
    {
        if (!StartWithPlane(16, bUVs, outWhy))
            return false;
        m_pDiffuse = DiffuseChannel(*m_pGeometry);
        if (!m_pDiffuse)
        {
            outWhy = "the default material has no layered \"Diffuse\" channel";
            return false;
        }
        m_pLayer = m_pDiffuse->CreateLayer();
        dynamic_cast<TexturePool *>(m_pLayer)->SetFileName(QStringLiteral("<256,black,transparent,8,png>"));
        m_pLayer->SetName(QStringLiteral("Paint"));
        m_pWindow->Interface()->SetActivePaintLayer(m_pLayer);
        GUI::CombinedLayerDialog::RefreshAll(1);
        if (!ChooseTool(sTool))
        {
            outWhy = "no tool " + sTool.toStdString() + " in the paint tools tray";
            return false;
        }
        return true;
    }

    bool ChooseTool(const QString &sTool)
    {
        GUI::MTray *pTray = TrayNamed(QStringLiteral("PaintTools"));
        if (!pTray)
            return false;
        for (int i = 0; i < pTray->Items().size(); ++i)
            if (pTray->Items()[i]->Name() == sTool)
            {
                GUI::MTray::PressItem(QStringLiteral("PaintTools"), i + 1, true);
                QApplication::processEvents();
                return true;
            }
        return false;
    }

    /// Lets the window handle what is pending, repaints included, as between two pointer
    /// events of a real drag.
    static void Settle()
    {
        QApplication::processEvents();
        QTest::qWait(5);
        QApplication::processEvents();
    }

    /// A left-button drag on the view from one point to the other in the moves.
    void Drag(const QPoint &cFrom, const QPoint &cTo, int iMoves)
    {
        SendMouse(m_pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
        Settle();
        SendMouse(m_pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
        Settle();
        for (int i = 1; i <= iMoves; ++i)
        {
            SendMouse(m_pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / iMoves, Qt::NoButton, Qt::LeftButton);
            Settle();
        }
        SendMouse(m_pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
        Settle();
    }

    /// The layer's tile over the unit square, read with the view's context current.
    Texels LayerTexels() const
    {
        Texels cTexels;
        auto *pPool = dynamic_cast<TexturePool *>(m_pLayer);
        detail::ViewContextScope cContext;
        Texture *pTile = pPool->Tile(AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f)), false);
        if (!pTile)
            return cTexels;
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        pTile->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        cTexels.m_iWidth = int(pImage->Width());
        cTexels.m_iHeight = int(pImage->Height());
        cTexels.m_aTexels.resize(size_t(cTexels.m_iWidth) * size_t(cTexels.m_iHeight));
        for (int y = 0; y < cTexels.m_iHeight; ++y)
            for (int x = 0; x < cTexels.m_iWidth; ++x)
                for (unsigned c = 0; c < 4; ++c)
                    cTexels.m_aTexels[size_t(y) * size_t(cTexels.m_iWidth) + size_t(x)][c] =
                        int(std::lround(pImage->ValueAt(unsigned(x), unsigned(y), c) * 255.0f));
        return cTexels;
    }

    /// The layer exported as a PNG file into a folder of its own, read back as RGBA; a null
    /// image when no file was written.
    QImage ExportedLayer(const QString &sName) const
    {
        const QString sFolder = TemporaryFolder() + QLatin1Char('/') + sName;
        QDir().mkpath(sFolder);
        {
            detail::ViewContextScope cContext;
            auto *pPool = dynamic_cast<TexturePool *>(m_pLayer);
            pPool->Export(sFolder + QStringLiteral("/layer.png"), QStringLiteral("png"), pPool->GetMaterial());
        }
        const QStringList aFiles = QDir(sFolder).entryList({QStringLiteral("*.png")}, QDir::Files);
        return aFiles.isEmpty() ? QImage() : QImage(sFolder + QLatin1Char('/') + aFiles.front()).convertToFormat(QImage::Format_RGBA8888);
    }

    /// The texels with any alpha over all of the layer's tiles.
    static int PaintedTexelsOfAllTiles(Layer *pLayer)
    {
        auto *pPool = dynamic_cast<TexturePool *>(pLayer);
        if (!pPool)
            return -1;
        detail::ViewContextScope cContext;
        int iPainted = 0;
        for (unsigned t = 0; t < pPool->TileCount(); ++t)
        {
            Texture *pTile = pPool->Tile(t);
            if (!pTile || !pTile->Width())
                continue;
            std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
            pTile->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
            for (unsigned y = 0; y < pImage->Height(); ++y)
                for (unsigned x = 0; x < pImage->Width(); ++x)
                    iPainted += pImage->ValueAt(x, y, 3u) > 0.0f ? 1 : 0;
        }
        return iPainted;
    }

    /// The view's point over the plane's point (x, y, 0).
    QPoint ViewPoint(float x, float y) const;

    XGeometry *m_pGeometry = nullptr;
    LayerContainer *m_pDiffuse = nullptr;
    Layer *m_pLayer = nullptr;
    SceneView *m_pView = nullptr;
};

QPoint PaintOnScreen::ViewPoint(float x, float y) const
{
    // The camera projects to −1 … 1 across the view, y upwards.
    const Camera *pCamera = Kernel()->Scene()->ActiveCamera();
    const Vector p = pCamera->Project(Vector(x, y, 0.0f));
    return QPoint(int(std::lround((p.x + 1.0f) * 0.5f * float(m_pView->width()))),
                  int(std::lround((1.0f - p.y) * 0.5f * float(m_pView->height()))));
}

} // namespace

TEST_F(PaintOnScreen, DragPaintsAConnectedBandAlongItsPathAndAClickOneDab)
{
    std::string sWhy;
    if (!StartPainting(QStringLiteral("Paint Brush"), sWhy))
        GTEST_SKIP() << sWhy;
    m_pWindow->Interface()->SetBrushSize(0.1f);

    // 40 moves from x = −0.8 to 0.8 across the plane (u from 0.1 to 0.9 of its 256 texels).
    Drag(ViewPoint(-0.8f, 0.0f), ViewPoint(0.8f, 0.0f), 40);
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/paint-drag.png"));
    const Texels cBand = LayerTexels();
    ASSERT_GT(cBand.m_iWidth, 0);
    EXPECT_EQ(cBand.Runs(), 1) << "the band is one connected run";
    const QRect cBox = cBand.PaintedBox();
    // The band runs from about u = 0.1 to 0.9; its ends are rounded by the brush radius
    // (0.1 of the plane's side of 2 units = 0.05 in u, 13 texels).
    const int iSpan = cBand.m_iWidth * 8 / 10;
    EXPECT_GT(cBox.width(), iSpan - 26) << cBox.x() << ' ' << cBox.width();
    EXPECT_LT(cBox.width(), iSpan + 26 + 26) << cBox.x() << ' ' << cBox.width();
    EXPECT_LT(cBox.height(), cBand.m_iHeight / 4) << "the band stays near its path";
    const int iBand = cBand.Painted();

    // A click below the band leaves one round dab there, apart from the band.
    const QPoint cAt = ViewPoint(0.0f, -0.5f);
    SendMouse(m_pView, QEvent::MouseMove, cAt, Qt::NoButton, Qt::NoButton);
    Settle();
    SendMouse(m_pView, QEvent::MouseButtonPress, cAt, Qt::LeftButton, Qt::LeftButton);
    Settle();
    SendMouse(m_pView, QEvent::MouseButtonRelease, cAt, Qt::LeftButton, Qt::NoButton);
    Settle();
    const Texels cClicked = LayerTexels();
    EXPECT_EQ(cClicked.Runs(), 2);
    const int iDab = cClicked.Painted() - iBand;
    EXPECT_GT(iDab, 0) << "the click painted nothing";
    // One dab of radius 13 texels covers about π × 13² ≈ 530 texels.
    EXPECT_LT(iDab, 1200);
}

// The colour set in the colour chooser (255, 0, 0 typed in its RGB fields, then Done) is the
// colour the stroke writes: its texels read back from the exported file are opaque red where the
// brush covered them fully, and every painted texel is red, whatever its coverage; the brush's
// colour row shows that red too.
TEST_F(PaintOnScreen, TheChosenColourIsTheColourInTheLayerFile)
{
    std::string sWhy;
    if (!StartPainting(QStringLiteral("Paint Brush"), sWhy))
        GTEST_SKIP() << sWhy;
    m_pWindow->Interface()->SetBrushSize(0.2f);
    GUI::Interface &cInterface = *m_pWindow->Interface();
    QorvtColorPicker &cPicker = *cInterface.ColorPicker();
    cInterface.Events().Dispatch(GUI::FunctionEvent::Press, QStringLiteral("Open Color Chooser Dialog"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cPicker));
    auto *pRGB = cPicker.findChild<QorvtRGBInputWidget *>();
    ASSERT_NE(pRGB, nullptr);
    emit pRGB->colorChanged(QorvtColor(1.0f, 0.0f, 0.0f, 1.0f));
    QApplication::processEvents();
    cPicker.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();

    // The brush's colour row shows the colour as chosen.
    GUI::ColorButton *pRow = nullptr;
    for (auto *pButton : m_pWindow->findChildren<GUI::ColorButton *>())
        if (pButton->isVisible())
            pRow = pButton;
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->Color(), QColor(255, 0, 0));
    const QImage cRow = pRow->grab().toImage();
    EXPECT_EQ(QColor(cRow.pixel(cRow.width() / 2, cRow.height() / 2)), QColor(255, 0, 0));

    Drag(ViewPoint(-0.5f, 0.2f), ViewPoint(0.5f, 0.2f), 20);
    const QImage cFile = ExportedLayer(QStringLiteral("red"));
    ASSERT_FALSE(cFile.isNull()) << "no layer file was written";
    int iPainted = 0, iOpaque = 0, iNotRed = 0;
    for (int y = 0; y < cFile.height(); ++y)
        for (int x = 0; x < cFile.width(); ++x)
        {
            const QRgb c = cFile.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            ++iPainted;
            iNotRed += qRed(c) != 255 || qGreen(c) != 0 || qBlue(c) != 0 ? 1 : 0;
            iOpaque += qAlpha(c) == 255 ? 1 : 0;
        }
    EXPECT_GT(iPainted, 0);
    EXPECT_GT(iOpaque, 0) << "full coverage gives opaque texels";
    EXPECT_EQ(iNotRed, 0) << "of " << iPainted << " painted texels";
}

// The Airbrush's first size fits the plane as the sculpt tools' sizes do: a drag over half
// of the plane paints a band, not the whole plane (at its old size of 15 units it covered
// every texel).
TEST_F(PaintOnScreen, TheAirbrushsFirstSizeFitsTheMesh)
{
    std::string sWhy;
    if (!StartPainting(QStringLiteral("Airbrush"), sWhy))
        GTEST_SKIP() << sWhy;
    const float fSize = m_pWindow->Interface()->BrushSize();
    // The plane is 2 units across: a tenth of that for the sculpt tools, 15/25 of it here.
    EXPECT_NEAR(fSize, 0.2f * 15.0f / 25.0f, 1e-4f);
    Drag(ViewPoint(-0.5f, 0.0f), ViewPoint(0.5f, 0.0f), 40);
    const Texels cTexels = LayerTexels();
    ASSERT_GT(cTexels.m_iWidth, 0);
    const int iAll = cTexels.m_iWidth * cTexels.m_iHeight;
    EXPECT_GT(cTexels.Painted(0), 0);
    EXPECT_LT(cTexels.Painted(0), iAll / 10) << "of " << iAll << " texels";
}

// A Blur drag across a painted band changes the texels under it: the band's hard edge softens.
TEST_F(PaintOnScreen, ABlurDragChangesTheTexelsUnderIt)
{
    std::string sWhy;
    if (!StartPainting(QStringLiteral("Paint Brush"), sWhy))
        GTEST_SKIP() << sWhy;
    m_pWindow->Interface()->SetBrushSize(0.1f);
    Drag(ViewPoint(-0.6f, 0.0f), ViewPoint(0.6f, 0.0f), 30);
    const Texels cBefore = LayerTexels();
    ASSERT_GT(cBefore.Painted(), 0);

    ASSERT_TRUE(ChooseTool(QStringLiteral("Blur")));
    m_pWindow->Interface()->SetBrushSize(0.2f);
    Drag(ViewPoint(0.0f, -0.5f), ViewPoint(0.0f, 0.5f), 30);
    const Texels cAfter = LayerTexels();
    int iChanged = 0, iChangedFar = 0;
    for (int y = 0; y < cAfter.m_iHeight; ++y)
        for (int x = 0; x < cAfter.m_iWidth; ++x)
            if (cAfter.At(x, y) != cBefore.At(x, y))
            {
                ++iChanged;
                // The blur drag runs along u = 0.5 with a radius of 0.1 in u (26 texels).
                iChangedFar += std::abs(x - cAfter.m_iWidth / 2) > cAfter.m_iWidth / 5 ? 1 : 0;
            }
    EXPECT_GT(iChanged, 0) << "the blur changed nothing";
    EXPECT_EQ(iChangedFar, 0) << "the blur changes only what lies under it";
}

// A paint stroke on a mesh without texture coordinates paints nothing and says why, and offers
// the two ways to paint it (UVs made for it, or per-face painting).
TEST_F(PaintOnScreen, AStrokeOnAMeshWithoutUVsSaysWhatToDo)
{
    std::string sWhy;
    if (!StartPainting(QStringLiteral("Paint Brush"), sWhy, false))
        GTEST_SKIP() << sWhy;
    m_pWindow->Interface()->SetBrushSize(0.1f);
    Drag(ViewPoint(-0.5f, 0.0f), ViewPoint(0.5f, 0.0f), 10);
    EXPECT_FALSE(m_pWindow->Interface()->IsStrokeInProgress());
    EXPECT_EQ(m_pWindow->StatusText(), QStringLiteral("This mesh does not have texture coordinates so cannot be painted."));
    const QString sLog = LogText();
    // The question, which a run without a user leaves unasked in the log.
    EXPECT_TRUE(sLog.contains(QStringLiteral("No Texture Coordinates"))) << sLog.right(2000).toStdString();
    EXPECT_EQ(LayerTexels().Painted(0), 0);
}

namespace {

/// The window with a plane without texture coordinates, as a new user brings one in.
class PerFaceOnScreen : public PaintOnScreen
{
protected:
    /// Opens the menu of the title, as a click on it does, and runs its entry of that text;
    /// false without one.
    bool RunMenuEntry(const QString &sMenu, const QString &sText)
    {
        for (QMenu *pMenu : m_pWindow->findChildren<QMenu *>())
            if (pMenu->title().remove(QLatin1Char('&')) == sMenu)
                emit pMenu->aboutToShow();
        QApplication::processEvents();
        for (QAction *pAction : m_pWindow->findChildren<QAction *>())
            if (pAction->text() == sText && pAction->isEnabled())
            {
                pAction->trigger();
                QApplication::processEvents();
                return true;
            }
        return false;
    }
};

} // namespace

// A mesh without UVs prepared for per-face painting ("PTEX Setup...", then Done) takes a new
// paint layer from the layer panel's button; a drag paints it, and the paint is back after the
// scene is saved and opened again.
TEST_F(PerFaceOnScreen, PreparedMeshTakesALayerAndKeepsItsPaintThroughSaveAndOpen)
{
    std::string sWhy;
    if (!StartWithPlane(8, false, sWhy))
        GTEST_SKIP() << sWhy;
    ASSERT_TRUE(RunMenuEntry(QStringLiteral("Mesh"), QStringLiteral("PTEX Setup...")));
    QWidget *pResolution = nullptr;
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (pWidget->isVisible() && pWidget->inherits("kalvex::PrepareResolutionDialog"))
            pResolution = pWidget;
    ASSERT_NE(pResolution, nullptr) << "the resolution dialog did not open";
    QPushButton *pDone = nullptr;
    for (QPushButton *pButton : pResolution->findChildren<QPushButton *>())
        if (pButton->text() == QStringLiteral("Done"))
            pDone = pButton;
    ASSERT_NE(pDone, nullptr);
    QTest::mouseClick(pDone, Qt::LeftButton);
    QApplication::processEvents();
    XSubdivisionLevel *pLowest = m_pGeometry->GetLowestLevel();
    ASSERT_EQ(pLowest->PtexcanvasStatus(), 2u);
    EXPECT_GT(pLowest->TCCount(), 0u);

    // New Layer in the layer panel's paint page, its dialog accepted as it comes.
    GUI::CombinedLayerDialog *pPanel = GUI::CombinedLayerDialog::Current();
    ASSERT_NE(pPanel, nullptr);
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([](QDialog &cDialog) {
        cDialog.show();
        QTest::keyClick(&cDialog, Qt::Key_Return);
        return cDialog.result();
    });
    pPanel->OnNewLayerPaint();
    GUI::SetModalDialogRunner(fBefore);
    QApplication::processEvents();
    EXPECT_NE(m_pWindow->StatusText().toStdString(), "This material has no paintable texture channels.");
    m_pLayer = m_pWindow->Interface()->ActivePaintLayer();
    ASSERT_NE(m_pLayer, nullptr) << "no paint layer was made";

    // A drag with the Paint Brush paints the layer's tiles.
    ASSERT_TRUE(ChooseTool(QStringLiteral("Paint Brush")));
    m_pWindow->Interface()->SetBrushSize(0.15f);
    // Red, so that the pictures show the paint on the white material.
    GUI::Interface::SetAttributeByName(m_pWindow->Interface()->ActiveBrushOperation(), QStringLiteral("paintcolor"),
                                       QStringLiteral("1 0 0 1"));
    Drag(ViewPoint(-0.5f, 0.0f), ViewPoint(0.5f, 0.0f), 20);
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/perface-painted.png"));
    const int iPainted = PaintedTexelsOfAllTiles(m_pLayer);
    EXPECT_GT(iPainted, 100) << "the drag painted nothing";

    // Saved as the window saves, then opened again: the same texels are painted.
    const QString sScene = TemporaryFolder() + QStringLiteral("/perface.kvx");
    dynamic_cast<XScene *>(Kernel()->Scene())->SetFileName(sScene);
    ASSERT_TRUE(m_pWindow->Interface()->SaveScene(false));
    Scene::LoadData cOpen = Scene::LoadData::ByInclude(true, true, false, false, true, true, true);
    cOpen.Merge() = false;
    m_pWindow->Interface()->LoadFiles(cOpen, sScene, GUI::Interface::ImportKind::File);
    QApplication::processEvents();
    auto *pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
    ASSERT_NE(pGeometry, nullptr) << "the scene did not open";
    EXPECT_NE(pGeometry, m_pGeometry);
    EXPECT_EQ(pGeometry->GetLowestLevel()->PtexcanvasStatus(), 2u);
    Layer *pReopened = nullptr;
    Material *pMaterial = pGeometry->Material();
    for (unsigned t = 0; pMaterial && t < pMaterial->TextureCount(); ++t)
        if (auto *pChannel = dynamic_cast<LayerContainer *>(pMaterial->Texture(t)); pChannel && pChannel->LayerCount() > 1)
            pReopened = pChannel->Layer(pChannel->LayerCount() - 1);
    ASSERT_NE(pReopened, nullptr) << "the paint layer did not come back";
    m_pWindow->Interface()->SetActivePaintLayer(pReopened);
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/perface-reopened.png"));
    EXPECT_EQ(PaintedTexelsOfAllTiles(pReopened), iPainted);
}

// The voxel sketching tool fits the plane (its first size the sculpt tools' size there, its
// volume's grid scaled to match); a stroke over the plane adds to its volume; Ctrl+Z on the
// view takes the stroke back, and the view shows the volume as it was.
TEST_F(PaintOnScreen, CtrlZAfterAVoxelStrokeRemovesIt)
{
    std::string sWhy;
    // The volume's grid is 33 units across and its first cube 11: a plane 30 units across
    // lets a stroke reach past the cube.
    if (!StartWithPlane(8, true, sWhy, 15.0))
        GTEST_SKIP() << sWhy;
    GUI::MTray *pTray = TrayHolding(QStringLiteral("Pop/Push"));
    if (!pTray)
        GTEST_SKIP() << "no voxel sketching tool in this run";
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Pop/Push")));
    // A tenth of the plane's 30 units, as for the sculpt tools.
    EXPECT_NEAR(m_pWindow->Interface()->BrushSize(), 3.0f, 1e-3f);
    auto VolumeFaces = [this]() -> int {
        Screenshot(*m_pView, OutputFolder() + QStringLiteral("/voxel.png"));
        for (unsigned g = 0; g < Kernel()->Scene()->GeometryCount(); ++g)
            if (Geometry *pGeometry = Kernel()->Scene()->Geometry(g); pGeometry->Name() == QStringLiteral("Volume 01"))
                return pGeometry->ActiveLevel() ? int(pGeometry->ActiveLevel()->FaceCount()) : -1;
        return -1;
    };

    // The first stroke makes the volume; the second, beside it, adds to it.
    Drag(ViewPoint(-1.0f, 0.0f), ViewPoint(1.0f, 0.0f), 4);
    const int iFirst = VolumeFaces();
    ASSERT_GT(iFirst, 0) << "the stroke made no volume";
    for (unsigned g = 0; g < Kernel()->Scene()->GeometryCount(); ++g)
        if (Geometry *pGeometry = Kernel()->Scene()->Geometry(g); pGeometry->Name() == QStringLiteral("Volume 01"))
        {
            AxisAlignedBoundingBox cBox = pGeometry->ActiveLevel()->BoundingBox();
            cBox.Transform(pGeometry->Transformation()->LocalToWorldMatrix());
            EXPECT_LT(cBox.Size(), 30.0f) << "the volume is larger than the plane it was made on";
        }
    const QImage cFirst = Screenshot(*m_pView, OutputFolder() + QStringLiteral("/voxel-first.png"));
    Drag(ViewPoint(9.0f, 9.0f), ViewPoint(10.5f, 9.0f), 4);
    const int iSecond = VolumeFaces();
    EXPECT_NE(iSecond, iFirst) << "the second stroke changed nothing";

    m_pView->setFocus();
    QTest::keyClick(m_pView, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(VolumeFaces(), iFirst) << "Ctrl+Z left the second stroke";
    const QImage cUndone = Screenshot(*m_pView, OutputFolder() + QStringLiteral("/voxel-undone.png"));
    EXPECT_TRUE(ChangedPixels(cFirst, cUndone, 2).isEmpty());
}

} // namespace kalvex::test
