#pragma once
// The errors that the base bodies of the extraction classes raise when an implementation
// lacks an operation.

#include "Node.h"

#include <cstdint>

namespace kalvex {

/// Throws (by pointer) an `Error` of code 4 for the function with the message "Pure virtual
/// function <function> is not overriden in derived class <class>", the class being the
/// object's run-time class.
[[noreturn]] void RaiseNotOverridden(const char *pFunction, const Node &cObject, const char *pFile, uint32_t iLine);

/// Throws (by pointer) an `Error` of code 4 for the function with the message "Pure virtual
/// function called".
[[noreturn]] void RaisePureVirtualCalled(const char *pFunction, const char *pFile, uint32_t iLine);

} // namespace kalvex
