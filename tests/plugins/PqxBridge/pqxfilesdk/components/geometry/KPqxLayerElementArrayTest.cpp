// Layer element arrays: status after each step, capacities, locks and locked buffers, converted
// copies, the typed front, a differential run against a vector, and the linked material storage.
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxSceneTeardownFlag.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_layer_element_array_test {

using Array = KPqxLayerElementArray;
using IntArray = KPqxLayerElementArrayTemplate<int>;

// Drives layer element arrays through adding, resizing, locking, converting and copying, and
// compares items, status codes and capacities with hand-worked values, a second array or a vector.
// Items and Capacity look straight into the storage, so they can inspect an array without going
// through its lock checks or changing its last status. The later part hangs a linked storage on a
// mesh, where reads fetch the materials of its node and writes go back to it, unless a global
// teardown flag is set. A probe object then shows that a scene sets this flag while it destroys
// its objects.
int Capacity(const Array &pArray)
{
    // The storage counts capacity in groups of four items: 13 items need four groups, which is a
    // capacity of 16.
    return pArray.GetStorage()->GetCapacity() * 4;
}

// Bypasses the array's own accessors, so it also works while a lock would refuse a read, and
// GetStatus afterwards still tells of the operation under test. The array must have a storage.
std::vector<int> Items(const IntArray &pArray)
{
    std::vector<int> lItems;
    for (int i = 0; i < pArray.GetStorage()->GetCount(); ++i)
        lItems.push_back(*static_cast<const int *>(pArray.GetStorage()->GetItem(i)));
    return lItems;
}

class PqxLayerElementArray : public CountingMemory
{
};

TEST_F(PqxLayerElementArray, StatusAfterEachStep)
{
    IntArray lArray;
    EXPECT_EQ(lArray.GetCount(), 0);
    EXPECT_EQ(lArray.GetStatus(), Array::eSUCCESS);

    int lOut = 99;
    // A read outside the range fails but still overwrites the output with zero. A read refused by
    // a lock leaves it alone, as the lock test shows with 42.
    EXPECT_FALSE(lArray.GetAt(0, &lOut));
    EXPECT_EQ(lOut, 0) << "zero-filled";
    EXPECT_EQ(lArray.GetStatus(), Array::eBAD_ACCESS);

    EXPECT_EQ(lArray.GetLocked(Array::eLOCK_READ_WRITE, ePqxInt), nullptr) << "no block";
    EXPECT_FALSE(lArray.IsInUse());

    IntArray lEmpty;
    IntArray lResized;
    // Resizing to zero still allocates one group. That is why the capacity is 4 with no items, and
    // why a lock now returns a buffer where it gave null before.
    lArray.Resize(0);
    lResized.Resize(0);
    EXPECT_EQ(Capacity(lArray), 4);
    EXPECT_EQ(lArray.GetCount(), 0);
    void *lBuffer = lArray.GetLocked(Array::eLOCK_READ);
    EXPECT_NE(lBuffer, nullptr);
    lArray.Release(&lBuffer);
    EXPECT_FALSE(lArray.IsInUse());
    // Both arrays have a count of 0, but one has a block and the other never got one, and that
    // alone makes them unequal.
    EXPECT_FALSE(lArray.IsEqual(lEmpty));
    EXPECT_TRUE(lArray == lResized);

    // Bounds of the finds and the insertion.
    lArray.Add(5);
    lArray.Add(6);
    // The start must be an existing index. With two items, 2 is out of range, while 0 is valid but
    // has nothing below it.
    EXPECT_EQ(lArray.FindBefore(2, &lOut), -1);
    EXPECT_EQ(lArray.GetStatus(), Array::eBAD_ACCESS);
    EXPECT_EQ(lArray.FindBefore(0, &lOut), -1);
    const int lSix = 6;
    EXPECT_EQ(lArray.FindBefore(1, &lSix), -1) << "only below the start";
    EXPECT_EQ(lArray.GetStatus(), Array::eREAD_REFUSED) << "no match";
    // The search begins just after the start, so from 0 it looks at index 1 first and finds the 6
    // there.
    EXPECT_EQ(lArray.FindAfter(0, &lSix), 1);
    EXPECT_EQ(lArray.GetStatus(), Array::eSUCCESS);
    // Insertion takes positions from 0 up to the count. With two items, 3 would leave a gap and is
    // refused, and 2 appends.
    EXPECT_EQ(lArray.InsertAt(3, &lSix, ePqxInt), -1);
    EXPECT_EQ(lArray.GetStatus(), Array::eBAD_ACCESS);
    EXPECT_EQ(lArray.InsertAt(2, &lSix, ePqxInt), 2) << "at the count appends";
    EXPECT_EQ(Items(lArray), (std::vector<int>{5, 6, 6}));
}

TEST_F(PqxLayerElementArray, CapacityFollowsTheGroupRules)
{
    IntArray lArray;
    std::vector<int> lCapacities;
    // Records each new capacity once. Adding to a full array doubles its groups, 1, 2, 4, 8, which
    // gives the four values below.
    for (int i = 0; i < 32; ++i) {
        lArray.Add(i + 1);
        if (lCapacities.empty() || lCapacities.back() != Capacity(lArray))
            lCapacities.push_back(Capacity(lArray));
    }
    EXPECT_EQ(lCapacities, (std::vector<int>{4, 8, 16, 32}));

    IntArray lSixteen;
    for (int i = 0; i < 13; ++i)
        lSixteen.Add(i + 1);
    ASSERT_EQ(Capacity(lSixteen), 16);
    // Unlike adding, a resize fits the block to the count: five items need two groups, so 16
    // shrinks to 8. The three slots past the count must read zero.
    lSixteen.Resize(5);
    EXPECT_EQ(Capacity(lSixteen), 8);
    ASSERT_EQ(lSixteen.GetCount(), 5);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(*static_cast<int *>(lSixteen.GetStorage()->GetItem(i)), 0) << i;

    IntArray lFive;
    for (int i = 0; i < 5; ++i)
        lFive.Add(i + 1);
    // The block still held 3, 4 and 5 before the count dropped to 2. Growing back to 5 must give
    // zeros in those slots, not the old values.
    lFive.SetCount(2);
    lFive.Resize(5);
    EXPECT_EQ(Items(lFive), (std::vector<int>{1, 2, 0, 0, 0}));
}

TEST_F(PqxLayerElementArray, ClearAndResizeEndsAsClearThenResize)
{
    // Growing, shrinking, the same groups, to none, and from no block; the whole capacity is
    // checked, since a reused block holds old items.
    const struct
    {
        // A start of -1 means that no call is made beforehand, so the array has no block, while 0
        // means a block without items.
        int mFrom, mTo;
    } lCases[] = {{0, 5}, {10, 3}, {10, 11}, {10, 40}, {7, 0}, {-1, 6}};
    for (const auto &lCase : lCases) {
        IntArray lReused, lFresh;
        for (int i = 0; i < lCase.mFrom; ++i) {
            lReused.Add(i + 1);
            lFresh.Add(i + 1);
        }
        if (lCase.mFrom >= 0) {
            // Trims the spare room left by adding: ten adds leave 16 slots and this makes it 12.
            // Only then does 10 to 11 stay within the same three groups.
            lReused.Resize(lCase.mFrom);
            lFresh.Resize(lCase.mFrom);
        }
        lReused.ClearAndResize(lCase.mTo);
        lFresh.Clear();
        lFresh.Resize(lCase.mTo);
        ASSERT_EQ(Capacity(lReused), Capacity(lFresh)) << lCase.mFrom << " to " << lCase.mTo;
        EXPECT_EQ(lReused.GetCount(), lCase.mTo);
        EXPECT_EQ(lReused.GetStatus(), lFresh.GetStatus());
        for (int i = 0; i < Capacity(lReused); ++i)
            EXPECT_EQ(*static_cast<int *>(lReused.GetStorage()->GetItem(i)), 0) << lCase.mFrom << " to " << lCase.mTo;
    }

    // A lock refuses both alike.
    IntArray lLocked;
    lLocked.Add(4);
    void *lRead = lLocked.GetLocked(Array::eLOCK_READ);
    // The refusal must come before anything is cleared, or the 4 would be lost though the resize
    // never took place.
    lLocked.ClearAndResize(3);
    EXPECT_EQ(lLocked.GetStatus(), Array::eWRITE_REFUSED);
    lLocked.Release(&lRead);
    EXPECT_EQ(Items(lLocked), (std::vector<int>{4}));
}

TEST_F(PqxLayerElementArray, ResizeForOverwriteEndsAsResizeOnceTheNewItemsAreWritten)
{
    // Growing within the groups and beyond them, shrinking, the same count, and from no block:
    // the same items and capacity, and the fresh slots of a grown block past the count zero.
    const struct
    {
        // Five adds leave 8 slots, so 5 to 7 stays in its block, while 3 to 40 needs a new one.
        int mFrom, mTo;
    } lCases[] = {{5, 7}, {3, 40}, {10, 3}, {6, 6}, {-1, 6}};
    for (const auto &lCase : lCases) {
        IntArray lPlain, lOverwritten;
        for (int i = 0; i < lCase.mFrom; ++i) {
            lPlain.Add(i + 1);
            lOverwritten.Add(i + 1);
        }
        const int lCapacityBefore = lOverwritten.GetStorage() ? Capacity(lOverwritten) : 0;
        lPlain.Resize(lCase.mTo);
        lOverwritten.ResizeForOverwrite(lCase.mTo);
        ASSERT_EQ(Capacity(lOverwritten), Capacity(lPlain)) << lCase.mFrom << " to " << lCase.mTo;
        ASSERT_EQ(lOverwritten.GetCount(), lCase.mTo);
        EXPECT_EQ(lOverwritten.GetStatus(), lPlain.GetStatus());
        // ResizeForOverwrite promises nothing about the new items until they are written, so both
        // arrays get the same values first. For 5 to 7, slots 5 and 6 become 105 and 106. When
        // shrinking, the loop doesn't run.
        for (int i = std::max(lCase.mFrom, 0); i < lCase.mTo; ++i) {
            *static_cast<int *>(lPlain.GetStorage()->GetItem(i)) = 100 + i;
            *static_cast<int *>(lOverwritten.GetStorage()->GetItem(i)) = 100 + i;
        }
        EXPECT_EQ(Items(lOverwritten), Items(lPlain)) << lCase.mFrom << " to " << lCase.mTo;
        // Slots past the count are compared only if the block grew. From no block to 6 items there
        // are 8 slots, and 6 and 7 must be zero. From 5 to 7 the capacity stays 8 and the check is
        // skipped.
        if (Capacity(lOverwritten) > lCapacityBefore) {
            for (int i = lCase.mTo; i < Capacity(lOverwritten); ++i)
                EXPECT_EQ(*static_cast<int *>(lOverwritten.GetStorage()->GetItem(i)), 0)
                    << lCase.mFrom << " to " << lCase.mTo << ", slot " << i;
        }
    }

    // A lock refuses it as it refuses a resize.
    IntArray lLocked;
    lLocked.Add(4);
    void *lRead = lLocked.GetLocked(Array::eLOCK_READ);
    lLocked.ResizeForOverwrite(9);
    EXPECT_EQ(lLocked.GetStatus(), Array::eWRITE_REFUSED);
    lLocked.Release(&lRead);
    EXPECT_EQ(Items(lLocked), (std::vector<int>{4}));
}

TEST_F(PqxLayerElementArray, ExchangedBlocksComeBackWhole)
{
    IntArray lArray;
    for (int i = 0; i < 6; ++i)
        lArray.Add(i + 1);
    // An exchange needs the same item size on both sides, so the storage for doubles exists only
    // to be refused.
    KPqxLayerElementArrayStorage lAside(sizeof(int)), lWide(sizeof(double));
    EXPECT_FALSE(lArray.ExchangeBlock(lWide)) << "another item size";
    void *lRead = lArray.GetLocked(Array::eLOCK_READ);
    EXPECT_FALSE(lArray.ExchangeBlock(lAside)) << "in use";
    lArray.Release(&lRead);
    // The exchange swaps block and count together: the array takes on the empty state of the other
    // storage, and a second exchange puts everything back.
    ASSERT_TRUE(lArray.ExchangeBlock(lAside));
    EXPECT_EQ(lArray.GetStorage()->GetCount(), 0);
    EXPECT_FALSE(lArray.GetStorage()->HasBlock());
    EXPECT_EQ(lAside.GetCount(), 6);
    ASSERT_TRUE(lArray.ExchangeBlock(lAside));
    EXPECT_EQ(Items(lArray), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(lAside.HasBlock());
}

TEST_F(PqxLayerElementArray, LocksAndLockedBuffers)
{
    IntArray lArray;
    for (int i = 0; i < 3; ++i)
        lArray.Add(i + 7);

    // A write-only lock zeroes the items at once, so 7, 8 and 9 are gone even if the caller writes
    // nothing. Code that needs the old values must ask for eLOCK_READ_WRITE.
    int *lWrite = lArray.GetLocked(Array::eLOCK_WRITE);
    ASSERT_NE(lWrite, nullptr);
    EXPECT_EQ(std::vector<int>(lWrite, lWrite + 3), (std::vector<int>{0, 0, 0})) << "write-only discards";
    EXPECT_EQ(lArray.GetLocked(Array::eLOCK_READ, ePqxInt), nullptr);
    EXPECT_EQ(lArray.GetStatus(), Array::eLOCK_CONFLICT);
    // Under a write lock even the count is refused. It comes back as -1, which a caller must not
    // take for a size.
    EXPECT_EQ(lArray.GetCount(), -1);
    EXPECT_EQ(lArray.GetStatus(), Array::eREAD_REFUSED);
    int lOut = 42;
    EXPECT_FALSE(lArray.GetAt(1, &lOut));
    EXPECT_EQ(lOut, 42) << "untouched";
    EXPECT_EQ(lArray.GetStatus(), Array::eREAD_REFUSED);

    IntArray lOther;
    lOther.Add(1);
    void *lForeign = lOther.GetLocked(Array::eLOCK_READ);
    // The release gets a copy, so the original pointer stays usable for the proper release on the
    // other array.
    void *lPassed = lForeign;
    lWrite[1] = 11;
    // The buffer isn't this array's, so the pointer is left as it was and the status reports it.
    // The write lock ends all the same: the read lock further down succeeds although lWrite itself
    // is never passed to Release. The 11 is kept because lWrite points into the array's own block.
    lArray.Release(&lPassed);
    EXPECT_EQ(lArray.GetStatus(), Array::eUNKNOWN_BUFFER);
    EXPECT_EQ(lPassed, lForeign);
    lOther.Release(&lForeign);
    EXPECT_EQ(Items(lArray), (std::vector<int>{0, 11, 0}));

    // A read lock refuses writers; its release lets them in again.
    void *lRead = lArray.GetLocked(Array::eLOCK_READ);
    ASSERT_NE(lRead, nullptr);
    // Under a read lock a single write reports eWRITE_REFUSED, while asking for a write lock
    // reports eLOCK_CONFLICT.
    EXPECT_FALSE(lArray.SetAt(0, 1));
    EXPECT_EQ(lArray.GetStatus(), Array::eWRITE_REFUSED);
    EXPECT_EQ(lArray.GetLocked(Array::eLOCK_WRITE), nullptr);
    EXPECT_EQ(lArray.GetStatus(), Array::eLOCK_CONFLICT);
    lArray.Release(&lRead);
    // A release that succeeds sets the caller's pointer to null, so the buffer can't be used by
    // mistake afterwards.
    EXPECT_EQ(lRead, nullptr);
    EXPECT_TRUE(lArray.SetAt(0, 1));
    EXPECT_FALSE(lArray.IsInUse());
}

TEST_F(PqxLayerElementArray, ItemRunsMatchPairwiseReadsAndWrites)
{
    IntArray lSource;
    for (int i = 0; i < 4; ++i)
        lSource.Add(10 + i);
    // Offsets past either end of the source give zero items; destinations past the end skip.
    struct Case
    {
        std::vector<int> mOffsets;
        int mAt;
    };
    // Offsets count from source index 1. The second case reads indices 4, -1 and 8, all outside
    // the four items, and writes three zeros. The third reads 13, 13 and 11 for slots 3, 4 and 5,
    // and the last is dropped because the target holds five. The final case starts at slot -1, so
    // only its 12 lands, in slot 0.
    const Case lCases[] = {{{0, 1, 2}, 0}, {{3, -2, 7}, 1}, {{2, 2, 0}, 3}, {{1, 9}, 4}, {{0, 1}, -1}};
    for (const Case &lCase : lCases) {
        IntArray lRun, lPairs;
        lRun.Resize(5);
        lPairs.Resize(5);
        const int lCount = int(lCase.mOffsets.size());
        ASSERT_TRUE(lRun.CopyItemRun(lSource, 1, lCase.mOffsets.data(), lCount, lCase.mAt, ePqxInt));
        // Taken before the loop, since the single reads below set the status of the same source
        // again.
        const int lRunSourceStatus = lSource.GetStatus();
        for (int k = 0; k < lCount; ++k) {
            int lItem = 0;
            lSource.GetAt(1 + lCase.mOffsets[size_t(k)], &lItem);
            lPairs.SetAt(lCase.mAt + k, &lItem, ePqxInt);
        }
        EXPECT_EQ(Items(lRun), Items(lPairs)) << "at " << lCase.mAt;
        EXPECT_EQ(lRun.GetStatus(), lPairs.GetStatus()) << "at " << lCase.mAt;
        EXPECT_EQ(lRunSourceStatus, lSource.GetStatus()) << "at " << lCase.mAt;
    }

    // Without offsets the source items follow one another.
    IntArray lPlain;
    lPlain.Resize(3);
    // With ePqxUndefined the run is copied as the array's own type, so no value type has to match.
    ASSERT_TRUE(lPlain.CopyItemRun(lSource, 1, nullptr, 3, 0, ePqxUndefined));
    EXPECT_EQ(Items(lPlain), (std::vector<int>{11, 12, 13}));

    // A lock on either side, another value type, the array itself or a source without a block:
    // refused, nothing touched.
    IntArray lTarget;
    lTarget.Resize(2);
    void *lRead = lSource.GetLocked(Array::eLOCK_READ);
    EXPECT_FALSE(lTarget.CopyItemRun(lSource, 0, nullptr, 2, 0, ePqxInt));
    lSource.Release(&lRead);
    void *lWrite = lTarget.GetLocked(Array::eLOCK_READ_WRITE);
    EXPECT_FALSE(lTarget.CopyItemRun(lSource, 0, nullptr, 2, 0, ePqxInt));
    lTarget.Release(&lWrite);
    EXPECT_FALSE(lTarget.CopyItemRun(lSource, 0, nullptr, 2, 0, ePqxDouble));
    EXPECT_FALSE(lTarget.CopyItemRun(lTarget, 0, nullptr, 2, 0, ePqxInt));
    IntArray lBlockless;
    EXPECT_FALSE(lTarget.CopyItemRun(lBlockless, 0, nullptr, 2, 0, ePqxInt));
    EXPECT_EQ(Items(lTarget), (std::vector<int>{0, 0}));
}

TEST_F(PqxLayerElementArray, ItemPointersCheckTheIndex)
{
    IntArray lArray;
    lArray.Add(1);
    lArray.Add(2);
    // A writable pointer needs no lock, only a valid index, unlike GetLockedItemPointer below.
    EXPECT_NE(lArray.GetWritablePointer(1, ePqxInt), nullptr);
    EXPECT_EQ(lArray.GetWritablePointer(2, ePqxInt), nullptr);
    EXPECT_EQ(lArray.GetStatus(), Array::eBAD_ACCESS);
    EXPECT_EQ(lArray.GetWritablePointer(-1, ePqxInt), nullptr);

    // Starts as its own address, which can't be null, so the null checked below must have been
    // written by the call.
    void *lItem = &lItem;
    lArray.GetLockedItemPointer(0, &lItem, ePqxInt);
    EXPECT_EQ(lItem, nullptr) << "no write lock";
    EXPECT_EQ(lArray.GetStatus(), Array::eWRITE_REFUSED);
    int *lLocked = lArray.GetLocked(Array::eLOCK_READ_WRITE);
    ASSERT_NE(lLocked, nullptr);
    // The item pointer lies in the locked buffer itself, one int after its start.
    lArray.GetLockedItemPointer(1, &lItem, ePqxInt);
    EXPECT_EQ(lItem, lLocked + 1);
    lArray.GetLockedItemPointer(2, &lItem, ePqxInt);
    EXPECT_EQ(lItem, nullptr);
    EXPECT_EQ(lArray.GetStatus(), Array::eBAD_ACCESS);
    lArray.Release(reinterpret_cast<void **>(&lLocked));
    EXPECT_FALSE(lArray.IsInUse());
}

TEST_F(PqxLayerElementArray, ConvertedCopies)
{
    IntArray lArray;
    for (int i = 0; i < 5; ++i)
        lArray.Add(i * 10);

    // Asking for another type gives a converted copy instead of the block. While it is out the
    // stride is that of a double, and edits reach the ints only on release.
    auto *lDoubles = static_cast<double *>(lArray.GetLocked(Array::eLOCK_READ_WRITE, ePqxDouble));
    ASSERT_NE(lDoubles, nullptr);
    EXPECT_EQ(lArray.GetStride(), 8u);
    EXPECT_EQ(lDoubles[4], 40.0);
    lDoubles[1] = 2.0;
    lDoubles[3] = -7.0;
    void *lBuffer = lDoubles;
    // The release names the type of the buffer so that it can be converted back. The changed 2.0
    // and -7.0 arrive as ints, and the stride returns to 4.
    lArray.Release(&lBuffer, ePqxDouble);
    EXPECT_EQ(lArray.GetStride(), 4u);
    EXPECT_EQ(Items(lArray), (std::vector<int>{0, 2, 20, -7, 40}));
    EXPECT_FALSE(lArray.IsInUse());

    // A refused conversion takes no lock.
    EXPECT_EQ(lArray.GetLocked(Array::eLOCK_READ, ePqxReference), nullptr);
    EXPECT_EQ(lArray.GetLocked(Array::eLOCK_READ_WRITE, ePqxString), nullptr);
    EXPECT_FALSE(lArray.IsInUse());

    // The count changed behind a converted write buffer: only what both hold goes back.
    lBuffer = lArray.GetLocked(Array::eLOCK_READ_WRITE, ePqxDouble);
    ASSERT_NE(lBuffer, nullptr);
    // Shrinks the storage directly, past the lock. The buffer still has five doubles but the array
    // only two items, so just the first two are written back: the new 9 and the unchanged 2.
    lArray.GetStorage()->SetCount(2);
    static_cast<double *>(lBuffer)[0] = 9.0;
    lArray.Release(&lBuffer, ePqxDouble);
    EXPECT_EQ(Items(lArray), (std::vector<int>{9, 2}));

    KPqxLayerElementArrayTemplate<KPqxObject *> lReferences;
    lReferences.Add(nullptr);
    // ePqxUndefined asks for no conversion, so the pointer is the block itself and not a copy.
    void *lOwn = lReferences.GetLocked(Array::eLOCK_READ, ePqxUndefined);
    EXPECT_EQ(lOwn, lReferences.GetStorage()->GetItem(0)) << "its own block";
    lReferences.Release(&lOwn);
}

TEST_F(PqxLayerElementArray, TypedFront)
{
    Array lUntyped(ePqxDouble4);
    // Four doubles of 8 bytes each make the stride of 32.
    EXPECT_EQ(lUntyped.GetStride(), 32u);

    KPqxLayerElementArrayTemplate<KPqxColor> lColours(ePqxDouble4);
    lColours.AddMultiple(1);
    EXPECT_TRUE(lColours.SetAt(0, KPqxColor(0.5, 0.25, 1.0, 0.5)));
    EXPECT_EQ(lColours.GetAt(0).mGreen, 0.25);
    // The default item isn't the same as an item read out of range: its red is 1.0, while the read
    // below yields all zero bytes.
    EXPECT_EQ(lColours.GetDefaultItem().mRed, 1.0);
    EXPECT_EQ(lColours.GetAt(3).mAlpha, 0.0) << "outside: zero bytes";

    KPqxLayerElementArrayTemplate<bool> lFlags(ePqxInt);
    lFlags.AddMultiple(1);
    int lSeven = 7;
    // Names the base class to get past the typed SetAt. Given as an int, the 7 matches what the
    // array stores and goes in, ready to show that the refused typed write leaves it alone.
    lFlags.KPqxLayerElementArray::SetAt(0, &lSeven, ePqxInt);
    // A bool doesn't match the int items, so the typed calls are refused with eTYPE_MISMATCH
    // instead of writing part of an item.
    EXPECT_FALSE(lFlags.SetAt(0, true));
    EXPECT_EQ(lFlags.GetStatus(), Array::eTYPE_MISMATCH);
    EXPECT_EQ(*static_cast<int *>(lFlags.GetStorage()->GetItem(0)), 7);
    EXPECT_EQ(lFlags.Add(true), -1);

    IntArray lThree;
    IntArray lTen;
    for (int i = 0; i < 3; ++i)
        lThree.Add(i + 1);
    for (int i = 0; i < 10; ++i)
        lTen.Add(-i);
    // Assigning an array to itself must not clear the items before reading them.
    lThree = lThree;
    EXPECT_EQ(Items(lThree), (std::vector<int>{1, 2, 3}));
    lTen = lThree;
    EXPECT_EQ(Items(lTen), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lTen.GetStatus(), Array::eSUCCESS);
    EXPECT_FALSE(lTen.IsInUse());

    // A source that cannot be read leaves the target as it was.
    lTen.SetAt(0, 5);
    void *lHeld = lThree.GetLocked(Array::eLOCK_READ_WRITE);
    // The failure is reported on the target, not on the locked source, and the target keeps its 5.
    lTen = lThree;
    EXPECT_EQ(Items(lTen), (std::vector<int>{5, 2, 3}));
    EXPECT_EQ(lTen.GetStatus(), Array::eREAD_REFUSED);
    lThree.Release(&lHeld);

    int lTwo = 2;
    EXPECT_TRUE(lTen.RemoveIt(&lTwo, ePqxInt));
    EXPECT_EQ(Items(lTen), (std::vector<int>{5, 3}));
    int lNine = 9;
    // A missing value gives eWRITE_REFUSED here, whereas the find calls answer a missing value
    // with eREAD_REFUSED.
    EXPECT_FALSE(lTen.RemoveIt(&lNine, ePqxInt));
    EXPECT_EQ(lTen.GetStatus(), Array::eWRITE_REFUSED);
}

// The array against a vector: every operation, then count, items and status compared; the
// capacity checked where the rules fix it.
TEST_F(PqxLayerElementArray, BehavesLikeAVectorModel)
{
    // The fixed seed makes each run take the same steps, so a step number in a failure message can
    // be reached again.
    std::mt19937 lRandom(261);
    IntArray lArray;
    std::vector<int> lModel;
    // Gives a value from 0 to one below the bound, and 0 for a bound that isn't positive, which
    // avoids a modulo by zero.
    auto Pick = [&](int pBelow) { return pBelow > 0 ? int(lRandom() % unsigned(pBelow)) : 0; };
    for (int lStep = 0; lStep < 10000; ++lStep) {
        const int lCount = int(lModel.size());
        const int lValue = Pick(50);
        const int lOldGroups = lArray.GetStorage()->GetCapacity();
        int lExpectedStatus = Array::eSUCCESS;
        // Stays at -1 when the step doesn't fix the capacity, and the check after the switch is
        // then skipped.
        int lExpectedGroups = -1;
        switch (Pick(11)) {
        case 0:
            EXPECT_EQ(lArray.Add(lValue), lCount);
            lModel.push_back(lValue);
            // Only a full array grows. With 16 items in 4 groups the next add makes 8 groups, and
            // an array without a block gets one.
            if (lCount == lOldGroups * 4)
                lExpectedGroups = lOldGroups ? lOldGroups * 2 : 1;
            break;
        case 1: {
            // Reaches one past the count, so that inserting inside, appending and the refused
            // position all come up.
            const int lAt = Pick(lCount + 2);
            const int lResult = lArray.InsertAt(lAt, &lValue, ePqxInt);
            if (lAt > lCount) {
                EXPECT_EQ(lResult, -1);
                lExpectedStatus = Array::eBAD_ACCESS;
            } else {
                EXPECT_EQ(lResult, lAt);
                lModel.insert(lModel.begin() + lAt, lValue);
                if (lCount == lOldGroups * 4)
                    lExpectedGroups = lOldGroups ? lOldGroups * 2 : 1;
            }
            break;
        }
        case 2: {
            const int lAt = Pick(lCount + 1);
            int lOut = -1;
            lArray.RemoveAt(lAt, &lOut, ePqxInt);
            if (lAt >= lCount) {
                lExpectedStatus = Array::eBAD_ACCESS;
            } else {
                EXPECT_EQ(lOut, lModel[size_t(lAt)]);
                lModel.erase(lModel.begin() + lAt);
                // Removing an item never gives memory back.
                lExpectedGroups = lOldGroups;
            }
            break;
        }
        case 3: {
            const int lAt = Pick(lCount + 1);
            EXPECT_EQ(lArray.SetAt(lAt, lValue), lAt < lCount);
            if (lAt < lCount)
                lModel[size_t(lAt)] = lValue;
            else
                lExpectedStatus = Array::eBAD_ACCESS;
            break;
        }
        case 4: {
            const int lTo = Pick(lCount + 8);
            lArray.SetCount(lTo);
            if (lTo > lCount) {
                // Rounds up to whole groups: going from 10 to 17 items needs (17 + 3) / 4 = 5.
                // SetCount keeps a larger block if there is one, hence the maximum with the old
                // groups.
                const int lNeeded = std::max(1, (lTo + 3) / 4);
                lExpectedGroups = std::max(lNeeded, lOldGroups);
            }
            lModel.resize(size_t(lTo), 0);
            break;
        }
        case 5: {
            const int lTo = Pick(lCount + 8);
            lArray.Resize(lTo);
            lModel.resize(size_t(lTo), 0);
            // A resize fits the groups exactly, even downwards: 17 items give 5 groups whatever
            // there was before, and 0 items still give 1.
            lExpectedGroups = std::max(1, (lTo + 3) / 4);
            break;
        }
        case 6: {
            const auto lIt = std::find(lModel.begin(), lModel.end(), lValue);
            const int lFound = lArray.Find(&lValue);
            EXPECT_EQ(lFound, lIt == lModel.end() ? -1 : int(lIt - lModel.begin()));
            if (lFound < 0)
                lExpectedStatus = Array::eREAD_REFUSED;
            break;
        }
        case 7: {
            // Starts at -1, which searches from the first item.
            const int lAfter = Pick(lCount + 1) - 1;
            const int lFound = lArray.FindAfter(lAfter, &lValue);
            int lWant = -1;
            for (int i = lAfter + 1; i < lCount && lWant < 0; ++i)
                if (lModel[size_t(i)] == lValue)
                    lWant = i;
            EXPECT_EQ(lFound, lAfter >= lCount ? -1 : lWant);
            lExpectedStatus = lAfter >= lCount ? Array::eBAD_ACCESS : lWant < 0 ? Array::eREAD_REFUSED : Array::eSUCCESS;
            break;
        }
        case 8: {
            // Can equal the count, which is out of range as a start even though there are items
            // below it, so the model doesn't search in that case.
            const int lBefore = Pick(lCount + 1);
            const int lFound = lArray.FindBefore(lBefore, &lValue);
            int lWant = -1;
            for (int i = lBefore - 1; i >= 0 && lWant < 0 && lBefore < lCount; --i)
                if (lModel[size_t(i)] == lValue)
                    lWant = i;
            EXPECT_EQ(lFound, lWant);
            lExpectedStatus = lBefore >= lCount ? Array::eBAD_ACCESS : lWant < 0 ? Array::eREAD_REFUSED : Array::eSUCCESS;
            break;
        }
        case 9:
            // Clearing is kept to about one in twenty of these picks, so that the array has time
            // to grow between clears.
            if (Pick(20) == 0) {
                lArray.Clear();
                lModel.clear();
                // Clear drops the block itself, unlike a resize to zero, which keeps one group.
                lExpectedGroups = 0;
            } else {
                EXPECT_EQ(lArray.GetCount(), lCount);
            }
            break;
        default: {
            IntArray lCopy;
            // Fills the target with up to four items first, so the assignment must also get rid of
            // old contents.
            for (int i = 0, lFill = Pick(5); i < lFill; ++i)
                lCopy.Add(Pick(50));
            lCopy = lArray;
            EXPECT_EQ(Items(lCopy), lModel);
            break;
        }
        }
        ASSERT_EQ(lArray.GetStatus(), lExpectedStatus) << "step " << lStep;
        ASSERT_EQ(Items(lArray), lModel) << "step " << lStep;
        if (lExpectedGroups >= 0) {
            ASSERT_EQ(lArray.GetStorage()->GetCapacity(), lExpectedGroups) << "step " << lStep;
        }
        // Comes after the status check, because GetCount sets the status itself.
        ASSERT_EQ(lArray.GetCount(), int(lModel.size()));
        ASSERT_FALSE(lArray.IsInUse());
    }
}

// ----- linked storage -----

class PqxLayerElementArrayLinked : public ManagedObjects
{
protected:
    PqxLayerElementArrayLinked()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        // The mesh is made on the manager and the node in the scene. Material C is left off the
        // node, so a test can tell when a write reaches it.
        mMesh = KPqxMesh::Create(mManager, "mesh");
        mNode = KPqxNode::Create(mScene, "node");
        mNode->SetNodeAttribute(mMesh);
        mA = KPqxSurfaceMaterial::Create(mManager, "A");
        mB = KPqxSurfaceMaterial::Create(mManager, "B");
        mC = KPqxSurfaceMaterial::Create(mManager, "C");
        mNode->AddMaterial(mA);
        mNode->AddMaterial(mB);
        auto *lStorage = KPqxNew<KPqxLayerElementArrayLinkedStorage>();
        // The index says which of the mesh's nodes the storage follows. The mesh has just one, so
        // 0 finds it and 1 would find none.
        lStorage->SetOwner(mMesh, 0);
        mMaterials.SetStorage(lStorage);
    }
    // Asks the node and not the array, so it shows what was really written back.
    std::vector<KPqxObject *> NodeMaterials() const
    {
        std::vector<KPqxObject *> lMaterials;
        for (int i = 0; i < mNode->GetMaterialCount(); ++i)
            lMaterials.push_back(mNode->GetMaterial(i));
        return lMaterials;
    }

    KPqxScene *mScene;
    KPqxMesh *mMesh;
    KPqxNode *mNode;
    KPqxSurfaceMaterial *mA;
    KPqxSurfaceMaterial *mB;
    KPqxSurfaceMaterial *mC;
    KPqxLayerElementArrayTemplate<KPqxSurfaceMaterial *> mMaterials;
};

TEST_F(PqxLayerElementArrayLinked, MirrorsTheMaterialsOfTheNode)
{
    // Nothing was added to the array: the count and items are fetched from the node as they are
    // read.
    ASSERT_EQ(mMaterials.GetCount(), 2);
    EXPECT_EQ(mMaterials.GetAt(0), mA);
    EXPECT_EQ(mMaterials.GetAt(1), mB);

    KPqxSurfaceMaterial **lItems = mMaterials.GetLocked(Array::eLOCK_READ_WRITE);
    ASSERT_NE(lItems, nullptr);
    lItems[0] = mB;
    lItems[1] = mC;
    void *lBuffer = lItems;
    // The release writes the buffer back to the node. B and C now lead in the array's order, and
    // A, no longer in the array, isn't disconnected but moves behind them.
    mMaterials.Release(&lBuffer);
    EXPECT_EQ(NodeMaterials(), (std::vector<KPqxObject *>{mB, mC, mA}));
}

TEST_F(PqxLayerElementArrayLinked, StandsStillInTeardownOrWithoutANode)
{
    // While the flag is set the array neither reads from the node nor writes to it, so C is added
    // to the array alone.
    KPqxSetSceneTeardownFlag(true);
    EXPECT_EQ(mMaterials.GetCount(), 0) << "no refresh";
    mMaterials.Add(mC);
    // The flag belongs to no single scene or array, so it has to be cleared again before other
    // code relies on refreshes.
    KPqxSetSceneTeardownFlag(false);
    EXPECT_EQ(NodeMaterials(), (std::vector<KPqxObject *>{mA, mB})) << "no commit";

    KPqxLayerElementArrayTemplate<KPqxSurfaceMaterial *> lElsewhere;
    auto *lStorage = KPqxNew<KPqxLayerElementArrayLinkedStorage>();
    lStorage->SetOwner(mMesh, 1);
    lElsewhere.SetStorage(lStorage);
    EXPECT_EQ(lElsewhere.GetCount(), 0);
    // With no node to follow, the array works as an ordinary local one. C must not end up on the
    // mesh's first node instead.
    lElsewhere.Add(mC);
    EXPECT_EQ(NodeMaterials(), (std::vector<KPqxObject *>{mA, mB}));
}

/// A scene member that records the teardown flag as it ends.
class TeardownProbe : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;
    // Static, because the probe is already gone when the test reads what it recorded.
    static inline std::vector<bool> s_aFlags;

    TeardownProbe(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    void Destruct(bool pRecursive, bool pDependents) override
    {
        // Recorded before the base class takes over, while the object is still intact.
        s_aFlags.push_back(KPqxGetSceneTeardownFlag());
        KPqxObject::Destruct(pRecursive, pDependents);
    }
    ~TeardownProbe() override = default;
    // The destructor is protected, so KPqxDelete must be a friend to be able to end the object.
    template <typename T>
    friend void KPqxDelete(T *);
};

TEST_F(PqxLayerElementArrayLinked, TheSceneHoldsTheFlagWhileItDestroysItsObjects)
{
    // The id must be registered with this manager before CreateObject can use it.
    TeardownProbe::ClassId = mManager->RegisterClass("TeardownProbe", KPqxObject::ClassId,
                                                     &KPqxAllocateObject<TeardownProbe>, "TeardownProbe", "");
    TeardownProbe::s_aFlags.clear();
    mManager->CreateObject(TeardownProbe::ClassId, "probe", mScene);
    EXPECT_FALSE(KPqxGetSceneTeardownFlag());
    // One entry that is true shows that the probe ended exactly once and with the flag set.
    mScene->Destroy(true, false);
    EXPECT_EQ(TeardownProbe::s_aFlags, std::vector<bool>{true});
    EXPECT_FALSE(KPqxGetSceneTeardownFlag()) << "cleared afterwards";

    // A second scene is needed because the first is destroyed. It takes the other way of ending a
    // scene, which has to set and clear the flag as well.
    KPqxScene *lBulk = KPqxScene::Create(mManager, "bulk");
    mManager->CreateObject(TeardownProbe::ClassId, "probe", lBulk);
    // Drops the entry of the first scene, so the vector below holds only what the bulk destruction
    // recorded.
    TeardownProbe::s_aFlags.clear();
    lBulk->BulkDestroy();
    EXPECT_EQ(TeardownProbe::s_aFlags, std::vector<bool>{true});
    EXPECT_FALSE(KPqxGetSceneTeardownFlag());
    mManager->Destroy();
    mManager = nullptr;
    // The static id outlives the manager that issued it, so it is reset once that manager is gone.
    TeardownProbe::ClassId = KPqxClassId();
}

} // namespace pqx_layer_element_array_test
