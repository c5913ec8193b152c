#pragma once
/// \file KPqxAnimKeyHooks.h
/// The process-wide callbacks through which the keys of animation curves make, copy and end
/// their key objects.

namespace pqxsdk_2012_0 {

class KPqxAnimKeyObject;

using KPqxAnimKeyCreateFunction = KPqxAnimKeyObject *(*)(void *pKeyHandle, const void *pArguments);
using KPqxAnimKeyCloneFunction = KPqxAnimKeyObject *(*)(const KPqxAnimKeyObject *pKey);
using KPqxAnimKeyDestroyFunction = void (*)(KPqxAnimKeyObject *pKey);

void KPqxSetAnimKeyCreateHook(KPqxAnimKeyCreateFunction pFunction);
void KPqxSetAnimKeyCloneHook(KPqxAnimKeyCloneFunction pFunction);
void KPqxSetAnimKeyDestroyHook(KPqxAnimKeyDestroyFunction pFunction);
KPqxAnimKeyCreateFunction KPqxGetAnimKeyCreateHook();
KPqxAnimKeyCloneFunction KPqxGetAnimKeyCloneHook();
KPqxAnimKeyDestroyFunction KPqxGetAnimKeyDestroyHook();

} // namespace pqxsdk_2012_0
