#include "animation/KPqxKeyBlockPools.h"

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

/// Free key blocks kept for reuse, by block kind; the curves fill and draw on them.
struct KeyBlockPools
{
    KPqxArray<void *> mFree[4];
    ~KeyBlockPools()
    {
        for (KPqxArray<void *> &lList : mFree)
            for (int i = 0; i < lList.GetCount(); ++i)
                KPqxMemFree(lList[i]);
    }
};

KeyBlockPools *s_pPools = nullptr;

} // namespace

bool KPqxKeyBlockPoolsCreate()
{
    if (!s_pPools)
        s_pPools = KPqxNew<KeyBlockPools>();
    return s_pPools != nullptr;
}

void KPqxKeyBlockPoolsDestroy()
{
    KPqxDelete(s_pPools);
    s_pPools = nullptr;
}

bool KPqxKeyBlockPoolsExist()
{
    return s_pPools != nullptr;
}

} // namespace pqxsdk_2012_0
