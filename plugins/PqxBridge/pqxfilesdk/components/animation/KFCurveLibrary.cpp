// The curve library's pools, default attribute and time tolerance.
#include "animation/KFCurveLibrary.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxFixedAllocator.h"

#include <cstring>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

// Every request of exactly this size goes through the block pool while the pool exists; other
// sizes never touch it or its byte counter.
constexpr size_t kCurveBlockBytes = KFCurveGetBlockLength();

/// Free 1024-byte blocks, linked through their first word (zeroed again when handed out).
struct CurveBlockPool
{
    void *mFree = nullptr;
    int mFreeCount = 0;
    int mKeep = 1;
};

KPqxFixedAllocator *s_pAttributePool = nullptr;
KFCurveKeyAttribute *s_pDefaultAttribute = nullptr;
CurveBlockPool *s_pBlockPool = nullptr;
// Counts pooled blocks both in use and held free; 1024-byte blocks allocated while no pool exists
// are not in it.
constinit int64_t s_iBlockBytes = 0;
constinit int64_t s_iLiveAttributes = 0;
constinit KTime s_cTimeTolerance(0);

void *CurveBlockNew()
{
    void *lBlock = KPqxMemCalloc(1, kCurveBlockBytes);
    if (lBlock)
        s_iBlockBytes += int64_t(kCurveBlockBytes);
    return lBlock;
}

void CurveBlockDelete(void *pBlock)
{
    KPqxMemFree(pBlock);
    s_iBlockBytes -= int64_t(kCurveBlockBytes);
}

// The block must already be zero apart from its first word, because popping clears only the link.
void CurveBlockPush(void *pBlock)
{
    *static_cast<void **>(pBlock) = s_pBlockPool->mFree;
    s_pBlockPool->mFree = pBlock;
    ++s_pBlockPool->mFreeCount;
}

// Needs a non-empty list, since it reads the next link out of the head block; callers test
// mFreeCount first.
void *CurveBlockPop()
{
    void *lBlock = s_pBlockPool->mFree;
    s_pBlockPool->mFree = *static_cast<void **>(lBlock);
    *static_cast<void **>(lBlock) = nullptr;
    --s_pBlockPool->mFreeCount;
    return lBlock;
}

/// Frees held blocks down to the count.
void CurveBlockPoolTrimTo(int pCount)
{
    while (s_pBlockPool->mFreeCount > pCount)
        CurveBlockDelete(CurveBlockPop());
}

// Running out of memory ends the fill early with fewer blocks held and is not reported; later
// requests then allocate new blocks.
void CurveBlockPoolFill()
{
    while (s_pBlockPool->mFreeCount < s_pBlockPool->mKeep) {
        void *lBlock = CurveBlockNew();
        if (!lBlock)
            return;
        CurveBlockPush(lBlock);
    }
}

} // namespace

// Each pool is made only where absent, so a repeated call just resets the time tolerance. If the
// block pool fails, the attribute pool stays and a later call tries only the block pool again.
bool KFCurveLibraryInitialize()
{
    if (!s_pAttributePool) {
        KPqxFixedAllocator *lPool = KPqxNew<KPqxFixedAllocator>();
        if (!lPool || !lPool->Create(sizeof(KFCurveKeyAttribute), 1024, 0, true, false)) {
            KPqxDelete(lPool);
            return false;
        }
        s_pAttributePool = lPool;
        s_iLiveAttributes = 0;
        // The pool pointer must be set first, as this allocation draws on it; the default record
        // then makes the live count 1.
        s_pDefaultAttribute = KFCurveAllocAttribute();
        if (!s_pDefaultAttribute) {
            KFCurveLibraryTerminate();
            return false;
        }
        s_pDefaultAttribute->mFlags = 0x2108;
        s_pDefaultAttribute->SetFixed(2, KFCurveKeyAttribute::cDefaultWeight);
        s_pDefaultAttribute->SetFixed(3, KFCurveKeyAttribute::cDefaultWeight);
        s_pDefaultAttribute->mReferenceCount = 1;
    }
    if (!s_pBlockPool) {
        s_iBlockBytes = 0;
        s_pBlockPool = KPqxNew<CurveBlockPool>();
        if (!s_pBlockPool)
            return false;
        CurveBlockPoolFill();
    }
    KFCurveResetTimeTolerance();
    return true;
}

void KFCurveLibraryTerminate()
{
    if (s_pDefaultAttribute) {
        // The default goes back while the attribute pool still exists; once the pool pointer is
        // null, freeing an attribute does nothing.
        KFCurveFreeAttribute(s_pDefaultAttribute);
        s_pDefaultAttribute = nullptr;
    }
    if (s_pAttributePool) {
        KPqxDelete(s_pAttributePool);
        s_pAttributePool = nullptr;
    }
    if (s_pBlockPool) {
        CurveBlockPoolTrimTo(0);
        KPqxDelete(s_pBlockPool);
        s_pBlockPool = nullptr;
    }
    s_iBlockBytes = 0;
}

bool KFCurveLibraryIsInitialized()
{
    return s_pAttributePool != nullptr && s_pBlockPool != nullptr;
}

void *KFCurveAllocBlock(size_t pBytes)
{
    if (pBytes != kCurveBlockBytes || !s_pBlockPool)
        return KPqxMemCalloc(1, pBytes);
    // A held block needs no clearing here: it was zeroed when allocated or freed, and popping
    // wipes its link.
    if (s_pBlockPool->mFreeCount > 0)
        return CurveBlockPop();
    return CurveBlockNew();
}

void KFCurveFreeBlock(void *pBlock, size_t pBytes)
{
    if (!pBlock)
        return;
    if (pBytes != kCurveBlockBytes || !s_pBlockPool) {
        KPqxMemFree(pBlock);
        return;
    }
    // With mKeep at 1 and no block held, the first freed block is zeroed and held, and the next
    // one goes back to SDK memory.
    if (s_pBlockPool->mFreeCount < s_pBlockPool->mKeep) {
        std::memset(pBlock, 0, kCurveBlockBytes);
        CurveBlockPush(pBlock);
    } else {
        CurveBlockDelete(pBlock);
    }
}

void *KFCurveReallocBlock(void *pBlock, size_t pOldBytes, size_t pNewBytes)
{
    if (!pBlock)
        return KFCurveAllocBlock(pNewBytes);
    // Blocks of 1024 bytes must stay in step with the pool's list and counter, so a resize to or
    // from that size moves the data: from 1024 to 4096 it copies 1024 bytes and hands the old
    // block to the pool.
    const bool lPooled = s_pBlockPool && (pOldBytes == kCurveBlockBytes || pNewBytes == kCurveBlockBytes);
    if (lPooled) {
        void *lMoved = KFCurveAllocBlock(pNewBytes);
        if (!lMoved)
            return nullptr;
        std::memcpy(lMoved, pBlock, pOldBytes < pNewBytes ? pOldBytes : pNewBytes);
        KFCurveFreeBlock(pBlock, pOldBytes);
        return lMoved;
    }
    void *lMoved = KPqxMemRealloc(pBlock, pNewBytes);
    // Clears only the grown tail: from 2048 to 4096, the 2048 bytes starting at offset 2048.
    if (lMoved && pNewBytes > pOldBytes)
        std::memset(static_cast<char *>(lMoved) + pOldBytes, 0, pNewBytes - pOldBytes);
    return lMoved;
}

void KFCurveSetBlockPoolSize(int pCount)
{
    if (!s_pBlockPool)
        return;
    // With one block held, a count of 4 allocates three more; a count of 0 or less makes later
    // frees bypass the pool.
    s_pBlockPool->mKeep = pCount < 0 ? 0 : pCount;
    CurveBlockPoolTrimTo(s_pBlockPool->mKeep);
    CurveBlockPoolFill();
}

// mKeep is untouched, so blocks freed later are held again up to it.
void KFCurveTrimBlockPool()
{
    if (s_pBlockPool)
        CurveBlockPoolTrimTo(0);
}

int64_t KFCurveGetBlockPoolBytes()
{
    return s_iBlockBytes;
}

int KFCurveGetBlockPoolFreeCount()
{
    return s_pBlockPool ? s_pBlockPool->mFreeCount : 0;
}

namespace {

/// Storage for one record from the pool, counted live; null without memory.
void *TakeAttributeStorage()
{
    if (!s_pAttributePool)
        return nullptr;
    void *lRecord = s_pAttributePool->Allocate();
    if (lRecord)
        ++s_iLiveAttributes;
    return lRecord;
}

} // namespace

KFCurveKeyAttribute *KFCurveAllocAttribute()
{
    void *lRecord = TakeAttributeStorage();
    return lRecord ? ::new (lRecord) KFCurveKeyAttribute{} : nullptr;
}

KFCurveKeyAttribute *KFCurveAllocAttribute(const KFCurveKeyRecord &pRecord)
{
    void *lRecord = TakeAttributeStorage();
    if (!lRecord)
        return nullptr;
    // Every field is written, so the record is not zeroed first.
    KFCurveKeyAttribute *lAttribute = ::new (lRecord) KFCurveKeyAttribute;
    lAttribute->SetFromRecord(pRecord);
    lAttribute->mReferenceCount = 1;
    return lAttribute;
}

// The reference count is not looked at, so the caller must have dropped the last reference.
void KFCurveFreeAttribute(KFCurveKeyAttribute *pAttribute)
{
    if (!pAttribute || !s_pAttributePool)
        return;
    --s_iLiveAttributes;
    s_pAttributePool->Release(pAttribute);
}

int64_t KFCurveGetLiveAttributeCount()
{
    return s_iLiveAttributes;
}

KFCurveKeyAttribute *KFCurveGetDefaultAttribute()
{
    return s_pDefaultAttribute;
}

KTime KFCurveGetTimeTolerance()
{
    return s_cTimeTolerance;
}

void KFCurveResetTimeTolerance()
{
    s_cTimeTolerance.SetSeconds(1e-5);
}

} // namespace pqxsdk_2012_0
