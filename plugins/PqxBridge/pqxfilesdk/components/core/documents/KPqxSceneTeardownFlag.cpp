#include "core/documents/KPqxSceneTeardownFlag.h"

namespace pqxsdk_2012_0 {

namespace {

bool KPqxSceneTeardownFlag = false;

} // namespace

bool KPqxGetSceneTeardownFlag()
{
    return KPqxSceneTeardownFlag;
}

void KPqxSetSceneTeardownFlag(bool pOn)
{
    KPqxSceneTeardownFlag = pOn;
}

} // namespace pqxsdk_2012_0
