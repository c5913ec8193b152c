// Saved poses: capturing, the pose record, saving, updating, renaming and deleting through the
// pose commands, recalling, and the recall that comes from the choice list or a played script.
#include "PoseScript.h"
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "Rovez/Displayer.h"
#include "Rovez/Pose.h"
#include "Rovez/Skeleton.h"
#include "support/ScriptCapture.h"
#include "objectmodel/XStream.h"
#include "scene/SceneFileMutants.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A cylinder posed by a skeleton of four joints (the skeleton, the lower and upper joints of
/// the fixture and a tip under the upper one), under a transformation node named "Hip Rig",
/// with a joint display in place and the boxes and dialogs scripted.
struct PosesFixture
{
    PosesFixture() : m_pPreviousDisplay(std::exchange(Skeleton::s_pDisplayer, &m_cDisplay))
    {
        m_pSkeleton = c.m_pSkeleton;
        m_pTip = new Bone(m_pSkeleton, -1);
        c.m_pUpper->AddChild(m_pTip);
        m_pSkeleton->TransformationNode()->SetName(QStringLiteral("Hip Rig"));
    }
    ~PosesFixture() { Skeleton::s_pDisplayer = m_pPreviousDisplay; }

    QStringList Items() const
    {
        QStringList a;
        for (unsigned i = 0; i < m_pSkeleton->m_eGoToPose.ItemCount(); ++i)
            a << m_pSkeleton->m_eGoToPose.Item(i);
        return a;
    }
    QStringList PoseNames() const
    {
        QStringList a;
        for (const Pose *p : m_pSkeleton->m_aPoses)
            a << p->Name();
        return a;
    }

    PosedCylinder c;
    PoseScript m_cScript;
    Displayer m_cDisplay;
    Displayer *m_pPreviousDisplay;
    Skeleton *m_pSkeleton = nullptr;
    Bone *m_pTip = nullptr;
};

const QString s_sPlaceholder = QStringLiteral("- No Poses Saved -");

} // namespace

TEST(Pose, CaptureStoresEachSlotsTotalAndTheRecordHoldsTheMatricesThenTheName)
{
    PosesFixture f;
    // The lower joint carries a permanent turn and a live move, the upper a live scale; slot 4
    // is free.
    f.c.m_pLower->AddRotation(Vector(0, 1, 0), Vector(0, 0, 1), 0.5f);
    f.c.m_pLower->Finalize();
    f.c.m_pLower->AddTransformation(Translation(0, 0, 2));
    f.c.m_pUpper->AddTransformation(Scaling(2, 1, 1));
    f.m_pSkeleton->m_aBones.append(nullptr);

    Pose cPose;
    cPose.SetName(QStringLiteral("Reach"));
    cPose.Capture(f.m_pSkeleton);
    ASSERT_EQ(cPose.m_aMatrices.size(), 5);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const Bone *pBone = f.m_pSkeleton->Bone(uint8_t(i));
        EXPECT_EQ(cPose.m_aMatrices[i], pBone->m_mAccumulated * pBone->Transformation());
    }
    EXPECT_EQ(cPose.m_aMatrices[4], Identity());
    EXPECT_FALSE(f.c.m_pLower->m_mAccumulated.IsIdentity()) << "the fixture must carry a permanent turn";

    RecordWriter cOut;
    cPose.Serialize(cOut);
    ByteWriter cExpected;
    cExpected.I32(5);
    for (const Matrix &m : cPose.m_aMatrices)
        Floats(cExpected, m);
    cExpected.Bytes(NodePart(QStringLiteral("Reach"), QString(), 2));
    EXPECT_EQ(cOut.m_aBytes, cExpected.Data());
}

TEST(Pose, TwoPosesAndTheChosenOneComeBackFromAFile)
{
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("poses.kvx"));
    {
        PosesFixture f;
        f.m_pSkeleton->CreateNewPose(QStringLiteral("Rest"));
        f.c.m_pUpper->AddTransformation(Translation(1, 0, 0));
        f.m_pSkeleton->CreateNewPose(QStringLiteral("Wave"));
        ASSERT_EQ(f.m_pSkeleton->m_eGoToPose.Value(), 1);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(f.m_pSkeleton);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Skeleton> pRead(dynamic_cast<Skeleton *>(cStream.ReadPointer()));
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->m_aPoses.size(), 2);
    EXPECT_EQ(pRead->m_aPoses[1]->m_aMatrices[2], Translation(1, 0, 0));
    ASSERT_EQ(pRead->m_eGoToPose.ItemCount(), 2u);
    EXPECT_EQ(pRead->m_eGoToPose.Item(0), QStringLiteral("Rest"));
    EXPECT_EQ(pRead->m_eGoToPose.Item(1), QStringLiteral("Wave"));
    EXPECT_EQ(pRead->m_eGoToPose.Value(), 1);
}

// One skeleton taken through the saving dialogue step by step; each row is one save with the
// answers scripted for its box and name dialogs.
TEST(SkeletonPoses, SavingAsksAboutTakenNamesAndListsNewOnes)
{
    PosesFixture f;
    struct Step
    {
        const char *m_pName;           ///< passed to CreateNewPose; null: the gate asks first
        std::vector<int> m_aAnswers;   ///< to the "not unique" box
        QStringList m_aNames;          ///< typed into the name dialogs
        QStringList m_aItems;          ///< the list afterwards
        int m_iChosen;
        QStringList m_aBoxes;
        QStringList m_aDialogs;
        bool m_bCapturesRest; ///< "Rest" holds the joints as they stand afterwards
    };
    const QString sAsk = QStringLiteral("Save Pose As|Name: |Save Pose");
    const QString sTaken = QStringLiteral("Pose name not unique|There is already a pose named \"Rest\"|Overwrite It|Choose Another Name");
    const Step aSteps[] = {
        // The first pose replaces the placeholder and is chosen.
        {"Rest", {}, {}, {"Rest"}, 0, {}, {}, true},
        {"Wave", {}, {}, {"Rest", "Wave"}, 1, {}, {}, false},
        // A taken name, overwritten: the list stays, the first item is chosen.
        {"Rest", {QMessageBox::Yes}, {}, {"Rest", "Wave"}, 0, {sTaken}, {}, true},
        // A taken name, another one chosen.
        {"Rest", {QMessageBox::No}, {"Kneel"}, {"Rest", "Wave", "Kneel"}, 2, {sTaken}, {sAsk}, false},
        // Through the gate; blanks only enable OK but save nothing.
        {nullptr, {}, {"   "}, {"Rest", "Wave", "Kneel"}, 2, {}, {sAsk}, false},
        {nullptr, {}, {"  Jump "}, {"Rest", "Wave", "Kneel", "Jump"}, 3, {}, {sAsk}, false},
        // A cancelled name dialog saves nothing.
        {nullptr, {}, {}, {"Rest", "Wave", "Kneel", "Jump"}, 3, {}, {sAsk}, false},
    };
    Pose *pRest = nullptr;
    for (const Step &s : aSteps)
    {
        SCOPED_TRACE(s.m_pName ? s.m_pName : "(gate)");
        f.m_cScript.m_aBoxes.clear();
        f.m_cScript.m_aDialogs.clear();
        f.m_cScript.m_aBoxAnswers = s.m_aAnswers;
        f.m_cScript.m_aNames = s.m_aNames;
        // Each save sees the upper joint moved a little further.
        f.c.m_pUpper->AddTransformation(Translation(0.5f, 0, 0));
        if (s.m_pName)
            f.m_pSkeleton->CreateNewPose(QString::fromLatin1(s.m_pName));
        else
            f.m_pSkeleton->m_eSaveNewPose.Trigger();
        EXPECT_EQ(f.Items(), s.m_aItems);
        EXPECT_EQ(f.PoseNames(), s.m_aItems);
        EXPECT_EQ(f.m_pSkeleton->m_eGoToPose.Value(), s.m_iChosen);
        EXPECT_EQ(f.m_cScript.m_aBoxes, s.m_aBoxes);
        EXPECT_EQ(f.m_cScript.m_aDialogs, s.m_aDialogs);
        if (!pRest)
            pRest = f.m_pSkeleton->m_aPoses[0];
        EXPECT_EQ(f.m_pSkeleton->m_aPoses[0], pRest) << "an overwrite captures the same pose again";
        const Matrix mNow = f.c.m_pUpper->m_mAccumulated * f.c.m_pUpper->Transformation();
        EXPECT_EQ(pRest->m_aMatrices[2] == mNow, s.m_bCapturesRest);
    }
    EXPECT_EQ(f.m_cScript.m_aOkEnabled, (std::vector<bool>{true, true, true}));
}

TEST(SkeletonPoses, WithoutPosesUpdateRenameAndDeleteSayWhy)
{
    PosesFixture f;
    for (EventGate *pGate : {&f.m_pSkeleton->m_eUpdatePose, &f.m_pSkeleton->m_eRenamePose, &f.m_pSkeleton->m_eDeletePose})
        pGate->Trigger();
    EXPECT_EQ(f.m_cScript.m_aBoxes, (QStringList{QStringLiteral("Update|There are no saved poses to update."),
                                                 QStringLiteral("Rename|There are no saved poses to rename."),
                                                 QStringLiteral("Delete|There are no saved poses to delete.")}));
    EXPECT_TRUE(f.m_cScript.m_aDialogs.isEmpty());
    EXPECT_EQ(f.Items(), QStringList{s_sPlaceholder});
    // A pose named like the placeholder is a pose of its own.
    f.m_pSkeleton->CreateNewPose(s_sPlaceholder);
    EXPECT_EQ(f.PoseNames(), QStringList{s_sPlaceholder});
    EXPECT_EQ(f.m_cScript.m_aBoxes.size(), 3);
}

TEST(SkeletonPoses, UpdateRecapturesTheChosenPoseAndRenameRefusesTakenNames)
{
    PosesFixture f;
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Rest"));
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Wave"));
    f.c.m_pUpper->AddTransformation(Translation(0, 3, 0));
    f.m_pSkeleton->m_eGoToPose = 0;
    f.m_pSkeleton->m_eUpdatePose.Trigger();
    EXPECT_EQ(f.m_pSkeleton->m_aPoses[0]->m_aMatrices[2], Translation(0, 3, 0));
    EXPECT_EQ(f.m_pSkeleton->m_aPoses[1]->m_aMatrices[2], Identity());

    f.m_pSkeleton->m_eGoToPose = 1;
    f.m_cScript.m_aNames = {QStringLiteral("Rest"), QStringLiteral("Wave"), QStringLiteral("Bow")};
    f.m_pSkeleton->m_eRenamePose.Trigger();
    EXPECT_EQ(f.m_cScript.m_aBoxes, (QStringList{QStringLiteral("Rename|There is already a pose named Rest. Please retry."),
                                                 QStringLiteral("Rename|There is already a pose named Wave. Please retry.")}));
    EXPECT_EQ(f.m_cScript.m_aDialogs, QStringList(3, QStringLiteral("Rename Pose|Name: |Rename")));
    EXPECT_EQ(f.Items(), (QStringList{QStringLiteral("Rest"), QStringLiteral("Bow")}));
    EXPECT_EQ(f.PoseNames(), (QStringList{QStringLiteral("Rest"), QStringLiteral("Bow")}));
    EXPECT_EQ(f.m_pSkeleton->m_eGoToPose.Value(), 1);
    // Cancelling renames nothing.
    f.m_pSkeleton->m_eRenamePose.Trigger();
    EXPECT_EQ(f.PoseNames(), (QStringList{QStringLiteral("Rest"), QStringLiteral("Bow")}));
}

TEST(SkeletonPoses, DeletingChoosesAndRecallsTheFirstPoseLeftOrBringsThePlaceholderBack)
{
    PosesFixture f;
    f.c.m_pUpper->AddTransformation(Translation(0, 1, 0));
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Up"));
    f.c.m_pUpper->AddTransformation(Translation(0, 1, 0));
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Higher"));
    // Recalling with a joint selected keeps the pose live, so that it can be seen.
    f.m_pSkeleton->m_pSelectedBone = f.c.m_pUpper;
    f.m_pSkeleton->m_eDeletePose.Trigger();
    EXPECT_EQ(f.Items(), QStringList{QStringLiteral("Up")});
    EXPECT_EQ(f.m_pSkeleton->m_eGoToPose.Value(), 0);
    ExpectMatrixNear(f.c.m_pUpper->Transformation(), Translation(0, 1, 0), 1e-6f);
    f.m_pSkeleton->m_eDeletePose.Trigger();
    EXPECT_EQ(f.Items(), QStringList{s_sPlaceholder});
    EXPECT_EQ(f.m_pSkeleton->m_eGoToPose.Value(), 0);
    EXPECT_TRUE(f.m_pSkeleton->m_aPoses.isEmpty());
    EXPECT_EQ(f.m_cScript.m_aBoxes, QStringList());
}

// Recalling one pose (upper joint turned, tip scaled, lower joint left alone) under each
// condition that decides whether it stays live.
TEST(SkeletonPoses, RecallGivesEachJointItsStoredTotalAndMakesItPermanentWhenNothingIsSelected)
{
    struct Row
    {
        const char *m_pCase;
        bool m_bActiveSkeleton;
        bool m_bSelected;
        bool m_bPosingActive; ///< the display's switch before the recall
        bool m_bPermanent;
    };
    const Row aRows[] = {
        {"active, nothing selected", true, false, false, true},
        {"active, joint selected, posing on", true, true, true, false},
        {"active, joint selected, posing switched on by the recall", true, true, false, false},
        {"not active", false, false, false, false},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pCase);
        PosesFixture f;
        ScriptCapture cScript;
        // The stored pose: the upper joint turned by 90° about its pivot, the tip scaled.
        f.c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 1.5707964f);
        f.m_pTip->AddTransformation(Scaling(1.5f, 1, 1));
        const Matrix mUpper = f.c.m_pUpper->Transformation();
        const Matrix mTip = f.m_pTip->Transformation();
        f.m_pSkeleton->CreateNewPose(QStringLiteral("Bend"));
        // Then every joint back at rest, the lower joint carrying a permanent move.
        for (Bone *pBone : {f.c.m_pUpper, f.m_pTip})
            pBone->m_iTransformationMode = Bone::tmNone;
        f.c.m_pLower->m_mAccumulated = Translation(0, 0, 1);
        f.m_pSkeleton->m_aPoses[0]->m_aMatrices[1] = Translation(0, 0, 1);

        f.m_cDisplay.m_bActive = r.m_bPosingActive;
        f.m_pSkeleton->m_bPosingActive = r.m_bPosingActive;
        f.m_pSkeleton->m_pSelectedBone = r.m_bSelected ? f.c.m_pUpper : nullptr;
        Skeleton::s_pActiveSkeleton = r.m_bActiveSkeleton ? f.m_pSkeleton : nullptr;
        const Vector vTop = f.c.m_pLevel->VertexPosition(PosedCylinder::s_iSegments * PosedCylinder::s_iRings);

        f.m_pSkeleton->RecallPose(0);
        EXPECT_EQ(cScript.Text(), QStringLiteral("recallpose Hip Rig 0\n"));
        EXPECT_TRUE(f.m_cDisplay.IsActive());
        // The lower joint's stored total equals its permanent move: its live part is the identity.
        EXPECT_EQ(f.c.m_pLower->m_iTransformationMode, r.m_bPermanent ? Bone::tmNone : Bone::tmRigid);
        if (r.m_bPermanent)
        {
            EXPECT_EQ(f.c.m_pUpper->m_iTransformationMode, Bone::tmNone);
            EXPECT_FALSE(f.m_pSkeleton->IsDirty());
            ExpectNear(f.c.m_pLevel->VertexPosition(PosedCylinder::s_iSegments * PosedCylinder::s_iRings), vTop * mUpper, 1e-4f);
            continue;
        }
        EXPECT_EQ(f.c.m_pUpper->m_iTransformationMode, Bone::tmRigid) << "a turn is rigid";
        EXPECT_EQ(f.m_pTip->m_iTransformationMode, Bone::tmMatrix) << "a scale is not";
        ExpectMatrixNear(f.c.m_pUpper->Transformation(), mUpper, 1e-5f);
        ExpectMatrixNear(f.m_pTip->Transformation(), mTip, 1e-5f);
        ExpectMatrixNear(f.c.m_pLower->Transformation(), Identity(), 1e-6f);
        EXPECT_EQ(f.c.m_pLevel->VertexPosition(PosedCylinder::s_iSegments * PosedCylinder::s_iRings), vTop)
            << "a live pose moves no vertex";
    }
}

TEST(SkeletonPoses, RecallSkipsLaterAndFreeSlotsAndIgnoresIndicesOutsideTheList)
{
    PosesFixture f;
    ScriptCapture cScript;
    f.m_pSkeleton->m_pSelectedBone = f.c.m_pUpper;
    Skeleton::s_pActiveSkeleton = f.m_pSkeleton;
    auto *pPose = new Pose();
    pPose->SetName(QStringLiteral("Short"));
    // Two slots only, the second free now: the upper joint and the tip keep their live moves.
    pPose->m_aMatrices = {Translation(5, 0, 0), Translation(0, 5, 0)};
    f.m_pSkeleton->m_aPoses.append(pPose);
    f.c.m_pUpper->AddTransformation(Translation(0, 0, 7));
    Bone *pLower = f.c.m_pLower;
    f.m_pSkeleton->m_aBones[1] = nullptr;

    f.m_pSkeleton->RecallPose(0);
    ExpectMatrixNear(f.m_pSkeleton->Transformation(), Translation(5, 0, 0), 1e-6f);
    EXPECT_EQ(pLower->m_iTransformationMode, Bone::tmNone);
    ExpectMatrixNear(f.c.m_pUpper->Transformation(), Translation(0, 0, 7), 1e-6f);
    f.m_pSkeleton->m_aBones[1] = pLower;

    for (const int i : {-1, 1, 9})
        f.m_pSkeleton->RecallPose(i);
    EXPECT_EQ(cScript.Text(), QStringLiteral("recallpose Hip Rig 0\n"));
    ExpectMatrixNear(f.m_pSkeleton->Transformation(), Translation(5, 0, 0), 1e-6f);
}

// Played script lines and choices in the list recall poses; code that sets the list does not.
TEST(SkeletonPoses, PlayedLinesAndChoicesRecall)
{
    PosesFixture f;
    f.m_pSkeleton->m_pSelectedBone = f.c.m_pUpper;
    Skeleton::s_pActiveSkeleton = f.m_pSkeleton;
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Rest"));
    f.c.m_pUpper->AddTransformation(Translation(1, 0, 0));
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Moved"));
    struct Row
    {
        const char *m_pLine;
        bool m_bRecalls;
    };
    const Row aRows[] = {
        {"recallpose Hip Rig 1", true},
        {"  recallpose   Hip Rig   1\n", true},
        {"recallpose Hip Rig 0", false}, // recalls pose 0, which is the rest
        {"recallpose Other Rig 1", false},
        {"recallpose Hip 1", false},
        {"recallpose Hip Rig 1x", false},
        {"recallpose Hip Rig -1", false},
        {"recallpose Hip Rig +1", false},
        {"recallpose Hip Rig 2", false},
        {"recallpose Hip Rig", false},
        {"recallpose", false},
        {"selectpose Hip Rig 1", false},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pLine);
        f.c.m_pUpper->m_iTransformationMode = Bone::tmNone;
        Kernel()->m_sNextCommand.SetValue(QString::fromLatin1(r.m_pLine), 0);
        const bool bMoved = f.c.m_pUpper->m_iTransformationMode != Bone::tmNone &&
                            std::fabs(f.c.m_pUpper->Transformation()(3, 0) - 1.0f) < 1e-5f;
        EXPECT_EQ(bMoved, r.m_bRecalls);
    }

    f.c.m_pUpper->m_iTransformationMode = Bone::tmNone;
    f.m_pSkeleton->m_eGoToPose = 1;
    EXPECT_EQ(f.c.m_pUpper->m_iTransformationMode, Bone::tmNone) << "a value set from code recalls nothing";
    f.m_pSkeleton->m_eGoToPose.SetValue(1, 0);
    ExpectMatrixNear(f.c.m_pUpper->Transformation(), Translation(1, 0, 0), 1e-6f);
}

namespace {

QString MatrixText(const Matrix &cMatrix)
{
    QStringList aValues;
    for (int i = 0; i < 16; ++i)
        aValues << QString::number(double(static_cast<const float *>(cMatrix)[i]));
    return aValues.join(QLatin1Char(','));
}

/// The scene's tree, then per skeleton below it every joint's slot, pivot, permanent and live
/// transformation, its saved poses with their matrices and the chosen one.
QString PosedSignature(const Node &cRoot)
{
    return SceneSignatureWith(cRoot, [](const TreeNode &cNode, QString &sText) {
        const auto *pSkeleton = dynamic_cast<const Skeleton *>(&cNode);
        if (!pSkeleton)
            return;
        sText += QStringLiteral("skeleton %1 joints %2 chosen %3\n")
                     .arg(pSkeleton->Node::Name())
                     .arg(pSkeleton->BoneCount())
                     .arg(pSkeleton->m_eGoToPose.Value());
        for (int i = 0; i < pSkeleton->BoneCount(); ++i)
            if (const Bone *pBone = pSkeleton->Bone(uint8_t(i)))
                sText += QStringLiteral(" joint %1 %2 pivot %3 %4 %5 | %6 | %7\n")
                             .arg(i)
                             .arg(pBone->m_iIndex)
                             .arg(double(pBone->m_vPivot.x))
                             .arg(double(pBone->m_vPivot.y))
                             .arg(double(pBone->m_vPivot.z))
                             .arg(MatrixText(pBone->m_mAccumulated), MatrixText(pBone->Transformation()));
        for (const Pose *pPose : pSkeleton->m_aPoses)
        {
            sText += QStringLiteral(" pose %1").arg(pPose->Name());
            for (const Matrix &cMatrix : pPose->m_aMatrices)
                sText += QLatin1Char(' ') + MatrixText(cMatrix);
            sText += QLatin1Char('\n');
        }
    });
}

} // namespace

// A posed cylinder with four joints, a permanent turn, a live move and two saved poses: every
// damage to the scene file's structure fails with a message, freeing each node once, or reads
// the same joints and poses.
TEST(SkeletonPoses, EveryStructuralMutationOfAPosedSceneFailsOrReadsTheSameJointsAndPoses)
{
    PosesFixture f;
    f.c.m_pLower->AddRotation(Vector(0, 1, 0), Vector(0, 0, 1), 0.5f);
    f.c.m_pLower->Finalize();
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Rest"));
    f.c.m_pUpper->AddTransformation(Translation(1, 0, 0));
    f.m_pSkeleton->CreateNewPose(QStringLiteral("Wave"));
    QTemporaryDir cFolder;
    const QByteArray aSound = SavedSceneBytes(*f.c.m_cScene.m_pScene, cFolder.filePath(QStringLiteral("posed.kvx")));
    ASSERT_FALSE(aSound.isEmpty());
    ASSERT_TRUE(PosedSignature(*f.c.m_cScene.m_pScene).contains(QStringLiteral("pose Wave")));
    // The damaged copies are read while the scene that wrote them is still open.
    EXPECT_GT(ExpectEveryMutantFailsOrReadsTheSame(aSound, PosedSignature), 0);
}
