#pragma once
/// \file KPqxMemory.h
/// The SDK's memory entries: every block the SDK uses comes from and goes back to these, and
/// they call handlers that a host may replace to route all SDK memory through its own heap.
///
/// Two groups of five handler slots: the plain group (allocate, allocate zeroed, reallocate,
/// release, block size) holds the C library's functions from before any static initialiser
/// runs; the debug group starts empty, and each debug entry uses its plain handler while its
/// debug slot is empty. A block must go back to the release handler of the group that
/// allocated it: the SDK does not record which one did. Installing handlers while SDK blocks
/// are alive, or while other threads allocate, is the host's duty to avoid: the slots are plain
/// process-wide variables, read on every call and written without synchronisation.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace pqxsdk_2012_0 {

using KPqxAllocProc = void *(*)(size_t pSize);
using KPqxCallocProc = void *(*)(size_t pCount, size_t pSize);
using KPqxReallocProc = void *(*)(void *pData, size_t pSize);
using KPqxFreeProc = void (*)(void *pData);
using KPqxMSizeProc = size_t (*)(void *pData);
using KPqxAllocDebugProc = void *(*)(size_t pSize, int pBlockType, const char *pFileName, int pLine);
using KPqxCallocDebugProc = void *(*)(size_t pCount, size_t pSize, int pBlockType, const char *pFileName, int pLine);
using KPqxReallocDebugProc = void *(*)(void *pData, size_t pSize, int pBlockType, const char *pFileName, int pLine);
using KPqxFreeDebugProc = void (*)(void *pData, int pBlockType);
using KPqxMSizeDebugProc = size_t (*)(void *pData, int pBlockType);

/// The handlers handed to `KPqxSetMemoryHandlers`: a leading member the installer does not
/// read, then the plain group and the debug group in slot order.
struct KPqxMemoryHandlers
{
    void *mReserved;
    KPqxAllocProc mAllocHandler;
    KPqxCallocProc mCallocHandler;
    KPqxReallocProc mReallocHandler;
    KPqxFreeProc mFreeHandler;
    KPqxMSizeProc mMSizeHandler;
    KPqxAllocDebugProc mAllocDebugHandler;
    KPqxCallocDebugProc mCallocDebugHandler;
    KPqxReallocDebugProc mReallocDebugHandler;
    KPqxFreeDebugProc mFreeDebugHandler;
    KPqxMSizeDebugProc mMSizeDebugHandler;
};

/// Each entry hands its arguments to its handler and returns the handler's answer unchanged:
/// exhaustion is the null a handler returns, never an exception.
void *KPqxMemAlloc(size_t pSize);
void *KPqxMemCalloc(size_t pCount, size_t pSize);
void *KPqxMemRealloc(void *pData, size_t pSize);
/// Does nothing for null.
void KPqxMemFree(void *pData);
/// Opens, on this thread, a span in which the blocks given back to `KPqxMemFree` are gathered;
/// the last close gives them all back in address order. A teardown that ends many blocks spread
/// over the heap so lets the heap merge neighbours one after another.
void KPqxGatherFrees();
void KPqxEndGatherFrees();
/// The usable size of a block, at least the size it was allocated with.
size_t KPqxMemMSize(void *pData);

/// True while the plain allocate and release handlers are the C library's own, so that memory
/// the SDK maps itself for large buffers goes where those blocks would go anyway.
bool KPqxMemUsesLibraryHeap();

/// Asks for 2 MiB pages over the whole 2 MiB pages of a large buffer not yet touched; errors are
/// ignored (the buffer then keeps small pages).
void KPqxAdviseLargePages(void *pData, size_t pSize);
/// The same for a block of the SDK's allocate entries, from 4 MiB on (it then holds a whole
/// 2 MiB page) and only while those entries are the C library's; nothing for null.
void KPqxAdviseLargeBlock(void *pBlock, size_t pSize);
/// Runs of at least this many bytes are zeroed by `KPqxZeroBytes` over several threads.
constexpr size_t kLargeZeroBytes = size_t(4) << 20;
/// Zeroes the bytes (nothing for null); a run of `kLargeZeroBytes` or more in parts on several
/// threads, so that the pages of a fresh block fault in at once rather than one after another.
void KPqxZeroBytes(void *pData, size_t pSize);

/// The debug forms call their debug handler with every argument when one is installed, and
/// otherwise the plain handler of the same role with the plain arguments only.
/// `KPqxMemFreeDebug` hands a null block on like any other.
void *KPqxMemAllocDebug(size_t pSize, int pBlockType, const char *pFileName, int pLine);
void *KPqxMemCallocDebug(size_t pCount, size_t pSize, int pBlockType, const char *pFileName, int pLine);
void *KPqxMemReallocDebug(void *pData, size_t pSize, int pBlockType, const char *pFileName, int pLine);
void KPqxMemFreeDebug(void *pData, int pBlockType);
size_t KPqxMemMSizeDebug(void *pData, int pBlockType);

/// A copy of a zero-terminated text in SDK memory (length + 1 bytes), null for null or when the
/// allocation fails; the caller releases it with `KPqxMemFree`.
char *KPqxStrDup(const char *pString);
char *KPqxStrDupDebug(const char *pString, int pBlockType, const char *pFileName, int pLine);
/// The same for zero-terminated texts of 16-bit code units ((length + 1) x 2 bytes).
char16_t *KPqxWideStrDup(const char16_t *pString);
char16_t *KPqxWideStrDupDebug(const char16_t *pString, int pBlockType, const char *pFileName, int pLine);

/// Store one handler in its slot, without any test. A plain slot must never be set to null; a
/// debug slot set to null makes its entry use the plain handler again.
void KPqxSetAllocHandler(KPqxAllocProc pHandler);
void KPqxSetCallocHandler(KPqxCallocProc pHandler);
void KPqxSetReallocHandler(KPqxReallocProc pHandler);
void KPqxSetFreeHandler(KPqxFreeProc pHandler);
void KPqxSetMSizeHandler(KPqxMSizeProc pHandler);
void KPqxSetAllocDebugHandler(KPqxAllocDebugProc pHandler);
void KPqxSetCallocDebugHandler(KPqxCallocDebugProc pHandler);
void KPqxSetReallocDebugHandler(KPqxReallocDebugProc pHandler);
void KPqxSetFreeDebugHandler(KPqxFreeDebugProc pHandler);
void KPqxSetMSizeDebugHandler(KPqxMSizeDebugProc pHandler);

/// Installs each group of the record whose five pointers are all set, and leaves a group with
/// any null pointer as it was. True when the plain group was installed; false for null.
bool KPqxSetMemoryHandlers(const KPqxMemoryHandlers *pMemoryHandlers);

/// Creates an object in SDK memory: null, with no constructor run, when the allocation fails.
/// A constructor that throws gives its block back before the exception passes on.
template <typename T, typename... Args>
T *KPqxNew(Args &&...pArgs)
{
    void *lBlock = KPqxMemAlloc(sizeof(T));
    if (!lBlock)
        return nullptr;
    try {
        return ::new (lBlock) T(std::forward<Args>(pArgs)...);
    } catch (...) {
        KPqxMemFree(lBlock);
        throw;
    }
}

/// Ends an object made by `KPqxNew`: runs its destructor (the most derived one, through the
/// virtual table, for a class with virtual operations) and gives back the whole block, which
/// starts at the most derived object. Does nothing for null.
template <typename T>
void KPqxDelete(T *pObject)
{
    if (!pObject)
        return;
    using Plain = std::remove_cv_t<T>;
    Plain *lObject = const_cast<Plain *>(pObject);
    void *lBlock;
    if constexpr (std::is_polymorphic_v<Plain>)
        lBlock = dynamic_cast<void *>(lObject);
    else
        lBlock = static_cast<void *>(lObject);
    lObject->~Plain();
    KPqxMemFree(lBlock);
}

} // namespace pqxsdk_2012_0
