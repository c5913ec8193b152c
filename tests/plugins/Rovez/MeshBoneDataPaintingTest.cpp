// A weight-painting stroke on a strip whose joints are 1 under the skeleton, 2 and 3 under 1;
// joint 3 is joint 2's mirror joint.
#include "RovezScene.h"

#include "Rovez/PosingOperation.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Eight vertices that start wholly on joint 1, with joint 2 selected and joint 3 as its mirror, so
// whatever a stroke gives joint 2 or 3 has to come from their parent. The constructor stops early
// when there is no skeleton, so a test must check m_pSkeleton first.
struct PaintedStrip : PosedStrip
{
    PaintedStrip()
    {
        if (!m_pSkeleton)
            return;
        for (unsigned v = 0; v < m_pData->VertexCount(); ++v)
            At(v) = Record({{1, 1.0f}});
        m_pSkeleton->m_pSelectedBone = m_pSecond;
        m_pSecond->m_iMirrorIndex = 3;
    }
    // The weight of the joint and those below it at each vertex, not clamped to 1. It has the
    // layout of a paint buffer, so the two can be compared whole.
    QVector<float> Subtree(int iBone)
    {
        QVector<float> a;
        for (unsigned v = 0; v < m_pData->VertexCount(); ++v)
            a.append(m_pData->VertexWeight(v, uint8_t(iBone), true, false));
        return a;
    }
};

} // namespace

TEST(MeshBoneDataPainting, LoadingTheBuffers)
{
    PaintedStrip s;
    ASSERT_NE(s.m_pSkeleton, nullptr);
    // The two joints get different weights, 0.5 and 0.75, so swapped buffers would show.
    s.At(0) = Record({{1, 0.25f}, {2, 0.5f}, {3, 0.75f}});
    s.m_pData->InitializePaintedWeight(true, true);
    EXPECT_EQ(s.m_pData->m_aPaintedWeights[0], s.Subtree(2));
    EXPECT_EQ(s.m_pData->m_aPaintedWeights[1], s.Subtree(3));
    // Loaded once: a second call leaves what the stroke wrote.
    s.m_pData->m_aPaintedWeights[0][1] = 0.9f;
    s.m_pData->InitializePaintedWeight(true, true);
    EXPECT_EQ(s.m_pData->m_aPaintedWeights[0][1], 0.9f);
    // Without the mirror switch buffer 1 stays empty; the subtree is not clamped.
    s.m_pData->m_aPaintedWeights[0].clear();
    // Both buffers have to be emptied first, since a filled one is not loaded again.
    s.m_pData->m_aPaintedWeights[1].clear();
    s.At(0) = Record({{2, 0.75f}, {1, 0.5f}});
    s.m_pData->InitializePaintedWeight(true, false);
    EXPECT_EQ(s.m_pData->m_aPaintedWeights[0], s.Subtree(2));
    EXPECT_FLOAT_EQ(s.Subtree(1)[0], 1.25f);
    EXPECT_TRUE(s.m_pData->m_aPaintedWeights[1].isEmpty());

    // Nothing without a selected joint, or off a level.
    s.m_pData->m_aPaintedWeights[0].clear();
    s.m_pSkeleton->m_pSelectedBone = nullptr;
    s.m_pData->InitializePaintedWeight(true, true);
    EXPECT_FALSE(s.m_pData->HasPaintedWeights());
    MeshBoneData cLoose;
    cLoose.m_pSkeleton = s.m_pSkeleton;
    // With a joint selected again, the missing level is the one reason left for cLoose to load
    // nothing.
    s.m_pSkeleton->m_pSelectedBone = s.m_pSecond;
    cLoose.InitializePaintedWeight(true, true);
    EXPECT_FALSE(cLoose.HasPaintedWeights());
}

TEST(MeshBoneDataPainting, ApplyUndoAndApplyAgain)
{
    PaintedStrip s;
    ASSERT_NE(s.m_pSkeleton, nullptr);
    // Joint 2 carries no weight yet; once the stroke gives it some, finalizing has to clear this
    // flag.
    s.m_pSecond->m_bEmpty = true;
    const QVector<MeshBoneData::VertexData> aBefore = s.m_pData->m_aVertexData;
    s.m_pData->InitializePaintedWeight(true, true);

    // A stroke that changed nothing.
    MeshBoneData::PaintedWeights cRecord;
    // A leftover entry shows that finalizing rebuilds the saved records instead of adding to them.
    cRecord.m_aSaved.append(MeshBoneData::SavedRecord());
    s.m_pData->FinalizePaintedWeightsAndInvert(cRecord, false);
    EXPECT_TRUE(cRecord.m_aChanges[0].isEmpty());
    EXPECT_TRUE(cRecord.m_aChanges[1].isEmpty());
    EXPECT_TRUE(cRecord.m_aSaved.isEmpty());
    EXPECT_FALSE(s.m_pData->HasPaintedWeights());

    // A real one: joint 2 painted to 0.5 on vertex 5, its mirror joint to 0.25 on vertex 2.
    s.m_pData->InitializePaintedWeight(true, true);
    // The buffers hold the weight a joint should end with. Vertex 5 goes from 1.0 on joint 1 to
    // 0.5 on each of joints 1 and 2, vertex 2 to 0.75 on joint 1 and 0.25 on joint 3.
    s.m_pData->m_aPaintedWeights[0][5] = 0.5f;
    s.m_pData->m_aPaintedWeights[1][2] = 0.25f;
    s.m_pData->FinalizePaintedWeightsAndInvert(cRecord, false);
    ASSERT_EQ(cRecord.m_aChanges[0].size(), 1);
    EXPECT_EQ(cRecord.m_aChanges[0][0].m_iVertex, 5);
    EXPECT_EQ(cRecord.m_aChanges[0][0].m_fValue, 0.5f);
    ASSERT_EQ(cRecord.m_aChanges[1].size(), 1);
    EXPECT_EQ(cRecord.m_aChanges[1][0].m_iVertex, 2);
    // One entry for each vertex changed through either buffer, holding its whole record from
    // before the stroke, which is what undo puts back.
    ASSERT_EQ(cRecord.m_aSaved.size(), 2);
    EXPECT_EQ(cRecord.m_aSaved[0].m_iVertex, 2) << "ascending vertex order";
    EXPECT_EQ(cRecord.m_aSaved[1].m_iVertex, 5);
    EXPECT_EQ(cRecord.m_aSaved[1].m_aWeights[0], 1.0f);
    EXPECT_EQ(cRecord.m_aSaved[1].m_aBones[0], 1);
    EXPECT_FALSE(s.m_pData->HasPaintedWeights());
    ExpectRecord(s.At(5), Record({{1, 0.5f}, {2, 0.5f}}));
    ExpectRecord(s.At(2), Record({{1, 0.75f}, {3, 0.25f}}));
    EXPECT_FALSE(s.m_pSecond->m_bEmpty) << "rechecked";
    // The parent weights of both joints are their parent's own weights now.
    for (const int iJoint : {2, 3})
    {
        SCOPED_TRACE(iJoint);
        const auto it = std::find_if(s.m_pData->m_aParentWeights.begin(), s.m_pData->m_aParentWeights.end(),
                                     [&](const MeshBoneData::ParentWeights &e) { return e.m_iBone == iJoint; });
        ASSERT_NE(it, s.m_pData->m_aParentWeights.end());
        // An entry computed from subtrees, as at initialization, would differ: for joint 2 at
        // vertex 5 it is joint 1's subtree less joint 3's, 1.0 − 0 = 1.0, while joint 1's own
        // weight is 0.5.
        EXPECT_EQ(it->m_aWeights[5], 0.5f);
        EXPECT_EQ(it->m_aWeights[2], 0.75f);
    }
    const QVector<MeshBoneData::VertexData> aPainted = s.m_pData->m_aVertexData;

    // Undo: every saved record back exactly, the buffers loaded with the painted values.
    s.m_pData->FinalizePaintedWeightsAndInvert(cRecord, true);
    for (unsigned v = 0; v < s.m_pData->VertexCount(); ++v)
    {
        SCOPED_TRACE(v);
        ExpectRecord(s.At(v), aBefore[v]);
    }
    EXPECT_EQ(s.m_pData->m_aPaintedWeights[0][5], 0.5f);
    EXPECT_EQ(s.m_pData->m_aPaintedWeights[1][2], 0.25f);
    // Applying again repeats the step.
    s.m_pData->FinalizePaintedWeightsAndInvert(cRecord, false);
    for (unsigned v = 0; v < s.m_pData->VertexCount(); ++v)
    {
        SCOPED_TRACE(v);
        ExpectRecord(s.At(v), aPainted[v]);
    }
}

TEST(MeshBoneDataPainting, CommittingThroughThePosingOperation)
{
    PaintedStrip s;
    ASSERT_NE(s.m_pSkeleton, nullptr);
    s.m_pData->InitializePaintedWeight(true, false);
    // Joint 1 gives up its whole 1.0 and drops out of the record, which leaves joint 2 alone in
    // the first slot.
    s.m_pData->m_aPaintedWeights[0][0] = 1.0f;
    Skeleton::DoFinalizePaintedWeights(s.m_pSkeleton, false);
    EXPECT_FALSE(s.m_pData->HasPaintedWeights());
    ExpectRecord(s.At(0), Record({{2, 1.0f}}));
    ASSERT_EQ(s.m_cScene.m_cServices.m_cInterface.m_aStores.size(), 1u);
}

TEST(MeshBoneDataPainting, AJointInTheLastSlotKeepsItsParentWeights)
{
    PaintedStrip s;
    ASSERT_NE(s.m_pSkeleton, nullptr);
    // Joints are added until the next one gets index 255, the largest a record's uint8_t slot can
    // hold. That one hangs below joint 1, so joint 1 gives the painted weight.
    while (s.m_pSkeleton->BoneCount() < 255)
        s.AddJoint(*s.m_pSkeleton);
    Bone *pLast = s.AddJoint(*s.m_pFirst);
    ASSERT_EQ(pLast->m_iIndex, 255);
    s.m_pSkeleton->m_pSelectedBone = pLast;
    s.m_pData->InitializePaintedWeight(false, false);
    s.m_pData->m_aPaintedWeights[0][5] = 0.5f;
    MeshBoneData::PaintedWeights cRecord;
    s.m_pData->FinalizePaintedWeightsAndInvert(cRecord, false);
    ExpectRecord(s.At(5), Record({{1, 0.5f}, {255, 0.5f}}));
    const auto it = std::find_if(s.m_pData->m_aParentWeights.begin(), s.m_pData->m_aParentWeights.end(),
                                 [](const MeshBoneData::ParentWeights &e) { return e.m_iBone == 255; });
    ASSERT_NE(it, s.m_pData->m_aParentWeights.end()) << "a joint like any other, not the stand-in of no partner";
    EXPECT_EQ(it->m_aWeights[5], 0.5f);
}
