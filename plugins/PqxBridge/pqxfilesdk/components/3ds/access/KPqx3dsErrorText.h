#pragma once
/// \file KPqx3dsErrorText.h
/// The text a 3DS read or write reports when the chunk toolkit failed.

#include <cstdint>

namespace pqxsdk_2012_0 {

/// The text of the toolkit's first recorded error, or that of the fallback code when the list
/// holds none. Callers hold the toolkit lock.
const char *KPqx3dsFirstErrorText(int32_t pFallbackCode);

} // namespace pqxsdk_2012_0
