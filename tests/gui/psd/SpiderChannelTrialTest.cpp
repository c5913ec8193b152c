// The channel exchange on a real model, as a user does it with an outside editor: the spider's
// diffuse channel (its own texture as the base layer and a painted layer) goes to a layered
// document, ImageMagick paints into the painted layer and saves the document, and the
// re-import brings back that layer alone. The layers, the UV layout and the result stay in
// output-psd for a person to look at.
#include "PSDChannelFixture.h"

#include "foundation/DataDirectory.h"
#include "objectmodel/KernelState.h"
#include "support/ObjModel.h"

#include <QtCore/QFile>

#include <algorithm>
#include <iostream>

namespace kalvex::test {
namespace {

class SpiderScene : public Scene
{
public:
    explicit SpiderScene(kalvex::Geometry *pGeometry) : m_pGeometry(pGeometry) { detail::SetCurrentScene(this); }
    ~SpiderScene() override { detail::SetCurrentScene(nullptr); }
    SpiderScene(const SpiderScene &) = delete;
    SpiderScene &operator=(const SpiderScene &) = delete;
    unsigned GeometryCount() const override { return 1; }
    kalvex::Geometry *Geometry(unsigned i) const override { return i == 0 ? m_pGeometry : nullptr; }
    void SetDirty(bool) override {}

private:
    kalvex::Geometry *m_pGeometry;
};

class SpiderChannelTrial : public PSDChannelFixture
{
protected:
    LogCapture m_cLog;
};

TEST_F(SpiderChannelTrial, AnEditorsStrokeOnOneLayerComesBackIntoThatLayerOnly)
{
    KALVEX_REQUIRE_GL_VIEW();
    const QString sModel = QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj");
    const QString sTexture = QStringLiteral("/usr/share/assimp/models/OBJ/SpiderTex.jpg");
    if (!QFile::exists(sModel) || !QFile::exists(sTexture))
        GTEST_SKIP() << "the assimp test models are not installed";
    ObjModel cModel;
    ASSERT_TRUE(cModel.Read(sModel));
    auto *pSpider = new XGeometry();
    std::unique_ptr<XGeometry> pOwned(pSpider);
    pSpider->AddLevel(cModel.Level().release(), false);
    ASSERT_TRUE(pSpider->LowestLevel()->HasTC());
    pSpider->SetMaterial(&m_cMaterial);
    Services().m_cScene.m_aGeometryList << pSpider;
    Interface().SetActiveGeometry(pSpider);
    SpiderScene cScene(pSpider);
    // The layer mixer's shaders of the build tree, so that the merged image is the composite.
    const QString sData = detail::DataDirectory();
    detail::SetDataDirectory(QStringLiteral(KALVEX_BUILD_ROOT));

    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pBase = dynamic_cast<TextureSet *>(pDiffuse->BaseLayer());
    TextureSet *pPaint = AddPaintLayer(*pDiffuse, QStringLiteral("Markings"));
    TextureSet *pSpots = AddPaintLayer(*pDiffuse, QStringLiteral("Spots"));
    const AxisAlignedBoundingBox cCell = UVCell(0, 0);
    std::unique_ptr<Image> pSkin = GUI::NewExchangeImage();
    pSkin->Load(sTexture, 0);
    ASSERT_GT(pSkin->Width(), 0u);
    for (TextureSet *pLayer : {pBase, pPaint, pSpots})
        pLayer->OwnPool()->SetFileName(QStringLiteral("<512,black,transparent,8>"));
    std::unique_ptr<Image> pBaseImage = GUI::ConvertAndChecksum(pSkin.get(), nullptr, 512, 512);
    pBase->Tile(cCell, false)->ReplaceWith(pBaseImage.get());
    // Diagonal yellow stripes, half covering; white spots on a transparent layer.
    pPaint->Tile(cCell, false)->ReplaceWith(FilledImage(512, [](unsigned x, unsigned y) {
        return ((x + y) / 24) % 2 ? 0xFF00D0FFu : 0u;
    }).get());
    pSpots->Tile(cCell, false)->ReplaceWith(FilledImage(512, [](unsigned x, unsigned y) {
        const int dx = int(x % 64) - 32;
        const int dy = int(y % 64) - 32;
        return dx * dx + dy * dy < 64 ? 0xFFFFFFFFu : 0u;
    }).get());
    ASSERT_TRUE(pDiffuse->Tile(cCell, false));
    Interface().SetActivePaintLayer(pPaint);
    m_pPanel = NewPanel();
    m_pPanel->RebuildModel(0);
    m_pPanel->SwitchToSystem(1);
    ASSERT_EQ(m_pPanel->PaintChannel(), pDiffuse);

    const QString sOutput = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir(sOutput).removeRecursively();
    QDir().mkpath(sOutput);
    const QString sDocument = QDir(sOutput).filePath(QStringLiteral("spider.psd"));
    ASSERT_TRUE(m_pPanel->DoExportPaintChannelToPSD(sDocument));
    const Document cExported = ReadDocument(sDocument);
    ASSERT_EQ(cExported.m_aLayers.size(), 4u);
    // The layout: white lines of the spider's UV edges on a transparent layer.
    const std::vector<uint32_t> aLayout = Words(*cExported.m_aLayers[3].m_pPixels);
    const auto iLines = std::count(aLayout.begin(), aLayout.end(), 0xFFFFFFFFu);
    EXPECT_GT(iLines, 5000) << "the UV edges of 1368 triangles";
    EXPECT_EQ(iLines + std::count(aLayout.begin(), aLayout.end(), 0u), qsizetype(aLayout.size()));
    for (int i = 0; i <= 4; ++i)
    {
        const QString sPicture = i ? QStringLiteral("exported-layer%1.png").arg(i - 1) : QStringLiteral("exported-merged.png");
        QProcess::execute(QStringLiteral("convert"),
                          {QStringLiteral("%1[%2]").arg(sDocument).arg(i), QDir(sOutput).filePath(sPicture)});
    }

    // The outside editor: ImageMagick paints a red disc into the "Markings" layer (its second
    // picture after the merged image) and saves the document with the layers' names.
    const QString sEdited = QDir(sOutput).filePath(QStringLiteral("edited.psd"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {sDocument, "(", "-clone", "2", "-fill", "red", "-draw", "circle 256,256 256,176", ")",
                                 "-swap", "2", "+delete", "-type", "TrueColorAlpha", sEdited}),
              0);
    const Document cEdited = ReadDocument(sEdited);
    ASSERT_TRUE(cEdited.m_bRead);
    QStringList aNames;
    for (const DocumentLayer &c : cEdited.m_aLayers)
        aNames << c.m_sName;
    std::cout << "layers after the editor: " << aNames.join(QStringLiteral(" | ")).toStdString() << std::endl;
    QFile::remove(sDocument);
    ASSERT_TRUE(QFile::copy(sEdited, sDocument));

    const std::vector<uint32_t> aPaintBefore = TileWords(*pPaint, 0);
    const std::vector<uint32_t> aSpotsBefore = TileWords(*pSpots, 0);
    m_cLog.Clear();
    try
    {
        m_pPanel->DoImportPaintChannelFromPSD(sDocument, QStringLiteral("Diffuse"));
    }
    catch (Error *pError)
    {
        ADD_FAILURE() << pError->Message().toStdString();
        pError->Discard();
    }
    std::cout << m_cLog.Text().toStdString();
    const std::vector<uint32_t> aPaintAfter = TileWords(*pPaint, 0);
    EXPECT_NE(aPaintAfter, aPaintBefore);
    EXPECT_EQ(aPaintAfter[256 * 512 + 256] & 0xFFFFFFu, 0x0000FFu) << "red in the disc's middle";
    EXPECT_EQ(TileWords(*pSpots, 0), aSpotsBefore) << "the untouched layer stays";
    EXPECT_EQ(pDiffuse->LayerCount(), 3u);
    std::unique_ptr<Image> pResult = FilledImage(512, [&](unsigned x, unsigned y) { return aPaintAfter[y * 512 + x]; });
    pResult->Save(QDir(sOutput).filePath(QStringLiteral("markings-after-import.png")), false, nullptr, 0.0f, 0.0f, false);

    Undo();
    EXPECT_EQ(TileWords(*pPaint, 0), aPaintBefore) << "one undo takes the editor's stroke back";
    detail::SetDataDirectory(sData);
    Services().m_cScene.m_aGeometryList.removeAll(pSpider);
    Interface().SetActiveGeometry(m_pGeometry);
}

} // namespace
} // namespace kalvex::test
