/*
 * Hands the error holder of each deformer or deformer part the same static one-entry message
 * table.
 */
#include "core/objects/KPqxDeformerBases.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const s_aErrors[] = {"Error"};

} // namespace

KPqxDeformerState::KPqxDeformerState(KPqxSdkManager *pManager, const char *pName)
    : KPqxObject(pManager, pName)
    , mError(s_aErrors, 1)
{
}

} // namespace pqxsdk_2012_0
