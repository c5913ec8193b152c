// The UV-tile texture channel exporter without the graphics card: tile names and areas, the
// names of texture files, the textures kept per tile, and the UV-tile material exporter's
// records with the channel exporters it hands out.
#include "ChannelExportFixture.h"

#include "PqxBridge/Exporters/MaterialExporter.h"
#include "PqxBridge/Exporters/TextureChannelExporter.h"
#include "PqxBridge/Exporters/TextureFileNames.h"
#include "PqxBridge/Exporters/TileSuffix.h"

#include "StandardMaterial/KVStandardMaterial.h"

#include "geometry/KPqxMaterials.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test::pqxuvtiles {

namespace {

// The z range is fixed at 0 to 1, the range SetArea() gives a widened area, so an area built here
// from whole tile borders can be compared directly with an exporter's Area().
AxisAlignedBoundingBox UVArea(float fLowU, float fLowV, float fHighU, float fHighV)
{
    return AxisAlignedBoundingBox(Vector(fLowU, fLowV, 0.0f), Vector(fHighU, fHighV, 1.0f));
}

/// The standard material with the number of texture tiles the test gives.
class TiledTestMaterial : public KVStandardMaterial
{
public:
    // Lets a test choose between the plain material name (1 tile) and names with a tile suffix (2
    // tiles) without building any textures.
    unsigned TextureTileCount() const override { return m_iTiles; }
    unsigned m_iTiles = 1;
};

} // namespace

TEST(TextureChannelExporter, TileSuffixAndAreaFollowTheTilesCountedFromOne)
{
    struct SuffixCase
    {
        float u, v;
        const char *pSuffix;
    };
    // Tiles from 0 upwards are the floor plus one, so 0.5 gives u1 and exactly 1.0 already gives
    // u2. Below 0 the floor is used as it is: -0.5 gives u-1 and -1.5 gives u-2. There is no tile
    // 0, and rounding towards zero would put -0.5 and 0.5 into the same tile.
    for (const SuffixCase &c : std::vector<SuffixCase>{{0.5f, 0.5f, "_u1_v1"},
                                                       {1.5f, 0.2f, "_u2_v1"},
                                                       {1.0f, 0.0f, "_u2_v1"},
                                                       {-0.5f, 0.5f, "_u-1_v1"},
                                                       {-1.5f, 0.0f, "_u-2_v1"}})
    {
        EXPECT_EQ(TileSuffix(c.u, c.v), QLatin1String(c.pSuffix)) << c.u << "," << c.v;
        kalvex::TextureChannelExporter cExporter;
        // An area without size still has to land on its tile. The suffix is then taken from the
        // widened area's low corner, so -1.5 becomes -2 and must still give u-2.
        cExporter.SetArea(UVArea(c.u, c.v, c.u, c.v));
        EXPECT_EQ(TileSuffix(cExporter.Area().low.x, cExporter.Area().low.y), QLatin1String(c.pSuffix));
    }
    kalvex::TextureChannelExporter cExporter;
    // The area grows outwards to whole tiles: the low corner 0.2, 0.3 goes down to 0, 0 and the
    // high corner 1.4, 0.9 goes up to 2, 1. A texture area therefore may span more than one tile.
    cExporter.SetArea(UVArea(0.2f, 0.3f, 1.4f, 0.9f));
    EXPECT_EQ(cExporter.Area(), AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(2, 1, 1)));

    const AxisAlignedBoundingBox cSecond = UVArea(1, 0, 2, 1);
    // The suffix comes from the area's low corner, here 1, 0, and goes before the last dot of the
    // file name. Without an extension it is appended, and a dot in a folder name, as in
    // maps.old/wall, does not count as the start of one.
    EXPECT_EQ(InsertTileSuffix(QStringLiteral("maps/wall.tif"), cSecond), QStringLiteral("maps/wall_u2_v1.tif"));
    EXPECT_EQ(InsertTileSuffix(QStringLiteral("a.b.png"), cSecond), QStringLiteral("a.b_u2_v1.png"));
    EXPECT_EQ(InsertTileSuffix(QStringLiteral("wall"), cSecond), QStringLiteral("wall_u2_v1"));
    EXPECT_EQ(InsertTileSuffix(QStringLiteral("maps.old/wall"), cSecond), QStringLiteral("maps.old/wall_u2_v1"));
}

TEST(TextureChannelExporter, FileNamePartsStayInsideTheirFolder)
{
    struct ExtensionCase
    {
        const char *pDescription;
        const char *pExtension;
    };
    // The extension is the fifth field between the commas, and a missing closing bracket does not
    // spoil it. A field that is absent, empty or holds path characters falls back to png, so a
    // description cannot lead the file name into another folder.
    for (const ExtensionCase &c : std::vector<ExtensionCase>{{"<1024,black,transparent,8,png>", "png"},
                                                             {"<512,white,opaque,32,exr>", "exr"},
                                                             {"<512,white,opaque,16,tif", "tif"},
                                                             {"<512,white,opaque,8>", "png"},
                                                             {"<512,white,opaque,8,>", "png"},
                                                             {"<512,white,opaque,8,../x>", "png"},
                                                             {"", "png"}})
        EXPECT_EQ(DescriptionExtension(QLatin1String(c.pDescription)), QLatin1String(c.pExtension))
            << c.pDescription;
    EXPECT_EQ(FormatExtension(0), QStringLiteral("png"));
    EXPECT_EQ(FormatExtension(2), QStringLiteral("tif"));
    EXPECT_EQ(FormatExtension(3), QStringLiteral("exr"));
    // A format number without an extension of its own gives png rather than an empty extension.
    EXPECT_EQ(FormatExtension(7), QStringLiteral("png"));
    // Slash, backslash, colon and tab are each replaced by one underscore, so the part keeps its
    // length and cannot open a new folder.
    EXPECT_EQ(FileNamePart(QStringLiteral("a/b\\c:d\te")), QStringLiteral("a_b_c_d_e"));
    // The names for the current and the parent folder become a single underscore as a whole. Two
    // dots inside a longer name, as in Skin..2, are harmless and stay.
    EXPECT_EQ(FileNamePart(QStringLiteral("..")), QStringLiteral("_"));
    EXPECT_EQ(FileNamePart(QStringLiteral(".")), QStringLiteral("_"));
    EXPECT_EQ(FileNamePart(QStringLiteral("Skin..2")), QStringLiteral("Skin..2"));
}

TEST(PaintLayerFlattening, TheCompositeTakesTheLargestTileAndTheDeepestFormat)
{
    // Each row is a layer's size, its format and its description. The largest size and the highest
    // format below 8 sit in different layers, so the result cannot come from copying a single
    // layer.
    SizedTestLayer aLayers[] = {{64, 0, QStringLiteral("<64,black,transparent,8,png>")},
                                {4096, 0, QStringLiteral("<4096,black,transparent,8,png>")},
                                {512, 4, QStringLiteral("<512,black,transparent,32,exr>")},
                                {2048, 1, QStringLiteral("<2048,black,transparent,16,tif>")},
                                {8192, 9, QStringLiteral("<8192,black,transparent,8,png>")}};
    // The null entry stands for an empty place in the list and must be skipped. The 8192 layer is
    // left out here so that 4096 is the largest size.
    const std::vector<Layer *> aList = {&aLayers[0], nullptr, &aLayers[1], &aLayers[2], &aLayers[3]};
    const AxisAlignedBoundingBox cTile = UVArea(0, 0, 1, 1);
    kalvex::TextureChannelExporterBase::FlattenFormat cInfo = kalvex::TextureChannelExporterBase::LayerTileInfo(aList, cTile);
    EXPECT_EQ(cInfo.m_iWidth, 4096u);
    EXPECT_EQ(cInfo.m_iHeight, 4096u);
    // Format 4 comes from the 512 layer and brings its exr along. The 2048 layer comes later in
    // the list but has the lower format 1, so its tif does not replace it.
    EXPECT_EQ(cInfo.m_iFormat, 4);
    EXPECT_EQ(cInfo.m_sExtension, QStringLiteral("exr"));

    // Of one format the later layer names the extension; formats of 8 and above count only by size.
    SizedTestLayer cFile(16, 0, QStringLiteral("maps/wall.tif"));
    // Three layers share the work: the 64 layer starts with format 0 and png, the file of the same
    // format 0 changes the extension to tif, and the 8192 layer with format 9 raises the width but
    // leaves format and extension alone.
    cInfo = kalvex::TextureChannelExporterBase::LayerTileInfo({&aLayers[0], &cFile, &aLayers[4]}, cTile);
    EXPECT_EQ(cInfo.m_sExtension, QStringLiteral("tif"));
    EXPECT_EQ(cInfo.m_iFormat, 0);
    EXPECT_EQ(cInfo.m_iWidth, 8192u);

    // Hidden layers count for nothing, neither by size nor by format. With none left the size is 0
    // by 0 and the extension is the default png, which a caller can tell from a real composite by
    // the size.
    for (SizedTestLayer &cLayer : aLayers)
        cLayer.SetVisible(false);
    cInfo = kalvex::TextureChannelExporterBase::LayerTileInfo(aList, cTile);
    EXPECT_EQ(cInfo.m_iWidth, 0u);
    EXPECT_EQ(cInfo.m_iHeight, 0u);
    EXPECT_EQ(cInfo.m_sExtension, QStringLiteral("png"));
}

using TextureChannelExporterTiles = ChannelExportFixture;

TEST_F(TextureChannelExporterTiles, TexturesAreKeptPerTileAndTheContextKeepsOneExporterPerChannel)
{
    TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Diffuse"), 1);
    ASSERT_NE(pChannel, nullptr);
    kalvex::TextureChannelExporter *pExporter = m_pContext->TextureChannelExporterFor(pChannel);
    ASSERT_NE(pExporter, nullptr);
    // Asking again must give the same object, because the exporter carries state between calls:
    // the area last set and the textures kept per tile.
    EXPECT_EQ(m_pContext->TextureChannelExporterFor(pChannel), pExporter);
    EXPECT_EQ(m_pContext->MaterialExporterFor(pChannel), nullptr) << "another kind for the same node";
    // The first request decides which kind of exporter belongs to a node. The material is claimed
    // as a material here, so the request for a channel exporter below gets null instead of an
    // object of the wrong type.
    m_pContext->MaterialExporterFor(&m_cMaterial);
    EXPECT_EQ(m_pContext->TextureChannelExporterFor(&m_cMaterial), nullptr);

    auto *pFirst = pqxsdk_2012_0::KPqxFileTexture::Create(m_pScene, "first");
    pExporter->SetArea(UVArea(0.2f, 0.2f, 0.4f, 0.4f));
    // Setting a texture fills an existing entry for the current tile but does not create one. The
    // texture is dropped here, and the tile list stays empty.
    pExporter->SetTexture(QStringLiteral("Diffuse"), pFirst);
    EXPECT_EQ(pExporter->Texture(QStringLiteral("Diffuse")), nullptr) << "no entry for the tile yet";
    EXPECT_TRUE(pExporter->Tiles().isEmpty());
}

using MaterialExporterTiles = ChannelExportFixture;

TEST_F(MaterialExporterTiles, OneSdkMaterialPerTileInTheOrderMet)
{
    struct Face
    {
        AxisAlignedBoundingBox m_cArea;
        unsigned m_iIndex;
    };
    struct TileCase
    {
        const char *pTrace;
        unsigned m_iTiles;
        std::vector<Face> m_aFaces;
        QStringList m_aNames;
    };
    // Each face lists its area and the record index it must get. Faces of a tile met before reuse
    // its record: in "two tiles" the third face returns to index 0. The face spanning u 0.5 to 1.5
    // is named after its low u, and the next face, at u 1.2 to 1.4, falls inside that span and
    // makes no second record.
    const std::vector<TileCase> aCases = {
        {"one tile", 1, {{UVArea(0.1f, 0.1f, 0.2f, 0.2f), 0}, {UVArea(0.5f, 0.6f, 0.9f, 0.7f), 0}}, {"Skin"}},
        {"two tiles",
         2,
         {{UVArea(1.2f, 0.1f, 1.4f, 0.3f), 0}, {UVArea(0.2f, 0.1f, 0.4f, 0.3f), 1}, {UVArea(1.5f, 0.5f, 1.6f, 0.6f), 0}},
         {"Skin_u2_v1", "Skin_u1_v1"}},
        {"spanning two tiles", 2, {{UVArea(0.5f, 0.1f, 1.5f, 0.3f), 0}, {UVArea(1.2f, 0.1f, 1.4f, 0.3f), 0}},
         {"Skin_u1_v1"}},
        // The material takes the face's maximum v: a corner on the tile's upper border.
        {"upper border", 2, {{UVArea(0.2f, 0.1f, 0.4f, 1.0f), 0}}, {"Skin_u1_v2"}},
    };
    for (const TileCase &c : aCases)
    {
        SCOPED_TRACE(c.pTrace);
        // A new context per case keeps exporters and records of the previous case out, which
        // matters because exporters are looked up by node and the local material may get the same
        // address again. The new context has no scene until it is set.
        m_pContext.reset(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
        m_pContext->m_pScene = m_pScene;
        TiledTestMaterial cMaterial;
        cMaterial.SetName(QStringLiteral("Skin"));
        cMaterial.m_iTiles = c.m_iTiles;
        kalvex::MaterialExporter *pExporter = m_pContext->MaterialExporterFor(&cMaterial);
        ASSERT_NE(pExporter, nullptr);
        for (const Face &cFace : c.m_aFaces)
        {
            // No case expects 99, so an index the exporter failed to write shows up in the
            // comparison below.
            unsigned iIndex = 99;
            MaterialPlacement cPlacement;
            cPlacement.m_cArea = cFace.m_cArea;
            pqxsdk_2012_0::KPqxObject *pMaterial =
                pExporter->ExportMaterial(&cMaterial, m_pContext.get(), cPlacement, &iIndex);
            EXPECT_EQ(iIndex, cFace.m_iIndex);
            ASSERT_NE(pMaterial, nullptr);
            EXPECT_EQ(pMaterial, pExporter->Records()[iIndex].m_pMaterial);
        }
        QStringList aNames;
        // Reading the names in record order checks both the number of materials made and the order
        // in which the tiles were first met.
        for (uint32_t i = 0; i < pExporter->Records().ItemCount(); ++i)
            aNames << QString::fromUtf8(pExporter->Records()[i].m_pMaterial->GetName());
        EXPECT_EQ(aNames, c.m_aNames);
    }
}

TEST_F(MaterialExporterTiles, AFailedMaterialKeepsItsRecordAndANodeOfAnotherKindMakesNone)
{
    TiledTestMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Skin"));
    kalvex::MaterialExporter cExporter;
    MaterialPlacement cPlacement;
    cPlacement.m_cArea = UVArea(0.2f, 0.2f, 0.4f, 0.4f);
    unsigned iIndex = 99;
    // A texture channel is passed where a material is expected. The call must return null before
    // it touches the records or the index, which keeps its 99.
    EXPECT_EQ(cExporter.ExportMaterial(m_cMaterial.Texture(0), m_pContext.get(), cPlacement, &iIndex), nullptr);
    EXPECT_EQ(cExporter.Records().ItemCount(), 0u) << "no material, no record";
    EXPECT_EQ(iIndex, 99u);

    // Without a scene no SDK material can be made; the tile is not tried again.
    m_pContext->m_pScene = nullptr;
    EXPECT_EQ(cExporter.ExportMaterial(&cMaterial, m_pContext.get(), cPlacement, &iIndex), nullptr);
    ASSERT_EQ(cExporter.Records().ItemCount(), 1u);
    EXPECT_EQ(iIndex, 0u);
    // The scene is back, so a second attempt could succeed. Null is still expected because the
    // tile's record already exists and is returned with its empty material; the index 99 is set
    // again to prove that 0 is written on this path too.
    m_pContext->m_pScene = m_pScene;
    iIndex = 99;
    EXPECT_EQ(cExporter.ExportMaterial(&cMaterial, m_pContext.get(), cPlacement, &iIndex), nullptr);
    EXPECT_EQ(iIndex, 0u);
    EXPECT_EQ(cExporter.Records().ItemCount(), 1u);
}

TEST_F(MaterialExporterTiles, ChannelExportersAreSetToTheTileOfTheLatestNewRecord)
{
    TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Diffuse"), 1);
    ASSERT_NE(pChannel, nullptr);
    kalvex::MaterialExporter cExporter;
    MaterialPlacement cPlacement;
    cPlacement.m_cArea = UVArea(1.2f, 0.2f, 1.4f, 0.4f);
    *PqxExportPreferences::s_cSendPaintLayers->m_pAttribute = false;
    // A caller that does not need the record index may pass null. This export has to come first,
    // since the new record's tile is what the channel exporter is set to below.
    cExporter.ExportMaterial(&m_cMaterial, m_pContext.get(), cPlacement, nullptr);
    auto *pChannelExporter = dynamic_cast<kalvex::TextureChannelExporter *>(cExporter.ChannelExporter(pChannel, m_pContext.get()));
    ASSERT_NE(pChannelExporter, nullptr);
    EXPECT_EQ(pChannelExporter, m_pContext->TextureChannelExporterFor(pChannel));
    // The face covers u 1.2 to 1.4 and v 0.2 to 0.4, and the channel exporter gets the whole tile
    // around it, u 1 to 2 and v 0 to 1.
    EXPECT_EQ(pChannelExporter->Area(), UVArea(1, 0, 2, 1));
    m_pContext->MeshExporterFor(&m_cMaterial);
    TextureChannel *pOther = AddPaintChannel(QStringLiteral("Specular"), 1);
    // Claims the channel for a material exporter first, so the lookup of a channel exporter has no
    // fitting object to return and must give null.
    m_pContext->MaterialExporterFor(pOther);
    EXPECT_EQ(cExporter.ChannelExporter(pOther, m_pContext.get()), nullptr);
}

} // namespace kalvex::test::pqxuvtiles
