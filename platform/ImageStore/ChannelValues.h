#pragma once
// One channel value of any storage type read and written as a normalised float.

#include "HalfFloat.h"
#include "PixelKernels.h"

#include <cstdint>
#include <cstring>

namespace kalvex::imagestore {

/// Reads the channel value at the address: unsigned types scaled so that their full value
/// reads 1.0 (8, 16 and 32 bits: the `eUChar`, `eUShort`, the 2-byte depth and the `e32integer`
/// codes), half and float types as stored (the 4-byte depth code 7 holds floats).
inline float ReadChannel(const unsigned char *pValue, int32_t iType)
{
    switch (iType)
    {
    case PixelDescriptor::eUChar:
        return float(*pValue) * detail::s_fInverse255;
    case PixelDescriptor::eUShort:
    case 5: {
        uint16_t iValue;
        std::memcpy(&iValue, pValue, 2);
        return float(iValue) * detail::s_fInverse65535;
    }
    case PixelDescriptor::eHalf: {
        uint16_t iValue;
        std::memcpy(&iValue, pValue, 2);
        return HalfToFloat(iValue);
    }
    case 6: {
        uint32_t iValue;
        std::memcpy(&iValue, pValue, 4);
        return float(double(iValue) / 4294967295.0);
    }
    case PixelDescriptor::eFloat:
    case 7: {
        float fValue;
        std::memcpy(&fValue, pValue, 4);
        return fValue;
    }
    default:
        return 0.0f;
    }
}

/// Writes the normalised value: unsigned types clamp to 0 to 1 and truncate (0.5 in 8 bits
/// is 127), a NaN stores 0; half and float types store the value.
inline void WriteChannel(unsigned char *pValue, int32_t iType, float fValue)
{
    switch (iType)
    {
    case PixelDescriptor::eUChar:
        *pValue = detail::ClampTo8(fValue);
        break;
    case PixelDescriptor::eUShort:
    case 5: {
        const uint16_t iValue = detail::ClampTo16(fValue);
        std::memcpy(pValue, &iValue, 2);
        break;
    }
    case PixelDescriptor::eHalf: {
        const uint16_t iValue = FloatToHalf(fValue);
        std::memcpy(pValue, &iValue, 2);
        break;
    }
    case 6: {
        const double dValue = fValue > 1.0f ? 1.0 : (fValue >= 0.0f ? double(fValue) : 0.0);
        const uint32_t iValue = uint32_t(dValue * 4294967295.0);
        std::memcpy(pValue, &iValue, 4);
        break;
    }
    case PixelDescriptor::eFloat:
    case 7:
        std::memcpy(pValue, &fValue, 4);
        break;
    default:
        break;
    }
}

} // namespace kalvex::imagestore
