// The BVH reader on hand-written files: the nodes, limits and pivots it makes, the keys and the
// take, the options it reads and sets, the filters, and the files it refuses.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxDocument.h"
#include "core/math/KPqxMatrix.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxLimits.h"
#include "system/KTime.h"

#include "BvhTexts.h"
#include "MotionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_bvh_reader_test {

/// The curve of a channel (0 X, 1 Y, 2 Z) of a node's local translation or rotation in its
/// first take; null when there is none.
KFCurve *BvhChannelCurve(KPqxNode *pNode, bool pRotation, int pChannel)
{
    if (!pNode)
        return nullptr;
    KPqxAnimCurveNode *lCurveNode = (pRotation ? pNode->LclRotation : pNode->LclTranslation).GetCurveNode(false);
    KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->GetCurve(pChannel) : nullptr;
    return lCurve ? lCurve->GetKFCurve() : nullptr;
}

int BvhKeyCount(KPqxNode *pNode, bool pRotation, int pChannel = 0)
{
    KFCurve *lCurve = BvhChannelCurve(pNode, pRotation, pChannel);
    return lCurve ? lCurve->GetKeyCount() : -1;
}

class PqxBvhReader : public MotionFixture
{
public:
    /// Opens the text as a file of the name, reads the options, sets the frame count when
    /// asked and reads into the scene.
    bool ReadBvh(const std::string &pText, const std::string &pName = "walk.bvh", int pFrameCount = -1,
                 bool pReference = true)
    {
        mReader = NewBvhReader();
        const std::string lPath = WriteText(pName, pText);
        if (!mReader->FileOpen(lPath.c_str()))
            return false;
        mReader->GetReadOptions(true);
        if (pFrameCount >= 0)
            mSettings->SetIntProp(ImportKey("MotionFrameCount").c_str(), pFrameCount);
        mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Biovision_BVH|MotionCreateReferenceNode", pReference);
        return mReader->Read(mScene);
    }

    Owned<KPqxReader> mReader;
};

TEST_F(PqxBvhReader, NodesKeysLimitsAndTake)
{
    const BvhFilterSettings lNoFilters(0, false);
    ASSERT_TRUE(ReadBvh(BvhSkeleton(BvhFrames(3)), "walk.bvh")) << mReader->GetLastErrorString();

    KPqxNode *lReference = FindNode("BVH:reference");
    ASSERT_NE(lReference, nullptr);
    EXPECT_EQ(lReference->GetParent(), mScene->GetRootNode());
    EXPECT_EQ(lReference->GetNodeAttribute(), nullptr);
    KPqxNode *lHips = FindNode("Hips");
    ASSERT_NE(lHips, nullptr);
    EXPECT_EQ(lHips->GetParent(), lReference);
    const char *const cNames[] = {"Hips", "Spine", "LeftHand", "LeftHand_End", "Arm", "Arm_End"};
    for (const char *lName : cNames) {
        KPqxNode *lNode = FindNode(lName);
        ASSERT_NE(lNode, nullptr) << lName;
        ASSERT_NE(lNode->GetSkeleton(), nullptr) << lName;
        EXPECT_EQ(lNode->GetSkeleton()->GetSkeletonType(), KPqxSkeleton::eLimbNode) << lName;
    }
    EXPECT_EQ(FindNode("LeftHand_End")->GetParent(), FindNode("LeftHand"));

    // Translation keys on the 6-channel joints only; the others keep their offsets.
    EXPECT_EQ(BvhKeyCount(lHips, false), 3);
    EXPECT_EQ(BvhKeyCount(FindNode("Spine"), false), 0);
    EXPECT_EQ(BvhKeyCount(FindNode("Spine"), true), 3);
    EXPECT_EQ(Vec(FindNode("Spine")->LclTranslation.Get()), KPqxVector4(0, 5, 0));
    EXPECT_EQ(Vec(lHips->LclTranslation.Get()), KPqxVector4(0, 0, 0)) << "the root starts at 0";
    EXPECT_EQ(BvhChannelCurve(lHips, false, 0)->GetKeyValue(2), 2.0f);
    // A position channel replaces its component of the offset.
    KPqxNode *lArm = FindNode("Arm");
    EXPECT_EQ(BvhChannelCurve(lArm, false, 0)->GetKeyValue(1), 10.0f);
    EXPECT_EQ(BvhChannelCurve(lArm, false, 1)->GetKeyValue(1), 2.0f);
    EXPECT_EQ(BvhChannelCurve(lArm, false, 2)->GetKeyValue(1), 3.0f);
    EXPECT_FLOAT_EQ(BvhChannelCurve(FindNode("Spine"), true, 2)->GetKeyValue(2), 2.0f);

    // The kinds of the keys.
    KFCurve *lTranslation = BvhChannelCurve(lHips, false, 1);
    KFCurve *lRotation = BvhChannelCurve(FindNode("Spine"), true, 2);
    const uint32_t lKind = KFCurveKeyAttribute::eInterpolationMask | KFCurveKeyAttribute::eTangentModeFullMask;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lTranslation->GetKeyInterpolation(k), 8u);
        EXPECT_EQ(lTranslation->GetKeyTangentMode(k), 0x100u);
        EXPECT_EQ(lRotation->GetKeyAttribute(k)->mFlags & lKind, 0x2108u);
        for (int i : {2, 3})
            EXPECT_EQ(lRotation->GetKeyAttribute(k)->GetFixed(i), 3333);
        for (int i : {4, 5})
            EXPECT_EQ(lRotation->GetKeyAttribute(k)->GetFixed(i), 0);
    }

    // Limits: an end site is held at its offset with rotation limits on; a joint with one child
    // turns its rotation space onto that child.
    KPqxNode *lEnd = FindNode("LeftHand_End");
    EXPECT_TRUE(lEnd->GetLimits().GetTranslationLimitActive());
    EXPECT_EQ(lEnd->GetLimits().GetTranslationLimits().GetMin(), KPqxVector4(0, 0, 4));
    EXPECT_EQ(lEnd->GetLimits().GetTranslationLimits().GetMax(), KPqxVector4(0, 0, 4));
    EXPECT_TRUE(lEnd->GetLimits().GetRotationLimitActive());
    EXPECT_EQ(lEnd->GetPreRotation(ePqxSourcePivot), KPqxVector4(0, 0, 0));
    KPqxNode *lSpine = FindNode("Spine");
    EXPECT_TRUE(lSpine->GetLimits().GetRotationLimitActive());
    EXPECT_TRUE(lSpine->GetRotationSpaceForLimitOnly(ePqxSourcePivot));
    EPqxRotationOrder lOrder;
    lSpine->GetRotationOrder(ePqxSourcePivot, lOrder);
    EXPECT_EQ(lOrder, ePqxSphericXYZ);
    const KPqxVector4 lPre = lSpine->GetPreRotation(ePqxSourcePivot);
    EXPECT_EQ(lSpine->GetPostRotation(ePqxSourcePivot), lPre);
    KPqxMatrix lTurn;
    lTurn.SetEulerXYZ(lPre);
    EXPECT_NEAR(lTurn[0][0], 0.0, 1e-9) << "X turned onto the child's direction (0, 1, 0)";
    EXPECT_NEAR(lTurn[0][1], 1.0, 1e-9);
    EXPECT_NEAR(lTurn[0][2], 0.0, 1e-9);
    EXPECT_EQ(lSpine->GetLimits().GetRotationLimits().GetMin(), KPqxVector4(-180, -150, -150));
    EXPECT_EQ(lSpine->GetLimits().GetRotationLimits().GetMax(), KPqxVector4(180, 150, 150));
    EXPECT_FALSE(lHips->GetLimits().GetTranslationLimitActive()) << "the root has no limits";
    EXPECT_TRUE(lArm->GetLimits().GetRotationLimitActive()) << "its one child is its end site";
    EXPECT_EQ(lArm->GetPreRotation(ePqxSourcePivot), KPqxVector4(0, 0, 0)) << "along X already";

    // The take: named after the file, one period a frame from the start option.
    EXPECT_STREQ(mScene->ActiveAnimStackName.Get().BufferConst(), "walk");
    const KPqxTakeInfo *lTake = mScene->GetTakeInfo(KString("walk"));
    ASSERT_NE(lTake, nullptr);
    KTime lPeriod;
    lPeriod.SetSeconds(1.0 / 30.0);
    EXPECT_EQ(lTake->localTimeSpan.mStart.Get(), 0);
    EXPECT_EQ(lTake->localTimeSpan.mStop.Get(), (lPeriod * 2).Get());
    EXPECT_EQ(lTake->referenceTimeSpan.mStop.Get(), lTake->localTimeSpan.mStop.Get());
    EXPECT_EQ(lTranslation->GetKeyTime(2).Get(), (lPeriod * 2).Get());
}

TEST_F(PqxBvhReader, OptionsFrameCountsAndRates)
{
    struct Row
    {
        const char *mCase;
        std::string mText;
        int mFrameCountOption; ///< -1 leaves what the options scan set
        bool mReference;
        std::function<void(PqxBvhReader &)> mCheck;
    };
    const Row cRows[] = {
        {"frame time 1/30", BvhSkeleton(BvhFrames(2)), -1, true,
         [](PqxBvhReader &t) {
             EXPECT_EQ(t.mSettings->GetDoubleProp(ImportKey("MotionFrameRate").c_str(), 0), 30.0);
             EXPECT_EQ(t.mSettings->GetImportMotionInfo().GetTimeMode(), 6);
             EXPECT_EQ(t.mSettings->GetIntProp(ImportKey("MotionFrameCount").c_str(), 0), 2);
         }},
        {"frame time 0 keeps the rate", BvhSkeleton(BvhFrames(2, "0")), -1, true,
         [](PqxBvhReader &t) {
             EXPECT_EQ(t.mSettings->GetDoubleProp(ImportKey("MotionFrameRate").c_str(), 0),
                       KTime::GetFrameRate(KTime::GetGlobalTimeMode()));
             EXPECT_EQ(t.mSettings->GetImportMotionInfo().GetTimeMode(), KTime::GetGlobalTimeMode());
         }},
        {"100 frames, 50 asked", BvhSkeleton(BvhFrames(100, "0.01")), 50, true,
         [](PqxBvhReader &t) {
             EXPECT_EQ(BvhKeyCount(t.FindNode("Spine"), true, 2), 50);
             EXPECT_EQ(t.mSettings->GetDoubleProp(ImportKey("MotionFrameRate").c_str(), 0), 100.0);
         }},
        {"100 frames, 200 asked", BvhSkeleton(BvhFrames(100)), 200, true,
         [](PqxBvhReader &t) {
             EXPECT_EQ(BvhKeyCount(t.FindNode("Spine"), true, 2), 100);
             EXPECT_EQ(t.mSettings->GetIntProp(ImportKey("MotionFrameCount").c_str(), 0), 100);
         }},
        {"no reference node", BvhSkeleton(BvhFrames(1)), -1, false,
         [](PqxBvhReader &t) {
             EXPECT_EQ(t.FindNode("BVH:reference"), nullptr);
             EXPECT_EQ(t.FindNode("Hips")->GetParent(), t.mScene->GetRootNode());
         }},
        {"a name past 127 characters is cut", "HIERARCHY\nROOT " + std::string(200, 'n') +
                                                   " rest\n{\nOFFSET 0 0 0\nCHANNELS 1 Xrotation\n}\n" +
                                                   "MOTION\nFrames: 1\nFrame Time: 0.1\n5\n",
         -1, true,
         [](PqxBvhReader &t) { EXPECT_NE(t.FindNode(std::string(127, 'n').c_str()), nullptr); }},
        {"CRLF lines", "HIERARCHY\r\nROOT A\r\n{\r\nOFFSET 1 2 3\r\nCHANNELS 3 Xrotation Yrotation Zrotation\r\n}\r\n"
                       "MOTION\r\nFrames: 1\r\nFrame Time: 0.5\r\n0 0 7\r\n",
         -1, true,
         [](PqxBvhReader &t) {
             EXPECT_FLOAT_EQ(BvhChannelCurve(t.FindNode("A"), true, 2)->GetKeyValue(0), 7.0f);
             EXPECT_EQ(t.mSettings->GetDoubleProp(ImportKey("MotionFrameRate").c_str(), 0), 2.0);
         }},
    };
    const BvhFilterSettings lNoFilters(0, false);
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Clear();
        ASSERT_TRUE(ReadBvh(lRow.mText, "walk.bvh", lRow.mFrameCountOption, lRow.mReference))
            << mReader->GetLastErrorString();
        lRow.mCheck(*this);
    }
}

TEST_F(PqxBvhReader, RotationsStayContinuousAndFiltersKeepThem)
{
    // Frame 1 turns on past the half turn: its key continues at 190 instead of jumping to -170.
    const std::string lText = "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 3 Xrotation Yrotation Zrotation\n}\n"
                              "MOTION\nFrames: 4\nFrame Time: 0.1\n170 0 0\n-170 0 0\n-170 0 0\n-170 0 0\n";
    {
        const BvhFilterSettings lNoFilters(0, false);
        ASSERT_TRUE(ReadBvh(lText));
        KFCurve *lX = BvhChannelCurve(FindNode("A"), true, 0);
        ASSERT_EQ(lX->GetKeyCount(), 4);
        EXPECT_NEAR(lX->GetKeyValue(0), 170.0f, 1e-3);
        EXPECT_NEAR(lX->GetKeyValue(1), 190.0f, 1e-3);
        EXPECT_EQ(BvhChannelCurve(FindNode("A"), true, 1)->GetKeyCount(), 4);
    }
    // The reducer drops the repeated keys; the rotation filters keep the orientation.
    for (int lFilter : {0, 1, 2}) {
        SCOPED_TRACE(lFilter);
        mScene->Clear();
        const BvhFilterSettings lFilters(lFilter, true);
        ASSERT_TRUE(ReadBvh(lText));
        KPqxNode *lNode = FindNode("A");
        EXPECT_LT(BvhChannelCurve(lNode, true, 1)->GetKeyCount(), 4) << "a constant curve is reduced";
        KTime lTime;
        lTime.SetSeconds(0.2);
        KPqxMatrix lGot, lWanted;
        lGot.SetEulerXYZ(KPqxVector4(lNode->EvaluateLocalRotation(lTime, KPqxNode::eSourcePivot, false, true)));
        lWanted.SetEulerXYZ(KPqxVector4(-170, 0, 0));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lGot[r][c], lWanted[r][c], 1e-4);
    }
}

TEST_F(PqxBvhReader, RefusedFilesAndDocuments)
{
    struct Row
    {
        const char *mCase;
        std::string mText;
        int mError;
    };
    const Row cRows[] = {
        {"a stray first line", "HIERARCHIES\nROOT A\n", 0},
        {"neither hierarchy nor motion", BvhSkeleton("POSE\n" + BvhFrames(1)), 0},
        {"a frame one value short", BvhSkeleton("MOTION\nFrames: 2\nFrame Time: 0.1\n" + std::string(18 * 2, ' ') +
                                                "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                                                "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0\n"),
         0},
        {"seven channels", "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 7 Xposition Yposition Zposition "
                           "Xrotation Yrotation Zrotation Xrotation\n}\nMOTION\nFrames: 0\nFrame Time: 1\n",
         0},
        {"negative channels", "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS -1\n}\nMOTION\nFrames: 0\nFrame Time: 1\n",
         0},
        {"an unknown channel", "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 1 Wrotation\n}\n", 0},
        {"a short offset", "HIERARCHY\nROOT A\n{\nOFFSET 0 0\nCHANNELS 0\n}\n", 0},
        {"no closing brace", "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 0\n", 0},
        {"motion without a hierarchy", BvhFrames(1), 0},
        {"a negative frame count", BvhSkeleton("MOTION\nFrames: -1\nFrame Time: 0.1\n"), 0},
        {"a header claiming two billion frames", BvhSkeleton("MOTION\nFrames: 2000000000\nFrame Time: 0.1\n0 0\n"),
         0},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        Counts().mSizes.clear();
        EXPECT_FALSE(ReadBvh(lRow.mText));
        EXPECT_EQ(mReader->GetLastErrorID(), lRow.mError);
        for (size_t lSize : Counts().mSizes)
            ASSERT_LT(lSize, size_t(1) << 24) << "nothing large is allocated for a damaged file";
    }

    std::string lDeep = "HIERARCHY\nROOT A\n{\nOFFSET 0 0 0\nCHANNELS 0\n";
    for (int i = 0; i < 300; ++i)
        lDeep += "JOINT J" + std::to_string(i) + "\n{\nOFFSET 0 0 0\nCHANNELS 0\n";
    EXPECT_FALSE(ReadBvh(lDeep)) << "nesting past 256 levels";
    EXPECT_EQ(mReader->GetLastErrorID(), 0);

    // Two joints of one name: refused after the nodes were made, naming the name.
    mScene->Clear();
    std::string lTwice = BvhSkeleton(BvhFrames(1));
    lTwice.replace(lTwice.find("JOINT Arm"), 9, "JOINT Spine");
    EXPECT_FALSE(ReadBvh(lTwice, "walk.bvh"));
    EXPECT_EQ(mReader->GetLastErrorID(), 0);
    EXPECT_STREQ(mReader->GetLastErrorString(), "Duplicate names found in walk.bvh:\n    Spine");
    EXPECT_NE(FindNode("Hips"), nullptr);

    // Documents and files.
    Owned<KPqxReader> lReader = NewBvhReader();
    EXPECT_FALSE(lReader->Read(mScene));
    EXPECT_EQ(lReader->GetLastErrorID(), 3);
    EXPECT_FALSE(lReader->GetReadOptions(true));
    EXPECT_EQ(lReader->GetLastErrorID(), 3);
    EXPECT_FALSE(lReader->FileClose());
    EXPECT_FALSE(lReader->FileOpen(PathOf("missing.bvh").c_str()));
    EXPECT_EQ(lReader->GetLastErrorID(), 3);
    EXPECT_FALSE(lReader->IsFileOpen());
    ASSERT_TRUE(lReader->FileOpen(WriteText("ok.bvh", BvhSkeleton(BvhFrames(1))).c_str()));
    EXPECT_FALSE(lReader->Read(nullptr));
    EXPECT_EQ(lReader->GetLastErrorID(), 6);
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "document");
    EXPECT_FALSE(lReader->Read(lDocument));
    EXPECT_EQ(lReader->GetLastErrorID(), 7);
    EXPECT_TRUE(lReader->FileClose());

    // Without "MOTION" the options scan fails, and the reference node option is still set.
    ASSERT_TRUE(lReader->FileOpen(WriteText("still.bvh", BvhSkeleton("")).c_str()));
    mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Biovision_BVH|MotionCreateReferenceNode", false);
    EXPECT_FALSE(lReader->GetReadOptions(true));
    EXPECT_EQ(lReader->GetLastErrorID(), 0);
    EXPECT_TRUE(mSettings->GetBoolProp("Import|AdvOptGrp|FileFormat|Biovision_BVH|MotionCreateReferenceNode", false));
}

} // namespace pqx_bvh_reader_test
