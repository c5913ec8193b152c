// Making a pose permanent, deleting and rebuilding a skeleton, and detaching and re-attaching
// a geometry through the posing operation, each through undo and redo in the real histories,
// compared field by field.
#include "PosingFixture.h"
#include "RovezTestSupport.h"
#include "SkeletonStateMap.h"

#include "brush/Operations/XDeleteGeometryOperation.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kalvex;
using namespace kalvex::test;

namespace {

StateMap StateOf(const PosingFixture &f)
{
    return SkeletonStateOf({f.m_pGeometry});
}

/// Joint 2 turned a quarter about z through its pivot: the upper rings move.
void PoseSecond(PosingFixture &f)
{
    f.m_pSecond->AddRotation(Vector(0, 3, 0), Vector(0, 0, 1), 1.5707964f);
}

/// The translation by t (in the fourth row).
Matrix Moved(const Vector &t)
{
    Matrix m;
    m.SetIdentity();
    m(3, 0) = t.x;
    m(3, 1) = t.y;
    m(3, 2) = t.z;
    return m;
}

/// The field's floats within 1e-5 of the expected ones; the field then takes their bytes.
void ExpectNearPositions(StateMap &cActual, const StateMap &cExpected, const std::string &sField)
{
    const QByteArray &a = cActual[sField], &e = cExpected.at(sField);
    ASSERT_EQ(a.size(), e.size()) << sField;
    for (qsizetype i = 0; i + 4 <= a.size(); i += 4)
    {
        float x, y;
        memcpy(&x, a.constData() + i, 4);
        memcpy(&y, e.constData() + i, 4);
        if (std::isfinite(y) && std::fabs(y) < 1e6f && std::fabs(x - y) > 1e-5f)
        {
            ADD_FAILURE() << sField << " at byte " << i << ": " << x << " vs " << y;
            return;
        }
    }
    cActual[sField] = e;
}

} // namespace

// With the sculpt layer the pose lands in the layer (new layer vertices included), without
// it in the positions; undo puts back the offsets by layer vertex, or the positions, and the
// joints' transformations.
TEST(PosingSnapshots, BakingAPoseAndUndoingIt)
{
    for (const bool bLayer : {true, false})
    {
        SCOPED_TRACE(bLayer ? "layer" : "no layer");
        PosingFixture f;
        ASSERT_NE(f.m_pSkeleton, nullptr);
        if (bLayer)
        {
            auto *pLayer = dynamic_cast<LayerLevel *>(f.m_pLayer);
            ASSERT_NE(pLayer, nullptr);
            f.m_pGeometry->SetActiveLayer(pLayer->m_pLayer);
        }
        ASSERT_EQ(f.m_pLevel->ActiveLayer() != nullptr, bLayer);
        const unsigned iLayerVertices = bLayer ? f.m_pLayer->VertexCount() : 0;
        PoseSecond(f);
        const StateMap cBefore = StateOf(f);
        ASSERT_TRUE(PosingOperation::DoBakePose(f.m_pSkeleton, false));
        const StateMap cAfter = StateOf(f);
        EXPECT_EQ(f.m_pSecond->m_iTransformationMode, Bone::tmNone);
        if (bLayer)
        {
            EXPECT_GT(f.m_pLayer->VertexCount(), iLayerVertices) << "baking gave the layer vertices";
        }
        f.m_pSkeleton->m_bPosingActive = false;
        f.Undo();
        EXPECT_TRUE(f.m_pSkeleton->m_bPosingActive) << "unbaking turns the deformation on";
        // Through a layer the positions come back as position − offset + offset, so only
        // nearly; every other field exactly.
        StateMap cUndone = StateOf(f);
        if (bLayer)
            ExpectNearPositions(cUndone, cBefore, "mesh level 0 positions");
        EXPECT_EQ(Differences(cBefore, cUndone), "");
        f.Redo();
        StateMap cRedone = StateOf(f);
        if (bLayer)
        {
            ExpectNearPositions(cRedone, cAfter, "mesh level 0 positions");
            ExpectNearPositions(cRedone, cAfter, "mesh level 0 layer offsets");
        }
        else
        {
            // Baking again carries the move to the finer levels from their state after undo,
            // which is not the state the first bake started from: only the active level is compared.
            for (const char *pLevel : {"mesh level 1 positions", "mesh level 2 positions"})
                cRedone[pLevel] = cAfter.at(pLevel);
        }
        EXPECT_EQ(Differences(cAfter, cRedone), "");
    }
}

TEST(PosingSnapshots, BakingWithoutAPoseRecordsNothing)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    EXPECT_FALSE(PosingOperation::DoBakePose(f.m_pSkeleton, false));
    Skeleton::s_pActiveSkeleton = nullptr;
    XGeometry *pAlone = f.m_cScene.AddGeometry(Vector(4, 0, 0));
    Skeleton *pOnlyRoot = Skeleton::ByMesh(pAlone->LowestLevel(), true);
    ASSERT_NE(pOnlyRoot, nullptr);
    pOnlyRoot->AddRotation(Vector(), Vector(0, 1, 0), 0.5f);
    EXPECT_FALSE(PosingOperation::DoBakePose(pOnlyRoot, false)) << "the skeleton alone";
    EXPECT_TRUE(f.NothingRecorded());
}

// Deleting the skeleton and undoing it rebuilds names, indices, tree, partners, pending and
// accumulated transformations, pivots, geometry lists, empty flags, the selection, the
// placement and both flags, and the reference and every level's joint data.
TEST(PosingSnapshots, DeletingASkeletonAndUndoingItRebuildsEverything)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    PoseSecond(f);
    f.m_pFirst->AddTransformation(Moved(Vector(0.5f, 0, 0)));
    f.m_pFirst->Finalize();
    f.m_pSecond->m_iMirrorIndex = 1;
    f.m_pFirst->m_iMirrorIndex = 2;
    f.m_pSecond->SetName(QStringLiteral("Forearm"));
    f.m_pSecond->m_bEmpty = true;
    f.m_pSkeleton->m_bMirrorColoring = true;
    f.m_pSkeleton->SelectBone(f.m_pSecond, true);
    f.m_pSkeleton->TransformationNode()->SetLocalToWorldMatrix(Moved(Vector(1, 2, 3)));
    f.Weights(1)->m_aVertexData[3] = Record({{2, 0.5f}, {1, 0.5f}});
    const StateMap cBefore = StateOf(f);
    Transformation *pPlacement = f.m_pSkeleton->TransformationNode();

    PosingOperation::DoDeleteSkeleton(f.m_pSkeleton, nullptr, false);
    EXPECT_FALSE(IsInScene(f.m_cScene.m_pScene, pPlacement));
    EXPECT_EQ(ReferenceOf(f.m_pGeometry), nullptr);
    for (unsigned l = 0; l < f.m_pGeometry->LevelCount(); ++l)
        EXPECT_EQ(f.m_pGeometry->Level(l)->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr) << l;
    const StateMap cAfter = StateOf(f);

    f.Undo();
    EXPECT_EQ(Differences(cBefore, StateOf(f)), "");
    f.Redo();
    EXPECT_EQ(Differences(cAfter, StateOf(f)), "");
    f.Undo();
    EXPECT_EQ(Differences(cBefore, StateOf(f)), "") << "a second undo rebuilds the same";
}

// Geometries are matched by identifier: one gone in between leaves empty entries.
TEST(PosingSnapshots, AGeometryGoneBeforeTheRebuildLeavesEmptyEntries)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    f.m_pSkeleton->AddGeometry(f.m_pGeometry);
    PosingOperation::DoDeleteSkeleton(f.m_pSkeleton, nullptr, false);
    f.m_pGeometry->SetStringID(QStringLiteral("Another"));
    f.Undo();
    ASSERT_NE(Skeleton::s_pActiveSkeleton, nullptr);
    const Skeleton &cRebuilt = *Skeleton::s_pActiveSkeleton;
    EXPECT_EQ(cRebuilt.m_aSkeletonGeometries, QVector<Geometry *>{nullptr});
    ASSERT_EQ(cRebuilt.BoneCount(), 3);
    for (const Bone *pBone : cRebuilt.m_aBones)
        EXPECT_EQ(pBone->m_aGeometries, QVector<Geometry *>{nullptr});
    EXPECT_EQ(ReferenceOf(f.m_pGeometry), nullptr);
    EXPECT_EQ(cRebuilt.m_aBones[2]->Parent(), cRebuilt.m_aBones[1]);
}

// A reference taken out of its geometry and being destroyed: the step finds it by its
// identifier, takes its values, and leaves its deletion to its owner; undo gives the geometry
// a new reference with those values.
TEST(PosingSnapshots, AReferenceOutOfItsGeometryIsFoundByIdentifier)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const StateMap cBefore = StateOf(f);
    SkeletonReference *pReference = ReferenceOf(f.m_pGeometry);
    f.m_pGeometry->RemoveChild(pReference);
    delete pReference; // records the skeleton's deletion
    EXPECT_EQ(f.m_pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    f.Undo();
    ASSERT_NE(ReferenceOf(f.m_pGeometry), nullptr);
    EXPECT_EQ(Differences(cBefore, StateOf(f)), "");
}

TEST(PosingSnapshots, DetachingAGeometryAndAttachingItAgain)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    XGeometry *pOther = f.m_cScene.AddGeometry(Vector(4, 0, 0));
    auto *pOtherData = dynamic_cast<MeshBoneData *>(pOther->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pOtherData, nullptr);
    ASSERT_EQ(pOtherData->m_pSkeleton, f.m_pSkeleton);
    pOtherData->m_aVertexData[0] = Record({{2, 1.0f}});
    for (Bone *pBone : f.m_pSkeleton->m_aBones)
        if (!pBone->IsGeometryContained(pOther))
            pBone->AddGeometry(pOther);
    const auto fState = [&] { return SkeletonStateOf({f.m_pGeometry, pOther}); };
    const StateMap cBefore = fState();

    PosingOperation::DoDetachMesh(f.m_pSkeleton, pOther, nullptr, false);
    EXPECT_EQ(f.m_pSkeleton->m_aSkeletonGeometries, QVector<Geometry *>{f.m_pGeometry});
    EXPECT_FALSE(f.m_pFirst->IsGeometryContained(pOther));
    EXPECT_EQ(ReferenceOf(pOther), nullptr);
    EXPECT_EQ(pOther->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    const StateMap cAfter = fState();
    f.Undo();
    EXPECT_EQ(Differences(cBefore, fState()), "");
    f.Redo();
    EXPECT_EQ(Differences(cAfter, fState()), "");

    // Steps that find nothing change nothing and record nothing.
    PosingOperation o;
    o.m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
    o.m_eType = PosingOperation::typeDetachMesh;
    o.m_sMeshID = pOther->StringID();
    EXPECT_FALSE(Kernel()->DoOperation(&o, false)) << "not in the list any more";
    o.m_eType = PosingOperation::typeReattachMesh;
    o.m_sMeshID = QStringLiteral("nowhere");
    EXPECT_FALSE(Kernel()->DoOperation(&o, false)) << "no such geometry";
    o.m_sMeshID = pOther->StringID();
    EXPECT_FALSE(Kernel()->DoOperation(&o, false)) << "no record";
    EXPECT_EQ(Differences(cAfter, fState()), "");
}

// A geometry removed and brought back by the removal's own undo step between the deletion of
// its skeleton and the undo of that deletion comes back as a new node; the rebuilt skeleton
// finds it when its identifier survived the removal's record, and leaves its entry empty
// otherwise.
TEST(PosingSnapshots, AGeometryBroughtBackByItsRemovalsUndoIsFoundByItsIdentifier)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const QString sID = f.m_pGeometry->StringID();
    PosingOperation::DoDeleteSkeleton(f.m_pSkeleton, nullptr, false);
    Operations::XDeleteGeometryOperation cRemoval;
    cRemoval.MarkForDeletion(f.m_pGeometry);
    ASSERT_TRUE(Kernel()->DoOperation(&cRemoval, false));
    ASSERT_EQ(f.m_cScene.m_pScene->GeometryCount(), 0u);
    f.Undo(); // the removal
    ASSERT_EQ(f.m_cScene.m_pScene->GeometryCount(), 1u);
    const Geometry *pBack = f.m_cScene.m_pScene->Geometry(0);
    f.Undo(); // the skeleton's deletion
    ASSERT_NE(Skeleton::s_pActiveSkeleton, nullptr);
    const bool bSameIdentifier = pBack->StringID() == sID;
    EXPECT_TRUE(bSameIdentifier) << "the removal's record keeps the identifier";
    EXPECT_EQ(Skeleton::s_pActiveSkeleton->m_aSkeletonGeometries,
              QVector<Geometry *>{bSameIdentifier ? const_cast<Geometry *>(pBack) : nullptr});
    EXPECT_EQ(ReferenceOf(pBack) != nullptr, bSameIdentifier);
    EXPECT_EQ(pBack->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), 0u) != nullptr, bSameIdentifier);
}
