// AMC motion read onto an ASF skeleton: the header scan through the read options, the curves
// and take a read leaves on the skeleton's nodes, the filters it runs, the texts of damaged
// files at the file level, and the order an import must keep.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "motion/KPqxAsfFile.h"
#include "motion/KPqxAsfSkeleton.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/amc/KPqxAmcFile.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"

#include "AmcScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_amc_reader_test {

// Shared by both message sinks at the file level. It is a global because the collector is a free
// function with no object to write to, so each read must clear it first or it would find the texts
// of the read before.
std::string gAmcMessages;

// Appends without a separator, so a message is told from the next only by its own line break. The
// expected texts therefore carry their closing newline.
void CollectAmcMessage(const char *pMessage)
{
    gAmcMessages += pMessage;
}

/// Frame lines 1 to the count, each keying the root and the knee.
std::string AmcFrames(int pCount, double pKneeStep = 1.0)
{
    // A count of 2 gives "1", a root line, "knee 1.000000", then "2", a root line and "knee
    // 2.000000". The knee value equals the frame number at the default step, which lets a test see
    // which frames were read. A count of 0 gives an empty text.
    std::string lText;
    for (int i = 1; i <= pCount; ++i)
        lText += std::to_string(i) + "\nroot 0 0 0 0 0 0\nknee " + std::to_string(i * pKneeStep) + "\n";
    return lText;
}

// Adds two things to the shared fixture: an import of text written on the spot, and a way to read
// the resulting keys back as plain floats. The tests compare those floats exactly, so they switch
// the import filters off unless the filters are the subject.
class PqxAmcReader : public AmcFixture
{
public:
    /// The import sequence on the walker skeleton and the text; filters off unless asked.
    int ImportText(const std::string &pText, const std::function<void()> &pOptions = nullptr,
                   const char *pName = "motion.amc")
    {
        // The result is -1 when the whole sequence succeeds and the reader's error number when it
        // does not; 0 is an error here, so it must not be taken for success. The take is named
        // after the file, so the default name leaves a take called "motion" active.
        return ImportAmc(AmcFixturePath("walker.asf"), WriteText(pName, pText), mScene, pOptions);
    }
    /// The values of the property's channel in the scene's active take; empty without a curve.
    std::vector<float> AmcKeys(KPqxNode::VectorProperty &pProperty, int pChannel, const char *pTake = nullptr)
    {
        // A missing curve node, a missing curve and a curve without keys all give the same empty
        // vector. A test that expects values then fails on the comparison instead of following a
        // null pointer.
        std::vector<float> lValues;
        KPqxAnimCurveNode *lNode =
            pProperty.GetCurveNode(false, pTake ? pTake : mScene->ActiveAnimStackName.Get().BufferConst());
        KPqxAnimCurve *lCurve = lNode ? lNode->GetCurve(pChannel) : nullptr;
        for (int k = 0; lCurve && k < lCurve->GetKeyCount(); ++k)
            lValues.push_back(lCurve->GetKeyValue(k));
        return lValues;
    }
    // Asks the settings anew on each call, because reading the options of an AMC file drops the
    // skeleton and a later ASF read puts another in its place. A pointer kept from an earlier call
    // could be stale.
    KPqxAsfSkeleton *AmcImportSkeleton() { return mSettings->GetImportMotionInfo().GetASFSkeleton(); }
};

TEST_F(PqxAmcReader, PrescanThroughTheReadOptions)
{
    struct Case
    {
        const char *mName;
        std::string mText;
        bool mOk;
        int mCount;
        // The start is counted in frame periods at the case's own rate, so 9 at 30 per second
        // means 0.3 s.
        int mStartPeriods;
        double mRate;
    };
    // There are 120 frame lines under a range of 100, so the count shows which one wins: the range
    // does, and the start is its first frame, 1.
    std::string lHundredTwenty = ":FRAME-RANGE 1-100\n" + AmcFrames(120);
    // Without a range the count comes from the frame lines and the start is 0. The backward range
    // 9-3 loses only its length: the count falls back to the two frame lines, while the start
    // stays at period 9. An unknown format word is accepted; only the refused one stops the scan.
    const std::vector<Case> lCases = {
        {"refused format", ":FORMAT FirstFrame-Indexed\n" + AmcFrames(2), false, 0, 0, 0},
        {"other format", ":FORMAT something\n" + AmcFrames(2), true, 2, 0, 30},
        {"range shorter than the frames", lHundredTwenty, true, 100, 1, 30},
        {"no range", AmcFrames(3), true, 3, 0, 30},
        {"rate", ":SAMPLES-PER-SECOND 120\n" + AmcFrames(2), true, 2, 0, 120},
        {"backward range ignored", ":FRAME-RANGE 9-3\n" + AmcFrames(2), true, 2, 9, 30},
        {"frame line without an integer", "x\n" + AmcFrames(2), false, 0, 0, 0},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        Owned<KPqxReader> lReader = NewAmcReader();
        ASSERT_TRUE(lReader->FileOpen(WriteText("prescan.amc", lCase.mText).c_str()));
        // Puts the rate back to 30 before each scan. The settings outlive the case, so the 120
        // left by the rate case would otherwise show up in the next one, which names no rate and
        // expects 30.
        mSettings->GetImportMotionInfo().SetTimeMode(0, 30.0);
        EXPECT_EQ(lReader->GetReadOptions(true), lCase.mOk);
        // A refused file makes the options fail while the error number stays 0, so a caller has to
        // look at the returned bool. The zeros in the refused rows are fillers that are not
        // compared.
        if (!lCase.mOk) {
            EXPECT_EQ(lReader->GetLastErrorID(), 0);
            continue;
        }
        const KTime lPeriod = mSettings->GetImportMotionInfo().GetFramePeriod();
        EXPECT_NEAR(lPeriod.ToSeconds(), 1.0 / lCase.mRate, 1e-9);
        // The defaults passed here and for the start, -1 in both, match no expected value, so a
        // property the scan failed to set shows up as a failure.
        EXPECT_EQ(mSettings->GetIntProp(cMotionImportFrameCount, -1), lCase.mCount);
        EXPECT_EQ(mSettings->GetTimeProp(cMotionImportStart, KTime(-1)), lPeriod * lCase.mStartPeriods);
        EXPECT_TRUE(mSettings->GetBoolProp("Import|AdvOptGrp|FileFormat|Acclaim_AMC|MotionCreateReferenceNode", false));
    }
}

TEST_F(PqxAmcReader, TheReadOptionsReleaseTheImportSkeleton)
{
    // Any skeleton will do, even an empty one: the test only asks whether the options let go of
    // it. This release is why an import reads the AMC options first, the ASF file next and the
    // motion last.
    mSettings->GetImportMotionInfo().SetASFSkeleton(KPqxAsfSkeleton::Create(), true);
    Owned<KPqxReader> lReader = NewAmcReader();
    ASSERT_TRUE(lReader->FileOpen(WriteText("a.amc", AmcFrames(2)).c_str()));
    ASSERT_TRUE(lReader->GetReadOptions(true));
    EXPECT_EQ(AmcImportSkeleton(), nullptr);
}

TEST_F(PqxAmcReader, KeysTheSkeletonNodesInATakeNamedAfterTheFile)
{
    // The arguments are the rotation filter and the key reduction. With 0 and false the keys stay
    // as the file gives them, which the exact comparisons below rely on. The object has to live
    // until the import is done.
    BvhFilterSettings lFilters(0, false);
    ASSERT_EQ(ImportAmc(AmcFixturePath("walker.asf"), AmcFixturePath("walk.amc"), mScene), -1);
    KPqxNode *lReference = mScene->GetRootNode()->FindChild("walker:reference", false);
    ASSERT_NE(lReference, nullptr);
    KPqxNode *lRoot = lReference->FindChild("root", false);
    ASSERT_NE(lRoot, nullptr);
    // The reference node is the only child of the scene's root, so the skeleton hangs below it and
    // no second hierarchy is built beside it by the motion read.
    EXPECT_EQ(mScene->GetRootNode()->GetChildCount(), 1);
    EXPECT_STREQ(mScene->ActiveAnimStackName.Get().BufferConst(), "walk");

    // The root's translation in centimetres, its rotation as the raw channel angles; the
    // knee's X rotation and the spine's, whose last channel is rx.
    EXPECT_EQ(AmcKeys(lRoot->LclTranslation, 0), (std::vector<float>{2.54f, 1.5f * 2.54f, 2 * 2.54f, 2.5f * 2.54f}));
    EXPECT_EQ(AmcKeys(lRoot->LclRotation, 0), (std::vector<float>{10, 12, 14, 16}));
    EXPECT_EQ(AmcKeys(FindNode("knee")->LclRotation, 0), (std::vector<float>{10, 20, 30, 40}));
    EXPECT_EQ(AmcKeys(FindNode("spine")->LclRotation, 0), (std::vector<float>{0, 5, 10, 15}));
    // The knee's line carries no translation, so no translation curve may appear; keys of zero
    // would be an error too.
    EXPECT_TRUE(AmcKeys(FindNode("knee")->LclTranslation, 0).empty());

    KPqxAnimCurve *lKneeCurve = FindNode("knee")->LclRotation.GetCurveNode(false, "walk")->GetCurve(0);
    EXPECT_EQ(lKneeCurve->GetKeyTime(0), KTime(0));
    const KPqxTakeInfo *lTake = mScene->GetTakeInfo(KString("walk"));
    ASSERT_NE(lTake, nullptr);
    KTime lPeriod;
    lPeriod.SetSeconds(1.0 / 30.0);
    EXPECT_EQ(lTake->localTimeSpan.mStart, KTime(0));
    // Four keys at 30 per second lie at 0, 1, 2 and 3 periods. The span ends on the last key, at 3
    // periods or 0.1 s, and not one period after it.
    EXPECT_EQ(lTake->localTimeSpan.mStop, lPeriod * 3);
    EXPECT_EQ(lTake->referenceTimeSpan.mStop, lPeriod * 3);

    // The same file again: a second take on the same nodes.
    ASSERT_EQ(ImportAmc(AmcFixturePath("walker.asf"), AmcFixturePath("walk.amc"), mScene), -1);
    // The name "walk" is taken, so the second take gets a number and becomes the active one. The
    // keys are then fetched by that name to show they went into the new take.
    EXPECT_STREQ(mScene->ActiveAnimStackName.Get().BufferConst(), "walk 1");
    EXPECT_EQ(AmcKeys(FindNode("knee")->LclRotation, 0, "walk 1"), (std::vector<float>{10, 20, 30, 40}));
}

TEST_F(PqxAmcReader, ARangedFileStartsAtItsFirstFrame)
{
    // Range 2 to 3 at 120 per second over three frame lines: two frames from 2/120 s.
    BvhFilterSettings lFilters(0, false);
    ASSERT_EQ(ImportAmc(AmcFixturePath("walker.asf"), AmcFixturePath("ranged.amc"), mScene), -1);
    KPqxAnimCurveNode *lKnee = FindNode("knee")->LclRotation.GetCurveNode(false, "ranged");
    ASSERT_NE(lKnee, nullptr);
    KPqxAnimCurve *lCurve = lKnee->GetCurve(0);
    ASSERT_NE(lCurve, nullptr);
    KTime lPeriod;
    lPeriod.SetSeconds(1.0 / 120.0);
    ASSERT_EQ(lCurve->GetKeyCount(), 2);
    EXPECT_EQ(lCurve->GetKeyTime(0), lPeriod * 2);
    EXPECT_EQ(lCurve->GetKeyTime(1), lPeriod * 3);
    // The knee values 1 and 2 sit at 2/120 s and 3/120 s. The range moves the frames in time and
    // limits how many are read, but it does not pick values by frame number.
    EXPECT_EQ(AmcKeys(FindNode("knee")->LclRotation, 0), (std::vector<float>{1, 2}));
    const KPqxTakeInfo *lTake = mScene->GetTakeInfo(KString("ranged"));
    ASSERT_NE(lTake, nullptr);
    EXPECT_EQ(lTake->localTimeSpan.mStart, lPeriod * 2);
    EXPECT_EQ(lTake->localTimeSpan.mStop, lPeriod * 3);
}

TEST_F(PqxAmcReader, ReadingCases)
{
    BvhFilterSettings lFilters(0, false);
    struct Case
    {
        const char *mName;
        std::string mText;
        // Changes the settings after the scan of the AMC file has stored its own values; a frame
        // count set earlier would be overwritten by the scan. A null function leaves the scanned
        // values alone.
        std::function<void()> mOptions;
        std::function<void(PqxAmcReader &)> mCheck;
    };
    // The first case scans 12 frames and then asks for 10, so reading stops with frame lines still
    // to come. A bone that appears twice in a frame keeps its last value, 7 over 5, and a frame
    // may lack a root line altogether.
    const std::vector<Case> lCases = {
        {"the frame count ends the reading", AmcFrames(12), [this] { mSettings->SetIntProp(cMotionImportFrameCount, 10); },
         [](PqxAmcReader &t) { EXPECT_EQ(t.AmcKeys(t.FindNode("knee")->LclRotation, 0).size(), 10u); }},
        {"eight numbers, six used", "1\nroot 1 2 3 4 5 6 7 8\n2\nroot 1 2 3 4 5 6 7 8\n", nullptr,
         [](PqxAmcReader &t) {
             // The third number is the Z translation, 3 in the file and 7.62 in the scene. The
             // sixth is the Z rotation; the 7 and 8 after it are dropped without an error.
             EXPECT_EQ(t.AmcKeys(t.FindNode("root")->LclTranslation, 2), (std::vector<float>{3 * 2.54f, 3 * 2.54f}));
             EXPECT_EQ(t.AmcKeys(t.FindNode("root")->LclRotation, 2), (std::vector<float>{6, 6}));
         }},
        {"keyed once: no curves, static values", "1\nroot 0 0 0 0 0 0\nknee 50\n2\nroot 0 0 0 0 0 0\n", nullptr,
         [](PqxAmcReader &t) {
             KPqxNode *lKnee = t.FindNode("knee");
             // One key in two frames is not enough for a curve, and the 50 is not carried over to
             // the node's own rotation, which stays at zero. The root, keyed in both frames, shows
             // that the rest of the file was read.
             EXPECT_TRUE(t.AmcKeys(lKnee->LclRotation, 0).empty());
             EXPECT_EQ(Vec(lKnee->LclRotation.Get()), KPqxVector4(0, 0, 0));
             EXPECT_EQ(t.AmcKeys(t.FindNode("root")->LclRotation, 0).size(), 2u);
         }},
        {"two lines of a bone in one frame", "1\nknee 5\nknee 7\n2\nknee 9\n", nullptr,
         [](PqxAmcReader &t) { EXPECT_EQ(t.AmcKeys(t.FindNode("knee")->LclRotation, 0), (std::vector<float>{7, 9})); }},
        {"unknown keyword", ":UNITS cm\n" + AmcFrames(2), nullptr,
         [](PqxAmcReader &t) { EXPECT_EQ(t.AmcKeys(t.FindNode("knee")->LclRotation, 0).size(), 2u); }},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // Every case writes a file of the same name, so nodes and the take left by the case before
        // would make the next take "motion 1" and leave two knees to find.
        mScene->Clear();
        ASSERT_EQ(ImportText(lCase.mText, lCase.mOptions), -1);
        lCase.mCheck(*this);
    }
}

TEST_F(PqxAmcReader, RadiansAreTurnedIntoDegrees)
{
    BvhFilterSettings lFilters(0, false);
    const std::string lAmc = WriteText("radians.amc", "1\nroot 30 0 0\n2\nroot 30 0 0\n");
    ASSERT_EQ(ImportAmc(std::string(PQX_ASF_FIXTURES) + "/radians.asf", lAmc, mScene), -1);
    // The second argument makes the search go below the direct children.
    KPqxNode *lRoot = mScene->GetRootNode()->FindChild("root", true);
    ASSERT_NE(lRoot, nullptr);
    // 30 radians are about 1718.87 degrees. The product is formed in double and rounded to float
    // once, as an exact comparison needs. The parentheses build two equal elements; braces would
    // build a list of the two arguments.
    EXPECT_EQ(AmcKeys(lRoot->LclRotation, 0), (std::vector<float>(2, float(30 * 57.29577951308232))));
}

TEST_F(PqxAmcReader, FiltersFollowTheProcessSettings)
{
    // The knee turns 0, 170, -170 degrees about X and the root stays.
    const std::string lText = "1\nroot 0 0 0 0 0 0\nknee 0\n2\nroot 0 0 0 0 0 0\nknee 170\n"
                              "3\nroot 0 0 0 0 0 0\nknee -170\n4\nroot 0 0 0 0 0 0\nknee -170\n";
    struct Case
    {
        int mRotationFilter;
        bool mReduce;
        std::function<void(const std::vector<float> &, size_t)> mCheck;
    };
    // From 170 to -170 is a jump of 340 degrees, though the joint turns only 20. Filter 2 adds 360
    // to the later keys and gives 190 with the key count unchanged; filter 0 leaves the jump. The
    // reduction is judged on the root, whose four equal keys must become fewer.
    const std::vector<Case> lCases = {
        {0, false,
         [](const std::vector<float> &k, size_t) { EXPECT_EQ(k, (std::vector<float>{0, 170, -170, -170})); }},
        {2, false,
         [](const std::vector<float> &k, size_t) { EXPECT_EQ(k, (std::vector<float>{0, 170, 190, 190})); }},
        {1, false,
         [](const std::vector<float> &k, size_t) {
             // Filter 1 leaves more keys than the four in the file, so only the count and the end
             // value, again -170 + 360, are checked. The assertion also keeps back() off an empty
             // vector.
             ASSERT_GT(k.size(), 4u);
             EXPECT_NEAR(k.back(), 190.0f, 1e-3);
         }},
        {0, true, [](const std::vector<float> &, size_t pRootKeys) { EXPECT_LT(pRootKeys, 4u); }},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(testing::Message() << "filter " << lCase.mRotationFilter << " reduce " << lCase.mReduce);
        BvhFilterSettings lFilters(lCase.mRotationFilter, lCase.mReduce);
        mScene->Clear();
        ASSERT_EQ(ImportText(lText), -1);
        lCase.mCheck(AmcKeys(FindNode("knee")->LclRotation, 0), AmcKeys(FindNode("root")->LclTranslation, 0).size());
    }
}

TEST_F(PqxAmcReader, BuildsTheNodesWhenTheSceneHasNone)
{
    BvhFilterSettings lFilters(0, false);
    // The skeleton's nodes go into a scene of their own, so the scene that gets the motion starts
    // without any.
    KPqxScene *lAsfScene = KPqxScene::Create(mManager, "asf");
    Owned<KPqxReader> lAmc = NewAmcReader();
    // The AMC options come before the ASF read, since they would release the skeleton that read
    // leaves in the settings.
    ASSERT_TRUE(lAmc->FileOpen(AmcFixturePath("walk.amc").c_str()) && lAmc->GetReadOptions(true));
    Owned<KPqxReader> lAsf = NewAmcReader(cAsfReader);
    ASSERT_TRUE(lAsf->FileOpen(AmcFixturePath("walker.asf").c_str()) && lAsf->GetReadOptions(true) &&
                lAsf->Read(lAsfScene));
    ASSERT_TRUE(lAmc->Read(mScene));
    KPqxNode *lKnee = FindNode("knee");
    ASSERT_NE(lKnee, nullptr);
    // The built node must be a skeleton node under the right parent, not just a carrier for the
    // curves.
    EXPECT_NE(lKnee->GetSkeleton(), nullptr);
    EXPECT_STREQ(lKnee->GetParent()->GetName(), "hip");
    EXPECT_EQ(AmcKeys(lKnee->LclRotation, 0), (std::vector<float>{10, 20, 30, 40}));
}

TEST_F(PqxAmcReader, ErrorsOfTheReader)
{
    // No skeleton: the AMC file read without an ASF file.
    Owned<KPqxReader> lReader = NewAmcReader();
    ASSERT_TRUE(lReader->FileOpen(WriteText("lone.amc", AmcFrames(2)).c_str()) && lReader->GetReadOptions(true));
    EXPECT_FALSE(lReader->Read(mScene));
    EXPECT_EQ(lReader->GetLastErrorID(), 9);
    // The same reader reports a new number for the null scene, so the 9 from the read before does
    // not stick.
    EXPECT_FALSE(lReader->Read(nullptr));
    EXPECT_EQ(lReader->GetLastErrorID(), 6);

    // The ASF file read before the AMC options: those options release the skeleton.
    Owned<KPqxReader> lAsf = NewAmcReader(cAsfReader);
    // The ASF nodes are in the scene this time, yet the motion read still fails with 9: nodes
    // alone do not replace the released skeleton.
    ASSERT_TRUE(lAsf->FileOpen(AmcFixturePath("walker.asf").c_str()) && lAsf->GetReadOptions(true) &&
                lAsf->Read(mScene));
    Owned<KPqxReader> lAmc = NewAmcReader();
    ASSERT_TRUE(lAmc->FileOpen(AmcFixturePath("walk.amc").c_str()) && lAmc->GetReadOptions(true));
    EXPECT_FALSE(lAmc->Read(mScene));
    EXPECT_EQ(lAmc->GetLastErrorID(), 9);

    // A failed read is error 0; its curves stay in the scene, out of the skeleton's hands.
    EXPECT_EQ(ImportText("1\nroot 0 0 0 0 0 0\nknee 1\n2\nnobody 1\n"), 0);
    KPqxAsfBone *lKnee = AmcImportSkeleton()->mRoot->FindBone("knee");
    ASSERT_NE(lKnee, nullptr);
    EXPECT_EQ(lKnee->mCurves[3], nullptr);
}

/// The walker skeleton parsed on its own, for reads at the file level.
class PqxAmcFileRead : public AmcFixture
{
public:
    // Uses EXPECT because ASSERT returns from the function, which a constructor does not allow.
    // The skeleton already exists here, as its initialiser runs before this body.
    PqxAmcFileRead()
    {
        KPqxAsfFile lAsf;
        EXPECT_TRUE(lAsf.Open(AmcFixturePath("walker.asf").c_str(), "r") && lAsf.Parse(mSkeleton, true, true, true));
    }
    // The fixture owns this skeleton: it is never handed to the settings. Its curve pointers must
    // be null by now, which ForgetCurves sees to after each read.
    ~PqxAmcFileRead() override { mSkeleton->Destroy(); }

    /// Reads the text with messages on; the messages land in gAmcMessages.
    bool ReadAmcText(const std::string &pText)
    {
        KPqxAmcFile lFile(true);
        lFile.SetErrorSink(CollectAmcMessage);
        lFile.SetWarningSink(CollectAmcMessage);
        lFile.SetIOSettings(mSettings);
        gAmcMessages.clear();
        const bool lOk =
            lFile.Open(WriteText("file.amc", pText).c_str(), "r") && lFile.ReadMotion(mScene, mSkeleton, true, true);
        // Runs after failed reads as well, since those may leave curves behind too. The skeleton
        // serves all cases of a test, and the next read must not meet pointers from the last.
        ForgetCurves(mSkeleton->mRoot);
        return lOk;
    }
    // Walks the whole bone tree and sets the pointers to null without destroying the curves, which
    // stay with the scene. The loop variable is a reference to the pointer; a copy would leave the
    // bone unchanged.
    static void ForgetCurves(KPqxAsfBone *pBone)
    {
        for (KPqxAnimCurve *&lCurve : pBone->mCurves)
            lCurve = nullptr;
        for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
            ForgetCurves(pBone->mChildren[i]);
    }

    KPqxAsfSkeleton *mSkeleton = KPqxAsfSkeleton::Create();
};

TEST_F(PqxAmcFileRead, MessagesOfDamagedFiles)
{
    struct Case
    {
        const char *mName;
        std::string mText;
        bool mOk;
        const char *mMessage;
    };
    // A second root line in a frame is an error, although other bones may repeat. The format word
    // is refused in lower case here and in mixed case in the scan test, so its case does not
    // matter. 1e12 and nan are taken as numbers and refused by range, not as bone names.
    const std::vector<Case> lCases = {
        {"refused format", ":FORMAT firstframe-indexed\n1\n", false, "Unsupported DOF line format\n"},
        {"second root line", "1\nroot 0 0 0 0 0 0\nroot 0 0 0 0 0 0\n", false, "Unknown bone name (root)\n"},
        {"unknown bone", "1\nroot 0 0 0 0 0 0\ntail 1\n", false, "Unknown bone name (tail)\n"},
        {"keyword on the last line", ":FULLY-SPECIFIED\n:DEGREES\n", false, "Unexpected end of file\n"},
        {"unknown keyword", ":UNITS cm\n1\nknee 1\n", true, "Ignoring unknown keyword (:UNITS cm)\n"},
        {"frame number too large", "1\nknee 1\n1e12\nknee 2\n", false, "Frame number out of range\n"},
        {"frame number not finite", "1\nknee 1\nnan\nknee 2\n", false, "Frame number out of range\n"},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        EXPECT_EQ(ReadAmcText(lCase.mText), lCase.mOk);
        EXPECT_NE(gAmcMessages.find(lCase.mMessage), std::string::npos) << gAmcMessages;
    }
}

TEST_F(PqxAmcFileRead, ALineNeitherKeywordNorFrame)
{
    // The scan refuses such a file first; the motion read names the fault.
    KPqxAmcFile lFile(true);
    lFile.SetErrorSink(CollectAmcMessage);
    lFile.SetIOSettings(mSettings);
    gAmcMessages.clear();
    ASSERT_TRUE(lFile.Open(WriteText("neither.amc", "stray\n1\nknee 1\n").c_str(), "r"));
    // Calls the motion read directly, so the scan, which already fails on a line such as "x",
    // cannot stop the file before this message is made.
    EXPECT_FALSE(lFile.ReadMotion(mScene, mSkeleton, true, true));
    ForgetCurves(mSkeleton->mRoot);
    EXPECT_NE(gAmcMessages.find("Unknown keyword\n"), std::string::npos) << gAmcMessages;
}

} // namespace pqx_amc_reader_test
