#pragma once
/// \file LowerBound.h

#include <cstdint>

namespace vx {

/// In the ascending integers from pFirst up to pLast: the first position whose value is not less
/// than iValue, or pLast when there is none.
const int32_t *LowerBound(const int32_t *pFirst, const int32_t *pLast, int32_t iValue);

} // namespace vx
