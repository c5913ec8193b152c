// The dab step rule by rule, through its run-time form on a flat grid of 4 × 4 unit quads in
// z = 0 (vertex (x, y) is 5y + x), with the dab state set by hand.
#include "SculptFixture.h"

#include "Briskcarve/DabSwitches.h"

#include "LayerMeshData.h"
#include "MeshChange.h"
#include "mesh/Layer3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kalvex::test {

namespace {

constexpr unsigned s_iCentre = 12; ///< vertex (2, 2), at (2, 2, 0)

/// A bound 4 × 4 grid with a dab around (2, 2, 0) of radius 1.5 along +z, strength 1, weight
/// 1, no falloff table, build-up rate 1, and a 7 × 7 grid of cells.
struct DabBench
{
    explicit DabBench(bool bLayer = false)
    {
        m_pLevel = f.Add(test::Grid(4, 4));
        m_pLevel->RecalculateNormals(true);
        if (bLayer)
        {
            auto *pGeometry = dynamic_cast<XGeometry *>(m_pLevel->Geometry());
            pGeometry->SetActiveSculptLayer(pGeometry->CreateSculptLayer(nullptr, nullptr));
        }
        f.Begin(m_pLevel);
        Briskcarve &b = f.m_cBrush;
        b.m_pDab[0] = HWVector(Vector(2.0f, 2.0f, 0.0f));
        b.m_pDab[1] = HWVector(Vector(0.0f, 0.0f, 1.0f));
        b.m_pDab[2] = b.m_pDab[3] = HWVector(Vector(2.0f, 2.0f, 0.0f));
        b.SetRadius(1.5f);
        b.m_fStrength = 1.0f;
        b.m_fDabWeight = 1.0f;
        b.m_pFalloffTable = nullptr;
        b.m_fFalloffScale = -1.0f;
        b.m_fBuildUpRate = 1.0f;
        b.m_iDabID = int(m_pLevel->CollectionID());
        m_aGrid.assign(49, HWVector(0.0f));
        m_aDeltas.assign(49, HWVector(0.0f));
        b.m_pGridPositions = m_aGrid.data();
        b.m_pGridDeltas = m_aDeltas.data();
        b.m_iGridStride = 7;
    }
    ~DabBench()
    {
        // The grids belong to the test, not to the brush.
        f.m_cBrush.m_pGridPositions = f.m_cBrush.m_pGridDeltas = nullptr;
    }
    DabBench(const DabBench &) = delete;
    DabBench &operator=(const DabBench &) = delete;

    /// The dab step for the vertex with the switches of the index.
    /// The face value is a face with the vertex as a corner: the one to its upper right, or
    /// on the last row and column the one to its lower left.
    bool Run(unsigned v, unsigned iSwitches, bool bKeepGrid = true, int iCell = 24)
    {
        const RuntimeDabSwitches s = RuntimeDabSwitches::FromIndex(iSwitches, bKeepGrid);
        const unsigned x = v % 5, y = v / 5;
        const unsigned iFace = (y < 4 ? y : 3) * 4 + (x < 4 ? x : 3);
        return f.m_cBrush.FaceKernelRuntime(v, iFace, iCell, s.m_bStamp, s.m_bFlood, s.m_bOwnNormal, s.m_bFrozen, s.m_bLayer,
                                            s.m_bSmoothBit, s.m_bTiled, s.m_bPinchBit, s.m_bNotices, s.m_bWorldSpace,
                                            bKeepGrid);
    }
    /// A new dab: the next identifier.
    void NextDab()
    {
        m_pLevel->IncreaseCollectionID();
        f.m_cBrush.m_iDabID = int(m_pLevel->CollectionID());
    }
    Vector Moved(unsigned v) const { return m_pLevel->VertexPosition(v) - m_pChangeOrigin(v); }
    Vector m_pChangeOrigin(unsigned v) const { return f.m_cBrush.CurrentChange()->OriginalPosition(v); }

    SculptFixture f;
    XSubdivisionLevel *m_pLevel = nullptr;
    std::vector<HWVector> m_aGrid, m_aDeltas;
};

::testing::AssertionResult Near(const Vector &a, const Vector &b, float fTolerance = 1e-6f)
{
    if (std::fabs(a.x - b.x) <= fTolerance && std::fabs(a.y - b.y) <= fTolerance && std::fabs(a.z - b.z) <= fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

} // namespace

// One visit per dab: the second only fills its grid cell; the identifiers live beside the
// records, so a plane-gathering walk keeps them and Finish gives every stroke word back.
TEST(DabStep, SecondVisitInOneDabOnlyFillsItsCell)
{
    DabBench t;
    const uint32_t iStrokeWord = t.m_pLevel->VertexStrokeID(7);
    EXPECT_TRUE(t.Run(s_iCentre, 0));
    EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Vector(t.m_aGrid[24]), Vector(2.0f, 2.0f, 1.0f));

    t.m_aGrid[24] = HWVector(0.0f);
    EXPECT_FALSE(t.Run(s_iCentre, 0));
    EXPECT_EQ(Vector(t.m_aGrid[24]), Vector(2.0f, 2.0f, 1.0f)) << "the cell holds the position";
    EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.0f, 0.0f, 1.0f))) << "moved once";

    // Gathering marks vertices; the visit of the same dab still counts as done.
    t.f.m_cBrush.AccumulatePlaneVertex(s_iCentre);
    t.m_pLevel->ClearVertexMarks();
    EXPECT_FALSE(t.Run(s_iCentre, 0));
    t.NextDab();
    EXPECT_TRUE(t.Run(s_iCentre, 0)) << "the next dab visits it again";

    t.Run(7, 0);
    t.f.m_cBrush.EndStroke();
    EXPECT_EQ(t.m_pLevel->VertexStrokeID(7), iStrokeWord);
}

// Distance and weight: the radius itself is inside and reads the last entry; facing and
// flood weights.
TEST(DabStep, DistanceFalloffFacingAndFloodWeights)
{
    DabBench t;
    Briskcarve &b = t.f.m_cBrush;
    const float aTable[3] = {1.0f, 0.5f, 0.25f};
    b.m_pFalloffTable = aTable;
    b.m_fFalloffScale = 2.0f;
    b.SetRadius(1.0f);
    EXPECT_TRUE(t.Run(13, 0)) << "(3, 2): d² = r²";
    EXPECT_TRUE(Near(t.Moved(13), Vector(0.0f, 0.0f, 0.25f)));
    EXPECT_FALSE(t.Run(18, 0)) << "(3, 3) lies outside";
    EXPECT_EQ(t.Moved(18), Vector(0.0f, 0.0f, 0.0f));

    // Facing: the camera straight above is within the start angle (weight 1; the angle of
    // directions normalised with the processor's estimate is up to about 2° off 0); one at
    // the horizon is beyond start + range (visited, affected, unmoved).
    b.m_pFalloffTable = nullptr;
    b.m_bFacingFalloff = true;
    b.m_fFacingStart = 5.0f;
    b.m_fFacingRange = 10.0f;
    b.m_vFacingCamera = Vector(2.0f, 2.0f, 50.0f);
    EXPECT_TRUE(t.Run(s_iCentre, 0));
    EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.0f, 0.0f, 1.0f)));
    b.m_vFacingCamera = Vector(50.0f, 2.0f, 0.5f);
    EXPECT_TRUE(t.Run(7, 0));
    EXPECT_EQ(t.Moved(7), Vector(0.0f, 0.0f, 0.0f));
    // The camera on the vertex has no direction: a defined weight, no NaN.
    b.m_vFacingCamera = Vector(1.0f, 2.0f, 0.0f);
    t.Run(11, 0);
    EXPECT_TRUE(AllFinite(*t.m_pLevel));
    b.m_bFacingFalloff = false;

    // A flood drops the distance test and weighs max(0, n · flood direction).
    b.m_bFloodFacing = true;
    b.m_vFloodDirection = Vector(0.0f, 0.6f, 0.8f);
    EXPECT_TRUE(t.Run(0, dsFlood));
    EXPECT_TRUE(Near(t.Moved(0), Vector(0.0f, 0.0f, 0.8f), 1e-4f));
    b.m_vFloodDirection = Vector(0.0f, 0.0f, -1.0f);
    EXPECT_TRUE(t.Run(24, dsFlood));
    EXPECT_EQ(t.Moved(24), Vector(0.0f, 0.0f, 0.0f)) << "facing away weighs 0";
}

// Build-up with rate 1 and weight 1: the first dab gives coverage 1 and J 1, later dabs J 0.
TEST(DabStep, BuildUpSaturatesTheCoverage)
{
    DabBench t;
    t.Run(s_iCentre, 0);
    EXPECT_EQ(t.f.m_cBrush.CurrentChange()->Add(s_iCentre, 0).m_fStrokeWeight, 1.0f);
    t.NextDab();
    t.Run(s_iCentre, 0);
    EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.0f, 0.0f, 1.0f))) << "no further move";
}

// Stamp coordinates: rounding to even, the border of an untiled stamp, tiling, bilinear.
TEST(DabStep, StampSamplingAtTheBorders)
{
    struct Case
    {
        float u;
        bool bTiled, bBilinear;
        bool bAffected;
        float fMove;
    } const aCases[] = {
        {-0.6f, false, false, false, 0.0f}, // rounds to −1: outside
        {4.6f, false, false, false, 0.0f},  // width − 0.4 rounds to width: outside
        {2.5f, false, false, true, 3.0f},   // ties to even: column 2
        {3.5f, false, false, true, 5.0f},   // column 4
        {-1.0f, true, false, true, 5.0f},   // tiled: column width − 1
        {4.25f, true, true, true, 2.0f},    // 0.25 × column 4 + 0.75 × column 0
        {4.25f, false, true, true, 1.25f},  // 0.25 × column 4 + 0.75 × 0
    };
    for (const Case &c : aCases)
    {
        DabBench t;
        Briskcarve &b = t.f.m_cBrush;
        // Five texels 1 … 5 in one row; u = x + offset, v = 0.5 (no weight on the next row).
        b.m_iStampWidth = 5;
        b.m_iStampHeight = 1;
        b.m_pStampData = new float[5]{1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
        b.m_bVectorStamp = false;
        b.m_bBilinearSample = c.bBilinear;
        b.m_pDab[7] = HWVector(1.0f, 0.0f, 0.0f, 0.0f);
        b.m_pDab[8] = HWVector(0.0f, 1.0f, 0.0f, 0.0f);
        b.m_pDab[9] = HWVector(0.0f, 0.0f, 1.0f, 0.0f);
        b.m_pDab[10] = HWVector(c.u - 2.0f, 0.5f - 2.0f, 0.0f, 1.0f);
        EXPECT_EQ(t.Run(s_iCentre, dsStamp | (c.bTiled ? dsTiledStamp : 0u)), c.bAffected) << "u " << c.u;
        EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.0f, 0.0f, c.fMove)));
    }
}

// A vector stamp moves along the stamp's width, the direction and its height; under a plane
// tool only the component along the direction is scaled by 0.01.
TEST(DabStep, VectorStampMovesAlongTheStampFrame)
{
    for (const bool bPlane : {false, true})
    {
        DabBench t;
        Briskcarve &b = t.f.m_cBrush;
        b.m_iStampWidth = b.m_iStampHeight = 1;
        b.m_pStampData = new float[3]{0.5f, 2.0f, -1.0f};
        b.m_bVectorStamp = true;
        b.m_pDab[5] = HWVector(Vector(2.0f, 0.0f, 0.0f));
        b.m_pDab[6] = HWVector(Vector(0.0f, 3.0f, 0.0f));
        b.m_vVectorStampScale[0] = 0.02f;
        b.m_vVectorStampScale[1] = 0.03f;
        b.m_vVectorStampScale[2] = 0.5f;
        for (int r = 0; r < 4; ++r)
            b.m_pDab[7 + r] = HWVector(r == 0 ? 1.0f : 0.0f, r == 1 ? 1.0f : 0.0f, r == 2 ? 1.0f : 0.0f, r == 3 ? 1.0f : 0.0f);
        // Plane 1 above the vertex: the plane move is 1 along +z.
        b.m_fPlaneD = 1.0f;
        const unsigned iSwitches = dsStamp | dsTiledStamp | (bPlane ? dsSmooth | dsPinch : 0u);
        EXPECT_TRUE(t.Run(s_iCentre, iSwitches));
        const float fAlong = bPlane ? 2.0f * 0.01f * 0.5f : 2.0f * 0.5f;
        EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.5f * 0.02f, -1.0f * 0.03f, fAlong), 1e-4f));
    }
}

// Frozen, pinch, plane limits, layers, world space, the box and the renderer notices.
TEST(DabStep, MovesByToolAndSwitch)
{
    {
        DabBench t;
        t.m_pLevel->SetVertexFreeze(s_iCentre, 0, 1.0f);
        EXPECT_TRUE(t.Run(s_iCentre, dsFrozen));
        EXPECT_EQ(t.Moved(s_iCentre), Vector(0.0f, 0.0f, 0.0f)) << "freeze 127";
    }
    {
        DabBench t;
        t.Run(7, dsPinch);
        EXPECT_TRUE(Near(t.Moved(7), Vector(0.0f, 0.1f, 0.0f))) << "(centre − p) × 0.1 from (2, 1)";
    }
    {
        // Plane at z = 0.5 over the flat grid: Scrape (upper limit 0) does not raise, Fill
        // (lower limit 0) lowers nothing below, Amplify (factor −1) moves away.
        struct Case
        {
            float fLow, fHigh, fFactor, fPlaneD, fMove;
        } const aCases[] = {
            {-1e8f, 0.0f, 1.0f, 0.5f, 0.0f},          // Scrape below its plane
            {-1e8f, 0.0f, 1.0f, -0.5f, -0.5f * 0.01f}, // Scrape above its plane
            {0.0f, 1e8f, 1.0f, -0.5f, 0.0f},          // Fill above its plane
            {0.0f, 1e8f, 1.0f, 0.5f, 0.5f * 0.01f},   // Fill below its plane
            {-1e8f, 1e8f, -1.0f, -0.5f, 0.5f * 0.01f}, // Amplify above its plane moves up
        };
        for (const Case &c : aCases)
        {
            DabBench t;
            Briskcarve &b = t.f.m_cBrush;
            b.SetPlaneLimitLow(c.fLow);
            b.SetPlaneLimitHigh(c.fHigh);
            b.SetPlaneFactor(c.fFactor);
            b.m_fPlaneD = c.fPlaneD;
            t.Run(s_iCentre, dsSmooth | dsPinch);
            EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.0f, 0.0f, c.fMove)));
        }
    }
    {
        // Smooth reads the five cells of the positions grid with keep-grid.
        DabBench t;
        t.m_aGrid[23] = HWVector(Vector(1.0f, 2.0f, 1.0f));
        t.m_aGrid[24] = HWVector(Vector(2.0f, 2.0f, 0.0f));
        t.m_aGrid[25] = HWVector(Vector(3.0f, 2.0f, 1.0f));
        t.m_aGrid[17] = HWVector(Vector(2.0f, 1.0f, 1.0f));
        t.m_aGrid[31] = HWVector(Vector(2.0f, 3.0f, 1.0f));
        t.Run(s_iCentre, dsSmooth | dsOwnNormal);
        EXPECT_TRUE(Near(t.Moved(s_iCentre), Vector(0.0f, 0.0f, 0.8f))) << "the mean of 0, 1, 1, 1, 1";
    }
    {
        // Without keep-grid the neighbour average is used: (2, 2) raised by 1, neighbours flat.
        DabBench t;
        t.m_pLevel->SetVertexPosition(s_iCentre, Vector(2.0f, 2.0f, 1.0f));
        t.Run(s_iCentre, dsSmooth | dsOwnNormal, false);
        EXPECT_TRUE(Near(t.m_pLevel->VertexPosition(s_iCentre), Vector(2.0f, 2.0f, 0.2f))) << "(1 + 0 × 4) / 5";
    }
    {
        // On a layer the move goes into the layer's offset.
        DabBench t(true);
        ASSERT_NE(t.f.m_cBrush.m_pLayerData, nullptr);
        EXPECT_TRUE(t.Run(s_iCentre, dsLayer));
        EXPECT_TRUE(Near(t.m_pLevel->VertexPosition(s_iCentre), Vector(2.0f, 2.0f, 1.0f)));
        EXPECT_TRUE(Near(t.f.m_cBrush.LayerDelta(s_iCentre, 0), Vector(0.0f, 0.0f, 1.0f)));
    }
    {
        // World space: the level moved by (10, 0, 0); the centre is a world position.
        DabBench t;
        Briskcarve &b = t.f.m_cBrush;
        const float aRows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}};
        for (int r = 0; r < 4; ++r)
            b.m_pDab[11 + r] = HWVector(aRows[r][0], aRows[r][1], aRows[r][2], aRows[r][3]);
        b.m_pDab[0] = HWVector(Vector(12.0f, 2.0f, 0.0f));
        EXPECT_FALSE(t.Run(s_iCentre, 0)) << "(2, 2, 0) is far from (12, 2, 0) in local terms";
        t.NextDab();
        EXPECT_TRUE(t.Run(s_iCentre, dsWorldSpace));
    }
    {
        // The box takes p and p'; each renderer hears of the move with bit 8.
        DabBench t;
        auto *pRenderer = new RecordingRenderer();
        t.m_pLevel->AddChild(pRenderer);
        t.f.m_cBrush.m_aRenderers.Add(pRenderer);
        t.Run(7, dsNotices);
        EXPECT_EQ(Vector(t.f.m_cBrush.m_pDab[2]), Vector(2.0f, 1.0f, 0.0f));
        EXPECT_EQ(Vector(t.f.m_cBrush.m_pDab[3]), Vector(2.0f, 2.0f, 1.0f));
        ASSERT_EQ(pRenderer->m_aNotices.size(), 1u);
        EXPECT_EQ(pRenderer->m_aNotices[0], std::make_pair(7u, 6u)) << "vertex and face value";
        t.Run(8, 0);
        EXPECT_EQ(pRenderer->m_aNotices.size(), 1u) << "no notices without bit 8";
    }
}

} // namespace kalvex::test
