// Reading and evaluating cache channels: reads outside a channel's range, counts that differ
// from the stored one, previous, next, linear and cubic evaluation of every array type, a grid
// the data files do not follow, doubled channel names, and a cache written by an independent
// script.
#include "VxCacheAccessorFixture.h"
#include "iff/VLIB/vxIffTag.h"
#include "vxCache/vxCacheDescription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vxaccessortest;

namespace {

// Checks what a cache read from disk returns at, between and outside its stored times. The helpers
// compute one set of sample values by formula, write them as a per-frame cache and rebuild them as
// raw bytes, so a test can compare whole buffers. Reading tests first write the description and
// data files, by accessor, by hand or by an outside script, and then open them with a fresh
// accessor. The sample times, base values and scalar offsets here feed both the writer and the
// expected results, so they must change together.
constexpr int kVxEvalTimes[4] = {0, 1000, 2000, 3000};
// Scalar 0 of each sample; the values rise, fall and rise again, so neighbouring samples differ
// clearly in each mode.
constexpr double kVxEvalBase[4] = {0.0, 10.0, 3.0, 20.0};
// Whole numbers for the int32 channel; with the offset of 1 per scalar they convert without loss.
constexpr double kVxEvalIntBase[4] = {0.0, 3.0, 9.0, 1.0};

/// Scalar k of sample j of a channel of the type (two elements per sample).
double VxEvalScalar(int pType, int pSample, size_t pScalar)
{
    // Sample 1, scalar 1 is 10.5 for a floating type and 4 for type 4.
    return (pType == 4 ? kVxEvalIntBase : kVxEvalBase)[pSample] + double(pScalar) * (pType == 4 ? 1.0 : 0.5);
}

// Scalars in a two-element sample: types 3 and 6 have three per element, which makes 6, and the
// others one, which makes 2.
size_t VxEvalScalars(int pType)
{
    return pType == 3 || pType == 6 ? 6 : 2;
}

// Bytes per scalar: 8 for the double types 2 and 3, 4 for int32 and the float types.
size_t VxEvalScalarSize(int pType)
{
    return pType == 2 || pType == 3 ? 8 : 4;
}

// Builds a sample in the memory layout the accessor takes and returns, so one vector serves as
// input and as expected output. Type 3, for example, gives 6 scalars of 8 bytes, 48 in all.
std::vector<unsigned char> VxEvalSample(int pType, int pSample)
{
    std::vector<unsigned char> lBytes(VxEvalScalars(pType) * VxEvalScalarSize(pType));
    for (size_t lScalar = 0; lScalar < VxEvalScalars(pType); ++lScalar) {
        const double lValue = VxEvalScalar(pType, pSample, lScalar);
        if (pType == 2 || pType == 3)
            reinterpret_cast<double *>(lBytes.data())[lScalar] = lValue;
        else if (pType == 4)
            reinterpret_cast<int32_t *>(lBytes.data())[lScalar] = int32_t(lValue);
        else
            reinterpret_cast<float *>(lBytes.data())[lScalar] = float(lValue);
    }
    return lBytes;
}

// Widens a scalar to double. Both int32 and float fit in a double exactly, so results can be
// compared without a tolerance.
double VxEvalRead(int pType, const std::vector<unsigned char> &pBytes, size_t pScalar)
{
    if (pType == 2 || pType == 3)
        return reinterpret_cast<const double *>(pBytes.data())[pScalar];
    if (pType == 4)
        return reinterpret_cast<const int32_t *>(pBytes.data())[pScalar];
    return reinterpret_cast<const float *>(pBytes.data())[pScalar];
}

/// A per-frame cache "ev" with one channel "t<type>" per array type, two elements per sample at
/// the four times.
void VxEvalWrite(const VxScratchFolder &pFolder)
{
    // Cache type 2 keeps one data file per frame, so the four times end up in four files.
    AccessorPtr lAccessor = WritingAccessor(pFolder, "ev", 2);
    for (int lType = 2; lType <= 6; ++lType) {
        int lIndex = 0;
        // Room for one digit only, which is enough for types 2 to 6.
        const char lName[3] = {'t', char('0' + lType), '\0'};
        ASSERT_TRUE(lAccessor->addChannel(Text(lName), Text("i"), lType, lIndex));
    }
    for (int lSample = 0; lSample < 4; ++lSample) {
        // Data goes into the frame that is open, so each time needs beginFrame before its channels
        // and endFrame after them.
        ASSERT_TRUE(lAccessor->beginFrame(kVxEvalTimes[lSample]));
        for (int lType = 2; lType <= 6; ++lType) {
            std::vector<unsigned char> lBytes = VxEvalSample(lType, lSample);
            // Channels were added from type 2 upwards, so type t has index t - 2.
            ASSERT_TRUE(lAccessor->addChannelData(lType - 2, kVxEvalTimes[lSample], lBytes.data(), 2));
        }
        ASSERT_TRUE(lAccessor->endFrame());
    }
    // Comes after the frames, when the channels have their full time ranges; the reader finds the
    // channels through this description.
    ASSERT_TRUE(lAccessor->writeDescription());
}

// Cubic through pA at pU = 0 and pB at pU = 1, with pP0 and pP3 as the outer neighbours. Real sets
// the precision of every step. The test compares results exactly, so regrouping the terms could
// change the last bits and fail it.
template <typename Real>
Real VxEvalCatmullRom(Real pP0, Real pA, Real pB, Real pP3, Real pU)
{
    return Real(0.5) * (Real(2) * pA + (pB - pP0) * pU + (Real(2) * pP0 - Real(5) * pA + Real(4) * pB - pP3) * pU * pU +
                        (Real(3) * pA - pP0 - Real(3) * pB + pP3) * pU * pU * pU);
}

} // namespace

TEST(VxCacheAccessor, ReadsAndEvaluatesByMode)
{
    VxScratchFolder lFolder;
    VxEvalWrite(lFolder);
    AccessorPtr lAccessor = ReadingAccessor(lFolder, "ev");
    ASSERT_TRUE(lAccessor);
    ASSERT_EQ(lAccessor->channelCount(), 5);
    for (int lType = 2; lType <= 6; ++lType) {
        SCOPED_TRACE(lType);
        const int lIndex = lType - 2;
        std::vector<unsigned char> lBytes(VxEvalScalars(lType) * VxEvalScalarSize(lType));
        // Points at the byte vector, so a successful read or evaluation fills lBytes, which the
        // checks compare whole.
        void *lBuffer = lBytes.data();
        // Starts at a value no sample has, so the 0 checked below must have been written by the
        // failed read.
        uint32_t lCount = 9;
        // Before the start a read fails, while every mode but none evaluates to the first sample.
        EXPECT_FALSE(lAccessor->readChannelData(lIndex, -100, 2, lBuffer, lCount));
        EXPECT_EQ(lCount, 0u);
        // Modes in order: 0 none, 1 previous, 2 next, 3 linear, 4 cubic.
        for (int lMode = 0; lMode <= 4; ++lMode) {
            ASSERT_TRUE(lAccessor->setChannelInterpolation(lIndex, lMode));
            EXPECT_EQ(lAccessor->evaluateChannel(lIndex, -100, 2, lBuffer, lCount), lMode != 0) << lMode;
            if (lMode != 0) {
                EXPECT_EQ(lBytes, VxEvalSample(lType, 0)) << lMode;
            }
        }
        // Another count than the stored one fails and tells the stored count.
        EXPECT_FALSE(lAccessor->readChannelData(lIndex, 1000, 5, lBuffer, lCount));
        EXPECT_EQ(lCount, 2u);
        // Asks again with the count the failed read reported, which now matches the stored 2.
        EXPECT_TRUE(lAccessor->readChannelData(lIndex, 1000, lCount, lBuffer, lCount));
        EXPECT_EQ(lBytes, VxEvalSample(lType, 1));
        uint32_t lStored = 0;
        // 1500 lies between two samples, yet a count is still found.
        EXPECT_TRUE(lAccessor->elementCount(lIndex, 1500, lStored));
        EXPECT_EQ(lStored, 2u);

        const struct
        {
            int mode;
            int time;
            // Previous at 1500 picks the sample at 1000 and next the one at 2000. Past the end,
            // previous stays on the last sample; at 2999, next is already the one at 3000.
            int sample;
        } lPicks[] = {{1, 1500, 1}, {2, 1500, 2}, {1, 9000, 3}, {2, 2999, 3}};
        for (const auto &lPick : lPicks) {
            ASSERT_TRUE(lAccessor->setChannelInterpolation(lIndex, lPick.mode));
            ASSERT_TRUE(lAccessor->evaluateChannel(lIndex, lPick.time, 2, lBuffer, lCount));
            EXPECT_EQ(lBytes, VxEvalSample(lType, lPick.sample)) << lPick.mode << " " << lPick.time;
        }

        // Linear: halfway between 0 and 10 is 5; a quarter of the way from 0 to 3 truncates to 0.
        ASSERT_TRUE(lAccessor->setChannelInterpolation(lIndex, 3));
        ASSERT_TRUE(lAccessor->evaluateChannel(lIndex, lType == 4 ? 250 : 500, 2, lBuffer, lCount));
        EXPECT_EQ(lCount, 2u);
        EXPECT_EQ(VxEvalRead(lType, lBytes, 0), lType == 4 ? 0.0 : 5.0);

        // Cubic between the first two samples (the first stands in for the one before) and
        // between the middle two.
        ASSERT_TRUE(lAccessor->setChannelInterpolation(lIndex, 4));
        const struct
        {
            int time;
            // Sample indexes of the four cubic inputs, with the time falling between previous and
            // next.
            int before, previous, next, after;
        } lSpans[] = {{300, 0, 0, 1, 2}, {1700, 0, 1, 2, 3}};
        for (const auto &lSpan : lSpans) {
            ASSERT_TRUE(lAccessor->evaluateChannel(lIndex, lSpan.time, 2, lBuffer, lCount));
            // Samples are 1000 apart, so the two spans give 0.3 and 0.7.
            const double lU = double(lSpan.time - kVxEvalTimes[lSpan.previous]) / 1000.0;
            for (size_t lScalar = 0; lScalar < VxEvalScalars(lType); ++lScalar) {
                const double lP0 = VxEvalScalar(lType, lSpan.before, lScalar);
                const double lA = VxEvalScalar(lType, lSpan.previous, lScalar);
                const double lB = VxEvalScalar(lType, lSpan.next, lScalar);
                const double lP3 = VxEvalScalar(lType, lSpan.after, lScalar);
                double lExpected = 0.0;
                // The expected value is computed in the channel's own precision: double for types
                // 2 and 3, float for the rest, with int32 results cut towards zero. For scalar 0
                // at 1700 the double result is about 3.8715 (inputs 0, 10, 3, 20), while the int32
                // inputs 0, 3, 9, 1 give about 8.13 and so 8.
                if (lType == 2 || lType == 3)
                    lExpected = VxEvalCatmullRom(lP0, lA, lB, lP3, lU);
                else if (lType == 4)
                    lExpected = double(int32_t(
                        VxEvalCatmullRom(float(lP0), float(lA), float(lB), float(lP3), float(lU))));
                else
                    lExpected = VxEvalCatmullRom(float(lP0), float(lA), float(lB), float(lP3), float(lU));
                EXPECT_EQ(VxEvalRead(lType, lBytes, lScalar), lExpected) << lSpan.time << " " << lScalar;
            }
        }
        // The mode is still cubic here, but at a stored time the result is the sample itself.
        EXPECT_TRUE(lAccessor->readOrEvaluate(lIndex, 2000, 2, lBuffer, lCount));
        EXPECT_EQ(lBytes, VxEvalSample(lType, 2));
    }
}

TEST(VxCacheAccessor, AGridTheFilesDoNotHoldTurnsIrregular)
{
    VxScratchFolder lFolder;
    VxEvalWrite(lFolder);
    // Frame 8 is time 2000 at 250 per frame. The description was written earlier and still
    // promises a sample there.
    std::filesystem::remove(lFolder / "evFrame8.mc");
    AccessorPtr lAccessor = ReadingAccessor(lFolder, "ev");
    ASSERT_TRUE(lAccessor);
    // Opening trusts the description, so the gap is not noticed yet.
    ASSERT_TRUE(lAccessor->isChannelRegular(0));
    ASSERT_TRUE(lAccessor->setChannelInterpolation(0, 3));
    double lValues[2] = {};
    void *lBuffer = lValues;
    uint32_t lCount = 0;
    // This evaluation needs the sample at 2000, finds it gone and drops the regular grid for the
    // three times that exist: 0, 1000 and 3000.
    ASSERT_TRUE(lAccessor->evaluateChannel(0, 1500, 2, lBuffer, lCount));
    EXPECT_FALSE(lAccessor->isChannelRegular(0));
    EXPECT_EQ(lAccessor->channelSampleCount(0), 3);
    // 1500 is now a quarter of the way from 1000 to 3000, which gives 12.5.
    EXPECT_DOUBLE_EQ(lValues[0], 0.75 * 10.0 + 0.25 * 20.0);
}

TEST(VxCacheAccessor, DescriptionWithADoubledNameKeepsTheFirst)
{
    VxScratchFolder lFolder;
    pqxsdk_2012_0::vxCacheDescription lDescription(Text(lFolder / "dup.xml"));
    lDescription.setCacheType(2);
    lDescription.addExtra(Text("note"));
    // After the interpretation come sampling type (0 regular, 1 irregular), rate, start and end.
    // The two entries differ in type and interpretation, so the checks below can tell which one
    // was kept.
    lDescription.addChannel(Text("dup"), 5, Text("first"), 0, 250, 0, 500);
    lDescription.addChannel(Text("dup"), 3, Text("second"), 1, 0, 0, 0);
    ASSERT_TRUE(lDescription.write());
    AccessorPtr lAccessor = ReadingAccessor(lFolder, "dup");
    ASSERT_TRUE(lAccessor);
    ASSERT_EQ(lAccessor->channelCount(), 1);
    int lType = 0;
    vxUtil::WString lText;
    EXPECT_TRUE(lAccessor->channelDataType(0, lType));
    EXPECT_EQ(lType, 5);
    EXPECT_TRUE(lAccessor->channelInterpretation(0, lText));
    EXPECT_EQ(Narrow(lText), "first");
    ASSERT_EQ(lAccessor->extraCount(), 1);
    lAccessor->extra(0, lText);
    EXPECT_EQ(Narrow(lText), "note");

    AccessorPtr lUnreadable(new vxCacheFileAccessor);
    EXPECT_FALSE(lUnreadable->openForRead(Text("absent"), Text(FolderText(lFolder))));
    vxUtil::WString lKept;
    // A failed open still keeps the base name it was given, but adds no channels.
    lUnreadable->baseName(lKept);
    EXPECT_EQ(Narrow(lKept), "absent");
    EXPECT_EQ(lUnreadable->channelCount(), 0);
}

TEST(VxCacheAccessor, ReadsACacheWrittenByAnIndependentScript)
{
    VxScratchFolder lFolder;
    // PQX_CACHE_WRITER must be a script path defined by the build. The script writes the cache
    // into the folder and prints the expected values, which the shell sends to values.txt.
    const std::string lCommand =
        std::string("python3 '") + PQX_CACHE_WRITER + "' '" + lFolder.mPath.string() + "' > '" + (lFolder / "values.txt") + "'";
    ASSERT_EQ(std::system(lCommand.c_str()), 0);
    FILE *lValues = std::fopen((lFolder / "values.txt").c_str(), "r");
    ASSERT_NE(lValues, nullptr);
    AccessorPtr lAccessor = ReadingAccessor(lFolder, "script");
    ASSERT_TRUE(lAccessor);
    int lTime = 0;
    int lCountRead = 0;
    int lSeen = 0;
    // Each record is a time and an element count followed by three floats per element. The loop
    // ends at the first thing that is not such a pair, so the count of records checked after it
    // catches output that is empty or cut short.
    while (std::fscanf(lValues, "%d %d", &lTime, &lCountRead) == 2) {
        std::vector<float> lExpected(size_t(lCountRead) * 3);
        for (float &lValue : lExpected)
            ASSERT_EQ(std::fscanf(lValues, "%f", &lValue), 1);
        std::vector<float> lRead(lExpected.size());
        void *lBuffer = lRead.data();
        uint32_t lCount = 0;
        ASSERT_TRUE(lAccessor->readChannelData(0, lTime, uint32_t(lCountRead), lBuffer, lCount)) << lTime;
        EXPECT_EQ(lRead, lExpected) << lTime;
        ++lSeen;
    }
    std::fclose(lValues);
    EXPECT_EQ(lSeen, 3);
    EXPECT_EQ(lAccessor->channelSampleCount(0), 3);
}

TEST(VxCacheAccessor, AStoredCountItsArrayCannotHoldFailsTheRead)
{
    VxScratchFolder lFolder;
    pqxsdk_2012_0::vxCacheDescription lDescription(Text(lFolder / "big.xml"));
    lDescription.setCacheType(2);
    lDescription.addChannel(Text("f"), 5, Text("i"), 0, 250, 0, 0);
    ASSERT_TRUE(lDescription.write());
    {
        // The inner scope ends the writer's life before the reader opens the same file.
        vxCacheFileIffIO lFile(vxCacheFileIO::ModeWrite);
        ASSERT_TRUE(lFile.open(Text(lFolder / "bigFrame0.mc")));
        ASSERT_TRUE(lFile.writeHeader(Text("0.1"), 0, 0));
        ASSERT_EQ(lFile.beginTimeBlock(), 0);
        ASSERT_TRUE(lFile.writeChannelName(Text("f")));
        uint8_t lCount[4];
        // Claims 2147483647 elements, although the array chunk below has 8 bytes, room for two
        // floats.
        pqxsdk_2012_0::vxIffPut32(0x7fffffffu, lCount);
        const uint8_t lFloats[8] = {};
        ASSERT_EQ(lFile.iff().writeChunk(pqxsdk_2012_0::vxIffTagOf("SIZE"), 4, lCount), 0);
        ASSERT_EQ(lFile.iff().writeChunk(pqxsdk_2012_0::vxIffTagOf("FBCA"), 8, lFloats), 0);
        ASSERT_EQ(lFile.endTimeBlock(), 0);
    }
    AccessorPtr lAccessor = ReadingAccessor(lFolder, "big");
    ASSERT_TRUE(lAccessor);
    float lValues[2] = {};
    void *lBuffer = lValues;
    uint32_t lCount = 5;
    // The count is not reported: the array that follows holds two floats, not the stored count.
    EXPECT_FALSE(lAccessor->readChannelData(0, 0, 2, lBuffer, lCount));
    EXPECT_EQ(lCount, 0u);
    // Asking for exactly the stored count must fail too; otherwise nearly 8 GiB would be due in a
    // buffer of two floats.
    EXPECT_FALSE(lAccessor->readChannelData(0, 0, 0x7fffffffu, lBuffer, lCount));
    uint32_t lStored = 0;
    EXPECT_FALSE(lAccessor->elementCount(0, 0, lStored));
}
