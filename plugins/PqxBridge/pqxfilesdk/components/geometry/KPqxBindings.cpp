#include "geometry/KPqxBindings.h"

#include <cstring>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

/// The operators' built-in functions, by name; on between the first manager and the last.
const char *const s_aFunctions[] = {"switch", "ifTrue", "ifFalse", "predicate"};
bool s_bRegistered = false;

} // namespace

void KPqxBindingOperator::RegisterFunctions()
{
    s_bRegistered = true;
}

void KPqxBindingOperator::UnregisterFunctions()
{
    s_bRegistered = false;
}

bool KPqxBindingOperator::IsFunctionRegistered(const char *pName)
{
    if (!s_bRegistered || !pName)
        return false;
    for (const char *lName : s_aFunctions)
        if (std::strcmp(lName, pName) == 0)
            return true;
    return false;
}

} // namespace pqxsdk_2012_0
