/// \file KPqxC3dNumbers.cpp
#include "motion/KPqxC3dNumbers.h"

#include <cstring>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// Index of the byte holding the sign and the high exponent bits in each format.
int SignExponentByte(int pType)
{
    switch (pType) {
    case ePqxC3dDec:
        return 1;
    case ePqxC3dMips:
        return 0;
    default:
        return 3;
    }
}

bool IsZeroValue(const uint8_t *pBytes, int pType)
{
    const int lSign = SignExponentByte(pType);
    for (int i = 0; i < 4; ++i)
        if ((i == lSign ? (pBytes[i] & 0x7F) : pBytes[i]) != 0)
            return false;
    return true;
}

} // namespace

int KPqxC3dProcessorOrIntel(int pType)
{
    return pType >= ePqxC3dIntel && pType <= ePqxC3dMips ? pType : ePqxC3dIntel;
}

bool KPqxC3dSwapsWords(int pA, int pB)
{
    return (pA == ePqxC3dMips) != (pB == ePqxC3dMips);
}

void KPqxC3dConvertFloat(uint8_t *ioBytes, int pFrom, int pTo)
{
    pFrom = KPqxC3dProcessorOrIntel(pFrom);
    pTo = KPqxC3dProcessorOrIntel(pTo);
    if (pFrom == pTo)
        return;
    // A zero keeps its bytes; only a negative zero's sign moves to where the other format holds it.
    const bool lZero = IsZeroValue(ioBytes, pFrom);
    uint8_t *b = ioBytes;
    const bool lOneIsMips = pFrom == ePqxC3dMips || pTo == ePqxC3dMips;
    const bool lOneIsDec = pFrom == ePqxC3dDec || pTo == ePqxC3dDec;
    if (lOneIsMips && lOneIsDec) {
        std::swap(b[0], b[1]);
        std::swap(b[2], b[3]);
    } else if (lOneIsMips) {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
    } else {
        std::swap(b[0], b[2]);
        std::swap(b[1], b[3]);
    }
    // The mid-endian form's exponent is two higher; the byte holds the exponent's upper seven bits.
    if (lZero)
        return;
    if (pFrom == ePqxC3dDec)
        b[SignExponentByte(pTo)] = uint8_t(b[SignExponentByte(pTo)] - 1);
    else if (pTo == ePqxC3dDec)
        b[SignExponentByte(pTo)] = uint8_t(b[SignExponentByte(pTo)] + 1);
}

float KPqxC3dFloatFrom(const uint8_t *pBytes, int pFrom)
{
    uint8_t lBytes[4];
    std::memcpy(lBytes, pBytes, 4);
    KPqxC3dConvertFloat(lBytes, pFrom, ePqxC3dIntel);
    float lValue;
    std::memcpy(&lValue, lBytes, 4);
    return lValue;
}

void KPqxC3dFloatTo(float pValue, uint8_t *outBytes, int pTo)
{
    std::memcpy(outBytes, &pValue, 4);
    KPqxC3dConvertFloat(outBytes, ePqxC3dIntel, pTo);
}

} // namespace pqxsdk_2012_0
