#pragma once
// Runs one conversion of the translator so that a failure never leaves it.

#include "Error.h"

namespace kalvex {

/// What the call returns, or null when it throws: an `Error` is discarded, anything else is
/// dropped. The callers report the null result themselves.
template <class Call>
auto NullOnThrow(Call &&fCall) -> decltype(fCall())
{
    try
    {
        return fCall();
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    catch (...)
    {
    }
    return nullptr;
}

} // namespace kalvex
