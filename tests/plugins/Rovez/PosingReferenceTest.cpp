// The skeleton reference's palette in the geometry's space, its reaction to a new active level
// and to moved placements, and what its destruction does to posing.
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "OperationState.h"
#include "Rovez/SkeletonReference.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/XSubdivisionLevel.h"


using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A posed geometry of its own: a grid with weights, its skeleton and reference made by posing.
MeshBoneData *PoseGeometry(XGeometry *pGeometry)
{
    return dynamic_cast<MeshBoneData *>(pGeometry->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
}

/// Two grids posed by one skeleton: the first at the origin, the second 5 along x.
struct TwoPosed
{
    TwoPosed()
    {
        m_pFirst = m_cScene.AddGeometry(Vector(0, 0, 0));
        m_pSecond = m_cScene.AddGeometry(Vector(5, 0, 0));
        if (!PoseGeometry(m_pFirst) || !PoseGeometry(m_pSecond))
            ADD_FAILURE() << "no weights";
        m_pSkeleton = ReferenceOf(m_pFirst)->m_pSkeleton.Value();
        EXPECT_EQ(ReferenceOf(m_pSecond)->m_pSkeleton.Value(), m_pSkeleton);
    }
    SceneFixture m_cScene;
    XGeometry *m_pFirst = nullptr, *m_pSecond = nullptr;
    Skeleton *m_pSkeleton = nullptr;
};

/// A child of the scene that, when the scene destroys it, destroys a reference that has left
/// its geometry, and notes whether the scene said it was going.
class Probe : public TreeNode
{
public:
    ~Probe() override
    {
        *m_pSceneGoing = IsSceneDestroying();
        delete m_pLoose;
    }
    SkeletonReference *m_pLoose = nullptr;
    bool *m_pSceneGoing = nullptr;
};

} // namespace

TEST(SkeletonReferencePalette, JointsInTheGeometrysSpace)
{
    SceneFixture s;
    XGeometry *pGeometry = s.AddGeometry(Vector(3, 0, 1), Vector(0, 30, 0));
    ASSERT_NE(PoseGeometry(pGeometry), nullptr);
    SkeletonReference *pReference = ReferenceOf(pGeometry);
    Skeleton *pSkeleton = pReference->m_pSkeleton.Value();
    Transformation *pSkeletonPlacement = pSkeleton->TransformationNode();
    pSkeletonPlacement->SetPosition(Vector(0, 2, 0));
    pSkeletonPlacement->SetRotation(Vector(0, 0, 45));
    pReference->UpdateTransformationStatus();
    auto *pJoint = new Bone(pSkeleton, -1);
    pSkeleton->AddChild(pJoint);
    pJoint->AddRotation(Vector(1, 0, 0), Vector(0, 1, 1), 0.7f);

    EXPECT_EQ(pReference->TransformationCount(), 2);
    EXPECT_EQ(pReference->Type(), TransformationPalette::ttDualQuaternion);
    const Transformation *pPlacement = pGeometry->Transformation();
    for (const Vector &p : {Vector(0, 0, 0), Vector(1, -2, 0.5f), Vector(-3, 1, 2)})
    {
        const Vector cInSkeleton = p * pPlacement->LocalToWorldMatrix() * pSkeletonPlacement->WorldToLocalMatrix();
        const Vector cBack =
            pJoint->TransformToLive(cInSkeleton) * pSkeletonPlacement->LocalToWorldMatrix() * pPlacement->WorldToLocalMatrix();
        ExpectNear(p * pReference->AsMatrix(1), cBack, 1e-4f);
        ExpectNear(pReference->AsDualQuaternion(1).Transform(p), cBack, 1e-4f);
    }
    // A placement scaled unevenly cannot be a dual quaternion: matrices, though the skeleton
    // itself would use dual quaternions.
    pGeometry->Transformation()->SetScale(Vector(1, 2, 1));
    pReference->UpdateTransformationStatus();
    EXPECT_EQ(pReference->m_iTransformationStatus, 2);
    EXPECT_EQ(pSkeleton->Type(), TransformationPalette::ttDualQuaternion);
    EXPECT_EQ(pReference->Type(), TransformationPalette::ttMatrix);

    // A new reference starts rigid with identities.
    SkeletonReference cFresh;
    EXPECT_EQ(cFresh.m_iTransformationStatus, 1);
    EXPECT_TRUE(cFresh.m_mSkeletonToMesh.IsIdentity());
    EXPECT_TRUE(cFresh.m_mMeshToSkeleton.IsIdentity());
    EXPECT_EQ(cFresh.m_cSkeletonToMesh.real.w, 1.0f);
    EXPECT_EQ(cFresh.TransformationCount(), 0);
    EXPECT_EQ(cFresh.Type(), TransformationPalette::ttMatrix);
    EXPECT_TRUE(cFresh.AsMatrix(0).IsIdentity());
    EXPECT_EQ(cFresh.AsDualQuaternion(0).real.w, 1.0f);
}

TEST(SkeletonReferenceEvents, ANewActiveLevelGetsWeightsAndTheJointsColours)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    auto *pBase = dynamic_cast<XSubdivisionLevel *>(c.m_pLevel);
    ASSERT_TRUE(pBase->MapNextLevel(true));
    ASSERT_TRUE(pBase->NextLevel(false)->MapNextLevel(true));
    SubdivisionLevel *pMiddle = c.m_pGeometry->Level(1), *pTop = c.m_pGeometry->Level(2);
    auto *pMiddleData = dynamic_cast<MeshBoneData *>(pMiddle->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pMiddleData, nullptr);
    c.Weigh(*pMiddleData);
    c.m_pGeometry->SetActiveLevel(c.m_pLevel);
    c.m_pSkeleton->SelectBone(c.m_pUpper, false);

    c.m_pGeometry->SetActiveLevel(pMiddle);
    const Color cJoint = Bone::BoneColor();
    const unsigned iTop = 4 * PosedCylinder::s_iSegments; // a vertex of the top ring, all joint 2
    EXPECT_EQ(pMiddleData->m_aColors[4 * iTop + 1], uint8_t(cJoint.g * 255.0f)) << "recoloured for the selected joint";
    EXPECT_EQ(pTop->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    c.m_pGeometry->SetActiveLevel(pTop);
    EXPECT_NE(pTop->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr) << "fetched with creation";
}

TEST(SkeletonReferenceEvents, MovingTheFirstGeometryMovesTheSkeletonAndTheOthers)
{
    TwoPosed t;
    XGeometry *pFirst = t.m_pFirst, *pSecond = t.m_pSecond;
    Skeleton *pSkeleton = t.m_pSkeleton;
    ASSERT_EQ(pSkeleton->m_aSkeletonGeometries.first(), pFirst);
    Transformation *pSkeletonPlacement = pSkeleton->TransformationNode();

    // A move announces itself as the placement's content change, as the transform tools do.
    const auto Move = [](XGeometry *pGeometry, const Vector &cTo) {
        pGeometry->Transformation()->SetPosition(cTo);
        pGeometry->Transformation()->ContentChanged();
    };
    Move(pFirst, Vector(1, 2, 3));
    ExpectNear(pSkeletonPlacement->LocalToWorldMatrix().Transform(Vector(), 1.0f), Vector(1, 2, 3), 1e-5f);
    ExpectNear(pSecond->Transformation()->LocalToWorldMatrix().Transform(Vector(), 1.0f), Vector(6, 2, 3), 1e-5f);
    // Each geometry keeps its place relative to the skeleton.
    ExpectNear(Vector() * ReferenceOf(pFirst)->m_mSkeletonToMesh, Vector(), 1e-5f);
    ExpectNear(Vector() * ReferenceOf(pSecond)->m_mSkeletonToMesh, Vector(-5, 0, 0), 1e-5f);

    // Moving another geometry moves nothing else; its matrices follow.
    Move(pSecond, Vector(9, 2, 3));
    ExpectNear(pSkeletonPlacement->LocalToWorldMatrix().Transform(Vector(), 1.0f), Vector(1, 2, 3), 1e-5f);
    ExpectNear(pFirst->Transformation()->LocalToWorldMatrix().Transform(Vector(), 1.0f), Vector(1, 2, 3), 1e-5f);
    ExpectNear(Vector() * ReferenceOf(pSecond)->m_mSkeletonToMesh, Vector(-8, 0, 0), 1e-5f);
}

TEST(SkeletonReferenceDestruction, TakesTheGeometryOutOfPosing)
{
    TwoPosed t;
    SceneFixture &s = t.m_cScene;
    XGeometry *pFirst = t.m_pFirst, *pSecond = t.m_pSecond;
    Skeleton *pSkeleton = t.m_pSkeleton;
    ASSERT_NE(pSkeleton, nullptr);
    auto *pJoint = new Bone(pSkeleton, -1);
    pSkeleton->AddChild(pJoint);
    pJoint->AddGeometry(pFirst);
    pJoint->AddGeometry(pSecond);
    const auto &aStores = s.m_cServices.m_cInterface.m_aStores;

    // The skeleton serves two: the second geometry is detached, the skeleton stays.
    SkeletonReference *pReference = ReferenceOf(pSecond);
    pSecond->RemoveChild(pReference);
    delete pReference;
    ASSERT_EQ(aStores.size(), 1u);
    EXPECT_EQ(pSkeleton->m_aSkeletonGeometries, QVector<Geometry *>{pFirst});
    EXPECT_EQ(pJoint->m_aGeometries, QVector<Geometry *>{pFirst});
    EXPECT_EQ(pSecond->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    EXPECT_NE(pFirst->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    Transformation *pSkeletonPlacement = pSkeleton->TransformationNode();
    EXPECT_TRUE(IsInScene(s.m_pScene, pSkeletonPlacement));

    // Now it serves one: the skeleton goes with the reference.
    pReference = ReferenceOf(pFirst);
    pFirst->RemoveChild(pReference);
    delete pReference;
    ASSERT_EQ(aStores.size(), 2u);
    EXPECT_FALSE(IsInScene(s.m_pScene, pSkeletonPlacement));
    EXPECT_EQ(pFirst->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);

    // A copy of a reference, destroyed outside the scene, leaves posing alone.
    XGeometry *pThird = s.AddGeometry(Vector(0, 0, 5));
    ASSERT_NE(PoseGeometry(pThird), nullptr);
    delete new SkeletonReference(*ReferenceOf(pThird));
    EXPECT_EQ(aStores.size(), 2u);
    EXPECT_NE(ReferenceOf(pThird)->m_pSkeleton.Value(), nullptr);
}

TEST(SkeletonReferenceDestruction, NothingRunsWhileTheSceneGoes)
{
    SceneFixture s;
    XGeometry *pGeometry = s.AddGeometry(Vector());
    ASSERT_NE(PoseGeometry(pGeometry), nullptr);
    // A reference taken out of its geometry, destroyed by the scene's first child while the
    // scene (and with it the skeleton, later) is destroyed.
    SkeletonReference *pLoose = ReferenceOf(pGeometry);
    pGeometry->RemoveChild(pLoose);
    bool bSceneGoing = false;
    auto *pProbe = new Probe();
    pProbe->m_pLoose = pLoose;
    pProbe->m_pSceneGoing = &bSceneGoing;
    s.m_pScene->AddChild(pProbe, true);
    EXPECT_FALSE(IsSceneDestroying());
    detail::MakeSceneCurrent(nullptr);
    delete s.m_pScene;
    s.m_pScene = new XScene();
    EXPECT_TRUE(bSceneGoing);
    EXPECT_FALSE(IsSceneDestroying());
    EXPECT_TRUE(s.m_cServices.m_cInterface.m_aStores.empty()) << "no posing operation ran";
}

// Removing a posed geometry through the undoable removal: the reference goes inside that
// record, so the geometry is detached directly and nothing else is recorded; undo brings the
// geometry back unposed and redo removes it again, with no geometry left dangling in the
// skeleton's lists.
TEST(SkeletonReferenceDestruction, InsideTheRemovalRecordNothingElseIsRecorded)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    c.m_pLower->AddGeometry(c.m_pGeometry);
    test::RecordingInterface &cInterface = c.m_cScene.m_cServices.m_cInterface;
    Operations::XDeleteGeometryOperation cRemoval;
    cRemoval.MarkForDeletion(c.m_pGeometry);
    EXPECT_TRUE(Kernel()->DoOperation(&cRemoval, false));
    EXPECT_FALSE(IsOperationRunning());
    ASSERT_EQ(cInterface.m_aStores.size(), 1u) << "the removal alone";
    EXPECT_TRUE(c.m_pSkeleton->m_aSkeletonGeometries.isEmpty());
    EXPECT_TRUE(c.m_pLower->m_aGeometries.isEmpty());
    EXPECT_TRUE(IsInScene(c.m_cScene.m_pScene, c.m_pSkeleton->TransformationNode())) << "the skeleton stays";

    detail::UndoBuffers cBuffers{&cInterface.Undo(), &cInterface.Redo()};
    detail::ReplayOperations(cBuffers, cInterface.Undo());
    ASSERT_EQ(c.m_cScene.m_pScene->GeometryCount(), 1u);
    const Geometry *pBack = c.m_cScene.m_pScene->Geometry(0);
    EXPECT_EQ(ReferenceOf(pBack), nullptr) << "back unposed";
    EXPECT_TRUE(c.m_pSkeleton->m_aSkeletonGeometries.isEmpty());
    EXPECT_FALSE(cInterface.Redo().IsEmpty());
    detail::ReplayOperations(cBuffers, cInterface.Redo());
    EXPECT_EQ(c.m_cScene.m_pScene->GeometryCount(), 0u);
    EXPECT_TRUE(c.m_pSkeleton->m_aSkeletonGeometries.isEmpty());
    EXPECT_EQ(cInterface.m_aStores.size(), 1u);
}
