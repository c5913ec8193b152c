/*
 * Manages two heap-held list records, one of names paired with chunks and one of plain strings.
 * Both init functions make a missing record through the same helper, empty it and allocate zeroed
 * slots; both release functions free the contents, then the record, and null the caller's pointer.
 * Failures are pushed as toolkit errors rather than returned, so a caller learns of them from the
 * error state.
 */
#include "3ds/Tk3dsLists.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsStrings.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

void Tk3dsFreeNameEntries(Tk3dsNameList &pList)
{
    for (uint32_t i = 0; pList.mEntries && i < pList.mCount; ++i)
        KPqxMemFree(pList.mEntries[i].mName);
    KPqxMemFree(pList.mEntries);
    pList.mEntries = nullptr;
    pList.mCount = 0;
}

// Walks the capacity, not the count, so a string stored in a slot beyond the count is freed too;
// slots never filled are null from the zeroed allocation.
void Tk3dsFreeStrings(Tk3dsStringList &pList)
{
    for (uint32_t i = 0; pList.mStrings && i < pList.mCapacity; ++i)
        KPqxMemFree(pList.mStrings[i]);
    KPqxMemFree(pList.mStrings);
    pList.mStrings = nullptr;
    pList.mCount = 0;
    pList.mCapacity = 0;
}

/// Makes the record when none is stored yet; false after an error.
template <class List>
bool Tk3dsEnsureList(List **ioList)
{
    if (!ioList) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return false;
    }
    if (!*ioList) {
        *ioList = static_cast<List *>(KPqxMemCalloc(1, sizeof(List)));
        if (!*ioList) {
            Tk3dsPushError(ERR_NO_MEM);
            return false;
        }
    }
    return true;
}

} // namespace

void Tk3dsInitNameList(Tk3dsNameList **ioList, uint32_t pCount)
{
    if (!Tk3dsEnsureList(ioList))
        return;
    Tk3dsNameList &lList = **ioList;
    Tk3dsFreeNameEntries(lList);
    if (pCount == 0)
        return;
    lList.mEntries = static_cast<Tk3dsNameListEntry *>(KPqxMemCalloc(pCount, sizeof(Tk3dsNameListEntry)));
    if (!lList.mEntries) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    // Set only once the allocation has succeeded, so a failed init leaves an empty list and not a
    // count over a null array.
    lList.mCount = pCount;
}

void Tk3dsReleaseNameList(Tk3dsNameList **ioList)
{
    if (!ioList || !*ioList)
        return;
    Tk3dsFreeNameEntries(**ioList);
    KPqxMemFree(*ioList);
    *ioList = nullptr;
}

void Tk3dsInitStringList(Tk3dsStringList **ioList, uint32_t pCount)
{
    if (!Tk3dsEnsureList(ioList))
        return;
    Tk3dsStringList &lList = **ioList;
    Tk3dsFreeStrings(lList);
    const uint32_t lCapacity = pCount == 0 ? 5 : pCount;
    lList.mStrings = static_cast<char **>(KPqxMemCalloc(lCapacity, sizeof(char *)));
    if (!lList.mStrings) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    lList.mCount = pCount;
    lList.mCapacity = lCapacity;
}

void Tk3dsAddToStringList(Tk3dsStringList **ioList, const char *pString)
{
    if (!ioList || !*ioList) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsStringList &lList = **ioList;
    // Builds the larger array before freeing the old one, so a failed allocation leaves the list
    // as it was. A list with 5 of 5 slots used moves to 10 slots; a record with capacity 0 grows
    // to 5.
    while (lList.mCount >= lList.mCapacity) {
        const uint32_t lCapacity = lList.mCapacity + 5;
        char **lStrings = static_cast<char **>(KPqxMemCalloc(lCapacity, sizeof(char *)));
        if (!lStrings) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
        for (uint32_t i = 0; i < lList.mCount; ++i)
            lStrings[i] = lList.mStrings[i];
        KPqxMemFree(lList.mStrings);
        lList.mStrings = lStrings;
        lList.mCapacity = lCapacity;
    }
    char *lCopy = Tk3dsStrDup(pString);
    // A null result counts as out of memory only when there was a string to copy.
    if (pString && !lCopy) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    lList.mStrings[lList.mCount++] = lCopy;
}

void Tk3dsReleaseStringList(Tk3dsStringList **ioList)
{
    if (!ioList) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!*ioList)
        return;
    Tk3dsFreeStrings(**ioList);
    KPqxMemFree(*ioList);
    *ioList = nullptr;
}

} // namespace pqxsdk_2012_0
