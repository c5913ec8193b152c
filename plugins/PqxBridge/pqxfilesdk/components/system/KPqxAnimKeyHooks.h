#pragma once
/// \file KPqxAnimKeyHooks.h
/// The process-wide callbacks through which the keys of animation curves make, copy and end
/// their key objects. Unset (null) until the first SDK manager's class registration installs them.

namespace pqxsdk_2012_0 {

class KPqxCurveKeyInterface;

using KPqxAnimKeyCreateFunction = KPqxCurveKeyInterface *(*)(void *pKeyHandle, const void *pArguments);
using KPqxAnimKeyCloneFunction = KPqxCurveKeyInterface *(*)(const KPqxCurveKeyInterface *pKey);
using KPqxAnimKeyDestroyFunction = void (*)(KPqxCurveKeyInterface *pKey);

void KPqxSetAnimKeyCreateHook(KPqxAnimKeyCreateFunction pFunction);
void KPqxSetAnimKeyCloneHook(KPqxAnimKeyCloneFunction pFunction);
void KPqxSetAnimKeyDestroyHook(KPqxAnimKeyDestroyFunction pFunction);
KPqxAnimKeyCreateFunction KPqxGetAnimKeyCreateHook();
KPqxAnimKeyCloneFunction KPqxGetAnimKeyCloneHook();
KPqxAnimKeyDestroyFunction KPqxGetAnimKeyDestroyHook();

} // namespace pqxsdk_2012_0
