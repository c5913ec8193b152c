// The HTR file object: header values, the structure of the sections and the messages of failing
// lines, on small hand-written files.
#include "motion/KPqxHtrFile.h"
#include "motion/KPqxMotionOptions.h"

#include "MotionFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

namespace {

// The sinks are given a free function, which has no object to store into, so the messages go to
// this shared list. Errors and warnings land in it together, in the order they are reported.
std::vector<std::string> sHtrMessages;
void CollectHtrMessage(const char *pMessage) { sHtrMessages.emplace_back(pMessage); }

// Two segments, matching the "NumSegments 2" that the tests put in front. A base line holds the
// name, three translations, three rotations and a length. The closing "[Hips]" gives the parser a
// line to stop on once the base positions are complete.
const char *const cHtrTwoSegmentBody = "[SegmentNames&Hierarchy]\n"
                                       "Hips GLOBAL\n"
                                       "Spine Hips\n"
                                       "[BasePosition]\n"
                                       "Hips 10 0 0 0 0 0 5\n"
                                       "Spine 0 20 0 90 0 0 5\n"
                                       "[Hips]\n";

class PqxHtrReader : public MotionFixture
{
protected:
    /// Parses the text with messages collected; the result.
    bool ParseHtr(const std::string &pText, KPqxHtrFile &pFile)
    {
        // The list outlives each file object, so it is emptied here, or messages of an earlier
        // parse would be counted again.
        sHtrMessages.clear();
        pFile.SetIOSettings(mSettings);
        pFile.SetErrorSink(CollectHtrMessage);
        pFile.SetWarningSink(CollectHtrMessage);
        // This is an EXPECT because the ASSERT macros return without a value and cannot be used in
        // a function that returns bool. The file stays open afterwards, so a test can go on
        // reading lines after the parse.
        EXPECT_TRUE(pFile.Open(WriteText("t.htr", pText).c_str(), "r"));
        return pFile.Parse();
    }
};

} // namespace

TEST_F(PqxHtrReader, HeaderValues)
{
    struct Row
    {
        const char *mHeader;
        bool mOk;
        // Null means that no message at all may be reported. A row can have a message and still
        // succeed, which is the case for warnings.
        const char *mMessage;
        std::function<void(const KPqxHtrFile &)> mCheck;
    };
    // Some numbers worked out: an inch is 2.54 cm, and a scale factor of 2 divides it to 1.27. The
    // unknown unit "ft" only warns and leaves the length factor at 0.1, while "cm" gives 1. For
    // radians, 1.5707963 is a quarter turn and must come out as 90 degrees.
    const Row cRows[] = {
        {"FileType htr\nDataType HTRS\n", true, nullptr, [](const KPqxHtrFile &f) { EXPECT_EQ(f.GetFileType(), 0); }},
        {"FileType HTR\nfiletype htr\n", true, nullptr, [](const KPqxHtrFile &f) { EXPECT_EQ(f.GetFileType(), 0); }},
        {"FileType BVH\n", false, "HTR read error (line 3): Unknown file type",
         [](const KPqxHtrFile &f) { EXPECT_EQ(f.GetFileType(), -1); }},
        {"DataType HTRX\n", false, "HTR read error (line 3): Unknown data type", nullptr},
        {"CalibrationUnits in\nScaleFactor 2\n", true, nullptr,
         [](const KPqxHtrFile &f) { EXPECT_DOUBLE_EQ(f.GetTranslationFactor(), 1.27); }},
        {"CalibrationUnits ft\n", true, "HTR read warning (line 3): Unknown calibration units",
         [](const KPqxHtrFile &f) { EXPECT_DOUBLE_EQ(f.GetLengthFactor(), 0.1); }},
        {"CalibrationUnits cm\n", true, nullptr,
         [](const KPqxHtrFile &f) { EXPECT_DOUBLE_EQ(f.GetLengthFactor(), 1.0); }},
        {"RotationUnits Radians\n", true, nullptr,
         [](const KPqxHtrFile &f) { EXPECT_NEAR(1.5707963 * f.GetAngleFactor(), 90.0, 1e-5); }},
        {"RotationUnits Grads\n", false, "HTR read error (line 3): Unknown rotation units", nullptr},
        {"EulerRotationOrder YXZ\n", true, nullptr, [](const KPqxHtrFile &f) { EXPECT_EQ(f.GetEulerOrder(), 8); }},
        {"EulerRotationOrder ABC\n", false, "HTR read error (line 3): Unknown euler rotation order", nullptr},
        {"FileVersion x\n", true, "HTR read warning (line 3): Can't read version", nullptr},
        {"GlobalAxisofGravity W\n", true, "HTR read warning (line 3): Unknown axis of gravity", nullptr},
        {"BoneLengthAxis Z\n", true, nullptr, [](const KPqxHtrFile &f) { EXPECT_EQ(f.GetBoneAxis(), 2); }},
        {"BoneLengthAxis W\n", false, "HTR read error (line 3): Unknown bone length axis", nullptr},
        {"ScaleFactor x\n", false, "HTR read error (line 3): Can't read scale factor", nullptr},
        {"NumFrames -1\n", false, "HTR read error (line 3): Can't read frame count", nullptr},
        {"NumSegments -2\n", false, "HTR read error (line 3): Can't read segment count", nullptr},
        {"DataFrameRate fast\n", false, "HTR read error (line 3): Can't read data frame rate", nullptr},
        {"UnknownKeyword 7\nNumFrames 3\n", true, nullptr,
         [](const KPqxHtrFile &f) { EXPECT_EQ(f.GetFrameCount(), 3); }},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mHeader);
        KPqxHtrFile lFile(true);
        const bool lOk = ParseHtr(std::string("[Header]\nNumSegments 2\n") + lRow.mHeader + cHtrTwoSegmentBody, lFile);
        EXPECT_EQ(lOk, lRow.mOk);
        if (lRow.mMessage) {
            // Exactly one message is expected, so a failing header line must end the parse without
            // follow-up errors. The ASSERT also guards the access to the first element.
            ASSERT_EQ(sHtrMessages.size(), 1u);
            EXPECT_EQ(sHtrMessages[0], lRow.mMessage);
        } else {
            EXPECT_TRUE(sHtrMessages.empty());
        }
        // This runs after failed parses too: the "BVH" row checks that the file type is then -1.
        if (lRow.mCheck)
            lRow.mCheck(lFile);
    }
}

TEST_F(PqxHtrReader, OrderCodesRateAndBasePositions)
{
    const char *const cOrders[] = {"ZYX", "YXZ", "XZY", "ZXY", "YZX", "XYZ"};
    // Paired with the names above by index, so both arrays must keep the same order and length.
    const int cCodes[] = {0, 8, 4, 6, 2, 10};
    for (int i = 0; i < 6; ++i) {
        KPqxHtrFile lFile;
        EXPECT_TRUE(ParseHtr(std::string("[Header]\nNumSegments 2\nEulerRotationOrder ") + cOrders[i] + "\n" +
                                 cHtrTwoSegmentBody,
                             lFile));
        EXPECT_EQ(lFile.GetEulerOrder(), cCodes[i]) << cOrders[i];
    }

    KPqxHtrFile lFile;
    // The text has no frame lines at all: the frame count and the rate must reach the settings
    // from the header alone.
    ASSERT_TRUE(ParseHtr(std::string("[Header]\nNumSegments 2\nNumFrames 4\nDataFrameRate 120\n") +
                             cHtrTwoSegmentBody,
                         lFile));
    // The fallback of -1 tells a property that was not written from one holding the expected 4.
    EXPECT_EQ(mSettings->GetIntProp(cMotionImportFrameCount, -1), 4);
    EXPECT_NEAR(mSettings->GetImportMotionInfo().GetFramePeriod().ToSeconds(), 1.0 / 120.0, 1e-12);
    // The parse stops on the first line after the base positions.
    EXPECT_STREQ(lFile.GetLine(), "[Hips]");
    ASSERT_EQ(lFile.GetSegments().size(), 2u);
    // Segments are stored in hierarchy order, so index 1 is Spine. Without a unit in the header
    // lengths are multiplied by 0.1: the translation 20 becomes 2, the length 5 becomes 0.5. The
    // rotation of 90 is in degrees and stays as it is.
    const KPqxHtrSegment &lSpine = *lFile.GetSegments()[1];
    EXPECT_STREQ(lSpine.mParentName, "Hips");
    EXPECT_DOUBLE_EQ(lSpine.mBaseTranslation[1], 2.0);
    EXPECT_DOUBLE_EQ(lSpine.mLength, 0.5);
    EXPECT_NEAR(lSpine.mBaseRotation.GetEulerAngles()[0], 90.0, 1e-9);
    EXPECT_DOUBLE_EQ(lFile.GetSegments()[0]->mBaseTranslation[0], 1.0);
}

TEST_F(PqxHtrReader, StructureFailures)
{
    struct Row
    {
        const char *mCase;
        std::string mText;
        // Null stands for a parse that fails without any message.
        const char *mMessage;
    };
    const std::string lHeader = "[Header]\nNumSegments 2\n";
    const Row cRows[] = {
        {"hierarchy before a header", std::string("[SegmentNames&Hierarchy]\nA GLOBAL\n"),
         "HTR read error (line 1): Header not found"},
        {"base positions before a hierarchy", lHeader + "[BasePosition]\n", "HTR read error (line 3): Hierarchy not found"},
        {"segment count differs", lHeader + "[SegmentNames&Hierarchy]\nA GLOBAL\n[BasePosition]\nA 0 0 0 0 0 0 1\n",
         "HTR read error (line 5): Bad segment count"},
        {"end before the base positions",
         lHeader + "[SegmentNames&Hierarchy]\nA GLOBAL\nB A\n[BasePosition]\nA 0 0 0 0 0 0 1\n[EndOfFile]\n",
         "HTR read error (line 8): Animation data not found"},
        {"base name differs", lHeader + "[SegmentNames&Hierarchy]\nA GLOBAL\nB A\n[BasePosition]\nB 0 0 0 0 0 0 1\n",
         nullptr},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxHtrFile lFile(true);
        EXPECT_FALSE(ParseHtr(lRow.mText, lFile));
        if (lRow.mMessage) {
            ASSERT_EQ(sHtrMessages.size(), 1u);
            EXPECT_EQ(sHtrMessages[0], lRow.mMessage);
        } else {
            EXPECT_TRUE(sHtrMessages.empty());
        }
    }
}

TEST_F(PqxHtrReader, MessagesOfFailingLines)
{
    // The text ends right after the section title, so the number stays at 3, the last line read.
    // The whole list is compared, which fixes the order of the messages as well as their number.
    KPqxHtrFile lAtEnd(true);
    EXPECT_FALSE(ParseHtr("[Header]\nNumSegments 1\n[SegmentNames&Hierarchy]\n", lAtEnd));
    EXPECT_EQ(sHtrMessages, (std::vector<std::string>{"HTR read error (line 3): Can't read segment name",
                                                      "HTR read error (line 3): Can't read parent name",
                                                      "HTR read error (line 3): Unexpected end of file"}));

    // Here the name can be read and only the parent is absent. The end of the file is then the one
    // thing reported, with no message about the parent.
    KPqxHtrFile lNoParent(true);
    EXPECT_FALSE(ParseHtr("[Header]\nNumSegments 1\n[SegmentNames&Hierarchy]\nA\n", lNoParent));
    EXPECT_EQ(sHtrMessages, (std::vector<std::string>{"HTR read error (line 4): Unexpected end of file"}));

    // Frame lines: without a frame number all three later steps report, without a scale none.
    KPqxHtrFile lFrames(true);
    ASSERT_TRUE(ParseHtr("[Header]\nNumSegments 1\n[SegmentNames&Hierarchy]\nA GLOBAL\n[BasePosition]\n"
                         "A 0 0 0 0 0 0 1\n[A]\nx 1 2 3 4 5 6 1\n1 1 2 3 4 5 6\n",
                         lFrames));
    double lT[3];
    double lR[3];
    ASSERT_TRUE(lFrames.NextLine());
    EXPECT_FALSE(lFrames.ReadFrameLine(lT, lR));
    EXPECT_EQ(sHtrMessages, (std::vector<std::string>{"HTR read error (line 8): Can't read frame translation",
                                                      "HTR read error (line 8): Can't read frame rotation",
                                                      "HTR read error (line 8): Can't read frame scaling"}));
    // ParseHtr clears the list only when a parse starts, so it is emptied by hand between two
    // frame lines of the same file.
    sHtrMessages.clear();
    ASSERT_TRUE(lFrames.NextLine());
    // The line without a scale is refused with no message, so the false result is the only sign of
    // it.
    EXPECT_FALSE(lFrames.ReadFrameLine(lT, lR));
    EXPECT_TRUE(sHtrMessages.empty());
}

} // namespace pqxsdk_2012_0::test
