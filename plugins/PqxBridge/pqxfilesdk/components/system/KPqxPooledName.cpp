// The name pool: an open-addressing hash set of strings in SDK memory.
#include "system/KPqxPooledName.h"

#include "core/memory/KPqxMemory.h"

#include <cstdint>
#include <cstring>
#include <mutex>

namespace pqxsdk_2012_0 {

namespace {

struct NamePool
{
    char **mSlots;   // a power of two of them; null where free
    size_t mMask;    // slot count - 1
    size_t mCount;
};

constinit NamePool *s_pPool = nullptr;
// Managers on other threads pool names too: the pool is searched and changed under this lock
// (a growing pool moves its slots). A pooled string stays where it is until the pool ends.
constinit std::mutex s_cPoolLock;

uint64_t Hash(const char *pName)
{
    uint64_t lHash = 14695981039346656037ull;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(pName); *p; ++p)
        lHash = (lHash ^ *p) * 1099511628211ull;
    return lHash;
}

char **Slot(char **pSlots, size_t pMask, const char *pName)
{
    for (size_t i = Hash(pName) & pMask;; i = (i + 1) & pMask)
        if (!pSlots[i] || std::strcmp(pSlots[i], pName) == 0)
            return &pSlots[i];
}

/// Doubles the slots once they are half full; false when memory runs out.
bool Grow(NamePool &pPool)
{
    if ((pPool.mCount + 1) * 2 <= pPool.mMask + 1)
        return true;
    const size_t lSlots = (pPool.mMask + 1) * 2;
    char **lNew = static_cast<char **>(KPqxMemCalloc(lSlots, sizeof(char *)));
    if (!lNew)
        return false;
    for (size_t i = 0; i <= pPool.mMask; ++i)
        if (pPool.mSlots[i])
            *Slot(lNew, lSlots - 1, pPool.mSlots[i]) = pPool.mSlots[i];
    KPqxMemFree(pPool.mSlots);
    pPool.mSlots = lNew;
    pPool.mMask = lSlots - 1;
    return true;
}

} // namespace

void KPqxStringPoolCreate()
{
    const std::lock_guard lLock(s_cPoolLock);
    if (s_pPool)
        return;
    constexpr size_t kSlots = 256;
    char **lSlots = static_cast<char **>(KPqxMemCalloc(kSlots, sizeof(char *)));
    NamePool *lPool = lSlots ? KPqxNew<NamePool>(NamePool{lSlots, kSlots - 1, 0}) : nullptr;
    if (!lPool) {
        KPqxMemFree(lSlots);
        return;
    }
    s_pPool = lPool;
}

void KPqxStringPoolDestroy()
{
    const std::lock_guard lLock(s_cPoolLock);
    if (!s_pPool)
        return;
    for (size_t i = 0; i <= s_pPool->mMask; ++i)
        KPqxMemFree(s_pPool->mSlots[i]);
    KPqxMemFree(s_pPool->mSlots);
    KPqxDelete(s_pPool);
    s_pPool = nullptr;
}

KPqxPooledName MakePooledName(const char *pName)
{
    if (!pName)
        return nullptr;
    const std::lock_guard lLock(s_cPoolLock);
    if (!s_pPool)
        return nullptr;
    char **lSlot = Slot(s_pPool->mSlots, s_pPool->mMask, pName);
    if (*lSlot)
        return *lSlot;
    if (!Grow(*s_pPool))
        return nullptr;
    char *lCopy = KPqxStrDup(pName);
    if (!lCopy)
        return nullptr;
    *Slot(s_pPool->mSlots, s_pPool->mMask, pName) = lCopy;
    ++s_pPool->mCount;
    return lCopy;
}

void SetPooledName(KPqxPooledName &pField, const char *pName)
{
    pField = pName ? MakePooledName(pName) : nullptr;
}

} // namespace pqxsdk_2012_0
