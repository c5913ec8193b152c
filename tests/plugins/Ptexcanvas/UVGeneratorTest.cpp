#include "PtexcanvasTestSupport.h"

#include "Ptexcanvas/UVLatticer.h"
#include "support/ExpectError.h"

#include <climits>
#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr unsigned s_iUnitSquares = 20;

/// Face 0 is a quad whose edges 0 and 2 have r times the mesh's mean squared edge length and
/// whose edges 1 and 3 have length 1; the other faces are separate unit squares.
std::unique_ptr<XMesh> StretchedQuad(double r)
{
    // With n unit faces the mean is (4n + 2 + 2a²) / (4n + 4); a² = r × mean solves to this.
    const double n = s_iUnitSquares;
    const float a = float(std::sqrt(r * (4 * n + 2) / (4 * n + 4 - 2 * r)));
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0), Vector(a, 0, 0), Vector(a, 1, 0), Vector(0, 1, 0)};
    m.m_aFaces = {{0, 1, 2, 3}};
    for (unsigned i = 0; i < s_iUnitSquares; ++i)
    {
        const float x = 10.0f + 2.0f * float(i);
        const uint32_t v = uint32_t(m.m_aPositions.size());
        m.m_aPositions.insert(m.m_aPositions.end(), {Vector(x, 0, 0), Vector(x + 1, 0, 0), Vector(x + 1, 1, 0), Vector(x, 1, 0)});
        m.m_aFaces.push_back({v, v + 1, v + 2, v + 3});
    }
    return MakeXMesh(m);
}

/// A quad grid of unit cells with a texture coordinate per vertex.
std::unique_ptr<XMesh> GridWithTCs(unsigned nx, unsigned ny)
{
    const PlainMesh m = Grid(nx, ny);
    auto pMesh = MakeXMesh(m);
    pMesh->SetTCCount(unsigned(m.m_aPositions.size()));
    for (unsigned v = 0; v < m.m_aPositions.size(); ++v)
        pMesh->VertexTC(v) = TC(m.m_aPositions[v].x, m.m_aPositions[v].y);
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pMesh->SetQuadTCI(f, k, pMesh->QuadIndex(f, k));
    return pMesh;
}

} // namespace

TEST(UVGeneratorFaceSizes, ExponentsFollowTheSquaredEdgeLengths)
{
    struct Case
    {
        const char *m_pWhat;
        int m_iBias;
        int m_iBase;
        int m_iTileSize;
        double m_dRatio; ///< squared length of edges 0 and 2 over the mean
        int m_iU, m_iV;
    };
    const Case aCases[] = {
        {"at the mean, uniform", 0, 6, 2048, 1.0, 6, 6},
        {"at the mean, mostly uniform", 1, 6, 2048, 1.0, 6, 6},
        {"at the mean, by face size", 3, 6, 2048, 1.0, 6, 6},
        {"uniform ignores uneven faces", 0, 6, 2048, 6.0, 6, 6},
        {"within twice the mean", 3, 6, 2048, 1.5, 6, 6},
        {"(2, 4] times the mean", 3, 6, 2048, 3.0, 7, 6},
        {"(4, 8] times the mean", 3, 6, 2048, 6.0, 8, 6},
        {"[1/4, 1/2) of the mean", 3, 6, 2048, 0.3, 5, 6},
        {"shrinking stops at 4", 3, 6, 2048, 0.01, 4, 6},
        {"a base below 5 never shrinks", 3, 4, 2048, 0.3, 4, 4},
        {"mostly uniform damps 7 times to +1", 1, 6, 2048, 7.0, 7, 6},
        {"somewhat uniform damps 7 times to +2", 2, 6, 2048, 7.0, 8, 6},
        {"a tile of 2048 with border 5 holds at most 10", 3, 8, 2048, 30.0, 10, 7},
        {"a base above the tile's limit starts at the limit", 0, 10, 512, 1.0, 8, 8},
    };
    for (const Case &c : aCases)
    {
        PtexcanvasSettings cSettings;
        cSettings.SetBias(c.m_iBias);
        cSettings.SetTileSize(c.m_iTileSize);
        ptexcanvas::BaseFaceExponent = c.m_iBase;
        LaidOut cLaid(StretchedQuad(c.m_dRatio));
        const UVGeneratorNode::DimData4 e = cLaid.m_pGenerator->FaceSizeExponent(0);
        EXPECT_EQ(e[0], c.m_iU) << c.m_pWhat;
        EXPECT_EQ(e[1], c.m_iV) << c.m_pWhat;
        EXPECT_EQ(e[2], c.m_iU) << c.m_pWhat;
    }
}

TEST(UVGeneratorFaceSizes, MeanEdgeLengthAndProgress)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(MakeXMesh(Grid(3, 2)));
    EXPECT_EQ(RecordedProgress::Titles().count(QStringLiteral("Computing face sizes...")), 1);
    EXPECT_EQ(cSettings.m_cProgress.m_cBar.maximum(), 6);
    EXPECT_FLOAT_EQ(cLaid.m_pGenerator->MeanSquaredEdgeLength(), 1.0f);
    EXPECT_EQ(cLaid.m_pGenerator->FaceRecords().size(), 6u);
}

TEST(UVGeneratorFaceSizes, TrianglePairsShareOneSizeAndFansTakeTheirLongestEdge)
{
    PtexcanvasSettings cSettings;
    cSettings.SetBias(3);
    // A quad 0-1-2-3 as a triangle pair whose quad edge 2 (the fake triangle's edge 1) is
    // long, a lone triangle with one long edge, a pentagon fan, and unit squares for the mean.
    std::vector<Vector> aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(4, 1, 0), Vector(0, 1, 0),
                                      Vector(10, 0, 0), Vector(14, 0, 0), Vector(10, 1, 0)};
    PolygonList aPolygons = {{0, 1, 2, 3}, {4, 5, 6}};
    for (unsigned i = 0; i < 30; ++i)
    {
        const float x = 20.0f + 2.0f * float(i);
        const uint32_t v = uint32_t(aPositions.size());
        aPositions.insert(aPositions.end(), {Vector(x, 0, 0), Vector(x + 1, 0, 0), Vector(x + 1, 1, 0), Vector(x, 1, 0)});
        aPolygons.push_back({v, v + 1, v + 2, v + 3});
    }
    const uint32_t p = uint32_t(aPositions.size());
    aPositions.insert(aPositions.end(), {Vector(100, 0, 0), Vector(101, 0, 0), Vector(101.3f, 1, 0), Vector(100.5f, 1.6f, 0), Vector(99.7f, 1, 0)});
    aPolygons.push_back({p, p + 1, p + 2, p + 3, p + 4});
    LaidOut cLaid(FanMesh(aPositions, aPolygons));
    const UVGenerator &g = *cLaid.m_pGenerator;
    const auto &aRecords = cLaid.m_pGenerator->FaceRecords();
    // The pair: faces 0 and 1 hold one size, raised by the long quad edge 2.
    EXPECT_EQ(aRecords[0].m_iUExponent, aRecords[1].m_iUExponent);
    EXPECT_EQ(aRecords[0].m_iVExponent, aRecords[1].m_iVExponent);
    EXPECT_GT(aRecords[0].m_iUExponent, 6);
    // The lone triangle takes its longest edge in both directions.
    EXPECT_EQ(g.FaceSizeExponent(2)[0], g.FaceSizeExponent(2)[1]);
    EXPECT_GT(g.FaceSizeExponent(2)[0], 6);
    // Every triangle of the pentagon's fan is square-sized.
    const unsigned iFan = cLaid.m_pMesh->FaceCount() - 3;
    for (unsigned f = iFan; f < iFan + 3; ++f)
        EXPECT_EQ(g.FaceSizeExponent(f)[0], g.FaceSizeExponent(f)[1]) << f;
    // Fake triangles carry no texels of their own.
    EXPECT_EQ(g.TotalFaceTexels(), uint64_t(0) + (uint64_t(1) << (aRecords[0].m_iUExponent + aRecords[0].m_iVExponent)) +
                                       (uint64_t(1) << (2 * g.FaceSizeExponent(2)[0])) + 30 * (uint64_t(1) << 12) +
                                       (uint64_t(1) << (2 * g.FaceSizeExponent(iFan)[0])));
}

TEST(UVGeneratorQueries, SizesPositionsAndOrientation)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(GridWithTCs(2, 1));
    UVGenerator &g = *cLaid.m_pGenerator;
    g.SetFaceSize(0, 100, 64);
    EXPECT_EQ(g.FaceSizeExponent(0), (UVGeneratorNode::DimData4{{7, 6, 7, 6}}));
    EXPECT_EQ(g.FaceSize(0), (UVGeneratorNode::DimData4{{128, 64, 128, 64}}));
    // Sizes of 0 count as 1, and exponents stay within the limits.
    g.SetFaceSize(1, 0, 1u << 20);
    EXPECT_EQ(g.FaceSizeExponent(1), (UVGeneratorNode::DimData4{{g.MinFaceExponent(), g.MaxFaceExponent(), g.MinFaceExponent(), g.MaxFaceExponent()}}));

    g.FaceRecords()[0].m_iX = 2100;
    g.FaceRecords()[0].m_iY = 40;
    EXPECT_EQ(g.FaceUVPosition(0), (UVGeneratorNode::DimData2{{52, 40}}));

    // Turn face 0's coordinates so that corner 2 holds the smallest (u, v).
    XMesh &m = *cLaid.m_pMesh;
    const TC aTurned[4] = {TC(3.5f, 2.25f), TC(3.5f, 1.5f), TC(2.5f, 1.5f), TC(2.5f, 2.25f)};
    for (unsigned k = 0; k < 4; ++k)
        m.VertexTC(m.QuadTCI(0, k)) = aTurned[k];
    EXPECT_EQ(g.FaceOrientation(0), 2);
    EXPECT_EQ(g.FaceUVSize(0), (UVGeneratorNode::DimData2{{128, 64}}));
    EXPECT_EQ(g.FaceUVArea(0), (UVGeneratorNode::DimData2{{3, 2}}));
    // Equal coordinates: the last qualifying corner wins.
    for (unsigned k = 0; k < 4; ++k)
        m.VertexTC(m.QuadTCI(0, k)) = TC(0.5f, 0.5f);
    EXPECT_EQ(g.FaceOrientation(0), 3);
    EXPECT_EQ(g.FaceUVSize(0), (UVGeneratorNode::DimData2{{64, 128}}));

    g.SetUVTileSize(2048);
    EXPECT_EQ(g.MaxFaceExponent(), 10);
    EXPECT_EQ(g.UVTileSize(), 2048u);
    g.SetUVTileSize(512);
    EXPECT_EQ(g.MaxFaceExponent(), 8);
}

TEST(UVGeneratorQueries, BleedBorderFollowsTileSizeAndBleedDistance)
{
    struct Case
    {
        int m_iTile;
        float m_fBleed;
        unsigned m_iBorder;
    };
    for (const Case &c : {Case{2048, 2.0f, 5}, Case{1024, 2.0f, 3}, Case{4096, 1.5f, 7}, Case{3000, 0.0f, 1}})
    {
        PtexcanvasSettings cSettings;
        cSettings.SetTileSize(c.m_iTile);
        cSettings.SetBleedDistance(c.m_fBleed);
        LaidOut cLaid(MakeXMesh(Grid(1, 1)));
        EXPECT_EQ(cLaid.m_pGenerator->BleedBorder(), c.m_iBorder) << c.m_iTile << " " << c.m_fBleed;
    }
}

TEST(UVGeneratorResolution, ChangesOnlyFacesThatStayWithinTheLimits)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(MakeXMesh(Grid(3, 1)));
    UVGenerator &g = *cLaid.m_pGenerator;
    XMesh &m = *cLaid.m_pMesh;
    auto fExponents = [&g] {
        std::vector<int> a;
        for (const auto &r : g.FaceRecords())
            a.insert(a.end(), {r.m_iUExponent, r.m_iVExponent});
        return a;
    };
    // No selection: every face, both directions.
    g.ChangeFaceResolution(true);
    EXPECT_EQ(fExponents(), (std::vector<int>{7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(g.SmallestUsedExponent(), 7u);
    EXPECT_EQ(g.LargestUsedExponent(), 7u);
    // A selected face already at the minimum blocks a decrease entirely.
    g.SetFaceSize(0, 4, 64);
    g.SetFaceSize(1, 16, 16);
    m.SetFaceSelected(0, true, false, false);
    m.SetFaceSelected(1, true, false, false);
    EXPECT_EQ(g.SmallestUsedExponent(), 2u);
    EXPECT_EQ(g.LargestUsedExponent(), 6u);
    g.ChangeFaceResolution(false);
    EXPECT_EQ(fExponents(), (std::vector<int>{2, 6, 4, 4, 7, 7}));
    // Increasing moves the selected faces only.
    g.ChangeFaceResolution(true);
    EXPECT_EQ(fExponents(), (std::vector<int>{3, 7, 5, 5, 7, 7}));
    // A selected face at the maximum blocks an increase entirely.
    g.SetFaceSize(0, 8, 1024);
    g.SetFaceSize(1, 8, 512);
    g.ChangeFaceResolution(true);
    EXPECT_EQ(fExponents(), (std::vector<int>{3, 10, 3, 9, 7, 7}));
}

TEST(UVGeneratorResolution, EmptyAndMissingMeshes)
{
    PtexcanvasSettings cSettings;
    std::unique_ptr<UVGenerator> pLoose(dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1)));
    EXPECT_EQ(pLoose->SmallestUsedExponent(), UINT_MAX);
    EXPECT_EQ(pLoose->LargestUsedExponent(), 0u);
    pLoose->ChangeFaceResolution(true);
    EXPECT_EQ(pLoose->Name(), QStringLiteral("UVGenerator"));
    EXPECT_EQ(pLoose->UVTileSize(), 2048u);

    // A mesh without faces has nothing to size.
    LaidOut cEmpty(std::make_unique<XMesh>(0u, 0u, 0u, 0u, true));
    EXPECT_TRUE(cEmpty.m_pGenerator->FaceRecords().empty());
    EXPECT_EQ(cEmpty.m_pGenerator->SmallestUsedExponent(), UINT_MAX);
    EXPECT_EQ(cEmpty.m_pGenerator->LargestUsedExponent(), 0u);
}

TEST(UVGeneratorLinking, FollowsItsMeshAndChecksValidity)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(MakeXMesh(Grid(2, 2)));
    UVGenerator &g = *cLaid.m_pGenerator;
    EXPECT_EQ(g.m_pMesh.Value(), cLaid.m_pMesh.get());
    g.FaceRecords()[0].m_iX = 99;
    g.ChangeFaceResolution(true);

    // Linking again discards positions and sizes.
    std::unique_ptr<XMesh> pOther = MakeXMesh(Grid(3, 1));
    pOther->AddChild(&g);
    EXPECT_EQ(g.m_pMesh.Value(), pOther.get());
    EXPECT_EQ(g.FaceRecords().size(), 3u);
    EXPECT_EQ(g.FaceRecords()[0].m_iX, 0);
    EXPECT_EQ(g.FaceSizeExponent(0)[0], 6);

    // Under anything else linking fails and the node is not linked.
    auto *pLoose = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
    std::unique_ptr<TreeNode> pGroup(dynamic_cast<TreeNode *>(UVGeneratorNode::CreateInstances(1)));
    ExpectError([&] { pGroup->AddChild(pLoose); }, QStringLiteral("No mesh found as parent node"));
    ExpectError([&] { pLoose->CheckValidity(0); }, QStringLiteral("bad ptr"));
    delete pLoose;

    // Level 0 wants records; level 1 reports the grids found.
    std::unique_ptr<XMesh> pEmpty = std::make_unique<XMesh>(0u, 0u, 0u, 0u, true);
    auto *pEmptyGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
    pEmpty->AddChild(pEmptyGenerator);
    ExpectError([&] { pEmptyGenerator->CheckValidity(0); }, QStringLiteral("bad size"));

    auto &aHUD = cSettings.m_cServices.m_cInterface.m_aHUDMessages;
    Kernel()->HUDMessageShow(QString(), Kernel::hmMessage);
    const int iMessageKind = aHUD.back().m_iKind;
    pOther->SetPtexcanvasStatus(1);
    g.CheckValidity(1);
    EXPECT_EQ(pOther->PtexcanvasStatus(), 0u);
    ASSERT_FALSE(aHUD.empty());
    EXPECT_EQ(aHUD.back().m_iKind, iMessageKind);
    EXPECT_EQ(aHUD.back().m_aTexts[0], QStringLiteral("Can't finish PTEX Setup on this model!"));
    g.GenerateUVs(false, Vector(0, 0, 0), -1);
    ASSERT_GT(g.Latticer()->GridCount(), 0u);
    g.CheckValidity(1);
    EXPECT_EQ(pOther->PtexcanvasStatus(), 2u);
    EXPECT_EQ(aHUD.back().m_aTexts[0], QStringLiteral("The mesh is now prepared for PTEX painting."));
    EXPECT_EQ(aHUD.back().m_iKind, iMessageKind);
}
