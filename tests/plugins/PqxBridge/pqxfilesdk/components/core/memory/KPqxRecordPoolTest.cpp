// The record pool: records from chunks of 64 (fewer for large records), freed records reused, a chunk given back with its
// last record (or, while a hold is open, at the last hold's end), and no record while a needed
// chunk cannot be had.
#include "core/memory/KPqxRecordPool.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_record_pool_test {

class KPqxRecordPool : public CountingMemory
{
};

using Pool = pqxsdk_2012_0::KPqxRecordPool;
constexpr size_t kSize = 52;
constexpr int kPerChunk = Pool::kRecordsPerChunk;

TEST_F(KPqxRecordPool, ChunksComeWithTheFirstRecordAndGoWithTheLast)
{
    Pool lPool(kSize);
    std::vector<void *> lRecords;
    std::set<uintptr_t> lAddresses;
    for (int i = 0; i < kPerChunk + 1; ++i) {
        void *lRecord = lPool.Allocate();
        ASSERT_NE(lRecord, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lRecord) % 8, 0u);
        // Every byte is the record's own: a neighbour overwritten would show below.
        std::memset(lRecord, i, kSize);
        lRecords.push_back(lRecord);
        lAddresses.insert(reinterpret_cast<uintptr_t>(lRecord));
        EXPECT_EQ(Counts().mLive, i < kPerChunk ? 1 : 2) << i;
    }
    EXPECT_EQ(lAddresses.size(), lRecords.size());
    for (int i = 0; i < kPerChunk + 1; ++i)
        for (size_t b = 0; b < kSize; ++b)
            ASSERT_EQ(static_cast<unsigned char *>(lRecords[size_t(i)])[b], static_cast<unsigned char>(i));
    EXPECT_EQ(Counts().mSizes.back(), lPool.GetChunkBytes());

    // A freed record serves the next request, also from a chunk that was full.
    lPool.Free(lRecords[3]);
    EXPECT_EQ(lPool.Allocate(), lRecords[3]);
    lPool.Free(nullptr);
    lPool.Free(lRecords.back());
    EXPECT_EQ(Counts().mLive, 1) << "the second chunk went with its only record";
    lRecords.pop_back();
    for (void *lRecord : lRecords)
        lPool.Free(lRecord);
    EXPECT_EQ(Counts().mLive, 0) << "an idle pool holds no memory";
}

TEST_F(KPqxRecordPool, ChunksOfLargeRecordsHoldFewerAndStayBelowTheHeapsMappingSize)
{
    // Records of the largest pooled size: a chunk of 64 would be a block the heap maps from the
    // system on its own, so a chunk holds fewer, and is full (a new chunk follows) after them.
    constexpr size_t kLarge = kPqxLargestPooledBlock;
    Pool lPool(kLarge);
    EXPECT_LT(lPool.GetChunkBytes(), size_t(128 * 1024));
    std::vector<void *> lRecords;
    while (Counts().mLive < 2) {
        void *lRecord = lPool.Allocate();
        ASSERT_NE(lRecord, nullptr);
        std::memset(lRecord, int(lRecords.size()), kLarge);
        lRecords.push_back(lRecord);
        ASSERT_LE(lRecords.size(), size_t(kPerChunk) + 1);
    }
    const size_t lPerChunk = lRecords.size() - 1;
    EXPECT_LT(lPerChunk, size_t(kPerChunk));
    EXPECT_GE(lPool.GetChunkBytes(), lPerChunk * kLarge);
    for (size_t i = 0; i < lRecords.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char *>(lRecords[i])[kLarge - 1], static_cast<unsigned char>(i)) << i;
    // A record freed from the full chunk serves the next request; all freed, no memory is held.
    lPool.Free(lRecords[1]);
    EXPECT_EQ(lPool.Allocate(), lRecords[1]);
    for (void *lRecord : lRecords)
        lPool.Free(lRecord);
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxRecordPool, NoRecordWhileANeededChunkCannotBeHad)
{
    Pool lPool(kSize);
    Counts().mFail = true;
    EXPECT_EQ(lPool.Allocate(), nullptr);
    Counts().mFail = false;
    std::vector<void *> lRecords;
    for (int i = 0; i < kPerChunk; ++i)
        lRecords.push_back(lPool.Allocate());
    Counts().mFailSize = lPool.GetChunkBytes();
    EXPECT_EQ(lPool.Allocate(), nullptr) << "the chunk is full";
    lPool.Free(lRecords[10]);
    EXPECT_EQ(lPool.Allocate(), lRecords[10]) << "a free record needs no chunk";
    Counts().mFailSize = 0;
    for (void *lRecord : lRecords)
        lPool.Free(lRecord);
    EXPECT_EQ(Counts().mLive, 0);

    struct Thrower
    {
        Thrower() { throw 1; }
    };
    EXPECT_THROW(lPool.New<Thrower>(), int);
    EXPECT_EQ(Counts().mLive, 0) << "the record of a failed construction goes back";
}

TEST_F(KPqxRecordPool, AHoldKeepsEmptyChunksUntilItsLastEnd)
{
    Pool lPool(kSize), lOther(kSize * 3);
    std::vector<void *> lRecords;
    for (int i = 0; i < 2 * kPerChunk; ++i)
        lRecords.push_back(lPool.Allocate());
    void *lOtherRecord = lOther.Allocate();
    ASSERT_EQ(Counts().mLive, 3);

    Pool::HoldEmptyChunks();
    Pool::HoldEmptyChunks();
    for (void *lRecord : lRecords)
        lPool.Free(lRecord);
    lOther.Free(lOtherRecord);
    EXPECT_EQ(Counts().mLive, 3) << "empty chunks stay while a hold is open";
    // A held chunk serves requests again, and one that has records at the end stays.
    const size_t lAllocations = Counts().mAllocs;
    void *lAgain = lPool.Allocate();
    EXPECT_NE(lAgain, nullptr);
    EXPECT_EQ(Counts().mAllocs, lAllocations) << "no new chunk while held ones have room";
    Pool::ReleaseEmptyChunks();
    EXPECT_EQ(Counts().mLive, 3) << "one hold is still open";
    Pool::ReleaseEmptyChunks();
    EXPECT_EQ(Counts().mLive, 1) << "the last hold gives back every empty chunk";
    Pool::ReleaseEmptyChunks();
    EXPECT_EQ(Counts().mLive, 1) << "an end without a hold changes nothing";
    lPool.Free(lAgain);
    EXPECT_EQ(Counts().mLive, 0) << "outside a hold the last record takes its chunk along";
}

} // namespace pqx_record_pool_test
