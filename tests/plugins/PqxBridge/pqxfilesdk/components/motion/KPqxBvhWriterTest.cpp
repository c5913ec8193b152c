// The BVH writer: the text written for a fixture scene, transcribed, and the failures of
// scenes, names, paths and full disks.
#include "core/documents/KPqxDocument.h"
#include "core/math/KPqxAffineMatrix.h"

#include "BvhScene.h"
#include "MotionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_bvh_writer_test {

// std::getline drops the line ends and gives no extra empty line after a final newline, so the
// vector's size is the number of text lines. Blanks at a line's end are kept, which the frame test
// relies on. An empty text gives an empty vector, on which back() must not be called.
std::vector<std::string> BvhLines(const std::string &pText)
{
    std::vector<std::string> lLines;
    std::istringstream lIn(pText);
    for (std::string lLine; std::getline(lIn, lLine);)
        lLines.push_back(lLine);
    return lLines;
}

class PqxBvhWriter : public MotionFixture
{
protected:
    /// Creates the file, reads the write options as an export does, sets the frame count and
    /// writes the scene; the text written, or "" when a step failed.
    bool WriteBvh(const std::string &pPath, int pFrameCount = 2)
    {
        // A new writer for each call keeps the error of an earlier write out of the next result;
        // the refusal rows call this function once each.
        mWriter = NewBvhWriter();
        if (!mWriter->FileCreate(pPath.c_str()))
            return false;
        // The options are read first and the frame count set after, so a count stored by that call
        // cannot replace pFrameCount. Files written through here have three channels per child
        // joint; the test that leaves this call out gets six.
        mWriter->GetWriteOptions();
        mSettings->SetIntProp(ExportKey("MotionFrameCount").c_str(), pFrameCount);
        const bool lWritten = mWriter->Write(mScene);
        // The file is closed even when the write failed, because both calls run before their
        // results are joined. Putting the call behind && would leave the file open after a refused
        // scene.
        const bool lClosed = mWriter->FileClose();
        return lWritten && lClosed;
    }

    // Kept after WriteBvh returns, so that a test can still ask it for the error ID and text.
    Owned<KPqxWriter> mWriter;
};

TEST_F(PqxBvhWriter, WritesTheHierarchyAndTheFrames)
{
    BuildBvhScene(*mScene);
    const std::string lPath = PathOf("out.bvh");
    ASSERT_TRUE(WriteBvh(lPath)) << mWriter->GetLastErrorString();
    // Only joints without children carry an End Site. The legs repeat their own offset there,
    // while Head has 0 2 0 against its own 0 5 0.
    const std::vector<std::string> cExpected = {
        "HIERARCHY",
        "ROOT Hips",
        "{",
        "  OFFSET 1 2 3",
        "  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation",
        "  JOINT Spine",
        "  {",
        "    OFFSET 0 10 0",
        "    CHANNELS 3 Zrotation Xrotation Yrotation",
        "    JOINT Head",
        "    {",
        "      OFFSET 0 5 0",
        "      CHANNELS 3 Zrotation Xrotation Yrotation",
        "      End Site",
        "      {",
        "        OFFSET 0 2 0",
        "      }",
        "    }",
        "  }",
        "  JOINT Legs",
        "  {",
        "    OFFSET 0 -1 0",
        "    CHANNELS 3 Zrotation Xrotation Yrotation",
        "    JOINT LeftLeg",
        "    {",
        "      OFFSET 3 -8 0",
        "      CHANNELS 3 Zrotation Xrotation Yrotation",
        "      End Site",
        "      {",
        "        OFFSET 3 -8 0",
        "      }",
        "    }",
        "    JOINT RightLeg",
        "    {",
        "      OFFSET -3 -8 0",
        "      CHANNELS 3 Zrotation Xrotation Yrotation",
        "      End Site",
        "      {",
        "        OFFSET -3 -8 0",
        "      }",
        "    }",
        "  }",
        "}",
        "MOTION",
        "Frames:\t2",
        "Frame Time:\t0.0333333",
        // Hips position and Z X Y angles, then Z X Y of Spine, Head, Legs, LeftLeg, RightLeg.
        "1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
        "4 5 6 0 10 0 30 0 0 0 0 45 0 20 0 28.5393 13.5663 25.7693 0 0 0 ",
    };
    const std::vector<std::string> lLines = BvhLines(ReadText(lPath));
    // This must stop the test on a difference, since both loops below use one index for the two
    // vectors.
    ASSERT_EQ(lLines.size(), cExpected.size()) << ReadText(lPath);
    // The last two entries are the frame lines. They are compared as numbers, all lines before
    // them as exact text.
    const size_t lFirstFrame = cExpected.size() - 2;
    for (size_t i = 0; i < lFirstFrame; ++i)
        EXPECT_EQ(lLines[i], cExpected[i]) << "line " << i + 1;
    // Frame values are written with "%g", so a zero may come out as "-0" or as rounding noise.
    for (size_t i = lFirstFrame; i < lLines.size(); ++i) {
        SCOPED_TRACE(lLines[i]);
        EXPECT_EQ(lLines[i].back(), ' ') << "every value ends with a blank";
        std::istringstream lGot(lLines[i]), lWanted(cExpected[i]);
        int lCount = 0;
        // The expected line drives the loop: a written line with too few values stops at the
        // assertion, and one with too many is caught by the extra read after the loop.
        for (double g, w; lWanted >> w; ++lCount) {
            ASSERT_TRUE(lGot >> g);
            EXPECT_NEAR(g, w, 1e-4) << "value " << lCount;
        }
        // Six channels for the root and three for each of the five other joints: 6 + 5 x 3 = 21.
        EXPECT_EQ(lCount, 21);
        double lExtra;
        EXPECT_FALSE(lGot >> lExtra);
    }
}

} // namespace pqx_bvh_writer_test

namespace pqx_bvh_writer_test {

TEST_F(PqxBvhWriter, TranslationOptionGivesEveryJointSixChannels)
{
    BuildBvhScene(*mScene);
    const std::string lPath = PathOf("moving.bvh");
    mWriter = NewBvhWriter();
    ASSERT_TRUE(mWriter->FileCreate(lPath.c_str()));
    // GetWriteOptions is left out on purpose here, so the options stay as the fixture set them up,
    // and only the frame count is changed.
    mSettings->SetIntProp(ExportKey("MotionFrameCount").c_str(), 1);
    ASSERT_TRUE(mWriter->Write(mScene)) << "the options as the fillers made them: translation on";
    ASSERT_TRUE(mWriter->FileClose());
    const std::string lText = ReadText(lPath);
    size_t lSix = 0;
    // The increment moves one character past the last match; without it find would return the same
    // place for ever.
    for (size_t p = 0; (p = lText.find("CHANNELS 6 ", p)) != std::string::npos; ++p)
        ++lSix;
    EXPECT_EQ(lSix, 6u);
    EXPECT_EQ(lText.find("CHANNELS 3"), std::string::npos);
    // With one frame asked for, the last line of the text is that frame.
    std::istringstream lFrame(BvhLines(lText).back());
    int lValues = 0;
    for (double v; lFrame >> v;)
        ++lValues;
    // Six joints with six channels each: 6 x 6 = 36.
    EXPECT_EQ(lValues, 36);
}

TEST_F(PqxBvhWriter, RefusedScenesNamesAndFiles)
{
    std::vector<KPqxNode *> lNodes = BuildBvhScene(*mScene);
    // The rows run in order on one scene and each change stays in place, so a row has to undo what
    // an earlier one did if it expects a different error.
    struct Row
    {
        const char *mCase;
        std::function<void()> mPrepare;
        int mError;
        std::string mText;
    };
    const Row cRows[] = {
        {"no selected top node", [&] { lNodes[0]->SetSelected(false); }, 2, "Can not find root node."},
        {"blanks in names",
         [&] {
             // The first row took the selection away. Without selecting the node again this row
             // would stop at error 2 and never reach the name check.
             lNodes[0]->SetSelected(true);
             lNodes[5]->SetName("Left Leg");
             // A tab counts as a space too, and the message lists every refused name with its tab
             // unchanged.
             lNodes[6]->SetName("Right\tLeg");
         },
         6, "Spaces are not allowed in BVH node names:\n    Left Leg\n    Right\tLeg"},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        lRow.mPrepare();
        EXPECT_FALSE(WriteBvh(PathOf("refused.bvh")));
        EXPECT_EQ(mWriter->GetLastErrorID(), lRow.mError);
        EXPECT_EQ(std::string(mWriter->GetLastErrorString()), lRow.mText);
    }
    // The names are put back because the same scene is written again below, where error 3 is
    // expected and not the name error 6. The top node is still selected from the second row.
    lNodes[5]->SetName("LeftLeg");
    lNodes[6]->SetName("RightLeg");

    Owned<KPqxWriter> lWriter = NewBvhWriter();
    // No FileCreate came before this, so both the write and the close have to fail.
    EXPECT_FALSE(lWriter->Write(mScene));
    EXPECT_EQ(lWriter->GetLastErrorID(), 1) << "no file";
    EXPECT_FALSE(lWriter->FileClose());
    const std::string lFolderPath = PathOf("no-such-folder/out.bvh");
    EXPECT_FALSE(lWriter->FileCreate(lFolderPath.c_str()));
    EXPECT_EQ(lWriter->GetLastErrorID(), 1);
    EXPECT_EQ(std::string(lWriter->GetLastErrorString()), "Cannot open file \"" + lFolderPath + "\" for writing.");
    EXPECT_FALSE(lWriter->IsFileOpen());

    ASSERT_TRUE(lWriter->FileCreate(PathOf("documents.bvh").c_str()));
    // A null document and a document that is not a scene have separate error IDs, 4 and 5. Neither
    // refusal stops the file from being closed successfully afterwards.
    EXPECT_FALSE(lWriter->Write(nullptr));
    EXPECT_EQ(lWriter->GetLastErrorID(), 4);
    EXPECT_FALSE(lWriter->Write(KPqxDocument::Create(mManager, "document")));
    EXPECT_EQ(lWriter->GetLastErrorID(), 5);
    EXPECT_TRUE(lWriter->FileClose());

    // A full disk fails the write instead of leaving a cut file reported as written.
    ASSERT_TRUE(lWriter->FileCreate("/dev/full"));
    // On Linux /dev/full can be opened but refuses the data with a disk-full error. FileCreate
    // therefore succeeds, and the failure has to be reported by Write itself, before the file is
    // closed.
    mSettings->SetIntProp(ExportKey("MotionFrameCount").c_str(), 2);
    EXPECT_FALSE(lWriter->Write(mScene));
    EXPECT_EQ(lWriter->GetLastErrorID(), 3);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Out of disk space");
    lWriter->FileClose();
}

TEST_F(PqxBvhWriter, ReadBackGivesTheOffsetsAndRotations)
{
    BuildBvhScene(*mScene);
    const std::string lPath = PathOf("round.bvh");
    ASSERT_TRUE(WriteBvh(lPath, 2)) << mWriter->GetLastErrorString();

    KPqxScene *lBack = KPqxScene::Create(mManager, "back");
    Owned<KPqxReader> lReader = NewBvhReader();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    ASSERT_TRUE(lReader->GetReadOptions(true));
    ASSERT_TRUE(lReader->Read(lBack)) << lReader->GetLastErrorString();

    KTime lPeriod;
    // The period matches the frame time of 0.0333333 that the writer puts in the file, so k = 0
    // and k = 1 fall on its two frames.
    lPeriod.SetSeconds(1.0 / 30.0);
    for (const BvhSceneJoint &lJoint : BvhSceneJoints()) {
        SCOPED_TRACE(lJoint.mName);
        KPqxNode *lOriginal = FindNode(lJoint.mName);
        KPqxNode *lRead = lBack->GetRootNode()->FindChild(lJoint.mName, true);
        ASSERT_NE(lRead, nullptr);
        // The root is left out because its position is animated; its translation is compared frame
        // by frame below.
        if (lJoint.mParent >= 0) {
            EXPECT_EQ(Vec(lRead->LclTranslation.Get()),
                      KPqxVector4(lJoint.mOffset[0], lJoint.mOffset[1], lJoint.mOffset[2]));
        }
        if (!lJoint.mAnimated)
            continue;
        for (int k = 0; k < 2; ++k) {
            const KTime lTime = lPeriod * k;
            // Matrices are compared instead of angles, since different Z X Y angles can describe
            // the same rotation.
            const KPqxAffineMatrix lWanted = lOriginal->EvaluateLocalTransform(lTime);
            const KPqxAffineMatrix lGot = lRead->EvaluateLocalTransform(lTime);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(lGot.Get(r, c), lWanted.Get(r, c), 1e-4) << "frame " << k;
            if (lJoint.mParent >= 0)
                continue;
            // Row 3 of the matrix is the translation, rows 0 to 2 above are the rotation. Only the
            // root gets this far.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lGot.Get(3, c), lWanted.Get(3, c), 1e-4) << "frame " << k;
        }
    }
}

} // namespace pqx_bvh_writer_test
