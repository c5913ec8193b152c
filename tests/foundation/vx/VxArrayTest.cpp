// The growable array of vx with a counting type record.
#include "VxTestTypes.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using vxtest::ArrayInt64;
using vxtest::ElementCounts;

// Copies only the first Count() elements out, so spare capacity never takes part in a comparison.
std::vector<int64_t> ArrayContentsForTest(const vx::Array &aArray)
{
    std::vector<int64_t> aValues;
    for (int32_t i = 0; i < aArray.Count(); ++i)
        aValues.push_back(ArrayInt64(aArray, i));
    return aValues;
}

// Every test ends with each element made and destroyed once.
struct VxArrayFixture : ::testing::Test
{
    // The counters are static and outlive a test, so they are reset here to keep one test's
    // leftovers out of the next.
    void SetUp() override { ElementCounts::Reset(); }
    // Runs after the test body, so every counted element must be destroyed by then, through
    // Destroy or SetCapacity(0).
    void TearDown() override { EXPECT_EQ(ElementCounts::Live(), 0); }
};

// Capacity rises in steps of eight up to 32. The 33rd append finds 32 slots full and doubles them
// to 64, which is why the loop runs to 33.
TEST_F(VxArrayFixture, AppendsGrowByEightThenDouble)
{
    vx::Array aArray;
    aArray.Init(&vxtest::CountedInt64ArrayType);
    std::vector<int32_t> aCapacities;
    for (int64_t i = 0; i < 33; ++i)
    {
        aArray.AppendCopy(&i);
        if (aCapacities.empty() || aCapacities.back() != aArray.Capacity())
            aCapacities.push_back(aArray.Capacity());
    }
    EXPECT_EQ(aCapacities, (std::vector<int32_t>{8, 16, 24, 32, 64}));
    EXPECT_EQ(ElementCounts::Live(), 33);
    EXPECT_EQ(ArrayInt64(aArray, 32), 32);
    aArray.Destroy();
    EXPECT_EQ(aArray.m_pData, nullptr);
}

TEST_F(VxArrayFixture, ConcatenateAndAssignTakeExactStorage)
{
    const int64_t iThree = 3;
    vx::Array aFirst, aSecond;
    aFirst.Init(&vxtest::CountedInt64ArrayType, 3, &iThree);
    aSecond.Init(&vxtest::CountedInt64ArrayType, 3, &iThree);
    aFirst.Concatenate(aSecond);
    EXPECT_EQ(aFirst.Count(), 6);
    // Exactly 3 + 3 = 6 slots; the step of eight used by appends would have given 11.
    EXPECT_EQ(aFirst.Capacity(), 6);
    // Concatenating an array to itself doubles it.
    aFirst.Concatenate(aFirst);
    // Source and destination share storage here, so the six old values must survive the growth and
    // be copied once, not until a moving end.
    EXPECT_EQ(aFirst.Count(), 12);
    EXPECT_EQ(ArrayInt64(aFirst, 11), 3);

    const void *pData = aFirst.m_pData;
    // The pointer and the count of elements made are noted first: self-assignment must neither
    // reallocate nor rebuild the elements, which equal values alone would not show.
    const int64_t iMade = ElementCounts::s_iMade;
    aFirst.Assign(aFirst);
    EXPECT_EQ(aFirst.m_pData, pData);
    EXPECT_EQ(aFirst.Count(), 12);
    EXPECT_EQ(ElementCounts::s_iMade, iMade);

    aFirst.Assign(aSecond);
    EXPECT_EQ(ArrayContentsForTest(aFirst), (std::vector<int64_t>{3, 3, 3}));
    // The twelve slots are not kept for reuse; capacity follows the source's three elements.
    EXPECT_EQ(aFirst.Capacity(), 3);

    vx::Array aCopy;
    aCopy.InitCopy(aFirst);
    EXPECT_EQ(ArrayContentsForTest(aCopy), ArrayContentsForTest(aFirst));
    aFirst.Destroy();
    aSecond.Destroy();
    aCopy.Destroy();
}

TEST_F(VxArrayFixture, CapacityZeroDestroysAndFrees)
{
    vx::Array aArray;
    aArray.Init(&vxtest::CountedInt64ArrayType);
    for (int64_t i = 0; i < 5; ++i)
        aArray.AppendCopy(&i);
    // An explicit capacity is taken as given, not rounded up to 24.
    aArray.SetCapacity(20);
    EXPECT_EQ(aArray.Capacity(), 20);
    EXPECT_EQ(ArrayContentsForTest(aArray), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    aArray.SetCapacity(0);
    EXPECT_EQ(ElementCounts::Live(), 0);
    EXPECT_EQ(aArray.m_pData, nullptr);
    EXPECT_EQ(aArray.Count(), 0);
    EXPECT_EQ(aArray.Capacity(), 0);
}

// Fills a run of raw slots in one call, numbering from the first new slot and not from the start
// of the array. It bypasses the type record, so it counts the elements itself to keep the balance
// that TearDown checks.
void FillWithIndexForTest(void *pFirst, int32_t iCount)
{
    for (int32_t i = 0; i < iCount; ++i)
        vxtest::WriteInt64(static_cast<int64_t *>(pFirst) + i, 100 + i);
    ElementCounts::s_iMade += iCount;
}

void SetSlotToSevenForTest(void *pSlot)
{
    vxtest::WriteInt64(pSlot, 7);
    ++ElementCounts::s_iMade;
}

TEST_F(VxArrayFixture, InsertEraseAndResizeMoveTheTail)
{
    vx::Array aArray;
    aArray.Init(&vxtest::CountedInt64ArrayType, 3, FillWithIndexForTest);   // 100 101 102
    const int64_t iNine = 9;
    // Positions are pointers into the storage, which growth may move, so each call asks At or
    // Begin again.
    aArray.InsertCopy(aArray.At(1), &iNine);                                  // 100 9 101 102
    aArray.Insert(aArray.Begin(), SetSlotToSevenForTest);                   // 7 100 9 101 102
    aArray.Insert(aArray.At(2), 2, &iNine);                                   // 7 100 9 9 9 101 102
    EXPECT_EQ(aArray.Capacity(), 11);                                         // 3 + 8 at the first growth
    aArray.Erase(aArray.At(1));                                               // 7 9 9 9 101 102
    // The end is exclusive: slots 1 and 2 go, slot 3 stays.
    aArray.Erase(aArray.At(1), aArray.At(3));                                 // 7 9 101 102
    aArray.RemoveLast();                                                      // 7 9 101
    EXPECT_EQ(ArrayContentsForTest(aArray), (std::vector<int64_t>{7, 9, 101}));

    const int64_t aOutside[] = {1, 2, 3, 4};
    aArray.InsertRange(aArray.At(1), aOutside, aOutside + 4);                 // 7 1 2 3 4 9 101
    aArray.Resize(9, &iNine);                                                 // ... 9 9
    EXPECT_EQ(ArrayContentsForTest(aArray), (std::vector<int64_t>{7, 1, 2, 3, 4, 9, 101, 9, 9}));
    // Shrinking builds nothing, so the kept values 7 and 1 are not overwritten by the fill
    // function.
    aArray.Resize(2, FillWithIndexForTest);
    EXPECT_EQ(ArrayContentsForTest(aArray), (std::vector<int64_t>{7, 1}));
    aArray.Resize(4, FillWithIndexForTest);
    EXPECT_EQ(ArrayContentsForTest(aArray), (std::vector<int64_t>{7, 1, 100, 101}));
    aArray.Assign(aOutside + 1, aOutside + 3);
    EXPECT_EQ(ArrayContentsForTest(aArray), (std::vector<int64_t>{2, 3}));

    vx::Array aOther;
    aOther.Init(&vxtest::CountedInt64ArrayType, 1, &iNine);
    aArray.Swap(aOther);
    EXPECT_EQ(ArrayContentsForTest(aArray), (std::vector<int64_t>{9}));
    EXPECT_EQ(ArrayContentsForTest(aOther), (std::vector<int64_t>{2, 3}));
    aArray.Clear();
    EXPECT_EQ(aArray.Count(), 0);
    // Clear ends the elements but keeps the storage, so Destroy is still needed afterwards.
    EXPECT_NE(aArray.Capacity(), 0);
    aArray.Destroy();
    aOther.Destroy();
}

TEST(VxArray, PointerRecordStoresEightByteValues)
{
    vx::Array aPointers;
    aPointers.Init(&vx::PointerArrayType);
    int aTargets[40];
    for (int &iTarget : aTargets)
        aPointers.AppendValue(reinterpret_cast<uintptr_t>(&iTarget));
    *static_cast<int **>(aPointers.AppendSlot()) = nullptr;
    // Inserting at the front shifts everything by one: the last target moves from slot 39 to 40
    // and the null from 40 to 41.
    aPointers.InsertValue(aPointers.Begin(), 1);
    EXPECT_EQ(aPointers.Count(), 42);
    EXPECT_EQ(aPointers.Capacity(), 64);
    EXPECT_EQ(vxtest::ReadInt64(aPointers.At(0)), 1);
    EXPECT_EQ(*static_cast<int **>(aPointers.At(40)), &aTargets[39]);
    EXPECT_EQ(*static_cast<int **>(aPointers.At(41)), nullptr);
    // The distance is counted in elements, not bytes, with the later position passed first.
    EXPECT_EQ(vx::PointerArrayType.distance(aPointers.End(), aPointers.Begin()), 42);
    aPointers.Destroy();
}

} // namespace

namespace {

TEST_F(VxArrayFixture, FailedGrowthLeavesTheArrayAsItWas)
{
    if (vxtest::UnderAddressSanitizer())
        GTEST_SKIP() << "the sanitizer's allocator stops the program at an impossible size";
    // Elements of 1 GiB: two billion of them are far beyond any address space.
    vx::ArrayType cHuge = vxtest::CountedInt64ArrayType;
    // 2^30 bytes times INT32_MAX is just under 2^61, which still fits a 64-bit size, so the
    // request fails for its size and not through wrap-around. The change is made on a local copy,
    // leaving the shared record alone.
    cHuge.elementSize = 1 << 30;
    vx::Array aArray;
    aArray.Init(&cHuge);
    aArray.m_pData = std::malloc(16);
    aArray.m_iCapacity = 0;
    void *pData = aArray.m_pData;
    kalvex::test::ExpectOutOfMemory([&] { aArray.Reserve(INT32_MAX); });
    EXPECT_EQ(aArray.m_pData, pData);
    EXPECT_EQ(aArray.Count(), 0);
    EXPECT_EQ(aArray.Capacity(), 0);
    std::free(aArray.m_pData);
}

} // namespace
