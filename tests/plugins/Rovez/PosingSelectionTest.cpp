// The weight display (joint selection and vertex colours), the weights as the renderer reads
// them, the skeleton's events and the joint display's switch.
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "Rovez/Displayer.h"
#include "Rovez/PosingOperation.h"
#include "Rovez/SkeletonReference.h"
#include "app/RecordingSceneView.h"
#include "objectmodel/DeferredEvents.h"
#include "support/ExpectError.h"

#include <array>
#include <thread>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Bytes = std::array<int, 4>;

/// The colour bytes of the joint colour scaled by t, as the weights node stores them.
Bytes JointColour(float t)
{
    // The conversion to int cuts the fraction off, and the results are compared for equality, so
    // the expected bytes depend on this exact formula. Alpha is scaled too, so t = 0 gives four
    // zero bytes, the same as s_aClear.
    const Color c = Bone::BoneColor();
    return {int(c.r * t * 255.0f), int(c.g * t * 255.0f), int(c.b * t * 255.0f), int(c.a * t * 255.0f)};
}

// Reads the four consecutive bytes of vertex v. Nothing checks the index, so v must be below the
// vertex count.
Bytes ColourOf(const MeshBoneData &cData, unsigned v)
{
    const uint8_t *p = cData.m_aColors.data() + 4 * v;
    return {p[0], p[1], p[2], p[3]};
}

const Bytes s_aClear = {0, 0, 0, 0};

} // namespace

TEST(SkeletonSelectBone, ColoursTheActiveLevelByTheJointsWeights)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    RecordingSceneView cView;
    // Filling with 9 makes a skipped vertex visible: the first row expects zeros, which are there
    // only if SelectBone wrote every vertex, even for a null joint.
    std::fill(c.m_pData->m_aColors.begin(), c.m_pData->m_aColors.end(), uint8_t(9));
    struct Row
    {
        const char *m_pName;
        Bone *m_pBone;
        // A function of the vertex, because the upper joint's weight differs along the mesh while
        // the other rows expect one colour everywhere.
        std::function<Bytes(unsigned)> m_fExpected;
    };
    const Row aRows[] = {
        {"no joint", nullptr, [](unsigned) { return s_aClear; }},
        {"the skeleton itself", c.m_pSkeleton, [](unsigned) { return s_aClear; }},
        {"the upper joint", c.m_pUpper, [&](unsigned v) { return JointColour(c.m_pData->m_aVertexData[v].Weight(2)); }},
        {"the lower joint's subtree holds everything", c.m_pLower, [](unsigned) { return JointColour(1.0f); }},
    };
    // Counted up before each comparison, so every SelectBone call, the null one included, must
    // cause exactly one redraw.
    int iRedraws = 0;
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        // The pointer is static and survives from row to row. Without this reset the check below
        // would pass on the value left by the previous row.
        Skeleton::s_pActiveSkeleton = nullptr;
        c.m_pSkeleton->SelectBone(r.m_pBone, false);
        EXPECT_EQ(c.m_pSkeleton->m_pSelectedBone, r.m_pBone);
        EXPECT_EQ(Skeleton::s_pActiveSkeleton, c.m_pSkeleton);
        EXPECT_EQ(cView.m_iRedraws, ++iRedraws);
        for (unsigned v = 0; v < c.m_pData->VertexCount(); ++v)
            EXPECT_EQ(ColourOf(*c.m_pData, v), r.m_fExpected(v)) << "vertex " << v;
    }

    // With the mirror joint shown: both subtrees together, and the mirror colouring is on.
    auto *pMirror = new Bone(c.m_pSkeleton, -1);
    c.m_pSkeleton->AddChild(pMirror);
    // Vertex 0 has no weight for joint 2, the upper one. With the mirror joint the sum is 0 +
    // 0.25; without it the sum is 0 and the vertex turns clear. The 0.75 of joint 1 lies outside
    // both subtrees and must not count.
    c.m_pData->m_aVertexData[0] = Record({{3, 0.25f}, {1, 0.75f}});
    c.m_pUpper->m_iMirrorIndex = 3;
    c.m_pSkeleton->SelectBone(c.m_pUpper, true);
    EXPECT_TRUE(c.m_pSkeleton->m_bMirrorColoring);
    EXPECT_EQ(ColourOf(*c.m_pData, 0), JointColour(0.25f));
    c.m_pSkeleton->SelectBone(c.m_pUpper, false);
    EXPECT_FALSE(c.m_pSkeleton->m_bMirrorColoring);
    EXPECT_EQ(ColourOf(*c.m_pData, 0), s_aClear);

    // A joint of another skeleton changes nothing.
    Skeleton cOther;
    Bone *pStranger = new Bone(&cOther, -1);
    cOther.AddChild(pStranger);
    c.m_pSkeleton->SelectBone(pStranger, false);
    EXPECT_EQ(c.m_pSkeleton->m_pSelectedBone, c.m_pUpper);
}

TEST(MeshBoneDataColour, FromTheWeightsOrThePaintedBuffers)
{
    PosedStrip s;
    ASSERT_NE(s.m_pSkeleton, nullptr);
    s.At(0) = Record({{2, 0.3f}, {3, 0.5f}, {0, 0.2f}});
    s.At(1) = Record({{2, 0.8f}, {3, 0.6f}});
    // The first index picks the buffer, 0 for the selected joint and 1 for its mirror, and the
    // list runs over the vertices. With the mirror, vertex 0 gets 0.5 + 0.7 = 1.2, cut to 1, and
    // vertex 1 gets -0.2 + 0.1 = -0.1, raised to 0.
    s.m_pData->m_aPaintedWeights[0] = {0.5f, -0.2f};
    s.m_pData->m_aPaintedWeights[1] = {0.7f, 0.1f};
    struct Row
    {
        const char *m_pName;
        Bone *m_pSelected;
        int m_iMirror;
        bool m_bFromWeights;
        Bytes m_aVertex0, m_aVertex1;
    };
    // From the weights, vertex 0 sums to 0.3 + 0.5 = 0.8 and vertex 1 to 0.8 + 0.6 = 1.4, capped
    // at 1. Vertex 0 also has 0.2 for joint 0, yet selecting the skeleton itself must leave it
    // clear.
    const Row aRows[] = {
        {"joint and mirror joint, capped at 1", s.m_pSecond, 3, true, JointColour(0.8f), JointColour(1.0f)},
        {"the joint alone", s.m_pSecond, -1, true, JointColour(0.3f), JointColour(0.8f)},
        {"no joint", nullptr, -1, true, s_aClear, s_aClear},
        {"joint 0 without mirror", s.m_pSkeleton, -1, true, s_aClear, s_aClear},
        {"painted, with mirror, clamped", s.m_pSecond, 3, false, JointColour(1.0f), JointColour(0.0f)},
        {"painted, without mirror, clamped", s.m_pSecond, -1, false, JointColour(0.5f), JointColour(0.0f)},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        // Set directly rather than through SelectBone, which would recolour the mesh itself. Here
        // only the two UpdateColor calls may produce the result.
        s.m_pSkeleton->m_pSelectedBone = r.m_pSelected;
        s.m_pSecond->m_iMirrorIndex = r.m_iMirror;
        // White replaces the previous row's colour, so the rows that expect clear pass only if
        // UpdateColor really writes zeros.
        s.m_pData->SetVertexColor(0, Color(1, 1, 1, 1));
        s.m_pData->SetVertexColor(1, Color(1, 1, 1, 1));
        s.m_pData->UpdateColor(0, r.m_bFromWeights);
        s.m_pData->UpdateColor(1, r.m_bFromWeights);
        EXPECT_EQ(ColourOf(*s.m_pData, 0), r.m_aVertex0);
        EXPECT_EQ(ColourOf(*s.m_pData, 1), r.m_aVertex1);
    }
}

TEST(MeshBoneDataProvider, ComponentsDataAndDirtyVertices)
{
    PosedStrip s;
    ASSERT_NE(s.m_pSkeleton, nullptr);
    VertexDataProvider &cProvider = *s.m_pData;
    EXPECT_EQ(cProvider.ComponentCount(), 3);
    // While posing is off the provider reports no components at all. It has to be on again for the
    // queries that follow.
    s.m_pSkeleton->m_bPosingActive = false;
    EXPECT_EQ(cProvider.ComponentCount(), 0);
    s.m_pSkeleton->m_bPosingActive = true;

    const std::array<std::array<int, 3>, 3> aDescriptions = {{{3, 4, 4}, {0, 4, 5}, {2, 1, 3}}};
    for (int i = 0; i < 3; ++i)
    {
        const VertexDataProvider::ComponentDescription d = cProvider.Component(i);
        EXPECT_EQ((std::array<int, 3>{d.m_iFirst, d.m_iSecond, d.m_iThird}), aDescriptions[size_t(i)]) << i;
    }
    ExpectError([&] { cProvider.Component(3); }, QStringLiteral("Wrong parameter for MeshBoneData::Component"),
                "MeshBoneData::Component");

    // The weights add up to 1.2 on purpose: normalising has to change them, 0.6 / 1.2 = 0.5.
    s.At(0) = Record({{1, 0.6f}, {2, 0.6f}});
    // Joints are read as 16-bit values, although SetVertexData takes them as single bytes. Unused
    // slots read as 0.
    const auto *pJoints = static_cast<const uint16_t *>(cProvider.VertexData(0, 0));
    EXPECT_EQ((std::array<uint16_t, 4>{pJoints[0], pJoints[1], pJoints[2], pJoints[3]}), (std::array<uint16_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(cProvider.VertexData(0, 1), s.At(0).m_aWeights) << "the record's own weights";
    s.m_pSkeleton->m_bNormalizeWeights = true;
    const auto *pWeights = static_cast<const float *>(cProvider.VertexData(0, 1));
    // Normalised weights come from other memory than the record, so reading for display never
    // alters the stored weights.
    EXPECT_NE(pWeights, s.At(0).m_aWeights);
    EXPECT_FLOAT_EQ(pWeights[0], 0.5f);
    EXPECT_FLOAT_EQ(pWeights[1], 0.5f);
    EXPECT_FLOAT_EQ(s.At(0).m_aWeights[0], 0.6f) << "the record stays";
    EXPECT_EQ(cProvider.VertexData(0, 2), s.m_pData->m_aColors.data());
    EXPECT_EQ(cProvider.VertexData(s.m_pData->VertexCount(), 0), nullptr) << "past the records";

    // Two threads reading different vertices each see their own.
    s.At(1) = Record({{3, 1.0f}});
    // Each thread writes only its own element. The elements of a std::array<bool> are separate
    // objects, so this needs no lock; the packed bits of a std::vector<bool> would.
    std::array<bool, 2> aAllOwn = {true, true};
    auto Read = [&](unsigned v, uint16_t iJoint) {
        // Many rounds make the threads overlap. If both conversions shared one buffer, a thread
        // would sooner or later read the other vertex's joint, and the flag then stays false.
        for (int k = 0; k < 20000; ++k)
        {
            const auto *p = static_cast<const uint16_t *>(cProvider.VertexData(v, 0));
            aAllOwn[v] = aAllOwn[v] && p[0] == iJoint;
        }
    };
    std::thread cFirst(Read, 0u, uint16_t(1)), cSecond(Read, 1u, uint16_t(3));
    cFirst.join();
    cSecond.join();
    EXPECT_TRUE(aAllOwn[0]);
    EXPECT_TRUE(aAllOwn[1]);

    // Writing: joint bytes, weights through the record's rule, colour elements 0 to 2.
    const uint8_t iJoint = 5, iByte = 77;
    const float fWeight = 0.25f;
    cProvider.SetVertexData(2, 0, 1, &iJoint);
    EXPECT_EQ(s.At(2).m_aBones[1], 5);
    s.At(3) = Record({{1, 0.5f}, {2, 0.5f}});
    // Only the addressed weight changes. The other keeps its 0.5 and nothing is rescaled to a sum
    // of 1, although m_bNormalizeWeights is still on.
    cProvider.SetVertexData(3, 1, 1, &fWeight);
    ExpectRecord(s.At(3), Record({{1, 0.5f}, {2, 0.25f}}));
    const float fNone = 0.0f;
    // A weight of zero removes the joint from the record, so joint 1 disappears and only joint 2
    // with 0.25 is left.
    cProvider.SetVertexData(3, 1, 0, &fNone);
    ExpectRecord(s.At(3), Record({{2, 0.25f}}));
    s.m_pData->SetVertexColor(4, Color(0, 0, 0, 0));
    for (unsigned e = 0; e < 4; ++e)
        cProvider.SetVertexData(4, 2, e, &iByte);
    EXPECT_EQ(ColourOf(*s.m_pData, 4), (Bytes{77, 77, 77, 0})) << "the fourth byte stays";
    const MeshBoneData::VertexData cBefore = s.At(4);
    // A null source pointer must be ignored, leaving the record as it was.
    cProvider.SetVertexData(4, 0, 0, nullptr);
    ExpectRecord(s.At(4), cBefore);

    s.m_pData->UpdateVertex(6, 42);
    // The single entry comes from UpdateVertex; the SetVertexData calls on vertices 2, 3 and 4
    // left none in the list.
    ASSERT_EQ(cProvider.DirtyVertexList().size(), 1);
    EXPECT_EQ(cProvider.DirtyVertexList()[0].m_iFirst, 6u);
    EXPECT_EQ(cProvider.DirtyVertexList()[0].m_iSecond, 42u);
}

TEST(SkeletonEvents, SelectionLinkSelectsAndDeleteThisDeletesLater)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    // A reference, so the sizes checked later include stores added in the meantime.
    const auto &aStores = c.m_cScene.m_cServices.m_cInterface.m_aStores;
    Kernel()->m_pSelectedNode.SetValue(c.m_pUpper, Attribute::tfSilent);
    EXPECT_EQ(c.m_pSkeleton->m_pSelectedBone, c.m_pUpper);
    ASSERT_EQ(aStores.size(), 1u) << "through the posing operation";
    EXPECT_FALSE(aStores[0].m_bChained);
    EXPECT_TRUE(aStores[0].m_bStored) << "the selection is undoable";
    EXPECT_FALSE(c.m_pSkeleton->m_bMirrorColoring);
    Kernel()->m_pSelectedNode.SetValue(nullptr, Attribute::tfSilent);

    // Deleting a posed skeleton: the pose is made permanent first, then the skeleton goes.
    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 1.0f);
    // Copied before the pose is baked. The pending rotation does not show in VertexPosition yet,
    // so a different value afterwards proves that the pose reached the mesh.
    const Vector cTop = c.m_pLevel->VertexPosition(4 * PosedCylinder::s_iSegments);
    // Fetched now because the skeleton is gone after the events are delivered. Later the pointer
    // is only compared, never dereferenced.
    TreeNode *pPlacement = c.m_pSkeleton->TransformationNode();
    c.m_pSkeleton->m_eDeleteThis.Trigger();
    EXPECT_EQ(aStores.size(), 1u) << "nothing before the event loop runs";
    // Runs the queued deletion. From here on c.m_pSkeleton and its joints must not be used.
    detail::DeliverDeferredEvents();
    ASSERT_EQ(aStores.size(), 3u);
    EXPECT_FALSE(aStores[1].m_bChained);
    EXPECT_TRUE(aStores[2].m_bChained) << "the deletion goes with the finalisation";
    EXPECT_NE(c.m_pLevel->VertexPosition(4 * PosedCylinder::s_iSegments), cTop);
    EXPECT_EQ(c.m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u), nullptr);
    EXPECT_EQ(c.m_pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    for (TreeNode *p = c.m_cScene.m_pScene->FirstChild(); p; p = p->NextSibling())
        EXPECT_NE(p, pPlacement) << "the skeleton's placement left the scene";
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, nullptr);
}

TEST(Displayer, SwitchingOffMakesThePosePermanentAndClearsTheSelection)
{
    PosedCylinder c;
    ASSERT_NE(c.m_pSkeleton, nullptr);
    RecordingSceneView cView;
    Displayer cDisplay;
    cDisplay.SetActive(true);
    EXPECT_TRUE(c.m_pSkeleton->m_bPosingActive);
    c.m_pSkeleton->SelectBone(c.m_pUpper, false);
    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 1.0f);
    const Vector cTop = c.m_pLevel->VertexPosition(4 * PosedCylinder::s_iSegments);
    // Taken after the selection and the rotation, so that only redraws caused by switching off
    // count.
    const int iRedraws = cView.m_iRedraws;
    cDisplay.SetActive(false);
    EXPECT_FALSE(cDisplay.IsActive());
    EXPECT_FALSE(c.m_pSkeleton->m_bPosingActive);
    EXPECT_EQ(c.m_pSkeleton->m_pSelectedBone, nullptr);
    EXPECT_FALSE(c.m_pSkeleton->IsDirty());
    EXPECT_NE(c.m_pLevel->VertexPosition(4 * PosedCylinder::s_iSegments), cTop);
    EXPECT_GT(cView.m_iRedraws, iRedraws);
    const auto &aStores = c.m_cScene.m_cServices.m_cInterface.m_aStores;
    // Also protects the next line, where size() - 2 would wrap around for fewer than two stores.
    ASSERT_GE(aStores.size(), 2u);
    // Both of the last two stores are chained, whereas deleting the skeleton starts with an
    // unchained one.
    EXPECT_TRUE(aStores[aStores.size() - 2].m_bChained);
    EXPECT_TRUE(aStores.back().m_bChained);

    cDisplay.SetActive(true);
    EXPECT_TRUE(c.m_pSkeleton->m_bPosingActive);
}
