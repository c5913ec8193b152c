// Making a live pose permanent on a level, on the levels above and below it, and on every
// geometry of a skeleton.
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "LayerMeshData.h"
#include "Rovez/SkeletonReference.h"
#include "app/RecordingSceneView.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "subdivision/XSubdivisionLevel.h"

#include <utility>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fQuarterTurn = 1.5707963f;
constexpr unsigned s_iRingSize = PosedCylinder::s_iSegments;

/// Where the reference check puts a vertex: from the geometry's space through the world into
/// the skeleton's, moved by the blend, and back.
Vector Expected(const PosedCylinder &c, unsigned v, const Vector &p)
{
    const Transformation *pGeometryPlacement = c.m_pGeometry->Transformation();
    const Transformation *pSkeletonPlacement = c.m_pSkeleton->TransformationNode();
    const Vector cInSkeleton = p * pGeometryPlacement->LocalToWorldMatrix() * pSkeletonPlacement->WorldToLocalMatrix();
    const Vector cMoved = cInSkeleton * c.m_pSkeleton->VertexTransformation(c.m_pData->m_aVertexData[v]);
    return cMoved * pSkeletonPlacement->LocalToWorldMatrix() * pGeometryPlacement->WorldToLocalMatrix();
}

/// Turns the upper joint a quarter about z through the middle; the positions before, and
/// where the reference check puts them.
std::pair<std::vector<Vector>, std::vector<Vector>> BendUpperJoint(PosedCylinder &c)
{
    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), s_fQuarterTurn);
    std::vector<Vector> aBefore, aExpected;
    for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
    {
        aBefore.push_back(c.m_pLevel->VertexPosition(v));
        aExpected.push_back(Expected(c, v, aBefore.back()));
    }
    return {aBefore, aExpected};
}

/// The cylinder's skeleton placed a whole unit above the geometry, so that the matrices
/// between their spaces are not the identity but carry the unmoved vertices exactly.
void LiftSkeleton(PosedCylinder &c)
{
    c.m_pSkeleton->TransformationNode()->SetPosition(Vector(0, 1, 0));
    auto *pReference =
        dynamic_cast<SkeletonReference *>(c.m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u));
    ASSERT_NE(pReference, nullptr);
    pReference->UpdateTransformationStatus();
}

std::vector<unsigned> Range(unsigned iFrom, unsigned iTo)
{
    std::vector<unsigned> a;
    for (unsigned v = iFrom; v < iTo; ++v)
        a.push_back(v);
    return a;
}

} // namespace

TEST(SkeletonFinalize, MovesTheLevelAndReportsOnlyMovedVertices)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    LiftSkeleton(c);
    auto *pRenderer = new RecordingRenderer();
    c.m_pLevel->AddChild(pRenderer);
    // A sculpt layer (not the active one) with an offset on a vertex of the bent part.
    LayerMeshData *pLayer = c.m_pLevel->AddLayer();
    ASSERT_NE(pLayer, nullptr);
    const unsigned iLayered = 3 * s_iRingSize + 2;
    const Vector cOffset(0.25f, 0, 0);
    pLayer->SetVertexDelta(pLayer->LayerVertexIndex(iLayered, true), iLayered, cOffset, true);
    ASSERT_TRUE(pLayer->FinishChanges());
    ASSERT_EQ(c.m_pLevel->ActiveLayer(), nullptr);

    const auto [aBefore, aExpected] = BendUpperJoint(c);
    const unsigned iStamp = c.m_pLevel->CollectionID();
    c.m_pSkeleton->FinalizeMesh(c.m_pLevel);

    // Rings 0 and 1 belong to the unmoved joint alone; rings 2 to 4 move.
    EXPECT_EQ(pRenderer->m_aMoved, Range(2 * s_iRingSize, 5 * s_iRingSize));
    for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
    {
        SCOPED_TRACE(v);
        ExpectNear(c.m_pLevel->VertexPosition(v), aExpected[v], 1e-5f);
        if (v < 2 * s_iRingSize)
            EXPECT_EQ(c.m_pLevel->VertexPosition(v), aBefore[v]) << "exactly where it was";
        else
            EXPECT_EQ(c.m_pLevel->VertexStrokeID(v), iStamp);
    }
    EXPECT_NE(c.m_pLevel->CollectionID(), iStamp);
    // The layer's offset turned with the joint: a quarter turn about z takes +x to +y.
    ExpectNear(pLayer->VertexDelta(pLayer->LayerVertexIndex(iLayered, false)), Vector(0, 0.25f, 0), 1e-6f);
}

TEST(SkeletonFinalize, WithAnActiveLayerThePoseLandsInIt)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    auto *pLayer = dynamic_cast<LayerLevel *>(c.m_pLevel->AddLayer());
    ASSERT_NE(pLayer, nullptr);
    c.m_pGeometry->SetActiveLayer(pLayer->m_pLayer);
    ASSERT_EQ(c.m_pLevel->ActiveLayer(), pLayer);

    const auto [aBefore, aExpected] = BendUpperJoint(c);
    c.m_pSkeleton->FinalizeMesh(c.m_pLevel);
    for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
    {
        SCOPED_TRACE(v);
        ExpectNear(c.m_pLevel->VertexPosition(v), aExpected[v], 1e-5f);
        const unsigned k = pLayer->LayerVertexIndex(v, false);
        if (v < 2 * s_iRingSize)
            EXPECT_EQ(k, 0xFFFFFFFFu) << "an unmoved vertex gets no offset";
        else
        {
            ASSERT_NE(k, 0xFFFFFFFFu) << "the changes were finished";
            ExpectNear(pLayer->VertexDelta(k), aExpected[v] - aBefore[v], 1e-5f);
        }
    }
}

// A level-2 cylinder posed on its base level: the finer levels keep their detail turned with
// the surface, so away from the bend each finer vertex lands where posing that level on its
// own would put it. Posing a finer level gives the coarser ones their weights.
TEST(SkeletonFinalize, FinerLevelsFollowTheSurfaceAndCoarserOnesGetWeights)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    auto *pBase = dynamic_cast<XSubdivisionLevel *>(c.m_pLevel);
    ASSERT_TRUE(pBase->MapNextLevel(true));
    ASSERT_TRUE(pBase->NextLevel(false)->MapNextLevel(true));
    ASSERT_EQ(c.m_pGeometry->LevelCount(), 3u);
    SubdivisionLevel *pTop = c.m_pGeometry->Level(2);
    MeshBoneData *pTopData = nullptr;
    for (unsigned l = 1; l < 3; ++l)
    {
        auto *pData = dynamic_cast<MeshBoneData *>(c.m_pGeometry->Level(l)->ChildByClass(MeshBoneData::StaticClass(), true));
        ASSERT_NE(pData, nullptr);
        c.Weigh(*pData);
        pTopData = pData;
    }
    c.m_pGeometry->SetActiveLevel(c.m_pLevel);

    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), s_fQuarterTurn);
    std::vector<Vector> aRest, aAlone;
    for (unsigned v = 0; v < pTop->VertexCount(); ++v)
    {
        aRest.push_back(pTop->VertexPosition(v));
        aAlone.push_back(aRest.back() * c.m_pSkeleton->VertexTransformation(pTopData->m_aVertexData[v]));
    }
    c.m_pSkeleton->FinalizeMesh(c.m_pLevel);
    int iUpper = 0, iLower = 0;
    for (unsigned v = 0; v < pTop->VertexCount(); ++v)
    {
        // Only vertices whose whole neighbourhood, on every level, belongs to one joint.
        if (aRest[v].y > 0.4f && aRest[v].y < 3.6f)
            continue;
        SCOPED_TRACE(v);
        ExpectNear(pTop->VertexPosition(v), aAlone[v], 1e-4f);
        ++(aRest[v].y > 2.0f ? iUpper : iLower);
    }
    EXPECT_GT(iUpper, 0);
    EXPECT_GT(iLower, 0);

    // Posing the finest level: the coarser ones get weights again.
    c.m_pGeometry->Level(1)->DeleteChildByClass(MeshBoneData::StaticClass());
    c.m_pGeometry->SetActiveLevel(pTop);
    c.m_pSkeleton->FinalizeMesh(pTop);
    EXPECT_NE(c.m_pGeometry->Level(1)->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
}

TEST(SkeletonFinalize, FinalizeDoesEveryGeometryThenEveryJointThenRedraws)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    RecordingSceneView cView;
    // A second geometry of the same skeleton, placed elsewhere, all on the upper joint.
    XGeometry *pOther = c.m_cScene.AddGeometry(Vector(5, 0, 0));
    auto *pOtherData = dynamic_cast<MeshBoneData *>(pOther->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pOtherData, nullptr);
    ASSERT_EQ(pOtherData->m_pSkeleton, c.m_pSkeleton);
    for (auto &r : pOtherData->m_aVertexData)
        r = Record({{2, 1.0f}});
    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), s_fQuarterTurn);
    EXPECT_TRUE(c.m_pSkeleton->IsDirty());
    const Vector cOtherBefore = pOther->LowestLevel()->VertexPosition(0);
    const Vector cTopBefore = c.m_pLevel->VertexPosition(4 * s_iRingSize);
    c.m_pSkeleton->Finalize();

    EXPECT_FALSE(c.m_pSkeleton->IsDirty());
    EXPECT_EQ(c.m_pUpper->m_iTransformationMode, Bone::tmNone);
    EXPECT_EQ(cView.m_iRedraws, 1);
    EXPECT_NE(pOther->LowestLevel()->VertexPosition(0), cOtherBefore);
    // The top ring turned a quarter about z through (0, 2, 0): y 4 → x −2.
    ExpectNear(c.m_pLevel->VertexPosition(4 * s_iRingSize), Vector(-2, 2 + cTopBefore.x, cTopBefore.z), 1e-5f);
    // The pose is permanent: the live transformation is gone, the accumulated one holds it.
    EXPECT_FALSE(c.m_pUpper->m_mAccumulated.IsIdentity());
}
