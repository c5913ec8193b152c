// The handler slots and the entries that call them.
#include "core/memory/KPqxMemory.h"

#include "system/KPqxParallelRanges.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

size_t UsableSize(void *pData)
{
    return malloc_usable_size(pData);
}

// Constant-initialised, so that they hold the C library's functions before any static
// initialiser of any library runs.
constinit KPqxAllocProc s_pAlloc = &std::malloc;
constinit KPqxCallocProc s_pCalloc = &std::calloc;
constinit KPqxReallocProc s_pRealloc = &std::realloc;
constinit KPqxFreeProc s_pFree = &std::free;
constinit KPqxMSizeProc s_pMSize = &UsableSize;
constinit KPqxAllocDebugProc s_pAllocDebug = nullptr;
constinit KPqxCallocDebugProc s_pCallocDebug = nullptr;
constinit KPqxReallocDebugProc s_pReallocDebug = nullptr;
constinit KPqxFreeDebugProc s_pFreeDebug = nullptr;
constinit KPqxMSizeDebugProc s_pMSizeDebug = nullptr;

// Counts code units before the terminator, not bytes, so callers multiply by the unit size
// themselves; the string must not be null.
template <typename Char>
size_t TextLength(const Char *pString)
{
    size_t lLength = 0;
    while (pString[lLength])
        ++lLength;
    return lLength;
}

// Takes the allocator's answer as it comes, so a failed allocation passes through as null. The
// block must hold pLength + 1 units, because the terminator is copied along: two char16_t units
// need 6 bytes.
template <typename Char>
Char *CopyInto(void *pBlock, const Char *pString, size_t pLength)
{
    if (!pBlock)
        return nullptr;
    std::memcpy(pBlock, pString, (pLength + 1) * sizeof(Char));
    return static_cast<Char *>(pBlock);
}

} // namespace

void *KPqxMemAlloc(size_t pSize) { return s_pAlloc(pSize); }
void *KPqxMemCalloc(size_t pCount, size_t pSize) { return s_pCalloc(pCount, pSize); }
void *KPqxMemRealloc(void *pData, size_t pSize) { return s_pRealloc(pData, pSize); }
size_t KPqxMemMSize(void *pData) { return s_pMSize(pData); }

bool KPqxMemUsesLibraryHeap()
{
    // Only these two slots are compared; replacing just the calloc, realloc or size handler does
    // not change the answer.
    return s_pAlloc == &std::malloc && s_pFree == &std::free;
}

void KPqxAdviseLargePages(void *pData, size_t pSize)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    // The start rounds up and the end rounds down, so the advice never reaches memory outside the
    // buffer. A buffer of 6 MiB at address 3 MiB spans 3 to 9 MiB and gets advice for 4 to 8 MiB;
    // one of 1 MiB at address 3 MiB gives 4 for both ends and no call.
    const uintptr_t lBegin = (reinterpret_cast<uintptr_t>(pData) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t lEnd = (reinterpret_cast<uintptr_t>(pData) + pSize) & ~(kLargePage - 1);
    if (pData && lEnd > lBegin)
        madvise(reinterpret_cast<void *>(lBegin), lEnd - lBegin, MADV_HUGEPAGE);
}

void KPqxAdviseLargeBlock(void *pBlock, size_t pSize)
{
    constexpr size_t kLargeBlockBytes = size_t(4) << 20;
    if (pBlock && pSize >= kLargeBlockBytes && KPqxMemUsesLibraryHeap())
        KPqxAdviseLargePages(pBlock, pSize);
}

namespace {

/// The blocks a thread gives back while it gathers them, in the C library's memory.
struct GatheredFrees
{
    // Kept as integers so that SortAddresses can subtract and shift them; null until the first
    // block is gathered.
    uintptr_t *mBlocks;
    size_t mCount;
    // The number of entries the array can hold, not bytes.
    size_t mRoom;
    // How many spans are open on this thread; blocks are gathered only while it is above 0.
    int mDepth;
};
// One list per thread, so gathering needs no lock.
constinit thread_local GatheredFrees t_cGathered{nullptr, 0, 0, 0};

// False means the list could not grow and the block was not recorded, so the caller must release
// it itself. The entries gathered earlier survive, since a failed realloc leaves the old array in
// place.
bool Gather(void *pData)
{
    GatheredFrees &lGathered = t_cGathered;
    if (lGathered.mCount == lGathered.mRoom) {
        const size_t lRoom = lGathered.mRoom ? 2 * lGathered.mRoom : 4096;
        // The list grows through the C library directly, not through the handler slots, and must
        // therefore be freed with std::free.
        auto *lBlocks = static_cast<uintptr_t *>(std::realloc(lGathered.mBlocks, lRoom * sizeof(uintptr_t)));
        if (!lBlocks)
            return false;
        lGathered.mBlocks = lBlocks;
        lGathered.mRoom = lRoom;
    }
    lGathered.mBlocks[lGathered.mCount++] = reinterpret_cast<uintptr_t>(pData);
    return true;
}

/// Sorts the addresses by their bits above the 16-byte alignment, eleven at a time.
void SortAddresses(uintptr_t *pBlocks, size_t pCount)
{
    // Also covers a span that gathered nothing, whose list is null.
    if (pCount < 2)
        return;
    uintptr_t *lSpare = static_cast<uintptr_t *>(std::malloc(pCount * sizeof(uintptr_t)));
    // Without room for the second array the sort is done in place, with the same resulting order.
    if (!lSpare) {
        std::sort(pBlocks, pBlocks + pCount);
        return;
    }
    uintptr_t lLow = ~uintptr_t(0), lHigh = 0;
    for (size_t i = 0; i < pCount; ++i) {
        lLow = std::min(lLow, pBlocks[i]);
        lHigh = std::max(lHigh, pBlocks[i]);
    }
    // Measuring from the lowest address keeps the number of passes down to what the spread needs.
    // Addresses 1 GiB apart give a span of 2^26 units of 16 bytes, which takes three passes, at
    // shifts 0, 11 and 22.
    const uintptr_t lSpan = (lHigh - lLow) >> 4;
    uintptr_t *lFrom = pBlocks, *lTo = lSpare;
    for (int lShift = 0; lShift < 64 && (lSpan >> lShift) != 0; lShift += 11) {
        // A digit d is counted at d + 1, so that after the running sum lCounts[d] is the first
        // target index for d. For the digits 2, 0, 2 the sums begin 0, 1, 1, 3: digit 0 goes to
        // index 0 and digit 2 starts at index 1.
        size_t lCounts[2049] = {};
        for (size_t i = 0; i < pCount; ++i)
            ++lCounts[(((lFrom[i] - lLow) >> 4 >> lShift) & 2047) + 1];
        for (int k = 0; k < 2048; ++k)
            lCounts[k + 1] += lCounts[k];
        // Going front to back keeps equal digits in their previous order; without that, a pass
        // would undo the order made by the lower digits.
        for (size_t i = 0; i < pCount; ++i)
            lTo[lCounts[((lFrom[i] - lLow) >> 4 >> lShift) & 2047]++] = lFrom[i];
        std::swap(lFrom, lTo);
    }
    // After an odd number of passes the sorted result lies in the spare array and must be copied
    // back before that is freed.
    if (lFrom != pBlocks)
        std::memcpy(pBlocks, lFrom, pCount * sizeof(uintptr_t));
    std::free(lSpare);
}

} // namespace

void KPqxMemFree(void *pData)
{
    if (!pData)
        return;
    // A gathered block stays allocated until the outermost span closes, so the heap cannot reuse
    // its memory in the meantime. When Gather fails, control falls through to the immediate
    // release.
    if (t_cGathered.mDepth > 0 && Gather(pData)) [[unlikely]]
        return;
    s_pFree(pData);
}

void KPqxGatherFrees()
{
    ++t_cGathered.mDepth;
}

void KPqxEndGatherFrees()
{
    GatheredFrees &lGathered = t_cGathered;
    // A close without an open span does nothing, and an inner close only lowers the depth. The
    // depth is already 0 during the releases below, so a release handler that itself calls
    // KPqxMemFree releases directly instead of appending to the list being walked.
    if (lGathered.mDepth == 0 || --lGathered.mDepth > 0)
        return;
    SortAddresses(lGathered.mBlocks, lGathered.mCount);
    // The heap reads the header before a block and the one after it.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < lGathered.mCount; ++i) {
        // The prefetch is only a hint and cannot fault, so a replaced heap with another block
        // layout is not disturbed by it.
        if (i + kAhead < lGathered.mCount)
            __builtin_prefetch(reinterpret_cast<const char *>(lGathered.mBlocks[i + kAhead]) - 16);
        // The handler used is the one installed at the close, not the one in place when the block
        // was given back.
        s_pFree(reinterpret_cast<void *>(lGathered.mBlocks[i]));
    }
    std::free(lGathered.mBlocks);
    // Resetting the whole record lets the next span start with a fresh list instead of the freed
    // array.
    lGathered = GatheredFrees{nullptr, 0, 0, 0};
}

void *KPqxMemAllocDebug(size_t pSize, int pBlockType, const char *pFileName, int pLine)
{
    return s_pAllocDebug ? s_pAllocDebug(pSize, pBlockType, pFileName, pLine) : s_pAlloc(pSize);
}

void *KPqxMemCallocDebug(size_t pCount, size_t pSize, int pBlockType, const char *pFileName, int pLine)
{
    return s_pCallocDebug ? s_pCallocDebug(pCount, pSize, pBlockType, pFileName, pLine) : s_pCalloc(pCount, pSize);
}

void *KPqxMemReallocDebug(void *pData, size_t pSize, int pBlockType, const char *pFileName, int pLine)
{
    return s_pReallocDebug ? s_pReallocDebug(pData, pSize, pBlockType, pFileName, pLine) : s_pRealloc(pData, pSize);
}

void KPqxMemFreeDebug(void *pData, int pBlockType)
{
    // Neither branch goes through KPqxMemFree, so blocks released here are not gathered, even
    // inside an open span.
    if (s_pFreeDebug)
        s_pFreeDebug(pData, pBlockType);
    else
        s_pFree(pData);
}

size_t KPqxMemMSizeDebug(void *pData, int pBlockType)
{
    return s_pMSizeDebug ? s_pMSizeDebug(pData, pBlockType) : s_pMSize(pData);
}

char *KPqxStrDup(const char *pString)
{
    if (!pString)
        return nullptr;
    const size_t lLength = TextLength(pString);
    return CopyInto(KPqxMemAlloc(lLength + 1), pString, lLength);
}

char *KPqxStrDupDebug(const char *pString, int pBlockType, const char *pFileName, int pLine)
{
    if (!pString)
        return nullptr;
    const size_t lLength = TextLength(pString);
    return CopyInto(KPqxMemAllocDebug(lLength + 1, pBlockType, pFileName, pLine), pString, lLength);
}

char16_t *KPqxWideStrDup(const char16_t *pString)
{
    if (!pString)
        return nullptr;
    const size_t lLength = TextLength(pString);
    return CopyInto(KPqxMemAlloc((lLength + 1) * sizeof(char16_t)), pString, lLength);
}

char16_t *KPqxWideStrDupDebug(const char16_t *pString, int pBlockType, const char *pFileName, int pLine)
{
    if (!pString)
        return nullptr;
    const size_t lLength = TextLength(pString);
    return CopyInto(KPqxMemAllocDebug((lLength + 1) * sizeof(char16_t), pBlockType, pFileName, pLine), pString,
                    lLength);
}

void KPqxSetAllocHandler(KPqxAllocProc pHandler) { s_pAlloc = pHandler; }
void KPqxSetCallocHandler(KPqxCallocProc pHandler) { s_pCalloc = pHandler; }
void KPqxSetReallocHandler(KPqxReallocProc pHandler) { s_pRealloc = pHandler; }
void KPqxSetFreeHandler(KPqxFreeProc pHandler) { s_pFree = pHandler; }
void KPqxSetMSizeHandler(KPqxMSizeProc pHandler) { s_pMSize = pHandler; }
void KPqxSetAllocDebugHandler(KPqxAllocDebugProc pHandler) { s_pAllocDebug = pHandler; }
void KPqxSetCallocDebugHandler(KPqxCallocDebugProc pHandler) { s_pCallocDebug = pHandler; }
void KPqxSetReallocDebugHandler(KPqxReallocDebugProc pHandler) { s_pReallocDebug = pHandler; }
void KPqxSetFreeDebugHandler(KPqxFreeDebugProc pHandler) { s_pFreeDebug = pHandler; }
void KPqxSetMSizeDebugHandler(KPqxMSizeDebugProc pHandler) { s_pMSizeDebug = pHandler; }

bool KPqxSetMemoryHandlers(const KPqxMemoryHandlers *pMemoryHandlers)
{
    if (!pMemoryHandlers)
        return false;
    // The two groups are tested independently, so a record may install either one alone.
    const KPqxMemoryHandlers &h = *pMemoryHandlers;
    bool lPlain = false;
    if (h.mAllocHandler && h.mCallocHandler && h.mReallocHandler && h.mFreeHandler && h.mMSizeHandler) {
        KPqxSetAllocHandler(h.mAllocHandler);
        KPqxSetCallocHandler(h.mCallocHandler);
        KPqxSetReallocHandler(h.mReallocHandler);
        KPqxSetFreeHandler(h.mFreeHandler);
        KPqxSetMSizeHandler(h.mMSizeHandler);
        lPlain = true;
    }
    if (h.mAllocDebugHandler && h.mCallocDebugHandler && h.mReallocDebugHandler && h.mFreeDebugHandler &&
        h.mMSizeDebugHandler) {
        KPqxSetAllocDebugHandler(h.mAllocDebugHandler);
        KPqxSetCallocDebugHandler(h.mCallocDebugHandler);
        KPqxSetReallocDebugHandler(h.mReallocDebugHandler);
        KPqxSetFreeDebugHandler(h.mFreeDebugHandler);
        KPqxSetMSizeDebugHandler(h.mMSizeDebugHandler);
    }
    // A record with only a complete debug group installs it and still answers false.
    return lPlain;
}

} // namespace pqxsdk_2012_0

namespace pqxsdk_2012_0 {

// Runs from the static initialiser below; the handler slots already hold their functions by then,
// because constant initialisation comes before dynamic initialisation.
void KPqxRouteXmlMemory();

namespace {

// Every program that uses the SDK links this file, so libxml2's memory goes through the entries
// from the moment the program or plug-in is loaded, before any SDK code parses anything.
const bool s_bXmlMemoryRouted = (KPqxRouteXmlMemory(), true);

} // namespace

void KPqxZeroBytes(void *pData, size_t pSize)
{
    if (!pData || pSize == 0)
        return;
    // A large run is most often fresh memory, whose pages fault in as they are first written:
    // the faults of parts of a few MiB each are taken on several threads at once.
    constexpr size_t kPart = size_t(2) << 20;
    // Rounded up, so 5 MiB asks for 3 parts, unless the thread limit is lower.
    const int lParts = int(std::min<size_t>((pSize + kPart - 1) / kPart, size_t(kPqxMostRangeThreads)));
    if (pSize < kLargeZeroBytes || lParts < 2) {
        std::memset(pData, 0, pSize);
        return;
    }
    auto *lBytes = static_cast<unsigned char *>(pData);
    KPqxRunOnThreads(lParts, [lBytes, pSize, lParts](int pPart) {
        // Each part ends where the next begins, since both bounds come from the same formula, so
        // rounding leaves no gap or overlap. For 5242880 bytes in 3 parts the bounds are 0,
        // 1747626, 3495253 and 5242880.
        const size_t lBegin = pSize * size_t(pPart) / size_t(lParts);
        const size_t lEnd = pSize * size_t(pPart + 1) / size_t(lParts);
        std::memset(lBytes + lBegin, 0, lEnd - lBegin);
    });
}

} // namespace pqxsdk_2012_0
