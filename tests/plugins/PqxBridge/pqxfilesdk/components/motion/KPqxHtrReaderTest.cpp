// The HTR file object and reader on small hand-written files: header values, the structure of
// the sections, the messages of failing lines, the nodes, pivots, keys, take and rest pose the
// reader makes with the base options on and off, and the files it refuses.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxDocument.h"
#include "motion/KPqxHtrFile.h"
#include "motion/KPqxHtrOptions.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxLimitsHelper.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxPoses.h"
#include "motion/KPqxMotionOptions.h"

#include "MotionFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

namespace {

// Errors and warnings land here in one list, in the order they are raised. It sits at file scope
// because the sinks are given a plain function, which can't carry a pointer to the fixture.
// ParseHtr empties it before each parse it collects from.
std::vector<std::string> sHtrMessages;
void CollectHtrMessage(const char *pMessage) { sHtrMessages.emplace_back(pMessage); }

// The part of a file that follows the header lines, which the tests put in front of it. It breaks
// off at the heading of the first frame block, because Parse stops there and needs no frame lines.
// The base values are picked for easy sums: at the default factor of 0.1, 10 becomes 1, 20 becomes
// 2 and the length 5 becomes 0.5.
const char *const cHtrTwoSegmentBody = "[SegmentNames&Hierarchy]\n"
                                       "Hips GLOBAL\n"
                                       "Spine Hips\n"
                                       "[BasePosition]\n"
                                       "Hips 10 0 0 0 0 0 5\n"
                                       "Spine 0 20 0 90 0 0 5\n"
                                       "[Hips]\n";

// Offers two ways in. ReadHtr drives the whole reader and leaves nodes in mScene, while ParseHtr
// drives KPqxHtrFile alone and leaves its messages in sHtrMessages. Both work on the same
// mSettings, so an option set through one is seen by the other until it is set again.
class PqxHtrReader : public MotionFixture
{
public:
    // The HTR import options are filled in before a test body runs, as the tests set them by name.
    PqxHtrReader() { HtrImportOptionsFiller(*mSettings, nullptr); }

    /// Opens the text as a file of the name, reads the options, applies the changes asked for
    /// and reads into the scene.
    bool ReadHtr(const std::string &pText, const std::function<void()> &pOptions = nullptr,
                 const std::string &pName = "walk.htr")
    {
        // The reader is picked by its position in the table, so reordering cPqxUnregisteredReaders
        // would make these tests run another one. Assigning to the member replaces the reader of
        // an earlier call.
        mReader = Owned<KPqxReader>(cPqxUnregisteredReaders[1].mCreate(*mManager, *mImporter, 0, 0));
        if (!mReader->FileOpen(WriteText(pName, pText).c_str()))
            return false;
        // This has to come before the callback. The header's own values go into the options, so a
        // callback run earlier could be overwritten. With this order a test can ask for 50 frames
        // of a file whose header says 100.
        mReader->GetReadOptions(true);
        if (pOptions)
            pOptions();
        return mReader->Read(mScene);
    }
    // Slots 0 to 2 are translation X, Y, Z, slots 3 to 5 rotation and slots 6 to 8 scaling. Slot 5
    // thus takes LclRotation and channel 5 % 3 = 2, which is Z. The result is null when the node,
    // its curve node or the curve is missing; several callers use it without a check, so a missing
    // curve there ends the test run and not just one expectation.
    static KFCurve *HtrCurve(KPqxNode *pNode, int pSlot)
    {
        if (!pNode)
            return nullptr;
        // The casts give all three branches one type, the base reference, so that the conditional
        // binds to the property itself.
        KPqxProperty &lProperty = pSlot < 3 ? static_cast<KPqxProperty &>(pNode->LclTranslation)
                                  : pSlot < 6 ? static_cast<KPqxProperty &>(pNode->LclRotation)
                                              : static_cast<KPqxProperty &>(pNode->LclScaling);
        KPqxAnimCurveNode *lCurveNode = lProperty.GetCurveNode(false);
        KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->GetCurve(pSlot % 3) : nullptr;
        return lCurve ? lCurve->GetKFCurve() : nullptr;
    }

    // Kept after ReadHtr returns so that a test can ask for the error text or ID, or go on using
    // the same reader.
    Owned<KPqxReader> mReader;

protected:
    /// Parses the text with messages collected; the result.
    bool ParseHtr(const std::string &pText, KPqxHtrFile &pFile)
    {
        // The header-only read stores the frame count and rate into the options.
        KPqxHtrFile lHeader;
        // The settings must be attached before the header is read, since that is where the read
        // puts its values.
        lHeader.SetIOSettings(mSettings);
        EXPECT_TRUE(lHeader.Open(WriteText("t.htr", pText).c_str(), "r"));
        lHeader.ReadHeaderOnly();
        // Drops what an earlier call left. The header pass adds nothing to the list, because
        // lHeader was not given the collecting sinks.
        sHtrMessages.clear();
        pFile.SetIOSettings(mSettings);
        pFile.SetErrorSink(CollectHtrMessage);
        pFile.SetWarningSink(CollectHtrMessage);
        EXPECT_TRUE(pFile.Open(WriteText("t.htr", pText).c_str(), "r"));
        // The result is handed back unchecked, as many callers expect the parse to fail.
        return pFile.Parse();
    }
};

} // namespace

TEST_F(PqxHtrReader, HeaderValues)
{
    // A null mMessage means that no message at all may appear, and a null mCheck that nothing more
    // is looked at. A row can have both mOk true and a message: that is a warning, after which the
    // parse goes on.
    struct Row
    {
        const char *mHeader;
        bool mOk;
        const char *mMessage;
        std::function<void(const KPqxHtrFile &)> mCheck;
    };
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
            // Exactly one message is allowed, so a failing line must not set off others. It is an
            // ASSERT because the next line indexes the list; a wrong count therefore ends the
            // whole test and the later rows are not run.
            ASSERT_EQ(sHtrMessages.size(), 1u);
            EXPECT_EQ(sHtrMessages[0], lRow.mMessage);
        } else {
            EXPECT_TRUE(sHtrMessages.empty());
        }
        // Calling an empty std::function would throw, hence the test.
        if (lRow.mCheck)
            lRow.mCheck(lFile);
    }
}

TEST_F(PqxHtrReader, OrderCodesRateAndBasePositions)
{
    const char *const cOrders[] = {"ZYX", "YXZ", "XZY", "ZXY", "YZX", "XYZ"};
    // Paired with cOrders by index, so "XZY" has to give 4. The codes are all even and don't
    // follow the order of the names, so they can't be replaced by the loop counter.
    const int cCodes[] = {0, 8, 4, 6, 2, 10};
    for (int i = 0; i < 6; ++i) {
        KPqxHtrFile lFile;
        EXPECT_TRUE(ParseHtr(std::string("[Header]\nNumSegments 2\nEulerRotationOrder ") + cOrders[i] + "\n" +
                                 cHtrTwoSegmentBody,
                             lFile));
        EXPECT_EQ(lFile.GetEulerOrder(), cCodes[i]) << cOrders[i];
    }

    KPqxHtrFile lFile;
    ASSERT_TRUE(ParseHtr(std::string("[Header]\nNumSegments 2\nNumFrames 4\nDataFrameRate 120\n") +
                             cHtrTwoSegmentBody,
                         lFile));
    // The count gets into the options through the header pass of ParseHtr. The fallback of -1
    // can't be mistaken for the 4 of the header.
    EXPECT_EQ(mSettings->GetIntProp(cMotionImportFrameCount, -1), 4);
    EXPECT_NEAR(mSettings->GetImportMotionInfo().GetFramePeriod().ToSeconds(), 1.0 / 120.0, 1e-12);
    // The parse stops on the first line after the base positions.
    EXPECT_STREQ(lFile.GetLine(), "[Hips]");
    // Must hold before the segments are indexed below. They keep the order of the hierarchy
    // section, Hips first and Spine second.
    ASSERT_EQ(lFile.GetSegments().size(), 2u);
    const KPqxHtrSegment &lSpine = *lFile.GetSegments()[1];
    EXPECT_STREQ(lSpine.mParentName, "Hips");
    // The file has no CalibrationUnits line, so lengths are taken as millimetres: 20 * 0.1 = 2.0
    // here, and 5 * 0.1 = 0.5 for the length.
    EXPECT_DOUBLE_EQ(lSpine.mBaseTranslation[1], 2.0);
    EXPECT_DOUBLE_EQ(lSpine.mLength, 0.5);
    // The length factor must not touch angles, so 90 stays 90. The tolerance allows for the trip
    // through the stored rotation and back to Euler angles.
    EXPECT_NEAR(lSpine.mBaseRotation.GetEulerAngles()[0], 90.0, 1e-9);
    EXPECT_DOUBLE_EQ(lFile.GetSegments()[0]->mBaseTranslation[0], 1.0);
}

TEST_F(PqxHtrReader, StructureFailures)
{
    // A null mMessage stands for a parse that fails without saying anything, unlike in
    // HeaderValues, where it goes with success.
    struct Row
    {
        const char *mCase;
        std::string mText;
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
    KPqxHtrFile lAtEnd(true);
    // The file ends right after the heading. Reading the name, reading the parent and moving to
    // the next line each report on their own, all with the number of the last line there is.
    EXPECT_FALSE(ParseHtr("[Header]\nNumSegments 1\n[SegmentNames&Hierarchy]\n", lAtEnd));
    EXPECT_EQ(sHtrMessages, (std::vector<std::string>{"HTR read error (line 3): Can't read segment name",
                                                      "HTR read error (line 3): Can't read parent name",
                                                      "HTR read error (line 3): Unexpected end of file"}));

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
    // Cleared so that the second line is judged alone. It holds a frame number and six values but
    // no scale, and it is refused without a message.
    sHtrMessages.clear();
    ASSERT_TRUE(lFrames.NextLine());
    EXPECT_FALSE(lFrames.ReadFrameLine(lT, lR));
    EXPECT_TRUE(sHtrMessages.empty());
}

namespace {

// A complete file that the tests below read as it stands or with one piece replaced. The pieces
// are found by exact text, tabs included, so a change of spacing here breaks those replacements.
// The numbers keep base and frame values apart: the base moves Hips along X and the frames along
// Y, and Spine turns 30 degrees in its base and 20 in its second frame.
const char *const cHtrWalk = "[Header]\n"
                             "# a small walk\n"
                             "FileType htr\n"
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
                             "Hips\t10 0 0\t0 0 0\t100\n"
                             "Spine\t0 20 0\t0 0 30\t100\n"
                             "[Hips]\n"
                             "1 0 5 0 0 0 0 1.0\n"
                             "2 0 10 0 10 0 0 1.0\n"
                             "[Spine]\n"
                             "1 0 0 0 0 0 0 1.0\n"
                             "2 0 0 0 0 0 20 1.0\n"
                             "[EndOfFile]\n";

// Replaces the first match only. If the text is not found, the test is marked as failed and the
// input comes back unchanged; without the check, replace would throw for npos. EXPECT is used
// because ASSERT can't return from a function that has a result.
std::string HtrReplaced(std::string pText, const std::string &pFrom, const std::string &pTo)
{
    const size_t lAt = pText.find(pFrom);
    EXPECT_NE(lAt, std::string::npos) << pFrom;
    if (lAt != std::string::npos)
        pText.replace(lAt, pFrom.size(), pTo);
    return pText;
}

// Compares three components; the fourth of the vector is ignored.
void ExpectHtrVector(const KPqxVector4 &pGot, double x, double y, double z)
{
    EXPECT_NEAR(pGot[0], x, 1e-6);
    EXPECT_NEAR(pGot[1], y, 1e-6);
    EXPECT_NEAR(pGot[2], z, 1e-6);
}

} // namespace

TEST_F(PqxHtrReader, SceneWithTheBaseOptionsOn)
{
    const BvhFilterSettings lNoFilters(0, false);
    ASSERT_TRUE(ReadHtr(cHtrWalk)) << mReader->GetLastErrorString();

    // The reader adds this node itself, between the scene root and the file's root segment. The
    // file has no line for it.
    KPqxNode *lReference = FindNode("HTR:reference");
    ASSERT_NE(lReference, nullptr);
    EXPECT_EQ(lReference->GetParent(), mScene->GetRootNode());
    KPqxNode *lHips = FindNode("Hips");
    KPqxNode *lSpine = FindNode("Spine");
    // Also made by the reader: Spine has no child in the file, so it gets an end node named after
    // it.
    KPqxNode *lEnd = FindNode("Spine_End");
    ASSERT_TRUE(lHips && lSpine && lEnd);
    EXPECT_EQ(lHips->GetParent(), lReference);
    EXPECT_EQ(lSpine->GetParent(), lHips);
    EXPECT_EQ(lEnd->GetParent(), lSpine);
    for (KPqxNode *lNode : {lHips, lSpine, lEnd}) {
        // The cast yields null for a missing attribute as well as for one of another type, so the
        // ASSERT below covers both.
        auto *lSkeleton = dynamic_cast<KPqxSkeleton *>(lNode->GetNodeAttribute());
        ASSERT_NE(lSkeleton, nullptr);
        EXPECT_EQ(lSkeleton->GetSkeletonType(), KPqxSkeleton::eLimbNode);
    }

    // Base positions in millimetres become pivots in centimetres.
    ExpectHtrVector(lHips->GetRotationOffset(ePqxSourcePivot), 1.0, 0.0, 0.0);
    ExpectHtrVector(lSpine->GetRotationOffset(ePqxSourcePivot), 0.0, 2.0, 0.0);
    ExpectHtrVector(lSpine->GetPreRotation(ePqxSourcePivot), 0.0, 0.0, 30.0);
    EXPECT_TRUE(lSpine->GetRotationActive());

    // The curve holds the frame values alone, 5 mm and 10 mm as 0.5 and 1.0 cm. The base position
    // is not added, as it already sits in the rotation offset.
    KFCurve *lHipsY = HtrCurve(lHips, 1);
    ASSERT_NE(lHipsY, nullptr);
    ASSERT_EQ(lHipsY->GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(lHipsY->GetKeyValue(0), 0.5f);
    EXPECT_FLOAT_EQ(lHipsY->GetKeyValue(1), 1.0f);
    EXPECT_EQ(lHipsY->GetKeyInterpolation(0), 8u);
    EXPECT_EQ(lHipsY->GetKeyTangentMode(0, true), 0x2100u);
    EXPECT_NEAR(HtrCurve(lHips, 3)->GetKeyValue(1), 10.0, 1e-5);
    // 20 and not 50, because the 30 degrees of the base stay in the pre-rotation.
    EXPECT_NEAR(HtrCurve(lSpine, 5)->GetKeyValue(1), 20.0, 1e-5);
    for (int lSlot = 6; lSlot < 9; ++lSlot)
        EXPECT_FLOAT_EQ(HtrCurve(lSpine, lSlot)->GetKeyValue(1), 1.0f);
    const KTime lPeriod = mSettings->GetImportMotionInfo().GetFramePeriod();
    EXPECT_NEAR(lPeriod.ToSeconds(), 1.0 / 30.0, 1e-9);
    // The second frame lies one period after the start, so frame 1 of the file is at time 0.
    EXPECT_EQ(lHipsY->GetKeyTime(1), lPeriod);

    // After a frame the end node points along X, its translation limits pinned there.
    ExpectHtrVector(MotionFixture::Vec(lEnd->LclTranslation.Get()), 1.0, 0.0, 0.0);
    // Equal minimum and maximum leave the end node no room to move.
    KPqxLimitsHelper lLimits(lEnd->GetLimits());
    EXPECT_TRUE(lLimits.GetLimitActive(KPqxLimitsHelper::eTranslation));
    ExpectHtrVector(lLimits.GetMin(KPqxLimitsHelper::eTranslation), 1.0, 0.0, 0.0);
    ExpectHtrVector(lLimits.GetMax(KPqxLimitsHelper::eTranslation), 1.0, 0.0, 0.0);

    // The take is named after the file without its extension, here the default walk.htr of
    // ReadHtr.
    KPqxTakeInfo *lTake = mScene->GetTakeInfo("walk");
    ASSERT_NE(lTake, nullptr);
    EXPECT_EQ(lTake->localTimeSpan.mStart, KTime(0));
    // Two frames span one period, since the take stops at the last key and not a period after it.
    EXPECT_EQ(lTake->localTimeSpan.mStop, lPeriod);
    EXPECT_EQ(mScene->ActiveAnimStackName.Get(), KString("walk"));

    KPqxPose *lRest = nullptr;
    for (int i = 0; i < mScene->GetPoseCount(); ++i)
        if (KString(mScene->GetPose(i)->GetName()) == "HTR:reference_RESTPOSE")
            lRest = mScene->GetPose(i);
    ASSERT_NE(lRest, nullptr);
    EXPECT_TRUE(lRest->IsRestPose());
    // Four nodes were made but the pose has two entries, so the reference and end nodes are not
    // both segments with a rest position of their own.
    ASSERT_EQ(lRest->GetCount(), 2);
    const int lSpineEntry = lRest->Find(lSpine);
    ASSERT_GE(lSpineEntry, 0);
    EXPECT_TRUE(lRest->IsLocalMatrix(lSpineEntry));
    // Row 3 holds the translation. The entry is local, so it is the offset from Hips; a global
    // matrix would have Hips' 1 on X as well and give 1, 2, 0.
    ExpectHtrVector(lRest->GetMatrix(lSpineEntry).GetRow(3), 0.0, 2.0, 0.0);
}

TEST_F(PqxHtrReader, BaseOptionsOffAndEndNodesWithoutFrames)
{
    const BvhFilterSettings lNoFilters(0, false);
    ASSERT_TRUE(ReadHtr(cHtrWalk, [this] {
        mSettings->SetBoolProp(cHtrBaseTInOffset, false);
        mSettings->SetBoolProp(cHtrBaseRInPrerotation, false);
        mSettings->SetBoolProp(cHtrCreateReferenceNode, false);
    }));
    KPqxNode *lHips = FindNode("Hips");
    KPqxNode *lSpine = FindNode("Spine");
    ASSERT_TRUE(lHips && lSpine);
    EXPECT_EQ(lHips->GetParent(), mScene->GetRootNode());
    EXPECT_EQ(FindNode("HTR:reference"), nullptr);
    // With the base options off, the base position goes into the local translation, and the
    // rotation offset checked next stays zero.
    ExpectHtrVector(MotionFixture::Vec(lHips->LclTranslation.Get()), 1.0, 0.0, 0.0);
    ExpectHtrVector(lHips->GetRotationOffset(ePqxSourcePivot), 0.0, 0.0, 0.0);
    ExpectHtrVector(MotionFixture::Vec(lSpine->LclRotation.Get()), 0.0, 0.0, 30.0);
    // Each key now includes the base: on X 1 + 0 = 1, on Y 0 + 0.5 = 0.5.
    EXPECT_FLOAT_EQ(HtrCurve(lHips, 0)->GetKeyValue(0), 1.0f);
    EXPECT_FLOAT_EQ(HtrCurve(lHips, 1)->GetKeyValue(0), 0.5f);
    // The frame rotation is composed with the base one: 20 then 30 degrees about Z.
    EXPECT_NEAR(HtrCurve(lSpine, 5)->GetKeyValue(1), 50.0, 1e-4);

    // Without frames an end node lies along the bone axis of the header.
    MotionFixture::mScene = KPqxScene::Create(mManager, "second");
    // The frame lines are still in the text; it is the option, set to 0 after the header was read,
    // that leaves them out.
    ASSERT_TRUE(ReadHtr(HtrReplaced(cHtrWalk, "BoneLengthAxis Y", "BoneLengthAxis Z"),
                        [this] { mSettings->SetIntProp(cMotionImportFrameCount, 0); }));
    // Searched from the new scene's root, as the first scene also has a node of this name.
    KPqxNode *lEnd = mScene->GetRootNode()->FindChild("Spine_End", true);
    ASSERT_NE(lEnd, nullptr);
    ExpectHtrVector(MotionFixture::Vec(lEnd->LclTranslation.Get()), 0.0, 0.0, 1.0);
    // The curve is expected to exist and to be empty.
    EXPECT_EQ(HtrCurve(mScene->GetRootNode()->FindChild("Hips", true), 1)->GetKeyCount(), 0);
}

TEST_F(PqxHtrReader, BlockOrderParentOrderAndFrameCountOption)
{
    const BvhFilterSettings lNoFilters(0, false);
    // Three segments, the parent listed after its child, the blocks in yet another order, 100
    // frames of which the option keeps 50.
    std::string lText = "[Header]\nNumSegments 3\nNumFrames 100\nCalibrationUnits cm\n"
                        "[SegmentNames&Hierarchy]\nArm Chest\nChest Root\nRoot GLOBAL\n"
                        "[BasePosition]\nArm 0 0 0 0 0 0 1\nChest 0 0 0 0 0 0 1\nRoot 0 0 0 0 0 0 1\n";
    // The position in this list is also the X value written in the block, and Y is the frame
    // index. Each key therefore tells which block and which frame it came from, so a block given
    // to the wrong segment shows up.
    const char *const cBlocks[] = {"Chest", "Root", "Arm"};
    for (int b = 0; b < 3; ++b) {
        lText += std::string("[") + cBlocks[b] + "]\n";
        for (int f = 0; f < 100; ++f)
            lText += std::to_string(f + 1) + " " + std::to_string(b) + " " + std::to_string(f) + " 0 0 0 0 1\n";
    }
    ASSERT_TRUE(ReadHtr(lText, [this] { mSettings->SetIntProp(cMotionImportFrameCount, 50); }))
        << mReader->GetLastErrorString();
    // Arm comes before Chest in the hierarchy, so parents can be matched by name only once all
    // segments are known.
    EXPECT_EQ(FindNode("Arm")->GetParent(), FindNode("Chest"));
    EXPECT_EQ(FindNode("Chest")->GetParent(), FindNode("Root"));
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(cBlocks[b]);
        KFCurve *lX = HtrCurve(FindNode(cBlocks[b]), 0);
        KFCurve *lY = HtrCurve(FindNode(cBlocks[b]), 1);
        ASSERT_EQ(lX->GetKeyCount(), 50);
        // Key 49 is the last one kept. For Root, the second block, X must be 1 and Y 49;
        // centimetres leave the numbers unscaled.
        EXPECT_FLOAT_EQ(lX->GetKeyValue(49), float(b));
        EXPECT_FLOAT_EQ(lY->GetKeyValue(49), 49.0f);
    }
}

TEST_F(PqxHtrReader, RefusedFiles)
{
    struct Row
    {
        const char *mCase;
        std::string mText;
    };
    // Most rows damage one spot of cHtrWalk, so that the rest of the file can't be the reason for
    // the refusal. The loop below a root needs its own text: it has exactly one GLOBAL segment, so
    // counting roots would not catch that A and B are each other's parent.
    const Row cRows[] = {
        {"bad file type", HtrReplaced(cHtrWalk, "FileType htr", "FileType BVH")},
        {"two roots", HtrReplaced(cHtrWalk, "Spine\tHips\n", "Spine\tGLOBAL\n")},
        {"parents that loop", HtrReplaced(HtrReplaced(cHtrWalk, "Hips\tGLOBAL", "Hips\tSpine"), "Spine\tHips\n",
                                          "Spine\tHips\n")},
        {"a parent chain that loops below a root",
         "[Header]\nNumSegments 3\n[SegmentNames&Hierarchy]\nRoot GLOBAL\nA B\nB A\n[BasePosition]\n"
         "Root 0 0 0 0 0 0 1\nA 0 0 0 0 0 0 1\nB 0 0 0 0 0 0 1\n[Root]\n[A]\n[B]\n"},
        {"a block naming no segment", HtrReplaced(cHtrWalk, "[Spine]", "[Neck]")},
        {"fewer blocks than segments", HtrReplaced(cHtrWalk, "[Spine]\n1 0 0 0 0 0 0 1.0\n2 0 0 0 0 0 20 1.0\n", "")},
        {"a segment named by two blocks", HtrReplaced(cHtrWalk, "[Spine]", "[Hips]")},
        {"a short frame line", HtrReplaced(cHtrWalk, "2 0 0 0 0 0 20 1.0", "2 0 0 0")},
        {"a header claiming many frames", HtrReplaced(cHtrWalk, "NumFrames 2", "NumFrames 2000000000")},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The option is raised to the count claimed by the last row, so that it doesn't cut that
        // claim down before the reader has to deal with it.
        EXPECT_FALSE(ReadHtr(lRow.mText, [this] { mSettings->SetIntProp(cMotionImportFrameCount, 2000000000); }));
        // A file refused for its content sets no error ID, so the false result is the only sign a
        // caller gets.
        EXPECT_EQ(mReader->GetLastErrorID(), 0);
    }

    // Goes on with the reader of the last row, which shows that it can open a good file after
    // refusing a bad one.
    ASSERT_TRUE(mReader->FileOpen(WriteText("walk.htr", cHtrWalk).c_str()));
    EXPECT_FALSE(mReader->Read(nullptr));
    EXPECT_EQ(mReader->GetLastErrorID(), 6);
    mReader->FileClose();
    // The scene is valid this time, so the closed file is what makes the read fail. A file that
    // can't be opened gives the same ID, 3.
    EXPECT_FALSE(mReader->Read(mScene));
    EXPECT_EQ(mReader->GetLastErrorID(), 3);
    EXPECT_FALSE(mReader->FileOpen(PathOf("missing.htr").c_str()));
    EXPECT_EQ(mReader->GetLastErrorID(), 3);
}

} // namespace pqxsdk_2012_0::test
