// The cache handle on the cache library's accessor, and the conversions between point-cache
// files and multi-channel caches, checked against the independent point-cache reader.
#include "../scene/CacheFiles.h"

#include "iff/VLIB/vxWString.h"
#include "vxCache/KPqxCacheConversions.h"
#include "vxCache/KPqxCacheFileHandle.h"
#include "vxCache/KPqxPointCacheFile.h"
#include "vxCache/vxCacheFileAccessor.h"
#include "vxCache/vxCacheFileIffIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::Pc2Bytes;
using pqxsdk_2012_0::test::Pc2Header;
using pqxsdk_2012_0::test::RunProgram;
using pqxsdk_2012_0::test::ScratchFolder;
using pqxsdk_2012_0::test::WriteBytes;

/// A malloc'd string handed out by the handle, freed at the end of the scope.
struct HandedOut
{
    // free accepts null, so an instance whose call handed out nothing needs no check here.
    ~HandedOut() { std::free(mText); }
    std::string Text() const { return mText ? mText : "<none>"; }
    char *mText = nullptr;
};

int RunPc2Fixtures(std::vector<std::string> pArguments)
{
    // The interpreter and the script go in front, so callers give just the subcommand and its
    // operands: {"write", folder} runs as python3, script, write, folder.
    pArguments.insert(pArguments.begin(), {"python3", PQX_CACHE_FIXTURES});
    return RunProgram(pArguments);
}

std::string FolderOf(const ScratchFolder &pFolder)
{
    // The trailing slash matters because the tests append names directly, as in lDir + "one.mc",
    // and compare the handle's Directory() with exactly this text.
    return pFolder.Root() + "/";
}

/// Writes a cache of the file mode with one channel "pts" of the type, one sample of two
/// entries at each time; the channel is irregular when asked.
void WriteHandleCache(const ScratchFolder &pFolder, const char *pBase, int pFileMode, int pType,
                      const std::vector<int> &pTimes, bool pIrregular = false)
{
    KPqxCacheFileHandle lHandle;
    // An ASSERT inside this helper leaves the helper alone, not the calling test. A failed write
    // is recorded here, and the test then goes on to open a cache that may be incomplete.
    ASSERT_TRUE(lHandle.CreateForWrite(FolderOf(pFolder).c_str(), pBase, pFileMode, 250));
    int lChannel = -1;
    ASSERT_TRUE(lHandle.AddChannel("pts", "Points", pType, &lChannel));
    if (pIrregular) {
        // The sampling type is set on the underlying file accessor, after the channel exists and
        // before the first frame is begun.
        ASSERT_TRUE(lHandle.Accessor().FileAccessor()->setChannelSamplingType(lChannel, 1));
    }
    for (int lTime : pTimes) {
        // The first component of the first entry is the time itself, so a later read can prove
        // which sample it got: reading at 250 must give 250.0.
        const float lFloats[6] = {float(lTime), 1, 2, 3, 4, 5};
        const double lDoubles[6] = {double(lTime), 1, 2, 3, 4, 5};
        ASSERT_TRUE(lHandle.BeginFrame(lTime));
        // Type 6 is fed floats and every other type doubles. The cast gives both branches the
        // common type const void *, since float and double pointers have none. The count is in
        // entries, not numbers: 2 vector entries use all six values.
        ASSERT_TRUE(lHandle.AddChannelData(lChannel, lTime, pType == 6 ? static_cast<const void *>(lFloats) : lDoubles, 2));
        ASSERT_TRUE(lHandle.EndFrame());
    }
    // The description follows the last frame. The handle itself goes away when the helper returns,
    // before the caller opens the cache for reading.
    ASSERT_TRUE(lHandle.WriteDescription());
}

TEST(PqxCacheFileHandle, OpenAndCreateFollowTheCacheType)
{
    ScratchFolder lFolder;
    const std::string lDir = FolderOf(lFolder);
    {
        // The inner scope destroys the writing handle before one.mc is opened for reading below.
        KPqxCacheFileHandle lHandle;
        ASSERT_TRUE(lHandle.IsValid());
        // File mode 2 is refused, and the refusal leaves the handle usable: the next call creates
        // a cache with the same object.
        EXPECT_FALSE(lHandle.CreateForWrite(lDir.c_str(), "two", 2, 250));
        ASSERT_TRUE(lHandle.CreateForWrite(lDir.c_str(), "one", 0, 250));
        EXPECT_FALSE(lHandle.IsPerFrame());
        EXPECT_FALSE(lHandle.ReplaceDataFileIO());
    }
    // A one-file cache's data file starts with its header at once.
    vxCacheFileIffIO lData(vxCacheFileIO::ModeRead);
    ASSERT_TRUE(lData.open(vxUtil::WString((lDir + "one.mc").c_str(), vxUtil::EncodingUtf8)));
    EXPECT_EQ(std::string(lData.version().toUtf8()), "0.1");
    // No channel or frame was written, so these values come from creating the cache alone: the
    // header holds the range 0 to 1 before there is a sample.
    EXPECT_EQ(lData.startTime(), 0);
    EXPECT_EQ(lData.endTime(), 1);
    lData.close();

    WriteHandleCache(lFolder, "single", 0, 3, {0, 250});
    WriteHandleCache(lFolder, "frames", 1, 3, {0, 250});
    // This is well-formed XML whose cacheType is "No", so "other" covers a description that exists
    // but has an unusable type, while "missing" covers one that does not exist.
    WriteBytes(lFolder.Path("other.xml"),
               {'<', '?', 'x', 'm', 'l', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n', '=', '"', '1', '.', '0', '"', '?', '>', '<',
                'a', '>', '<', 'c', 'a', 'c', 'h', 'e', 'T', 'y', 'p', 'e', ' ', 'T', 'y', 'p', 'e', '=', '"', 'N', 'o',
                '"', '/', '>', '<', '/', 'a', '>'});
    const struct
    {
        const char *mBase;
        bool mOpens;
        bool mPerFrame;
    } kCases[] = {{"single", true, false}, {"frames", true, true}, {"other", false, false}, {"missing", false, false}};
    for (const auto &lCase : kCases) {
        SCOPED_TRACE(lCase.mBase);
        KPqxCacheFileHandle lHandle;
        // OpenForRead takes the base name first and the folder second, the reverse of
        // CreateForWrite. Both are plain C strings, so the compiler would not notice a swap.
        ASSERT_EQ(lHandle.OpenForRead(lCase.mBase, lDir.c_str()), lCase.mOpens);
        if (!lCase.mOpens)
            continue;
        EXPECT_EQ(lHandle.IsPerFrame(), lCase.mPerFrame);
        EXPECT_EQ(lHandle.TimePerFrame(), 250);
        // The description counts as a file. Two samples give 1 + 2 = 3 files with one file per
        // frame, and 1 + 1 = 2 when both samples share a data file.
        EXPECT_EQ(lHandle.FileCount(), lCase.mPerFrame ? 3 : 2);
        HandedOut lFile;
        // Index 1 is the first data file. For the per-frame cache that is the sample at time 0,
        // hence "Frame0.mc".
        ASSERT_TRUE(lHandle.FileName(1, &lFile.mText));
        EXPECT_EQ(lFile.Text(), lDir + lCase.mBase + (lCase.mPerFrame ? "Frame0.mc" : ".mc"));
        HandedOut lDirectory, lBase;
        ASSERT_TRUE(lHandle.Directory(&lDirectory.mText) && lHandle.BaseName(&lBase.mText));
        EXPECT_EQ(lDirectory.Text(), lDir);
        EXPECT_EQ(lBase.Text(), lCase.mBase);
        double lValues[6] = {};
        unsigned lRead = 0;
        // The 2 is the room in entries, and lRead reports entries too, so six doubles hold exactly
        // what is asked for.
        ASSERT_TRUE(lHandle.Read(0, 250, lValues, 2, &lRead));
        EXPECT_EQ(lRead, 2u);
        EXPECT_EQ(lValues[0], 250.0);
        // Only a per-frame cache takes a new data-file I/O.
        EXPECT_EQ(lHandle.ReplaceDataFileIO(), lCase.mPerFrame);
    }
}

TEST(PqxCacheFileHandle, ChannelTextsComeBackAsUtf8Copies)
{
    ScratchFolder lFolder;
    const std::string lDir = FolderOf(lFolder);
    {
        KPqxCacheFileHandle lHandle;
        ASSERT_TRUE(lHandle.CreateForWrite(lDir.c_str(), "texts", 1, 250));
        int lChannel = -1;
        // Both texts hold characters outside ASCII, one of them outside Latin-1 as well, so a
        // conversion through a narrower encoding would change them.
        ASSERT_TRUE(lHandle.AddChannel("Pünktchen", "Größe ✓", 6, &lChannel));
        const float lValues[3] = {1, 2, 3};
        ASSERT_TRUE(lHandle.BeginFrame(0) && lHandle.AddChannelData(lChannel, 0, lValues, 1) && lHandle.EndFrame());
        ASSERT_TRUE(lHandle.WriteDescription());
    }
    KPqxCacheFileHandle lHandle;
    ASSERT_TRUE(lHandle.OpenForRead("texts", lDir.c_str()));
    HandedOut lName, lInterpretation;
    ASSERT_TRUE(lHandle.ChannelName(0, &lName.mText));
    ASSERT_TRUE(lHandle.ChannelInterpretation(0, &lInterpretation.mText));
    EXPECT_EQ(lName.Text(), "Pünktchen");
    EXPECT_EQ(lInterpretation.Text(), "Größe ✓");
    HandedOut lNone;
    // Channel 0 is the only one, so index 1 fails. The output pointer must stay null on failure,
    // because HandedOut frees whatever it finds there.
    EXPECT_FALSE(lHandle.ChannelName(1, &lNone.mText));
    EXPECT_EQ(lNone.mText, nullptr);
    int lIndex = -1;
    // The lookup takes the same UTF-8 text that was given to AddChannel, so names work in both
    // directions.
    EXPECT_TRUE(lHandle.FindChannel("Pünktchen", &lIndex));
    EXPECT_EQ(lIndex, 0);
    EXPECT_EQ(lHandle.ChannelDataType(0), 6);
}

TEST(PqxCacheFileHandle, CopiesOneSampleAndStopsItsThreadWhenDestroyed)
{
    ScratchFolder lFolder;
    const std::string lDir = FolderOf(lFolder);
    WriteHandleCache(lFolder, "source", 1, 3, {0, 250, 500});
    KPqxCacheFileHandle lSource;
    ASSERT_TRUE(lSource.OpenForRead("source", lDir.c_str()));
    {
        // The target lives in its own scope so that it is gone before lCopy opens what it wrote.
        KPqxCacheFileHandle lTarget;
        ASSERT_TRUE(lTarget.CreateForWrite(lDir.c_str(), "target", 1, 250));
        int lChannel = -1;
        ASSERT_TRUE(lTarget.AddChannel("pts", "Points", 3, &lChannel));
        // The copy goes into a frame that is already open; the caller begins and ends it, not the
        // copying function.
        ASSERT_TRUE(lTarget.BeginFrame(250));
        ASSERT_TRUE(KPqxCopyCacheChannelData(lSource, 0, lTarget, lChannel, 250));
        // No fallback: a time without a sample copies nothing.
        EXPECT_FALSE(KPqxCopyCacheChannelData(lSource, 0, lTarget, lChannel, 300));
        ASSERT_TRUE(lTarget.EndFrame());
        ASSERT_TRUE(lTarget.WriteDescription());
    }
    KPqxCacheFileHandle lCopy;
    ASSERT_TRUE(lCopy.OpenForRead("target", lDir.c_str()));
    // One sample shows that the refused copy at 300 added nothing to the channel.
    EXPECT_EQ(lCopy.ChannelSampleCount(0), 1);
    double lValues[6] = {};
    unsigned lRead = 0;
    ASSERT_TRUE(lCopy.Read(0, 250, lValues, 2, &lRead));
    EXPECT_EQ(lValues[0], 250.0);

    // A handle whose accessor reads ahead takes the thread with it.
    for (int lRound = 0; lRound < 3; ++lRound) {
        // The reader is destroyed at the end of each round with its thread still running and no
        // explicit stop. Each new round opens the same cache again, so a thread left behind would
        // overlap with the next reader.
        KPqxCacheFileHandle lReader;
        ASSERT_TRUE(lReader.OpenForRead("source", lDir.c_str()));
        EXPECT_TRUE(lReader.SetBufferSize(4));
        ASSERT_TRUE(lReader.StartMultiThreadRead(false));
        EXPECT_TRUE(lReader.IsMultiThreadReadRunning());
        // The read asks for the last of the three samples while the thread runs, and must still
        // return that sample and not one read earlier.
        ASSERT_TRUE(lReader.Read(0, 500, lValues, 2, &lRead));
        EXPECT_EQ(lValues[0], 500.0);
    }
}

TEST(PqxCacheConversion, PointCacheToCacheAndBack)
{
    ScratchFolder lFolder;
    const std::string lDir = FolderOf(lFolder);
    // The point-cache files come from the separate Python program, so the conversion is not
    // checked against the library's own writer.
    ASSERT_EQ(RunPc2Fixtures({"write", lFolder.Root()}), 0);
    for (int lMode : {0, 1}) {
        SCOPED_TRACE(lMode);
        const std::string lBase = "cache" + std::to_string(lMode);
        ASSERT_TRUE(KPqxConvertPc2ToCache(lFolder.Path("good.pc2").c_str(), lDir.c_str(), lBase.c_str(), lMode, 250));
        KPqxCacheFileHandle lHandle;
        ASSERT_TRUE(lHandle.OpenForRead(lBase.c_str(), lDir.c_str()));
        HandedOut lName, lInterpretation;
        ASSERT_TRUE(lHandle.ChannelName(0, &lName.mText) && lHandle.ChannelInterpretation(0, &lInterpretation.mText));
        // The channel is named after the point-cache file without folder or extension: good.pc2
        // gives "good".
        EXPECT_EQ(lName.Text(), "good");
        EXPECT_EQ(lInterpretation.Text(), "Points");
        EXPECT_EQ(lHandle.ChannelDataType(0), 3);
        std::vector<int> lTimes;
        for (int i = 0; i < lHandle.ChannelSampleCount(0); ++i) {
            int lTime = 0;
            ASSERT_TRUE(lHandle.ChannelSampleTime(0, i, &lTime));
            lTimes.push_back(lTime);
        }
        // The file starts at frame 10 and steps by 0.5 frame. At 250 ticks a frame that is 10 *
        // 250 = 2500, then steps of 0.5 * 250 = 125, which gives 2625 and 2750.
        EXPECT_EQ(lTimes, (std::vector<int>{2500, 2625, 2750}));
        double lValues[6] = {};
        unsigned lRead = 0;
        ASSERT_TRUE(lHandle.Read(0, 2625, lValues, 2, &lRead));
        EXPECT_EQ(lValues[0], 3.5);

        const std::string lBack = lFolder.Path("back" + std::to_string(lMode) + ".pc2");
        ASSERT_TRUE(KPqxConvertCacheToPc2(lBack.c_str(), lDir.c_str(), lBase.c_str(), 0, 250));
        // The operands are the points, the samples, the start frame and the sample rate. All four
        // must survive the round trip: 2750 - 2500 ticks over two steps is 125, and 125 / 250 is
        // 0.5 again.
        EXPECT_EQ(RunPc2Fixtures({"check", lBack, "2", "3", "10", "0.5"}), 0);
    }
}

TEST(PqxCacheConversion, ChannelsToPointCaches)
{
    ScratchFolder lFolder;
    const std::string lDir = FolderOf(lFolder);
    // An irregular float-vector channel from 0 to 1000: five samples a frame apart.
    WriteHandleCache(lFolder, "irregular", 1, 6, {0, 250, 500, 750, 1000}, true);
    const std::string lPc2 = lFolder.Path("irregular.pc2");
    ASSERT_TRUE(KPqxConvertCacheToPc2(lPc2.c_str(), lDir.c_str(), "irregular", 0, 250));
    KPqxPointCacheFile lFile;
    ASSERT_TRUE(lFile.Open(lPc2.c_str(), false));
    EXPECT_EQ(lFile.GetPointCount(), 2);
    EXPECT_EQ(lFile.GetSampleCount(), 5);
    EXPECT_EQ(lFile.GetStartFrame(), 0.0f);
    // The rate is the sample distance in frames: 250 ticks between samples divided by 250 ticks a
    // frame is 1.
    EXPECT_EQ(lFile.GetSampleRate(), 1.0f);
    for (int i = 0; i < 5; ++i) {
        float lPoints[6] = {};
        // The count is in points, so 2 matches the six floats of lPoints.
        int lCount = 2;
        ASSERT_TRUE(lFile.ReadFrame(i, lPoints, lCount));
        EXPECT_EQ(lPoints[0], float(i * 250));
        EXPECT_EQ(lPoints[5], 5.0f);
    }
    lFile.Close();

    // Only vector channels convert; a point cache whose rate is no finite number does not open.
    WriteHandleCache(lFolder, "plain", 0, 2, {0, 250});
    EXPECT_FALSE(KPqxConvertCacheToPc2(lFolder.Path("plain.pc2").c_str(), lDir.c_str(), "plain", 0, 250));
    // The two values differ under comparison: every ordered comparison with NaN is false, while
    // infinity passes a test such as "greater than zero". A range check written for one can miss
    // the other.
    for (float lRate : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Pc2Header lHeader;
        lHeader.mSampleRate = lRate;
        WriteBytes(lFolder.Path("odd.pc2"), Pc2Bytes(lHeader, std::vector<float>(18, 1.0f)));
        KPqxPointCacheFile lOdd;
        EXPECT_FALSE(lOdd.Open(lFolder.Path("odd.pc2").c_str(), false)) << lRate;
        EXPECT_FALSE(KPqxConvertPc2ToCache(lFolder.Path("odd.pc2").c_str(), lDir.c_str(), "odd", 0, 250)) << lRate;
    }
    // A sample whose time does not fit the cache's 32-bit ticks fails the conversion.
    Pc2Header lFar;
    // At 250 ticks a frame this start lies at 2.5e32 ticks, far above the 32-bit limit of
    // 2147483647. The start itself is finite, unlike the rates above.
    lFar.mStartFrame = 1e30f;
    WriteBytes(lFolder.Path("far.pc2"), Pc2Bytes(lFar, std::vector<float>(18, 1.0f)));
    EXPECT_FALSE(KPqxConvertPc2ToCache(lFolder.Path("far.pc2").c_str(), lDir.c_str(), "far", 0, 250));
}

} // namespace
