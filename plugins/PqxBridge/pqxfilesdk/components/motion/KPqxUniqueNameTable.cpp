/*
 * Keeps a set of distinct names, each with a caller's key, and numbers a name that is already
 * taken. Parallel arrays hold key, text offset and length per entry, the texts lie end to end in
 * one pool, and hash buckets list entry indices. AddUnique normalises a name, looks it up and
 * passes the first free variant to Insert; lookups and Remove go through the same buckets. Create
 * must come before names are added. Returned names point into the pool, so an insertion that grows
 * it can invalidate them.
 */
#include "motion/KPqxUniqueNameTable.h"

#include "core/memory/KPqxMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace pqxsdk_2012_0 {

namespace {

constexpr const char *cEmptySpace = "Empty Space";
constexpr const char *cDefaultName = "Default";

/// Grows the block to the count of elements; false, the block kept, without memory.
template <typename T>
bool GrowBlock(T *&pBlock, int pCount)
{
    // The result goes to a separate pointer first, so that a failed reallocation does not lose the
    // block still in use.
    void *lGrown = KPqxMemRealloc(pBlock, size_t(pCount) * sizeof(T));
    if (!lGrown)
        return false;
    pBlock = static_cast<T *>(lGrown);
    return true;
}

/// The name without blanks around it, cut to fit the work buffer, or "Default"; its length.
int NormaliseName(const char *pName, char (&outName)[KPqxUniqueNameTable::cWorkSize])
{
    while (*pName == ' ')
        ++pName;
    size_t lLength = std::strlen(pName);
    while (lLength > 0 && pName[lLength - 1] == ' ')
        --lLength;
    if (lLength == 0) {
        std::strcpy(outName, cDefaultName);
        return int(std::strlen(cDefaultName));
    }
    if (lLength > size_t(KPqxUniqueNameTable::cWorkSize - 1))
        lLength = size_t(KPqxUniqueNameTable::cWorkSize - 1);
    std::memcpy(outName, pName, lLength);
    outName[lLength] = '\0';
    return int(lLength);
}

bool IsDigit(char pChar)
{
    return pChar >= '0' && pChar <= '9';
}

/// Where the name's trailing number starts (the length when it has none). Digits right after
/// ".mpg", ".mp" or ".sd" keep their first digit as part of the name, as in "clip.mp3".
int NumberStart(const char *pName, int pLength)
{
    // "Marker07" gives 6. For "clip.mp3" the digit run starts at 7, ".mp" precedes it, and the
    // start moves to 8, the full length, so the name counts as having no number.
    int lStart = pLength;
    while (lStart > 0 && IsDigit(pName[lStart - 1]))
        --lStart;
    if (lStart < pLength && lStart >= 3) {
        for (const char *lExtension : {".mpg", ".mp", ".sd"}) {
            const int lSize = int(std::strlen(lExtension));
            if (lStart >= lSize && std::strncmp(pName + lStart - lSize, lExtension, size_t(lSize)) == 0) {
                ++lStart;
                break;
            }
        }
    }
    return lStart;
}

} // namespace

// The mask is one less than a power of two, so the result is a valid bucket index even for a
// negative sum: "ab" sums to 195, which mask 15 turns into 3.
int KPqxUniqueNameTable::Hash(const char *pName, int pLength, int pMask)
{
    int lSum = 0;
    for (int i = 0; i < pLength; ++i)
        lSum += static_cast<signed char>(pName[i]);
    return lSum & pMask;
}

int KPqxUniqueNameTable::WriteNumber(char *pBuffer, int pSize, int pOffset, long long pNumber)
{
    if (pOffset < 0 || pOffset >= pSize)
        return 0;
    // Returns the length the number needs, which exceeds what was stored if the buffer is too
    // short; AddUnique makes room beforehand.
    const int lWritten = std::snprintf(pBuffer + pOffset, size_t(pSize - pOffset), "%lld", pNumber);
    return lWritten < 0 ? 0 : lWritten;
}

void KPqxUniqueNameTable::Create(int pHashBits, int pGrowth)
{
    Destroy();
    // A width of 4 bits gives mask 15 and 16 buckets; a width outside 1 to 23 falls back to mask 1
    // and two buckets.
    mMask = pHashBits > 0 && pHashBits < 24 ? (1 << pHashBits) - 1 : 1;
    mGrowth = pGrowth > 0 ? pGrowth : 1;
    mBuckets = static_cast<Bucket *>(KPqxMemCalloc(size_t(mMask) + 1, sizeof(Bucket)));
}

// Drops the names but keeps the bucket array, so names can be added again without another Create;
// Destroy releases that array too.
void KPqxUniqueNameTable::Clear()
{
    if (mBuckets)
        for (int i = 0; i <= mMask; ++i) {
            KPqxMemFree(mBuckets[i].mEntries);
            mBuckets[i] = Bucket{nullptr, 0, 0};
        }
    KPqxMemFree(mKeys);
    KPqxMemFree(mOffsets);
    KPqxMemFree(mLengths);
    KPqxMemFree(mPool);
    mKeys = nullptr;
    mOffsets = mLengths = nullptr;
    mPool = nullptr;
    mEntryCapacity = mUsed = mPoolCapacity = mPoolUsed = 0;
}

void KPqxUniqueNameTable::Destroy()
{
    Clear();
    KPqxMemFree(mBuckets);
    mBuckets = nullptr;
}

// Only pBucket is searched, so it must be the hash of this same name and length. The newest
// entries are tried first, and lengths are compared before any text.
int KPqxUniqueNameTable::FindEntry(const char *pName, int pLength, int pBucket) const
{
    if (!mBuckets)
        return -1;
    const Bucket &lBucket = mBuckets[pBucket];
    for (int i = lBucket.mCount - 1; i >= 0; --i) {
        const int lEntry = lBucket.mEntries[i];
        if (mLengths[lEntry] != pLength)
            continue;
        const char *lStored = mPool + mOffsets[lEntry];
        // The last characters differ most often between numbered names: they are tried first.
        if (pLength > 0 && strncasecmp(lStored + pLength - 1, pName + pLength - 1, 1) != 0)
            continue;
        if (strncasecmp(lStored, pName, size_t(pLength)) == 0)
            return lEntry;
    }
    return -1;
}

int KPqxUniqueNameTable::FindEntry(const char *pName, int pLength) const
{
    return FindEntry(pName, pLength, Hash(pName, pLength, mMask));
}

const char *KPqxUniqueNameTable::Insert(Key pKey, int pBucket, const char *pName, int pLength)
{
    // A slot freed by Remove is taken before the arrays grow, so entry indices do not always
    // follow the order of insertion.
    int lEntry = 0;
    while (lEntry < mUsed && !IsFree(lEntry))
        ++lEntry;
    // All three growth steps come before the entry is recorded. If one fails, the counts still
    // describe the old contents and the table stays usable.
    if (lEntry == mEntryCapacity) {
        const int lCapacity = mEntryCapacity + mGrowth;
        if (!GrowBlock(mKeys, lCapacity) || !GrowBlock(mOffsets, lCapacity) || !GrowBlock(mLengths, lCapacity))
            return nullptr;
        for (int i = mEntryCapacity; i < lCapacity; ++i) {
            mKeys[i] = 0;
            mOffsets[i] = mLengths[i] = -1;
        }
        mEntryCapacity = lCapacity;
    }
    Bucket &lBucket = mBuckets[pBucket];
    if (lBucket.mCount == lBucket.mCapacity) {
        if (!GrowBlock(lBucket.mEntries, lBucket.mCapacity + mGrowth))
            return nullptr;
        lBucket.mCapacity += mGrowth;
    }
    if (mPoolCapacity - mPoolUsed < pLength + 1) {
        // The added size always exceeds the text and its zero: with growth 10 and a name of 7
        // characters it is 16 * 10 * (8 / 10 + 1) = 160 bytes.
        const int lCapacity = mPoolCapacity + 16 * mGrowth * ((pLength + 1) / mGrowth + 1);
        if (!GrowBlock(mPool, lCapacity))
            return nullptr;
        mPoolCapacity = lCapacity;
    }
    mKeys[lEntry] = pKey;
    mOffsets[lEntry] = mPoolUsed;
    mLengths[lEntry] = pLength;
    if (lEntry >= mUsed)
        mUsed = lEntry + 1;
    char *lStored = mPool + mPoolUsed;
    std::memcpy(lStored, pName, size_t(pLength));
    lStored[pLength] = '\0';
    mPoolUsed += pLength + 1;
    lBucket.mEntries[lBucket.mCount++] = lEntry;
    return lStored;
}

// Null means a null or empty name, a table without buckets, or no memory. A name made only of
// blanks is stored as "Default".
const char *KPqxUniqueNameTable::AddUnique(const char *pName, Key pKey)
{
    if (!pName || !*pName || !mBuckets)
        return nullptr;
    char lName[cWorkSize];
    const int lLength = NormaliseName(pName, lName);
    const int lBucket = Hash(lName, lLength, mMask);
    if (FindEntry(lName, lLength, lBucket) < 0)
        return Insert(pKey, lBucket, lName, lLength);

    // A number follows the base: the name's own number plus one, or 1 after a blank.
    int lBaseLength = NumberStart(lName, lLength);
    long long lCounter = 1;
    const int lDigits = lLength - lBaseLength;
    // With "Marker07" taken, the base is "Marker" and the count starts at 8, so "Marker8" is tried
    // first and the leading zero is lost. Longer digit runs stay in the base: "M1234567890"
    // continues as "M1234567890 1".
    if (lDigits > 0 && lDigits <= 9) {
        lCounter = std::atoll(lName + lBaseLength) + 1;
    } else {
        lBaseLength = lLength;
        // Leaves room for the blank and the closing zero.
        if (lBaseLength > cWorkSize - 2)
            lBaseLength = cWorkSize - 2;
        lName[lBaseLength++] = ' ';
    }
    for (;; ++lCounter) {
        char lNumber[24];
        const int lNumberLength = std::snprintf(lNumber, sizeof lNumber, "%lld", lCounter);
        // A base too long for its number is cut so that base and number fit.
        const int lKept = lBaseLength + lNumberLength <= cWorkSize - 1 ? lBaseLength : cWorkSize - 1 - lNumberLength;
        const int lCandidateLength = lKept + WriteNumber(lName, cWorkSize, lKept, lCounter);
        const int lCandidateBucket = Hash(lName, lCandidateLength, mMask);
        if (FindEntry(lName, lCandidateLength, lCandidateBucket) < 0)
            return Insert(pKey, lCandidateBucket, lName, lCandidateLength);
    }
}

// When several names share a key, the one in the highest slot is returned.
const char *KPqxUniqueNameTable::FindName(Key pKey) const
{
    for (int i = mUsed - 1; i >= 0; --i)
        if (!IsFree(i) && mKeys[i] == pKey)
            return mPool + mOffsets[i];
    return nullptr;
}

KPqxUniqueNameTable::Key KPqxUniqueNameTable::FindKey(const char *pName) const
{
    if (!pName)
        return 0;
    // The name is not normalised here or in Remove, so surrounding blanks prevent a match. A
    // result of 0 means not found, which a name stored with key 0 cannot be told apart from.
    const int lEntry = FindEntry(pName, int(std::strlen(pName)));
    return lEntry < 0 ? 0 : mKeys[lEntry];
}

bool KPqxUniqueNameTable::Remove(const char *pName)
{
    if (!pName)
        return false;
    const int lLength = int(std::strlen(pName));
    const int lBucket = Hash(pName, lLength, mMask);
    const int lEntry = FindEntry(pName, lLength, lBucket);
    if (lEntry < 0)
        return false;
    const int lOffset = mOffsets[lEntry];
    // Zeroing the text lets a later removal at the pool's end recognise this gap; until then the
    // space is not reused.
    std::memset(mPool + lOffset, 0, size_t(lLength) + 1);
    if (lOffset + lLength + 1 == mPoolUsed) {
        // The pool ends at the text before: after its last byte and its zero.
        mPoolUsed = lOffset;
        // With "A" and "B" stored, removing "A" leaves a gap at 0 and 1. Removing "B" then cuts
        // the pool to 2, the scan passes the gap down to -1, and the pool is empty again.
        int lLast = mPoolUsed - 1;
        while (lLast >= 0 && mPool[lLast] == '\0')
            --lLast;
        mPoolUsed = lLast >= 0 ? lLast + 2 : 0;
    }
    Bucket &lEntries = mBuckets[lBucket];
    for (int i = 0; i < lEntries.mCount; ++i)
        if (lEntries.mEntries[i] == lEntry) {
            // The later indices move down one place, which keeps the bucket in insertion order for
            // the newest-first search.
            std::memmove(lEntries.mEntries + i, lEntries.mEntries + i + 1, size_t(lEntries.mCount - i - 1) * sizeof(int));
            --lEntries.mCount;
            break;
        }
    mKeys[lEntry] = 0;
    mOffsets[lEntry] = mLengths[lEntry] = -1;
    // Free slots at the end are given up so that mUsed stays just past the last live entry; free
    // slots in between remain.
    while (mUsed > 0 && IsFree(mUsed - 1))
        --mUsed;
    return true;
}

const char *KPqxUniqueNameTable::GetName(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mUsed)
        return nullptr;
    // A freed slot inside the range yields the placeholder text, while an index outside it yields
    // null, so a loop over indices can tell a gap from the end.
    return IsFree(pIndex) ? cEmptySpace : mPool + mOffsets[pIndex];
}

KPqxUniqueNameTable::Key KPqxUniqueNameTable::GetKey(int pIndex) const
{
    // Gives 0 for an index out of range and for a freed slot, whose key Remove has reset.
    return pIndex >= 0 && pIndex < mUsed ? mKeys[pIndex] : 0;
}

} // namespace pqxsdk_2012_0
