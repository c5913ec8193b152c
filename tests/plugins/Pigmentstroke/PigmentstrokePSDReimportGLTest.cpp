// A view document painted outside and brought back: the controller's re-import loads the
// painted layer into the camera's stencil and floods every geometry with the real brush
// through Projection, the difference mask as the stencil's opacity, onto tiles on the card.
#include "PaintSceneFixture.h"

#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "interaction/PSDExchange.h"
#include "libPSD.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "texture/KalvexTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

constexpr int s_iView = 64;
constexpr uint32_t s_iGrey = 0xFF808080u;
// The band painted in the outside editor: image columns [s_iBandLeft, s_iBandRight), red in
// the document's upper rows and green in its lower ones.
constexpr int s_iBandLeft = 20, s_iBandRight = 44;
constexpr uint32_t s_iRed = 0xFF0000FFu, s_iGreen = 0xFF00FF00u;

/// A view-sized image of one colour, or of the colour a function of the pixel gives.
template <class F>
Image *Picture(F fColour)
{
    auto *pImage = new ImageStore();
    pImage->Create(s_iView, s_iView, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    std::vector<uint32_t> aPixels(size_t(s_iView) * s_iView);
    for (int y = 0; y < s_iView; ++y)
        for (int x = 0; x < s_iView; ++x)
            aPixels[size_t(y) * s_iView + size_t(x)] = fColour(x, y);
    const PixelDescriptor cLayout = pImage->getDescriptor().pixel;
    pImage->setTile(0, 0, s_iView, s_iView, aPixels.data(), &cLayout);
    return pImage;
}

Image *Plain(uint32_t iColour)
{
    return Picture([iColour](int, int) { return iColour; });
}

/// The export's renders as plain pictures of the view's size; the file is the test's.
class DocumentSeams : public GUI::PSDExchangeSeams
{
public:
    bool AskExportSize(int &ioWidth, int &ioHeight) override
    {
        ioWidth = ioHeight = s_iView;
        return true;
    }
    QString AskSaveFile(const QString &, const QString &, const QString &) override { return m_sFile; }
    Image *UnprojectedTexture(int, int, bool) override { return Plain(s_iGrey); }
    Image *GeometryRender(int, int) override { return Plain(0xFF336699u); }
    Image *ShadingMap(int, int) override { return Plain(0x80000000u); }
    Image *FullRender(int, int) override { return Plain(0xFF0000FFu); }
    QString m_sFile;
};

/// Records the status messages; the stencil's properties panel is not shown.
class MessageWidgets : public test::DialogWidgets
{
public:
    void AddHUDMessage(int, bool, int, const QString &sHtml) override { m_aHUD << sHtml; }
    bool ShowPropertiesInPanel(Node *) override { return true; }
    QStringList m_aHUD;
};

/// The controller with the fixture's paint layer active.
class PaintingInterface : public GUI::Interface
{
public:
    explicit PaintingInterface(Layer *pLayer) : m_pLayer(pLayer) {}
    Layer *ActivePaintLayer() const override { return m_pLayer; }
    Layer *m_pLayer;
};

/// Rewrites the exported document with the band painted on its texture layer.
void PaintTheTextureLayer(const QString &sExported, const QString &sPainted)
{
    QStringList aNames;
    {
        ImageStore cReader;
        void *pFile = cReader.OpenPSDFile(sExported, false);
        ASSERT_NE(pFile, nullptr);
        const auto *pHandle = static_cast<orvt::libPSD::PSDFile *>(pFile);
        for (unsigned i = 0; i < orvt::libPSD::PSDGetFileMeta(pHandle)->GetNbLayers(); ++i)
            aNames << orvt::libPSD::PSDGetLayerMeta(pHandle, i)->getName();
        cReader.ClosePSDFile(pFile);
    }
    ASSERT_EQ(aNames.size(), 5);
    ASSERT_EQ(aNames[3], QString::fromLatin1(GUI::s_pTextureLayerName));
    const auto fBand = [](int x, int y) {
        if (x < s_iBandLeft || x >= s_iBandRight)
            return s_iGrey;
        return y < s_iView / 2 ? s_iRed : s_iGreen;
    };
    std::unique_ptr<Image> aLayers[5] = {std::unique_ptr<Image>(Plain(0xFF9C9691u)), std::unique_ptr<Image>(Plain(0xFF336699u)),
                                         std::unique_ptr<Image>(Plain(s_iGrey)), std::unique_ptr<Image>(Picture(fBand)),
                                         std::unique_ptr<Image>(Plain(0x80000000u))};
    ImageStore cWriter;
    cWriter.Create(s_iView, s_iView, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    void *pFile = cWriter.OpenPSDFile(sPainted, true);
    ASSERT_NE(pFile, nullptr);
    ASSERT_TRUE(cWriter.SetPSDFileInfo(pFile, s_iView, s_iView, 4, 8, 5, 3));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(cWriter.SavePSDLayerMeta(pFile, i, aNames[i], 1.0f, true, false, 0, 0, -1));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(aLayers[i]->SavePSDLayer(pFile, i, aNames[i], 1.0f, true, false, true, 0, 0));
    ASSERT_TRUE(cWriter.ClosePSDFile(pFile));
}

/// The image pixel a world point falls on through the stencil's matrix (row vectors).
QPointF StencilPixel(const Matrix &m, const Vector &p)
{
    float q[4];
    for (int c = 0; c < 4; ++c)
        q[c] = p.x * m(0, c) + p.y * m(1, c) + p.z * m(2, c) + m(3, c);
    return QPointF(q[0] / q[3], q[1] / q[3]);
}

} // namespace

TEST(PSDReimportGL, AChangedLayerIsFloodedOntoEveryGeometryThroughItsDifferenceMask)
{
    test::GLTestContext cContext(s_iView, s_iView);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    constexpr int s_iTile = 64;
    const uint8_t aBase[3] = {51, 102, 153};
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    // The plug-in's tools, as its start-up registers them: the re-import asks for one by name.
    PigmentstrokeTools::Register();

    // Two planes side by side: the first on the tile's lower left quarter, the second, from
    // x = 4 to 8, on its lower right; the tile's upper half belongs to neither.
    test::PaintSceneFixture f(4);
    test::MapTCsFromPositions(*f.m_pLevel, 1.0f / 8.0f);
    f.m_pLevel->RecalculateNormals(true);
    test::PlainMesh cRight = test::Grid(4, 4);
    for (Vector &p : cRight.m_aPositions)
        p.x += 4.0f;
    auto *pRight = new XGeometry();
    pRight->AddLevel(test::MakeLevel(cRight, QStringLiteral("Right")).release(), false);
    test::MapTCsFromPositions(*pRight->GetLowestLevel(), 1.0f / 8.0f);
    pRight->GetLowestLevel()->RecalculateNormals(true);
    pRight->SetMaterial(&f.m_cMaterial);
    f.m_pScene->AddGeometry(pRight, nullptr);
    const test::DataFolderScope cData;

    std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTile->Create(s_iTile, s_iTile, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
    f.m_cPool.m_aTiles.push_back(pTile.get());

    // The camera looks down on the planes' middle and sees both whole.
    f.m_pScene->CreateDefaultCameras();
    auto *pCamera = dynamic_cast<XCamera *>(f.m_pScene->ActiveCamera());
    ASSERT_NE(pCamera, nullptr);
    pCamera->SetViewport(0, 0, s_iView, s_iView);
    pCamera->SetAspectRatio(1.0f);
    pCamera->SetFOV(1.0f);
    pCamera->SetNear(0.1f);
    pCamera->SetFar(100.0f);
    pCamera->SetPosition(Vector(4.0f, 2.0f, 10.0f));
    pCamera->SetAim(Vector(4.0f, 2.0f, 0.0f));
    pCamera->SetTarget(Vector(4.0f, 2.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));

    MessageWidgets cWidgets;
    GUI::InterfaceWidgets *pFixtureWidgets = GUI::Interface::SetWidgets(&cWidgets);
    DocumentSeams cSeams;
    GUI::PSDExchangeSeams *pPreviousSeams = GUI::PSDExchangeSeams::Install(&cSeams);
    qputenv("KALVEX_NO_PSD_LAUNCH", "1");
    PaintingInterface cInterface(&f.m_cLayer);
    cSeams.m_sFile = f.m_cTemp.filePath(QStringLiteral("view.psd"));
    cInterface.ExportScreenToPSD();
    const QString sPainted = f.m_cTemp.filePath(QStringLiteral("painted.psd"));
    PaintTheTextureLayer(cSeams.m_sFile, sPainted);
    cWidgets.m_aHUD.clear();
    f.m_cLog.Clear();
    cInterface.ReimportPSD(sPainted);
    qunsetenv("KALVEX_NO_PSD_LAUNCH");
    GUI::PSDExchangeSeams::Install(pPreviousSeams);
    GUI::Interface::SetWidgets(pFixtureWidgets);

    EXPECT_EQ(cWidgets.m_aHUD.value(0), "INFO: Modifications found in Imported Texture Layer -- autoprojecting.");
    const QString sLog = f.m_cLog.Text();
    EXPECT_EQ(sLog.count(QStringLiteral("Pigmentstroke::Flood\n")), 2) << "one flood per geometry";
    EXPECT_FALSE(sLog.contains(QStringLiteral("not UsingStencil")));
    Stencil &cStencil = *pCamera->Stencil();
    EXPECT_EQ(cStencil.OpacityImage(), nullptr) << "the mask is taken off again";

    // Each texel of either plane, projected through the stencil as the brush projects it:
    // inside the band it takes the document's paint, outside the band (where the mask is 0)
    // it keeps the layer's colour, as do the texels of no plane. Texels within the mask's
    // blocks of the band's edges, or where the red meets the green, are left out.
    const Image &cImage = *cStencil.StencilImage();
    ASSERT_EQ(cImage.Width(), unsigned(s_iView));
    const Matrix cMatrix = cStencil.ObjectFinalMatrix();
    const test::Pixels<uint8_t> cTexels = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
    int iPainted[2] = {0, 0}, iKept = 0, iFailures = 0;
    for (int y = 0; y < s_iTile; ++y)
        for (int x = 0; x < s_iTile; ++x)
        {
            const float u = (float(x) + 0.5f) / s_iTile, v = (float(y) + 0.5f) / s_iTile;
            const uint8_t *p = &cTexels.values[(size_t(y) * s_iTile + size_t(x)) * 4];
            const uint8_t *pExpected = aBase;
            const Vector cWorld(8.0f * u, 8.0f * v, 0.0f);
            const bool bOnPlane = v < 0.5f;
            if (bOnPlane)
            {
                const QPointF cPixel = StencilPixel(cMatrix, cWorld);
                const auto Near = [](double a, double b) { return std::abs(a - b) < 4.0; };
                if (Near(cPixel.x(), s_iBandLeft) || Near(cPixel.x(), s_iBandRight) || Near(cPixel.y(), s_iView / 2))
                    continue;
                if (cPixel.x() > s_iBandLeft && cPixel.x() < s_iBandRight && cPixel.y() > 0 && cPixel.y() < s_iView)
                {
                    pExpected = static_cast<const uint8_t *>(cImage.Data(int(cPixel.y()), false)) + 4 * int(cPixel.x());
                    ++iPainted[u < 0.5f ? 0 : 1];
                }
                else
                    ++iKept;
            }
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(pExpected[c])) > 2 && iFailures++ < 8)
                    ADD_FAILURE() << "texel " << x << ", " << y << " (world " << cWorld.x << ", " << cWorld.y << ") channel "
                                  << c << ": " << int(p[c]) << " for " << int(pExpected[c]);
        }
    EXPECT_GT(iPainted[0], 50) << "the left plane is painted";
    EXPECT_GT(iPainted[1], 50) << "the right plane is painted";
    EXPECT_GT(iKept, 200);
    f.m_cPool.m_aTiles.clear();
    Pigmentstroke::DeleteDabImages();
}
