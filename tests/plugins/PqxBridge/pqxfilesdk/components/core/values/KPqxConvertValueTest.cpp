// The conversion matrix over every pair of type codes, the named cases, text forms, parsing,
// round trips through text, float-to-integer edges, and conversions that allocate nothing.
#include "core/values/KPqxConvertValue.h"

#include "core/values/KPqxBlob.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "core/values/KPqxTypedValue.h"
#include "system/KTime.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_convert_value_test {

class KPqxConvertValue : public CountingMemory
{
};

// Which destination (column) each source (row) converts into.
const char *const kGrid[24] = {
    //            11111111112222
    //  012345678901234567890123
    "........................", // 0 no value
    ".xxxxxxxxxxxxxx..xx..x..", // 1 Byte
    ".xxxxxxxxxxxxxx..xx..x..", // 2 UByte
    "...xxxxxxxxxxxx..xx..x..", // 3 Short
    "....xxxxxxxxxxx..xx..x..", // 4 UShort
    ".....xxxxxxxxxx..xx..x..", // 5 UInteger
    ".....xxxxxx.xxx..xx..x..", // 6 LongLong
    ".....xxxxxx.xxx..xx..x..", // 7 ULongLong
    "........x..xxxx...x..x..", // 8 HalfFloat
    ".xxxxxxxxxxxxxx..xx..x..", // 9 Bool
    ".xxxxxxxxxxxxxx..xx..x..", // 10 Integer
    ".xxxxxxxxxxxxxx..xx..x..", // 11 Float
    ".xxxxxxxxxxxxxx..xx..x..", // 12 Number
    "............xx....x..x..", // 13 Vector2
    "............x.xx..x..x..", // 14 Vector
    "............x.xx..x..x..", // 15 Vector4
    "............x...x.x..x..", // 16 Matrix
    ".xxxxxxxxxxxxxx..xx..x..", // 17 Enum
    ".xxxxxxx.xx.x....xx..x.x", // 18 KString
    "............x.....xx.x..", // 19 Time
    "........................", // 20 Reference
    "..................x..x..", // 21 Blob
    "........x..xx.....x...x.", // 22 Distance
    "..................x....x", // 23 DateTime
};

/// A value of any code that holds "three" in its own way.
void *MakeThree(EPqxType pType, EPqxType pFor)
{
    void *v = NewTypedValue(pType);
    switch (pType) {
    case ePqxChar: case ePqxUChar: *static_cast<uint8_t *>(v) = 3; break;
    case ePqxShort: case ePqxUShort: *static_cast<uint16_t *>(v) = 3; break;
    case ePqxUInt: case ePqxInt: case ePqxEnum: *static_cast<uint32_t *>(v) = 3; break;
    case ePqxLongLong: case ePqxULongLong: *static_cast<uint64_t *>(v) = 3; break;
    case ePqxHalfFloat: static_cast<pqxHalfFloat *>(v)->mValue = 0x4200; break;
    case ePqxBool: *static_cast<uint8_t *>(v) = 1; break;
    case ePqxFloat: *static_cast<float *>(v) = 3.0f; break;
    case ePqxDouble: *static_cast<double *>(v) = 3.0; break;
    case ePqxDouble2: case ePqxDouble3: case ePqxDouble4: case ePqxDouble44:
        for (size_t i = 0; i < KPqxSizeOfType(pType) / 8; ++i)
            static_cast<double *>(v)[i] = 3.0;
        break;
    case ePqxString:
        *static_cast<KString *>(v) = pFor == ePqxBool ? "true" : pFor == ePqxDateTime ? "01/02/2003 04:05:06.007" : "3";
        break;
    case ePqxTime: static_cast<KTime *>(v)->SetSeconds(3.0); break;
    case ePqxBlob: static_cast<pqxsdk_2012_0::KPqxBlob *>(v)->Assign("333", 3); break;
    case ePqxDistance: *static_cast<KPqxDistance *>(v) = KPqxDistance(3.0f, "in"); break;
    case ePqxDateTime: *static_cast<KPqxDateTime *>(v) = KPqxDateTime(1, 2, 2003, 4, 5, 6, 7); break;
    default: break;
    }
    return v;
}

/// A destination filled with a pattern that no conversion writes.
void *MakeSentinel(EPqxType pType)
{
    void *v = NewTypedValue(pType);
    if (!v)
        return v;
    if (pType == ePqxString)
        *static_cast<KString *>(v) = "sentinel";
    else if (pType == ePqxBlob)
        static_cast<pqxsdk_2012_0::KPqxBlob *>(v)->Assign("sentinel", 8);
    else if (pType == ePqxDistance)
        *static_cast<KPqxDistance *>(v) = KPqxDistance(99.0f, "km");
    else if (pType == ePqxDateTime)
        *static_cast<KPqxDateTime *>(v) = KPqxDateTime(9, 9, 1999, 9, 9, 9, 9);
    else
        std::memset(v, 0x5a, KPqxSizeOfType(pType));
    return v;
}

/// The expected numeric reading of a destination of "three" (Bool reads 1).
double Reading(const void *v, EPqxType pType)
{
    switch (pType) {
    case ePqxChar: return *static_cast<const int8_t *>(v);
    case ePqxUChar: case ePqxBool: return *static_cast<const uint8_t *>(v);
    case ePqxShort: return *static_cast<const int16_t *>(v);
    case ePqxUShort: return *static_cast<const uint16_t *>(v);
    case ePqxUInt: return *static_cast<const uint32_t *>(v);
    case ePqxInt: case ePqxEnum: return *static_cast<const int32_t *>(v);
    case ePqxLongLong: return double(*static_cast<const int64_t *>(v));
    case ePqxULongLong: return double(*static_cast<const uint64_t *>(v));
    case ePqxHalfFloat: {
        const uint16_t lBits = static_cast<const pqxHalfFloat *>(v)->mValue;
        return lBits == 0x4200 ? 3.0 : lBits == 0x3c00 ? 1.0 : -1.0;
    }
    case ePqxFloat: return *static_cast<const float *>(v);
    default: return *static_cast<const double *>(v); // Number and the first component
    }
}

std::string ThreeText(EPqxType pSource)
{
    const std::string f = "3.000000";
    switch (pSource) {
    case ePqxBool: return "true";
    case ePqxHalfFloat: case ePqxFloat: case ePqxDouble: return f;
    case ePqxDouble2: return f + "," + f;
    case ePqxDouble3: return f + "," + f + "," + f;
    case ePqxDouble4: return f + "," + f + "," + f + "," + f;
    case ePqxDouble44: {
        std::string s = f;
        for (int i = 1; i < 16; ++i)
            s += "," + f;
        return s;
    }
    case ePqxTime: return "90";
    case ePqxBlob: return "<blob>";
    case ePqxDistance: return "3.000000 in";
    case ePqxDateTime: return "01/02/2003 04:05:06.007";
    default: return "3";
    }
}

TEST_F(KPqxConvertValue, EveryPairOfCodesConvertsAsTheGridSays)
{
    for (int s = 0; s < 24; ++s)
        for (int d = 0; d < 24; ++d) {
            const auto lSrcType = pqxsdk_2012_0::EPqxType(s), lDstType = pqxsdk_2012_0::EPqxType(d);
            const bool lConverts = kGrid[s][d] == 'x';
            EXPECT_EQ(KPqxConverts(lDstType, lSrcType), lConverts) << s << " -> " << d;
            void *lSrc = MakeThree(lSrcType, lDstType);
            void *lDst = MakeSentinel(lDstType);
            void *lBefore = MakeSentinel(lDstType);
            const char lDummy[128] = {};
            const bool lDone = pqxsdk_2012_0::KPqxConvertValue(lDst ? lDst : (void *)lDummy, lDstType, lSrc ? lSrc : lDummy, lSrcType);
            EXPECT_EQ(lDone, lConverts) << s << " -> " << d;
            if (!lDone && lDst) {
                const bool lClass = lDstType == ePqxString || lDstType == ePqxBlob || lDstType == ePqxDistance ||
                                    lDstType == ePqxDateTime;
                EXPECT_TRUE(lClass ? KPqxValuesEqual(lDst, lBefore, lDstType)
                                   : std::memcmp(lDst, lBefore, KPqxSizeOfType(lDstType)) == 0)
                    << s << " -> " << d << " unchanged";
            } else if (lDone) {
                if (lDstType == ePqxString) {
                    EXPECT_EQ(std::string(static_cast<KString *>(lDst)->BufferConst()), ThreeText(lSrcType)) << s;
                } else if (lDstType == ePqxBlob) {
                    const auto *lBlob = static_cast<pqxsdk_2012_0::KPqxBlob *>(lDst);
                    const size_t lExpected = lSrcType == ePqxString ? 1 : lSrcType == ePqxBlob ? 3 : KPqxSizeOfType(lSrcType);
                    EXPECT_EQ(size_t(lBlob->Size()), lExpected) << s;
                } else if (lDstType == ePqxDistance || lDstType == ePqxDateTime || lDstType == ePqxTime) {
                    void *lExpected = MakeThree(lDstType, lDstType);
                    EXPECT_TRUE(KPqxValuesEqual(lDst, lExpected, lDstType)) << s << " -> " << d;
                    DeleteTypedValue(lDstType, lExpected);
                } else if (lDstType == ePqxDouble44) {
                    EXPECT_EQ(static_cast<pqxDouble44 *>(lDst)->mData[3][3], 3.0);
                } else {
                    const bool lOne = lDstType == ePqxBool || lSrcType == ePqxBool;
                    EXPECT_EQ(Reading(lDst, lDstType), lOne ? 1.0 : 3.0) << s << " -> " << d;
                }
            }
            DeleteTypedValue(lSrcType, lSrc);
            DeleteTypedValue(lDstType, lDst);
            DeleteTypedValue(lDstType, lBefore);
        }
    EXPECT_EQ(Counts().mLive, 0);
}

template <typename Dst, typename Src>
Dst Convert(EPqxType pDstType, Src pSrc, EPqxType pSrcType, bool pExpected = true)
{
    Dst lDst{};
    EXPECT_EQ(pqxsdk_2012_0::KPqxConvertValue(&lDst, pDstType, &pSrc, pSrcType), pExpected);
    return lDst;
}

std::string ToText(const void *pSrc, EPqxType pSrcType)
{
    KString lText;
    EXPECT_TRUE(pqxsdk_2012_0::KPqxConvertValue(&lText, ePqxString, pSrc, pSrcType));
    return lText.BufferConst();
}

TEST_F(KPqxConvertValue, NamedCases)
{
    EXPECT_EQ(Convert<int32_t>(ePqxInt, 3.9, ePqxDouble), 3);
    EXPECT_EQ(Convert<int8_t>(ePqxChar, 3.9, ePqxDouble), 3);
    EXPECT_EQ(Convert<uint8_t>(ePqxBool, 3.9, ePqxDouble), 1);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, -3.9, ePqxDouble), -3);
    EXPECT_EQ(Convert<uint8_t>(ePqxBool, 0.0, ePqxDouble), 0);
    EXPECT_EQ(Convert<uint8_t>(ePqxBool, std::nan(""), ePqxDouble), 1);
    EXPECT_EQ(Convert<uint16_t>(ePqxUShort, int8_t(-1), ePqxChar), 65535);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, int8_t(-1), ePqxChar), -1);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, uint8_t(255), ePqxUChar), 255);
    EXPECT_EQ(Convert<int8_t>(ePqxChar, int32_t(300), ePqxInt), 44);
    EXPECT_EQ(Convert<int16_t>(ePqxShort, int32_t(300), ePqxInt), 300);
    const int64_t lBig = (int64_t(1) << 32) + 5;
    EXPECT_EQ(Convert<int32_t>(ePqxInt, lBig, ePqxLongLong), 5);
    EXPECT_EQ(Convert<int8_t>(ePqxChar, int16_t(5), ePqxShort, false), 0);
    EXPECT_EQ(Convert<int16_t>(ePqxShort, uint16_t(5), ePqxUShort, false), 0);
    EXPECT_EQ(Convert<uint16_t>(ePqxUShort, uint32_t(5), ePqxUInt, false), 0);
    EXPECT_EQ(Convert<float>(ePqxFloat, int64_t(5), ePqxLongLong, false), 0.0f);
    EXPECT_EQ(Convert<int64_t>(ePqxLongLong, KTime(5), ePqxTime, false), 0);

    pqxDouble4 lFour;
    lFour[3] = 9.0;
    pqxDouble3 lThree;
    lThree[0] = 1, lThree[1] = 2, lThree[2] = 3;
    ASSERT_TRUE(pqxsdk_2012_0::KPqxConvertValue(&lFour, ePqxDouble4, &lThree, ePqxDouble3));
    EXPECT_EQ(lFour[0], 1.0);
    EXPECT_EQ(lFour[2], 3.0);
    EXPECT_EQ(lFour[3], 9.0) << "the fourth component stays";
    EXPECT_EQ(Convert<double>(ePqxDouble, KPqxDistance(2.0f, "in"), ePqxDistance), 2.0);
    EXPECT_EQ(Convert<double>(ePqxDouble, KPqxDistance(254.0f, "cm"), ePqxDistance), 100.0);
    EXPECT_EQ(Convert<double>(ePqxDouble, KTime(46186158000ll), ePqxTime), 1.0);

    pqxsdk_2012_0::KPqxBlob lBlob;
    lBlob.Assign("xyz", 3);
    EXPECT_EQ(ToText(&lBlob, ePqxBlob), "<blob>");
    const KString lAbc("abc");
    pqxsdk_2012_0::KPqxBlob lFromText;
    ASSERT_TRUE(pqxsdk_2012_0::KPqxConvertValue(&lFromText, ePqxBlob, &lAbc, ePqxString));
    EXPECT_EQ(lFromText.Size(), 3);
    EXPECT_EQ(std::memcmp(lFromText.Access(), "abc", 3), 0);
    const double lNumber = 2.5;
    pqxsdk_2012_0::KPqxBlob lNumberBytes;
    ASSERT_TRUE(pqxsdk_2012_0::KPqxConvertValue(&lNumberBytes, ePqxBlob, &lNumber, ePqxDouble));
    EXPECT_EQ(lNumberBytes.Size(), 8);
    EXPECT_EQ(std::memcmp(lNumberBytes.Access(), &lNumber, 8), 0) << "the stored bytes of the double";
}

TEST_F(KPqxConvertValue, TextForms)
{
    const double lOneAndHalf = 1.5;
    EXPECT_EQ(ToText(&lOneAndHalf, ePqxDouble), "1.500000");
    pqxDouble3 lVector;
    lVector[0] = 1, lVector[1] = 2, lVector[2] = 3;
    EXPECT_EQ(ToText(&lVector, ePqxDouble3), "1.000000,2.000000,3.000000");
    const uint8_t lTrue = 1, lFalse = 0;
    EXPECT_EQ(ToText(&lTrue, ePqxBool), "true");
    EXPECT_EQ(ToText(&lFalse, ePqxBool), "false");
    const KPqxDistance lDistance(2.5f, "cm");
    EXPECT_EQ(ToText(&lDistance, ePqxDistance), "2.500000 cm");
    const KTime lSecond(46186158000ll);
    EXPECT_EQ(ToText(&lSecond, ePqxTime), "30");
    const uint32_t lUnsigned = 3000000000u;
    EXPECT_EQ(ToText(&lUnsigned, ePqxUInt), "3000000000");
    const int64_t lBig = (int64_t(1) << 32) + 5;
    EXPECT_EQ(ToText(&lBig, ePqxLongLong), "4294967301");
    const uint64_t lHuge = 18446744073709551615ull;
    EXPECT_EQ(ToText(&lHuge, ePqxULongLong), "18446744073709551615");
    pqxDouble44 lMatrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lMatrix[r][c] = r * 4 + c;
    EXPECT_EQ(ToText(&lMatrix, ePqxDouble44),
              "0.000000,1.000000,2.000000,3.000000,4.000000,5.000000,6.000000,7.000000,8.000000,9.000000,"
              "10.000000,11.000000,12.000000,13.000000,14.000000,15.000000");
    const pqxHalfFloat lHalf{0x3e00};
    EXPECT_EQ(ToText(&lHalf, ePqxHalfFloat), "1.500000");
    const KPqxDateTime lInvalid;
    EXPECT_EQ(ToText(&lInvalid, ePqxDateTime), "");
}

TEST_F(KPqxConvertValue, Parsing)
{
    EXPECT_EQ(Convert<int32_t>(ePqxInt, KString("12abc"), ePqxString), 12);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, KString("  -7"), ePqxString), -7);
    EXPECT_EQ(Convert<uint8_t>(ePqxBool, KString("True"), ePqxString), 0);
    EXPECT_EQ(Convert<uint8_t>(ePqxBool, KString("true"), ePqxString), 1);
    EXPECT_EQ(Convert<float>(ePqxFloat, KString("1.5"), ePqxString, false), 0.0f);
    int32_t lKept = 77;
    for (const char *lText : {"abc", "", "-", " +x"}) {
        const KString lSource(lText);
        EXPECT_FALSE(pqxsdk_2012_0::KPqxConvertValue(&lKept, ePqxInt, &lSource, ePqxString)) << lText;
        EXPECT_EQ(lKept, 77) << lText;
    }
    double lKeptNumber = 4.0;
    const KString lNoNumber("x1");
    EXPECT_FALSE(pqxsdk_2012_0::KPqxConvertValue(&lKeptNumber, ePqxDouble, &lNoNumber, ePqxString));
    EXPECT_EQ(lKeptNumber, 4.0);
    EXPECT_EQ(Convert<double>(ePqxDouble, KString("2.25e1"), ePqxString), 22.5);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, KString("99999999999"), ePqxString), 2147483647);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, KString("-99999999999"), ePqxString), -2147483647 - 1);
    EXPECT_EQ(Convert<uint32_t>(ePqxUInt, KString("4294967295"), ePqxString), 4294967295u);
    EXPECT_EQ(Convert<uint32_t>(ePqxUInt, KString("-1"), ePqxString), 4294967295u);
    EXPECT_EQ(Convert<int64_t>(ePqxLongLong, KString("-9223372036854775808"), ePqxString), INT64_MIN);
    EXPECT_EQ(Convert<int64_t>(ePqxLongLong, KString("9223372036854775807"), ePqxString), INT64_MAX);
    EXPECT_EQ(Convert<int64_t>(ePqxLongLong, KString("99999999999999999999"), ePqxString), INT64_MAX);
    EXPECT_EQ(Convert<uint64_t>(ePqxULongLong, KString("18446744073709551615"), ePqxString), UINT64_MAX);
    EXPECT_EQ(Convert<uint8_t>(ePqxUChar, KString("300"), ePqxString), 44) << "the low 8 bits";
    KPqxDateTime lDate(1, 1, 2000, 0, 0, 0, 0);
    const KString lBadDate("01/13/2000 00:00:00.000");
    EXPECT_FALSE(pqxsdk_2012_0::KPqxConvertValue(&lDate, ePqxDateTime, &lBadDate, ePqxString));
    EXPECT_EQ(lDate, KPqxDateTime(1, 1, 2000, 0, 0, 0, 0));
}

/// Writes the value to text and reads it back.
template <typename T>
T ThroughText(T pValue, EPqxType pType)
{
    KString lText;
    EXPECT_TRUE(pqxsdk_2012_0::KPqxConvertValue(&lText, ePqxString, &pValue, pType));
    T lBack{};
    EXPECT_TRUE(pqxsdk_2012_0::KPqxConvertValue(&lBack, pType, &lText, ePqxString)) << lText.BufferConst();
    return lBack;
}

template <typename T>
void RoundTrips(EPqxType pType, std::mt19937_64 &pRandom)
{
    std::vector<T> lValues = {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), T(0)};
    for (int i = 0; i < 200; ++i)
        lValues.push_back(T(pRandom()));
    for (T v : lValues)
        EXPECT_EQ(ThroughText(v, pType), v) << pType;
}

TEST_F(KPqxConvertValue, RoundTripsThroughText)
{
    std::mt19937_64 lRandom(3);
    RoundTrips<int8_t>(ePqxChar, lRandom);
    RoundTrips<uint8_t>(ePqxUChar, lRandom);
    RoundTrips<int16_t>(ePqxShort, lRandom);
    RoundTrips<uint16_t>(ePqxUShort, lRandom);
    RoundTrips<uint32_t>(ePqxUInt, lRandom);
    RoundTrips<int64_t>(ePqxLongLong, lRandom);
    RoundTrips<uint64_t>(ePqxULongLong, lRandom);
    RoundTrips<int32_t>(ePqxInt, lRandom);
    RoundTrips<int32_t>(ePqxEnum, lRandom);
    EXPECT_EQ(ThroughText(uint8_t(1), ePqxBool), 1);
    EXPECT_EQ(ThroughText(uint8_t(0), ePqxBool), 0);
    for (int i = 0; i < 500; ++i) {
        const double lValue = double(int64_t(lRandom() % 2000000000001ull) - 1000000000000ll) / 1e6;
        EXPECT_EQ(ThroughText(lValue, ePqxDouble), lValue);
        const KPqxDateTime lDate(int(lRandom() % 31) + 1, int(lRandom() % 12) + 1, int(lRandom() % 10000),
                                 int(lRandom() % 24), int(lRandom() % 60), int(lRandom() % 60), int(lRandom() % 1000));
        EXPECT_EQ(ThroughText(lDate, ePqxDateTime), lDate);
    }
}

TEST_F(KPqxConvertValue, FloatingValuesBeyondIntegersSaturate)
{
    const double lInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Convert<int32_t>(ePqxInt, std::nan(""), ePqxDouble), 0);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, lInf, ePqxDouble), INT32_MAX);
    EXPECT_EQ(Convert<int32_t>(ePqxInt, -lInf, ePqxDouble), INT32_MIN);
    EXPECT_EQ(Convert<int64_t>(ePqxLongLong, 1e300, ePqxDouble), INT64_MAX);
    EXPECT_EQ(Convert<uint64_t>(ePqxULongLong, 1e300, ePqxDouble), UINT64_MAX);
    EXPECT_EQ(Convert<uint64_t>(ePqxULongLong, -5.0, ePqxDouble), 0u);
    EXPECT_EQ(Convert<uint32_t>(ePqxUInt, std::nanf(""), ePqxFloat), 0u);
    EXPECT_EQ(Convert<int16_t>(ePqxShort, 1e10f, ePqxFloat), int16_t(-1)) << "the low bits of the saturated value";
}

TEST_F(KPqxConvertValue, NumbersVectorsAndMatricesAllocateNothing)
{
    double lNumber = 1.25;
    pqxDouble3 lVector;
    pqxDouble4 lVector4;
    pqxDouble44 lMatrix, lMatrixCopy;
    int32_t lInteger = 0;
    pqxHalfFloat lHalf;
    for (int i = 0; i < 1000000; ++i) {
        lNumber += 1.0;
        pqxsdk_2012_0::KPqxConvertValue(&lInteger, ePqxInt, &lNumber, ePqxDouble);
        pqxsdk_2012_0::KPqxConvertValue(&lHalf, ePqxHalfFloat, &lNumber, ePqxDouble);
        pqxsdk_2012_0::KPqxConvertValue(&lVector4, ePqxDouble4, &lVector, ePqxDouble3);
        pqxsdk_2012_0::KPqxConvertValue(&lMatrixCopy, ePqxDouble44, &lMatrix, ePqxDouble44);
    }
    EXPECT_EQ(lInteger, 1000001);
    EXPECT_EQ(Counts().mAllocs + Counts().mCallocs + Counts().mReallocs, 0u);
}

} // namespace pqx_convert_value_test
