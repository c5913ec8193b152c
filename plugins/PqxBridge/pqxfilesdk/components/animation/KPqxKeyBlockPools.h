#pragma once
/// \file KPqxKeyBlockPools.h
/// The process-wide pools of animation key blocks, made by the first manager and ended by the
/// last one.

namespace pqxsdk_2012_0 {

/// Makes the pools when absent; false without memory.
bool KPqxKeyBlockPoolsCreate();
void KPqxKeyBlockPoolsDestroy();
bool KPqxKeyBlockPoolsExist();

} // namespace pqxsdk_2012_0
