// Records of one size: reuse, growth, the refusal without growth, and freeing on destruction.
#include "system/KPqxFixedAllocator.h"

#include "../../CountingMemory.h"

#include <cstdint>
#include <set>

namespace pqxsdk_2012_0::test {

// Follows the allocator's blocks through the counted memory functions while records are taken,
// released and taken again. One allocator may grow, one is limited to two records, and one is
// refused its first block.
class KPqxFixedAllocatorTest : public CountingMemory
{
};

TEST_F(KPqxFixedAllocatorTest, RecordsAreReusedGrownOnDemandAndFreedTogether)
{
    const long lLiveBefore = Counts().mLive;
    {
        KPqxFixedAllocator lAllocator;
        ASSERT_TRUE(lAllocator.Create(24, 1024, 0, true, false));
        // A second Create is refused and takes no memory, so one block is live.
        EXPECT_FALSE(lAllocator.Create(24, 1024, 0, true, false));
        EXPECT_EQ(Counts().mLive, lLiveBefore + 1);
        std::set<void *> lRecords;
        for (int i = 0; i < 2500; ++i) {
            void *lRecord = lAllocator.Allocate();
            ASSERT_NE(lRecord, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(lRecord) % 8, 0u);
            lRecords.insert(lRecord);
        }
        // The set drops repeated addresses, so 2500 entries mean no record was handed out twice.
        EXPECT_EQ(lRecords.size(), 2500u);
        // At 1024 records a block, 2500 records need three blocks.
        EXPECT_EQ(Counts().mLive, lLiveBefore + 3);
        void *lSome = *lRecords.begin();
        lAllocator.Release(lSome);
        EXPECT_EQ(lAllocator.Allocate(), lSome);
    }
    // The destructor gave the blocks back although the records were never released.
    EXPECT_EQ(Counts().mLive, lLiveBefore);

    KPqxFixedAllocator lFixed;
    ASSERT_TRUE(lFixed.Create(40, 2, 32, false, true));
    void *lFirst = lFixed.Allocate();
    void *lSecond = lFixed.Allocate();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lFirst) % 32, 0u);
    // 40 is no multiple of 32, so the second record is aligned only if the spacing between records
    // is rounded up.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lSecond) % 32, 0u);
    EXPECT_EQ(lFixed.Allocate(), nullptr);
    lFixed.Release(lFirst);
    EXPECT_EQ(lFixed.Allocate(), lFirst);
    lFixed.Destroy();
    // Once destroyed, the allocator has no records and, without growth, hands out none.
    EXPECT_EQ(lFixed.Allocate(), nullptr);
    EXPECT_EQ(Counts().mLive, lLiveBefore);

    Counts().mFail = true;
    KPqxFixedAllocator lStarved;
    EXPECT_FALSE(lStarved.Create(24, 16, 0, true, false));
    Counts().mFail = false;
}

} // namespace pqxsdk_2012_0::test
