// AMC motion written from a scene onto the skeleton an ASF write left: the header, the bone lines
// of a hand-made skeleton with and without the parent's frame, the writer's errors, and a
// five-bone skeleton written as ASF and AMC and read back.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxSkeleton.h"
#include "motion/KPqxAsfSkeleton.h"
#include "motion/KPqxMotionOptions.h"
#include "scene/KPqxNode.h"

#include "AmcScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_amc_writer_test {

// Scenes create their animation stack under this name and the keys are put on curve nodes fetched
// by it, so the two must agree.
constexpr const char *cAmcTake = "Take";

/// Keys the three channels of the property at frames 0, 1, … of 1/30 s from the start.
void KeyAmcProperty(KPqxNode::VectorProperty &pProperty, const std::vector<std::array<double, 3>> &pValues,
                    double pStartSeconds = 0.0)
{
    // Passing true creates the curve node when the property has none for this take, so the take
    // has to exist first. Existing curves are reused, and the new keys go after those already
    // there.
    KPqxAnimCurveNode *lCurveNode = pProperty.GetCurveNode(true, cAmcTake);
    for (int c = 0; c < 3; ++c) {
        KPqxAnimCurve *lCurve = lCurveNode->GetCurve(c) ? lCurveNode->GetCurve(c) : lCurveNode->CreateCurve(c);
        KFCurve *lKeys = lCurve->GetKFCurve();
        for (size_t k = 0; k < pValues.size(); ++k) {
            KTime lTime;
            // With a start of 1 s the third key, k = 2, lies at 1 + 2/30 s, about 1.067 s. The
            // times rise with k, which keeps the appended keys in order.
            lTime.SetSeconds(pStartSeconds + double(k) / 30.0);
            const int lIndex = lKeys->AppendKeyFast(lTime, float(pValues[k][size_t(c)]));
            lKeys->SetKeyFull(lIndex, lTime, float(pValues[k][size_t(c)]), 4, 0, 0, 0, 0, 1.0f / 3, 1.0f / 3, 0, 0);
        }
    }
}

// Provides a small scene, a matching hand-made skeleton and the frame settings as separate steps.
// A test builds the scene first and sets the other two inside the export, between the ASF and the
// AMC write.
class PqxAmcWriter : public AmcFixture
{
public:
    KPqxNode *AddAmcJoint(KPqxNode *pParent, const char *pName, const KPqxVector4 &pOffset)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mScene, "");
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lNode->SetNodeAttribute(lSkeleton);
        // The distance from the parent goes into the rotation offset and not the local
        // translation. The local translation thus stays zero and free for the keys of a moving
        // root.
        lNode->SetRotationOffset(ePqxSourcePivot, pOffset);
        pParent->AddChild(lNode);
        return lNode;
    }
    static KPqxAsfBone *NewAmcBone(const char *pName, std::vector<int> pChannels)
    {
        KPqxAsfBone *lBone = KPqxAsfBone::Create();
        // Copies at most the size of the name array and always ends it with a zero, so an overlong
        // name is cut and does not run into the fields behind it.
        std::snprintf(lBone->mName, sizeof lBone->mName, "%s", pName);
        lBone->mChannelCount = int(pChannels.size());
        // The order of the codes is the order of the numbers on the bone's line, so it is copied
        // as given. An empty list makes a bone that gets no line.
        for (size_t i = 0; i < pChannels.size(); ++i)
            lBone->mChannels[i] = pChannels[i];
        return lBone;
    }
    /// parent (translated and scaled) → hips (selected; translated and turned over three frames
    /// from 1 s) → spacer → tip (turned about X); and in the export record a skeleton root
    /// (six channels) → spacer (none) → tip (rx) in units of 2.54.
    void BuildAmcScene()
    {
        // Comes before any keying, because the keys are attached to this take by name.
        mScene->CreateAnimStack(cAmcTake);
        mParent = AddAmcJoint(mScene->GetRootNode(), "parent", KPqxVector4(0, 0, 0, 0));
        // The move and the scaling exist to tell the two root modes apart: without them the hips'
        // local values and their values in the parent's frame would be equal.
        mParent->LclTranslation.Set(Triple(10, 0, 0));
        mParent->LclScaling.Set(Triple(2, 2, 2));
        KPqxNode *lHips = AddAmcJoint(mParent, "hips", KPqxVector4(0, 0, 0, 0));
        // The selection is what marks the root for the writer. The selected node is matched to the
        // skeleton's root bone whatever its name, so "hips" comes out as "root".
        lHips->SetSelected(true);
        KPqxNode *lSpacer = AddAmcJoint(lHips, "spacer", KPqxVector4(0, 1, 0, 0));
        KPqxNode *lTip = AddAmcJoint(lSpacer, "tip", KPqxVector4(0, 1, 0, 0));
        KeyAmcProperty(lHips->LclTranslation, {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}}, 1.0);
        KeyAmcProperty(lHips->LclRotation, {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 1.0);
        // One third cannot be held exactly, neither as a float nor in decimal, and so shows how
        // many digits the writer prints.
        KeyAmcProperty(lTip->LclRotation, {{0.5, 0, 0}, {1.0 / 3.0, 0, 0}, {0.25, 0, 0}}, 1.0);
    }
    /// The hand-made skeleton replaces the one the ASF write left.
    void SetAmcSkeleton()
    {
        KPqxAsfSkeleton *lSkeleton = KPqxAsfSkeleton::Create();
        // Lengths are scaled by 2.54 over the unit, so this value makes the factor 1 and the
        // scene's 1, 2, 3 appear unchanged in the file.
        lSkeleton->mLengthUnit = 2.54;
        // The codes 0, 1, 2, 5, 4, 3 stand for tx, ty, tz, rx, ry, rz: the rotation codes run
        // backwards. A plain 0 to 5 would write the turn about X as the last number.
        lSkeleton->mRoot = NewAmcBone("root", {0, 1, 2, 5, 4, 3});
        KPqxAsfBone *lSpacer = NewAmcBone("spacer", {});
        lSkeleton->mRoot->AddChild(lSpacer);
        lSpacer->AddChild(NewAmcBone("tip", {5}));
        mSettings->GetExportMotionInfo().SetASFSkeleton(lSkeleton, true);
    }
    /// Three frames at 30 per second from 1 s.
    void SetAmcFrames()
    {
        // At 30 per second a start of 1 s is frame 30, and three frames end at 30 + 3 - 1 = 32.
        // Rate, count and start must fit the keys, which begin at the same second.
        mSettings->GetExportMotionInfo().SetTimeMode(0, 30.0);
        mSettings->SetIntProp(cMotionExportFrameCount, 3);
        KTime lStart;
        lStart.SetSeconds(1.0);
        mSettings->SetTimeProp(cMotionExportStart, lStart);
    }
    /// The numbers of the first line that starts with the name.
    static std::vector<double> AmcLineValues(const std::string &pText, const std::string &pName, int pFrame = 1)
    {
        // Follows the frame numbers while scanning and looks for the name only inside the wanted
        // frame. Header lines are passed over because the frame is still 0 there. If nothing
        // matches the result is empty, which the size check in ExpectAmcValues reports.
        std::istringstream lIn(pText);
        std::string lLine;
        int lFrame = 0;
        while (std::getline(lIn, lLine)) {
            // The cast matters because isdigit is undefined for negative values, which a plain
            // char may hold.
            if (!lLine.empty() && std::isdigit(static_cast<unsigned char>(lLine[0])))
                lFrame = std::stoi(lLine);
            // Compares the name together with the blank after it, so a longer name that begins
            // with the same letters does not match.
            if (lFrame != pFrame || lLine.compare(0, pName.size() + 1, pName + " ") != 0)
                continue;
            std::istringstream lValues(lLine.substr(pName.size()));
            std::vector<double> lResult;
            for (double v; lValues >> v;)
                lResult.push_back(v);
            return lResult;
        }
        return {};
    }

    static void ExpectAmcValues(const std::vector<double> &pValues, const std::vector<double> &pExpected)
    {
        // Guards the indexing below. A failure leaves only this helper, not the test that called
        // it.
        ASSERT_EQ(pValues.size(), pExpected.size());
        for (size_t i = 0; i < pValues.size(); ++i)
            EXPECT_NEAR(pValues[i], pExpected[i], 1e-6) << "value " << i;
    }

    KPqxNode *mParent = nullptr;
};

TEST_F(PqxAmcWriter, WritesTheHeaderAndOneLinePerBoneWithChannels)
{
    BuildAmcScene();
    const std::string lPath = PathOf("out.amc");
    ASSERT_EQ(ExportAmc(mScene, PathOf("out.asf"), lPath,
                        [this] {
                            // Has to happen inside the callback: the ASF write puts its own
                            // skeleton into the settings, so one set earlier would be replaced
                            // before the motion is written.
                            SetAmcSkeleton();
                            SetAmcFrames();
                            mSettings->SetBoolProp("Export|AdvOptGrp|FileFormat|Acclaim_AMC|MotionFrameRange", true);
                        }),
              -1)
        << mWriterText;
    const std::string lText = ReadText(lPath);
    // The cut ends just after the first frame number, so the whole header is compared and an extra
    // keyword would be noticed. Should that number be missing, the search result plus 3 wraps
    // round to 2 and the comparison fails. The lines count from 1 even though the range says
    // 30-32.
    EXPECT_EQ(lText.substr(0, lText.find("\n1\n") + 3),
              ":SAMPLES-PER-SECOND 30\n:FRAME-RANGE 30-32\n:FULLY-SPECIFIED\n:DEGREES\n1\n");
    EXPECT_NE(lText.find("\n2\nroot "), std::string::npos);
    EXPECT_NE(lText.find("\n3\nroot "), std::string::npos);
    // The spacer has no channels; its child has.
    EXPECT_EQ(lText.find("spacer"), std::string::npos);
    // The last keys of the hips, as they stand on the node: the parent's scaling and move are not
    // applied unless the option for it is set.
    ExpectAmcValues(AmcLineValues(lText, "root", 3), {1, 2, 5, 30, 0, 0});
    EXPECT_NE(lText.find("\ntip  0.5\n"), std::string::npos) << lText;
    // This is the float nearest to one third, printed with ten significant digits, after the two
    // blanks the writer puts behind a bone name.
    EXPECT_NE(lText.find("\ntip  0.3333333433\n"), std::string::npos) << lText;
}

TEST_F(PqxAmcWriter, OptionsOfTheHeaderAndTheRootFrame)
{
    BuildAmcScene();
    const std::string lPath = PathOf("out.amc");
    ASSERT_EQ(ExportAmc(mScene, PathOf("out.asf"), lPath,
                        [this] {
                            SetAmcSkeleton();
                            SetAmcFrames();
                            // Without this option the rate line is left out. The range line is
                            // missing as well, since this test does not ask for one.
                            mSettings->SetBoolProp("Export|AdvOptGrp|FileFormat|Acclaim_AMC|MotionFrameRateUsed",
                                                   false);
                            // The local (1, 2, 3) becomes (1 · 2 + 10, 2 · 2, 3 · 2) = (12, 4, 6).
                            // The uniform scaling and the move leave the angle of 10 untouched.
                            mSettings->SetBoolProp(cMotionExportFromGlobalPosition, true);
                        }),
              -1)
        << mWriterText;
    const std::string lText = ReadText(lPath);
    EXPECT_EQ(lText.substr(0, lText.find("\n1\n") + 3), ":FULLY-SPECIFIED\n:DEGREES\n1\n");
    // In the parent's frame: scaled by 2 and moved 10 along X; the turn stays.
    ExpectAmcValues(AmcLineValues(lText, "root", 1), {12, 4, 6, 10, 0, 0});
}

TEST_F(PqxAmcWriter, ErrorsOfTheWriter)
{
    BuildAmcScene();
    struct Case
    {
        const char *mName;
        std::function<bool(KPqxWriter &)> mRun;
        int mError;
        const char *mText;
    };
    // A document that is not a scene, to tell error 5 from the 4 of a null document.
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "document");
    // The order of the rows counts, as they share one scene and one group of settings. The rows
    // before the last need settings without a skeleton, and the last one puts a skeleton there.
    // The missing root is reported as 2 although there is no skeleton either, so the writer looks
    // for the root first.
    const std::vector<Case> lCases = {
        {"no file", [this](KPqxWriter &w) { return w.Write(mScene); }, 1, nullptr},
        {"null document", [](KPqxWriter &w) { return w.Write(nullptr); }, 4, nullptr},
        {"not a scene", [&](KPqxWriter &w) { return w.Write(lDocument); }, 5, nullptr},
        {"no skeleton",
         [this](KPqxWriter &w) {
             w.FileCreate(PathOf("a.amc").c_str());
             w.GetWriteOptions();
             return w.Write(mScene);
         },
         6, nullptr},
        {"no selected root",
         [this](KPqxWriter &w) {
             w.FileCreate(PathOf("b.amc").c_str());
             FindNode("hips")->SetSelected(false);
             // The result is stored so that the selection can be put back before returning; the
             // last row needs a selected root to get as far as writing.
             const bool lOk = w.Write(mScene);
             FindNode("hips")->SetSelected(true);
             return lOk;
         },
         2, "Scene must have a single root node."},
        {"full disk",
         [this](KPqxWriter &w) {
             // Skeleton and frames must be in place, or the write would stop with error 6 before
             // it reached the disk.
             SetAmcSkeleton();
             SetAmcFrames();
             // Writing to this Linux device fails with "no space left". Buffered text may meet the
             // error only when it is flushed, so it can surface in the write or in the close; the
             // chain is false in either case.
             return w.FileCreate("/dev/full") && w.Write(mScene) && w.FileClose();
         },
         3, nullptr},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // Each row gets a fresh writer, so neither an open file nor an error number carries over.
        Owned<KPqxWriter> lWriter = NewAmcWriter();
        EXPECT_FALSE(lCase.mRun(*lWriter));
        EXPECT_EQ(lWriter->GetLastErrorID(), lCase.mError);
        if (lCase.mText) {
            EXPECT_STREQ(lWriter->GetLastErrorString(), lCase.mText);
        }
    }
}

/// hips (selected) → spine → neck → head and hips → leg, every joint turning over 20 frames by
/// up to 170 degrees and the hips moving.
class PqxAmcRoundTrip : public PqxAmcWriter
{
public:
    // Gives the number of keys, the number of frames exported and the number of frames compared,
    // which have to be the same.
    static constexpr int cFrames = 20;

    void BuildRoundTripScene()
    {
        mScene->CreateAnimStack(cAmcTake);
        // The comparison evaluates nodes at a time without naming a take, so the take that holds
        // the keys has to be the active one.
        mScene->ActiveAnimStackName.Set(KString(cAmcTake));
        KPqxNode *lHips = AddAmcJoint(mScene->GetRootNode(), "hips", KPqxVector4(0, 0, 0, 0));
        lHips->SetSelected(true);
        KPqxNode *lSpine = AddAmcJoint(lHips, "spine", KPqxVector4(0, 5, 0, 0));
        KPqxNode *lNeck = AddAmcJoint(lSpine, "neck", KPqxVector4(0, 4, 1, 0));
        AddAmcJoint(lNeck, "head", KPqxVector4(0, 3, 0, 0));
        AddAmcJoint(lHips, "leg", KPqxVector4(2, -5, 0, 0));
        std::vector<std::array<double, 3>> lMove;
        for (int k = 0; k < cFrames; ++k)
            lMove.push_back({0.5 * k, 90 + std::sin(k * 0.3), -2.0 * k});
        KeyAmcProperty(lHips->LclTranslation, lMove);
        int lJoint = 0;
        // The list puts the hips first, so the joint number is 0 for them. Odd joints turn the
        // other way about X, and the number also shifts the sine, so two joints with swapped
        // curves would not compare equal.
        for (const char *lName : {"hips", "spine", "neck", "head", "leg"}) {
            std::vector<std::array<double, 3>> lTurns;
            for (int k = 0; k < cFrames; ++k) {
                // Runs from 0 to 1 inclusive: frame 19 gives 19/19 and the full 170 degrees.
                // Between frames X turns about 9 degrees and Z at most about 17, far below the
                // half turn at which unrolling becomes ambiguous. Y stays within 40 degrees, away
                // from the 90 where two axes fall together.
                const double s = double(k) / (cFrames - 1);
                lTurns.push_back({170 * s * (lJoint % 2 ? -1 : 1), 40 * std::sin(3 * s + lJoint), 170 * s * s});
            }
            KeyAmcProperty(FindNode(lName)->LclRotation, lTurns);
            ++lJoint;
        }
    }
    // Rotations are compared as matrices because different angle triples can describe the same
    // turn, and the import filters may change the triple.
    static KPqxMatrix AmcRotationOf(const KPqxAffineMatrix &pTransform)
    {
        KPqxMatrix lRotation;
        const KPqxVector4 lScale = pTransform.ComputeScaling();
        // Each row is divided by its own scale, so only the turn is left. The scales must not be
        // zero.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                lRotation[i][j] = pTransform[i][j] / lScale[i];
        return lRotation;
    }
};

TEST_F(PqxAmcRoundTrip, FramesComeBackAsTheyWereWritten)
{
    // The import filters at their defaults: the unroll filter and the constant key reduction.
    BvhFilterSettings lFilters(2, true);
    BuildRoundTripScene();
    const std::string lAsf = PathOf("round.asf"), lAmc = PathOf("round.amc");
    // The skeleton left by the ASF write is used as it is here, so both files describe the same
    // bones. The rate matches the key spacing of 1/30 s, which puts every exported frame on a key.
    ASSERT_EQ(ExportAmc(mScene, lAsf, lAmc,
                        [this] {
                            mSettings->GetExportMotionInfo().SetTimeMode(0, 30.0);
                            mSettings->SetIntProp(cMotionExportFrameCount, cFrames);
                        }),
              -1)
        << mWriterText;

    // The files are read into a second scene, so the original curves stay available as the
    // reference.
    KPqxScene *lBack = KPqxScene::Create(mManager, "back");
    ASSERT_EQ(ImportAmc(lAsf, lAmc, lBack), -1) << ReadText(lAsf);
    auto lFind = [&lBack](const char *pName) { return lBack->GetRootNode()->FindChild(pName, true); };
    ASSERT_NE(lFind("root"), nullptr);
    for (int k = 0; k < cFrames; ++k) {
        KTime lTime;
        lTime.SetSeconds(double(k) / 30.0);
        for (const char *lName : {"hips", "spine", "neck", "head", "leg"}) {
            SCOPED_TRACE(testing::Message() << lName << " frame " << k);
            // The exported root loses its node name: it is "root" in both files, while the other
            // joints keep theirs.
            KPqxNode *lBackNode = lFind(std::string(lName) == "hips" ? "root" : lName);
            ASSERT_NE(lBackNode, nullptr);
            const KPqxMatrix a = AmcRotationOf(FindNode(lName)->EvaluateLocalTransform(lTime));
            const KPqxMatrix b = AmcRotationOf(lBackNode->EvaluateLocalTransform(lTime));
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    ASSERT_NEAR(a[i][j], b[i][j], 1e-4) << i << "," << j;
        }
        // Only the root is checked for translation, as the only joint with translation keys. Its
        // values agree only if the scaling by the length unit on writing is undone on reading. The
        // tolerance leaves room for the rounding of the printed numbers.
        const KPqxVector4 lFrom = FindNode("hips")->EvaluateLocalTransform(lTime).GetT();
        const KPqxVector4 lTo = lFind("root")->EvaluateLocalTransform(lTime).GetT();
        for (int i = 0; i < 3; ++i)
            ASSERT_NEAR(lFrom[i], lTo[i], 1e-4) << "root translation " << i << " frame " << k;
    }
}

} // namespace pqx_amc_writer_test
