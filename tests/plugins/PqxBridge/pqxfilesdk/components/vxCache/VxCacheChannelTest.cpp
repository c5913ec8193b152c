// The cache channel: its sampling grid and sample-time list, time queries, and the data
// blocks it holds, also with two threads at once.
#include "vxCache/vxCacheChannel.h"
#include "vxCache/vxCacheDataType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

// The caller owns the returned channel, so every use here hands it straight to a unique_ptr.
vxCacheChannel *VxMakeChannel(int pType = vxCacheDoubleArray)
{
    return new vxCacheChannel(vxUtil::WString("points", vxUtil::EncodingUtf8), vxUtil::WString("Points", vxUtil::EncodingUtf8),
                              pType);
}

/// The channel's sample times in order.
std::vector<int> VxChannelTimes(const vxCacheChannel &pChannel)
{
    // Indexes run from 0, and the first one that sampleTime() refuses ends the list. This works
    // the same for a channel on a grid and for one holding a list.
    std::vector<int> lTimes;
    for (int i = 0, lTime = 0; pChannel.sampleTime(i, lTime); ++i)
        lTimes.push_back(lTime);
    return lTimes;
}

// An empty optional means that the channel has no earlier sample. A plain int could not say so,
// since 0 and negative numbers are valid times.
std::optional<int> VxPrevious(const vxCacheChannel &pChannel, int pTime)
{
    int lTime = 0;
    return pChannel.previousTime(pTime, lTime) ? std::optional<int>(lTime) : std::nullopt;
}

std::optional<int> VxNext(const vxCacheChannel &pChannel, int pTime)
{
    int lTime = 0;
    return pChannel.nextTime(pTime, lTime) ? std::optional<int>(lTime) : std::nullopt;
}

} // namespace

TEST(VxCacheChannel, NewChannelsAreEmptyWithTheirTypesInterpolation)
{
    // The type numbers run from 0 to 7; 0, 4 and 7 start with interpolation 1, the others with 3.
    for (int lType = 0; lType <= 7; ++lType) {
        std::unique_ptr<vxCacheChannel> lChannel(VxMakeChannel(lType));
        EXPECT_TRUE(lChannel->isEmpty());
        EXPECT_EQ(lChannel->sampleCount(), 0);
        const bool lLinear = lType == 1 || lType == 2 || lType == 3 || lType == 5 || lType == 6;
        EXPECT_EQ(lChannel->interpolation(), lLinear ? 3 : 1) << "type " << lType;
    }
}

TEST(VxCacheChannel, AddedTimesKeepTheChannelRegularWhileTheyCan)
{
    struct Case
    {
        std::vector<int> added;
        int samplingType;
        std::vector<int> times;
    };
    // Sampling type 0 is the grid, 1 the list. After 10, 20, 30 the step is 10, so 40 and 0 extend
    // the grid at either end and a second 20 changes nothing, but 25 lies between two samples and
    // turns the channel into a list. The order counts too: 30, 10, 20 ends as a list although the
    // same times in rising order stay a grid. Lists are kept sorted and without duplicates.
    const Case lCases[] = {
        {{10, 20, 30}, 0, {10, 20, 30}},
        {{10, 20, 30, 40}, 0, {10, 20, 30, 40}},
        {{10, 20, 30, 0}, 0, {0, 10, 20, 30}},
        {{10, 20, 30, 20}, 0, {10, 20, 30}},
        {{10, 20, 30, 25}, 1, {10, 20, 25, 30}},
        {{30, 10, 20}, 1, {10, 20, 30}},
        {{10, 20, 30, 25, 25, 5}, 1, {5, 10, 20, 25, 30}},
    };
    for (const Case &lCase : lCases) {
        std::unique_ptr<vxCacheChannel> lChannel(VxMakeChannel());
        for (int lTime : lCase.added)
            lChannel->addTime(lTime);
        EXPECT_EQ(lChannel->samplingType(), lCase.samplingType) << lCase.added.size();
        EXPECT_EQ(VxChannelTimes(*lChannel), lCase.times);
        // front() and back() need a case with at least one time.
        EXPECT_EQ(lChannel->startTime(), lCase.times.front());
        EXPECT_EQ(lChannel->endTime(), lCase.times.back());
    }
    std::unique_ptr<vxCacheChannel> lChannel(VxMakeChannel());
    for (int lTime : {10, 20, 30})
        lChannel->addTime(lTime);
    // No rate was set here; it comes from the distance between the added times.
    EXPECT_EQ(lChannel->samplingRate(), 10);

    // A grid without a rate (only a description makes one) keeps its ends and the new time.
    lChannel.reset(VxMakeChannel());
    // Start and end are set but no rate, so 40 cannot be placed on a grid. The two ends and the
    // new time become the list.
    lChannel->setStartTime(0);
    lChannel->setEndTime(100);
    lChannel->addTime(40);
    EXPECT_EQ(VxChannelTimes(*lChannel), (std::vector<int>{0, 40, 100}));
    // A grid too long to list keeps its ends too.
    lChannel.reset(VxMakeChannel());
    lChannel->setStartTime(0);
    // From 0 to 2147483646 in steps of 1 the grid has 2147483647 samples. Adding -7, which is not
    // one step before the start, must not write them all out, so only the ends and the new time
    // remain.
    lChannel->setEndTime(std::numeric_limits<int>::max() - 1);
    lChannel->setSamplingRate(1);
    lChannel->addTime(-7);
    EXPECT_EQ(VxChannelTimes(*lChannel), (std::vector<int>{-7, 0, std::numeric_limits<int>::max() - 1}));
}

TEST(VxCacheChannel, TimeQueriesOnTheGridAndTheList)
{
    std::unique_ptr<vxCacheChannel> lRegular(VxMakeChannel());
    for (int lTime : {10, 20, 30})
        lRegular->addTime(lTime);
    std::unique_ptr<vxCacheChannel> lIrregular(VxMakeChannel());
    // Setting the type before the first time makes the channel collect the same three times as a
    // list, so one table of answers can check both ways of storing them.
    lIrregular->setSamplingType(1);
    for (int lTime : {10, 20, 30})
        lIrregular->addTime(lTime);
    struct Case
    {
        int time;
        std::optional<int> previous, next;
        bool sample;
    };
    // Both queries are strict: at 20 the previous time is 10 and the next is 30, never 20 itself.
    // The time asked for need not be a sample or lie in the range, so 5 still has a next time and
    // 35 a previous one.
    const Case lCases[] = {
        {5, std::nullopt, 10, false}, {10, std::nullopt, 20, true}, {15, 10, 20, false}, {20, 10, 30, true},
        {21, 20, 30, false},          {30, 20, std::nullopt, true},  {35, 30, std::nullopt, false},
    };
    for (const vxCacheChannel *lChannel : {lRegular.get(), lIrregular.get()})
        for (const Case &lCase : lCases) {
            EXPECT_EQ(VxPrevious(*lChannel, lCase.time), lCase.previous) << lCase.time;
            EXPECT_EQ(VxNext(*lChannel, lCase.time), lCase.next) << lCase.time;
            EXPECT_EQ(lChannel->hasSampleAt(lCase.time), lCase.sample) << lCase.time;
        }

    std::unique_ptr<vxCacheChannel> lSingle(VxMakeChannel());
    // One time gives no step, yet the channel must still recognise exactly that time.
    lSingle->addTime(7);
    EXPECT_TRUE(lSingle->hasSampleAt(7));
    EXPECT_FALSE(lSingle->hasSampleAt(8));
    EXPECT_EQ(lSingle->sampleCount(), 1);

    // Without a rate the samples between the ends are unknown, so 50 has no neighbours. Outside
    // the range the nearer end is still a sound answer: 100 before 150, and 0 after -5.
    std::unique_ptr<vxCacheChannel> lNoRate(VxMakeChannel());
    lNoRate->setStartTime(0);
    lNoRate->setEndTime(100);
    EXPECT_EQ(VxPrevious(*lNoRate, 50), std::nullopt);
    EXPECT_EQ(VxNext(*lNoRate, 50), std::nullopt);
    EXPECT_EQ(VxPrevious(*lNoRate, 150), 100);
    EXPECT_EQ(VxNext(*lNoRate, -5), 0);

    // Copying a channel's times onto itself succeeds. The grid channel refuses the list channel's
    // times, although both hold 10, 20, 30.
    EXPECT_TRUE(lIrregular->copyTimesFrom(*lIrregular));
    EXPECT_FALSE(lRegular->copyTimesFrom(*lIrregular));
    // Going back to the grid type drops the list.
    lIrregular->setSamplingType(0);
    EXPECT_TRUE(lIrregular->sampleTimes().empty());
}

TEST(VxCacheChannel, BlocksReplaceCopyAndEvict)
{
    std::unique_ptr<vxCacheChannel> lChannel(VxMakeChannel(vxCacheDoubleVectorArray));
    // Counts are in elements, and one element of this type is three doubles: six numbers make two
    // elements, three make one.
    double lFirst[6] = {1, 2, 3, 4, 5, 6}, lSecond[3] = {7, 8, 9};
    EXPECT_TRUE(lChannel->addData(lFirst, 2, true, 10, true));
    EXPECT_TRUE(lChannel->addData(lSecond, 1, true, 10, true));
    EXPECT_EQ(lChannel->blockCount(), 1) << "the second block replaces the first, whose copy is freed";
    void *lData = nullptr;
    uint32_t lCount = 0;
    ASSERT_TRUE(lChannel->blockData(lData, lCount, 10));
    EXPECT_EQ(lCount, 1u);
    // The block is the channel's own copy, so the caller's array may change or go away afterwards.
    EXPECT_NE(lData, static_cast<void *>(lSecond));
    double lCopy[3] = {-1, -1, -1};
    // The block holds one element and two are asked for. The call must refuse before it writes, as
    // lCopy has room for one only.
    EXPECT_FALSE(lChannel->copyBlockData(lCopy, 2, 10));
    EXPECT_EQ(lCopy[0], -1.0) << "nothing copied";
    EXPECT_TRUE(lChannel->copyBlockData(lCopy, 1, 10));
    EXPECT_EQ(std::memcmp(lCopy, lSecond, sizeof lCopy), 0);
    EXPECT_FALSE(lChannel->copyBlockData(lCopy, 1, 20));

    // The times arrive in falling order after 10, but blocks are kept sorted by time: 10, 20, 30,
    // 40. That puts 30 at index 2.
    for (int lTime : {40, 30, 20})
        EXPECT_TRUE(lChannel->addData(lFirst, 2, true, lTime, true));
    int lIndex = -1;
    EXPECT_TRUE(lChannel->findBlock(30, lIndex, true));
    EXPECT_EQ(lIndex, 2);
    // One call removes one block here: 10 goes and three remain, though 40 is outside the given
    // times as well. The second call takes 40. With no times given even 20 can go.
    lChannel->evictOutside({20, 30});
    EXPECT_FALSE(lChannel->findBlock(10, lIndex, false));
    EXPECT_EQ(lChannel->blockCount(), 3);
    lChannel->evictOutside({20, 30});
    EXPECT_FALSE(lChannel->findBlock(40, lIndex, false));
    lChannel->evictOutside({});
    EXPECT_FALSE(lChannel->findBlock(20, lIndex, false));
    lChannel->clearBlocks();
    EXPECT_EQ(lChannel->blockCount(), 0);

    // A single value is not an array block: blockData() finds it but gives a null pointer and a
    // count of 0, and the number itself comes from blockValue(). Adding it also adds its time to
    // the samples.
    std::unique_ptr<vxCacheChannel> lValues(VxMakeChannel(vxCacheDouble));
    lValues->addValue(2.5, 250);
    double lValue = 0;
    ASSERT_TRUE(lValues->blockValue(250, lValue));
    EXPECT_EQ(lValue, 2.5);
    ASSERT_TRUE(lValues->blockData(lData, lCount, 250));
    EXPECT_EQ(lCount, 0u);
    EXPECT_EQ(lData, nullptr);
    EXPECT_FALSE(lValues->ownsData());
    EXPECT_TRUE(lValues->hasSampleAt(250));
}

namespace {

/// A float array of the count, every number pValue, in the data file's (big-endian) byte order,
/// allocated as the channel adopts arrays.
char *VxChannelStoredFloats(float pValue, uint32_t pCount)
{
    // The bits are swapped as an integer, because a swapped pattern held in a float could be
    // altered on the way. 2.5f is 0x40200000, and a little-endian machine then stores the bytes 40
    // 20 00 00.
    uint32_t lBits = 0;
    std::memcpy(&lBits, &pValue, 4);
    lBits = __builtin_bswap32(lBits);
    char *lArray = new char[size_t(pCount) * 4];
    for (uint32_t i = 0; i < pCount; ++i)
        std::memcpy(lArray + size_t(i) * 4, &lBits, 4);
    return lArray;
}

} // namespace

TEST(VxCacheChannel, StoredOrderBlocksComeOutInTheMachinesOrder)
{
    std::unique_ptr<vxCacheChannel> lChannel(VxMakeChannel(vxCacheFloatArray));
    char *lStored = VxChannelStoredFloats(2.5f, 3);
    // From here on the channel owns the array, so the test never deletes it.
    ASSERT_TRUE(lChannel->adoptData(lStored, 3, 10, true));
    std::vector<float> lCopy(3, 0.0f);
    ASSERT_TRUE(lChannel->copyBlockData(lCopy.data(), 3, 10));
    EXPECT_EQ(lCopy, std::vector<float>(3, 2.5f));
    // Handed out whole, the block is replaced by one in the machine's order, once.
    void *lData = nullptr;
    uint32_t lCount = 0;
    ASSERT_TRUE(lChannel->blockData(lData, lCount, 10));
    EXPECT_NE(lData, static_cast<void *>(lStored));
    ASSERT_EQ(lCount, 3u);
    EXPECT_EQ(static_cast<const float *>(lData)[2], 2.5f);
    void *lAgain = nullptr;
    ASSERT_TRUE(lChannel->blockData(lAgain, lCount, 10));
    // The second call returns the same array, so asking again does not convert again.
    EXPECT_EQ(lAgain, lData);
    EXPECT_EQ(lChannel->blockCount(), 1);
    // Copying must notice that the block has been converted; swapping it a second time would spoil
    // the values.
    ASSERT_TRUE(lChannel->copyBlockData(lCopy.data(), 3, 10));
    EXPECT_EQ(lCopy, std::vector<float>(3, 2.5f));
}

TEST(VxCacheChannel, ACopyKeepsItsBlockWhileAnotherThreadReplacesAndEvictsIt)
{
    // Copies run outside the channel's mutex: blocks large enough to take a while to copy are
    // replaced, evicted and cleared meanwhile, and every copy must still be whole.
    constexpr uint32_t kCount = 1 << 16;
    std::unique_ptr<vxCacheChannel> lChannel(VxMakeChannel(vxCacheFloatArray));
    std::atomic<bool> lDone{false};
    std::atomic<int> lCopies{0};
    // The writer goes on until the reader has copied a good many blocks: an optimised build may
    // otherwise finish its 300 rounds before the reader's first copy.
    std::thread lWriter([&] {
        // The second condition waits for the reader's 200 copies. The limit of 3,000,000 rounds
        // ends the test even if no copy ever succeeds, and every number below it is exact as a
        // float.
        for (int i = 0; i < 300 || (lCopies.load() < 200 && i < 3'000'000); ++i) {
            // An array taken from the channel belongs to the caller. Deleting a null pointer does
            // nothing, so the result needs no check.
            char *lArray = lChannel->takeSpare(size_t(kCount) * 4);
            delete[] lArray;
            // Each round fills its block with its own number, at one of the three times the reader
            // asks for.
            lChannel->adoptData(VxChannelStoredFloats(float(i), kCount), kCount, i % 3, i % 2 == 0);
            if (i % 4 == 0)
                lChannel->evictOutside({1});
            if (i % 50 == 49)
                lChannel->clearBlocks();
        }
        lDone.store(true);
    });
    std::vector<float> lRead(kCount);
    while (!lDone.load()) {
        for (int lTime = 0; lTime < 3; ++lTime) {
            // A missing block is normal here, as the writer may just have evicted or cleared it.
            if (!lChannel->copyBlockData(lRead.data(), kCount, lTime))
                continue;
            ++lCopies;
            // Time 1, for instance, gets the blocks of rounds 1, 4, 7 and so on. A copy begun in
            // one and ended in another would have different first and last numbers.
            ASSERT_EQ(lRead.front(), lRead.back()) << "a block is copied whole";
        }
    }
    lWriter.join();
    // Without a single copy the loop above would have checked nothing.
    EXPECT_GT(lCopies, 0);
}

TEST(VxCacheChannel, TwoThreadsAddAndCopyBlocksAtOnce)
{
    std::unique_ptr<vxCacheChannel> lChannel(VxMakeChannel(vxCacheInt32Array));
    std::thread lWriter([&] {
        for (int i = 0; i < 2000; ++i) {
            // This array ends with the round, so the channel has to keep a copy of it.
            int32_t lValues[4] = {i, i, i, i};
            lChannel->addData(lValues, 4, true, i % 16, false);
            if (i % 5 == 0)
                lChannel->evictOutside({1, 2, 3});
        }
    });
    for (int i = 0; i < 2000; ++i) {
        int32_t lRead[4];
        // lRead is not initialised and may be looked at only after a successful copy.
        if (lChannel->copyBlockData(lRead, 4, i % 16)) {
            EXPECT_EQ(lRead[0], lRead[3]) << "a block is copied whole";
        }
        // The result does not matter; the call only adds another reader of the block list while
        // the writer changes it.
        lChannel->blockCount();
    }
    lWriter.join();
    // The last round, 1999, adds a block at time 1999 % 16 = 15 and evicts nothing, since 1999 is
    // not a multiple of 5. So at least that block is left.
    EXPECT_GE(lChannel->blockCount(), 1);
}
