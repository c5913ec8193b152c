/*
 * Keeps a file's chunk stack: it classifies the current chunk, enters a group and leaves it again.
 * A table of reserved identifiers supplies class bits and padding units, which the classification
 * stores in the level that reading and writing both work on. Entering a group fixes where its data
 * ends and hangs a new level under the current one; leaving it adds the distance travelled to the
 * group's count. A group chunk must be current before it is entered, because the new level is
 * built from its start, size and padding unit.
 */
#include "iff/VLIB/vlibChunkSteps.h"

#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vxMutex.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

struct VlibReservedChunk
{
    vxIffTag id;
    int32_t alignment;
    uint32_t flags;
};

// Sums of VlibChunkFlag bits: 0x014E0000 is Group, List, HoldsProp, TopLevel and Reserved. The
// PROP value lacks TopLevel, so a PROP is refused at depth 0.
constexpr uint32_t kVlibFormFlags = 0x01160000, kVlibCatFlags = 0x01260000, kVlibListFlags = 0x014E0000,
                   kVlibPropFlags = 0x01820000, kVlibMarkFlags = 0x00020000;

constexpr VlibReservedChunk kVlibReserved[15] = {
    {vxIffTagOf("FOR4"), 3, kVlibFormFlags}, {vxIffTagOf("FORM"), 1, kVlibFormFlags},
    {vxIffTagOf("FOR8"), 7, kVlibFormFlags}, {vxIffTagOf("CAT4"), 3, kVlibCatFlags},
    {vxIffTagOf("CAT "), 1, kVlibCatFlags},  {vxIffTagOf("CAT8"), 7, kVlibCatFlags},
    {vxIffTagOf("LIS4"), 3, kVlibListFlags}, {vxIffTagOf("LIST"), 1, kVlibListFlags},
    {vxIffTagOf("LIS8"), 7, kVlibListFlags}, {vxIffTagOf("PRO4"), 3, kVlibPropFlags},
    {vxIffTagOf("PROP"), 1, kVlibPropFlags}, {vxIffTagOf("PRO8"), 7, kVlibPropFlags},
    {vxIffTagOf("GEND"), 3, kVlibMarkFlags}, {vxIffTagOf("PATH"), 3, kVlibMarkFlags},
    {vxIffTagOf("INCL"), 3, 0},
};

const VlibReservedChunk *VlibFindReserved(vxIffTag pId)
{
    for (const VlibReservedChunk &lEntry : kVlibReserved)
        if (lEntry.id == pId)
            return &lEntry;
    return nullptr;
}

/// Level records of every file come and go under one lock.
vxUtil::Mutex &VlibLevelMutex()
{
    static vxUtil::Mutex sMutex;
    return sMutex;
}

} // namespace

int vlibChunkFail(int32_t pError)
{
    vlibLastError = pError;
    return pError;
}

bool vlibIsGroupId(vxIffTag pId)
{
    const VlibReservedChunk *lEntry = VlibFindReserved(pId);
    return lEntry && (lEntry->flags & VlibChunkGroup);
}

int vlibClassifyChunk(VlibChunkLevel *pLevel, vxIffTag pId, uint32_t pSize)
{
    pLevel->id = pId;
    pLevel->size = pSize;
    // This clears the Writing and HeaderRead bits too, so callers set theirs after the
    // classification has succeeded.
    pLevel->flags &= ~VlibChunkClassBits;
    pLevel->chunkAlignment = pLevel->alignment;
    if (const VlibReservedChunk *lEntry = VlibFindReserved(pId)) {
        pLevel->chunkAlignment = std::max(pLevel->alignment, lEntry->alignment);
        pLevel->flags |= lEntry->flags;
        // A group of size 0 is treated as one whose size is still open, so it is not taken for a
        // group too small to hold its type.
        if ((lEntry->flags & VlibChunkGroup) && pSize == 0)
            pLevel->size = VlibSizeToPatch;
    } else {
        // FOR4 and FOR8 were found in the table; FOR5 is not there, but has a group stem and a
        // digit, so it ends here instead of passing as an ordinary chunk.
        static constexpr const char *kGroupStems[] = {"FOR", "CAT", "LIS", "PRO"};
        const char lFourth = char(pId & 0xFF);
        for (const char *lStem : kGroupStems)
            if ((pId >> 8) == (vxIffTagOf(lStem) >> 8) && lFourth >= '0' && lFourth <= '9')
                return vlibChunkFail(VlibChunkErrorBadVariant);
        pLevel->flags |= VlibChunkOrdinary;
    }
    if (pLevel->depth == 0 && !(pLevel->flags & VlibChunkTopLevel))
        return vlibChunkFail(VlibChunkErrorTopLevel);
    if ((pLevel->flags & VlibChunkProp) && !(pLevel->parent && (pLevel->parent->flags & VlibChunkList)))
        return vlibChunkFail(VlibChunkErrorPropOutsideList);
    return 0;
}

int64_t vlibLevelLimit(const VlibChunkLevel *pLevel)
{
    return pLevel->parent ? pLevel->parent->end : kVlibTopLevelLimit;
}

void vlibClearChunk(VlibChunkLevel *pLevel)
{
    pLevel->id = 0;
    pLevel->size = 0;
    pLevel->type = 0;
    pLevel->count = 0;
    pLevel->flags &= ~VlibChunkClassBits;
}

int vlibPushLevel(VlibFile *pFile)
{
    VlibChunkLevel *lParent = pFile->currentLevel;
    if (lParent->depth >= kVlibMaxDepth)
        return vlibChunkFail(VlibChunkErrorBadSize);
    VlibChunkLevel *lLevel;
    {
        vxUtil::MutexLock lLock(VlibLevelMutex(), true);
        lLock.lock();
        lLevel = static_cast<VlibChunkLevel *>(KPqxMemCalloc(1, sizeof(VlibChunkLevel)));
    }
    if (!lLevel)
        return vlibChunkFail(VlibChunkErrorNoMemory);
    lLevel->parent = lParent;
    lLevel->depth = lParent->depth + 1;
    // Padding is inherited: inside a FOR8 (mask 7) an ordinary chunk is padded to 8 bytes as well.
    lLevel->alignment = lParent->chunkAlignment;
    lLevel->flags = vlibFileFlags(pFile) & ~VlibChunkClassBits;
    lLevel->position = pFile->position;
    lLevel->groupStart = lParent->chunkStart + 8;
    const bool lKnown = !(lParent->size & 0x80000000u);
    // The size counts from the group type: a header at 12 with size 100 gives groupStart 20 and
    // end 120. A group of unknown size borrows the limit of what encloses it.
    lParent->end = lKnown ? lLevel->groupStart + int64_t(lParent->size) : vlibLevelLimit(lParent);
    lParent->position = pFile->position;
    lParent->next = lLevel;
    pFile->currentLevel = lLevel;
    return 0;
}

void vlibPopLevel(VlibFile *pFile)
{
    VlibChunkLevel *lLevel = pFile->currentLevel;
    VlibChunkLevel *lParent = lLevel->parent;
    if (!lParent)
        return;
    // The group type was counted before the group was entered, so a FORM with 16 bytes of chunks
    // goes from 4 to 20. Headers and padding are included, since the count follows file positions.
    lParent->count += int32_t(pFile->position - lParent->position);
    lParent->position = pFile->position;
    lParent->next = nullptr;
    pFile->currentLevel = lParent;
    vxUtil::MutexLock lLock(VlibLevelMutex(), true);
    lLock.lock();
    KPqxMemFree(lLevel);
}

// Drops the levels without writing sizes or end marks. The file's own level is a member of
// VlibFile, so it is cleared and not freed.
void vlibPopAllLevels(VlibFile *pFile)
{
    while (pFile->currentLevel && pFile->currentLevel->parent)
        vlibPopLevel(pFile);
    vlibClearChunk(&pFile->fileLevel);
}

} // namespace pqxsdk_2012_0
