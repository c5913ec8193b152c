// The default material of a scene with the paint layer plug-in: its "Diffuse" channel shows a
// painted layer on a quad in the 3D view, tiles unload and load again, and the scene file
// keeps the channel with its layers and tiles without a second "Diffuse" after the load.
#include "../../render/sceneview/SceneViewFixture.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "StandardMaterial/KVStandardMaterial.h"

#include "Material.h"
#include "Texture.h"
#include "foundation/DataDirectory.h"
#include "interaction/MaterialAssignment.h"
#include "objectmodel/XStream.h"
#include "render/SceneView.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Turns a tile's column and row into the unit square of UV space it covers, flat in z: Cell(1, 0)
// runs from (1, 0, 0) to (2, 1, 0). The tests name tiles by this area.
AxisAlignedBoundingBox Cell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

// Walks the process-wide node list, not one scene or material, so a second "Diffuse" is counted
// even if no material refers to it. Nodes of every scene alive at the time add to the result.
unsigned DiffuseChannelNodes()
{
    unsigned iCount = 0;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (dynamic_cast<TextureChannel *>(pNode) && pNode->Name() == QLatin1String("Diffuse"))
            ++iCount;
    return iCount;
}

/// The quad of the view fixture under the default material, a paint layer in red on its
/// "Diffuse" channel.
struct PaintedQuad
{
    // The old data folder is stored in the initialiser list, before the body replaces it. The view
    // fixture is built even earlier, being the first member.
    PaintedQuad() : f(128, 128), sDataFolder(detail::DataDirectory())
    {
        // The mixer reads its shader files from the build's output.
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        // The linked plug-ins' classes, kept by naming them.
        [[maybe_unused]] const ClassDesc *volatile pChannelClass = TextureChannel::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pMaterialClass = KVStandardMaterial::StaticClass();
        // The tests judge the picture by its centre pixel, so no grid may be drawn there.
        f.m_pView->m_bShowGrid = false;
        f.m_cScene.m_pScene->CreateDefaultMaterial();
        pMaterial = f.m_cScene.m_pScene->Material(0);
        pGeometry = f.AddSquare(2, 200.0f);
        // The side length must match that of AddSquare above. The tests expect the quad to use the
        // single tile (0, 0).
        GiveSquareUVs(*pGeometry->GetLowestLevel(), 200.0f);
        pGeometry->SetMaterial(pMaterial);
    }
    // Null when slot 0 is not a TextureChannel. AddRedLayer() dereferences the result unchecked,
    // so the first test asserts it before adding layers.
    TextureChannel *Channel() const { return dynamic_cast<TextureChannel *>(pMaterial->Texture(0)); }
    // Adds the layer through the channel, above the layers already there; callers use the pointer
    // but don't delete it. The scene file test relies on the 64-texel width, the red colour and
    // the name "Red" set here.
    TextureSet *AddRedLayer()
    {
        auto *pLayer = dynamic_cast<TextureSet *>(Channel()->CreateLayer());
        pLayer->SetFileName(QStringLiteral("<64,red,opaque,8>"));
        pLayer->SetName(QStringLiteral("Red"));
        return pLayer;
    }
    // Runs before the members are destroyed, so the view fixture is already torn down under the
    // previous data folder, and later tests find that folder again.
    ~PaintedQuad() { detail::SetDataDirectory(sDataFolder); }
    // Draws the whole view anew before reading, so that each call reflects the layers and tiles as
    // they are now. Pixel (64, 64) is the middle of the 128 × 128 view.
    QRgb Centre()
    {
        f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
        return f.Paint().pixel(64, 64);
    }

    // Declared first and therefore destroyed last: the material and geometry pointers below refer
    // to objects of its scene and own nothing.
    ViewFixture f;
    QString sDataFolder;
    Material *pMaterial = nullptr;
    XGeometry *pGeometry = nullptr;
};

// The bounds are wide because a drawn pixel need not have the layer's exact colour: (180, 10, 10)
// passes, while a light gray (180, 180, 180) fails on green and blue.
bool IsRed(QRgb iPixel)
{
    return qRed(iPixel) > 100 && qGreen(iPixel) < 30 && qBlue(iPixel) < 30;
}

} // namespace

TEST(DefaultMaterialChannel, APaintedLayerShowsOnTheQuadAndItsTileUnloads)
{
    KALVEX_REQUIRE_VIEW();
    PaintedQuad q;
    ASSERT_EQ(q.pMaterial->Name(), QStringLiteral("Default Material"));
    ASSERT_EQ(q.pMaterial->TextureCount(), std::size(KVStandardMaterial::s_aChannelNames));
    ASSERT_NE(q.Channel(), nullptr);
    EXPECT_EQ(q.Channel()->Name(), QStringLiteral("Diffuse"));
    // The one layer is the empty base, which puts the first added layer at index 1.
    EXPECT_EQ(q.Channel()->LayerCount(), 1u);
    EXPECT_EQ(q.Channel()->GetMaterial(), q.pMaterial);
    EXPECT_FALSE(q.pMaterial->IsTCNeeded()) << "an empty channel asks for no UVs";
    const QRgb iPlain = q.Centre();
    // Shows that the unpainted quad fails the red test, without which the later checks for red
    // would prove nothing.
    EXPECT_FALSE(IsRed(iPlain));

    TextureSet *pRed = q.AddRedLayer();
    EXPECT_TRUE(q.pMaterial->IsTCNeeded());
    EXPECT_TRUE(IsRed(q.Centre())) << std::hex << q.Centre();
    ASSERT_EQ(q.pMaterial->TextureTileCount(), 1u);
    EXPECT_EQ(Material::TileCell(q.pMaterial->TextureTileArea(0)), std::make_pair(0, 0));

    // Unloading the tile moves the tiles of every layer to memory; the quad shows no paint.
    q.pMaterial->SetTextureTileLive(Cell(0, 0), false, 0);
    EXPECT_FALSE(q.pMaterial->IsTextureTileLive(Cell(0, 0)));
    // Unloading is per cell: the neighbour, for which this quad has no tile, still reports live.
    EXPECT_TRUE(q.pMaterial->IsTextureTileLive(Cell(1, 0)));
    Texture *pTile = pRed->OwnPool()->Tile(0u);
    ASSERT_NE(pTile, nullptr);
    EXPECT_FALSE(pTile->IsLive());
    // Location 2 is off the graphics card, location 1 on it, as the check after the reload shows.
    EXPECT_EQ(pTile->Location(), 2u);
    EXPECT_FALSE(IsRed(q.Centre()));

    q.pMaterial->SetTextureTileLive(Cell(0, 0), true, 0);
    // The pointer taken while the tile was unloaded is used again: loading brings back the same
    // Texture object.
    EXPECT_TRUE(pTile->IsLive());
    EXPECT_EQ(pTile->Location(), 1u);
    EXPECT_TRUE(IsRed(q.Centre()));
}

TEST(DefaultMaterialChannel, ANewTransparentLayerOverTheEmptyBaseKeepsTheSurfaceColour)
{
    KALVEX_REQUIRE_VIEW();
    PaintedQuad q;
    // The reference colour has to be read before any layer is added.
    const QRgb iPlain = q.Centre();
    auto *pLayer = dynamic_cast<TextureSet *>(q.Channel()->CreateLayer());
    ASSERT_NE(pLayer, nullptr);
    pLayer->SetFileName(QStringLiteral("<64,black,transparent,8,png>"));
    pLayer->SetName(QStringLiteral("Paint Layer 1"));
    // The empty base stands for white: nothing painted yet, the quad keeps its colour.
    const QRgb iCentre = q.Centre();
    // Each colour component may differ by 2 of 255, which leaves room for rounding in the mixer
    // and the view.
    EXPECT_LE(std::abs(qRed(iCentre) - qRed(iPlain)), 2) << std::hex << iCentre << " " << iPlain;
    EXPECT_LE(std::abs(qGreen(iCentre) - qGreen(iPlain)), 2);
    EXPECT_LE(std::abs(qBlue(iCentre) - qBlue(iPlain)), 2);
    // Comparing with the plain colour alone would also pass if both pictures were black.
    EXPECT_GT(qRed(iCentre), 40) << "not black";
    auto *pSecond = dynamic_cast<TextureSet *>(q.Channel()->CreateLayer());
    pSecond->SetFileName(QStringLiteral("<64,black,transparent,8,png>"));
    const QRgb iTwo = q.Centre();
    EXPECT_LE(std::abs(qRed(iTwo) - qRed(iPlain)), 2) << std::hex << iTwo << " with a second transparent layer";

    // Paint above it still shows.
    q.AddRedLayer();
    EXPECT_TRUE(IsRed(q.Centre())) << std::hex << q.Centre();
}

TEST(DefaultMaterialChannel, SceneFileKeepsTheChannelItsLayersAndTilesOnce)
{
    KALVEX_REQUIRE_VIEW();
    PaintedQuad q;
    // Braced initialisers run from left to right, so the base is fetched before the red layer is
    // added. The order matches layers 0 and 1 of the file.
    TextureSet *pLayers[2] = {dynamic_cast<TextureSet *>(q.Channel()->BaseLayer()), q.AddRedLayer()};
    q.f.m_pView->makeCurrent();
    // Passing true has a missing tile made, which needs the current context. Both layers get one,
    // so that the file has a tile to keep for each.
    for (TextureSet *pLayer : pLayers)
        ASSERT_NE(pLayer->Tile(Cell(0, 0), true), nullptr);
    q.f.m_pView->doneCurrent();
    const QString sFile = QDir(q.f.m_cScene.m_cTemp.path()).filePath(QStringLiteral("painted.kvx"));
    ASSERT_TRUE(q.f.m_cScene.m_pScene->Save(sFile));
    // Pins the count before loading; the 2 expected further down is this channel plus the loaded
    // one.
    ASSERT_EQ(DiffuseChannelNodes(), 1u);

    // The file read back as the scene loader reads it, beside the scene on show.
    q.f.m_pView->makeCurrent();
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Node> pRead(cStream.ReadPointer());
    ASSERT_TRUE(cStream.IsValid());
    auto *pScene = dynamic_cast<XScene *>(pRead.get());
    ASSERT_NE(pScene, nullptr);
    // A count of 3 would mean that a "Diffuse" made with the new material stayed alive beside the
    // one read from the file.
    EXPECT_EQ(DiffuseChannelNodes(), 2u) << "the loaded material has its own channel only";
    ASSERT_EQ(pScene->MaterialCount(), 1u);
    Material *pMaterial = pScene->Material(0);
    ASSERT_EQ(pMaterial->TextureCount(), std::size(KVStandardMaterial::s_aChannelNames));
    auto *pChannel = dynamic_cast<TextureChannel *>(pMaterial->Texture(0));
    ASSERT_NE(pChannel, nullptr);
    EXPECT_EQ(pChannel->Name(), QStringLiteral("Diffuse"));
    EXPECT_EQ(pChannel->GetMaterial(), pMaterial);
    ASSERT_EQ(pChannel->LayerCount(), 2u);
    auto *pRed = dynamic_cast<TextureSet *>(pChannel->Layer(1));
    EXPECT_EQ(pRed->Node::Name(), QStringLiteral("Red"));
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(dynamic_cast<TextureSet *>(pChannel->Layer(i))->TileCount(), 1u) << "layer " << i;
    Texture *pTile = pRed->Tile(0u);
    ASSERT_NE(pTile, nullptr);
    ASSERT_EQ(pTile->Width(), 64u);
    // The texels are read while the context is still current. Entries 0 and 1 are the red and
    // green of the first texel: 255 and 0 for opaque red.
    const std::vector<uint8_t> aTexels = TexturePixels(*pTile);
    EXPECT_EQ(aTexels[0], 255);
    EXPECT_EQ(aTexels[1], 0);
    // Tiles are counted by cell, not by layer: both layers have a tile at (0, 0), yet the material
    // reports one.
    EXPECT_EQ(pMaterial->TextureTileCount(), 1u);
    q.f.m_pView->doneCurrent();
}

namespace {

// Counts channels of any name in the whole process. The test compares the result with an earlier
// count, so channels left from elsewhere don't matter.
unsigned ChannelNodesInProcess()
{
    unsigned iCount = 0;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        iCount += dynamic_cast<TextureChannel *>(pNode) ? 1 : 0;
    return iCount;
}

} // namespace

TEST(DefaultMaterialChannel, ANewMaterialHasEveryPaintChannelEmptyAndASavedOneKeepsItsOwn)
{
    [[maybe_unused]] const ClassDesc *volatile pChannelClass = TextureChannel::StaticClass();
    const unsigned iBefore = ChannelNodesInProcess();
    // In slot order: entry i is the name expected of the material's texture i.
    const char *const aNames[] = {"Diffuse", "Bump Map", "Normal Map", "Incandescence", "Opacity",
                                  "Vector Displacement Map", "Specular", "Gloss", "Reflection Mask"};
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("diffuse-only.kvx"));
    {
        std::unique_ptr<Node> pNode(KVStandardMaterial::StaticClass()->CreateInstances(1));
        auto *pMaterial = dynamic_cast<KVStandardMaterial *>(pNode.get());
        ASSERT_NE(pMaterial, nullptr);
        ASSERT_EQ(pMaterial->TextureCount(), std::size(aNames));
        for (unsigned i = 0; i < std::size(aNames); ++i)
        {
            SCOPED_TRACE(aNames[i]);
            auto *pChannel = dynamic_cast<TextureChannel *>(pMaterial->Texture(i));
            ASSERT_NE(pChannel, nullptr);
            EXPECT_EQ(pChannel->Name(), QLatin1String(aNames[i]));
            EXPECT_EQ(pChannel->LayerCount(), 1u);
            EXPECT_EQ(pChannel->RenderMode(), 0u) << "nothing to draw or export yet";
            EXPECT_EQ(pChannel->GetMaterial(), pMaterial);
        }
        EXPECT_FALSE(pMaterial->IsTCNeeded());
        EXPECT_EQ(pMaterial->TextureTileCount(), 0u);

        // A material saved when it had only its "Diffuse" channel.
        while (pMaterial->TextureCount() > 1)
            delete dynamic_cast<TreeNode *>(pMaterial->Texture(1));
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(pMaterial);
        // The stream is closed before the same file is opened for reading.
        ASSERT_TRUE(cStream.Close());
    }
    // The block has destroyed the material with its remaining channel, so the count below measures
    // only what loading creates.
    ASSERT_EQ(ChannelNodesInProcess(), iBefore);
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Node> pRead(cStream.ReadPointer());
    ASSERT_TRUE(cStream.IsValid());
    auto *pMaterial = dynamic_cast<KVStandardMaterial *>(pRead.get());
    ASSERT_NE(pMaterial, nullptr);
    ASSERT_EQ(pMaterial->TextureCount(), 1u) << "the file's channels, none made for a new material";
    EXPECT_EQ(pMaterial->Texture(0)->Name(), QStringLiteral("Diffuse"));
    EXPECT_EQ(ChannelNodesInProcess(), iBefore + 1);
    // Such a material still gets its per-face copy, a new instance with every channel.
    std::unique_ptr<Material> pCopy(GUI::PtexMaterialCopy(pMaterial));
    ASSERT_NE(pCopy, nullptr);
    // The copy has all nine channels although its source has one, so the count comes from the new
    // instance and not from the file.
    EXPECT_EQ(pCopy->TextureCount(), std::size(aNames));
    EXPECT_EQ(pCopy->Texture(0)->Name(), QStringLiteral("Diffuse"));
}
