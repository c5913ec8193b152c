// HTR writing: the text a small keyed skeleton gives, transcribed; the writer's errors; the rest
// pose of an imported file taken back on export; a ten-segment file read, written and read again.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFormatOptions.h"
#include "geometry/KPqxSkeleton.h"
#include "motion/KPqxMotionOptions.h"
#include "scene/KPqxNode.h"

#include "BvhScene.h"
#include "MotionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_htr_writer_test {

// Builds or imports a scene, writes it with a writer made for that one call, and compares either
// the text or a second import. Reader and writer share mSettings, so options set for one step are
// still there in the next.
class PqxHtrWriter : public MotionFixture
{
public:
    // Both sets are filled because some tests import and export in one run.
    PqxHtrWriter()
    {
        HtrImportOptionsFiller(*mSettings, nullptr);
        HtrExportOptionsFiller(*mSettings, nullptr);
    }

    /// Writes the document after the default options and the callback's changes; -1 on
    /// success, else the writer's error with its text in mWriterText.
    int WriteHtr(KPqxDocument *pDocument, const std::string &pPath, const std::function<void()> &pOptions = nullptr)
    {
        Owned<KPqxWriter> lWriter(cPqxUnregisteredWriters[2].mCreate(*mManager, *mExporter, 0, 0));
        // A failed create returns at once and leaves mWriterText as the previous call set it.
        if (!lWriter->FileCreate(pPath.c_str()))
            return lWriter->GetLastErrorID();
        // The callback comes after this, so that its changes are the ones Write sees.
        lWriter->GetWriteOptions();
        if (pOptions)
            pOptions();
        const bool lOk = lWriter->Write(pDocument);
        // Fetched before the file is closed, so that the text belongs to Write and not to a
        // failure of FileClose.
        mWriterText = lWriter->GetLastErrorString();
        // Closed even when Write has failed. Writing both calls into one && expression would skip
        // the close in that case.
        const bool lClosed = lWriter->FileClose();
        return lOk && lClosed ? -1 : lWriter->GetLastErrorID();
    }
    bool ReadHtrFile(const std::string &pPath, KPqxScene *pScene)
    {
        Owned<KPqxReader> lReader(cPqxUnregisteredReaders[1].mCreate(*mManager, *mImporter, 0, 0));
        // The order matters and each step runs only if the one before it succeeded. The reader is
        // gone when this returns; what it made lives on in pScene.
        return lReader->FileOpen(pPath.c_str()) && lReader->GetReadOptions(true) && lReader->Read(pScene);
    }
    // Meant for the pOptions callback of WriteHtr, where it runs after the writer has fetched its
    // options.
    void SetExportFrames(int pCount, double pRate)
    {
        mSettings->GetExportMotionInfo().SetTimeMode(0, pRate);
        mSettings->SetIntProp(cMotionExportFrameCount, pCount);
    }
    KPqxNode *AddHtrJoint(KPqxNode *pParent, const char *pName, const KPqxVector4 &pOffset, const KPqxVector4 &pPre)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mScene, "");
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lNode->SetNodeAttribute(lSkeleton);
        // Offset and pre-rotation are what the writer puts out as the base position. The offset is
        // in centimetres and the file in millimetres, so 1 here becomes 10 there.
        lNode->SetRotationOffset(ePqxSourcePivot, pOffset);
        lNode->SetPreRotation(ePqxSourcePivot, pPre);
        pParent->AddChild(lNode);
        return lNode;
    }
    /// Hips (offset 1 cm on X, selected) → Spine (2 cm on Y, pre-rotated 30° about Z) → the end
    /// node Spine_End, keyed at two frames of 1/30 s.
    void BuildHtrScene()
    {
        mScene->CreateAnimStack("Take");
        KPqxNode *lHips = AddHtrJoint(mScene->GetRootNode(), "Hips", KPqxVector4(1, 0, 0, 0), KPqxVector4(0, 0, 0, 0));
        KPqxNode *lSpine = AddHtrJoint(lHips, "Spine", KPqxVector4(0, 2, 0, 0), KPqxVector4(0, 0, 30, 0));
        // Closes the chain without becoming a segment: three joints are built, but the header must
        // say NumSegments 2.
        AddHtrJoint(lSpine, "Spine_End", KPqxVector4(0, 1, 0, 0), KPqxVector4(0, 0, 0, 0));
        // The writer looks for its root among the selected nodes; with none selected it gives
        // error 2.
        lHips->SetSelected(true);
        KeyBvhSceneProperty(lHips->LclTranslation, {{{0, 0.5, 0}, {0, 1, 0}}});
        KeyBvhSceneProperty(lHips->LclRotation, {{{0, 0, 0}, {10, 0, 0}}});
        KeyBvhSceneProperty(lSpine->LclRotation, {{{0, 0, 0}, {0, 0, 20}}});
    }

    std::string mWriterText;
};

TEST_F(PqxHtrWriter, WritesTheSkeletonAndItsFrames)
{
    BuildHtrScene();
    const std::string lPath = PathOf("out.htr");
    ASSERT_EQ(WriteHtr(mScene, lPath, [this] { SetExportFrames(2, 30.0); }), -1) << mWriterText;
    // Base and frame values stay apart: Spine's 2 cm and 30 degrees appear only under
    // [BasePosition], and its second frame has just the 20 degrees that were keyed. Hips' keys of
    // 0.5 and 1 cm come out as 5 and 10. Spine's translation was never keyed and is written as
    // zeros. Frame numbers start at 1.
    EXPECT_EQ(ReadText(lPath), "[Header]\n"
                               "FileType HTR\n"
                               "DataType HTRS\n"
                               "FileVersion 1\n"
                               "NumSegments 2\n"
                               "NumFrames 2\n"
                               "DataFrameRate 30\n"
                               "EulerRotationOrder ZYX\n"
                               "CalibrationUnits mm\n"
                               "RotationUnits Degrees\n"
                               "GlobalAxisofGravity Y\n"
                               "BoneLengthAxis Y\n"
                               "ScaleFactor 1.0\n"
                               "[SegmentNames&Hierarchy]\n"
                               "Hips\tGLOBAL\n"
                               "Spine\tHips\n"
                               "[BasePosition]\n"
                               "Hips\t10\t0\t0\t0\t0\t0\t1\n"
                               "Spine\t0\t20\t0\t0\t0\t30\t1\n"
                               "[Hips]\n"
                               "1\t0\t5\t0\t0\t0\t0\t1.0\n"
                               "2\t0\t10\t0\t10\t0\t0\t1.0\n"
                               "[Spine]\n"
                               "1\t0\t0\t0\t0\t0\t0\t1.0\n"
                               "2\t0\t0\t0\t0\t0\t20\t1.0\n"
                               "[EndOfFile]\n");

    // A drop-frame rate is truncated.
    ASSERT_EQ(WriteHtr(mScene, lPath, [this] { SetExportFrames(1, 29.97); }), -1) << mWriterText;
    // The line breaks on both sides make the match exact, so a rate written as 29.97 would not
    // pass.
    EXPECT_NE(ReadText(lPath).find("\nDataFrameRate 29\n"), std::string::npos);
}

TEST_F(PqxHtrWriter, WriterErrors)
{
    BuildHtrScene();
    KPqxNode *lSpine = FindNode("Spine");
    // A plain document that is not a scene, for the second case.
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "document");
    // mPrepare runs right before the write of its own case, not when the table is built. Only the
    // start of the error text is compared, so an empty mTextStart accepts whatever text there is.
    struct Case
    {
        const char *mName;
        std::function<KPqxDocument *()> mPrepare;
        int mError;
        std::string mTextStart;
    };
    // The cases share one scene and must stay in this order: the third puts a blank into Spine's
    // name, and the fourth takes it out again before it removes the selection. Left in, the blank
    // would still be there when the missing root is tested.
    const Case cCases[] = {
        {"null document", [] { return nullptr; }, 4, ""},
        {"not a scene", [lDocument] { return lDocument; }, 5, ""},
        {"a blank in a name",
         [this, lSpine] {
             lSpine->SetName("Spine 1");
             return mScene;
         },
         6, "Spaces are not allowed in HTR node names:"},
        {"no selected root",
         [this, lSpine] {
             lSpine->SetName("Spine");
             FindNode("Hips")->SetSelected(false);
             return mScene;
         },
         2, "Can not find root node."},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxDocument *lTarget = lCase.mPrepare();
        ASSERT_EQ(WriteHtr(lTarget, PathOf("errors.htr")), lCase.mError);
        EXPECT_EQ(mWriterText.substr(0, lCase.mTextStart.size()), lCase.mTextStart);
    }
    // Undoes the last case, so that the checks below fail for their own reasons.
    FindNode("Hips")->SetSelected(true);
    Owned<KPqxWriter> lWriter(cPqxUnregisteredWriters[2].mCreate(*mManager, *mExporter, 0, 0));
    // This writer was never given a file, so both Write and FileClose have to report error 1.
    EXPECT_FALSE(lWriter->Write(mScene));
    EXPECT_EQ(lWriter->GetLastErrorID(), 1) << "no file";
    EXPECT_FALSE(lWriter->FileClose());
    EXPECT_EQ(lWriter->GetLastErrorID(), 1);
    EXPECT_FALSE(lWriter->FileCreate(PathOf("missing/out.htr").c_str()));
    EXPECT_STREQ(lWriter->GetLastErrorString(), ("Cannot open file \"" + PathOf("missing/out.htr") + "\" for writing.").c_str());
    // On Linux this device opens normally but refuses data as if the disk were full, so the error
    // arises after FileCreate has succeeded. 200 frames give it plenty to write.
    EXPECT_EQ(WriteHtr(mScene, "/dev/full", [this] { SetExportFrames(200, 30.0); }), 3);
}

TEST_F(PqxHtrWriter, ExportTakesTheBasePositionsOfTheRestPose)
{
    const std::string lSource = std::string(PQX_MOTION_FIXTURES) + "/walk.htr";
    ASSERT_TRUE(ReadHtrFile(lSource, mScene));
    KPqxNode *lHips = FindNode("Hips"), *lSpine = FindNode("Spine");
    ASSERT_TRUE(lHips && lSpine);
    EXPECT_STREQ(lHips->GetParent()->GetName(), "HTR:reference");
    // Offsets moved away after the import come back from "HTR:reference_RESTPOSE".
    lHips->SetRotationOffset(ePqxSourcePivot, KPqxVector4(7, 7, 7, 0));
    // The values differ from those in the file on every axis, so none can pass by chance if it is
    // not restored.
    lSpine->SetPreRotation(ePqxSourcePivot, KPqxVector4(1, 2, 3, 0));
    lHips->SetSelected(true);
    const std::string lPath = PathOf("rest.htr");
    ASSERT_EQ(WriteHtr(mScene, lPath,
                       [this] {
                           SetExportFrames(2, 30.0);
                           mSettings->SetBoolProp(cMotionExportFromGlobalPosition, true);
                       }),
              -1)
        << mWriterText;
    for (int i = 0; i < 3; ++i) {
        // The export changes the nodes in the scene and not just the text. Spine's offset was not
        // moved, so its check shows that it stays as imported.
        EXPECT_NEAR(lHips->GetRotationOffset(ePqxSourcePivot)[i], i == 0 ? 1.0 : 0.0, 1e-9);
        EXPECT_NEAR(lSpine->GetRotationOffset(ePqxSourcePivot)[i], i == 1 ? 2.0 : 0.0, 1e-9);
        EXPECT_NEAR(lSpine->GetPreRotation(ePqxSourcePivot)[i], i == 2 ? 30.0 : 0.0, 1e-9);
    }
    const std::string lText = ReadText(lPath);
    EXPECT_NE(lText.find("Hips\t10\t0\t0\t0\t0\t0\t1\n"), std::string::npos) << lText;
    EXPECT_NE(lText.find("Spine\t0\t20\t0\t0\t0\t30\t1\n"), std::string::npos) << lText;
}

TEST_F(PqxHtrWriter, TenSegmentsReadWrittenAndReadAgain)
{
    ASSERT_TRUE(ReadHtrFile(std::string(PQX_MOTION_FIXTURES) + "/skeleton10.htr", mScene));
    KPqxNode *lHips = FindNode("Hips");
    ASSERT_NE(lHips, nullptr);
    lHips->SetSelected(true);
    const std::string lPath = PathOf("again.htr");
    // The count and rate have to match those of the imported file, as the keys are compared one by
    // one below, times included.
    ASSERT_EQ(WriteHtr(mScene, lPath, [this] { SetExportFrames(30, 60.0); }), -1) << mWriterText;
    // A scene of its own, so that the nodes of both imports can be looked up by the same names.
    KPqxScene *lBack = KPqxScene::Create(mManager, "back");
    ASSERT_TRUE(ReadHtrFile(lPath, lBack));

    const char *const cNames[] = {"Hips", "Spine", "Chest", "Neck", "Head", "LArm", "LForearm", "RArm", "RForearm", "Legs"};
    // The allowance is absolute up to 1 and relative above it: 1e-6 for a value of 0.5, but 2e-4
    // for 200. It is scaled by the second argument, the value of the first import.
    auto lNear = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); };
    for (const char *lName : cNames) {
        SCOPED_TRACE(lName);
        KPqxNode *lFirst = FindNode(lName);
        KPqxNode *lSecond = lBack->GetRootNode()->FindChild(lName, true);
        ASSERT_TRUE(lFirst && lSecond);
        // For Hips this compares the nodes above the file's root as well, so the second import
        // must create the same kind of parent.
        EXPECT_STREQ(lSecond->GetParent()->GetName(), lFirst->GetParent()->GetName());
        for (int i = 0; i < 3; ++i) {
            EXPECT_PRED2(lNear, lSecond->GetRotationOffset(ePqxSourcePivot)[i], lFirst->GetRotationOffset(ePqxSourcePivot)[i]);
            EXPECT_PRED2(lNear, lSecond->GetPreRotation(ePqxSourcePivot)[i], lFirst->GetPreRotation(ePqxSourcePivot)[i]);
        }
        for (KPqxNode::VectorProperty *lFirstProperty : {&lFirst->LclTranslation, &lFirst->LclRotation}) {
            // The address tells which of the two properties the loop is at, and so which one to
            // take from the second node.
            KPqxNode::VectorProperty &lSecondProperty =
                lFirstProperty == &lFirst->LclTranslation ? lSecond->LclTranslation : lSecond->LclRotation;
            for (int c = 0; c < 3; ++c) {
                KFCurve *a = lFirstProperty->GetCurveNode(false)->GetCurve(c)->GetKFCurve();
                KFCurve *b = lSecondProperty.GetCurveNode(false)->GetCurve(c)->GetKFCurve();
                // Both counts are fixed before the loop so that every k is a valid key index in
                // either curve.
                ASSERT_EQ(b->GetKeyCount(), 30);
                ASSERT_EQ(a->GetKeyCount(), 30);
                for (int k = 0; k < 30; ++k) {
                    // Times must agree exactly, while values have been through decimal text and
                    // get the tolerance.
                    EXPECT_EQ(b->GetKeyTime(k).Get(), a->GetKeyTime(k).Get());
                    EXPECT_PRED2(lNear, b->GetKeyValue(k), a->GetKeyValue(k)) << "channel " << c << " key " << k;
                }
            }
        }
    }
}

} // namespace pqx_htr_writer_test
