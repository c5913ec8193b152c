// The item pool beneath the vx containers, and the reference-counted base.
#include "vx/Pool.h"
#include "vx/ReferenceCount.h"

#include "VxTestTypes.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

TEST(VxPool, ItemsComeFromBlocksWithAHeader)
{
    vx::Pool cPool;
    cPool.Init(3, 4);
    EXPECT_EQ(cPool.m_iItemSize, 8u);
    EXPECT_EQ(cPool.m_iBlockSize, 4u * 8 + 16);
    char *aItems[5];
    for (char *&pItem : aItems)
        pItem = static_cast<char *>(cPool.Allocate());
    // The first four share a block, after its 16-byte header, 8 bytes apart; the fifth opens a new block.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(aItems[i] - aItems[0], 8 * i);
    EXPECT_EQ(static_cast<char *>(cPool.m_pBlocks) + 16, aItems[4]);
    EXPECT_EQ(cPool.LiveCount(), 5);

    cPool.Release(aItems[1]);
    cPool.Release(aItems[3]);
    cPool.Release(nullptr);
    EXPECT_EQ(cPool.LiveCount(), 3);
    EXPECT_EQ(cPool.FreeCount(), 2);
    // Released items come back first, the last released first.
    EXPECT_EQ(cPool.Allocate(), aItems[3]);
    EXPECT_EQ(cPool.Allocate(), aItems[1]);
    EXPECT_EQ(cPool.FreeCount(), 0);
    EXPECT_EQ(static_cast<char *>(cPool.Allocate()), aItems[4] + 8);
    cPool.Destroy();
    EXPECT_EQ(cPool.m_pBlocks, nullptr);
    EXPECT_EQ(cPool.LiveCount(), 0);
}

TEST(VxPool, ItemsPerBlockChangeOnlyBeforeTheFirstItem)
{
    vx::Pool cPool;
    cPool.Init(24, 10);
    cPool.SetItemsPerBlock(2);
    EXPECT_EQ(cPool.m_iBlockSize, 2u * 24 + 16);
    void *pItem = cPool.Allocate();
    cPool.SetItemsPerBlock(50);
    EXPECT_EQ(cPool.m_iItemsPerBlock, 2);
    cPool.Release(pItem);
    cPool.SetItemsPerBlock(50);   // a free item still counts
    EXPECT_EQ(cPool.m_iBlockSize, 2u * 24 + 16);
    // Many blocks, all freed by Destroy (the leak checker of sanitized builds sees it).
    std::set<void *> aSeen;
    for (int i = 0; i < 101; ++i)
        EXPECT_TRUE(aSeen.insert(cPool.Allocate()).second);
    cPool.Destroy();
}

TEST(VxPool, AFailedBlockLeavesThePoolAsItWas)
{
    if (vxtest::UnderAddressSanitizer())
        GTEST_SKIP() << "the sanitizer's allocator stops the program at an impossible size";
    vx::Pool cPool;
    cPool.Init(size_t(1) << 50, 16);
    kalvex::test::ExpectOutOfMemory([&] { cPool.Allocate(); });
    EXPECT_EQ(cPool.m_pBlocks, nullptr);
    EXPECT_EQ(cPool.LiveCount(), 0);
    cPool.Destroy();
}

struct CountedObjectForTest : vx::ReferenceCount
{
    explicit CountedObjectForTest(bool &bDestroyed) : m_bDestroyed(bDestroyed) {}
    ~CountedObjectForTest() override { m_bDestroyed = true; }
    bool &m_bDestroyed;
};

TEST(VxPool, ReferenceCountStartsAtZeroAndDestroysThroughTheBase)
{
    bool bDestroyed = false;
    std::unique_ptr<vx::ReferenceCount> pObject = std::make_unique<CountedObjectForTest>(bDestroyed);
    EXPECT_EQ(pObject->m_iReferenceCount, 0);
    pObject.reset();
    EXPECT_TRUE(bDestroyed);
}

} // namespace
