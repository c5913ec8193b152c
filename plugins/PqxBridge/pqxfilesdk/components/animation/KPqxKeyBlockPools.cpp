/*
 * Passes the set-up, shutdown and state query of the key pools straight to the curve library.
 */
#include "animation/KPqxKeyBlockPools.h"

#include "animation/KFCurveLibrary.h"

namespace pqxsdk_2012_0 {

bool KPqxKeyBlockPoolsCreate()
{
    return KFCurveLibraryInitialize();
}

void KPqxKeyBlockPoolsDestroy()
{
    KFCurveLibraryTerminate();
}

bool KPqxKeyBlockPoolsExist()
{
    return KFCurveLibraryIsInitialized();
}

} // namespace pqxsdk_2012_0
