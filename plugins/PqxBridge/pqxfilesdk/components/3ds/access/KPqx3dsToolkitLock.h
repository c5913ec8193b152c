#pragma once
/// \file KPqx3dsToolkitLock.h
/// The lock every 3DS read and write holds while it uses the chunk toolkit, whose open files
/// and error list are process-wide and unguarded.

#include <mutex>

namespace pqxsdk_2012_0 {

std::mutex &KPqx3dsToolkitMutex();

} // namespace pqxsdk_2012_0
