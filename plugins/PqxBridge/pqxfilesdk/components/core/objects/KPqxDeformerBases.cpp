#include "core/objects/KPqxDeformerBases.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const s_aDeformerErrors[] = {"Error"};
const char *const s_aSubDeformerErrors[] = {"Error"};

} // namespace

KPqxDeformer::KPqxDeformer(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mError(s_aDeformerErrors, 1)
{
}

KPqxSubDeformer::KPqxSubDeformer(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mError(s_aSubDeformerErrors, 1)
{
}

} // namespace pqxsdk_2012_0
