#include "core/documents/KPqxSceneTeardownFlag.h"

namespace pqxsdk_2012_0 {

namespace {

// Per thread, as a scene's teardown runs on the thread of its manager.
constinit thread_local bool t_bSceneTeardown = false;

} // namespace

bool KPqxGetSceneTeardownFlag()
{
    return t_bSceneTeardown;
}

void KPqxSetSceneTeardownFlag(bool pOn)
{
    t_bSceneTeardown = pOn;
}

} // namespace pqxsdk_2012_0
