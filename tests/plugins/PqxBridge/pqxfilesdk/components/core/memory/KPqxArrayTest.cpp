// The growable array: capacity growth and exact sizing, the zeroed slots, failures that leave
// the array as it was, searches, aligned items and owned pointers.
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_array_test {

// Drives the SDK's growable array through growth, editing, searching, failed allocations and
// deletion of owned items. The fixture shares the array's name, so the tests reach the real
// template through the Ints alias or its qualified name. Its counting memory base lets a test make
// allocations fail and see how many blocks are still live. Filled builds the usual starting array,
// while Items and SpareSlots copy out the used and unused slots for comparison.
class KPqxArray : public CountingMemory
{
};

using Ints = pqxsdk_2012_0::KPqxArray<int>;

// Items run from 1 to pCount and are never zero, so a zero seen later comes from clearing.
Ints Filled(int pCount)
{
    Ints lArray;
    for (int i = 0; i < pCount; ++i)
        lArray.Add(i + 1);
    return lArray;
}

std::vector<int> Items(const Ints &pArray)
{
    return std::vector<int>(pArray.GetArray(), pArray.GetArray() + pArray.GetCount());
}

/// The slots from the count up to the capacity.
std::vector<int> SpareSlots(Ints &pArray)
{
    // A capacity of 0 only asks for the current one. Other small values do cut: asking for 2 on
    // seven items drops the count to 2.
    const int lCapacity = pArray.SetCapacity(0);
    return std::vector<int>(pArray.GetArray() + pArray.GetCount(), pArray.GetArray() + lCapacity);
}

TEST_F(KPqxArray, CapacityGrowsByDoublingAndSizesExactlyOtherwise)
{
    Ints lArray;
    EXPECT_EQ(lArray.SetCapacity(0), 0);
    EXPECT_EQ(lArray.GetArray(), nullptr);
    std::vector<int> lCapacities;
    for (int i = 0; i < 33; ++i) {
        lArray.Add(i);
        // Capacities are recorded only when they change; the 33rd item forces the step from 32 to
        // 64.
        if (lCapacities.empty() || lCapacities.back() != lArray.SetCapacity(0))
            lCapacities.push_back(lArray.SetCapacity(0));
    }
    EXPECT_EQ(lCapacities, (std::vector<int>{4, 8, 16, 32, 64}));

    // One operation on an array of mStartCount items, with the count, capacity and spare slots
    // expected afterwards.
    struct Row
    {
        const char *mName;
        int mStartCount;
        std::function<void(Ints &)> mDo;
        int mCount, mCapacity;
        std::vector<int> mSpare;
    };
    // Explicit sizes round up to a multiple of four instead of doubling: 9 gives 12, 20 stays 20,
    // and a count of 0 still leaves room for 4.
    const Row lRows[] = {
        {"SetCount 0 of 10", 10, [](Ints &a) { a.SetCount(0); }, 0, 4, {0, 0, 0, 0}},
        {"SetCount 0 of none", 0, [](Ints &a) { EXPECT_NE(a.SetCount(0), nullptr); }, 0, 4, {0, 0, 0, 0}},
        {"SetCount 9 of 3", 3, [](Ints &a) { a.SetCount(9); }, 9, 12, {0, 0, 0}},
        {"AddMultiple 0", 0, [](Ints &a) { a.AddMultiple(0); }, 0, 0, {}},
        {"AddMultiple 3 of none", 0, [](Ints &a) { a.AddMultiple(3); }, 3, 4, {0}},
        {"AddMultiple 6 of 3", 3, [](Ints &a) { a.AddMultiple(6); }, 9, 12, {0, 0, 0}},
        // Items up to the new count are the caller's to write; the old ones stay.
        {"SetCountForOverwrite 9 of 3", 3,
         [](Ints &a) {
             const int *lItems = a.SetCountForOverwrite(9);
             EXPECT_EQ(lItems, a.GetArray());
             EXPECT_EQ(std::vector<int>(a.GetArray(), a.GetArray() + 3), (std::vector<int>{1, 2, 3}));
         },
         9, 12, {0, 0, 0}},
        {"SetCountForOverwrite 2 of 7", 7, [](Ints &a) {
             const int *lItems = a.SetCountForOverwrite(2);
             EXPECT_EQ(lItems, a.GetArray());
         }, 2, 4,
         {0, 0}},
        {"SetCapacity 2 of 7", 7, [](Ints &a) { EXPECT_EQ(a.SetCapacity(2), 4); }, 2, 4, {0, 0}},
        {"SetCapacity 20 of 3", 3, [](Ints &a) { EXPECT_EQ(a.SetCapacity(20), 20); }, 3, 20,
         std::vector<int>(17, 0)},
    };
    for (const Row &r : lRows) {
        Ints a = Filled(r.mStartCount);
        r.mDo(a);
        EXPECT_EQ(a.GetCount(), r.mCount) << r.mName;
        EXPECT_EQ(a.SetCapacity(0), r.mCapacity) << r.mName;
        // AddMultiple(0) on an empty array allocates nothing, so there are no slots to look at.
        if (a.GetArray()) {
            EXPECT_EQ(SpareSlots(a), r.mSpare) << r.mName;
        }
    }

    Ints lThree = Filled(3);
    lThree.AddMultiple(3);
    EXPECT_EQ(Items(lThree), (std::vector<int>{1, 2, 3, 0, 0, 0})) << "new items read as zero";
    Ints lSix = Filled(6);
    // Removing the 2 moves 3 to 6 down one place. Without clearing the last slot, growing back to
    // six would show a second 6.
    lSix.RemoveAt(1);
    lSix.SetCount(6);
    EXPECT_EQ(Items(lSix), (std::vector<int>{1, 3, 4, 5, 6, 0})) << "the vacated slot reads as zero";
}

TEST_F(KPqxArray, InsertionsRemovalsAndSearches)
{
    Ints a = Filled(3);
    // The index returned is where the item really went: 3, not the 100 asked for.
    EXPECT_EQ(a.InsertAt(100, 9), 3) << "past the count appends";
    EXPECT_EQ(a.InsertAt(0, 7), 0);
    EXPECT_EQ(a.InsertAt(-1, 5), -1) << "a negative index is refused";
    EXPECT_EQ(Items(a), (std::vector<int>{7, 1, 2, 3, 9}));
    // RemoveAt hands back the item it took out, here the 1 behind the inserted 7.
    EXPECT_EQ(a.RemoveAt(1), 1);
    int lRemoved = 0;
    a.RemoveAt(0, &lRemoved);
    EXPECT_EQ(lRemoved, 7);
    a.RemoveAt(0, nullptr);
    EXPECT_EQ(a.RemoveLast(), 9);
    EXPECT_EQ(Items(a), (std::vector<int>{3}));

    Ints b;
    for (int v : {5, 6, 5, 7, 5})
        b.Add(v);
    EXPECT_EQ(b.Find(5), 0);
    // FindAfter starts behind the given index and FindReverse in front of it, so the item at the
    // index itself is never tested. A reverse search over everything therefore starts at the
    // count, 5.
    EXPECT_EQ(b.FindAfter(0, 5), 2);
    EXPECT_EQ(b.FindAfter(4, 5), -1);
    EXPECT_EQ(b.FindReverse(4, 5), 2);
    EXPECT_EQ(b.FindReverse(5, 5), 4);
    EXPECT_EQ(b.FindReverse(0, 5), -1);
    EXPECT_EQ(b.Find(8), -1);
    // AddUnique returns the place of the item already there, or of the one it appended.
    EXPECT_EQ(b.AddUnique(7), 3);
    EXPECT_EQ(b.AddUnique(8), 5);
    // Only the first 5 goes; the two later ones stay.
    EXPECT_TRUE(b.RemoveIt(5));
    EXPECT_FALSE(b.RemoveIt(42));
    EXPECT_EQ(Items(b), (std::vector<int>{6, 5, 7, 5, 8}));

    Ints c = Filled(2);
    c.AddArray(b);
    EXPECT_EQ(Items(c), (std::vector<int>{1, 2, 6, 5, 7, 5, 8}));
    // Removal goes by value, and the 1 and 2 that b lacks remain.
    c.RemoveArray(b);
    EXPECT_EQ(Items(c), (std::vector<int>{1, 2}));
    // The second 5 of b is skipped because the first has just been added, so duplicates within the
    // source are dropped too.
    c.AddArrayNoDuplicate(b);
    EXPECT_EQ(Items(c), (std::vector<int>{1, 2, 6, 5, 7, 8}));

    Ints d(c);
    EXPECT_EQ(Items(d), Items(c));
    d = d;
    EXPECT_EQ(Items(d), Items(c)) << "assigning an array to itself keeps its items";
    d.SetAt(0, 40);
    d.SetLast(80);
    EXPECT_EQ(d.GetFirst(), 40);
    EXPECT_EQ(d.GetLast(), 80);
    EXPECT_EQ(c.GetFirst(), 1) << "copies are deep";
}

TEST_F(KPqxArray, AFailedResizeLeavesTheArrayAsItWas)
{
    // Four items fill the capacity of 4 exactly, so even a single Add needs a larger block.
    Ints a = Filled(4);
    const void *lBlock = a.GetArray();
    Counts().mFail = true;
    EXPECT_EQ(a.InsertAt(0, 9), -1);
    EXPECT_EQ(a.Add(9), -1);
    EXPECT_EQ(a.SetCount(40), nullptr);
    EXPECT_EQ(a.SetCountForOverwrite(40), nullptr);
    // On failure SetCapacity reports the capacity still in force, not the one asked for.
    EXPECT_EQ(a.SetCapacity(40), 4);
    a.AddMultiple(5);
    // Negative sizes are refused in the same way, with the items kept.
    EXPECT_EQ(a.SetCount(-1), nullptr);
    EXPECT_EQ(a.SetCapacity(-3), 4);
    EXPECT_EQ(a.GetArray(), lBlock);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.SetCapacity(0), 4);
    Counts().mFail = false;
    // Allocation works again here, so the refusal comes from the range: rounding 2147483647 up to
    // a multiple of four gives 2147483648, which no int holds.
    EXPECT_EQ(a.SetCount(std::numeric_limits<int>::max()), nullptr) << "a capacity past the count's range is refused";
    EXPECT_EQ(a.GetCount(), 4);
}

struct Pair16
{
    double mX, mY;
    // Find relies on this operator, so {4, 4} must not match the stored {4, -4}.
    bool operator==(const Pair16 &o) const { return mX == o.mX && mY == o.mY; }
};

TEST_F(KPqxArray, WideItemsSitAlignedAndCompareByTheirOwnEquality)
{
    pqxsdk_2012_0::KPqxArray<Pair16> lPairs;
    pqxsdk_2012_0::KPqxArray<double *> lPointers;
    double lValues[3] = {};
    // Nine additions pass capacities 4 and 8, so alignment is also checked after the block has
    // grown.
    for (int i = 0; i < 9; ++i) {
        lPairs.Add({double(i), -double(i)});
        lPointers.Add(&lValues[i % 3]);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lPairs.GetItemAddress(i)) % alignof(Pair16), 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lPointers.GetItemAddress(i)) % alignof(double *), 0u);
    }
    EXPECT_EQ(lPairs.Find({4.0, -4.0}), 4);
    EXPECT_EQ(lPairs.Find({4.0, 4.0}), -1);
    // The three addresses repeat, at 2, 5 and 8 for this one, and the first is returned. Pointers
    // compare by address, not by the equal values behind them.
    EXPECT_EQ(lPointers.Find(&lValues[2]), 2);
}

// Logs its id in a shared list when destroyed, which makes the order of deletion visible.
struct Recorded
{
    explicit Recorded(int pId) : mId(pId) {}
    ~Recorded() { s_aOrder.push_back(mId); }
    int mId;
    static std::vector<int> s_aOrder;
};
std::vector<int> Recorded::s_aOrder;

TEST_F(KPqxArray, DeleteAndClearEndsOwnedItemsLastFirst)
{
    // The list is static and outlives a test run, so it has to start empty.
    Recorded::s_aOrder.clear();
    pqxsdk_2012_0::KPqxArray<Recorded *> lOwned;
    // KPqxNew takes the objects from the counted memory, so a leaked one would show in mLive.
    for (int i = 0; i < 6; ++i)
        lOwned.Add(KPqxNew<Recorded>(i));
    pqxsdk_2012_0::KPqxArray<KString *> lTexts;
    lTexts.Add(KPqxNew<KString>("a"));
    lTexts.Add(KPqxNew<KString>("b"));
    lOwned.DeleteAndClear();
    lTexts.DeleteAndClear();
    EXPECT_EQ(Recorded::s_aOrder, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(lOwned.GetCount(), 0);
    // The array's block is released as well, unlike SetCount(0), which keeps a capacity of 4.
    EXPECT_EQ(lOwned.GetArray(), nullptr);
    // Both arrays are still in scope, so nothing is left for their destructors to free.
    EXPECT_EQ(Counts().mLive, 0) << "every block came back";
}

} // namespace pqx_array_test
