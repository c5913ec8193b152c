#pragma once
/// \file KPqxBase64.h
/// Standard base64 with "=" padding and no line breaks, for raw byte values in text files.
/// Sizes are checked in 64 bits, so sizes near 2^31 give -1 instead of wrapping.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxBase64
{
public:
    /// No data: -1 when the size is not 0, else 0; size below 1: 0; a capacity below 4 or
    /// below (4 x size + 8) / 3: -1. Else the characters written (no terminator).
    static int Encode(const void *pData, int pSize, char *outText, int pCapacity);
    /// The text of the bytes (empty on failure); the count as `Encode` gives it.
    static int EncodeToString(const void *pData, int pSize, KString &outText);
    /// Length 0 or less: 0; a length not a multiple of 4, a capacity below length x 3 / 4 or a
    /// character outside the alphabet before the first "=": -1. Else the bytes written.
    static int Decode(const char *pText, int pLength, void *outData, int pCapacity);
    /// `Decode` over a zero-terminated text.
    static int DecodeText(const char *pText, void *outData, int pCapacity);
    static bool IsBase64Char(char pChar);
};

} // namespace pqxsdk_2012_0
