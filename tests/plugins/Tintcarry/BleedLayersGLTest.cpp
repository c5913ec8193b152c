// The edge bleed of every paint layer on the graphics card: covered texels stay, every other
// texel takes the colour a plain whole-tile dilation in the neighbour order gives, which is a
// colour of a covered texel at the smallest chessboard distance.
#include "TransferFixture.h"

#include "UVCoverage.h"
#include "support/paint/PlainDilation.h"

#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Side of the square tiles in texels, shared by the masks, the noise and the texture descriptions,
// so that one index formula fits all the buffers.
constexpr int s_iSize = 64;

/// The texels whose centres a face of the level with its centroid in the tile covers.
std::vector<uint8_t> CoveredTexels(const Mesh &cMesh, int tu, int tv)
{
    // One byte per texel, row after row; 1 marks a covered texel and 0 the rest.
    std::vector<uint8_t> aMask(size_t(s_iSize) * s_iSize, 0);
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned k = bQuads ? 4 : 3;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        float p[4][2];
        float cu = 0, cv = 0;
        for (unsigned i = 0; i < k; ++i)
        {
            const TC &t = bQuads ? cMesh.QuadVertexTC(f, i) : cMesh.TriangleVertexTC(f, i);
            cu += t.u / float(k);
            cv += t.v / float(k);
            // Moves the corner into the tile and scales it to texels. A face may reach outside: u
            // = 1.1 seen from tile 0 becomes 70.4, beyond the 64 texels, which is why the size is
            // handed to the rasteriser as well.
            p[i][0] = (t.u - float(tu)) * s_iSize;
            p[i][1] = (t.v - float(tv)) * s_iSize;
        }
        // The whole face belongs to the tile of its centroid. With u at 0.6, 1.1 and 0.7 the
        // centroid is 0.8, so the face counts in tile 0 and is passed over for tile 1. The floor,
        // unlike a plain cast, also puts negative coordinates into the right tile.
        if (int(std::floor(cu)) != tu || int(std::floor(cv)) != tv)
            continue;
        // A run is half open: x0 is marked and x1 is not.
        const auto fRun = [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                aMask[size_t(y) * s_iSize + size_t(x)] = 1;
        };
        // A quad is split along the diagonal between corners 1 and 3, giving triangles 0, 1, 3 and
        // 2, 1, 3; a triangle is drawn as it is.
        RasterizeUVTriangle(p[0], p[1], bQuads ? p[3] : p[2], s_iSize, s_iSize, fRun);
        if (bQuads)
            RasterizeUVTriangle(p[2], p[1], p[3], s_iSize, s_iSize, fRun);
    }
    return aMask;
}

/// The texels after a plain whole-tile dilation of the covered ones.
std::vector<uint8_t> Dilated(std::vector<uint8_t> aTexels, std::vector<uint8_t> aMask)
{
    // Both buffers are copies taken by value, so the caller's original texels stay available for
    // the later colour check.
    PlainDilation(aTexels.data(), 4, aMask, s_iSize, s_iSize);
    return aTexels;
}

// The standard fixes the output of this generator, so a seed gives the same texels on every
// platform and a failure can be repeated.
std::vector<uint8_t> Noise(uint32_t iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::vector<uint8_t> aTexels(size_t(s_iSize) * s_iSize * 4);
    for (uint8_t &v : aTexels)
        v = uint8_t(cRandom());
    return aTexels;
}

} // namespace

TEST(BleedLayersGL, EveryTexelAroundTheFacesTakesTheNearestCoveredColour)
{
    KALVEX_REQUIRE_GL_VIEW();
    ServiceFixture cServices;
    PaintMaterial cMaterial;
    TextureChannel *pChannel = cMaterial.AddChannel(QStringLiteral("Color"));
    const QString sFile = QStringLiteral("<%1,black,transparent,8,png>").arg(s_iSize);
    TextureSet *pLayer = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"), sFile);
    TextureSet *pMask = PaintMaterial::AddMask(pChannel, pLayer, QStringLiteral("Mask"));
    pMask->OwnPool()->SetFileName(sFile);
    // Triangles of two faces in tile (0, 0) and one in tile (1, 0); one of them reaches
    // into tile (1, 0) but belongs to (0, 0) by its centroid.
    auto pMesh = LayoutLevel({FaceUVs{{{0.1f, 0.1f}}, {{0.4f, 0.15f}}, {{0.2f, 0.5f}}},
                              FaceUVs{{{0.6f, 0.6f}}, {{1.1f, 0.7f}}, {{0.7f, 0.9f}}},
                              FaceUVs{{{1.5f, 0.2f}}, {{1.8f, 0.3f}}, {{1.6f, 0.35f}}}});
    // Filled in the order layer tile 0, layer tile 1, mask tile 0, mask tile 1; the checking loop
    // walks the same order with iPicture.
    std::vector<std::vector<uint8_t>> aBefore;
    for (TextureSet *pPool : {pLayer, pMask})
        for (int t = 0; t < 2; ++t)
        {
            // The seed grows with the pictures stored, 7 to 10, so no two tiles hold the same
            // noise and a mix-up between them shows.
            aBefore.push_back(Noise(uint32_t(7 + aBefore.size())));
            WriteTile(*pPool->Tile(UVCell(t, 0), true), aBefore.back());
        }

    RecordedProgress cProgress;
    BleedAllPaintLayers(pMesh.get(), &cMaterial.m_cMaterial);
    EXPECT_TRUE(RecordedProgress::Lines().contains(QStringLiteral("Bleeding Layers...")));
    EXPECT_EQ(cProgress.m_pBar->maximum(), 3);
    EXPECT_EQ(cProgress.m_pBar->m_iLast, 1) << "one step per layer";
    EXPECT_TRUE(cProgress.m_pBar->IsFinished());

    size_t iPicture = 0;
    for (TextureSet *pPool : {pLayer, pMask})
        for (int t = 0; t < 2; ++t, ++iPicture)
        {
            const std::vector<uint8_t> aMask = CoveredTexels(*pMesh, t, 0);
            // Guards against an empty comparison: with hardly any covered texel the checks below
            // would prove little.
            ASSERT_GT(std::count(aMask.begin(), aMask.end(), 1), 10);
            const std::vector<uint8_t> aAfter = ReadTile(*pPool->Tile(UVCell(t, 0), true));
            const std::vector<uint8_t> aExpected = Dilated(aBefore[iPicture], aMask);
            for (int y = 0; y < s_iSize; ++y)
                for (int x = 0; x < s_iSize; ++x)
                {
                    const uint8_t *p = &aAfter[(size_t(y) * s_iSize + size_t(x)) * 4];
                    // An assertion rather than an expectation, so that the first wrong texel ends
                    // the test instead of thousands being reported.
                    ASSERT_TRUE(std::equal(p, p + 4, &aExpected[(size_t(y) * s_iSize + size_t(x)) * 4]))
                        << "tile " << iPicture << " texel " << x << "," << y;
                    // The colour is one of a covered texel at the smallest chessboard distance.
                    int iNearest = -1;
                    bool bFound = false;
                    // Grows a square around the texel until a covered one is met. The distance is
                    // tested only between rounds, so the ring in progress is finished and every
                    // covered texel at that distance is a candidate.
                    for (int d = 0; d < s_iSize && iNearest < 0; ++d)
                        for (int v = std::max(y - d, 0); v <= std::min(y + d, s_iSize - 1); ++v)
                            for (int u = std::max(x - d, 0); u <= std::min(x + d, s_iSize - 1); ++u)
                                if (aMask[size_t(v) * s_iSize + size_t(u)] && std::max(std::abs(u - x), std::abs(v - y)) == d)
                                {
                                    iNearest = d;
                                    // Several covered texels can be equally near with different
                                    // colours; matching one of them is enough here, while the
                                    // comparison above settles which.
                                    bFound = bFound ||
                                             std::equal(p, p + 4, &aBefore[iPicture][(size_t(v) * s_iSize + size_t(u)) * 4]);
                                }
                    ASSERT_TRUE(bFound) << "tile " << iPicture << " texel " << x << "," << y << " nearest " << iNearest;
                }
        }
}

TEST(BleedLayersGL, BottomLayersAloneAreLeftAlone)
{
    KALVEX_REQUIRE_GL_VIEW();
    ServiceFixture cServices;
    PaintMaterial cMaterial;
    TextureChannel *pChannel = cMaterial.AddChannel(QStringLiteral("Color"));
    auto *pBase = dynamic_cast<TextureSet *>(pChannel->BaseLayer());
    Texture *pTile = pBase->Tile(UVCell(0, 0), true);
    pTile->Create(s_iSize, s_iSize, 4, Image::e8integer);
    const std::vector<uint8_t> aTexels = Noise(3);
    WriteTile(*pTile, aTexels);
    auto pMesh = LayoutLevel({Square(0.25f, 0.25f, 0.25f, 0)});
    RecordedProgress cProgress;
    BleedAllPaintLayers(pMesh.get(), &cMaterial.m_cMaterial);
    // The square covers only part of the tile, so a bleed of the bottom layer would have changed
    // the noise around it.
    EXPECT_EQ(ReadTile(*pTile), aTexels);
    EXPECT_EQ(cProgress.m_pBar->m_iLast, 0);
    // Has no expectation of its own: the call only has to return when there is no material.
    BleedAllPaintLayers(pMesh.get(), nullptr);
}
