// Creating and deleting joints through the posing operation, each through undo and redo in
// the real histories, compared field by field.
#include "PosingFixture.h"
#include "RovezTestSupport.h"
#include "SkeletonStateMap.h"

#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ProgressBar.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <Eigen/Geometry>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A progress bar placed as the main window's for its lifetime.
class RecordingBar : public GUI::ProgressBar
{
public:
    RecordingBar() : GUI::ProgressBar((test::GuiApplication(), nullptr)) { detail::CurrentMainWindowParts().m_pProgressBar = this; }
    ~RecordingBar() override { detail::CurrentMainWindowParts().m_pProgressBar = nullptr; }
};

StateMap StateOf(const PosingFixture &f)
{
    return SkeletonStateOf({f.m_pGeometry});
}

/// The state as the posing steps see it: the parent weights they keep are built (the first
/// deletion builds them once for the whole skeleton), and the skeleton names its geometry.
void Prepare(PosingFixture &f)
{
    f.m_pSkeleton->AddGeometry(f.m_pGeometry);
    for (unsigned l = 0; l < f.m_pGeometry->LevelCount(); ++l)
        f.Weights(l)->InitializeSkeletonParentWeights();
}

/// The state without the finer levels' joint data, which a deletion takes away.
StateMap ActiveLevelOnly(StateMap s)
{
    std::erase_if(s, [](const auto &e) { return e.first.find(" level 0 ") == std::string::npos && e.first.find(" level ") != std::string::npos && e.first.find("positions") == std::string::npos; });
    return s;
}

} // namespace

// Joint 2 (selected, with a partner link to joint 1) is deleted: joint 1 gets its weights
// back, the other levels lose their joint data, and undo brings all of it back bit for bit,
// the painted weights of the finer levels and the parent weights (built from subtrees of the
// joint made again in its freed slot) included.
TEST(PosingJoints, DeletingAJointAndUndoingItRestoresEverything)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    f.m_pSecond->m_iMirrorIndex = 1;
    f.m_pFirst->m_iMirrorIndex = 2;
    f.m_pSkeleton->SelectBone(f.m_pSecond, false);
    // The finer levels hold weights of their own, as painted there.
    f.Weights(2)->m_aVertexData[5] = Record({{2, 0.75f}, {1, 0.25f}});
    Prepare(f);
    const StateMap cBefore = StateOf(f);

    RecordingBar cBar;
    PosingOperation::DoDeleteJoint(f.m_pSkeleton, 2, false, false);
    EXPECT_EQ(cBar.maximum(), 1) << "the range is the mesh list's size";
    EXPECT_EQ(detail::s_cProgressState.m_iCount, 1) << "one step per geometry";
    EXPECT_TRUE(cBar.IsFinished());

    const StateMap cAfter = StateOf(f);
    EXPECT_EQ(f.m_pSkeleton->m_aBones[2], nullptr);
    EXPECT_EQ(f.m_pSkeleton->m_pSelectedBone, nullptr);
    EXPECT_EQ(f.m_pFirst->m_iMirrorIndex, -1) << "the partner forgets the deleted joint";
    EXPECT_NE(f.Weights(0), nullptr);
    for (unsigned l : {1u, 2u})
        EXPECT_EQ(f.m_pGeometry->Level(l)->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr) << "level " << l;
    for (unsigned v = 0; v < f.m_pData->VertexCount(); ++v)
        EXPECT_EQ(f.m_pData->m_aVertexData[v].Weight(2), 0.0f) << v;

    // The selection is the tools' own step; everything else comes back.
    f.Undo();
    StateMap cUndone = StateOf(f);
    EXPECT_EQ(cUndone["selection"], "-1");
    cUndone["selection"] = cBefore.at("selection");
    EXPECT_EQ(Differences(cBefore, cUndone), "");
    f.Redo();
    EXPECT_EQ(Differences(cAfter, StateOf(f)), "");
}

TEST(PosingJoints, DeletingTheSkeletonAFreeSlotOrAnIndexPastTheTableRaises)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    auto *pThird = new Bone(f.m_pSkeleton, -1);
    f.m_pSecond->AddChild(pThird);
    f.m_pSkeleton->m_aBones[3] = nullptr; // a free slot at the end of the table
    Prepare(f);
    const StateMap cBefore = StateOf(f);
    for (const int iJoint : {0, 3, 4, 300})
    {
        SCOPED_TRACE(iJoint);
        ExpectError([&] { PosingOperation::DoDeleteJoint(f.m_pSkeleton, iJoint, false, false); },
                    QStringLiteral("Delete bone error."), "PosingOperation::DeleteBoneAndInvert", "PosingOperation");
        EXPECT_EQ(Differences(cBefore, StateOf(f)), "");
    }
    EXPECT_TRUE(f.NothingRecorded());
    f.m_pSkeleton->m_aBones[3] = pThird;
}

// With its partner, deleting one of the only two joints deletes the skeleton; undo rebuilds it.
TEST(PosingJoints, DeletingTheLastJointsWithTheirPartnerDeletesTheSkeleton)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    f.m_pSecond->m_iMirrorIndex = 1;
    f.m_pFirst->m_iMirrorIndex = 2;
    Prepare(f);
    const StateMap cBefore = StateOf(f);
    PosingOperation::DoDeleteJoint(f.m_pSkeleton, 2, false, true);
    EXPECT_EQ(ReferenceOf(f.m_pGeometry), nullptr);
    EXPECT_EQ(f.m_pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    const StateMap cAfter = StateOf(f);
    f.Undo();
    EXPECT_EQ(Differences(cBefore, StateOf(f)), "");
    f.Redo();
    EXPECT_EQ(Differences(cAfter, StateOf(f)), "");
}

// The position is carried from the geometry's space into the skeleton's, here a translated
// and turned one, against Eigen.
TEST(PosingJoints, CreatingAJointTakesThePositionIntoSkeletonSpaceAndUndoRemovesIt)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const Eigen::Affine3f cPlacement = Eigen::Translation3f(2.0f, -1.0f, 0.5f) * Eigen::AngleAxisf(0.7f, Eigen::Vector3f::UnitY());
    Matrix m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m(i, j) = cPlacement.matrix()(j, i);
    f.m_pSkeleton->TransformationNode()->SetLocalToWorldMatrix(m);
    Prepare(f);
    const StateMap cBefore = StateOf(f);

    // The top rings: a region inside joint 2's.
    QVector<float> aWeights(qsizetype(f.m_pLevel->VertexCount()), 0.0f);
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
        aWeights[v] = f.m_pLevel->VertexPosition(v).y >= 5.0f ? 1.0f : 0.0f;
    const Vector P(0.25f, 5.5f, -0.5f);
    const int iJoint = PosingOperation::DoCreateJoint(f.m_pLevel, aWeights, P, false);
    ASSERT_EQ(iJoint, 3);
    const Bone *pNew = f.m_pSkeleton->m_aBones[3];
    ASSERT_NE(pNew, nullptr);
    ExpectNear(pNew->m_vPivot, Eigen::Vector3f(cPlacement.inverse() * ToEigen(P)), 1e-5f);
    EXPECT_EQ(pNew->Parent(), f.m_pSecond) << "under the deepest joint holding the region";
    EXPECT_EQ(ReferenceOf(f.m_pGeometry)->LastModifiedLevelIndex(), 0);
    const StateMap cAfter = StateOf(f);

    // Undo deletes the joint, and with it the finer levels' joint data, which they take
    // again from the active level when they become active; redo brings them back as they were.
    f.Undo();
    EXPECT_EQ(f.m_pSkeleton->m_aBones[3], nullptr);
    EXPECT_EQ(Differences(ActiveLevelOnly(cBefore), StateOf(f)), "");
    f.Redo();
    EXPECT_EQ(Differences(cAfter, StateOf(f)), "");
}

TEST(PosingJoints, CreatingRefusesWeightsOfAnotherCountAndMeshesWithoutSkeleton)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const StateMap cBefore = StateOf(f);
    test::LogCapture cLog;
    EXPECT_EQ(PosingOperation::DoCreateJoint(f.m_pLevel, {0.5f, 0.5f}, Vector(), false), -1);
    EXPECT_EQ(cLog.Text().count(QStringLiteral("is not created")), 1);
    EXPECT_EQ(PosingOperation::DoCreateJoint(nullptr, {}, Vector(), false), -1);
    XGeometry *pLoose = f.m_cScene.AddGeometry(Vector(5, 0, 0));
    EXPECT_EQ(PosingOperation::DoCreateJoint(pLoose->LowestLevel(), {}, Vector(), false), -1);
    EXPECT_EQ(ReferenceOf(pLoose), nullptr) << "no skeleton is created";
    EXPECT_TRUE(f.NothingRecorded());
    EXPECT_EQ(Differences(cBefore, StateOf(f)), "");
    // An empty weight list makes an empty joint.
    const int iEmpty = PosingOperation::DoCreateJoint(f.m_pLevel, {}, Vector(0, 2, 0), false);
    ASSERT_EQ(iEmpty, 3);
    EXPECT_TRUE(f.m_pSkeleton->m_aBones[3]->IsEmpty());
}

// The first joint of a fresh skeleton: undo deletes the skeleton with its reference and joint
// data, redo rebuilds it from the snapshot.
TEST(PosingJoints, TheFirstJointOfASkeletonUndoesAsTheSkeletonsDeletion)
{
    PosingFixture f; // for its histories and temporary folder
    XGeometry *pGeometry = f.m_cScene.AddGeometry(Vector(3, 0, 0), Vector(), Vector(1, 1, 1), Cylinder(8, 4));
    Skeleton::s_pActiveSkeleton = nullptr;
    SubdivisionLevel *pLevel = pGeometry->LowestLevel();
    auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pData, nullptr);
    Skeleton *pSkeleton = Skeleton::ByMesh(pLevel, false);
    ASSERT_NE(pSkeleton, nullptr);
    ASSERT_NE(pSkeleton, f.m_pSkeleton);
    QVector<float> aWeights(qsizetype(pLevel->VertexCount()), 0.0f);
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        aWeights[v] = pLevel->VertexPosition(v).y >= 2.0f ? 1.0f : 0.0f;
    ASSERT_EQ(PosingOperation::DoCreateJoint(pLevel, aWeights, Vector(0, 2, 0), false), 1);
    ASSERT_EQ(pSkeleton->BoneCount(), 2);
    const StateMap cAfter = SkeletonStateOf({pGeometry});

    f.Undo();
    EXPECT_EQ(ReferenceOf(pGeometry), nullptr);
    EXPECT_EQ(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    f.Redo();
    ASSERT_NE(ReferenceOf(pGeometry), nullptr);
    EXPECT_EQ(Differences(cAfter, SkeletonStateOf({pGeometry})), "");
}

namespace {

/// One vertex of the strip: the new joint's weight t, its records before and after.
struct SplitCase
{
    unsigned m_iVertex;
    float m_fNew;
    MeshBoneData::VertexData m_cBefore;
    MeshBoneData::VertexData m_cAfter;
    float m_fStored; ///< the parent weight kept for undo; −1 when none is kept
};

/// A joint created from weights on the fixture's cylinder (under joint 1) and on a second,
/// strip geometry of the same skeleton, whose weights split with the parent by the rule of
/// the case: plain when no other child of the parent overlaps the strip's weights, the
/// overlap rule otherwise.
void ExpectSplit(const std::vector<SplitCase> &aCases)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    XGeometry *pStrip = f.m_cScene.AddGeometry(Vector(5, 0, 0), Vector(), Vector(1, 1, 1), Grid(3, 1));
    auto *pStripData = dynamic_cast<MeshBoneData *>(pStrip->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pStripData, nullptr);
    ASSERT_EQ(pStripData->m_pSkeleton, f.m_pSkeleton);
    QVector<float> aStrip(qsizetype(pStripData->VertexCount()), 0.0f);
    for (const SplitCase &c : aCases)
    {
        pStripData->m_aVertexData[c.m_iVertex] = c.m_cBefore;
        aStrip[c.m_iVertex] = c.m_fNew;
    }
    // Around y = 1 on the cylinder: inside joint 1's region, outside joint 2's.
    QVector<float> aCylinder(qsizetype(f.m_pLevel->VertexCount()), 0.0f);
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
        aCylinder[v] = std::fabs(f.m_pLevel->VertexPosition(v).y - 1.0f) < 0.5f ? 1.0f : 0.0f;

    PosingOperation o;
    o.m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
    o.m_eType = PosingOperation::typeCreateJoint;
    o.m_aJointWeights = {MeshWeights{pStrip->LowestLevel(), aStrip, false}, MeshWeights{f.m_pLevel, aCylinder, true}};
    o.m_vPivot = Vector(0, 1, 0);
    ASSERT_TRUE(Kernel()->DoOperation(&o, false));
    ASSERT_EQ(o.m_iJoint, 3);
    EXPECT_EQ(f.m_pSkeleton->m_aBones[3]->Parent(), f.m_pFirst);
    ASSERT_EQ(o.m_aParentWeights.size(), 2);
    EXPECT_EQ(o.m_aParentWeights[0].m_pMesh, pStrip->LowestLevel());
    for (const SplitCase &c : aCases)
    {
        SCOPED_TRACE(c.m_iVertex);
        ExpectRecord(pStripData->m_aVertexData[c.m_iVertex], c.m_cAfter);
        if (c.m_fStored < 0.0f)
            EXPECT_TRUE(o.m_aParentWeights[0].m_aWeights.isEmpty());
        else
            EXPECT_FLOAT_EQ(o.m_aParentWeights[0].m_aWeights.value(c.m_iVertex, -2.0f), c.m_fStored);
    }
}

} // namespace

TEST(PosingJoints, WeightsOnAnotherGeometrySplitWithTheParentByThePlainRule)
{
    // No other child of joint 1 carries weight on the strip: the new joint takes t, the
    // parent keeps what is left of its own weight.
    ExpectSplit({
        {0, 0.0f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), -1.0f},
        {1, 0.25f, Record({{1, 1.0f}}), Record({{1, 0.75f}, {3, 0.25f}}), -1.0f},
        {2, 1.0f, Record({{1, 1.0f}}), Record({{3, 1.0f}}), -1.0f},
        {3, 0.5f, Record({{1, 0.25f}}), Record({{3, 0.5f}}), -1.0f},
        {4, 0.0f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), -1.0f},
        {5, 0.0f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), -1.0f},
        {6, 0.0f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), -1.0f},
        {7, 0.0f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), -1.0f},
    });
}

TEST(PosingJoints, WeightsOnAnotherGeometrySplitWithTheParentByTheOverlapRule)
{
    // Joint 2 overlaps t on the strip. Where the parent's subtree is more than its own weight
    // it keeps K = min(1000, 1 − joint 2's subtree, 1 − t); elsewhere its weight less t;
    // vertices without t stay as they are.
    ExpectSplit({
        {0, 0.0f, Record({{1, 0.5f}, {2, 0.5f}}), Record({{1, 0.5f}, {2, 0.5f}}), 0.0f},
        {1, 0.25f, Record({{1, 0.5f}, {2, 0.5f}}), Record({{1, 0.5f}, {2, 0.5f}, {3, 0.25f}}), 0.5f},
        {2, 0.25f, Record({{1, 0.2f}, {2, 0.8f}}), Record({{1, 0.2f}, {2, 0.8f}, {3, 0.25f}}), 0.2f},
        {3, 0.5f, Record({{1, 0.9f}, {2, 0.1f}}), Record({{1, 0.5f}, {2, 0.1f}, {3, 0.5f}}), 0.9f},
        {4, 0.25f, Record({{1, 1.0f}}), Record({{1, 0.75f}, {3, 0.25f}}), 1.0f},
        {5, 0.0000005f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), 0.0f},
        {6, 0.0f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), 0.0f},
        {7, 0.0f, Record({{1, 1.0f}}), Record({{1, 1.0f}}), 0.0f},
    });
}
