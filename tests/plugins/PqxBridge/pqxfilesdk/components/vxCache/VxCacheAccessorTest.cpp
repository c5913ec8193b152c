// The cache accessor: data file names, writing caches of both types and reading them back
// (checked against iff_fixtures.py), listing frame files, the files of a cache, indexes out of
// range, a missing I/O, the reference count and a full device.
#include "VxCacheAccessorFixture.h"
#include "VxIffParse.h"
#include "vxCache/vxCacheDescription.h"
#include "iff/VLIB/vxFileSystem.h"
#include "iff/VLIB/vxFileTransportFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vxaccessortest;

namespace {

// Takes the accessor through its whole life on disk: naming files, writing one-file and per-frame
// caches, reading them back, listing their files and refusing bad calls. One helper writes a
// ten-frame cache from values computed by frame number, and the tests recompute those values to
// check both the accessor's reads and the chunks an independent parser prints. Writing follows a
// fixed order: add channels, then begin, fill and end each frame, then write the description that
// a reader opens first.
std::string VxAccFileText(const std::string &pPath)
{
    std::ifstream lIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(lIn), {});
}

/// Big-endian hex of the numbers, as the parser prints chunk data.
template <typename Number>
std::string VxAccHex(const std::vector<Number> &pNumbers)
{
    // Digits are lower case, because the text is searched for as it stands in the parser's output.
    static const char kDigits[] = "0123456789abcdef";
    std::string lHex;
    for (Number lNumber : pNumbers) {
        unsigned char lBytes[sizeof(Number)];
        // Copies the bits of the number, so doubles are compared by exact representation and not
        // by printed value.
        std::memcpy(lBytes, &lNumber, sizeof lBytes);
        // Walks from the last byte to the first, which gives big-endian text on a little-endian
        // host: int32 250 becomes 000000fa. The test and decrement in one step let an unsigned
        // index stop after 0.
        for (size_t lIndex = sizeof lBytes; lIndex-- > 0;) {
            lHex += kDigits[lBytes[lIndex] >> 4];
            lHex += kDigits[lBytes[lIndex] & 15];
        }
    }
    return lHex;
}

// 1000 points of three doubles. Steps of 0.125 are exact in binary, so equality checks hold. A
// frame spans 1000 f - 7 to 1000 f + 367.875, so no two frames share a value; index 8 of frame 2
// is 1994.
std::vector<double> VxAccPoints(int pFrame)
{
    std::vector<double> lPoints(3000);
    for (size_t lIndex = 0; lIndex < lPoints.size(); ++lIndex)
        lPoints[lIndex] = pFrame * 1000.0 + double(lIndex) * 0.125 - 7.0;
    return lPoints;
}

// Four labels that differ from frame to frame, so a chunk found in a file of many frames can
// belong to one frame only. Frame 2 gives 2, -2, 123456789 and 14.
std::vector<int32_t> VxAccIds(int pFrame)
{
    return {pFrame, -pFrame, 123456789, pFrame * 7};
}

/// Writes "points" (every frame) and "ids" (irregular, every other frame) over 10 frames.
void VxAccWriteCache(const VxScratchFolder &pFolder, int pType)
{
    // Filled for both cache types, but needed only for the one-file cache, whose data file stays
    // open across frames.
    vxCacheFileIffIO *lIO = nullptr;
    AccessorPtr lAccessor = WritingAccessor(pFolder, "anim", pType, &lIO);
    int lPoints = 0;
    int lIds = 0;
    ASSERT_TRUE(lAccessor->addChannel(Text("points"), Text("positions"), 3, lPoints));
    ASSERT_TRUE(lAccessor->addChannel(Text("ids"), Text("labels"), 4, lIds));
    // Sampling type 1 is irregular, which lets the channel skip frames.
    ASSERT_TRUE(lAccessor->setChannelSamplingType(lIds, 1));
    for (int lFrame = 0; lFrame < 10; ++lFrame) {
        const int lTime = lFrame * 250;
        std::vector<double> lValues = VxAccPoints(lFrame);
        std::vector<int32_t> lLabels = VxAccIds(lFrame);
        ASSERT_TRUE(lAccessor->beginFrame(lTime));
        ASSERT_TRUE(lAccessor->addChannelData(lPoints, lTime, lValues.data(), 1000));
        // Frames 0, 2, 4, 6 and 8 get labels, five samples in all.
        if (lFrame % 2 == 0) {
            ASSERT_TRUE(lAccessor->addChannelData(lIds, lTime, lLabels.data(), 4));
        }
        ASSERT_TRUE(lAccessor->endFrame());
    }
    // In a one-file cache, endFrame leaves the file open for the next frame, so it is closed here
    // before anyone reads it.
    if (pType == 1)
        lIO->close();
    ASSERT_TRUE(lAccessor->writeDescription());
}

/// Counts how often the watched name is asked for; makes no transports itself.
class VxAccCountingFactory : public vxUtil::FileTransportFactory
{
public:
    // Static, so a test can set the name and reset the count without going through the registered
    // object. Names are compared whole, including a trailing slash.
    static inline std::string sWatched;
    static inline int sCount = 0;
    vxUtil::FileTransport *create(const vxUtil::WString &pName) override
    {
        if (Narrow(pName) == sWatched)
            ++sCount;
        return nullptr;
    }
};

} // namespace

TEST(VxCacheAccessor, FileNamesOfTimes)
{
    AccessorPtr lAccessor(new vxCacheFileAccessor);
    lAccessor->setDirectory(Text("/c/"));
    lAccessor->setBaseName(Text("b"));
    const struct
    {
        int time;
        const char *name;
    } lCases[] = {{0, "/c/bFrame0.mc"},    {500, "/c/bFrame2.mc"},     {510, "/c/bFrame2Tick10.mc"},
                  {750, "/c/bFrame3.mc"},  {-250, "/c/bFrame-1.mc"},   {-260, "/c/bFrame-2Tick240.mc"},
                  {-1, "/c/bFrame-1Tick249.mc"}};
    for (const auto &lCase : lCases)
        EXPECT_EQ(Narrow(lAccessor->frameFileName(lCase.time)), lCase.name) << lCase.time;
    EXPECT_EQ(Narrow(lAccessor->oneFileName()), "/c/b.mc");
    EXPECT_EQ(Narrow(vxCacheFileAccessor::descriptionFileName(Text("/c/"), Text("b"))), "/c/b.xml");
    // A time per frame of 0 or less is refused, so names never divide by it.
    lAccessor->setTimePerFrame(0);
    lAccessor->setTimePerFrame(-5);
    EXPECT_EQ(lAccessor->timePerFrame(), 250);
    lAccessor->setTimePerFrame(100);
    // At 100 per frame, -260 rounds down to frame -3, which starts at -300 and leaves tick 40.
    EXPECT_EQ(Narrow(lAccessor->frameFileName(-260)), "/c/bFrame-3Tick40.mc");
}

TEST(VxCacheAccessor, WrittenCachesReadBackExactlyInBothTypes)
{
    for (int lType : {1, 2}) {
        SCOPED_TRACE(lType);
        VxScratchFolder lFolder;
        VxAccWriteCache(lFolder, lType);
        const std::string lXml = VxAccFileText(lFolder / "anim.xml");
        // The range ends at 2250, the last points sample (9 * 250), although ids ends at 2000.
        for (const char *lPart : {"Version=\"2.0\"", "Range=\"0-2250\"", "TimePerFrame=\"250\"",
                                  "ChannelName=\"points\"", "ChannelName=\"ids\"", "SamplingType=\"Irregular\""})
            EXPECT_NE(lXml.find(lPart), std::string::npos) << lPart << "\n" << lXml;

        AccessorPtr lAccessor = ReadingAccessor(lFolder, "anim");
        ASSERT_TRUE(lAccessor);
        EXPECT_EQ(lAccessor->cacheType(), lType);
        ASSERT_EQ(lAccessor->channelCount(), 2);
        EXPECT_TRUE(lAccessor->isChannelRegular(0));
        EXPECT_FALSE(lAccessor->isChannelRegular(1));
        EXPECT_EQ(lAccessor->channelSampleCount(0), 10);
        EXPECT_EQ(lAccessor->channelSampleCount(1), 5);
        for (int lFrame = 0; lFrame < 10; ++lFrame) {
            const int lTime = lFrame * 250;
            std::vector<double> lPoints(3000);
            void *lBuffer = lPoints.data();
            uint32_t lCount = 0;
            ASSERT_TRUE(lAccessor->readChannelData(0, lTime, 1000, lBuffer, lCount)) << lFrame;
            EXPECT_EQ(lCount, 1000u);
            EXPECT_EQ(lPoints, VxAccPoints(lFrame));
            std::vector<int32_t> lIds(4);
            // Points at the label array now; left as it was, the next read would go into lPoints.
            lBuffer = lIds.data();
            // On odd frames ids has no sample, so both the query and the read must say no.
            EXPECT_EQ(lAccessor->hasChannelData(1, lTime), lFrame % 2 == 0);
            EXPECT_EQ(lAccessor->readChannelData(1, lTime, 4, lBuffer, lCount), lFrame % 2 == 0);
            if (lFrame % 2 == 0) {
                EXPECT_EQ(lIds, VxAccIds(lFrame));
            }
        }
        // The independent parser reads the same values from every data file.
        const std::string lOneFile = lType == 1 ? VxIffParse(lFolder / "anim.mc") : std::string();
        for (int lFrame = 0; lFrame < 10; ++lFrame) {
            const std::string lParsed =
                lType == 1 ? lOneFile : VxIffParse(lFolder / ("animFrame" + std::to_string(lFrame) + ".mc"));
            // The line break after the hex makes the match cover the whole chunk and not just its
            // beginning.
            EXPECT_NE(lParsed.find("chunk DVCA " + VxAccHex(VxAccPoints(lFrame)) + "\n"), std::string::npos) << lFrame;
            // Also checks absence: labels of odd frames must not appear, in the frame's own file
            // or anywhere in the single one.
            EXPECT_EQ(lParsed.find("chunk INTA " + VxAccHex(VxAccIds(lFrame)) + "\n") != std::string::npos,
                      lFrame % 2 == 0);
            if (lType == 2) {
                // A per-frame file holds one time, so its start and end times are both the frame's
                // time.
                const std::string lTime = VxAccHex(std::vector<int32_t>{lFrame * 250});
                EXPECT_NE(lParsed.find("chunk VRSN " + VxAccHex(std::vector<uint8_t>{'0', '.', '1', 0})),
                          std::string::npos);
                EXPECT_NE(lParsed.find("chunk STIM " + lTime + "\n"), std::string::npos) << lParsed.substr(0, 200);
                EXPECT_NE(lParsed.find("chunk ETIM " + lTime + "\n"), std::string::npos);
            }
        }
    }
}

TEST(VxCacheAccessor, FilesOfACache)
{
    VxScratchFolder lFolder;
    VxAccWriteCache(lFolder, 1);
    AccessorPtr lOne = ReadingAccessor(lFolder, "anim");
    ASSERT_TRUE(lOne);
    vxUtil::WString lName;
    // The description comes first, at index 0, and the data file second.
    EXPECT_EQ(lOne->fileCount(), 2);
    ASSERT_TRUE(lOne->fileName(0, lName));
    EXPECT_EQ(Narrow(lName), lFolder / "anim.xml");
    ASSERT_TRUE(lOne->fileName(1, lName));
    EXPECT_EQ(Narrow(lName), lFolder / "anim.mc");
    EXPECT_FALSE(lOne->fileName(2, lName));

    AccessorPtr lPerFrame = WritingAccessor(lFolder, "pf", 2);
    int lChannel = 0;
    ASSERT_TRUE(lPerFrame->addChannel(Text("w"), Text("weights"), 5, lChannel));
    // Before any sample is added, a per-frame cache counts no files at all, not even its
    // description.
    EXPECT_EQ(lPerFrame->fileCount(), 0);
    EXPECT_FALSE(lPerFrame->fileName(1, lName));
    float lWeights[2] = {1.0f, 2.0f};
    for (int lTime : {0, 250, 500}) {
        ASSERT_TRUE(lPerFrame->beginFrame(lTime));
        ASSERT_TRUE(lPerFrame->addChannelData(lChannel, lTime, lWeights, 2));
        ASSERT_TRUE(lPerFrame->endFrame());
    }
    // Three frame files plus the description, which is counted although this accessor has not
    // written it.
    EXPECT_EQ(lPerFrame->fileCount(), 4);
    ASSERT_TRUE(lPerFrame->fileName(3, lName));
    // Index 3 is the third frame time, 500, which is frame 2.
    EXPECT_EQ(Narrow(lName), lFolder / "pfFrame2.mc");
    EXPECT_FALSE(lPerFrame->fileName(4, lName));
}

TEST(VxCacheAccessor, ListsFrameFilesOncePerScan)
{
    VxScratchFolder lFolder;
    // One byte of content is enough because the listing goes by name. The last four do not count:
    // another base name, time 10000 beyond every channel's range, a number too large for an int,
    // and no number.
    for (const char *lName : {"cFrame0.mc", "cFrame1Tick125.mc", "cFrame2.mc", "cFrame-2Tick240.mc", "otherFrame1.mc",
                              "cFrame40.mc", "cFrame99999999999.mc", "cFrameX.mc"})
        std::ofstream(lFolder / lName) << "x";
    pqxsdk_2012_0::vxCacheDescription lDescription(Text(lFolder / "c.xml"));
    lDescription.setCacheType(2);
    // This channel's -300 to 600 is the widest range and lets in the frame at -260. Together with
    // b it gives two irregular channels, which matters for the scan count below.
    lDescription.addChannel(Text("a"), 5, Text("i"), 1, 0, -300, 600);
    lDescription.addChannel(Text("b"), 5, Text("i"), 1, 0, 0, 10);
    lDescription.addChannel(Text("r"), 5, Text("i"), 0, 250, 0, 500);
    ASSERT_TRUE(lDescription.write());
    AccessorPtr lAccessor = ReadingAccessor(lFolder, "c");
    ASSERT_TRUE(lAccessor);

    std::vector<int> lExpected;
    // Directory order is unspecified, so the expected times are collected in the order the file
    // system gives them, and the accessor's list must follow that same order.
    for (const auto &lEntry : std::filesystem::directory_iterator(lFolder.mPath)) {
        const std::string lName = lEntry.path().filename().string();
        const struct
        {
            const char *name;
            int time;
        } lKept[] = {{"cFrame0.mc", 0}, {"cFrame1Tick125.mc", 375}, {"cFrame2.mc", 500}, {"cFrame-2Tick240.mc", -260}};
        for (const auto &lFile : lKept)
            if (lName == lFile.name)
                lExpected.push_back(lFile.time);
    }
    ASSERT_EQ(lExpected.size(), 4u);
    std::vector<int> lTimes;
    ASSERT_TRUE(lAccessor->listFrameTimes(lTimes));
    EXPECT_EQ(lTimes, lExpected);

    // Static and not deleted here, because the file system object keeps using the factory after
    // the test ends.
    static auto *sFactory = new VxAccCountingFactory;
    // A static initializer runs once, so repeating the test in one process does not register the
    // factory again.
    static const bool sRegistered = (vxUtil::FileSystem::instance().registerFactory(sFactory), true);
    ASSERT_TRUE(sRegistered);
    VxAccCountingFactory::sWatched = FolderText(lFolder);
    VxAccCountingFactory::sCount = 0;
    // Turning buffering off looks up the sample times of the irregular channels. There are two of
    // them, yet the folder is asked for once.
    EXPECT_TRUE(lAccessor->setBufferedRead(false));
    EXPECT_EQ(VxAccCountingFactory::sCount, 1);
    // Stops the counting, since the factory stays registered for later tests.
    VxAccCountingFactory::sWatched.clear();

    AccessorPtr lMissing(new vxCacheFileAccessor);
    lMissing->setDirectory(Text(lFolder / "absent/"));
    EXPECT_FALSE(lMissing->listFrameTimes(lTimes));
    // lTimes still held the four times from above, so a failed listing also clears its output.
    EXPECT_TRUE(lTimes.empty());
}

TEST(VxCacheAccessor, IndexesOutOfRangeAndMissingIOFail)
{
    AccessorPtr lAccessor(new vxCacheFileAccessor);
    lAccessor->setCacheType(2);
    int lIndex = 0;
    ASSERT_TRUE(lAccessor->addChannel(Text("n"), Text("i"), 2, lIndex));
    EXPECT_FALSE(lAccessor->addChannel(Text("n"), Text("j"), 3, lIndex));
    // The refused add still writes the index: 1 is the channel count, not the index of the channel
    // that has the name.
    EXPECT_EQ(lIndex, 1);
    // Below the range, one past the only channel, and far beyond it.
    for (int lBad : {-1, 1, 1000}) {
        SCOPED_TRACE(lBad);
        vxUtil::WString lText;
        int lValue = 7;
        uint32_t lCount = 0;
        double lNumber = 0.0;
        void *lBuffer = nullptr;
        EXPECT_FALSE(lAccessor->channelName(lBad, lText));
        EXPECT_FALSE(lAccessor->channelInterpretation(lBad, lText));
        EXPECT_FALSE(lAccessor->channelDataType(lBad, lValue));
        EXPECT_FALSE(lAccessor->channelStartTime(lBad, lValue));
        EXPECT_FALSE(lAccessor->channelEndTime(lBad, lValue));
        EXPECT_FALSE(lAccessor->isChannelRegular(lBad));
        EXPECT_FALSE(lAccessor->channelSamplingRate(lBad, lValue));
        // lValue started at 7, so the 0 was written by a failed call and does not just show an
        // untouched variable.
        EXPECT_EQ(lValue, 0);
        EXPECT_FALSE(lAccessor->channelInterpolation(lBad, lValue));
        EXPECT_FALSE(lAccessor->setChannelInterpolation(lBad, 1));
        EXPECT_FALSE(lAccessor->setChannelSamplingType(lBad, 1));
        EXPECT_EQ(lAccessor->channelSampleCount(lBad), 0);
        EXPECT_FALSE(lAccessor->channelSampleTime(lBad, 0, lValue));
        EXPECT_FALSE(lAccessor->channelNextTime(lBad, 0, lValue));
        EXPECT_FALSE(lAccessor->isArrayChannel(lBad));
        EXPECT_EQ(lAccessor->allocateSampleBuffer(lBad, 4), nullptr);
        EXPECT_FALSE(lAccessor->addChannelData(lBad, 0, &lNumber, 1));
        EXPECT_FALSE(lAccessor->addChannelValue(lBad, 0, 1.0));
        EXPECT_FALSE(lAccessor->channelValue(lBad, 0, lNumber));
        EXPECT_FALSE(lAccessor->hasChannelData(lBad, 0));
        EXPECT_FALSE(lAccessor->elementCount(lBad, 0, lCount));
        EXPECT_FALSE(lAccessor->readChannelData(lBad, 0, 1, lBuffer, lCount));
        EXPECT_FALSE(lAccessor->evaluateChannel(lBad, 0, 1, lBuffer, lCount));
        EXPECT_FALSE(lAccessor->readOrEvaluate(lBad, 0, 1, lBuffer, lCount));
        EXPECT_FALSE(lAccessor->scanChannelTimes(lBad));
    }
    // Without a data-file I/O nothing is written, read or scanned.
    double lValues[1] = {1.0};
    void *lBuffer = lValues;
    uint32_t lCount = 0;
    EXPECT_FALSE(lAccessor->beginFrame(0));
    EXPECT_FALSE(lAccessor->addChannelData(0, 0, lValues, 1));
    EXPECT_FALSE(lAccessor->endFrame());
    EXPECT_FALSE(lAccessor->readChannelData(0, 0, 1, lBuffer, lCount));
    // Made irregular so that the scan has a channel to look up; it then fails for want of an I/O.
    ASSERT_TRUE(lAccessor->setChannelSamplingType(0, 1));
    EXPECT_FALSE(lAccessor->scanIrregularTimes());
    lAccessor->setCacheType(1);
    auto *lKept = new vxCacheFileIffIO(vxCacheFileIO::ModeRead);
    EXPECT_FALSE(lAccessor->replaceDataFileIO(lKept));
    // The refused replacement did not take the object over, so it still belongs to the test.
    delete lKept;
}

TEST(VxCacheAccessor, LastReleaseDeletesTheAccessor)
{
    // A raw pointer, because AccessorPtr would release once more at the end. The creator holds one
    // reference, addRef makes two and the first release goes back to one, so the accessor must
    // still work until the last release.
    auto *lAccessor = new vxCacheFileAccessor;
    lAccessor->addRef();
    lAccessor->release();
    int lIndex = 0;
    EXPECT_TRUE(lAccessor->addChannel(Text("still"), Text("alive"), 2, lIndex));
    lAccessor->release();
}

TEST(VxCacheAccessor, AFullDeviceFailsTheWrite)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    VxScratchFolder lFolder;
    // The link carries the name that frame 0 of the cache gets, so beginFrame(0) opens the device,
    // where each write fails for lack of space.
    std::filesystem::create_symlink("/dev/full", lFolder.mPath / "fullFrame0.mc");
    AccessorPtr lAccessor = WritingAccessor(lFolder, "full", 2);
    int lIndex = 0;
    ASSERT_TRUE(lAccessor->addChannel(Text("p"), Text("i"), 3, lIndex));
    // More than the file's write buffer holds, so the array reaches the device at once.
    std::vector<double> lPoints(900000, 1.5);
    ASSERT_TRUE(lAccessor->beginFrame(0));
    EXPECT_FALSE(lAccessor->addChannelData(lIndex, 0, lPoints.data(), 300000));
    // The frame is still closed after the failed write, and closing must report failure as well.
    EXPECT_FALSE(lAccessor->endFrame());
}
