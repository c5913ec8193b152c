// Caches kept in memory and copies between caches: blocks, values, copying samples with and
// without the fallback to an earlier time, channel definitions, range clamping and the time
// range across channels.
#include "VxCacheAccessorFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace vxaccessortest;

namespace {

// Exercises caches that hold their samples in memory, with no folder or data-file I/O set. Each
// test builds its caches through the helper below, which turns memory keeping on before channels
// are added. Samples go in by channel index and time, and are then read back, copied into a second
// cache or searched for neighbouring times. Channel indexes follow the order of the addChannel
// calls, so the literal indexes in the tests depend on that order.
AccessorPtr VxCopyMemoryCache()
{
    AccessorPtr lAccessor(new vxCacheFileAccessor);
    lAccessor->setKeepInMemory(true);
    return lAccessor;
}

} // namespace

TEST(VxCacheAccessor, MemoryCachesKeepTheirOwnBlocks)
{
    AccessorPtr lAccessor = VxCopyMemoryCache();
    int lIndex = 0;
    int lScalar = 0;
    ASSERT_TRUE(lAccessor->addChannel(Text("w"), Text("i"), 5, lIndex));
    ASSERT_TRUE(lAccessor->addChannel(Text("s"), Text("i"), 1, lScalar));
    float lValues[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(lAccessor->addChannelData(lIndex, 250, lValues, 3));
    // Changing the source array after the add shows that the cache took a copy: the read below
    // still gives 1.0.
    lValues[0] = 99.0f;
    float lMine[3] = {};
    void *lBuffer = lMine;
    uint32_t lCount = 0;
    ASSERT_TRUE(lAccessor->readChannelData(lIndex, 250, 3, lBuffer, lCount));
    // A memory cache answers by pointing lBuffer at another block and leaves the caller's array
    // alone, so results must be read through lBuffer and not through lMine.
    EXPECT_NE(lBuffer, static_cast<void *>(lMine));
    EXPECT_EQ(lCount, 3u);
    EXPECT_EQ(static_cast<float *>(lBuffer)[0], 1.0f);
    EXPECT_TRUE(lAccessor->hasChannelData(lIndex, 250));
    EXPECT_FALSE(lAccessor->hasChannelData(lIndex, 500));
    EXPECT_TRUE(lAccessor->elementCount(lIndex, 250, lCount));
    EXPECT_EQ(lCount, 3u);

    double lValue = 0.0;
    EXPECT_TRUE(lAccessor->addChannelValue(lScalar, 500, 2.5));
    EXPECT_TRUE(lAccessor->channelValue(lScalar, 500, lValue));
    EXPECT_EQ(lValue, 2.5);
    EXPECT_FALSE(lAccessor->channelValue(lScalar, 750, lValue));
    // Once memory keeping is off, adding fails and even the value stored at 500 can no longer be
    // read.
    lAccessor->setKeepInMemory(false);
    EXPECT_FALSE(lAccessor->addChannelValue(lScalar, 750, 1.0));
    EXPECT_FALSE(lAccessor->channelValue(lScalar, 500, lValue));
}

TEST(VxCacheAccessor, CopiesSamplesBetweenCaches)
{
    AccessorPtr lSource = VxCopyMemoryCache();
    AccessorPtr lTarget = VxCopyMemoryCache();
    int lIndex = 0;
    ASSERT_TRUE(lSource->addChannel(Text("w"), Text("i"), 5, lIndex));
    // The same lIndex is overwritten by each add, so later calls use literal indexes: in the
    // source w is 0, other is 1 and d is 2; in the target copy is 0 and d is 1.
    ASSERT_TRUE(lSource->addChannel(Text("other"), Text("i"), 5, lIndex));
    ASSERT_TRUE(lSource->addChannel(Text("d"), Text("i"), 2, lIndex));
    ASSERT_TRUE(lTarget->addChannel(Text("copy"), Text("i"), 5, lIndex));
    ASSERT_TRUE(lTarget->addChannel(Text("d"), Text("i"), 3, lIndex));
    float lFirst[2] = {0.0f, 4.0f};
    float lLast[2] = {10.0f, 8.0f};
    float lOther[2] = {};
    ASSERT_TRUE(lSource->addChannelData(0, 0, lFirst, 2));
    ASSERT_TRUE(lSource->addChannelData(0, 1000, lLast, 2));
    ASSERT_TRUE(lSource->addChannelData(1, 1200, lOther, 2));
    // Mode 3 is linear, which the evaluated copy at 500 below relies on.
    ASSERT_TRUE(lSource->setChannelInterpolation(0, 3));

    EXPECT_TRUE(vxCacheFileAccessor::copyChannelDataByName(*lSource, Text("w"), *lTarget, Text("copy"), 1000, false));
    // Channel w has samples at 0 and 1000 but none at 500, so without the fallback there is
    // nothing to copy.
    EXPECT_FALSE(vxCacheFileAccessor::copyChannelData(*lSource, 0, *lTarget, 0, 500, false));
    // With the fallback the count comes from the latest earlier time of any channel; the
    // sample itself is evaluated at the time asked for.
    EXPECT_TRUE(vxCacheFileAccessor::copyChannelData(*lSource, 0, *lTarget, 0, 500, true));
    // Starts as null because a memory cache supplies the block itself.
    void *lBuffer = nullptr;
    uint32_t lCount = 0;
    ASSERT_TRUE(lTarget->readChannelData(0, 500, 2, lBuffer, lCount));
    // Halfway between the samples at 0 and 1000: 0 to 10 gives 5, and 4 to 8 gives 6.
    EXPECT_EQ(static_cast<float *>(lBuffer)[0], 5.0f);
    EXPECT_EQ(static_cast<float *>(lBuffer)[1], 6.0f);
    ASSERT_TRUE(lTarget->readChannelData(0, 1000, 2, lBuffer, lCount));
    EXPECT_EQ(static_cast<float *>(lBuffer)[0], 10.0f);

    // The two d channels differ in type (2 against 3) and the source one holds no samples, so the
    // fallback does not help.
    EXPECT_FALSE(vxCacheFileAccessor::copyChannelData(*lSource, 2, *lTarget, 1, 0, true));
    EXPECT_FALSE(vxCacheFileAccessor::copyChannelData(*lSource, 0, *lTarget, 5, 0, false));
    EXPECT_FALSE(vxCacheFileAccessor::copyChannelDataByName(*lSource, Text("none"), *lTarget, Text("copy"), 0, false));
    EXPECT_FALSE(vxCacheFileAccessor::copyChannelDataByName(*lSource, Text("w"), *lTarget, Text("none"), 0, false));
}

TEST(VxCacheAccessor, DefinitionsRangesAndTimesAcrossChannels)
{
    AccessorPtr lSource = VxCopyMemoryCache();
    int lStart = 11;
    int lEnd = 12;
    // With no channels there is no range, and the failed call leaves both outputs as they were.
    EXPECT_FALSE(lSource->timeRange(lStart, lEnd));
    EXPECT_EQ(lStart, 11);
    EXPECT_EQ(lEnd, 12);
    int lIndex = 0;
    ASSERT_TRUE(lSource->addChannel(Text("grid"), Text("g"), 2, lIndex));
    ASSERT_TRUE(lSource->addChannel(Text("odd"), Text("o"), 6, lIndex));
    ASSERT_TRUE(lSource->addChannel(Text("empty"), Text("e"), 4, lIndex));
    ASSERT_TRUE(lSource->setChannelSamplingType(1, 1));
    double lGrid[1] = {};
    // One element of type 6 is three floats, while one of type 2 is a single double.
    float lOdd[3] = {};
    for (int lTime : {0, 250, 500})
        ASSERT_TRUE(lSource->addChannelData(0, lTime, lGrid, 1));
    for (int lTime : {-100, 130, 700})
        ASSERT_TRUE(lSource->addChannelData(1, lTime, lOdd, 1));
    lSource->addExtra(Text("x"));
    // The empty channel (0 to -1) counts in the range.
    ASSERT_TRUE(lSource->timeRange(lStart, lEnd));
    EXPECT_EQ(lStart, -100);
    EXPECT_EQ(lEnd, 700);
    int lTime = 0;
    const struct
    {
        int time;
        bool next;
        bool found;
        int expected;
    } lSteps[] = {{0, true, true, 130},  {130, true, true, 250}, {500, true, true, 700},  {700, true, false, 0},
                  {0, false, true, -100}, {260, false, true, 250}, {-100, false, false, 0}};
    for (const auto &lStep : lSteps) {
        // The nearest time over all channels wins: after 0 the grid offers 250 and odd offers 130,
        // so the answer is 130. The time asked from does not count itself, so 700 has no next and
        // -100 no previous.
        const bool lFound = lStep.next ? lSource->nextTimeAcrossChannels(lStep.time, lTime)
                                       : lSource->previousTimeAcrossChannels(lStep.time, lTime);
        EXPECT_EQ(lFound, lStep.found) << lStep.time << " " << lStep.next;
        if (lFound) {
            EXPECT_EQ(lTime, lStep.expected) << lStep.time;
        }
    }

    AccessorPtr lTarget = VxCopyMemoryCache();
    ASSERT_TRUE(lSource->copyDefinitionsTo(*lTarget));
    ASSERT_EQ(lTarget->channelCount(), 3);
    EXPECT_TRUE(lTarget->isChannelRegular(0));
    int lRate = 0;
    EXPECT_TRUE(lTarget->channelSamplingRate(0, lRate));
    EXPECT_EQ(lRate, 250);
    EXPECT_FALSE(lTarget->isChannelRegular(1));
    // The irregular channel's three sample times come along with its definition, though no sample
    // was added to the target.
    EXPECT_EQ(lTarget->channelSampleCount(1), 3);
    EXPECT_EQ(lTarget->extraCount(), 1);
    // A name the other already has stops the copy.
    AccessorPtr lClash = VxCopyMemoryCache();
    ASSERT_TRUE(lClash->addChannel(Text("odd"), Text("mine"), 2, lIndex));
    EXPECT_FALSE(lSource->copyDefinitionsTo(*lClash));
    // The copy is not undone: grid was added before odd clashed, which makes two channels, and the
    // extras were not reached.
    EXPECT_EQ(lClash->channelCount(), 2);
    EXPECT_EQ(lClash->extraCount(), 0);

    ASSERT_TRUE(lSource->clampChannelRanges(100, 600));
    // Start becomes the larger of itself and 100, end the smaller of itself and 600. The empty
    // channel's 0 to -1 becomes 100 to -1 and so stays empty.
    const int lRanges[3][2] = {{100, 500}, {100, 600}, {100, -1}};
    for (int lChannel = 0; lChannel < 3; ++lChannel) {
        EXPECT_TRUE(lSource->channelStartTime(lChannel, lStart));
        EXPECT_TRUE(lSource->channelEndTime(lChannel, lEnd));
        EXPECT_EQ(lStart, lRanges[lChannel][0]) << lChannel;
        EXPECT_EQ(lEnd, lRanges[lChannel][1]) << lChannel;
    }
}
