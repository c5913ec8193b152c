// A mesh painted on two UV tiles exported whole, flattened and layered, and read back through
// the SDK's reader: one material per tile whose textures name files of that tile's pixels.
#include "../PqxFaceTCs.h"
#include "ChannelExportFixture.h"

#include "FlattenedPictures.h"

#include "StandardMaterial/KVStandardMaterial.h"
#include "TC.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include "PqxBridge/Importers/MaterialImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"

#include "fileio/KPqxImporter.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <optional>

namespace kalvex::test::pqxpaintedexport {

namespace {

// Side of a tile in texels. It goes into the pool names, as "<16,gray,opaque,8>", and into the
// noise and reference pictures, which must agree in size to be compared.
constexpr int s_iReadBackTexels = 16;

/// The standard material over two UV tiles with the paint channels the test adds.
class PaintedStandardMaterial : public KVStandardMaterial
{
public:
    // The material owns its channels, so a channel pushed into m_aChannels must not be deleted
    // elsewhere.
    ~PaintedStandardMaterial() override
    {
        for (TexturePool *pChannel : m_aChannels)
            delete pChannel;
    }
    unsigned TextureCount() const override { return unsigned(m_aChannels.size()); }
    TexturePool *Texture(unsigned i) const override { return i < m_aChannels.size() ? m_aChannels[i] : nullptr; }
    // Fixed at two to match the mesh of the tests, whose quads lie in the tiles u 0 and u 1.
    unsigned TextureTileCount() const override { return 2; }

    std::vector<TexturePool *> m_aChannels;
};

/// The pixels of an image file as the image store loads them.
Picture LoadedPicture(const QString &sPath)
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Load(sPath, 0);
    return PictureOfImage(*pImage);
}

} // namespace

class PaintedExportReadBack : public PqxNodeExportFixture
{
protected:
    // m_cMaterial is a member of this class and is destroyed before the members of the base
    // fixture, among them the scene that holds the geometry. The geometry must therefore let go of
    // the material first. The pointer is null when a test ends before PaintedMesh ran.
    void TearDown() override
    {
        if (m_pGeometry)
            m_pGeometry->SetMaterial(nullptr);
        PqxNodeExportFixture::TearDown();
    }

    /// Two quads, one in the tile u 0..1 and one in u 1..2, with the material; its channel
    /// "Diffuse" holds a base layer and a Normal and a Multiply layer, painted on both tiles.
    XSubdivisionLevel *PaintedMesh()
    {
        auto *pPlacement = new XTransformation();
        m_cApplicationScene.AddChild(pPlacement);
        m_pGeometry = new XGeometry();
        pPlacement->AddChild(m_pGeometry);
        m_pGeometry->SetName(QStringLiteral("head"));
        XSubdivisionLevel *pLevel = MakeLevel(Grid(2, 1)).release();
        m_pGeometry->AddLevel(pLevel, false);
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->FaceState(f) |= Topology::stateSelected;
        // Four corners for each face, in face order. The inset of 0.1 keeps every corner off the
        // tile borders: the first quad spans u 0.1 to 0.9 and the second 1.1 to 1.9, so each face
        // lies in exactly one tile.
        std::vector<TC> aCorners;
        for (float u : {0.0f, 1.0f})
            for (const TC &c : {TC(u + 0.1f, 0.1f), TC(u + 0.9f, 0.1f), TC(u + 0.9f, 0.9f), TC(u + 0.1f, 0.9f)})
                aCorners.push_back(c);
        SetPqxFaceTCs(*pLevel, aCorners);

        m_cMaterial.SetName(QStringLiteral("Skin"));
        auto *pChannel = dynamic_cast<TextureChannel *>(ClassDesc::ByName(QStringLiteral("TextureChannel"))->CreateInstances(1));
        pChannel->SetName(QStringLiteral("Diffuse"));
        pChannel->SetMaterial(&m_cMaterial);
        pChannel->SetRenderMode(1);
        // From here on the material's destructor deletes the channel; m_pChannel only borrows it.
        m_cMaterial.m_aChannels.push_back(pChannel);
        // The base layer already has index 0, so this layer gets index 1 and "Dark" gets index 2,
        // the index used just below.
        pChannel->CreateLayer()->SetName(QStringLiteral("Normal"));
        pChannel->CreateLayer()->SetName(QStringLiteral("Dark"));
        // A blend mode and a transparency of its own make the flattened picture depend on both
        // values, not just on the painted pixels.
        dynamic_cast<TextureSet *>(pChannel->Layer(2))->SetBlendMode(3);
        pChannel->Layer(2)->SetTransparency(0.5f);
        pChannel->CompositePool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(s_iReadBackTexels));
        for (unsigned i = 0; i < pChannel->LayerCount(); ++i)
        {
            auto *pLayer = dynamic_cast<TextureSet *>(pChannel->Layer(i));
            pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(s_iReadBackTexels));
            for (int u = 0; u < 2; ++u)
            {
                // The seed differs for each layer and tile: 1 and 2 for the base, 11 and 12 for
                // "Normal", 21 and 22 for "Dark". A file holding the pixels of the wrong layer or
                // tile thus shows up as a difference.
                const Picture cPicture = NoisePicture(s_iReadBackTexels, uint32_t(i * 10 + u + 1), i == 0 ? 255 : 40, 255);
                // Kept as the reference for the comparisons, keyed by the layer's address, so the
                // lookups work only while they use the layers of this same channel.
                m_aPictures[{pLayer, u}] = cPicture;
                // The pixels go straight into the tile's OpenGL texture, which is why the tests
                // ask for a GL view before they call PaintedMesh.
                WritePicture(pLayer->Tile(ChannelExportCell(u, 0), true)->OpenGLName(), cPicture);
            }
        }
        // The composite's tiles are requested for the effect of the call alone, as the result is
        // dropped. This comes after the loop above, when every layer has its pixels.
        for (int u = 0; u < 2; ++u)
            pChannel->CompositePool()->Tile(ChannelExportCell(u, 0), false);
        m_pChannel = pChannel;
        m_pGeometry->SetMaterial(&m_cMaterial);
        return pLevel;
    }

    /// The channel's layers mixed on the processor at the tile.
    Picture ReferenceMix(int u)
    {
        std::vector<FlattenPass> aPasses;
        for (unsigned i = 0; i < m_pChannel->LayerCount(); ++i)
        {
            auto *pLayer = dynamic_cast<TextureSet *>(m_pChannel->Layer(i));
            // The pass keeps a pointer into m_aPictures. That holds while the loop goes on because
            // a std::map does not move its elements when others are inserted. A tile other than 0
            // or 1 would not fail here but insert an empty picture.
            aPasses.push_back({&m_aPictures[{pLayer, u}], pLayer->BlendMode(), pLayer->Transparency(), nullptr});
        }
        // The passes are in layer order, base first, each with the blend mode and transparency
        // read from the layer itself, so a change in PaintedMesh carries over to the reference.
        return ReferenceFlatten(s_iReadBackTexels, aPasses);
    }

    PaintedStandardMaterial m_cMaterial;
    XGeometry *m_pGeometry = nullptr;
    TextureChannel *m_pChannel = nullptr;
    std::map<std::pair<const TextureSet *, int>, Picture> m_aPictures;
    // Optional so that the scope starts in the test body, after the GL check, and not with the
    // fixture. It then lasts until the fixture is destroyed, past TearDown.
    std::optional<DataFolderScope> m_cShaders;
};

// One painted mesh is exported twice with only the flatten preference changed, so both passes are
// checked against the same pictures.
TEST_F(PaintedExportReadBack, EachTileMaterialNamesFilesOfItsTilesPixels)
{
    KALVEX_REQUIRE_GL_VIEW();
    KeepChannelExportClasses();
    MakePreferences();
    m_cShaders.emplace();
    XSubdivisionLevel *pLevel = PaintedMesh();
    for (const bool bFlatten : {true, false})
    {
        SCOPED_TRACE(bFlatten ? "flattened" : "layered");
        *PqxExportPreferences::s_cFlattenPaintLayers->m_pAttribute = bFlatten;
        // Each pass has a file name of its own, so the second pass cannot read the scene written
        // by the first.
        const QString sFile = m_cTemp.filePath(bFlatten ? QStringLiteral("flat.pqx") : QStringLiteral("layered.pqx"));
        PqxExporter cExporter;
        cExporter.SetMeshCount(1);
        cExporter.SetMesh(0, pLevel);
        cExporter.Export(sFile, QString());
        EXPECT_TRUE(m_cServices.m_cInterface.m_aHUDMessages.empty()) << m_cLog.Text().toStdString();

        pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
        pqxsdk_2012_0::KPqxImporter *pImporter = pqxsdk_2012_0::KPqxImporter::Create(pManager, "");
        pqxsdk_2012_0::KPqxScene *pRead = pqxsdk_2012_0::KPqxScene::Create(pManager, "");
        ASSERT_TRUE(pImporter->Initialize(sFile.toUtf8().constData(), -1, pManager->GetIOSettings()));
        ASSERT_TRUE(pImporter->Import(pRead));
        ASSERT_EQ(pRead->GetMaterialCount(), 2);
        for (int u = 0; u < 2; ++u)
        {
            SCOPED_TRACE(u);
            // Tiles count from 0 in the test and from 1 in the names: u = 0 looks for Skin_u1_v1
            // and u = 1 for Skin_u2_v1.
            const QString sName = QStringLiteral("Skin_u%1_v1").arg(u + 1);
            auto *pPhong = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(
                pRead->FindMaterial(sName.toUtf8().constData()));
            ASSERT_NE(pPhong, nullptr);
            // The source connected to the diffuse colour depends on the preference: a single file
            // texture when flattened, a layered texture holding one file texture per layer
            // otherwise.
            pqxsdk_2012_0::KPqxObject *pSource = pPhong->GetDiffuseColor().GetSrcObject(0);
            ASSERT_NE(pSource, nullptr);
            if (bFlatten)
            {
                auto *pFile = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxFileTexture>(pSource);
                ASSERT_NE(pFile, nullptr);
                // The exporter's mix and the reference come from different code, so a difference
                // of up to 2 is accepted. The layered files further down hold unmixed pixels and
                // must match exactly.
                EXPECT_LE(PictureDifference(LoadedPicture(QString::fromUtf8(pFile->GetFileName())), ReferenceMix(u)), 2);
                continue;
            }
            auto *pLayered = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxLayeredTexture>(pSource);
            ASSERT_NE(pLayered, nullptr);
            ASSERT_EQ(pLayered->GetSrcObjectCount(), 3);
            for (int i = 0; i < 3; ++i)
            {
                auto *pFile = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxFileTexture>(pLayered->GetSrcObject(i));
                ASSERT_NE(pFile, nullptr);
                // Texture i is compared with layer i, which checks the order as well as the
                // pixels: for i = 2 and u = 1 the file must hold the picture made from seed 22.
                const Picture &cPainted = m_aPictures[{dynamic_cast<TextureSet *>(m_pChannel->Layer(unsigned(i))), u}];
                EXPECT_EQ(PictureDifference(LoadedPicture(QString::fromUtf8(pFile->GetFileName())), cPainted), 0) << i;
            }
        }
        pImporter->Destroy();
        pRead->Destroy(true, false);
    }
}

TEST_F(PaintedExportReadBack, ALayeredChannelImportsBackAsItsLayersAfterTheFilesMoved)
{
    KALVEX_REQUIRE_GL_VIEW();
    KeepChannelExportClasses();
    MakePreferences();
    m_cShaders.emplace();
    XSubdivisionLevel *pLevel = PaintedMesh();
    *PqxExportPreferences::s_cFlattenPaintLayers->m_pAttribute = false;
    // A folder of its own lets the scene file and its textures be moved with a single rename.
    QDir(m_cTemp.path()).mkpath(QStringLiteral("before"));
    const QString sBefore = m_cTemp.filePath(QStringLiteral("before/layered.pqx"));
    PqxExporter cExporter;
    cExporter.SetMeshCount(1);
    cExporter.SetMesh(0, pLevel);
    cExporter.Export(sBefore, QString());
    ASSERT_TRUE(QFile::exists(sBefore));
    // The file and its folder of textures move together.
    ASSERT_TRUE(QDir().rename(m_cTemp.filePath(QStringLiteral("before")), m_cTemp.filePath(QStringLiteral("after"))));
    // Nothing is left under "before", so an absolute path recorded at export leads nowhere. The
    // textures must be found from the place the scene file has now.
    const QString sAfter = m_cTemp.filePath(QStringLiteral("after/layered.pqx"));

    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    pqxsdk_2012_0::KPqxImporter *pImporter = pqxsdk_2012_0::KPqxImporter::Create(pManager, "");
    pqxsdk_2012_0::KPqxScene *pRead = pqxsdk_2012_0::KPqxScene::Create(pManager, "");
    ASSERT_TRUE(pImporter->Initialize(sAfter.toUtf8().constData(), -1, pManager->GetIOSettings()));
    ASSERT_TRUE(pImporter->Import(pRead));
    auto *pPhong = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(pRead->FindMaterial("Skin_u1_v1"));
    ASSERT_NE(pPhong, nullptr);
    auto *pLayered =
        pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxLayeredTexture>(pPhong->GetDiffuseColor().GetSrcObject(0));
    ASSERT_NE(pLayered, nullptr);

    // The target is a second material with a fresh channel of the same name, "Diffuse", so the
    // layers compared below cannot be those of the exported channel.
    PaintedStandardMaterial cImported;
    cImported.SetName(QStringLiteral("Skin"));
    auto *pChannel = dynamic_cast<TextureChannel *>(ClassDesc::ByName(QStringLiteral("TextureChannel"))->CreateInstances(1));
    pChannel->SetName(QStringLiteral("Diffuse"));
    pChannel->SetMaterial(&cImported);
    cImported.m_aChannels.push_back(pChannel);
    PqxImportData cData;
    cData.m_pPqxScene = pRead;
    // Drops the lines logged by the export, so the check for an empty log covers the import alone.
    m_cLog.Clear();
    MaterialImporter::ImportLayeredTexture(pLayered, 0, &cImported, cData);
    EXPECT_TRUE(m_cLog.Text().isEmpty()) << m_cLog.Text().toStdString();
    EXPECT_FALSE(cData.m_bProblems);

    // The new channel starts with one layer of its own and the import adds three: 1 + 3 = 4.
    // Imported layer i is therefore found at index i + 1.
    ASSERT_EQ(pChannel->LayerCount(), 4u);
    // An imported layer is named after the exported layer with the tile added, so "Dark" from the
    // first tile comes back as "Dark_u1_v1".
    const QStringList aNames = {QStringLiteral("Diffuse Background_u1_v1"), QStringLiteral("Normal_u1_v1"),
                                QStringLiteral("Dark_u1_v1")};
    for (unsigned i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        auto *pLayer = dynamic_cast<TextureSet *>(pChannel->Layer(i + 1));
        auto *pExported = dynamic_cast<TextureSet *>(m_pChannel->Layer(i));
        EXPECT_EQ(pLayer->Name(), aNames[int(i)]);
        // Compared with the exported layer and not with fixed numbers; for i = 2 that means blend
        // mode 3 and transparency 0.5, as PaintedMesh set them.
        EXPECT_EQ(pLayer->BlendMode(), pExported->BlendMode());
        EXPECT_FLOAT_EQ(pLayer->Transparency(), pExported->Transparency());
        // The layer keeps its files by their name without the tile; the tile's own is read.
        EXPECT_TRUE(pLayer->FileName().startsWith(m_cTemp.filePath(QStringLiteral("after/"))))
            << pLayer->FileName().toStdString();
        // Cell (0, 0) is the tile that the material name gives as u1_v1, hence the reference
        // picture for u = 0 below.
        kalvex::Texture *pTile = pLayer->Tile(ChannelExportCell(0, 0), false);
        ASSERT_NE(pTile, nullptr);
        std::unique_ptr<Image> pPixels(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        // Copied as RGBA so that alpha is compared too. Nothing was mixed on the way out or back,
        // so no difference is allowed.
        pTile->CopyTo(pPixels.get(), true, nullptr, PixelDescriptor::eRGBA);
        EXPECT_EQ(PictureDifference(PictureOfImage(*pPixels), m_aPictures[{pExported, 0}]), 0);
    }
    pImporter->Destroy();
    pRead->Destroy(true, false);
}

} // namespace kalvex::test::pqxpaintedexport
