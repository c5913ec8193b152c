/*
 * Holds three independent process-wide function pointers; each setter overwrites one, its getter
 * returns it, and nothing here calls them.
 */
#include "system/KPqxAnimKeyHooks.h"

namespace pqxsdk_2012_0 {

namespace {

// Constant-initialised, so a getter called during another file's static initialisation already
// reads null.
KPqxAnimKeyCreateFunction s_fCreate = nullptr;
KPqxAnimKeyCloneFunction s_fClone = nullptr;
KPqxAnimKeyDestroyFunction s_fDestroy = nullptr;

} // namespace

void KPqxSetAnimKeyCreateHook(KPqxAnimKeyCreateFunction pFunction)
{
    // The earlier callback is not kept or chained; passing null unsets the hook.
    s_fCreate = pFunction;
}

void KPqxSetAnimKeyCloneHook(KPqxAnimKeyCloneFunction pFunction)
{
    s_fClone = pFunction;
}

void KPqxSetAnimKeyDestroyHook(KPqxAnimKeyDestroyFunction pFunction)
{
    s_fDestroy = pFunction;
}

KPqxAnimKeyCreateFunction KPqxGetAnimKeyCreateHook()
{
    return s_fCreate;
}

KPqxAnimKeyCloneFunction KPqxGetAnimKeyCloneHook()
{
    return s_fClone;
}

KPqxAnimKeyDestroyFunction KPqxGetAnimKeyDestroyHook()
{
    return s_fDestroy;
}

} // namespace pqxsdk_2012_0
