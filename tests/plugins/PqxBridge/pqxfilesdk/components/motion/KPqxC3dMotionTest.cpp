// C3D motion files: names, units, axes, prefixes, labels and timecode read from hand-made files,
// the frames of each processor type and data format, files of the independent C3D script read
// into a scene, and what the writer puts in a file, parsed back by that script.
#include "C3dBytes.h"
#include "MarkerExpectation.h"
#include "MarkerFileCurve.h"
#include "MotionFixture.h"

#include "motion/KPqxC3dFile.h"
#include "motion/KPqxC3dFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqx_c3d_test::C3dBytes;
using pqxsdk_2012_0::test::Owned;

namespace pqx_c3d_motion_test {

/// One parameter record of group 1: name, type byte, file dimensions, element bytes.
void C3dParam(C3dBytes &ioBytes, const std::string &pName, int pType, const std::vector<int> &pDims,
              const std::vector<uint8_t> &pData, int pGroup = 1)
{
    ioBytes.Byte(int(pName.size()));
    ioBytes.Byte(pGroup);
    ioBytes.Text(pName);
    // The offset counts from its own first byte: 2 for itself, 2 for type and dimension count,
    // then the dimensions, the data and the description's length byte. USED has no dimensions and
    // two data bytes, so 2 + 2 + 0 + 2 + 1 = 7.
    ioBytes.Word(int(2 + 2 + pDims.size() + pData.size() + 1));
    ioBytes.Byte(pType);
    ioBytes.Byte(int(pDims.size()));
    for (int d : pDims)
        ioBytes.Byte(d);
    ioBytes.mBytes.insert(ioBytes.mBytes.end(), pData.begin(), pData.end());
    ioBytes.Byte(0);
}

// Rows are filled with blanks up to pWidth, and a longer one would be cut to it, because the file
// holds a plain block of characters. One row is written as a single string with one dimension;
// several get two, with the width first.
void C3dTextParam(C3dBytes &ioBytes, const std::string &pName, const std::vector<std::string> &pRows, int pWidth)
{
    std::vector<uint8_t> lData;
    for (const std::string &lRow : pRows) {
        std::string lPadded = lRow;
        lPadded.resize(size_t(pWidth), ' ');
        lData.insert(lData.end(), lPadded.begin(), lPadded.end());
    }
    if (pRows.size() == 1)
        C3dParam(ioBytes, pName, 0xFF, {pWidth}, lData);
    else
        C3dParam(ioBytes, pName, 0xFF, {pWidth, int(pRows.size())}, lData);
}

// The default is a plain file of two float points over two frames, and each test changes only the
// fields it is about. C3dSceneFile leaves out the parameter of an empty text or list, and writes
// USES_PREFIXES only when mPrefixes is set.
struct C3dScene
{
    int mType = ePqxC3dIntel;
    bool mFloat = true;
    int mPoints = 2;
    int mFrames = 2;
    // The number of analog values after the points of each frame; it also goes into the header
    // word at byte 4.
    int mAnalog = 0;
    // May hold fewer entries than mPoints, to test the names given to points without a label.
    std::vector<std::string> mLabels{"A", "B"};
    std::string mUnits = "mm";
    std::string mXScreen;
    bool mPrefixes = false;
    std::vector<int> mTimecode;
};

/// The file of the scene: point p of frame f at (p + 1, 10 f, -(p + 2)), the second point of
/// the second frame invalid.
std::string C3dSceneFile(const C3dScene &pScene, const std::string &pName)
{
    C3dBytes b;
    b.mType = pScene.mType;
    // The sign of the scale selects the data format: -1 stands for floats, while 0.5 makes each
    // coordinate a whole number of half units.
    b.Header(pScene.mPoints, 1, pScene.mFrames, pScene.mFloat ? -1.0f : 0.5f, 100.0f);
    b.SetWord(4, pScene.mAnalog);
    // The POINT group is written by hand, as C3dParam writes parameters only. The id byte 0xFF is
    // -1, a group, and the offset of 3 is the word itself and an empty description's length byte.
    b.Byte(5);
    b.Byte(0xFF);
    b.Text("POINT");
    b.Word(3);
    b.Byte(0);
    // The value is built in a second buffer of the same processor type, so that its word has the
    // byte order of the file around it.
    C3dBytes lWord;
    lWord.mType = pScene.mType;
    lWord.Word(pScene.mPoints);
    C3dParam(b, "USED", 2, {}, lWord.mBytes);
    if (!pScene.mUnits.empty())
        C3dTextParam(b, "UNITS", {pScene.mUnits}, int(pScene.mUnits.size()));
    if (!pScene.mXScreen.empty())
        C3dTextParam(b, "X_SCREEN", {pScene.mXScreen}, int(pScene.mXScreen.size()));
    if (pScene.mPrefixes)
        C3dParam(b, "USES_PREFIXES", 1, {}, {1});
    size_t lWidth = 1;
    for (const std::string &l : pScene.mLabels)
        lWidth = std::max(lWidth, l.size());
    // A dimension is a single byte, so one parameter holds at most 255 labels. The rest go on in
    // LABELS2 and so on: 300 labels become 255 in LABELS and 45 in LABELS2.
    for (size_t lFirst = 0, lRun = 1; lFirst < pScene.mLabels.size(); lFirst += 255, ++lRun) {
        const std::vector<std::string> lRows(pScene.mLabels.begin() + long(lFirst),
                                             pScene.mLabels.begin() + long(std::min(lFirst + 255, pScene.mLabels.size())));
        // A run of one label gets an empty second row; otherwise C3dTextParam would write it as a
        // plain string and not as a list.
        C3dTextParam(b, lRun == 1 ? "LABELS" : "LABELS" + std::to_string(lRun), lRows.size() == 1 ? std::vector<std::string>{lRows[0], ""} : lRows, int(lWidth));
    }
    if (!pScene.mTimecode.empty()) {
        C3dBytes lCodes;
        lCodes.mType = pScene.mType;
        for (int c : pScene.mTimecode)
            lCodes.Word(c);
        C3dParam(b, "TIMECODES", 2, {int(pScene.mTimecode.size())}, lCodes.mBytes);
    }
    // The last record says so with an offset of 0.
    b.Byte(4);
    b.Byte(1);
    b.Text("LAST");
    b.Word(0);
    b.Byte(2);
    b.Byte(0);
    b.Word(0);
    b.Byte(0);
    // Blocks count from 1, and the data starts at the first block boundary at or after the end of
    // the parameters. With 900 bytes written, (900 + 511) / 512 + 1 = 3, and block 3 starts at
    // byte 1024.
    const size_t lDataBlock = (b.mBytes.size() + 511) / 512 + 1;
    b.PadTo((lDataBlock - 1) * 512);
    // The header was written before the length of the parameters was known, so its data block is
    // filled in now.
    b.SetWord(16, int(lDataBlock));
    for (int f = 1; f <= pScene.mFrames; ++f) {
        for (int p = 0; p < pScene.mPoints; ++p) {
            const bool lInvalid = f == 2 && p == 1;
            const double lXyz[3] = {double(p + 1), 10.0 * f, -(p + 2.0)};
            if (pScene.mFloat) {
                for (double v : lXyz)
                    b.Float(float(v));
                // The fourth float is negative for an invalid point. The integer form below sets
                // the top bit of its last byte instead.
                b.Float(lInvalid ? -1.0f : 0.0f);
            } else {
                // Coordinates are stored as steps of 0.5 in two's complement: -3 is -6 steps,
                // which the mask turns into 0xFFFA.
                for (double v : lXyz)
                    b.Word(int(std::lround(v / 0.5)) & 0xFFFF);
                b.Byte(0);
                b.Byte(lInvalid ? 0x80 : 0);
            }
        }
        // These values are not expected in a result. A reader that did not skip them would take
        // them for the points of the next frame.
        for (int a = 0; a < pScene.mAnalog; ++a)
            pScene.mFloat ? b.Float(777.0f) : b.Word(777);
    }
    return b.Save(pName);
}

struct C3dRead
{
    bool mOk = false;
    int mMarkers = 0, mFrameCount = 0;
    double mRate = 0.0;
    std::vector<KString> mNames;
    std::vector<std::vector<KPqxVector4>> mFrames;
    int mMap[3] = {};
};

// Goes through the calls in the order the file object needs: header, names, frames, end. The first
// failure returns what was read so far with mOk still false, so tests look at mOk before they use
// the frames.
C3dRead C3dReadAll(const std::string &pPath, bool pPrefix = true)
{
    C3dRead r;
    KPqxC3dFile lFile;
    KTime lStart;
    double lScale = 0.0;
    if (!lFile.Open(pPath.c_str(), "rb") || !lFile.ReadHeader(r.mMarkers, lStart, r.mFrameCount, r.mRate, lScale))
        return r;
    // ReadNames is handed a list that already has one entry for each marker the header gave.
    r.mNames.resize(size_t(r.mMarkers));
    if (!lFile.ReadNames(r.mNames, pPrefix))
        return r;
    // The axis map is taken after ReadNames has gone through the parameters, as X_SCREEN is one of
    // them.
    std::copy(lFile.mAxisMap, lFile.mAxisMap + 3, r.mMap);
    KTime lTime;
    int lNumber = 0;
    for (int f = 0; f < r.mFrameCount; ++f) {
        std::vector<KPqxVector4> lFrame;
        if (!lFile.ReadFrame(lFrame, r.mMarkers, lTime, lNumber, KTime(1), false))
            return r;
        r.mFrames.push_back(lFrame);
    }
    r.mOk = lFile.ReadEnd();
    return r;
}

std::string C3dName(const KString &p) { return std::string(p.BufferConst(), p.GetLen()); }

TEST(PqxC3dMotion, FramesInEveryProcessorTypeAndDataFormat)
{
    for (int lType : {1, 2, 3})
        for (bool lFloat : {true, false}) {
            SCOPED_TRACE(std::to_string(lType) + (lFloat ? " float" : " integer"));
            C3dScene lScene;
            lScene.mType = lType;
            lScene.mFloat = lFloat;
            // With analog values in both data formats, the second frame comes out right only if
            // they are skipped at the right size.
            lScene.mAnalog = 3;
            const C3dRead r = C3dReadAll(C3dSceneFile(lScene, "c3d_frames.c3d"));
            ASSERT_TRUE(r.mOk);
            EXPECT_EQ(r.mRate, 100.0);
            ASSERT_EQ(r.mFrames.size(), 2u);
            EXPECT_EQ(C3dName(r.mNames[0]), "A");
            EXPECT_EQ(C3dName(r.mNames[1]), "B");
            for (int f = 1; f <= 2; ++f)
                for (int p = 0; p < 2; ++p) {
                    // The first point of the first frame is (1, 10, -2) in the file and has to
                    // arrive as (-0.1, -0.2, 1.0). The fourth component is 1 for the one invalid
                    // point and 0 for the others.
                    const KPqxVector4 &s = r.mFrames[size_t(f - 1)][size_t(p)];
                    // Millimetres to centimetres, the default map giving (-x, z, y).
                    EXPECT_NEAR(s[0], -0.1 * (p + 1), 1e-6);
                    EXPECT_NEAR(s[1], -0.1 * (p + 2), 1e-6);
                    EXPECT_NEAR(s[2], 0.1 * 10 * f, 1e-6);
                    EXPECT_EQ(s[3], f == 2 && p == 1 ? 1.0 : 0.0);
                }
        }
}

TEST(PqxC3dMotion, ReadingCases)
{
    struct UnitRow
    {
        const char *mUnits;
        double mFactor;
    };
    // The factors lead to centimetres. The last row writes no UNITS parameter at all, and the
    // reader then takes millimetres.
    for (const UnitRow &lRow : {UnitRow{"m", 100.0}, UnitRow{"cm", 1.0}, UnitRow{"mm", 0.1}, UnitRow{"ft", 30.48},
                                UnitRow{"in", 2.54}, UnitRow{"", 0.1}}) {
        SCOPED_TRACE(lRow.mUnits);
        C3dScene lScene;
        lScene.mUnits = lRow.mUnits;
        const C3dRead r = C3dReadAll(C3dSceneFile(lScene, "c3d_units.c3d"));
        ASSERT_TRUE(r.mOk);
        // The first point has x = 1 in the file, so the value read is the factor itself with its
        // sign changed, -30.48 for feet.
        EXPECT_NEAR(r.mFrames[0][0][0], -1.0 * lRow.mFactor, 1e-9 * lRow.mFactor);
    }
    {
        C3dScene lScene;
        lScene.mXScreen = "+Y";
        const C3dRead r = C3dReadAll(C3dSceneFile(lScene, "c3d_axis.c3d"));
        ASSERT_TRUE(r.mOk);
        EXPECT_EQ(std::vector<int>(r.mMap, r.mMap + 3), (std::vector<int>{2, 3, 1}));
        // An axis name that is not known leaves the default map in place, and the file still
        // reads.
        lScene.mXScreen = "+Q";
        const C3dRead lIgnored = C3dReadAll(C3dSceneFile(lScene, "c3d_axis.c3d"));
        EXPECT_EQ(std::vector<int>(lIgnored.mMap, lIgnored.mMap + 3), (std::vector<int>{1, 3, 2}));
    }
    struct PrefixRow
    {
        bool mUses, mOption;
        const char *mName;
    };
    // The prefix is kept only when both the file and the option ask for it, and its colon then
    // becomes an underscore. In the other two rows the name starts after the colon.
    for (const PrefixRow &lRow : {PrefixRow{true, true, "Bob_LFHD"}, PrefixRow{false, true, "LFHD"},
                                  PrefixRow{true, false, "LFHD"}}) {
        C3dScene lScene;
        lScene.mPrefixes = lRow.mUses;
        lScene.mLabels = {"Bob:LFHD", "B"};
        const C3dRead r = C3dReadAll(C3dSceneFile(lScene, "c3d_prefix.c3d"), lRow.mOption);
        ASSERT_TRUE(r.mOk);
        EXPECT_EQ(C3dName(r.mNames[0]), lRow.mName);
    }
    // 300 labels need a second parameter for the last 45. With 255 labels the other 45 points have
    // none and are named by their index from 0 in four digits, so the last one is 0299.
    for (int lLabelCount : {300, 255}) {
        C3dScene lScene;
        lScene.mPoints = 300;
        lScene.mFrames = 1;
        lScene.mLabels.clear();
        for (int i = 0; i < lLabelCount; ++i)
            lScene.mLabels.push_back(std::string("M").append(std::to_string(i)));
        const C3dRead r = C3dReadAll(C3dSceneFile(lScene, "c3d_labels.c3d"));
        ASSERT_TRUE(r.mOk);
        EXPECT_EQ(C3dName(r.mNames[254]), "M254");
        EXPECT_EQ(C3dName(r.mNames[299]), lLabelCount == 300 ? "M299" : "0299");
    }
    {
        // A file without points is refused as a whole.
        C3dScene lScene;
        lScene.mPoints = 0;
        lScene.mLabels.clear();
        EXPECT_FALSE(C3dReadAll(C3dSceneFile(lScene, "c3d_empty.c3d")).mOk);
    }
}

TEST(PqxC3dMotion, TimecodeIsFoundAndThePositionRestored)
{
    C3dScene lScene;
    lScene.mTimecode = {1, 2, 3, 4};
    const std::string lPath = C3dSceneFile(lScene, "c3d_timecode.c3d");
    KPqxC3dFile lFile;
    int lMarkers = 0, lFrames = 0;
    KTime lStart;
    double lRate = 0.0, lScale = 0.0;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), "rb"));
    ASSERT_TRUE(lFile.ReadHeader(lMarkers, lStart, lFrames, lRate, lScale));
    // The timecode lies among the parameters that ReadNames still has to go through. ReadTimecode
    // must therefore return to this position, or the label records before it would be missed.
    const off_t lPosition = lFile.ReadPosition();
    int lParts[4] = {};
    ASSERT_TRUE(lFile.ReadTimecode(lParts));
    EXPECT_EQ(std::vector<int>(lParts, lParts + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(lFile.ReadPosition(), lPosition);
    std::vector<KString> lNames(2);
    ASSERT_TRUE(lFile.ReadNames(lNames, true));
    EXPECT_EQ(C3dName(lNames[1]), "B");
}

/// Writes markers over frames with the file object as the writer base drives it; the file's
/// bytes, or with the write flag asked for, that flag alone.
std::vector<uint8_t> C3dWriteScene(const std::string &pPath, const std::vector<KString> &pNames, int pFrames,
                                   double pScale, const std::vector<KPqxVector4> &pSamples, int *outOutOfRange = nullptr,
                                   bool *outOk = nullptr)
{
    // The counter of points out of range belongs to the caller and is handed to the file object on
    // construction; it may be null.
    KPqxC3dFile lFile(outOutOfRange);
    EXPECT_TRUE(lFile.Open(pPath.c_str(), "wb"));
    lFile.WriteHeader(int(pNames.size()), KTime(0), pFrames, 100.0, pScale);
    lFile.WriteNames(pNames);
    // Each frame gets the same samples, and the frame numbers start at 1.
    for (int f = 1; f <= pFrames; ++f)
        lFile.WriteFrame(pSamples.data(), int(pSamples.size()), KTime(0), f);
    lFile.WriteEnd();
    lFile.Close();
    if (outOk) {
        // A device that never ends is not read back.
        *outOk = lFile.WriteOk();
        return {};
    }
    return pqx_c3d_test::C3dFileBytes(pPath);
}

TEST(PqxC3dMotion, WrittenFilesReadBack)
{
    std::vector<KString> lNames;
    std::vector<KPqxVector4> lSamples;
    // 300 markers are more than one LABELS parameter can hold, so the writer has to split the
    // names too. Every seventh marker is occluded.
    for (int i = 0; i < 300; ++i) {
        lNames.push_back(KString(("Marker" + std::to_string(i)).c_str()));
        lSamples.push_back(KPqxVector4(0.5 * i, -1.25 * i, 3.0 + i, i % 7 == 0 ? 1.0 : 0.0));
    }
    // -1 writes floats and 1 writes integers. The largest coordinate, 1.25 x 299 = 373.75, takes
    // about 25,794 integer steps and stays inside a signed 16-bit word, so no point is lost to the
    // range.
    for (double lScale : {-1.0, 1.0}) {
        SCOPED_TRACE(lScale);
        const std::string lPath = testing::TempDir() + "c3d_written_scene.c3d";
        const std::vector<uint8_t> lBytes = C3dWriteScene(lPath, lNames, 50, lScale, lSamples);
        ASSERT_GE(lBytes.size(), 1024u);
        EXPECT_EQ(lBytes[0] | lBytes[1] << 8, 0x5002);
        EXPECT_EQ(lBytes[298] | lBytes[299] << 8, 12345);
        EXPECT_EQ(std::vector<uint8_t>(lBytes.begin() + 512, lBytes.begin() + 516),
                  (std::vector<uint8_t>{1, 0x50, 8, 85}));
        const int lDataBlock = lBytes[16] | lBytes[17] << 8;
        const C3dRead r = C3dReadAll(lPath);
        ASSERT_TRUE(r.mOk);
        EXPECT_EQ(r.mFrameCount, 50);
        EXPECT_EQ(r.mRate, 100.0);
        ASSERT_EQ(r.mNames.size(), 300u);
        EXPECT_EQ(C3dName(r.mNames[299]), "Marker299");
        // Integer data truncates toward zero: up to one step off.
        const double lTolerance = lScale < 0 ? 1e-5 : 0.014490029 + 1e-9;
        for (size_t i = 0; i < lSamples.size(); ++i)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(r.mFrames[49][i][c], lSamples[i][c], c == 3 ? 0.0 : (lScale < 0 ? lTolerance * std::max(1.0, std::fabs(lSamples[i][c])) : lTolerance))
                    << i << " " << c;
        // DATA_START holds the header's data start block.
        KPqxC3dFile lFile;
        int m = 0, n = 0;
        KTime s;
        double rate = 0, unit = 0;
        ASSERT_TRUE(lFile.Open(lPath.c_str(), "rb"));
        ASSERT_TRUE(lFile.ReadHeader(m, s, n, rate, unit));
        // Goes past the four bytes at the head of the parameter section, so that ReadRecord starts
        // at the first record.
        lFile.Skip(4);
        // Stays at -1 if the file has no DATA_START, which then fails the comparison after the
        // loop.
        int lFound = -1;
        while (KPqxC3dParameter *lRecord = lFile.ReadRecord()) {
            if (std::string(lRecord->mName) == "DATA_START")
                lFound = lRecord->mValue->GetInt32();
            KPqxC3dFreeRecord(lRecord);
        }
        EXPECT_EQ(lFound, lDataBlock);

        // The independent parser checks the layout and finds the same names and positions;
        // integer data truncates toward zero, up to one step (twice its half-step tolerance).
        const std::string lParsed = testing::TempDir() + "c3d_written_scene.expected";
        ASSERT_EQ(pqxsdk_2012_0::test::RunMotionScript("c3d_fixtures.py", {"parse", lPath}, lParsed), 0);
        const pqxsdk_2012_0::test::MarkerExpectation lScript = pqxsdk_2012_0::test::ReadMarkerExpectation(lParsed);
        ASSERT_TRUE(lScript.mRead);
        EXPECT_EQ(lScript.mFrames, 50);
        EXPECT_EQ(lScript.mRate, 100.0);
        EXPECT_EQ(lScript.mStart, 0.0);
        ASSERT_EQ(lScript.mNames.size(), 300u);
        for (size_t i = 0; i < lNames.size(); ++i)
            ASSERT_EQ(lScript.mNames[i], C3dName(lNames[i]));
        // One sample for each marker in each frame, 50 x 300 = 15000; a script that printed only
        // part of them would otherwise pass the loop.
        ASSERT_EQ(lScript.mSamples.size(), 50u * 300u);
        for (const auto &lSample : lScript.mSamples) {
            const KPqxVector4 &lWritten = lSamples[size_t(lSample.mMarker)];
            ASSERT_EQ(lSample.mOcclusion, lWritten[3]) << lSample.mMarker;
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(lSample.mValue[c], lWritten[c],
                            lScale < 0 ? 1e-5 * std::max(1.0, std::fabs(lWritten[c])) : 2 * lScript.mTolerance + 1e-9)
                    << lSample.mFrame << " " << lSample.mMarker << " " << c;
        }
    }
}

TEST(PqxC3dMotion, IntegerWordsAndOutOfRangePoints)
{
    const std::string lPath = testing::TempDir() + "c3d_integer.c3d";
    int lOutOfRange = 0;
    const std::vector<uint8_t> lBytes = C3dWriteScene(
        lPath, {KString("a"), KString("b")}, 1, 1.0, {KPqxVector4(1.0, 0, 0, 0), KPqxVector4(500.0, 0, 0, 0)}, &lOutOfRange);
    // The header's block number counts from 1, so one is taken off before it is turned into a byte
    // offset.
    const int lData = ((lBytes[16] | lBytes[17] << 8) - 1) * 512;
    // The x axis changes sign in the file, and 1 / 0.01449 is 69.01 steps, cut to 69.
    EXPECT_EQ(int16_t(lBytes[size_t(lData)] | lBytes[size_t(lData) + 1] << 8), -69);
    EXPECT_EQ(lBytes[size_t(lData) + 7], 0);
    // An integer point is 8 bytes: three words and two more bytes, of which the last marks it
    // invalid. 500 would need about 34,500 steps, more than the 32767 a signed word holds, so the
    // second point is marked and counted.
    EXPECT_EQ(lBytes[size_t(lData) + 8 + 7], 128);
    EXPECT_EQ(lOutOfRange, 1);
    bool lOk = true;
    C3dWriteScene("/dev/full", {KString("a")}, 3, -1.0, {KPqxVector4(1.0, 0, 0, 0)}, nullptr, &lOk);
    EXPECT_FALSE(lOk);
}

// Adds nothing to the fixture but a name of its own: GoogleTest does not allow TEST and TEST_F in
// one suite, and PqxC3dMotion is already used with TEST.
class PqxC3dMotionWriter : public pqxsdk_2012_0::test::MotionFixture
{
};

TEST_F(PqxC3dMotionWriter, FrameRangeCheck)
{
    MotionBaseExportOptionsFiller(*mSettings, nullptr);
    KPqxWriterC3d lWriter(*mManager, 0);
    lWriter.SetIOSettings(mSettings);
    EXPECT_TRUE(lWriter.SetWriteOptionDefaults());
    EXPECT_TRUE(mSettings->GetBoolProp(ExportKey("MotionC3DRealFormat").c_str(), false));
    struct RangeRow
    {
        double mStart;
        int mCount;
        bool mOk;
    };
    // At 100 frames per second, 655 seconds is frame 65500: 36 more frames reach 65536 and pass,
    // 37 go over it. A start at 655.36 is already at the limit, and an empty range or a negative
    // start is refused as well.
    for (const RangeRow &lRow : {RangeRow{0.0, 1000, true}, RangeRow{655.36, 1, false}, RangeRow{655.0, 36, true},
                                 RangeRow{655.0, 37, false}, RangeRow{0.0, 0, false}, RangeRow{-1.0, 5, false}}) {
        KTime lStart;
        lStart.SetSeconds(lRow.mStart);
        mSettings->SetTimeProp(ExportKey("MotionStart").c_str(), lStart);
        mSettings->SetIntProp(ExportKey("MotionFrameCount").c_str(), lRow.mCount);
        mSettings->SetDoubleProp(ExportKey("MotionFrameRate").c_str(), 100.0);
        EXPECT_EQ(lWriter.PreprocessScene(*mScene), lRow.mOk) << lRow.mStart << " " << lRow.mCount;
        if (!lRow.mOk) {
            EXPECT_EQ(lWriter.GetLastErrorID(), 6);
            EXPECT_STREQ(lWriter.GetLastErrorString(), "Vicon C3D only support frame range [0, 65536]");
        }
    }
}

} // namespace pqx_c3d_motion_test

namespace pqx_c3d_motion_test {

TEST_F(PqxC3dMotionWriter, ReaderAddsTheTimecodeAndRefusesAFileWithoutPoints)
{
    MotionBaseImportOptionsFiller(*mSettings, nullptr);
    const Owned<KPqxReader> lReader(cPqxUnregisteredReaders[5].mCreate(*mManager, *mImporter, 0, 0));
    // The reader is picked by its place in the table, so this check shows at once when the entries
    // have been moved.
    ASSERT_NE(dynamic_cast<KPqxReaderC3d *>(lReader.get()), nullptr);
    C3dScene lScene;
    lScene.mTimecode = {1, 2, 3, 4};
    ASSERT_TRUE(lReader->FileOpen(C3dSceneFile(lScene, "c3d_reader_timecode.c3d").c_str()));
    ASSERT_TRUE(lReader->GetReadOptions(true));
    KTime lExpected;
    lExpected.SetTime(1, 2, 3, 4, 0, 0);
    KTime lFirst;
    // The file's first frame is number 1, which at 100 frames per second lies at 0.01 seconds. The
    // start option has to be that time with the timecode added.
    lFirst.SetSeconds(1.0 / 100.0);
    EXPECT_EQ(mSettings->GetTimeProp(ImportKey("MotionStart").c_str(), KTime(0)).Get(), lFirst.Get() + lExpected.Get());
    EXPECT_TRUE(mSettings->GetBoolProp(ImportKey("MotionActorPrefix").c_str(), false));
    EXPECT_TRUE(lReader->Read(mScene));
    // The same reader opens the second file below, so the first one is closed here.
    lReader->FileClose();

    C3dScene lEmpty;
    lEmpty.mPoints = 0;
    lEmpty.mLabels.clear();
    ASSERT_TRUE(lReader->FileOpen(C3dSceneFile(lEmpty, "c3d_reader_empty.c3d").c_str()));
    // The file opens and the refusal comes from reading the options, without an error being set.
    EXPECT_FALSE(lReader->GetReadOptions(true));
    EXPECT_EQ(lReader->GetLastErrorID(), 0);
}

} // namespace pqx_c3d_motion_test

namespace pqx_c3d_motion_test {

TEST_F(PqxC3dMotionWriter, FilesOfTheIndependentScriptReadIntoAScene)
{
    MotionBaseImportOptionsFiller(*mSettings, nullptr);
    // One number for each file's processor type and data format, used at the end to show that the
    // seeds covered all of them.
    std::vector<int> lKinds;
    for (int lSeed = 0; lSeed < 100; ++lSeed) {
        SCOPED_TRACE("seed " + std::to_string(lSeed));
        ASSERT_EQ(pqxsdk_2012_0::test::RunMotionScript("c3d_fixtures.py", {"write", mFolder.string(), std::to_string(lSeed)}), 0);
        const std::string lBase = PathOf("c3d_" + std::to_string(lSeed));
        const pqxsdk_2012_0::test::MarkerExpectation lExpected =
            pqxsdk_2012_0::test::ReadMarkerExpectation(lBase + ".expected");
        ASSERT_TRUE(lExpected.mRead);
        const std::vector<uint8_t> lBytes = pqx_c3d_test::C3dFileBytes(lBase + ".c3d");
        // The processor byte is 84, 85 or 86. Doubling it leaves the lowest bit for the format, 1
        // for floats, which the script gives a tolerance of 0: Intel files give 168 or 169.
        lKinds.push_back(lBytes.at(515) * 2 + (lExpected.mTolerance == 0.0 ? 1 : 0));

        // Each seed gets its own scene, so the reference node found below comes from this file and
        // not from an earlier one.
        KPqxScene *lScene = KPqxScene::Create(mManager, ("c3d scene " + std::to_string(lSeed)).c_str());
        const Owned<KPqxReader> lReader(cPqxUnregisteredReaders[5].mCreate(*mManager, *mImporter, 0, 0));
        ASSERT_TRUE(lReader->FileOpen((lBase + ".c3d").c_str()));
        ASSERT_TRUE(lReader->GetReadOptions(true));
        KTime lStart;
        lStart.SetSeconds(lExpected.mStart);
        if (!lExpected.mTimecode.empty()) {
            KTime lTimecode;
            lTimecode.SetTime(lExpected.mTimecode[0], lExpected.mTimecode[1], lExpected.mTimecode[2],
                              lExpected.mTimecode[3], 0, 0);
            // The timecode is added to the time of the first frame; a file without one starts at
            // that time alone.
            lStart = lStart + lTimecode;
        }
        EXPECT_EQ(mSettings->GetTimeProp(ImportKey("MotionStart").c_str(), KTime(0)).Get(), lStart.Get());
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        lReader->FileClose();
        KPqxNode *lReference = lScene->GetRootNode()->FindChild("C3D:optical", true);
        ASSERT_NE(lReference, nullptr);
        ASSERT_EQ(lReference->GetChildCount(), lExpected.mMarkers);
        // Children are taken by index further down, so their order has to be that of the markers
        // in the file.
        for (int m = 0; m < lExpected.mMarkers; ++m)
            ASSERT_EQ(std::string(lReference->GetChild(m)->GetName()), lExpected.mNames[size_t(m)]) << m;
        for (const auto &lSample : lExpected.mSamples) {
            KPqxNode *lNode = lReference->GetChild(lSample.mMarker);
            KFCurve *lOcclusion = pqxsdk_2012_0::test::MarkerFileCurve(lNode, 3);
            // There must be one occlusion key for each frame, as the frame number is used as the
            // key index below.
            ASSERT_EQ(lOcclusion->GetKeyCount(), lExpected.mFrames);
            ASSERT_EQ(lOcclusion->GetKeyValue(lSample.mFrame), float(lSample.mOcclusion))
                << lSample.mFrame << " " << lSample.mMarker;
            // Times are compared exactly: the start and a whole number of frame periods, with no
            // rounding allowed to build up over the frames.
            EXPECT_EQ(lOcclusion->GetKeyTime(lSample.mFrame).Get(),
                      (lStart + mSettings->GetImportMotionInfo().GetFramePeriod() * lSample.mFrame).Get());
            // The position of an occluded marker is not compared, only its occlusion value and key
            // time above.
            if (lSample.mOcclusion != 0.0)
                continue;
            for (int c = 0; c < 3; ++c) {
                const double lValue = lSample.mValue[c];
                // Integer files bring the tolerance of their step size from the script, with a
                // small share of the value added for float rounding. Float files are held to a
                // relative 1e-5, with 1 as the smallest base.
                const double lTolerance = lExpected.mTolerance > 0.0 ? lExpected.mTolerance + 1e-6 * std::fabs(lValue)
                                                                     : 1e-5 * std::max(1.0, std::fabs(lValue));
                ASSERT_NEAR(pqxsdk_2012_0::test::MarkerFileCurve(lNode, c)->GetKeyValue(lSample.mFrame), lValue, lTolerance)
                    << lSample.mFrame << " " << lSample.mMarker << " " << c;
            }
        }
    }
    // Every processor type appears with both data formats.
    std::sort(lKinds.begin(), lKinds.end());
    // std::unique removes only equal neighbours, so the sort before it is needed for a true count.
    lKinds.erase(std::unique(lKinds.begin(), lKinds.end()), lKinds.end());
    // Three processor types with two formats each. A change to the script's random choices could
    // leave one out of the 100 seeds and fail here.
    EXPECT_EQ(lKinds.size(), 6u);
}

} // namespace pqx_c3d_motion_test
