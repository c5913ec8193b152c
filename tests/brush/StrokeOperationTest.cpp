// The per-stroke operations: the dab history and its capsule falloff, vertex weights, the
// segments a stroke leaves, the face walk, and the region normal update.

#include "brush/Operations/FaceOperation.h"
#include "brush/Operations/NormalUpdater.h"
#include "brush/Operations/StrokeRecord.h"
#include "brush/Operations/VertexOperation.h"

#include "PickHit.h"
#include "foundation/XGroupNode.h"
#include "foundation/XTransformation.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;
using Operations::StrokeRecord;
using Operations::VertexOperation;

namespace {

/// The hit of a stroke at the centre of a face of a plain grid (no owner: world = local).
PickHit HitAt(XMesh &cMesh, unsigned iFace)
{
    PickHit cHit;
    cHit.m_iFace = iFace;
    cHit.m_pMesh = &cMesh;
    for (unsigned k = 0; k < 4; ++k)
        cHit.m_cPosition += cMesh.QuadVertexPosition(iFace, k) * 0.25f;
    cHit.m_cNormal = Vector(0, 0, 1);
    return cHit;
}

std::vector<Operations::SegmentInfo> Segments(const Operations::BrushOperation::TargetInfo &cTarget)
{
    return std::vector<Operations::SegmentInfo>(cTarget.m_aSegments.Items(),
                                                cTarget.m_aSegments.Items() + cTarget.m_aSegments.ItemCount());
}

} // namespace

TEST(StrokeRecord, DabsFollowTheirSideAndTheCapsuleMeasuresFromTheNearestCentre)
{
    StrokeRecord r;
    r.AddDab(0, nullptr, 0, Vector(1, 0, 0), Vector(0, 0, 1), 1.0f, 0.5f, false);
    // The first dab of a side is its own predecessor.
    EXPECT_EQ(r.m_cPrevious.m_cPosition, Vector(1, 0, 0));
    r.AddDab(1, nullptr, 0, Vector(5, 0, 0), Vector(), 1.0f, 0.5f, false);
    EXPECT_EQ(r.m_cPrevious.m_cPosition, Vector(5, 0, 0));
    r.AddDab(0, nullptr, 0, Vector(3, 0, 0), Vector(), 1.0f, 0.5f, false);
    // Side 0 continues from its own last dab; forward points away from the dab before.
    EXPECT_EQ(r.m_cPrevious.m_cPosition, Vector(1, 0, 0));
    EXPECT_EQ(r.m_cCurrent.m_cForward, Vector(-1, 0, 0));
    EXPECT_EQ(r.m_aLastDab[1].m_cPosition, Vector(5, 0, 0));

    // Midway beside the capsule axis: 0.5 from the axis, radius 1.
    EXPECT_FLOAT_EQ(r.Falloff(Vector(2, 0.5f, 0), false), 0.5f);
    EXPECT_FLOAT_EQ(r.m_fT, 0.5f);
    // Exactly at the current centre the distance is taken from the previous one: 1 − 2 / 1.
    EXPECT_FLOAT_EQ(r.Falloff(Vector(3, 0, 0), false), -1.0f);
    EXPECT_EQ(r.m_fT, 1.0f);

    r.AddDab(0, nullptr, 0, Vector(4, 0, 0), Vector(), 2.0f, 0.5f, true);
    EXPECT_EQ(r.m_cPrevious.m_cPosition, Vector(4, 0, 0));

    r.SetSphere(Vector(1, 2, 3), 2.0f);
    EXPECT_FLOAT_EQ(r.Falloff(Vector(1, 2, 4), false), 0.5f);
    EXPECT_FALSE(r.m_aLastDab[0].m_cPosition);
}

TEST(VertexOperation, VertexWeightsOfFloodsAndStrokes)
{
    ServiceFixture cServices;
    auto pLevel = MakeLevel(Grid(2, 1));
    pLevel->RecalculateNormals(true);
    pLevel->SetFaceVisible(0, false);
    StrokeRecord cRecord;
    cRecord.SetSphere(Vector(0, 0, 0), 2.0f);
    VertexOperation cOperation(nullptr, &cRecord, 0);

    struct Case
    {
        bool m_bFlood;
        bool m_bFacing;
        Vector m_cEye;
        unsigned m_iFace;
        float m_fWeight; ///< of vertex 1, (1, 0, 0), normal (0, 0, 1)
    };
    const Case aCases[] = {
        {true, false, Vector(), 1, 1.0f},
        {true, false, Vector(), 0, 0.0f},
        {true, true, Vector(1, 0, 10), 1, 1.0f},
        {true, true, Vector(1, 0, -10), 1, 0.0001f},
        {true, true, Vector(1, 0, 10), 0, 0.0001f},
        {false, false, Vector(), 1, 0.5f},
        {false, false, Vector(), 0, 0.0f},
    };
    for (const Case &c : aCases)
    {
        cOperation.m_bFlood = c.m_bFlood;
        cOperation.m_bFacing = c.m_bFacing;
        cOperation.m_cEyePosition = c.m_cEye;
        EXPECT_FLOAT_EQ(cOperation.VertexWeight(pLevel.get(), c.m_iFace, 1), c.m_fWeight)
            << c.m_bFlood << c.m_bFacing << " face " << c.m_iFace;
    }
    // The stroke weight is taken at the original position in world space.
    cOperation.m_bFlood = false;
    cOperation.m_cWorldMatrix(3, 0) = 1.0f;
    EXPECT_FLOAT_EQ(cOperation.VertexWeight(pLevel.get(), 1, 1), 0.0f);
}

TEST(VertexOperation, StrokePointsLeaveOneSegmentPerRegion)
{
    ServiceFixture cServices;
    auto pLevel = MakeLevel(Grid(10, 10));
    pLevel->RecalculateNormals(true);
    StrokeRecord cRecord;
    Operations::BrushOperation::ToolSettings cTool;
    cTool.m_bJoinDabs = false;
    VertexOperation cOperation(&cTool, &cRecord, 0);

    // Face 11 is cell (1, 1), its first corner vertex (1, 1) = 12; face 88 is cell (8, 8).
    EXPECT_TRUE(cOperation.ProcessPoint(HitAt(*pLevel, 11), 1.5f, 1.0f, Vector(), 0));
    ASSERT_EQ(cOperation.TargetCount(), 1u);
    EXPECT_STREQ(cOperation.Target(0).m_aSegments.Name(), "targetinfo segments");
    EXPECT_EQ(Segments(cOperation.Target(0)), (std::vector<Operations::SegmentInfo>{{0, -1, 11}, {0, 12, 11}}));
    EXPECT_FALSE(cOperation.m_cDirtyBox.IsEmpty());
    EXPECT_TRUE(cOperation.Applied());

    EXPECT_TRUE(cOperation.ProcessPoint(HitAt(*pLevel, 88), 1.5f, 1.0f, Vector(), 0));
    ASSERT_EQ(cOperation.Target(0).m_aSegments.ItemCount(), 3u);
    EXPECT_EQ(cOperation.Target(0).m_aSegments[2], (Operations::SegmentInfo{0, 8 * 11 + 8, 88}));

    // Back at the first region: its anchor vertex is met, so its segment moves along.
    EXPECT_TRUE(cOperation.ProcessPoint(HitAt(*pLevel, 12), 2.0f, 1.0f, Vector(), 0));
    EXPECT_EQ(Segments(cOperation.Target(0)),
              (std::vector<Operations::SegmentInfo>{{0, -1, 11}, {0, 13, 12}, {0, 8 * 11 + 8, 88}}));

    // Locked levels and operations without a stroke record take no point.
    pLevel->SetLocked(true);
    EXPECT_FALSE(cOperation.ProcessPoint(HitAt(*pLevel, 11), 1.5f, 1.0f, Vector(), 0));
    pLevel->SetLocked(false);
    VertexOperation cWithoutRecord(nullptr, nullptr, 0);
    EXPECT_FALSE(cWithoutRecord.ProcessPoint(HitAt(*pLevel, 11), 1.5f, 1.0f, Vector(), 0));
}

TEST(BrushOperation, CloseDabsWidenTheCapsuleAndTheAveragedNormalIsKept)
{
    ServiceFixture cServices;
    auto pLevel = MakeLevel(Grid(4, 4));
    pLevel->RecalculateNormals(true);
    StrokeRecord cRecord;
    Operations::BrushOperation::ToolSettings cTool;
    cTool.m_iOperationType = 7;
    Operations::BrushOperation cOperation(&cTool, &cRecord, 0);
    cOperation.m_iDirection = 1;
    EXPECT_TRUE(cOperation.ProcessPoint(HitAt(*pLevel, 5), 1.0f, 0.2f, Vector(0, 0, 0.5f), -1));
    EXPECT_EQ(cRecord.m_cCurrent.m_cPosition, Vector(1.5f, 1.5f, 0.5f));
    EXPECT_EQ(cRecord.m_cCurrent.m_cAveragedNormal, Vector(0, 0, 1));
    // One cell further with size 2: closer than its size, so the previous end takes size 2.
    EXPECT_TRUE(cOperation.ProcessPoint(HitAt(*pLevel, 6), 2.0f, 0.7f, Vector(0, 0, 0.5f), -1));
    EXPECT_EQ(cRecord.m_cPrevious.m_fSize, 2.0f);
    EXPECT_EQ(cRecord.m_cPrevious.m_fStrength, 0.7f);
    EXPECT_EQ(cRecord.m_cPrevious.m_cPosition, Vector(1.5f, 1.5f, 0.5f));
    // The base operation does not walk: one segment per side, no anchor.
    EXPECT_EQ(Segments(cOperation.Target(0)), (std::vector<Operations::SegmentInfo>{{0, -1, 5}}));
}

namespace {

/// Counts what a walk hands over.
class CountingVertexOperation : public VertexOperation
{
public:
    CountingVertexOperation() : VertexOperation(nullptr, nullptr, 0) {}
    void ProcessVertex(Mesh *, unsigned, unsigned, float) override { ++m_iVertices; }
    int m_iVertices = 0;
};

class CountingFaceOperation : public Operations::FaceOperation
{
public:
    bool Tester(Mesh *, unsigned) override { return true; }
    void Operator(Mesh *, unsigned) override { ++m_iFaces; }
    int m_iFaces = 0;
};

} // namespace

TEST(BrushOperation, FloodsWalkTheVisibleMesh)
{
    ServiceFixture cServices;
    auto pLevel = MakeLevel(Grid(8, 8));
    CountingVertexOperation cVertices;
    cVertices.Flood(pLevel.get(), false);
    EXPECT_EQ(cVertices.m_iVertices, 81);
    ASSERT_EQ(cVertices.TargetCount(), 1u);
    EXPECT_TRUE(cVertices.Applied());

    // Without a visible face the search ends at the face count and nothing is touched.
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        pLevel->SetFaceVisible(f, false);
    CountingVertexOperation cHidden;
    cHidden.Flood(pLevel.get(), false);
    EXPECT_EQ(cHidden.m_iVertices, 0);
    EXPECT_TRUE(cHidden.m_cDirtyBox.IsEmpty());

    CountingFaceOperation cFaces;
    EXPECT_FALSE(cFaces.m_bCanLockLayer);
    cFaces.Flood(pLevel.get(), false);
    EXPECT_EQ(cFaces.m_iFaces, 64);
    StrokeRecord cRecord;
    cFaces.m_pStrokeRecord = &cRecord;
    EXPECT_TRUE(cFaces.ProcessPoint(HitAt(*pLevel, 0), 1.0f, 1.0f, Vector(), 0));
    EXPECT_EQ(cFaces.m_iFaces, 128);
    EXPECT_TRUE(cFaces.m_cDirtyBox.IsEmpty());
}

TEST(UpdateNormals, RenormalisesOnlyTheChangedRegion)
{
    ServiceFixture cServices;
    // The grid tilted to z = x / 2 (every face the same size, so the region's sums of face
    // normals point where the full recalculation's unit normals do), with stale normals.
    auto pLevel = MakeLevel(Grid(8, 8));
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->VertexPosition(v).z = pLevel->VertexPosition(v).x * 0.5f;
    auto pReference = MakeLevel(Grid(8, 8));
    for (unsigned v = 0; v < pReference->VertexCount(); ++v)
        pReference->VertexPosition(v).z = pReference->VertexPosition(v).x * 0.5f;
    pReference->RecalculateNormals(true);
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->SetVertexNormal(v, Vector(1, 0, 0));

    // Vertex (4, 4) = 40 changed; it is a corner of faces 27, 28, 35 and 36.
    pLevel->SetVertexStrokeID(40, pLevel->CollectionID());
    pLevel->AdvanceCollectionID();
    AxisAlignedBoundingBox cBox;
    Operations::UpdateNormals(pLevel.get(), 36, cBox);
    // Vertex 40 and its eight neighbours take the normals of a full recalculation.
    const std::vector<unsigned> aRegion = {30, 31, 32, 39, 40, 41, 48, 49, 50};
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        const Vertex &a = pLevel->VertexData(v);
        if (std::find(aRegion.begin(), aRegion.end(), v) == aRegion.end())
        {
            EXPECT_EQ(a.nx, 32767) << v;
            continue;
        }
        const Vertex &b = pReference->VertexData(v);
        EXPECT_LE(std::abs(a.nx - b.nx) + std::abs(a.ny - b.ny) + std::abs(a.nz - b.nz), 3) << v;
    }
    EXPECT_EQ(cBox, AxisAlignedBoundingBox(Vector(3, 3, 1.5f), Vector(5, 5, 2.5f)));

    // The one updater keeps its room, registered under its name.
    EXPECT_STREQ(Operations::s_cNormalUpdater.m_aNormals.Name(), "normal updater");
    EXPECT_GE(Operations::s_cNormalUpdater.m_aNormals.Capacity(), 9u);

    // A face the mesh does not have changes nothing.
    AxisAlignedBoundingBox cUnchanged;
    Operations::UpdateNormals(pLevel.get(), pLevel->FaceCount(), cUnchanged);
    EXPECT_TRUE(cUnchanged.IsEmpty());
}

TEST(UpdateNormals, FollowsTheObjectsScale)
{
    ServiceFixture cServices;
    // One tilted quad whose unit normal is (0.7071, 0.7071, 0).
    auto *pMesh = MakeXMesh({{0, 0, 0}, {0, 0, 1}, {1, -1, 1}, {1, -1, 0}}, {{0, 1, 2, 3}}).release();
    auto *pTransformation = new XTransformation;
    auto *pGroup = new XGroupNode;
    pTransformation->AddChild(pGroup);
    pGroup->AddChild(pMesh);
    struct Case
    {
        Vector m_cScale;
        Vector m_cNormal;
        Vector m_cHigh; ///< of the world box
    };
    // (2, 1, 1): normalize((0.25 × 0.7071, 0.7071, 0)) = (0.2425, 0.9701, 0); an axis of
    // scale 0 stays unscaled.
    for (const Case &c : {Case{Vector(2, 1, 1), Vector(0.24253563f, 0.97014250f, 0), Vector(2, 0, 1)},
                          Case{Vector(0, 1, 1), Vector(0.70710678f, 0.70710678f, 0), Vector(0, 0, 1)}})
    {
        pTransformation->SetScale(c.m_cScale);
        for (unsigned v = 0; v < 4; ++v)
            pMesh->SetVertexStrokeID(v, pMesh->CollectionID());
        pMesh->AdvanceCollectionID();
        AxisAlignedBoundingBox cBox;
        Operations::UpdateNormals(pMesh, 0, cBox);
        const Vertex &cVertex = pMesh->VertexData(2);
        EXPECT_EQ(cVertex.nx, int16_t(c.m_cNormal.x * 32767.0f)) << c.m_cScale.x;
        EXPECT_EQ(cVertex.ny, int16_t(c.m_cNormal.y * 32767.0f)) << c.m_cScale.x;
        EXPECT_EQ(cBox.high, c.m_cHigh);
    }
    delete pTransformation; // with its group node and the mesh
}
