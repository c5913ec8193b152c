// The transfer functions on the graphics card: allocating the tiles of a new layout, copying
// layers between materials, and moving per-face paint to a new per-face layout against a
// processor reference of where each face's texels belong.
#include "TransferFixture.h"

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

struct TransferGL : testing::Test
{
    void SetUp() override { KALVEX_REQUIRE_GL_VIEW(); }
    ServiceFixture m_cServices;
};

const uint8_t *Texel(const std::vector<uint8_t> &aTexels, int iSize, int x, int y)
{
    return &aTexels[(size_t(y) * size_t(iSize) + size_t(x)) * 4];
}

std::vector<uint8_t> Filled(int iSize, std::array<uint8_t, 4> aColour)
{
    std::vector<uint8_t> aTexels(size_t(iSize) * size_t(iSize) * 4);
    for (size_t i = 0; i < aTexels.size(); i += 4)
        std::copy(aColour.begin(), aColour.end(), aTexels.begin() + std::ptrdiff_t(i));
    return aTexels;
}

} // namespace

TEST_F(TransferGL, NewTilesTakeTheirLayersFill)
{
    PaintMaterial cMaterial;
    TextureChannel *pChannel = cMaterial.AddChannel(QStringLiteral("Color"));
    auto *pBase = dynamic_cast<TextureSet *>(pChannel->BaseLayer());
    TextureSet *pPaint = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"));
    TextureSet *pMask = PaintMaterial::AddMask(pChannel, pPaint, QStringLiteral("Mask"));
    // Each pool has one allocated tile at (0, 0), of its own colour.
    std::vector<uint8_t> aBase = Filled(16, {90, 90, 90, 255});
    aBase[0] = 10, aBase[1] = 20, aBase[2] = 30, aBase[3] = 200;
    const std::pair<TextureSet *, std::vector<uint8_t>> aPools[] = {
        {pBase, aBase}, {pPaint, Filled(16, {1, 2, 3, 4})}, {pMask, Filled(16, {250, 250, 250, 250})}};
    for (const auto &[pPool, aTexels] : aPools)
    {
        Texture *pTile = pPool->Tile(UVCell(0, 0), true);
        pTile->Create(16, 16, 4, Image::e8integer);
        WriteTile(*pTile, aTexels);
    }
    QVector<AxisAlignedBoundingBox> aAreas = {UVCell(0, 0), UVCell(1, 0), UVCell(0, 1)};
    RecordedProgress cStatus;
    RecordedProgress::Lines() << QStringLiteral("Loading");
    EnsureNewTilesAllocated(&cMaterial.m_cMaterial, aAreas);

    const std::array<uint8_t, 4> aFills[] = {{10, 20, 30, 200}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (size_t p = 0; p < 3; ++p)
    {
        TextureSet *pPool = aPools[p].first;
        ASSERT_EQ(pPool->TileCount(), 3u) << p;
        EXPECT_EQ(ReadTile(*pPool->Tile(UVCell(0, 0), true)), aPools[p].second) << "allocated tiles stay, pool " << p;
        for (const AxisAlignedBoundingBox &cArea : {UVCell(1, 0), UVCell(0, 1)})
        {
            Texture *pTile = pPool->Tile(cArea, true);
            EXPECT_EQ(pTile->Width(), 16u);
            EXPECT_EQ(ReadTile(*pTile), Filled(16, aFills[p])) << "pool " << p;
        }
    }
    EXPECT_EQ(RecordedProgress::Lines().last(), QString()) << "the status line is cleared";
}

TEST_F(TransferGL, LayersAndMasksAreCopiedByNameIntoTheTargetChannel)
{
    PaintMaterial cSource(QStringLiteral("Skin"));
    PaintMaterial cTarget;
    TextureChannel *pFrom = cSource.AddChannel(QStringLiteral("Color"));
    cSource.AddChannel(QStringLiteral("Specular"));
    PaintMaterial::AddLayer(dynamic_cast<TextureChannel *>(cSource.m_cMaterial.m_aChannels[1]), QStringLiteral("Shine"),
                            QStringLiteral("<16,black,transparent,8,png>"));
    TextureSet *pPaint = PaintMaterial::AddLayer(pFrom, QStringLiteral("Paint"), QStringLiteral("<16,black,transparent,8,tif>"));
    pPaint->SetTransparency(0.5f);
    pPaint->SetVisible(false);
    pPaint->SetBlendMode(3);
    TextureSet *pMask = PaintMaterial::AddMask(pFrom, pPaint, QStringLiteral("Edges"));
    pMask->OwnPool()->SetFileName(QStringLiteral("<16,black,transparent,8,tif>"));
    TextureChannel *pTo = cTarget.AddChannel(QStringLiteral("Color"));
    QVector<AxisAlignedBoundingBox> aAreas = {UVCell(0, 0), UVCell(1, 0)};

    for (int iRun = 0; iRun < 2; ++iRun)
    {
        for (int i = 0; i < 2; ++i)
        {
            WriteTile(*pPaint->Tile(aAreas[i], true), NamedTexels(16, uint8_t(10 * iRun + i)));
            WriteTile(*pMask->Tile(aAreas[i], true), NamedTexels(16, uint8_t(100 + 10 * iRun + i)));
        }
        TransferPaintLayersToPtexMaterial(&cSource.m_cMaterial, &cTarget.m_cMaterial, 16, aAreas);

        ASSERT_EQ(pTo->LayerCount(), 2u) << "run " << iRun << ": found again by name";
        auto *pLayer = dynamic_cast<TextureSet *>(pTo->Layer(1));
        ASSERT_NE(pLayer, nullptr);
        EXPECT_EQ(pLayer->Node::Name(), QStringLiteral("Paint"));
        EXPECT_EQ(pLayer->FileName(), QStringLiteral("<16,black,transparent,8,tif>"));
        EXPECT_FLOAT_EQ(pLayer->Transparency(), 0.5f);
        EXPECT_FALSE(pLayer->Visible());
        EXPECT_EQ(pLayer->BlendMode(), 3);
        ASSERT_EQ(pLayer->Masks().ItemCount(), 1u) << "run " << iRun;
        TextureSet *pTargetMask = pLayer->Masks()[0];
        EXPECT_EQ(pTargetMask->Node::Name(), QStringLiteral("Edges"));
        EXPECT_EQ(pTargetMask->FileName(), QStringLiteral("<16,black,transparent, 8,tif>"));
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(ReadTile(*pLayer->Tile(aAreas[i], true)), NamedTexels(16, uint8_t(10 * iRun + i))) << iRun;
            EXPECT_EQ(ReadTile(*pTargetMask->Tile(aAreas[i], true)), NamedTexels(16, uint8_t(100 + 10 * iRun + i)))
                << iRun;
        }
    }
    // The source channel without a partner of its name changed nothing.
    EXPECT_EQ(cTarget.m_cMaterial.m_aChannels.size(), 1u);

    // Channels holding their bottom layers only move nothing.
    PaintMaterial cEmpty(QStringLiteral("Empty"));
    cEmpty.AddChannel(QStringLiteral("Color"));
    TransferPaintLayersToPtexMaterial(&cEmpty.m_cMaterial, &cTarget.m_cMaterial, 16, aAreas);
    EXPECT_EQ(pTo->LayerCount(), 2u);
}

namespace {

/// Where face texel (i, j) of a block of n × n texels in the new layout comes from in the old
/// one: both layouts are squares with corners in the order the start corner gives, so a
/// point of the face has the same affine coordinates along its edges from corner 0 in both.
std::pair<int, int> OldTexel(const FaceUVs &cOld, const FaceUVs &cNew, int iTile, int i, int j)
{
    const float p = (float(i) + 0.5f) / float(iTile);
    const float q = (float(j) + 0.5f) / float(iTile);
    const auto fLocal = [](const FaceUVs &c, float u, float v) {
        // u, v relative to the tile: solve c0 + a (c1 − c0) + b (c3 − c0) = (u, v).
        const float ax = c[1][0] - c[0][0], ay = c[1][1] - c[0][1];
        const float bx = c[3][0] - c[0][0], by = c[3][1] - c[0][1];
        const float d = ax * by - ay * bx;
        const float x = u - c[0][0], y = v - c[0][1];
        return std::pair{(x * by - y * bx) / d, (ax * y - ay * x) / d};
    };
    const float nu = std::floor((cNew[0][0] + cNew[2][0]) * 0.5f);
    const float nv = std::floor((cNew[0][1] + cNew[2][1]) * 0.5f);
    const auto [a, b] = fLocal(cNew, nu + p, nv + q);
    const float ou = cOld[0][0] + a * (cOld[1][0] - cOld[0][0]) + b * (cOld[3][0] - cOld[0][0]);
    const float ov = cOld[0][1] + a * (cOld[1][1] - cOld[0][1]) + b * (cOld[3][1] - cOld[0][1]);
    const float tu = std::floor((cOld[0][0] + cOld[2][0]) * 0.5f);
    const float tv = std::floor((cOld[0][1] + cOld[2][1]) * 0.5f);
    return {int(std::floor((ou - tu) * float(iTile))), int(std::floor((ov - tv) * float(iTile)))};
}

/// A per-face material with one paint layer and one mask whose tile (0, 0) holds named
/// texels, on a geometry whose lowest level is the old layout.
struct PtexScene
{
    PtexScene(const std::vector<FaceUVs> &aOld, int iTile, const QString &sMaterial = QStringLiteral("Skin (ptex)"))
        : m_cMaterial(sMaterial)
    {
        TextureChannel *pChannel = m_cMaterial.AddChannel(QStringLiteral("Color"));
        const QString sFile = QStringLiteral("<%1,black,transparent,8,png>").arg(iTile);
        m_pLayer = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"), sFile);
        m_pMask = PaintMaterial::AddMask(pChannel, m_pLayer, QStringLiteral("Mask"));
        m_pMask->OwnPool()->SetFileName(sFile);
        WriteTile(*m_pLayer->Tile(UVCell(0, 0), true), NamedTexels(iTile, 1));
        WriteTile(*m_pMask->Tile(UVCell(0, 0), true), NamedTexels(iTile, 2));
        m_cGeometry.SetMaterial(&m_cMaterial.m_cMaterial);
        m_pOld = LayoutLevel(aOld).release();
        m_cGeometry.AddLevel(m_pOld, false);
    }

    PaintMaterial m_cMaterial;
    TextureSet *m_pLayer = nullptr;
    TextureSet *m_pMask = nullptr;
    XGeometry m_cGeometry;
    XSubdivisionLevel *m_pOld = nullptr;
};

} // namespace

TEST_F(TransferGL, PerFacePaintFollowsItsFacesToTheNewLayout)
{
    constexpr int n = 64;
    constexpr float s = 0.25f;
    // Old: five 16 × 16 blocks in tile u1_v1, the last touching its upper and right edges.
    const std::vector<FaceUVs> aOld = {Square(0.0f, 0.0f, s, 0), Square(0.25f, 0.0f, s, 0), Square(0.0f, 0.25f, s, 0),
                                       Square(0.5f, 0.5f, s, 0), Square(0.75f, 0.75f, s, 0)};
    // New: moved within u1_v1 and into u2_v1, some turned (start corners 1, 2, 3), one
    // touching the upper and right edges of u2_v1.
    const std::vector<FaceUVs> aNew = {Square(1.5f, 0.25f, s, 0), Square(1.0f, 0.0f, s, 1), Square(0.5f, 0.0f, s, 2),
                                       Square(1.75f, 0.75f, s, 3), Square(0.0f, 0.75f, s, 0)};
    PtexScene cScene(aOld, n);
    auto pNew = LayoutLevel(aNew);
    RecordedProgress cProgress;
    BakeColorBetweenMeshesWithPtexUVLayout(cScene.m_pOld, pNew.get(), n, tfNearest);

    EXPECT_TRUE(RecordedProgress::Lines().contains(QStringLiteral("Baking Layers...")));
    EXPECT_TRUE(cProgress.m_pBar->IsFinished());
    EXPECT_EQ(cProgress.m_pBar->maximum(), 3 * 5) << "the layer twice and its mask, per face";
    EXPECT_EQ(cProgress.m_pBar->m_iLast, 2 * 5);

    for (const auto &[pPool, iName] : {std::pair{cScene.m_pLayer, 1}, std::pair{cScene.m_pMask, 2}})
    {
        const std::vector<uint8_t> aTiles[2] = {ReadTile(*pPool->Tile(UVCell(0, 0), true)),
                                                ReadTile(*pPool->Tile(UVCell(1, 0), true))};
        std::vector<std::vector<bool>> aCovered(2, std::vector<bool>(size_t(n) * n, false));
        for (size_t f = 0; f < aNew.size(); ++f)
        {
            const int t = int(std::floor((aNew[f][0][0] + aNew[f][2][0]) * 0.5f));
            const float fLowU = std::min({aNew[f][0][0], aNew[f][1][0], aNew[f][2][0], aNew[f][3][0]}) - float(t);
            const float fLowV = std::min({aNew[f][0][1], aNew[f][1][1], aNew[f][2][1], aNew[f][3][1]});
            const int x0 = int(std::lround(fLowU * n));
            const int y0 = int(std::lround(fLowV * n));
            for (int j = y0; j < y0 + 16; ++j)
                for (int i = x0; i < x0 + 16; ++i)
                {
                    aCovered[size_t(t)][size_t(j) * n + size_t(i)] = true;
                    const auto [ox, oy] = OldTexel(aOld[f], aNew[f], n, i, j);
                    const uint8_t *p = Texel(aTiles[t], n, i, j);
                    ASSERT_EQ(std::vector<int>({p[0], p[1], p[2], p[3]}), std::vector<int>({ox, oy, iName, 255}))
                        << "face " << f << " texel " << i << "," << j << " of tile " << t;
                }
        }
        for (int t = 0; t < 2; ++t)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    if (!aCovered[size_t(t)][size_t(j) * n + size_t(i)])
                    {
                        const uint8_t *p = Texel(aTiles[t], n, i, j);
                        ASSERT_EQ(p[0] + p[1] + p[2] + p[3], 0) << "between faces, tile " << t << " at " << i << "," << j;
                    }
    }
}

TEST_F(TransferGL, TrianglePairsMoveWithTheirBlocks)
{
    constexpr int n = 64;
    // Two triangles splitting a 32 × 32 block, moved by whole texels into the other tile;
    // corners on the upper and right edges of their tiles.
    const auto fPair = [](float u0, float v0) {
        const float s = 0.5f;
        return std::vector<FaceUVs>{FaceUVs{{{u0, v0}}, {{u0 + s, v0}}, {{u0, v0 + s}}},
                                    FaceUVs{{{u0 + s, v0}}, {{u0 + s, v0 + s}}, {{u0, v0 + s}}}};
    };
    const std::vector<FaceUVs> aOld = fPair(0.5f, 0.5f);
    const std::vector<FaceUVs> aNew = fPair(1.0f, 0.25f);
    PtexScene cScene(aOld, n);
    auto pNew = LayoutLevel(aNew);
    BakeColorBetweenMeshesWithPtexUVLayout(cScene.m_pOld, pNew.get(), n, tfNearest);

    const std::vector<uint8_t> aTile = ReadTile(*cScene.m_pLayer->Tile(UVCell(1, 0), true));
    // Every texel of the block, diagonal included, comes from the same place 32 texels to the
    // right and 16 up in the old tile; the source points fall between texel centres, so
    // nearest sampling may take either neighbour.
    for (int j = 16; j < 47; ++j)
        for (int i = 0; i < 31; ++i)
        {
            const uint8_t *p = Texel(aTile, n, i, j);
            ASSERT_LE(std::abs(p[0] - (i + 32)), 1) << i << "," << j;
            ASSERT_LE(std::abs(p[1] - (j + 16)), 1) << i << "," << j;
            ASSERT_EQ(p[2], 1) << i << "," << j;
        }
    const uint8_t *pOutside = Texel(aTile, n, 40, 40);
    EXPECT_EQ(pOutside[0] + pOutside[1] + pOutside[2] + pOutside[3], 0);
}

TEST_F(TransferGL, OnlyPerFaceMaterialsAreRelaidOut)
{
    const std::vector<FaceUVs> aOld = {Square(0.0f, 0.0f, 0.5f, 0)};
    PtexScene cScene(aOld, 16, QStringLiteral("Skin"));
    auto pNew = LayoutLevel({Square(0.5f, 0.5f, 0.5f, 2)});
    const std::vector<uint8_t> aBefore = ReadTile(*cScene.m_pLayer->Tile(UVCell(0, 0), true));
    RecordedProgress cProgress;
    BakeColorBetweenMeshesWithPtexUVLayout(cScene.m_pOld, pNew.get(), 16, tfNearest);
    EXPECT_EQ(ReadTile(*cScene.m_pLayer->Tile(UVCell(0, 0), true)), aBefore);
    EXPECT_TRUE(RecordedProgress::Lines().isEmpty());
}
