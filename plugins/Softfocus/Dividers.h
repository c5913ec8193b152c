#pragma once
// How each pixel layout turns a window sum into an output sample, given the number of
// samples summed. The reciprocal is computed once per count change.

#include "half_.h"

#include <cstdint>

namespace softfocus {

/// 8-bit grey: trunc(sum × (1.0f / count)).
struct DivideGray8
{
    void SetCount(int iCount) { m_fReciprocal = iCount ? 1.0f / float(iCount) : 0.f; }
    uint8_t operator()(uint32_t iSum) const { return uint8_t(float(iSum) * m_fReciprocal); }
    float m_fReciprocal = 0.f;
};

/// 16-bit grey from float sums: trunc(sum × (1.0f / count)).
struct DivideGray16
{
    void SetCount(int iCount) { m_fReciprocal = iCount ? 1.0f / float(iCount) : 0.f; }
    uint16_t operator()(float fSum) const { return uint16_t(fSum * m_fReciprocal); }
    float m_fReciprocal = 0.f;
};

/// Float samples: sum × (1.0f / count), stored as the output type.
template <typename Out>
struct DivideFloat
{
    void SetCount(int iCount) { m_fReciprocal = iCount ? 1.0f / float(iCount) : 0.f; }
    Out operator()(float fSum) const { return Out(fSum * m_fReciprocal); }
    float m_fReciprocal = 0.f;
};

/// 8-bit channels in fixed point: (sum × trunc((1.0f / count) × 65536)) >> 16.
struct DivideFixed8
{
    void SetCount(int iCount) { m_iReciprocal = iCount ? uint32_t((1.0f / float(iCount)) * 65536.0f) : 0u; }
    uint8_t operator()(uint32_t iSum) const { return uint8_t((iSum * m_iReciprocal) >> 16); }
    uint32_t m_iReciprocal = 0;
};

} // namespace softfocus
