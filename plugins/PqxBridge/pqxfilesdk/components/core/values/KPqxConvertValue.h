#pragma once
/// \file KPqxConvertValue.h
/// Conversion of a value of one value type code into another: which pairs convert, the text
/// forms of values, text parsing, and half floats.
///
/// Text forms use the "C" locale: "%d" for integers (the whole value for the unsigned and
/// 64-bit codes), "%f" for floating numbers, components joined by "," (a matrix gives its
/// sixteen numbers row by row), "true"/"false", "<blob>", "2.500000 cm" for a distance.
/// Parsing reads a leading number as the C library's `atoi`/`strtoul`/`strtoll`/`atof` do, but a
/// text in which no number is read fails, and numbers beyond the intermediate's range clamp.

#include "core/string/KString.h"
#include "core/values/KPqxTypes.h"

#include <cstddef>

namespace pqxsdk_2012_0 {

/// Converts the source value into the destination, which holds a constructed value of its
/// type. True when the pair converts and the destination was written; false, with the
/// destination unchanged, otherwise. Scalar, vector and matrix pairs allocate nothing.
bool KPqxConvertValue(void *pDst, EPqxType pDstType, const void *pSrc, EPqxType pSrcType);

/// The bytes that converting a value of the code into the same code copies unchanged: the
/// integers, half floats, numbers, vectors, the matrix, enumerations and times; 0 for the codes
/// whose conversion into themselves does more (a bool is normalised, a float goes through a
/// double) or that are no plain bytes.
constexpr size_t KPqxSameTypeCopySize(EPqxType pType)
{
    constexpr unsigned char cSizes[ePqxTypeCount] = {0, 1, 1, 2, 2, 4, 8, 8, 2, 0, 4, 0, 8, 16, 24, 32, 128, 4, 0, 8, 0, 0, 0, 0};
    return unsigned(pType) < unsigned(ePqxTypeCount) ? cSizes[pType] : 0;
}

/// The text form of a value of the code, as the conversion into "KString" writes it; "" when
/// the code has none.
KString KPqxValueToText(EPqxType pType, const void *pValue);

/// Whether the pair converts (a text source also needs a text that parses).
bool KPqxConverts(EPqxType pDstType, EPqxType pSrcType);

/// Float to the 16 bits of a half float, rounding toward zero; from 65536 up infinity, and a
/// NaN with all mantissa bits set.
pqxHalfFloat KPqxFloatToHalf(float pValue);
/// Half float to float, exactly.
float KPqxHalfToFloat(pqxHalfFloat pValue);

} // namespace pqxsdk_2012_0
