#pragma once
// Number fields of fixture files as the native versions store them: one array value from
// version 7 on, the values one by one before it (older files have no arrays).
#include "support/pqx/PqxFixtureFile.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0::test {

inline void AddNumbers(PqxFixtureField &pField, const std::vector<double> &pValues, bool pArray)
{
    if (pArray) {
        pField.Doubles(pValues);
        return;
    }
    for (const double lValue : pValues)
        pField.Double(lValue);
}

inline void AddNumbers(PqxFixtureField &pField, const std::vector<int32_t> &pValues, bool pArray)
{
    if (pArray) {
        pField.Ints(pValues);
        return;
    }
    for (const int32_t lValue : pValues)
        pField.Int(lValue);
}

} // namespace pqxsdk_2012_0::test
