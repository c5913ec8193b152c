#pragma once
/// \file KPqxC3dNumbers.h
/// Numbers in the three processor formats of C3D files: 1 little-endian IEEE, 2 the mid-endian
/// float form (16-bit halves swapped, exponent two higher than IEEE) and 3 big-endian IEEE.
/// 16-bit words are little-endian in the first two and big-endian in the third.

#include <cstdint>

namespace pqxsdk_2012_0 {

enum EPqxC3dProcessor
{
    ePqxC3dIntel = 1,
    ePqxC3dDec = 2,
    ePqxC3dMips = 3
};

/// Any value other than the three known types is taken as the first.
int KPqxC3dProcessorOrIntel(int pType);
/// Rewrites the four bytes of a float from one processor format into another. A zero value
/// (every bit but the sign clear) is only moved into the other byte order, never given an
/// exponent.
void KPqxC3dConvertFloat(uint8_t *ioBytes, int pFrom, int pTo);
/// Whether words must be byte-swapped between the two types: exactly one of them is big-endian.
bool KPqxC3dSwapsWords(int pA, int pB);
/// The float as the machine holds it, from four bytes in the given format.
float KPqxC3dFloatFrom(const uint8_t *pBytes, int pFrom);
/// The four bytes of a machine float in the given format.
void KPqxC3dFloatTo(float pValue, uint8_t *outBytes, int pTo);

} // namespace pqxsdk_2012_0
