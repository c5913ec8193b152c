/*
 * Pins down how Store grows, resizes, hands over, removes and sorts its items, and what is left of
 * it after a refused or failed allocation. Item count and capacity are checked separately, since
 * they part as soon as the store grows. Where memory accounting matters, a test notes
 * RegisteredMemoryTotal first and compares it afterwards, because only the difference says
 * something about the store under test. The failure tests store one item before they provoke the
 * failure, then check that it survived.
 */
#include "Store.h"
#include "foundation/MemoryAccount.h"
#include "support/MemoryLimit.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <new>

using namespace kalvex;

namespace {

// An item whose construction fails like an exhausted allocator while the switch is on.
struct FailingItem
{
    // One switch for all items, read by the default constructor. It has to be off while a test
    // builds its own items.
    static inline bool s_bFail = false;
    FailingItem()
    {
        if (s_bFail)
            throw std::bad_alloc();
    }
    int m_iValue = 0;
};

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

} // namespace

TEST(Store, StartsEmptyWithDefaults)
{
    Store<int> aStore;
    EXPECT_EQ(aStore.ItemCount(), 0u);
    EXPECT_EQ(aStore.Capacity(), 0u);
    EXPECT_EQ(aStore.Items(), nullptr);
    EXPECT_STREQ(aStore.Name(), "unknown");
    EXPECT_TRUE(aStore.ByteCopy());
    EXPECT_EQ(aStore.ByteSize(), 0);
}

// A full store grows to twice its capacity plus one: 0, 1, 3, 7, 15. Five additions therefore see
// 1, 3, 3, 7, 7, and a store sized to exactly 10 goes to 21.
TEST(Store, AddGrowsByTwiceAndOne)
{
    Store<int> aStore;
    std::vector<uint32_t> aCapacities;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(aStore.Add(i * 10), uint32_t(i));
        aCapacities.push_back(aStore.Capacity());
    }
    EXPECT_EQ(aStore.ItemCount(), 5u);
    EXPECT_EQ(aCapacities, (std::vector<uint32_t>{1, 3, 3, 7, 7}));
    for (int i = 5; i < 8; ++i)
        aStore.Add(i);
    EXPECT_EQ(aStore.Capacity(), 15u);

    Store<int> aTen;
    ASSERT_TRUE(aTen.SetItemCount(10));
    EXPECT_EQ(aTen.Capacity(), 10u);
    aTen.Add(1);
    EXPECT_EQ(aTen.Capacity(), 21u);
}

TEST(Store, ResizeToTheSameCapacityRegistersNothing)
{
    Store<int> aStore;
    ASSERT_TRUE(aStore.Resize(8));
    const uint64_t iTotal = detail::RegisteredMemoryTotal();
    const int *pItems = aStore.Items();
    EXPECT_TRUE(aStore.Resize(8));
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iTotal);
    EXPECT_EQ(aStore.Items(), pItems);
}

TEST(Store, SetItemCountIsExact)
{
    Store<int> aStore;
    for (int i = 0; i < 10; ++i)
        aStore.Add(i);
    ASSERT_EQ(aStore.Capacity(), 15u);
    EXPECT_TRUE(aStore.SetItemCount(3));
    EXPECT_EQ(aStore.ItemCount(), 3u);
    EXPECT_EQ(aStore.Capacity(), 15u);
    // Lowering the count kept the capacity of 15, but raising it from 3 to 12 sets the capacity to
    // exactly 12, although 15 would have been enough.
    EXPECT_TRUE(aStore.SetItemCount(12, false));
    EXPECT_EQ(aStore.ItemCount(), 12u);
    EXPECT_EQ(aStore.Capacity(), 12u);

    Store<int> aKept;
    aKept.Add(7);
    EXPECT_TRUE(aKept.SetItemCount(4, true));
    EXPECT_EQ(aKept[0], 7);
}

TEST(Store, ExtendMakesTheIndexValid)
{
    Store<int> aStore;
    // The largest index would need a count of 2^32, which wraps to 0 in 32 bits. The call succeeds
    // and changes nothing.
    EXPECT_TRUE(aStore.Extend(~uint32_t(0)));
    EXPECT_EQ(aStore.Capacity(), 0u);
    EXPECT_EQ(aStore.ItemCount(), 0u);
    // Index 4 needs five items. The capacity follows the growth steps 1, 3, 7 and is not cut to 5.
    EXPECT_TRUE(aStore.Extend(4));
    EXPECT_EQ(aStore.ItemCount(), 5u);
    EXPECT_EQ(aStore.Capacity(), 7u);
}

TEST(Store, CopyAndAssignmentTransferTheItems)
{
    Store<int> aSource("source");
    for (int i = 0; i < 100; ++i)
        aSource.Add(i);
    const uint64_t iTotal = detail::RegisteredMemoryTotal();

    // Construction takes the items away from aSource and brings its name along; the assignment
    // below also empties its source but keeps the target's name. Use Copy where both stores must
    // keep their items.
    Store<int> aCopied(aSource);
    EXPECT_STREQ(aCopied.Name(), "source");
    EXPECT_EQ(aCopied.ItemCount(), 100u);
    EXPECT_EQ(aCopied[99], 99);
    EXPECT_EQ(aSource.ItemCount(), 0u);
    EXPECT_EQ(aSource.Capacity(), 0u);

    Store<int> aAssigned("target");
    aAssigned.Add(-1);
    aAssigned = aCopied;
    EXPECT_STREQ(aAssigned.Name(), "target");
    EXPECT_EQ(aAssigned.ItemCount(), 100u);
    EXPECT_EQ(aAssigned[42], 42);
    EXPECT_EQ(aCopied.ItemCount(), 0u);
    EXPECT_EQ(aCopied.Capacity(), 0u);
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iTotal);
}

TEST(Store, CopyIsARealCopy)
{
    Store<QString> aSource;
    aSource.Add("a");
    aSource.Add("b");
    Store<QString> aCopy;
    ASSERT_TRUE(aSource.Copy(aCopy));
    aSource[0] = "changed";
    EXPECT_EQ(aCopy.ItemCount(), 2u);
    EXPECT_EQ(aCopy[0], "a");
    EXPECT_EQ(aCopy[1], "b");
}

TEST(Store, RemoveAndRemoveItemKeepTheOrder)
{
    Store<int> aStore;
    for (int i : {1, 2, 1, 3, 1, 4})
        aStore.Add(i);
    // Takes out every 1 and leaves 2, 3, 4; RemoveItem(0) then drops the 2.
    EXPECT_EQ(aStore.Remove(1), 3u);
    ASSERT_EQ(aStore.ItemCount(), 3u);
    aStore.RemoveItem(0);
    ASSERT_EQ(aStore.ItemCount(), 2u);
    EXPECT_EQ(aStore[0], 3);
    EXPECT_EQ(aStore[1], 4);
    aStore.Add(-5);
    aStore.Sort();
    EXPECT_EQ(aStore[0], -5);
    EXPECT_EQ(aStore.LastItem(), 4);
}

TEST(Store, LastItemOfAnEmptyStoreThrows)
{
    Store<int> aStore;
    try
    {
        aStore.LastItem();
        FAIL() << "no error raised";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), "Store::LastItem called for an empty store");
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        // Errors are thrown as pointers, so whoever catches one has to release it.
        pError->Discard();
    }
}

// Strings own their data and cannot be moved as raw bytes. The 200 additions pass through the
// capacities 1, 3, 7 and so on to 255, so the early strings are relocated many times.
TEST(Store, GrowingStringsRelocatesByAssignment)
{
    Store<QString> aStore;
    for (int i = 0; i < 200; ++i)
        aStore.Add(QString::number(i).repeated(3));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(aStore[uint32_t(i)], QString::number(i).repeated(3));
}

TEST(Store, LimitRefusalLogsAndKeepsTheItems)
{
    Store<Vec3> aStore("refused");
    ASSERT_NE(aStore.Add(Vec3{1, 2, 3}), ~uint32_t(0));
    // Set once the store is full at capacity 1, so the next Add has to ask for memory. A refusal
    // is reported by return value, ~0 or false, not by an exception.
    test::MemoryLimitAbove cLimit(0);
    kalvex::test::LogCapture cLog;
    EXPECT_EQ(aStore.Add(Vec3{4, 5, 6}), ~uint32_t(0));
    EXPECT_FALSE(aStore.SetItemCount(50));
    EXPECT_TRUE(cLog.Text().contains("==== Memory Blocks Begin ====\n"));
    EXPECT_TRUE(cLog.Text().contains("name: refused"));
    ASSERT_EQ(aStore.ItemCount(), 1u);
    EXPECT_EQ(aStore[0].z, 3.0f);
}

TEST(Store, AllocatorFailureThrowsTheSharedErrorAndLeavesTheStoreIntact)
{
    Store<FailingItem> aStore("failing");
    aStore.Add(FailingItem{});
    aStore[0].m_iValue = 11;
    const uint64_t iTotal = detail::RegisteredMemoryTotal();
    kalvex::test::LogCapture cLog;
    FailingItem::s_bFail = true;
    Error *pCaught = nullptr;
    try
    {
        aStore.SetItemCount(64);
    }
    catch (Error *pError)
    {
        pCaught = pError;
    }
    FailingItem::s_bFail = false;
    // Compared by address: this is the shared static error object, not one made for this throw.
    EXPECT_EQ(pCaught, &Error::s_cBadAlloc);
    // Whatever was registered for the failed block of 64 items must have been taken back.
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iTotal);
    EXPECT_TRUE(cLog.Text().contains("name: failing"));
    ASSERT_EQ(aStore.ItemCount(), 1u);
    EXPECT_EQ(aStore.Capacity(), 1u);
    EXPECT_EQ(aStore[0].m_iValue, 11);
}
