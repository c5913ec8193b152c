// TRC marker files: the header, names and frame lines the file class reads, the text it writes,
// a read through the reader into a scene, a scene → file → scene round trip, the files of the
// independent marker script, and the time-code file.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "motion/KPqxMcdFile.h"
#include "motion/KPqxTrcFile.h"
#include "motion/KPqxTrcTimeCode.h"
#include "scene/KPqxMarker.h"

#include "MarkerExpectation.h"
#include "MarkerFileCurve.h"
#include "MotionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_trc_file_test {

// Both heads end after the column titles, so that a case can append its own value line. Type 4 has
// three more columns, among them the original start frame.
const char *const cTrcType3Head = "PathFileType\t3\t(X/Y/Z)\twalk.trc\n"
                                  "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\n";
const char *const cTrcType4Head = "PathFileType\t4\t(X/Y/Z)\twalk.trc\n"
                                  "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\tOrigDataRate\t"
                                  "OrigDataStartFrame\tOrigNumFrames\n";

/// A type 4 file of two markers "A" and "B" in centimetres with the given frame lines.
std::string TrcTwoMarkers(const std::string &pFrames, int pFrameCount = 2)
{
    // The value line gives 100 Hz, two markers, centimetres and start frame 1. pFrameCount changes
    // the NumFrames column alone; the last column stays 2.
    return std::string(cTrcType4Head) + "100\t100\t" + std::to_string(pFrameCount) +
           "\t2\tcm\t100\t1\t2\nFrame#\tTime\tA\t\t\tB\t\t\t\n\t\tX1\tY1\tZ1\tX2\tY2\tZ2\t\n\n" + pFrames;
}

class PqxTrcFile : public MotionFixture
{
public:
    // What one pass through the file class produced. A stage that is not reached leaves its flag
    // false and its values at zero or empty, so a case can tell how far reading got.
    struct TrcRead
    {
        bool mHeaderOk = false, mNamesOk = false;
        int mMarkers = 0, mFrameCount = 0;
        KTime mStart;
        double mRate = 0.0, mScale = 0.0;
        std::vector<std::string> mNames;
        std::vector<std::vector<KPqxVector4>> mFrames;
        std::vector<int> mNumbers;
    };

    /// The file's header, names and as many frame lines as it has, through the file class.
    TrcRead ReadTrc(const std::string &pText)
    {
        // Open, ReadHeader, ReadNames and ReadFrame must run in this order: each goes on where the
        // last one stopped, and the marker count of the header is needed by the later two.
        TrcRead lRead;
        KPqxTrcFile lFile;
        if (!lFile.Open(WriteText("read.trc", pText).c_str(), "r"))
            return lRead;
        lRead.mHeaderOk = lFile.ReadHeader(lRead.mMarkers, lRead.mStart, lRead.mFrameCount, lRead.mRate, lRead.mScale);
        if (!lRead.mHeaderOk)
            return lRead;
        // The header check comes first because a negative count turned into size_t would ask for a
        // huge vector.
        std::vector<KString> lNames(size_t(lRead.mMarkers));
        lRead.mNamesOk = lFile.ReadNames(lNames, false);
        for (const KString &lName : lNames)
            lRead.mNames.push_back(lName.BufferConst());
        if (!lRead.mNamesOk)
            return lRead;
        // The frame count of the header is not used. Reading goes on until ReadFrame refuses a
        // line, so a file with three lines under a count of 2 gives three frames.
        for (;;) {
            std::vector<KPqxVector4> lFrame;
            KTime lTime;
            int lNumber = 0;
            if (!lFile.ReadFrame(lFrame, lRead.mMarkers, lTime, lNumber, KTime(0), false))
                break;
            lRead.mFrames.push_back(lFrame);
            lRead.mNumbers.push_back(lNumber);
        }
        return lRead;
    }

    Owned<KPqxReader> NewTrcReader()
    {
        // The reader is picked by its place in the table. If the table's order changes, the index
        // here must follow, or the tests run with another format.
        return Owned<KPqxReader>(cPqxUnregisteredReaders[2].mCreate(*mManager, *mImporter, 0, 0));
    }
    Owned<KPqxWriter> NewTrcWriter()
    {
        // The writer table has its own order, so the index differs from that of the reader.
        return Owned<KPqxWriter>(cPqxUnregisteredWriters[3].mCreate(*mManager, *mExporter, 0, 0));
    }
};

// The fourth component is the occlusion: 0 for a marker that was seen, 1 for one with no usable
// position.
void ExpectTrcSample(const KPqxVector4 &pSample, double x, double y, double z, double w)
{
    EXPECT_DOUBLE_EQ(pSample.GetAt(0), x);
    EXPECT_DOUBLE_EQ(pSample.GetAt(1), y);
    EXPECT_DOUBLE_EQ(pSample.GetAt(2), z);
    EXPECT_DOUBLE_EQ(pSample.GetAt(3), w);
}

TEST_F(PqxTrcFile, ReadsHeadersNamesAndFrames)
{
    // The label line and the blank line after it for a file with one marker.
    const std::string lLabels = "\t\tX1\tY1\tZ1\n\n";
    struct Case
    {
        const char *mName;
        std::string mText;
        std::function<void(const TrcRead &)> mCheck;
    };
    const Case cCases[] = {
        {"type 3 starts at 0", std::string(cTrcType3Head) + "60\t60\t0\t1\tmm\nFrame#\tTime\tA\n" + lLabels,
         [](const TrcRead &r) {
             ASSERT_TRUE(r.mNamesOk);
             // Type 3 has no start frame column, so the start is 0. The scale leads to
             // centimetres, hence 0.1 for millimetres.
             EXPECT_EQ(r.mStart.Get(), 0);
             EXPECT_DOUBLE_EQ(r.mRate, 60.0);
             EXPECT_DOUBLE_EQ(r.mScale, 0.1);
         }},
        {"type 4 start frame 101 at 100 Hz", std::string(cTrcType4Head) + "100\t100\t0\t1\tCM\t100\t101\t0\nFrame#\tTime\tA\n" + lLabels,
         [](const TrcRead &r) {
             ASSERT_TRUE(r.mNamesOk);
             // Frames are counted from 1: (101 - 1) / 100 Hz = 1 second. The unit is accepted in
             // upper case too.
             EXPECT_DOUBLE_EQ(r.mStart.ToSeconds(), 1.0);
             EXPECT_DOUBLE_EQ(r.mScale, 1.0);
         }},
        {"metres", std::string(cTrcType3Head) + "60\t60\t0\t0\tm\n", [](const TrcRead &r) {
             // With no markers and no name line just the header is of interest, so the check
             // leaves the names alone.
             ASSERT_TRUE(r.mHeaderOk);
             EXPECT_DOUBLE_EQ(r.mScale, 100.0);
         }},
        {"feet", std::string(cTrcType3Head) + "60\t60\t0\t0\tft\n", [](const TrcRead &r) { EXPECT_FALSE(r.mHeaderOk); }},
        {"type 2", "PathFileType\t2\t(X/Y/Z)\tx\nDataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\n60\t60\t0\t0\tm\n",
         [](const TrcRead &r) { EXPECT_FALSE(r.mHeaderOk); }},
        {"negative frames", std::string(cTrcType3Head) + "60\t60\t-1\t0\tm\n", [](const TrcRead &r) { EXPECT_FALSE(r.mHeaderOk); }},
        {"negative markers", std::string(cTrcType3Head) + "60\t60\t0\t-2\tm\n", [](const TrcRead &r) { EXPECT_FALSE(r.mHeaderOk); }},
        {"zero rate", std::string(cTrcType3Head) + "0\t60\t0\t0\tm\n", [](const TrcRead &r) { EXPECT_FALSE(r.mHeaderOk); }},
        {"names: blanks, unnamed, over two lines",
         std::string(cTrcType3Head) + "60\t60\t0\t4\tmm\nFrame#\tTime\tLeft Knee\t\t\tB\t\t\t\nC\t\t\tMy Unnamed 9\n"
                                      "\t\tX1\tY1\tZ1\tX2\tY2\tZ2\tX3\ty3\tz3\tX4\tY4\tZ4\n",
         [](const TrcRead &r) {
             ASSERT_TRUE(r.mNamesOk);
             // A blank inside a name becomes an underscore. The names go on over the line break,
             // and labels may be in lower case. The last name is replaced as a whole: its 4 is the
             // marker's place in the list, not the 9 in the text.
             EXPECT_EQ(r.mNames, (std::vector<std::string>{"Left_Knee", "B", "C", "*Unnamed_4"}));
         }},
        {"label out of place", std::string(cTrcType3Head) + "60\t60\t0\t1\tmm\nFrame#\tTime\tA\n\t\tX1\tZ1\tY1\n",
         [](const TrcRead &r) {
             // The header is fine; the names fail because Z1 stands where Y1 is expected.
             ASSERT_TRUE(r.mHeaderOk);
             EXPECT_FALSE(r.mNamesOk);
         }},
        {"names cut by the end", std::string(cTrcType3Head) + "60\t60\t0\t3\tmm\nFrame#\tTime\tA\tB\n",
         [](const TrcRead &r) { EXPECT_FALSE(r.mNamesOk); }},
        {"frames: values, empty triples, CR-LF, written end",
         TrcTwoMarkers("1\t0.00\t1.5\t2\t3\t\t\t\r\n2\t0.01\t\t\t\t4\t5\t6\r\n3\t0.02\t7\t8\t9\t10\t11\t12 \n"),
         [](const TrcRead &r) {
             // The header announces two frames, but all three lines are read.
             ASSERT_EQ(r.mFrames.size(), 3u);
             EXPECT_EQ(r.mNumbers, (std::vector<int>{1, 2, 3}));
             for (const auto &lFrame : r.mFrames)
                 ASSERT_EQ(lFrame.size(), 2u);
             ExpectTrcSample(r.mFrames[0][0], 1.5, 2, 3, 0);
             // Three empty fields mean that the marker was not seen: the position is zero and the
             // occlusion 1. The next marker still starts at its own column.
             ExpectTrcSample(r.mFrames[0][1], 0, 0, 0, 1);
             ExpectTrcSample(r.mFrames[1][0], 0, 0, 0, 1);
             ExpectTrcSample(r.mFrames[1][1], 4, 5, 6, 0);
             ExpectTrcSample(r.mFrames[2][1], 10, 11, 12, 0);
         }},
        {"an unreadable number keeps the marker's place", TrcTwoMarkers("1\t0.00\t1\tbad\t3\t4\t5\t6\n"),
         [](const TrcRead &r) {
             ASSERT_EQ(r.mFrames.size(), 1u);
             ASSERT_EQ(r.mFrames[0].size(), 2u);
             // One bad field makes the whole triple of A occluded, including the readable 1 and 3.
             // The 3 is still consumed, so 4, 5 and 6 go to B.
             ExpectTrcSample(r.mFrames[0][0], 0, 0, 0, 1);
             ExpectTrcSample(r.mFrames[0][1], 4, 5, 6, 0);
         }},
        {"a frame line without its time", TrcTwoMarkers("1\n"), [](const TrcRead &r) { EXPECT_TRUE(r.mFrames.empty()); }},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        // A failed ASSERT inside mCheck ends that lambda alone, so the remaining cases still run.
        lCase.mCheck(ReadTrc(lCase.mText));
    }
}

TEST_F(PqxTrcFile, ReaderBuildsMarkersAndHoldsOccludedSamples)
{
    // A is visible in the first frame only: its fields are empty in the second, and the x in the
    // third cannot be read. B is visible throughout.
    const std::string lPath = WriteText("walk.trc", TrcTwoMarkers("1\t0.00\t1\t2\t3\t4\t5\t6\n"
                                                                  "2\t0.01\t\t\t\t7\t8\t9\n"
                                                                  "3\t0.02\t1\tx\t3\t7\t8\t9\n",
                                                                  3));
    Owned<KPqxReader> lReader = NewTrcReader();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    // GetReadOptions changes the import settings, which the next lines look at before the scene is
    // read.
    ASSERT_TRUE(lReader->GetReadOptions(true));
    // The defaults passed here are the opposite of the expected values, so a setting that was
    // never stored would fail the check. The same holds for the start time with its default of 1.
    EXPECT_TRUE(mSettings->GetBoolProp(ImportKey("MotionSetOccludedToLastValidPos").c_str(), false));
    EXPECT_TRUE(mSettings->GetBoolProp(ImportKey("MotionAsOpticalSegments").c_str(), false));
    EXPECT_EQ(mSettings->GetTimeProp(ImportKey("MotionStart").c_str(), KTime(1)).Get(), 0);
    ASSERT_TRUE(lReader->Read(mScene));
    KPqxNode *lReference = FindNode("TRC:optical");
    ASSERT_NE(lReference, nullptr);
    ASSERT_EQ(lReference->GetChildCount(), 2);
    KPqxNode *lA = lReference->GetChild(0);
    KPqxNode *lB = lReference->GetChild(1);
    EXPECT_STREQ(lA->GetName(), "A");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Curves 0 to 2 are the position and curve 3 is the occlusion. Y of marker A stays 2 in
        // frames two and three instead of falling to zero.
        EXPECT_FLOAT_EQ(MarkerFileCurve(lA, 1)->GetKeyValue(k), 2.0f) << "held at the last position";
        EXPECT_FLOAT_EQ(MarkerFileCurve(lB, 2)->GetKeyValue(k), k == 0 ? 6.0f : 9.0f);
    }
    // The position is held, but the occlusion still records that the marker was missing in these
    // frames.
    EXPECT_EQ(MarkerFileCurve(lA, 3)->GetKeyValue(1), 1.0f);
    EXPECT_EQ(MarkerFileCurve(lA, 3)->GetKeyValue(2), 1.0f);
    EXPECT_EQ(MarkerFileCurve(lB, 3)->GetKeyValue(2), 0.0f);

    // An unsupported unit makes the options fail without setting an error code, so a caller has to
    // look at the result and not at GetLastErrorID.
    const std::string lBad = WriteText("bad.trc", std::string(cTrcType3Head) + "60\t60\t0\t0\tft\n");
    Owned<KPqxReader> lBadReader = NewTrcReader();
    ASSERT_TRUE(lBadReader->FileOpen(lBad.c_str()));
    EXPECT_FALSE(lBadReader->GetReadOptions(true));
    EXPECT_EQ(lBadReader->GetLastErrorID(), 0);
}

TEST_F(PqxTrcFile, WritesTheHeaderNamesAndFrames)
{
    const std::string lPath = PathOf("out.trc");
    {
        KPqxTrcFile lFile;
        ASSERT_TRUE(lFile.Open(lPath.c_str(), "w"));
        KTime lStart;
        // Half a second at 30 frames a second is 15 frames after the first, which gives the 16 in
        // the OrigDataStartFrame column.
        lStart.SetSeconds(0.5);
        lFile.WriteHeader(2, lStart, 3, 30.0, 1.0);
        lFile.WriteNames({KString("A"), KString("B")});
        // The occlusion limit lies at 0.5: a sample with exactly 0.5 is written, one with 0.51
        // leaves its three fields empty.
        const KPqxVector4 lSamples[2] = {KPqxVector4(1, 2, 3.5, 0.5), KPqxVector4(9, 9, 9, 0.51)};
        KTime lTime;
        lTime.SetSeconds(0.5);
        lFile.WriteFrame(lSamples, 2, lTime, 16);
        EXPECT_TRUE(lFile.WriteOk());
        EXPECT_TRUE(lFile.Close());
    }
    // Positions go from centimetres to millimetres with five decimals, so 3.5 becomes 35.00000.
    // The header holds the frame count it was given, 3, although one frame follows.
    EXPECT_EQ(ReadText(lPath), "PathFileType\t4\t(X/Y/Z)\tVelmora\t\n"
                               "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\tOrigDataRate\tOrigDataStartFrame\t"
                               "OrigNumFrames\t\n"
                               "30.00\t30.00\t3\t2\tmm\t30.00\t16\t3\t\n"
                               "Frame#\tTime\tA\t\t\tB\t\t\t\n"
                               "\t\tX1\tY1\tZ1\tX2\tY2\tZ2\t\n"
                               "\n"
                               "16\t0.500\t10.00000\t20.00000\t35.00000\t\t\t \n");

    Owned<KPqxWriter> lWriter = NewTrcWriter();
    // Both settings are turned on so that the false expected below must come from GetWriteOptions;
    // the default of true rules out a missing setting.
    mSettings->SetBoolProp(ExportKey("MotionGapsAsValidData").c_str(), true);
    mSettings->SetBoolProp(ExportKey("MotionFromGlobalPosition").c_str(), true);
    lWriter->GetWriteOptions();
    EXPECT_FALSE(mSettings->GetBoolProp(ExportKey("MotionGapsAsValidData").c_str(), true));
    EXPECT_FALSE(mSettings->GetBoolProp(ExportKey("MotionFromGlobalPosition").c_str(), true));
}

TEST_F(PqxTrcFile, WrittenFramesReadBackWithTheirOcclusion)
{
    const std::string lPath = PathOf("round.trc");
    std::vector<std::vector<KPqxVector4>> lWritten;
    {
        KPqxTrcFile lFile;
        ASSERT_TRUE(lFile.Open(lPath.c_str(), "w"));
        lFile.WriteHeader(5, KTime(0), 40, 60.0, 1.0);
        lFile.WriteNames({KString("M1"), KString("M2"), KString("M3"), KString("M4"), KString("M5")});
        for (int k = 0; k < 40; ++k) {
            std::vector<KPqxVector4> lFrame;
            for (int m = 0; m < 5; ++m) {
                // M2 is missing in frames 3, 10, 17 and so on, and M5 from frame 30 to the end.
                // That covers short gaps as well as a gap that is never closed.
                const bool lOccluded = (m == 1 && k % 7 == 3) || (m == 4 && k >= 30);
                lFrame.push_back(lOccluded ? KPqxVector4(0, 0, 0, 1)
                                           : KPqxVector4(0.123456 * k - m, 10.5 + m, -3.25 * k, 0));
            }
            KTime lTime;
            lTime.SetSeconds(k / 60.0);
            // Frame numbers in the file start at 1 while k starts at 0.
            lFile.WriteFrame(lFrame.data(), 5, lTime, k + 1);
            lWritten.push_back(lFrame);
        }
        ASSERT_TRUE(lFile.WriteOk());
        ASSERT_TRUE(lFile.Close());
    }
    const TrcRead lRead = ReadTrc(ReadText(lPath));
    ASSERT_TRUE(lRead.mNamesOk);
    EXPECT_EQ(lRead.mNames, (std::vector<std::string>{"M1", "M2", "M3", "M4", "M5"}));
    ASSERT_EQ(lRead.mFrames.size(), 40u);
    for (int k = 0; k < 40; ++k) {
        ASSERT_EQ(lRead.mFrames[k].size(), 5u);
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(m));
            // An occluded sample was stored as zeros with a 1, which is also what empty fields
            // read as, so the positions below can be compared for both kinds.
            EXPECT_EQ(lRead.mFrames[k][m].GetAt(3), lWritten[k][m].GetAt(3));
            // mScale brings the millimetres of the file back to centimetres. Five decimals of a
            // millimetre round by at most 0.0000005 cm, which is within the tolerance.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lRead.mFrames[k][m].GetAt(c) * lRead.mScale, lWritten[k][m].GetAt(c), 1e-6);
        }
    }
}

TEST_F(PqxTrcFile, WriterReportsAFullDisk)
{
    Owned<KPqxWriter> lWriter = NewTrcWriter();
    // On Linux this device can be opened, but writing to it fails as if the disk were full.
    // Creation therefore succeeds and the error has to come from Write, even for a scene to which
    // nothing was added.
    ASSERT_TRUE(lWriter->FileCreate("/dev/full"));
    EXPECT_FALSE(lWriter->Write(mScene));
    EXPECT_EQ(lWriter->GetLastErrorID(), 3);
}

/// A TRC or MCD file read through its file class in the expected form of the marker script
/// (positions scaled to centimetres).
MarkerExpectation ReadMarkerFileAsExpectation(const std::string &pPath)
{
    // An early return leaves the remaining fields as constructed; mRead is set at the very end
    // from ReadEnd.
    MarkerExpectation lRead;
    std::unique_ptr<KPqxMotionFile> lFile;
    // The length test comes first because size() - 4 would wrap around for a shorter path, and
    // substr would then throw.
    if (pPath.size() > 4 && pPath.substr(pPath.size() - 4) == ".mcd")
        lFile = std::make_unique<KPqxMcdFile>();
    else
        lFile = std::make_unique<KPqxTrcFile>();
    KTime lStart;
    double lScale = 0.0;
    // Evaluated from left to right: the header is not touched unless the file opened, and the
    // marker count below is not used unless the header was read.
    if (!lFile->Open(pPath.c_str(), "r") ||
        !lFile->ReadHeader(lRead.mMarkers, lStart, lRead.mFrames, lRead.mRate, lScale))
        return lRead;
    lRead.mStart = lStart.ToSeconds();
    std::vector<KString> lNames(size_t(lRead.mMarkers));
    if (!lFile->ReadNames(lNames, false))
        return lRead;
    for (const KString &lName : lNames)
        lRead.mNames.push_back(lName.BufferConst());
    // The frame period of the header's rate goes into each ReadFrame call. lTime and lNumber live
    // outside the loop, so a call is given the values of the frame before.
    KTime lPeriod;
    lPeriod.SetSeconds(1.0 / lRead.mRate);
    KTime lTime;
    int lNumber = 0;
    for (int f = 0;; ++f) {
        std::vector<KPqxVector4> lFrame;
        if (!lFile->ReadFrame(lFrame, lRead.mMarkers, lTime, lNumber, lPeriod, true))
            break;
        // Samples are stored frame by frame and marker by marker, the order
        // ExpectSameMarkerSamples relies on when it compares by index.
        for (size_t m = 0; m < lFrame.size(); ++m)
            lRead.mSamples.push_back({f, int(m),
                                      {lFrame[m].GetAt(0) * lScale, lFrame[m].GetAt(1) * lScale, lFrame[m].GetAt(2) * lScale},
                                      lFrame[m].GetAt(3)});
    }
    lRead.mRead = lFile->ReadEnd();
    return lRead;
}

/// Same names, rate, start and samples: occlusion equal, visible positions within the tolerance.
void ExpectSameMarkerSamples(const MarkerExpectation &pRead, const MarkerExpectation &pExpected, double pTolerance)
{
    // Without this, an expectation that could not be read would be compared as if it were the
    // truth.
    ASSERT_TRUE(pExpected.mRead);
    EXPECT_EQ(pRead.mNames, pExpected.mNames);
    EXPECT_DOUBLE_EQ(pRead.mRate, pExpected.mRate);
    EXPECT_NEAR(pRead.mStart, pExpected.mStart, 1e-9);
    // Must stop here on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(pRead.mSamples.size(), pExpected.mSamples.size());
    for (size_t i = 0; i < pRead.mSamples.size(); ++i) {
        const MarkerExpectation::Sample &lRead = pRead.mSamples[i];
        const MarkerExpectation::Sample &lExpected = pExpected.mSamples[i];
        SCOPED_TRACE("frame " + std::to_string(lExpected.mFrame) + " marker " + std::to_string(lExpected.mMarker));
        ASSERT_EQ(lRead.mFrame, lExpected.mFrame);
        ASSERT_EQ(lRead.mMarker, lExpected.mMarker);
        EXPECT_EQ(lRead.mOcclusion, lExpected.mOcclusion);
        // A file leaves the fields of an occluded marker empty, so there is no position to
        // compare.
        if (lExpected.mOcclusion == 0.0) {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lRead.mValue[c], lExpected.mValue[c], pTolerance);
        }
    }
}

TEST_F(PqxTrcFile, FilesOfTheIndependentScriptReadToTheirSamples)
{
    int lTrcFiles = 0, lMcdFiles = 0;
    for (int lSeed = 0; lSeed < 100; ++lSeed) {
        SCOPED_TRACE("seed " + std::to_string(lSeed));
        // The seed is passed on so that a failing file can be made again from the trace.
        ASSERT_EQ(RunMotionScript("marker_fixtures.py", {"write", mFolder.string(), std::to_string(lSeed)}), 0);
        const std::string lBase = PathOf("markers_" + std::to_string(lSeed));
        // Which of the two formats a seed produces is known from the file that exists afterwards.
        const bool lMcd = std::filesystem::exists(lBase + ".mcd");
        ++(lMcd ? lMcdFiles : lTrcFiles);
        const MarkerExpectation lExpected = ReadMarkerExpectation(lBase + ".expected");
        const MarkerExpectation lRead = ReadMarkerFileAsExpectation(lBase + (lMcd ? ".mcd" : ".trc"));
        EXPECT_EQ(lRead.mFrames, lExpected.mFrames);
        ExpectSameMarkerSamples(lRead, lExpected, 1e-6);
    }
    // Both formats must have come up among the seeds; otherwise the loop could pass without having
    // tested one of them.
    EXPECT_GT(lTrcFiles, 0);
    EXPECT_GT(lMcdFiles, 0);
}

TEST_F(PqxTrcFile, SceneOfMarkersWrittenAndReadBack)
{
    // Five markers over 40 frames at 60 frames a second; positions are multiples of 1/64 cm so
    // that the curves' single precision holds them exactly. Markers 1 and 3 are occluded at times.
    constexpr int cFrames = 40, cMarkers = 5;
    // Marker 1 is missing in frames 3, 10, 17, 24, 31 and 38, and marker 3 from frame 30 on.
    // Neither is missing in frame 0.
    auto lOccluded = [](int f, int m) { return (m == 1 && f % 7 == 3) || (m == 3 && f >= 30); };
    // Frame 2 of marker 1 has x = (2 * 1 - 37 + 0) / 64 = -0.546875. The file text keeps such
    // values too: 1/64 cm is 0.15625 mm, which fits the five decimals of a written position.
    auto lPosition = [](int f, int m, int c) { return (f * (c + 1) - 37 * m + 11 * c) / 64.0; };
    // Must be set before the period is fetched, since the keys below are placed at multiples of
    // it.
    mSettings->SetDoubleProp(ExportKey("MotionFrameRate").c_str(), 60.0);
    const KTime lPeriod = mSettings->GetExportMotionInfo().GetFramePeriod();
    ASSERT_TRUE(mScene->CreateAnimStack("Take"));
    KPqxAnimLayer *lLayer = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0)->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    MarkerExpectation lExpected;
    lExpected.mRead = true;
    lExpected.mMarkers = cMarkers;
    lExpected.mFrames = cFrames;
    lExpected.mRate = 60.0;
    for (int m = 0; m < cMarkers; ++m) {
        const std::string lName = "Mk" + std::to_string(m + 1);
        lExpected.mNames.push_back(lName);
        KPqxNode *lNode = KPqxNode::Create(mScene, lName.c_str());
        KPqxMarker *lMarker = KPqxMarker::Create(mScene, "");
        lMarker->SetType(KPqxMarker::OpticalMarker);
        lNode->SetNodeAttribute(lMarker);
        mScene->GetRootNode()->AddChild(lNode);
        lNode->SetSelected(true);
        KPqxAnimCurveNode *lCurves = lNode->LclTranslation.GetCurveNode(true, "Take");
        // The occlusion is a property of the marker attribute, not of the node, so its curve is
        // fetched apart from the translation curves.
        KFCurve *lOcclusion = lMarker->GetOcclusionProperty()->GetCurve<KPqxAnimCurve>(lLayer, true)->GetKFCurve();
        for (int c = 0; c < 3; ++c) {
            // A component may already have its curve; one is created only where it is missing.
            KPqxAnimCurve *lCurve = lCurves->GetCurve(c) ? lCurves->GetCurve(c) : lCurves->CreateCurve(c);
            for (int f = 0; f < cFrames; ++f) {
                // The key is added first, and its index is then used to set the value together
                // with the key's other parameters.
                const int lKey = lCurve->GetKFCurve()->AppendKeyFast(lPeriod * f, float(lPosition(f, m, c)));
                lCurve->GetKFCurve()->SetKeyFull(lKey, lPeriod * f, float(lPosition(f, m, c)), 4, 0, 0, 0, 0, 1.0f / 3,
                                                 1.0f / 3, 0, 0);
            }
        }
        for (int f = 0; f < cFrames; ++f) {
            const float lValue = lOccluded(f, m) ? 1.0f : 0.0f;
            const int lKey = lOcclusion->AppendKeyFast(lPeriod * f, lValue);
            lOcclusion->SetKeyFull(lKey, lPeriod * f, lValue, 2, 0, 0, 0, 0, 1.0f / 3, 1.0f / 3, 0, 0);
        }
    }
    // The loops above go marker by marker. The samples need a pass of their own because they are
    // compared in file order, frame by frame.
    for (int f = 0; f < cFrames; ++f)
        for (int m = 0; m < cMarkers; ++m)
            lExpected.mSamples.push_back({f, m, {lPosition(f, m, 0), lPosition(f, m, 1), lPosition(f, m, 2)},
                                          lOccluded(f, m) ? 1.0 : 0.0});

    const std::string lPath = PathOf("scene.trc");
    Owned<KPqxWriter> lWriter = NewTrcWriter();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    lWriter->GetWriteOptions();
    // Set after GetWriteOptions and before Write, so that the count of 40 is in place when the
    // writer runs.
    mSettings->SetIntProp(ExportKey("MotionFrameCount").c_str(), cFrames);
    ASSERT_TRUE(lWriter->Write(mScene)) << lWriter->GetLastErrorString();
    // Closing comes before the script and the reader open the same path, so that both see the
    // whole file.
    ASSERT_TRUE(lWriter->FileClose());

    // The script checks the written text independently of the reader; an error that the writer and
    // reader share would pass the round trip alone.
    ASSERT_EQ(RunMotionScript("marker_fixtures.py", {"read", lPath}, PathOf("script.expected")), 0);
    {
        SCOPED_TRACE("the independent script");
        ExpectSameMarkerSamples(ReadMarkerExpectation(PathOf("script.expected")), lExpected, 1e-6);
    }

    // A second scene keeps the nodes just read apart from the ones that were written, which have
    // the same names.
    KPqxScene *lBack = KPqxScene::Create(mManager, "back");
    Owned<KPqxReader> lReader = NewTrcReader();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    ASSERT_TRUE(lReader->GetReadOptions(true));
    ASSERT_TRUE(lReader->Read(lBack));
    KPqxNode *lReference = lBack->GetRootNode()->FindChild("TRC:optical", true);
    ASSERT_NE(lReference, nullptr);
    ASSERT_EQ(lReference->GetChildCount(), cMarkers);
    for (int m = 0; m < cMarkers; ++m) {
        KPqxNode *lNode = lReference->GetChild(m);
        EXPECT_EQ(std::string(lNode->GetName()), lExpected.mNames[size_t(m)]);
        // Occluded frames have their key as well, so a key index can be used as a frame number.
        ASSERT_EQ(MarkerFileCurve(lNode, 3)->GetKeyCount(), cFrames);
        // Holds the last frame in which the marker was seen. Frame 0 is a valid start because all
        // markers are visible there. For marker 3 it stays at 29 from frame 30 on; for marker 1 it
        // is 9 in frame 10.
        int lVisible = 0;
        for (int f = 0; f < cFrames; ++f) {
            SCOPED_TRACE(std::to_string(f) + "/" + std::to_string(m));
            EXPECT_EQ(MarkerFileCurve(lNode, 3)->GetKeyValue(f), lOccluded(f, m) ? 1.0f : 0.0f);
            if (!lOccluded(f, m))
                lVisible = f;
            // An occluded sample holds the last visible position.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(MarkerFileCurve(lNode, c)->GetKeyValue(f), lPosition(lVisible, m, c), 1e-6);
        }
    }
}

class PqxTrcTimeCode : public MotionFixture
{
};

TEST_F(PqxTrcTimeCode, ReadsTimeStandardAndRate)
{
    struct Case
    {
        const char *mText;
        bool mValid;
        int mMode;
        int mFrames;
    };
    // The frame field must be below the rate: 24 is accepted at 25 and 25 is not. The standard's
    // name is matched in any case, and name and rate must belong together: 7 is no system clock
    // rate. A missing field or a missing rate line also fails.
    const Case cCases[] = {
        {"1:2:3:4\nSMPTE\n30.0\n", true, 6, 4},       {"1:2:3:24\nEBU\n25\n", true, 10, 24},
        {"1:2:3:25\nEBU\n25\n", false, 0, 0},         {"0:0:1:24\nsystem clock\n24\n", true, 11, 24},
        {"0:0:1:2\nSystem Clock\n7\n", false, 0, 0}, {"0:0:1:2\nNTSC\n30\n", false, 0, 0},
        {"0:0:1:31\nSMPTE\n30\n", false, 0, 0},      {"0:0:1\nSMPTE\n30\n", false, 0, 0},
        {"0:0:1:2\nSMPTE\n", false, 0, 0},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mText);
        // Values that no valid row produces, so that a result left untouched can be told from one
        // that was set.
        KTime lStart(7);
        int lMode = -1;
        const bool lValid = KPqxTrcReadTimeCodeFile(WriteText("walk.tc", lCase.mText).c_str(), mSettings, lStart, &lMode);
        ASSERT_EQ(lValid, lCase.mValid);
        if (!lValid) {
            // A rejected file must not change the caller's start time.
            EXPECT_EQ(lStart.Get(), 7);
            continue;
        }
        EXPECT_EQ(lMode, lCase.mMode);
        KTime lExpected;
        // Hours, minutes and seconds are single digits in the valid rows, at places 0, 2 and 4 of
        // the text. The frame field may have two digits and therefore comes from mFrames.
        ASSERT_TRUE(lExpected.SetTime(lCase.mText[0] - '0', lCase.mText[2] - '0', lCase.mText[4] - '0', lCase.mFrames, 0,
                                      lCase.mMode));
        EXPECT_EQ(lStart.Get(), lExpected.Get());
        // Besides returning the start, the function stores it in the import settings.
        EXPECT_EQ(mSettings->GetTimeProp(ImportKey("MotionStart").c_str(), KTime(0)).Get(), lExpected.Get());
    }
    KTime lStart;
    // A missing file is reported by the result, here with null settings and without asking for the
    // mode.
    EXPECT_FALSE(KPqxTrcReadTimeCodeFile(PathOf("missing.tc").c_str(), nullptr, lStart));
}

} // namespace pqx_trc_file_test
