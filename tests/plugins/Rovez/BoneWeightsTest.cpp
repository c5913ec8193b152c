/*
 * Checks how joints relate to a painted region of vertices, when a joint counts as empty, and how
 * a new joint takes its weights from those around it. The tests share a strip of eight vertices
 * whose records PaintJoints fills, with joints 2 and 3 side by side below joint 1. Region builds
 * the weight array handed to the joints, one entry per vertex. Tables then pair such regions with
 * the expected relation, parent or vertex records.
 */
#include "RovezScene.h"

#include "Rovez/Bone.h"
#include "Rovez/MeshBoneData.h"

#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// One weight per vertex of the strip, 1 on the listed vertices.
QVector<float> Region(std::initializer_list<unsigned> aVertices, float fWeight = 1.0f)
{
    QVector<float> a(8, 0.0f);
    for (unsigned v : aVertices)
        a[v] = fWeight;
    return a;
}

/// Joint 1 weighted on vertices 2 to 7, joint 2 (below it) on 4 to 7, joint 3 (below 1) on 2 and 3.
void PaintJoints(PosedStrip &s)
{
    const MeshBoneData::VertexData aRecords[8] = {
        Record({{0, 1.0f}}),
        Record({{0, 1.0f}}),
        Record({{0, 0.4f}, {1, 0.3f}, {3, 0.3f}}),
        Record({{1, 0.5f}, {3, 0.5f}}),
        Record({{1, 0.5f}, {2, 0.5f}}),
        Record({{1, 0.3f}, {2, 0.7f}}),
        Record({{1, 0.2f}, {2, 0.8f}}),
        Record({{2, 1.0f}}),
    };
    for (unsigned v = 0; v < 8; ++v)
        s.At(v) = aRecords[v];
}

} // namespace

// A parent has weight, its own or from joints below, on every vertex of the region; a child has
// none outside it. Joint 2 on 4 to 7 is therefore both, while against {3, 4, 5} it lacks vertex 3
// and reaches out to 6 and 7, which makes it overlapped.
TEST(BoneWeights, ParentChildAndOverlapTests)
{
    PosedStrip s;
    PaintJoints(s);
    Bone *pSkeleton = s.m_pSkeleton;
    struct Case
    {
        const char *m_pWhat;
        Bone *m_pJoint;
        QVector<float> m_aWeights;
        bool m_bParent, m_bChild, m_bOverlapped;
    };
    // Two rows depend on a detail. Were 5e-7 counted, vertex 0 would keep joint 2 from being a
    // parent. Joint 3 lies exactly on {2, 3}, so with all eight weights it would be both parent
    // and child; seven weights for eight vertices make every answer false.
    const Case aCases[] = {
        {"the root holds every region", pSkeleton, Region({4, 5, 6, 7}), true, false, false},
        {"a joint around the region", s.m_pFirst, Region({4, 5, 6, 7}), true, false, false},
        {"a joint on the region", s.m_pSecond, Region({4, 5, 6, 7}), true, true, false},
        {"a joint inside the region", s.m_pThird, Region({2, 3, 4}), false, true, false},
        {"a joint overlapping the region", s.m_pSecond, Region({3, 4, 5}), false, false, true},
        {"a joint apart from the region", s.m_pThird, Region({6, 7}), false, false, false},
        {"weights of 5e-7 are none", s.m_pSecond, Region({4, 5, 6, 7, 0}, 5e-7f), true, false, false},
        {"too few weights", s.m_pThird, Region({2, 3}).mid(0, 7), false, false, false},
        {"no weights for a non-empty level", s.m_pThird, {}, false, false, false},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EQ(c.m_pJoint->IsParentOf(c.m_aWeights, s.m_pData), c.m_bParent);
        EXPECT_EQ(c.m_pJoint->IsChildOf(c.m_aWeights, s.m_pData), c.m_bChild);
        EXPECT_EQ(c.m_pJoint->IsOverlappedOf(c.m_aWeights, s.m_pData), c.m_bOverlapped);
    }

    // A joint whose parent is no joint never overlaps.
    s.m_pFirst->RemoveChild(s.m_pSecond);
    // The same joint and region overlapped in the table above, so only the missing parent makes
    // the difference.
    EXPECT_FALSE(s.m_pSecond->IsOverlappedOf(Region({3, 4, 5}), s.m_pData));
    s.m_pFirst->AddChild(s.m_pSecond);

    // Here zero weights match zero vertices, so both inclusions hold for want of a counterexample,
    // unlike the empty array for a filled level above.
    MeshBoneData cEmpty;
    EXPECT_TRUE(s.m_pFirst->IsParentOf({}, &cEmpty));
    EXPECT_TRUE(s.m_pFirst->IsChildOf({}, &cEmpty));
    EXPECT_FALSE(s.m_pFirst->IsOverlappedOf({}, &cEmpty));
}

TEST(BoneWeights, CheckEmptyLooksForSubtreeWeightAboveATenThousandth)
{
    PosedStrip s;
    PaintJoints(s);
    ASSERT_EQ(s.m_pGeometry->ActiveLevel(), s.m_pGeometry->LowestLevel());
    struct Case
    {
        float m_fWeight;
        bool m_bEmpty;
    };
    // The limit itself still counts as empty: 1e-4 does, 2e-4 does not. Vertices 2 and 3 are the
    // only ones painted for joint 3, so rewriting both leaves it just the weight under test.
    for (const Case &c : {Case{0.0f, true}, Case{1e-4f, true}, Case{2e-4f, false}})
    {
        SCOPED_TRACE(c.m_fWeight);
        s.At(2) = Record({{0, 1.0f - c.m_fWeight}, {3, c.m_fWeight}});
        s.At(3) = Record({{0, 1.0f}});
        s.m_pThird->CheckEmpty();
        EXPECT_EQ(s.m_pThird->IsEmpty(), c.m_bEmpty);
    }
    // The flag is set wrongly by hand, so the check has to clear it from the weights and not
    // merely keep it.
    s.m_pSecond->m_bEmpty = true;
    s.m_pSecond->CheckEmpty();
    EXPECT_FALSE(s.m_pSecond->IsEmpty());
    s.At(2) = Record({{3, 1.0f}});
    s.m_pThird->CheckEmpty();
    EXPECT_FALSE(s.m_pThird->IsEmpty());

    // The skeleton is never empty; a joint of no geometry is.
    for (unsigned v = 0; v < 8; ++v)
        s.At(v) = Record({{1, 1.0f}});
    s.m_pSkeleton->CheckEmpty();
    EXPECT_FALSE(s.m_pSkeleton->IsEmpty());
    // The list holds one null entry, which the check must pass over.
    s.m_pThird->m_aGeometries = {nullptr};
    s.m_pThird->CheckEmpty();
    EXPECT_TRUE(s.m_pThird->IsEmpty());
}

TEST(BoneWeights, CreateChildBoneSharesTheParentsWeights)
{
    using R = MeshBoneData::VertexData;
    struct Case
    {
        const char *m_pWhat;
        QVector<float> m_aWeights;
        std::vector<std::pair<unsigned, R>> m_aBefore; ///< records set over the painted ones
        int m_iParent;                                 ///< 0 the skeleton, 1 to 3 the joints
        bool m_bSecondMoved;                           ///< joint 2 now below the new joint (4)
        std::vector<R> m_aAfter;
    };
    // In the first row joint 2 holds 0.8 and 1.0 on vertices 6 and 7, and w = 0.5 is taken from
    // it, leaving 0.3 and 0.5. Vertex 1 already has an entry for slot 4, the slot the new joint
    // gets; w is 0 there, so that entry must vanish while 5, 6 and 7 stay.
    const Case aCases[] = {
        {"plain rule below the deepest joint holding w",
         Region({6, 7}, 0.5f),
         {{1, Record({{4, 0.3f}, {5, 0.3f}, {6, 0.2f}, {7, 0.2f}})}},
         2,
         false,
         {Record({{0, 1.0f}}), Record({{5, 0.3f}, {6, 0.2f}, {7, 0.2f}}), Record({{0, 0.4f}, {1, 0.3f}, {3, 0.3f}}),
          Record({{1, 0.5f}, {3, 0.5f}}), Record({{1, 0.5f}, {2, 0.5f}}), Record({{1, 0.3f}, {2, 0.7f}}),
          Record({{1, 0.2f}, {2, 0.3f}, {4, 0.5f}}), Record({{2, 0.5f}, {4, 0.5f}})}},
        {"overlap rule with a joint moved below the new one",
         [] {
             // The new joint gets w less the weight of joint 2, which moves below it: 1 - 0.4 =
             // 0.6 on vertex 5, and 1 - 1 = 0 on vertex 7, hence no entry. Joint 1 loses its
             // weight where w is 1 but keeps 0.5 on vertex 3, where w is 0.3.
             QVector<float> a = Region({3, 4, 5, 6, 7});
             a[3] = 0.3f; // where joint 3 leaves the parent less than w does
             return a;
         }(),
         {{5, Record({{1, 0.3f}, {2, 0.4f}, {5, 0.2f}, {6, 0.1f}})}},
         1,
         true,
         {Record({{0, 1.0f}}), Record({{0, 1.0f}}), Record({{0, 0.4f}, {1, 0.3f}, {3, 0.3f}}),
          Record({{1, 0.5f}, {3, 0.5f}, {4, 0.3f}}), Record({{2, 0.5f}, {4, 0.5f}}),
          Record({{2, 0.4f}, {5, 0.2f}, {6, 0.1f}, {4, 0.6f}}), Record({{2, 0.8f}, {4, 0.2f}}), Record({{2, 1.0f}})}},
        {"no weights move when w has another length", Region({6, 7}).mid(0, 7), {}, 0, false, {}},
        {"an empty region makes an empty joint below the start", {}, {}, 0, false, {}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        PosedStrip s;
        PaintJoints(s);
        for (const auto &[v, r] : c.m_aBefore)
            s.At(v) = r;
        const QVector<MeshBoneData::VertexData> aUnchanged = s.m_pData->m_aVertexData;
        const unsigned iVersion = s.m_pData->Version();

        // With index -1 the joint takes the first free slot, which is 4 because the skeleton and
        // three joints fill 0 to 3.
        Bone *pNew = s.m_pSkeleton->CreateChildBone(c.m_aWeights, Vector(1, 2, 3), s.m_pData, -1);
        ASSERT_NE(pNew, nullptr);
        Bone *aJoints[] = {s.m_pSkeleton, s.m_pFirst, s.m_pSecond, s.m_pThird};
        EXPECT_EQ(pNew->Parent(), aJoints[c.m_iParent]);
        EXPECT_EQ(pNew->m_iIndex, 4);
        EXPECT_EQ(s.m_pSkeleton->Bone(4), pNew);
        EXPECT_EQ(pNew->m_vPivot, Vector(1, 2, 3));
        EXPECT_TRUE(pNew->IsGeometryContained(s.m_pGeometry));
        // The flag follows the array passed in, not the records: the row with seven weights moves
        // nothing, yet its joint is not empty.
        EXPECT_EQ(pNew->IsEmpty(), c.m_aWeights.isEmpty());
        EXPECT_EQ(s.m_pSecond->Parent(), c.m_bSecondMoved ? pNew : static_cast<TreeNode *>(s.m_pFirst));
        EXPECT_EQ(s.m_pThird->Parent(), s.m_pFirst);
        // This holds for the rows that leave the records alone as well.
        EXPECT_GT(s.m_pData->Version(), iVersion) << "marked changed";
        if (c.m_aAfter.empty())
        {
            // A raw comparison of eight records of 20 bytes, so entries without weight must stay
            // the same too.
            EXPECT_EQ(std::memcmp(s.m_pData->m_aVertexData.constData(), aUnchanged.constData(), 8 * 20), 0);
            continue;
        }
        for (unsigned v = 0; v < 8; ++v)
        {
            SCOPED_TRACE(v);
            ExpectRecord(s.At(v), c.m_aAfter[v]);
        }
    }
}

// The loose data has eight records, so the length of the region fits and the refusal comes from
// the missing level. The slot count shows that a refused call leaves no joint in the table.
TEST(BoneWeights, CreateChildBoneNeedsWeightsUnderALevelOfAGeometry)
{
    PosedStrip s;
    MeshBoneData cLoose;
    cLoose.m_aVertexData.resize(8);
    const int iSlots = s.m_pSkeleton->BoneCount();
    EXPECT_EQ(s.m_pSkeleton->CreateChildBone(Region({1}), Vector(), &cLoose, -1), nullptr);
    EXPECT_EQ(s.m_pSkeleton->CreateChildBone(Region({1}), Vector(), nullptr, -1), nullptr);
    EXPECT_EQ(s.m_pSkeleton->BoneCount(), iSlots);
}
