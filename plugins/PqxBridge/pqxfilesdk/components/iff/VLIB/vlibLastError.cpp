#include "iff/VLIB/vlibLastError.h"

namespace pqxsdk_2012_0 {

thread_local int32_t vlibLastError = 0;

} // namespace pqxsdk_2012_0
