#pragma once
/// \file KPqxTypes.h
/// The value type codes of property values and the SDK's small value classes. The codes bind
/// the interchange files: readers and writers store every value by its code.

#include <cstdint>

namespace pqxsdk_2012_0 {

enum EPqxType : int
{
    ePqxUndefined = 0, ///< "event", "Compound": no value
    ePqxChar = 1,      ///< "Byte": signed 8 bits
    ePqxUChar = 2,     ///< "UByte"
    ePqxShort = 3,     ///< "Short"
    ePqxUShort = 4,    ///< "UShort"
    ePqxUInt = 5,      ///< "UInteger"
    ePqxLongLong = 6,  ///< "LongLong"
    ePqxULongLong = 7, ///< "ULongLong"
    ePqxHalfFloat = 8, ///< "HalfFloat": the 16 bits of a binary16 number
    ePqxBool = 9,      ///< "Bool": one byte
    ePqxInt = 10,      ///< "Integer"
    ePqxFloat = 11,    ///< "Float"
    ePqxDouble = 12,   ///< "Number"
    ePqxDouble2 = 13,  ///< "Vector2"
    ePqxDouble3 = 14,  ///< "Vector"
    ePqxDouble4 = 15,  ///< "Vector4"
    ePqxDouble44 = 16, ///< "Matrix": four rows of four
    ePqxEnum = 17,     ///< "Enum": an index into the property's enumeration
    ePqxString = 18,   ///< "KString"
    ePqxTime = 19,     ///< "Time": a `KTime`
    ePqxReference = 20, ///< "Reference": a placeholder byte; the references are connections
    ePqxBlob = 21,     ///< "Blob"
    ePqxDistance = 22, ///< "Distance"
    ePqxDateTime = 23, ///< "DateTime"
    ePqxTypeCount = 24
};

/// The 16 bits of a half float, compared by its bits.
struct pqxHalfFloat
{
    uint16_t mValue = 0;
    bool operator==(const pqxHalfFloat &pOther) const { return mValue == pOther.mValue; }
    bool operator!=(const pqxHalfFloat &pOther) const { return mValue != pOther.mValue; }
};

/// N doubles, equal when every element is equal as a double (a NaN equals nothing).
template <int N>
struct pqxDoubleN
{
    double mData[N] = {};
    double &operator[](int i) { return mData[i]; }
    const double &operator[](int i) const { return mData[i]; }
    bool operator==(const pqxDoubleN &pOther) const
    {
        for (int i = 0; i < N; ++i)
            if (!(mData[i] == pOther.mData[i]))
                return false;
        return true;
    }
    bool operator!=(const pqxDoubleN &pOther) const { return !(*this == pOther); }
};

using pqxDouble2 = pqxDoubleN<2>;
using pqxDouble3 = pqxDoubleN<3>;
using pqxDouble4 = pqxDoubleN<4>;

/// Four rows of four doubles (zero when made, not the identity).
struct pqxDouble44
{
    pqxDouble4 mData[4];
    pqxDouble4 &operator[](int i) { return mData[i]; }
    const pqxDouble4 &operator[](int i) const { return mData[i]; }
    bool operator==(const pqxDouble44 &pOther) const
    {
        for (int i = 0; i < 4; ++i)
            if (mData[i] != pOther.mData[i])
                return false;
        return true;
    }
    bool operator!=(const pqxDouble44 &pOther) const { return !(*this == pOther); }
};

} // namespace pqxsdk_2012_0
