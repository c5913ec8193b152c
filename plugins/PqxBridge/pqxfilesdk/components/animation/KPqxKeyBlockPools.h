#pragma once
/// \file KPqxKeyBlockPools.h
/// The process-wide pools of animation key blocks and key attributes (the curve library's
/// state), made by the first manager and ended by the last one.

namespace pqxsdk_2012_0 {

/// Initialises the curve library when it is not; false without memory.
bool KPqxKeyBlockPoolsCreate();
/// Terminates the curve library.
void KPqxKeyBlockPoolsDestroy();
bool KPqxKeyBlockPoolsExist();

} // namespace pqxsdk_2012_0
