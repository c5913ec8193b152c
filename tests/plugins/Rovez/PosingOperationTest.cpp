// The posing operation: a new operation, the dispatch over the kinds, the kinds on one joint,
// on the painted and normalised weights and on the saved poses, each through undo and redo in
// the real histories, and the undo record byte for byte.
#include "PosingFixture.h"
#include "RovezTestSupport.h"

#include "Rovez/Displayer.h"
#include "app/RecordingSceneView.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <Eigen/Geometry>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Our matrix of Eigen's transform: p' = p × M with row vectors is Eigen's column form
/// transposed.
Matrix FromEigen(const Eigen::Affine3f &cTransform)
{
    // Eigen keeps a translation in the last column, while the row-vector form needs it in the last
    // row. A translation by (1, 2, 3) has m(0, 3) = 1, which lands in r(3, 0).
    const Eigen::Matrix4f m = cTransform.matrix();
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i, j) = m(j, i);
    return r;
}

} // namespace

TEST(PosingOperation, ANewOperationIsEmpty)
{
    PosingOperation o;
    EXPECT_EQ(o.m_pSkeleton.ID(), QStringLiteral("skeleton"));
    EXPECT_EQ(o.m_pSkeleton.Value(), nullptr);
    EXPECT_TRUE(o.m_aJointWeights.isEmpty() && o.m_aParentWeights.isEmpty() && o.m_aMeshShapes.isEmpty() &&
                o.m_aJointStates.isEmpty() && o.m_aPaintedWeights.isEmpty());
    EXPECT_TRUE(o.m_cSnapshot.m_aMeshes.isEmpty() && o.m_cSnapshot.m_aJoints.isEmpty());
    EXPECT_EQ(o.m_cSnapshot.m_iSelectedJoint, -1);
    EXPECT_EQ(o.m_cSnapshot.m_mPlacement, Identity());
    EXPECT_FALSE(o.m_cSnapshot.m_bFlagA || o.m_cSnapshot.m_bFlagB);
    EXPECT_TRUE(o.m_cSnapshot.m_sName.isEmpty() && o.m_sPoseName.isEmpty() && o.m_sReferenceID.isEmpty() &&
                o.m_sMeshID.isEmpty());
    // Type 0 is no kind: executed with a skeleton set it raises, as the next test shows, so the
    // type has to be chosen before the operation runs.
    EXPECT_EQ(o.m_eType, 0);
    EXPECT_EQ(o.m_iJoint, -1);
    // Pose 0 is a real pose, so an unset pose index has to be -1 and not 0.
    EXPECT_EQ(o.m_iPose, -1);
    EXPECT_EQ(o.m_pPose, nullptr);
    EXPECT_EQ(o.m_vPivot, Vector());
    EXPECT_EQ(o.m_vOldPivot, Vector());
    EXPECT_EQ(o.m_mTransformation, Identity());
    EXPECT_FALSE(o.m_bApplied);
    EXPECT_EQ(o.m_iPartner, -1);
    EXPECT_FALSE(o.m_bPartnerColoring);
}

TEST(PosingOperation, WrongKindsRaiseAndKindsWithoutSkeletonRecordNothing)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const PosingState cBefore = f.State();
    // 0 and -1 lie below the kinds, 19 and 99 above them. The skeleton is set here because without
    // one the operation returns false before the type matters, as the second loop shows with 0 and
    // typeLast + 1.
    for (const int32_t eType : {0, 19, 99, -1})
    {
        SCOPED_TRACE(eType);
        PosingOperation o;
        o.m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
        o.m_eType = eType;
        ExpectError([&] { Kernel()->DoOperation(&o, false); }, QStringLiteral("Wrong posing operation type."),
                    "PosingOperation::ExecuteAndInvert", "PosingOperation");
    }
    for (int32_t eType = 0; eType <= PosingOperation::typeLast + 1; ++eType)
    {
        SCOPED_TRACE(eType);
        PosingOperation o;
        o.m_eType = eType;
        // Joint 1 and pose 0 both exist in the fixture, so the empty skeleton reference is what
        // makes the operation return false, not a bad index.
        o.m_iJoint = 1;
        o.m_iPose = 0;
        EXPECT_FALSE(Kernel()->DoOperation(&o, false));
    }
    EXPECT_TRUE(f.NothingRecorded());
    EXPECT_TRUE(f.State() == cBefore);
}

// The rotation by 30° about P, against Eigen's: T(−P) × R × T(P) in the row-vector
// convention, so that a transposed matrix fails.
TEST(PosingOperation, TransformJointAppliesUnlessAppliedAndUndoAppliesTheInverse)
{
    const Vector P(0.5f, 3.0f, -0.25f);
    // With column vectors the rightmost factor acts first: move P to the origin, turn by 0.5235988
    // (π/6), move back. FromEigen then turns the product into the row-vector matrix the operation
    // takes.
    const Eigen::Affine3f cEigen = Eigen::Translation3f(ToEigen(P)) * Eigen::AngleAxisf(0.5235988f, Eigen::Vector3f::UnitZ()) *
                                   Eigen::Translation3f(-ToEigen(P));
    const Matrix M = FromEigen(cEigen);
    // An identity would pass the checks below whether or not the operation did anything.
    ASSERT_FALSE(M.IsIdentity());
    for (const bool bApplied : {false, true})
    {
        SCOPED_TRACE(bApplied ? "applied by the tool" : "applied here");
        PosingFixture f;
        ASSERT_NE(f.m_pSkeleton, nullptr);
        // A tool that moves the joint while dragging has already put M on it. The operation then
        // just records the step; applying M again would turn the joint by 60° instead of 30°.
        if (bApplied)
            f.m_pSecond->AddTransformation(M);
        const Matrix mStart = f.m_pSecond->Transformation();
        PosingOperation::DoTransformJoint(f.m_pSkeleton, 2, M, bApplied, false);
        ExpectMatrixNear(f.m_pSecond->Transformation(), bApplied ? mStart : M, 1e-6f);
        // Traced by hand: the tip lies (0.5, 3) from P in the plane, which the turn takes to about
        // (-1.067, 2.848), so the tip ends near (-0.567, 5.848, 0). A turn the wrong way would put
        // it at positive x.
        const Vector cTip(1, 6, 0);
        ExpectNear(cTip * f.m_pSecond->Transformation(), Eigen::Vector3f(cEigen * ToEigen(cTip)), 1e-5f);
        f.Undo();
        // Undo takes M off in both cases, also when the operation did not apply it itself. The
        // tolerance is wider than above because an inverse computed in floats is multiplied in.
        ExpectMatrixNear(f.m_pSecond->Transformation(), Identity(), 1e-5f);
        f.Redo();
        ExpectMatrixNear(f.m_pSecond->Transformation(), M, 1e-5f);
        // The second undo shows that the record still holds a usable inverse after it has been run
        // in both directions.
        f.Undo();
        ExpectMatrixNear(f.m_pSecond->Transformation(), Identity(), 1e-5f);
    }
}

// An undo step does not refresh the view by itself: the kinds that change what is drawn ask
// for the redraw, also when replayed.
TEST(PosingOperation, TransformAndWeightKindsRedrawAlsoOnUndo)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    RecordingSceneView cView;
    cView.m_pViewPort = nullptr;
    // Counts the requests made during one step by the difference of the counter, so earlier steps
    // do not add to it. The checks ask for at least one, since a step may request several redraws.
    const auto Redraws = [&](auto fStep) {
        const int iBefore = cView.m_iRedraws;
        fStep();
        return cView.m_iRedraws - iBefore;
    };
    EXPECT_GE(Redraws([&] { PosingOperation::DoTransformJoint(f.m_pSkeleton, 2, Translation(0, 1, 0), false, false); }), 1);
    EXPECT_GE(Redraws([&] { f.Undo(); }), 1);
    // The commit writes the painted values to the selected joint, so the selection must be in
    // place before painting starts.
    f.m_pSkeleton->m_pSelectedBone = f.m_pSecond;
    f.m_pData->InitializePaintedWeight(false, false);
    // Gives the commit something to do: with nothing painted it records nothing, and there would
    // be no step to undo.
    f.m_pData->m_aPaintedWeights[0][0] = 0.5f;
    EXPECT_GE(Redraws([&] { PosingOperation::DoCommitWeights(f.m_pSkeleton, false); }), 1);
    EXPECT_GE(Redraws([&] { f.Undo(); }), 1);
}

TEST(PosingOperation, TransformAndPivotRecordNothingForJointsOutsideTheTable)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const PosingState cBefore = f.State();
    // The fixture's joint table ends at slot 2, so 3 is the first index past it. 257 would become
    // 1, a valid joint, if the index were cut to a byte.
    for (const int iJoint : {-1, 3, 257})
    {
        SCOPED_TRACE(iJoint);
        PosingOperation::DoTransformJoint(f.m_pSkeleton, iJoint, Translation(1, 0, 0), false, false);
        PosingOperation::DoMovePivot(f.m_pSkeleton, iJoint, Vector(1, 1, 1), Vector(), false);
    }
    EXPECT_TRUE(f.NothingRecorded());
    EXPECT_TRUE(f.State() == cBefore);
}

TEST(PosingOperation, AStoredSingularMatrixChangesNothing)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const PosingState cBefore = f.State();
    PosingOperation o;
    o.m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
    o.m_eType = PosingOperation::typeTransformJoint;
    o.m_iJoint = 1;
    // A scale of 0 along y flattens the joint's space and has no inverse, so a step that applied
    // it could not be undone.
    o.m_mTransformation = Scaling(1, 0, 1);
    test::LogCapture cLog;
    // The operation still reports success, although the joint stays as it was and the stored
    // matrix is not replaced by an inverse.
    EXPECT_TRUE(o.ExecuteAndInvert());
    EXPECT_EQ(o.m_mTransformation, Scaling(1, 0, 1)) << "kept in the record";
    EXPECT_TRUE(f.State() == cBefore);
    // One line break in the captured log means that the skipped matrix is reported once.
    EXPECT_EQ(cLog.Text().count(QLatin1Char('\n')), 1);
}

TEST(PosingOperation, SelectJointAndUndoRestoreTheSelectionItsPartnerAndTheColouring)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    // The new joint takes slot 3 of the table, the slot named as joint 2's partner below.
    auto *pMirror = new Bone(f.m_pSkeleton, -1);
    f.m_pSkeleton->AddChild(pMirror);
    f.m_pSecond->m_iMirrorIndex = 3;
    {
        // With the display mirroring, joint 2 is shown with its partner.
        DisplayInPlace cDisplay;
        cDisplay.m_cDisplay.m_bMirror = true;
        // The last argument asks for the partner's colouring. That alone is not enough: the end of
        // the test passes true without a display and gets no colouring.
        f.DoUndoRedo([&] { PosingOperation::DoSelectJoint(f.m_pSkeleton, 2, false, true); });
        EXPECT_EQ(f.m_pSkeleton->m_pSelectedBone, f.m_pSecond);
        EXPECT_TRUE(f.m_pSkeleton->m_bMirrorColoring);
    }
    // Clearing, then undoing brings joint 2 and the colouring back.
    for (const int iNone : {0, -1})
    {
        // 0 and -1 both mean no joint, and both leave -1 as the recorded selection.
        SCOPED_TRACE(iNone);
        const PosingState cAfter = f.DoUndoRedo([&] { PosingOperation::DoSelectJoint(f.m_pSkeleton, iNone, false, false); });
        EXPECT_EQ(cAfter.m_iSelected, -1);
        EXPECT_FALSE(cAfter.m_bMirrorColoring);
        // DoUndoRedo leaves the step applied, so it takes one more undo to get joint 2 back. This
        // also gives the second pass the same start as the first.
        f.Undo();
        EXPECT_EQ(f.m_pSkeleton->m_pSelectedBone, f.m_pSecond);
        EXPECT_TRUE(f.m_pSkeleton->m_bMirrorColoring);
    }
    // Past the table or an empty slot: nothing recorded.
    f.m_pSkeleton->m_aBones.append(nullptr);
    const uint64_t iRecorded = f.m_cHistory.UndoBuffer()->CurrentPosition();
    // The table now has slots 0 to 4: slot 4 is the null one just added, 5 is the first index past
    // the end and 300 lies far beyond it.
    for (const int iJoint : {5, 4, 300})
        PosingOperation::DoSelectJoint(f.m_pSkeleton, iJoint, false, false);
    EXPECT_EQ(f.m_cHistory.UndoBuffer()->CurrentPosition(), iRecorded);
    // Without a display the partner is not shown.
    Displayer *pKept = std::exchange(Skeleton::s_pDisplayer, nullptr);
    PosingOperation::DoSelectJoint(f.m_pSkeleton, 2, false, true);
    // The displayer is a static shared by all skeletons, so it has to be put back before a later
    // test relies on it.
    Skeleton::s_pDisplayer = pKept;
    EXPECT_FALSE(f.m_pSkeleton->m_bMirrorColoring);
}

TEST(PosingOperation, MovePivotTwiceIsBackWhereItStarted)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    const PosingState cAfter =
        f.DoUndoRedo([&] { PosingOperation::DoMovePivot(f.m_pSkeleton, 2, Vector(0, 3.5f, 0), Vector(0, 3, 0), false); });
    EXPECT_EQ(f.m_pSecond->m_vPivot, Vector(0, 3.5f, 0));
    // The same record is run twice by hand. The first run sets the new pivot (2, 0, 0), the second
    // the old one (0, 1, 0), so the operation is its own inverse and keeps its type.
    PosingOperation o;
    o.m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
    o.m_eType = PosingOperation::typeMovePivot;
    o.m_iJoint = 1;
    o.m_vPivot = Vector(2, 0, 0);
    // The old pivot is given by the caller, and it is the value the second run restores.
    o.m_vOldPivot = Vector(0, 1, 0);
    ASSERT_TRUE(o.ExecuteAndInvert());
    EXPECT_EQ(f.m_pFirst->m_vPivot, Vector(2, 0, 0));
    ASSERT_TRUE(o.ExecuteAndInvert());
    EXPECT_EQ(f.m_pFirst->m_vPivot, Vector(0, 1, 0));
    EXPECT_EQ(o.m_eType, PosingOperation::typeMovePivot);
}

TEST(PosingOperation, CommitAndRevertPaintedWeightsOnePerListEntry)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    // A second geometry and a null entry in the list, in this order behind the first.
    XGeometry *pOther = f.m_cScene.AddGeometry(Vector(3, 0, 0));
    // Asking for the skeleton with creation makes the second geometry join the fixture's skeleton,
    // which the list size checked below confirms.
    ASSERT_NE(Skeleton::ByMesh(pOther->LowestLevel(), true), nullptr);
    auto *pOtherData = dynamic_cast<MeshBoneData *>(pOther->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pOtherData, nullptr);
    f.m_pSkeleton->m_aSkeletonGeometries.append(nullptr);
    // The order is the fixture's geometry, pOther and the null entry. The painted weights in the
    // record further down use the same indices.
    ASSERT_EQ(f.m_pSkeleton->m_aSkeletonGeometries.size(), 3);
    f.m_pSkeleton->m_pSelectedBone = f.m_pSecond;
    for (MeshBoneData *pData : {f.m_pData, pOtherData})
    {
        pData->InitializePaintedWeight(false, false);
        ASSERT_TRUE(pData->HasPaintedWeights());
        // Vertex 0 is the one changed on each mesh, which is why the record below holds one saved
        // entry for each.
        pData->m_aPaintedWeights[0][0] = 0.5f;
    }
    const PosingState cAfter = f.DoUndoRedo([&] { PosingOperation::DoCommitWeights(f.m_pSkeleton, false); });
    EXPECT_EQ(f.m_pData->m_aVertexData[0].Weight(2), 0.5f);
    EXPECT_EQ(pOtherData->m_aVertexData[0].Weight(2), 0.5f);
    // Committing uses up the painted values; undo has to load them again as well as restore the
    // old weights.
    EXPECT_FALSE(f.m_pData->HasPaintedWeights() || pOtherData->HasPaintedWeights());
    f.Undo();
    EXPECT_TRUE(f.m_pData->HasPaintedWeights()) << "undo loads the painted values again";
    EXPECT_EQ(f.m_pData->m_aPaintedWeights[0][0], 0.5f);

    // The record: one entry per list entry, the null one included.
    PosingOperation o;
    o.m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
    o.m_eType = PosingOperation::typeCommitWeights;
    // Run directly and not through the history, so that the record can be looked into. It has work
    // to do because the undo above left the painted values loaded.
    ASSERT_TRUE(o.ExecuteAndInvert());
    EXPECT_EQ(o.m_eType, PosingOperation::typeRevertWeights);
    ASSERT_EQ(o.m_aPaintedWeights.size(), 3);
    EXPECT_EQ(o.m_aPaintedWeights[0].m_aSaved.size(), 1);
    EXPECT_EQ(o.m_aPaintedWeights[1].m_aSaved.size(), 1);
    EXPECT_TRUE(o.m_aPaintedWeights[2].m_aSaved.isEmpty());
    // A count that does not match the list changes nothing.
    o.m_aPaintedWeights.removeLast();
    const PosingState cCommitted = f.State();
    // Two entries now stand against three geometries. The run returns false before it touches a
    // weight, and the type stays at reverting because nothing was inverted.
    EXPECT_FALSE(o.ExecuteAndInvert());
    EXPECT_TRUE(f.State() == cCommitted);
    EXPECT_EQ(o.m_eType, PosingOperation::typeRevertWeights);
    // Nothing painted: nothing recorded.
    const uint64_t iRecorded = f.m_cHistory.UndoBuffer()->CurrentPosition();
    // The direct run above has already committed the painted values, so none are left here.
    PosingOperation::DoCommitWeights(f.m_pSkeleton, false);
    EXPECT_EQ(f.m_cHistory.UndoBuffer()->CurrentPosition(), iRecorded);
}

TEST(PosingOperation, NormalizeScalesSumsAboveOneAndUndoScalesBack)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    // The sum is 1.2, so both weights are divided by it: 0.6 / 1.2 = 0.5. The next vertex sums to
    // 0.6 and is left alone; sums below one are not raised.
    f.m_pData->m_aVertexData[0] = Record({{1, 0.6f}, {2, 0.6f}});
    f.m_pData->m_aVertexData[1] = Record({{1, 0.3f}, {2, 0.3f}});
    const MeshBoneData::VertexData cTouched = f.m_pData->m_aVertexData[0];
    f.m_pSkeleton->m_pSelectedBone = f.m_pSecond;
    // Clears the colour of vertex 0, four bytes at index 0 to 3, so that a nonzero byte 3
    // afterwards can come just from the recolouring.
    f.m_pData->SetVertexColor(0, Color(0, 0, 0, 0));
    f.DoUndoRedo([&] { PosingOperation::DoNormalizeWeights(f.m_pSkeleton, false); });
    ExpectRecord(f.m_pData->m_aVertexData[0], Record({{1, 0.5f}, {2, 0.5f}}));
    ExpectRecord(f.m_pData->m_aVertexData[1], Record({{1, 0.3f}, {2, 0.3f}}));
    EXPECT_NE(f.m_pData->m_aColors[3], 0) << "the selected joint is shown again";
    f.Undo();
    ExpectRecord(f.m_pData->m_aVertexData[0], cTouched);

    // With no factors stored, the first run works them out from the sums. Later runs multiply by
    // the stored factors and store their reciprocals in turn.
    PosingOperation o;
    o.m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
    o.m_eType = PosingOperation::typeNormalizeWeights;
    ASSERT_TRUE(o.ExecuteAndInvert());
    ASSERT_EQ(o.m_aJointWeights.size(), 1);
    EXPECT_EQ(o.m_aJointWeights[0].m_pMesh, f.m_pLevel);
    // The factor that undoes the step: 0.5 × 1.2 = 0.6. The untouched vertex keeps exactly 1.
    EXPECT_FLOAT_EQ(o.m_aJointWeights[0].m_aWeights[0], 1.2f);
    EXPECT_EQ(o.m_aJointWeights[0].m_aWeights[1], 1.0f);
    ASSERT_TRUE(o.ExecuteAndInvert());
    // After the second run the record holds the way forward again, about 0.833, and 0.6 × 0.833
    // gives 0.5.
    EXPECT_FLOAT_EQ(o.m_aJointWeights[0].m_aWeights[0], 1.0f / 1.2f);
    ExpectRecord(f.m_pData->m_aVertexData[0], cTouched);
    EXPECT_EQ(o.m_eType, PosingOperation::typeNormalizeWeights);
    // A damaged factor is taken as 1.
    o.m_aJointWeights[0].m_aWeights[0] = std::nanf("");
    o.m_aJointWeights[0].m_aWeights[1] = 0.0f;
    // The weights stay at 0.6 each although they sum to 1.2: with factors stored, the run does not
    // look at the sums again.
    ASSERT_TRUE(o.ExecuteAndInvert());
    ExpectRecord(f.m_pData->m_aVertexData[0], cTouched);
    EXPECT_EQ(o.m_aJointWeights[0].m_aWeights[0], 1.0f);
    EXPECT_EQ(o.m_aJointWeights[0].m_aWeights[1], 1.0f);
}

TEST(PosingOperation, DeletePoseAndUndoBringThePoseBackAtTheEnd)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    f.m_pSkeleton->m_pSelectedBone = f.m_pSecond; // recalled poses stay live
    f.m_pSecond->AddTransformation(Translation(1, 0, 0));
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Right"));
    // Transformations add up, so "Right" holds the move (1, 0, 0) and "Up" holds (1, 1, 0). That
    // lets the matrices checked below tell which pose was recalled.
    f.m_pSecond->AddTransformation(Translation(0, 1, 0));
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Up"));
    const QStringList aAfter{QStringLiteral("Rest"), QStringLiteral("Up")};
    // Index 1 is "Right", between "Rest" at 0 and "Up" at 2.
    PosingOperation::DoDeletePose(f.m_pSkeleton, 1);
    EXPECT_EQ(f.State().m_aItems, aAfter);
    EXPECT_EQ(f.State().m_aPoseNames, aAfter);
    EXPECT_EQ(f.m_pSkeleton->m_eGoToPose.Value(), 0);
    ExpectMatrixNear(f.m_pSecond->Transformation(), Identity(), 1e-6f); // pose 0 recalled
    // The pose returns at the end, recalled and chosen; redo takes it from there again.
    f.Undo();
    const QStringList aBack{QStringLiteral("Rest"), QStringLiteral("Up"), QStringLiteral("Right")};
    EXPECT_EQ(f.State().m_aItems, aBack);
    EXPECT_EQ(f.State().m_aPoseNames, aBack);
    EXPECT_EQ(f.m_pSkeleton->m_eGoToPose.Value(), 2);
    ExpectMatrixNear(f.m_pSecond->Transformation(), Translation(1, 0, 0), 1e-6f);
    // The redo has to delete index 2, where the undo put the pose. The index of the first
    // deletion, 1, now belongs to "Up".
    f.Redo();
    EXPECT_EQ(f.State().m_aItems, aAfter);
    EXPECT_EQ(f.State().m_aPoseNames, aAfter);
    f.Undo();
    EXPECT_EQ(f.State().m_aPoseNames, aBack);

}

TEST(PosingOperation, DeletingTheOnlyPoseListsThePlaceholderUntilUndo)
{
    PosingFixture g;
    ASSERT_NE(g.m_pSkeleton, nullptr);
    PosingOperation::DoDeletePose(g.m_pSkeleton, 0);
    // The item list shows one entry although no pose is left, so its length cannot stand for the
    // number of poses. The undo has to replace the placeholder and not append to it.
    EXPECT_EQ(g.State().m_aItems, QStringList{QStringLiteral("- No Poses Saved -")});
    g.Undo();
    EXPECT_EQ(g.State().m_aItems, QStringList{QStringLiteral("Rest")});
    EXPECT_EQ(g.m_pSkeleton->m_eGoToPose.Value(), 0);
    // Outside the list: nothing recorded.
    const uint64_t iRecorded = g.m_cHistory.UndoBuffer()->CurrentPosition();
    // One pose is back in the list, so 1 is the first index past its end.
    for (const int iPose : {-1, 1, 40})
        PosingOperation::DoDeletePose(g.m_pSkeleton, iPose);
    EXPECT_EQ(g.m_cHistory.UndoBuffer()->CurrentPosition(), iRecorded);
}

TEST(PosingOperation, APoseTakenOutBelongsToTheOperation)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    auto pOperation = std::make_unique<PosingOperation>();
    pOperation->m_pSkeleton.SetValue(f.m_pSkeleton, Attribute::tfSilent);
    pOperation->m_eType = PosingOperation::typeDeletePose;
    pOperation->m_iPose = 0;
    ASSERT_TRUE(pOperation->ExecuteAndInvert());
    ASSERT_NE(pOperation->m_pPose, nullptr);
    EXPECT_TRUE(f.m_pSkeleton->m_aPoses.isEmpty());
    EXPECT_EQ(pOperation->m_sPoseName, QStringLiteral("Rest"));
    // The type flips to reinserting, which hands the pose back to the skeleton. Until that runs,
    // the operation is the pose's owner.
    EXPECT_EQ(pOperation->m_eType, PosingOperation::typeReinsertPose);
    pOperation.reset(); // frees the pose (the leak checker of the sanitiser build sees it otherwise)
}

namespace {

/// One operation of every field filled, with node references left empty.
void Fill(PosingOperation &o)
{
    o.m_eType = PosingOperation::typeNormalizeWeights;
    o.m_iJoint = 3;
    o.m_vPivot = Vector(1, 2, 3);
    o.m_mTransformation = SampleMatrix(10);
    o.m_bApplied = true;
    o.m_vOldPivot = Vector(4, 5, 6);
    JointState s;
    s.m_qTransformation = DualQuaternion(Vector(1, 0, 0), Quaternion());
    s.m_mTransformation = SampleMatrix(20);
    s.m_mAccumulated = SampleMatrix(40);
    s.m_vPivot = Vector(7, 8, 9);
    s.m_iTransformKind = 2;
    // The second state keeps its defaults, so the written form of an untouched joint state is
    // covered too.
    o.m_aJointStates = {s, JointState()};
    o.m_aMeshShapes = {MeshShape{nullptr, {Vector(1, 1, 1), Vector(2, 2, 2)}, {3u, 4u}}};
    o.m_aJointWeights = {MeshWeights{nullptr, {0.5f, 0.25f}, true}, MeshWeights{nullptr, {}, false}};
    o.m_cSnapshot.m_sName = QStringLiteral("Skeleton");
    o.m_cSnapshot.m_bFlagA = true;
    o.m_cSnapshot.m_bFlagB = false;
    o.m_cSnapshot.m_mPlacement = SampleMatrix(60);
    o.m_cSnapshot.m_iSelectedJoint = 2;
    MeshRecord m;
    m.m_sName = QStringLiteral("Body");
    m.m_iReferenceKind = 1;
    m.m_mReference = SampleMatrix(80);
    LevelRecord l;
    l.m_iLevel = 1;
    l.m_aColors = {1, 2, 3, 4};
    l.m_aJointSlots = {Record({{1, 0.5f}, {2, 0.5f}})};
    l.m_aParentWeightEntries = {MeshBoneData::ParentWeights{2, {0.125f}}};
    m.m_aLevels = {l};
    o.m_cSnapshot.m_aMeshes = {m};
    JointRecord j;
    j.m_iTransformKind = 1;
    j.m_iParent = 1;
    j.m_sName = QStringLiteral("Joint 2");
    j.m_bVacant = false;
    j.m_iPartner = 3;
    j.m_bEmpty = true;
    j.m_aGeometries = {QStringLiteral("Body"), QStringLiteral("Head")};
    o.m_cSnapshot.m_aJoints = {j};
    o.m_iPartner = 4;
    o.m_aParentWeights = {MeshWeights{nullptr, {0.75f}, false}};
    MeshBoneData::PaintedWeights p;
    // The two change lists differ in length and content, so writing them in the wrong order would
    // show in the bytes.
    p.m_aChanges[0] = {{1, 0.5f}};
    p.m_aChanges[1] = {{2, 0.25f}, {3, 1.0f}};
    p.m_aSaved = {MeshBoneData::SavedRecord{5, {0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}}};
    o.m_aPaintedWeights = {p, MeshBoneData::PaintedWeights()};
    o.m_iPose = 1;
    o.m_sPoseName = QStringLiteral("Wave");
    // The operation takes ownership of this pose, so a test that clears the pointer must delete
    // the pose first.
    o.m_pPose = new Pose();
    o.m_pPose->SetName(QStringLiteral("Wave"));
    o.m_pPose->m_aMatrices = {SampleMatrix(100)};
    o.m_bPartnerColoring = true;
    o.m_sReferenceID = QStringLiteral("skeletonreference");
    o.m_sMeshID = QStringLiteral("Body");
}

QByteArray Written(PosingOperation &o)
{
    RecordWriter cOut;
    o.Serialize(cOut);
    return cOut.m_aBytes;
}

const std::vector<std::pair<QString, int32_t>> s_aOperationClasses = {{QStringLiteral("PosingOperation"), 0}};

} // namespace

TEST(PosingOperationRecord, ReadsBackWhatItWrites)
{
    // Goes through all the kinds with the same fields filled, so a field written or read for some
    // kinds alone would show up as a difference.
    for (int32_t eType = 1; eType <= PosingOperation::typeLast; ++eType)
    {
        SCOPED_TRACE(eType);
        PosingOperation o;
        Fill(o);
        o.m_eType = eType;
        // Odd kinds are written without a pose and even ones with it, so both values of the pose
        // byte are read back.
        if (eType % 2)
        {
            delete o.m_pPose;
            o.m_pPose = nullptr;
        }
        const QByteArray aWritten = Written(o);
        PosingOperation cRead;
        test::LogCapture cLog;
        ASSERT_FALSE(ReadRecord(cRead, aWritten, s_aOperationClasses).m_bRaised);
        // The shape, the two joint-weight entries and the parent-weight entry name no mesh.
        EXPECT_EQ(cLog.Text().count(QStringLiteral("is gone; its entry is skipped")), 4);
        // Comparing the bytes written again covers the fields together. Entries that name no mesh
        // must survive reading despite the log's wording, or the list counts would differ.
        EXPECT_EQ(Written(cRead).toHex(' '), aWritten.toHex(' '));
        EXPECT_EQ(cRead.m_pPose != nullptr, eType % 2 == 0) << "a 1 in the pose field creates a pose";
    }
}

// Built by hand in the order of the fields, with their widths.
TEST(PosingOperationRecord, WritesTheTwentySixFieldsInTheirOrder)
{
    PosingOperation o;
    Fill(o);
    ByteWriter b;
    // An empty node reference is written as -1; here it is the skeleton, further down the meshes.
    b.I32(-1).I32(PosingOperation::typeNormalizeWeights).I32(3).F32(1).F32(2).F32(3);
    Floats(b, SampleMatrix(10)).U8(1).F32(4).F32(5).F32(6);
    // 8: joint states of 208 bytes, 32 of them zero.
    b.I32(2);
    for (const JointState &s : o.m_aJointStates)
    {
        // The content takes 32 + 64 + 64 + 12 + 4 = 176 bytes, and the 32 zero bytes fill it up to
        // 208.
        b.Bytes(RawBytes(s.m_qTransformation));
        Floats(b, s.m_mTransformation);
        Floats(b, s.m_mAccumulated);
        b.F32(s.m_vPivot.x).F32(s.m_vPivot.y).F32(s.m_vPivot.z).I32(s.m_iTransformKind).Bytes(QByteArray(32, '\0'));
    }
    // 9 to 11.
    b.I32(1).I32(2);
    // The counts of the shapes and of the joint weights, 1 and 2, both stand ahead of the first
    // shape. Within the shape, the positions and the integers each have a count of their own.
    b.I32(-1).I32(2).F32(1).F32(1).F32(1).F32(2).F32(2).F32(2).I32(2).I32(3).I32(4);
    b.I32(-1).I32(2).F32(0.5f).F32(0.25f).U8(1);
    // An empty entry still writes its count and its flag; leaving either out would shift what
    // follows.
    b.I32(-1).I32(0).U8(0);
    // 12 to 15.
    b.Text(QStringLiteral("Skeleton")).U8(1).U8(0);
    Floats(b, SampleMatrix(60)).I32(2);
    // 16: one mesh record with one level.
    b.I32(1).Text(QStringLiteral("Body")).I32(-1).I32(1);
    Floats(b, SampleMatrix(80));
    // Fill does not set this matrix or the two dual quaternions after it, so their defaults are
    // expected.
    Floats(b, Identity());
    b.Bytes(RawBytes(DualQuaternion())).Bytes(RawBytes(DualQuaternion()));
    b.I32(1).I32(1).I32(4).U8(1).U8(2).U8(3).U8(4).I32(1).Bytes(RawBytes(Record({{1, 0.5f}, {2, 0.5f}})));
    // The parent index takes a single byte here, unlike the counts around it, which take four.
    b.I32(1).U8(2).I32(1).F32(0.125f);
    // 17: one joint record.
    b.I32(1).I32(1).I32(1);
    Floats(b, Identity());
    Floats(b, Identity());
    b.Text(QStringLiteral("Joint 2")).F32(0).F32(0).F32(0).Bytes(RawBytes(DualQuaternion())).U8(0).I32(3).U8(1);
    b.I32(2).Text(QStringLiteral("Body")).Text(QStringLiteral("Head"));
    // 18 to 20: painted items of 8, 8 and 24 bytes.
    b.I32(4).I32(1).I32(-1).I32(1).F32(0.75f);
    b.I32(2);
    b.I32(1).I32(1).F32(0.5f).I32(2).I32(2).F32(0.25f).I32(3).F32(1.0f);
    // One saved record: the index 5 in 4 bytes, four weights in 16 and four joint numbers in 4,
    // which makes 24.
    b.I32(1).I32(5).F32(0.5f).F32(0.5f).F32(0).F32(0).U8(1).U8(2).U8(0).U8(0);
    // The second, empty entry is three zero counts: two change lists and the saved records.
    b.I32(0).I32(0).I32(0);
    // 21 to 26.
    b.I32(1).Text(QStringLiteral("Wave")).U8(1).I32(1);
    // The pose's matrices come before the part it has as a node, which carries its name a second
    // time.
    Floats(b, SampleMatrix(100)).Bytes(NodePart(QStringLiteral("Wave"), QString(), 2));
    b.U8(1).Text(QStringLiteral("skeletonreference")).Text(QStringLiteral("Body"));
    EXPECT_EQ(Written(o).toHex(' '), b.Data().toHex(' '));
}

TEST(PosingOperationRecord, DamagedCountsAreReportedBeforeAnythingIsSized)
{
    PosingOperation o;
    Fill(o);
    const QByteArray aWritten = Written(o);
    // Every cut of the record fails to read; none is taken for a shorter record.
    for (qsizetype iCut = 0; iCut < aWritten.size(); iCut += 7)
    {
        SCOPED_TRACE(iCut);
        PosingOperation cRead;
        const ReadOutcome cOutcome = ReadRecord(cRead, aWritten.left(iCut), s_aOperationClasses);
        // A cut counts as noticed if reading raises or if what follows the record is no longer
        // found intact.
        EXPECT_TRUE(cOutcome.m_bRaised || !cOutcome.m_bRestIntact);
    }
    // A count far beyond the record: the joint-state count at offset 4 + 4 + 4 + 12 + 64 + 1 + 12.
    QByteArray aHuge = aWritten;
    const int32_t iHuge = 0x7fffffff;
    // The offsets add up to 101, where the four bytes of the count start. At 208 bytes a state,
    // 0x7fffffff states would need about 447 GB, so the count has to be checked against the record
    // before memory is reserved.
    aHuge.replace(101, 4, QByteArray(reinterpret_cast<const char *>(&iHuge), 4));
    PosingOperation cRead;
    EXPECT_TRUE(ReadRecord(cRead, aHuge, s_aOperationClasses).m_bRaised);
}
