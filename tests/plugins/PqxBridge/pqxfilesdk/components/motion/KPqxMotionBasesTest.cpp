// The optical motion reader and writer bases through a scripted file: marker nodes, the
// reference node, curves and take of a read, its refusals, and the samples a write hands out.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocument.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxOpticalReference.h"

#include "MotionFixture.h"
#include "support/pqx/motion/ScriptedMotionFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_motion_bases_test {

// Gives channels 0 to 2 from the node's translation and channel 3 from the occlusion property of
// its marker. The result is null when the property, curve node or curve is missing. Channel 3
// needs a node that has a marker, as GetMarker is not checked.
KFCurve *MarkerCurve(KPqxNode *pNode, int pChannel)
{
    if (pChannel == 3) {
        KPqxProperty *lOcclusion = pNode->GetMarker()->GetOcclusionProperty();
        KPqxAnimCurveNode *lCurveNode = lOcclusion ? lOcclusion->GetCurveNode(false) : nullptr;
        KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->GetCurve(0) : nullptr;
        return lCurve ? lCurve->GetKFCurve() : nullptr;
    }
    KPqxAnimCurveNode *lCurveNode = pNode->LclTranslation.GetCurveNode(false);
    KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->GetCurve(pChannel) : nullptr;
    return lCurve ? lCurve->GetKFCurve() : nullptr;
}

// The fourth component carries the occlusion: 1 for hidden, 0 for visible, which is the default.
KPqxVector4 MarkerSample(double x, double y, double z, double w = 0.0)
{
    return KPqxVector4(x, y, z, w);
}

// Fixture for reads in which mScript, not the file on disk, supplies header, names and frames. A
// test changes mScript and then calls ReadMotion, which builds a new reader on it.
class PqxMotionReaderBase : public MotionFixture
{
public:
    /// Three named markers and ten frames: marker 0 at (k, 10, 100) occluded in frames 3 to 7,
    /// marker 1 at (0, k, 0), marker 2 at (5, 5, 5); frame 4 has a fourth sample, frame 5 only
    /// two.
    PqxMotionReaderBase()
        : mScript(DefaultScript())
    {
        // The content is only filler, but two things about the file count: its 4096 bytes bound
        // the markers and samples a script may claim, and its name becomes the name of the take.
        mPath = WriteText("walk.trc", std::string(4096, '#'));
    }

    static MotionScript DefaultScript()
    {
        MotionScript lScript;
        lScript.mMarkerCount = 3;
        lScript.mFrameCount = 10;
        lScript.mFrameRate = 30.0;
        lScript.mUnitScale = 0.1;
        // The repeated LFHD is deliberate: it is renamed to "LFHD 1", or refused when renaming is
        // off.
        lScript.mNames = {"LFHD", "LFHD", "RFHD"};
        for (int k = 0; k < 10; ++k) {
            MotionScript::Frame lFrame = {MarkerSample(k, 10, 100, k >= 3 && k <= 7 ? 1.0 : 0.0),
                                          MarkerSample(0, k, 0), MarkerSample(5, 5, 5)};
            // A sample beyond the three named markers makes the reader add an unnamed fourth one.
            if (k == 4)
                lFrame.push_back(MarkerSample(1, 2, 3));
            if (k == 5)
                lFrame.pop_back();
            lScript.mFrames.push_back(lFrame);
        }
        return lScript;
    }

    /// Opens, reads the options and reads; the options' frame count first when asked.
    bool ReadMotion(int pFrameCount = -1)
    {
        mReader = std::make_unique<ScriptedMotionReader>(*mManager, mScript);
        mReader->SetIOSettings(mSettings);
        if (!mReader->FileOpen(mPath.c_str()) || !mReader->GetReadOptions(true))
            return false;
        // Zero is a real request for no frames, so only a negative count leaves the option as
        // GetReadOptions left it.
        if (pFrameCount >= 0)
            mSettings->SetIntProp(ImportKey("MotionFrameCount").c_str(), pFrameCount);
        return mReader->Read(mScene);
    }

    // Readers refer to this script and do not copy it, as the changes to mOpens between calls
    // below show. It is declared before mReader so that it is destroyed after it.
    MotionScript mScript;
    std::string mPath;
    std::unique_ptr<ScriptedMotionReader> mReader;
};

TEST_F(PqxMotionReaderBase, MarkersReferenceCurvesAndTake)
{
    mSettings->GetImportMotionInfo().SetTimeMode(0, 30.0);
    ASSERT_TRUE(ReadMotion()) << mReader->GetLastErrorString();
    KPqxNode *lReference = mScene->GetRootNode()->FindChild("TRC:optical", false);
    ASSERT_NE(lReference, nullptr);
    EXPECT_NE(lReference->GetOpticalReference(), nullptr);
    // Three scripted markers and the one that only the extra sample of frame 4 brings in.
    ASSERT_EQ(lReference->GetChildCount(), 4);
    const char *const cNames[] = {"LFHD", "LFHD 1", "RFHD", "*Unnamed_4"};
    for (int i = 0; i < 4; ++i) {
        KPqxNode *lNode = lReference->GetChild(i);
        EXPECT_STREQ(lNode->GetName(), cNames[i]);
        ASSERT_NE(lNode->GetMarker(), nullptr);
        EXPECT_EQ(lNode->GetMarker()->GetType(), KPqxMarker::OpticalMarker);
        EXPECT_NE(lNode->GetMarker()->GetOcclusionProperty(), nullptr);
    }
    KString lMessage;
    mReader->GetMessageText(lMessage);
    // A rename is not silent: the reader's message lists the old and the new name.
    EXPECT_NE(std::string(lMessage.BufferConst()).find("LFHD  -->  LFHD 1\n"), std::string::npos) << lMessage.BufferConst();

    KPqxNode *lFirst = lReference->GetChild(0);
    KFCurve *lX = MarkerCurve(lFirst, 0);
    KFCurve *lOcclusion = MarkerCurve(lFirst, 3);
    ASSERT_TRUE(lX && lOcclusion);
    ASSERT_EQ(lX->GetKeyCount(), 10);
    // Frame 1 has x = 1, and the unit scale 0.1 makes it 0.1; likewise z goes from 100 to 10.
    EXPECT_FLOAT_EQ(lX->GetKeyValue(1), 0.1f) << "positions in scene units";
    EXPECT_FLOAT_EQ(MarkerCurve(lFirst, 2)->GetKeyValue(1), 10.0f);
    EXPECT_EQ(lX->GetKeyInterpolation(0), 8u);
    EXPECT_EQ(lX->GetKeyTangentMode(0), 0x100u);
    EXPECT_EQ(lX->GetKeyAttribute(0)->GetFixed(2), 3333);
    EXPECT_EQ(lOcclusion->GetKeyInterpolation(0), 2u);
    for (int k = 3; k <= 7; ++k) {
        // While marker 0 is occluded its scripted x of 3 to 7 is ignored, and each key repeats the
        // last visible one, 2 × 0.1 = 0.2. Frame 8 is visible again and gives 0.8.
        EXPECT_FLOAT_EQ(lX->GetKeyValue(k), 0.2f) << "frame " << k << " holds frame 2";
        EXPECT_EQ(lOcclusion->GetKeyValue(k), 1.0f);
    }
    EXPECT_FLOAT_EQ(lX->GetKeyValue(8), 0.8f);
    // Frame 5 lacks the third sample, and only frame 4 has the fourth.
    KPqxNode *lThird = lReference->GetChild(2);
    // A sample that is absent is handled differently from an occluded one: the position is 0, not
    // the 0.5 of the frame before, and the key is marked occluded.
    EXPECT_EQ(MarkerCurve(lThird, 0)->GetKeyValue(5), 0.0f);
    EXPECT_EQ(MarkerCurve(lThird, 3)->GetKeyValue(5), 1.0f);
    // The fourth marker is visible in frame 4 alone, with y = 2 × 0.1 = 0.2.
    EXPECT_FLOAT_EQ(MarkerCurve(lReference->GetChild(3), 1)->GetKeyValue(4), 0.2f);
    EXPECT_EQ(MarkerCurve(lReference->GetChild(3), 3)->GetKeyValue(0), 1.0f);

    // The take is named after the file, without its extension.
    EXPECT_STREQ(mScene->ActiveAnimStackName.Get().BufferConst(), "walk");
    const KPqxTakeInfo *lTake = mScene->GetTakeInfo(KString("walk"));
    ASSERT_NE(lTake, nullptr);
    const KTime lPeriod = mSettings->GetImportMotionInfo().GetFramePeriod();
    // The first frame is at time 0, so ten frames span nine periods.
    EXPECT_EQ(lTake->localTimeSpan.mStop.Get(), (lPeriod * 9).Get());
    EXPECT_EQ(lTake->referenceTimeSpan.mStop.Get(), (lPeriod * 9).Get());
    EXPECT_EQ(lX->GetKeyTime(9).Get(), (lPeriod * 9).Get());
    // The scene takes over the time mode of the import settings.
    EXPECT_EQ(mScene->GetGlobalSettings()->GetTimeMode(), mSettings->GetImportMotionInfo().GetTimeMode());
}

TEST_F(PqxMotionReaderBase, CountsOptionsAndRefusals)
{
    struct Row
    {
        // For each row mPrepare changes the script or the options just before the read,
        // mFrameCount goes to ReadMotion (-1 keeps the option), and mCheck looks at the result.
        const char *mCase;
        std::function<void(PqxMotionReaderBase &)> mPrepare;
        int mFrameCount;
        bool mRead;
        std::function<void(PqxMotionReaderBase &)> mCheck;
    };
    // A refused read must take back what it had begun to build: no nodes under the root and no
    // animation stack. These refusals leave the error id at 0, so the id alone does not tell them
    // from success.
    auto lNothingLeft = [](PqxMotionReaderBase &t) {
        EXPECT_EQ(t.mScene->GetRootNode()->GetChildCount(), 0);
        EXPECT_EQ(t.mScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>(), 0);
        EXPECT_EQ(t.mReader->GetLastErrorID(), 0);
    };
    // Counts the X keys of the first marker under the reference node. It needs a read that made
    // both nodes and the curve, so it suits the successful rows only.
    auto lKeys = [](PqxMotionReaderBase &t) {
        return MarkerCurve(t.mScene->GetRootNode()->GetChild(0)->GetChild(0), 0)->GetKeyCount();
    };
    const Row cRows[] = {
        {"no markers", [](PqxMotionReaderBase &t) { t.mScript.mMarkerCount = 0; }, -1, true,
         [](PqxMotionReaderBase &t) { EXPECT_EQ(t.mScene->GetRootNode()->GetChildCount(), 0); }},
        {"more frames asked than held", nullptr, 50, true,
         [&](PqxMotionReaderBase &t) {
             EXPECT_EQ(lKeys(t), 10);
             // The count is cut to the ten frames held, and the cut value is written back to the
             // option.
             EXPECT_EQ(t.mSettings->GetIntProp(ImportKey("MotionFrameCount").c_str(), 0), 10);
         }},
        {"fewer frames asked", nullptr, 4, true, [&](PqxMotionReaderBase &t) { EXPECT_EQ(lKeys(t), 4); }},
        {"no frames", nullptr, 0, true,
         [&](PqxMotionReaderBase &t) {
             // The curve still exists with no keys, and the take is made with a stop time of 0.
             EXPECT_EQ(lKeys(t), 0);
             EXPECT_EQ(t.mScene->GetTakeInfo(KString("walk"))->localTimeSpan.mStop.Get(), 0);
         }},
        {"reference segments", [](PqxMotionReaderBase &t) {
             t.mSettings->SetBoolProp(ImportKey("MotionAsOpticalSegments").c_str(), false);
         }, -1, true,
         [](PqxMotionReaderBase &t) { EXPECT_NE(t.FindNode("TRC:reference"), nullptr); }},
        {"renaming off", [](PqxMotionReaderBase &t) {
             t.mSettings->SetBoolProp(ImportKey("MotionRenameDuplicateNames").c_str(), false);
         }, -1, false,
         [&](PqxMotionReaderBase &t) {
             lNothingLeft(t);
             // The message names each duplicate below the file name, which appears without its
             // directory.
             EXPECT_EQ(std::string(t.mReader->GetLastErrorString()), "Duplicate names found in walk.trc:\n    LFHD");
             // The node count alone would miss markers left in the scene without a node.
             EXPECT_EQ(t.mScene->RootProperty.GetSrcObjectCount<KPqxMarker>(), 0) << "the markers are destroyed";
         }},
        {"a frame short", [](PqxMotionReaderBase &t) { t.mScript.mFrames.pop_back(); }, -1, false, lNothingLeft},
        {"a bad end", [](PqxMotionReaderBase &t) { t.mScript.mEndOk = false; }, -1, false, lNothingLeft},
        {"more markers than bytes", [](PqxMotionReaderBase &t) { t.mScript.mMarkerCount = 5000; }, -1, false,
         lNothingLeft},
        {"more samples than bytes", [](PqxMotionReaderBase &t) { t.mScript.mFrameCount = 2000; }, -1, false,
         lNothingLeft},
        {"bad names", [](PqxMotionReaderBase &t) { t.mScript.mNamesOk = false; }, -1, false, lNothingLeft},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Clear();
        // Scene, script and options are all reset before mPrepare runs, since the rows change them
        // and a leftover would reach the next row. The row that claims 2000 frames, for example,
        // has 2000 × 3 = 6000 samples, more than the 4096 bytes of the file.
        mScript = DefaultScript();
        BvhImportOptionsFiller(*mSettings, nullptr);
        mSettings->SetBoolProp(ImportKey("MotionAsOpticalSegments").c_str(), true);
        mSettings->SetBoolProp(ImportKey("MotionRenameDuplicateNames").c_str(), true);
        if (lRow.mPrepare)
            lRow.mPrepare(*this);
        EXPECT_EQ(ReadMotion(lRow.mFrameCount), lRow.mRead);
        lRow.mCheck(*this);
    }

    ScriptedMotionReader lReader(*mManager, mScript);
    lReader.SetIOSettings(mSettings);
    // Reading before FileOpen fails with error 3, the same id as a failed open.
    EXPECT_FALSE(lReader.Read(mScene));
    EXPECT_EQ(lReader.GetLastErrorID(), 3);
    // The reader already exists, yet it sees this change, because it shares the script.
    mScript.mOpens = false;
    EXPECT_FALSE(lReader.FileOpen(mPath.c_str()));
    EXPECT_EQ(lReader.GetLastErrorID(), 3);
    mScript.mOpens = true;
    // The file has to be open here, otherwise the two reads below would stop at error 3 before
    // their document is looked at: null gives 6, a document that is not a scene gives 7.
    ASSERT_TRUE(lReader.FileOpen(mPath.c_str()));
    EXPECT_FALSE(lReader.Read(nullptr));
    EXPECT_EQ(lReader.GetLastErrorID(), 6);
    EXPECT_FALSE(lReader.Read(KPqxDocument::Create(mManager, "document")));
    EXPECT_EQ(lReader.GetLastErrorID(), 7);
}

// Fixture for writes: the writer records into mScript the headers, names, frames and end calls it
// is given, and the tests inspect them there.
class PqxMotionWriterBase : public MotionFixture
{
public:
    /// Under the root a chain top → group, with the markers a and (an optical reference) ref,
    /// ref holding b; a, b and ref selected, and top. a is occluded from 1/30 s on.
    PqxMotionWriterBase()
    {
        // The stack comes first, because the occlusion curve below is made on its first layer.
        mScene->CreateAnimStack("Take");
        mTop = AddMarker("top", mScene->GetRootNode(), false);
        KPqxNode *lGroup = AddMarker("skel:group", mTop, false);
        mA = AddMarker("skel:a", lGroup, true);
        // This node has an optical reference and no marker. It is selected, yet must not appear
        // among the written markers, while b beneath it must.
        KPqxNode *lReference = KPqxNode::Create(mScene, "ref");
        lReference->SetNodeAttribute(KPqxOpticalReference::Create(mScene, ""));
        lGroup->AddChild(lReference);
        mB = AddMarker("b", lReference, true);
        mTop->SetSelected(true);
        lReference->SetSelected(true);
        KPqxAnimLayer *lLayer = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0)->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
        KFCurve *lOcclusion = mA->GetMarker()->GetOcclusionProperty()->GetCurve<KPqxAnimCurve>(lLayer, true)->GetKFCurve();
        KTime lPeriod;
        lPeriod.SetSeconds(1.0 / 30.0);
        lOcclusion->AppendKeyFast(KTime(0), 0.0f);
        // Two keys make the step: 0 at time 0 and 1 from 1/30 s. At 30 frames per second frame 0
        // is visible and the later ones are occluded.
        const int lKey = lOcclusion->AppendKeyFast(lPeriod, 1.0f);
        lOcclusion->SetKeyFull(lKey, lPeriod, 1.0f, 2, 0, 0, 0, 0, 1.0f / 3, 1.0f / 3, 0, 0);
        lOcclusion->SetKeyFull(0, KTime(0), 0.0f, 2, 0, 0, 0, 0, 1.0f / 3, 1.0f / 3, 0, 0);
    }

    // The parent must exist already, since the new node is attached at once. Tree and sibling
    // order come from the order of these calls.
    KPqxNode *AddMarker(const char *pName, KPqxNode *pParent, bool pSelected)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        KPqxMarker *lMarker = KPqxMarker::Create(mScene, "");
        lMarker->SetType(KPqxMarker::OpticalMarker);
        lNode->SetNodeAttribute(lMarker);
        pParent->AddChild(lNode);
        lNode->SetSelected(pSelected);
        return lNode;
    }

    bool WriteMotion(int pFrameCount)
    {
        mWriter = std::make_unique<ScriptedMotionWriter>(*mManager, mScript);
        mWriter->SetIOSettings(mSettings);
        if (!mWriter->FileCreate(PathOf("out.trc").c_str()))
            return false;
        mWriter->GetWriteOptions();
        // The count is set between GetWriteOptions and Write, so the value asked for is the one in
        // force when Write runs.
        mSettings->SetIntProp(ExportKey("MotionFrameCount").c_str(), pFrameCount);
        return mWriter->Write(mScene);
    }

    // Shared with the writer and declared before it, so it outlives mWriter.
    MotionScript mScript;
    std::unique_ptr<ScriptedMotionWriter> mWriter;
    KPqxNode *mTop = nullptr;
    KPqxNode *mA = nullptr;
    KPqxNode *mB = nullptr;
};

TEST_F(PqxMotionWriterBase, SamplesTheSelectedMarkers)
{
    mA->LclTranslation.Set(MotionFixture::Triple(1, 2, 3));
    // At this rate a frame lasts as long as the time up to the second occlusion key, so frame 1
    // falls on that key.
    mSettings->SetDoubleProp(ExportKey("MotionFrameRate").c_str(), 30.0);
    ASSERT_TRUE(WriteMotion(3)) << mWriter->GetLastErrorString();
    ASSERT_EQ(mScript.mHeaders.size(), 1u);
    EXPECT_EQ(mScript.mHeaders[0].mMarkerCount, 3);
    EXPECT_EQ(mScript.mHeaders[0].mFrameCount, 3);
    EXPECT_EQ(mScript.mHeaders[0].mFrameRate, 30.0);
    EXPECT_EQ(mScript.mHeaders[0].mScale, 1.0);
    // The unselected group and the markerless ref are passed over, parents come before children,
    // and the prefix in "skel:a" is dropped.
    EXPECT_EQ(mScript.mWrittenNames[0], (std::vector<std::string>{"top", "a", "b"}));
    ASSERT_EQ(mScript.mWrittenFrames.size(), 3u);
    const KTime lPeriod = mSettings->GetExportMotionInfo().GetFramePeriod();
    for (int k = 0; k < 3; ++k) {
        const MotionScript::WrittenFrame &lFrame = mScript.mWrittenFrames[size_t(k)];
        // Frame numbers start at 1 while times start at 0: the third frame has number 3 and time 2
        // × period.
        EXPECT_EQ(lFrame.mNumber, k + 1);
        EXPECT_EQ(lFrame.mTime.Get(), (lPeriod * k).Get());
        ASSERT_EQ(lFrame.mSamples.size(), 3u);
        // This holds for frames whose fourth component is 0 and for those where it is 1, so the
        // comparison ignores that component. The occlusion therefore needs its own check on the
        // next line.
        EXPECT_EQ(lFrame.mSamples[1], KPqxVector4(1, 2, 3));
        EXPECT_EQ(lFrame.mSamples[1][3], k == 0 ? 0.0 : 1.0) << "frame " << k;
        EXPECT_EQ(lFrame.mSamples[2][3], 0.0);
    }
    // The file is ended once for the whole write, not once per frame.
    EXPECT_EQ(mScript.mEnds, 1);
    EXPECT_TRUE(mWriter->FileClose());
}

TEST_F(PqxMotionWriterBase, OptionsAndFailures)
{
    mSettings->SetBoolProp(ExportKey("MotionGapsAsValidData").c_str(), true);
    mSettings->SetBoolProp(ExportKey("MotionC3DRealFormat").c_str(), true);
    ASSERT_TRUE(WriteMotion(2));
    // With the C3D real format option the header scale is negative, -1 in place of the 1 seen in
    // the test above.
    EXPECT_EQ(mScript.mHeaders.back().mScale, -1.0);
    // The curve of a has the value 1 from 1/30 s on, but with this option the sample reports it as
    // visible.
    EXPECT_EQ(mScript.mWrittenFrames.back().mSamples[1][3], 0.0) << "gaps as valid data";
    // A fresh script drops the earlier recordings, so the sizes and index 0 below refer to the
    // next write alone. The options in mSettings stay set.
    mScript = MotionScript();
    ASSERT_TRUE(WriteMotion(0));
    // Even without frames the header and the names are written once.
    EXPECT_EQ(mScript.mHeaders.size(), 1u);
    EXPECT_EQ(mScript.mWrittenNames.size(), 1u);
    EXPECT_TRUE(mScript.mWrittenFrames.empty());

    // Without the selected top node the markers are searched from the scene's root.
    mTop->SetSelected(false);
    mScript = MotionScript();
    ASSERT_TRUE(WriteMotion(0));
    // Top is left out because it is no longer selected, while a and b still are.
    EXPECT_EQ(mScript.mWrittenNames[0], (std::vector<std::string>{"a", "b"}));

    mScript = MotionScript();
    mScript.mWriteOk = false;
    EXPECT_FALSE(WriteMotion(1));
    EXPECT_EQ(mWriter->GetLastErrorID(), 3);
    // Set after the failed write: mWriter still has the file open, so FileClose gets as far as the
    // scripted close and fails there with error 3.
    mScript.mCloseOk = false;
    EXPECT_FALSE(mWriter->FileClose());
    EXPECT_EQ(mWriter->GetLastErrorID(), 3);

    ScriptedMotionWriter lWriter(*mManager, mScript);
    lWriter.SetIOSettings(mSettings);
    // This writer never opened a file, so Write stops with error 1 before it looks at the scene,
    // and closing fails as well.
    EXPECT_FALSE(lWriter.Write(mScene));
    EXPECT_EQ(lWriter.GetLastErrorID(), 1);
    EXPECT_FALSE(lWriter.FileClose());
    EXPECT_STREQ(lWriter.GetLastErrorString(), "File not opened");
    mScript.mOpens = false;
    EXPECT_FALSE(lWriter.FileCreate("/x/out.trc"));
    EXPECT_EQ(lWriter.GetLastErrorID(), 1);
    EXPECT_STREQ(lWriter.GetLastErrorString(), "Cannot open file \"/x/out.trc\" for writing.");
    mScript.mOpens = true;
    // The script decides whether the open succeeds, so no such directory has to exist. The open
    // file lets the next calls reach the document check: null gives 4, a document that is not a
    // scene gives 5.
    ASSERT_TRUE(lWriter.FileCreate("/x/out.trc"));
    EXPECT_FALSE(lWriter.Write(nullptr));
    EXPECT_EQ(lWriter.GetLastErrorID(), 4);
    EXPECT_FALSE(lWriter.Write(KPqxDocument::Create(mManager, "document")));
    EXPECT_EQ(lWriter.GetLastErrorID(), 5);
    lWriter.mPreprocess = false;
    EXPECT_FALSE(lWriter.Write(mScene));
    // The 5 is left from the call before: a refused preprocess makes Write return false without
    // setting an id. mWriteOk is still false, so a write that got as far as the file would have
    // left 3.
    EXPECT_EQ(lWriter.GetLastErrorID(), 5) << "no new error";
}

} // namespace pqx_motion_bases_test
