#pragma once
/// \file vlibLastError.h
/// The VLIB file layer's last error number: one value per thread, since the read-ahead thread,
/// pipe threads and callers set it at the same time. Read it on the thread that made the call.

#include <cstdint>

namespace pqxsdk_2012_0 {

extern thread_local int32_t vlibLastError;

} // namespace pqxsdk_2012_0
