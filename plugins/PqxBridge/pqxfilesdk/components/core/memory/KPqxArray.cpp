// The array's block: header, growth, exact sizing and zeroing.
#include "core/memory/KPqxArray.h"

#include <limits>

namespace pqxsdk_2012_0 {

namespace {

// The capacity in items must fit the 32-bit count.
constexpr int64_t kMostGroups = std::numeric_limits<int32_t>::max() / KPqxArrayBase::GroupSize;

// Rounds up to whole groups, with at least one even for 0 items: 4 items need 1 group, 5 need 2.
int64_t GroupsFor(int64_t pItems)
{
    return pItems <= KPqxArrayBase::GroupSize ? 1 : (pItems + KPqxArrayBase::GroupSize - 1) / KPqxArrayBase::GroupSize;
}

} // namespace

void *KPqxArrayBase::ReallocBlock(void *pBlock, size_t pBytes)
{
    void *lBlock = KPqxMemRealloc(pBlock, pBytes);
    KPqxAdviseLargeBlock(lBlock, pBytes);
    return lBlock;
}

void KPqxArrayBase::Clear()
{
    FreeBlock(mBlock);
    mBlock = nullptr;
    mCount = 0;
}

// Leaves the count and the bytes of new slots alone; callers that promise zero slots clear them
// afterwards.
bool KPqxArrayBase::Resize(int64_t pGroups, size_t pItemSize)
{
    if (pGroups < 1 || pGroups > kMostGroups)
        return false;
    const size_t lItems = size_t(pGroups) * GroupSize;
    // Tested by division, since the product itself could wrap around.
    if (pItemSize && lItems > (std::numeric_limits<size_t>::max() - kHeaderSize) / pItemSize)
        return false;
    void *lBlock = ReallocBlock(mBlock, kHeaderSize + lItems * pItemSize);
    if (!lBlock)
        return false;
    // Block and header change only after the reallocation succeeded, so a failure leaves the array
    // as it was.
    mBlock = lBlock;
    *static_cast<int32_t *>(mBlock) = int32_t(pGroups);
    return true;
}

void KPqxArrayBase::Zero(int pFrom, int pTo, size_t pItemSize)
{
    if (pTo > pFrom)
        KPqxZeroBytes(Slots() + size_t(pFrom) * pItemSize, size_t(pTo - pFrom) * pItemSize);
}

// The item must lie outside the block, which may move or shift before the item is copied; InsertAt
// passes the address of its own by-value parameter.
int KPqxArrayBase::InsertBytes(int pIndex, const void *pItem, size_t pItemSize)
{
    if (pIndex < 0)
        return -1;
    const int lGroups = Groups();
    // A fifth item in a full single group asks for 2 groups, capacity 8; an array without a block
    // starts with 1.
    if (mCount >= lGroups * GroupSize && !Resize(lGroups ? int64_t(lGroups) * 2 : 1, pItemSize))
        return -1;
    if (pIndex > mCount)
        pIndex = mCount;
    char *lSlot = Slots() + size_t(pIndex) * pItemSize;
    std::memmove(lSlot + pItemSize, lSlot, size_t(mCount - pIndex) * pItemSize);
    std::memcpy(lSlot, pItem, pItemSize);
    ++mCount;
    return pIndex;
}

void KPqxArrayBase::AddZeroedBytes(int pCount, size_t pItemSize)
{
    if (pCount <= 0)
        return;
    // Summed in 64 bits so that a huge request is refused by Resize instead of overflowing.
    const int64_t lNeeded = GroupsFor(int64_t(mCount) + pCount);
    if (Groups() < lNeeded && !Resize(lNeeded, pItemSize))
        return;
    // The block holds at least the needed groups now.
    Zero(mCount, int(lNeeded * GroupSize), pItemSize);
    mCount += pCount;
}

void *KPqxArrayBase::SetCountBytes(int pCount, size_t pItemSize)
{
    if (pCount < 0)
        return nullptr;
    const int64_t lGroups = GroupsFor(pCount);
    if (lGroups != Groups() && !Resize(lGroups, pItemSize))
        return nullptr;
    // Starts at the smaller count. Going from 3 to 6 clears slots 3 to 7; going from 6 to 3 leaves
    // one group and clears slot 3.
    Zero(mCount < pCount ? mCount : pCount, Groups() * GroupSize, pItemSize);
    mCount = pCount;
    return mBlock;
}

void *KPqxArrayBase::SetCountBytesForOverwrite(int pCount, size_t pItemSize)
{
    if (pCount < 0)
        return nullptr;
    // The answer serves as a success test here: it is the start of the block, 16 bytes before item
    // 0.
    if (pCount <= mCount)
        return SetCountBytes(pCount, pItemSize) ? Slots() : nullptr;
    const int64_t lGroups = GroupsFor(pCount);
    if (lGroups != Groups() && !Resize(lGroups, pItemSize))
        return nullptr;
    // Only the slots past the new count are zeroed; those up to it are the caller's to write.
    Zero(pCount, Groups() * GroupSize, pItemSize);
    mCount = pCount;
    return Slots();
}

int KPqxArrayBase::SetCapacityBytes(int pCount, size_t pItemSize)
{
    const int lOldCapacity = Groups() * GroupSize;
    if (pCount <= 0)
        return lOldCapacity;
    const int64_t lGroups = GroupsFor(pCount);
    if (lGroups != Groups() && !Resize(lGroups, pItemSize))
        return lOldCapacity;
    const int lCapacity = Groups() * GroupSize;
    // A larger capacity means the request exceeded the old one, so no item is lost. Otherwise a
    // request below the count cuts it: 7 items with a request of 5 keep 2 groups, and slots 5 to 7
    // are cleared.
    if (lCapacity > lOldCapacity) {
        Zero(mCount, lCapacity, pItemSize);
    } else if (pCount < mCount) {
        Zero(pCount, lCapacity, pItemSize);
        mCount = pCount;
    }
    return lCapacity;
}

void KPqxArrayBase::RemoveBytes(int pIndex, size_t pItemSize)
{
    assert(pIndex >= 0 && pIndex < mCount);
    char *lSlot = Slots() + size_t(pIndex) * pItemSize;
    // Closes the gap by shifting later items down one slot, so their indexes drop by one; the
    // capacity stays.
    std::memmove(lSlot, lSlot + pItemSize, size_t(mCount - pIndex - 1) * pItemSize);
    --mCount;
}

} // namespace pqxsdk_2012_0
