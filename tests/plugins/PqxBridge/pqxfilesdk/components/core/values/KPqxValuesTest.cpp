// Values of every type code made, ended and compared; the shared blob; distances with their
// units by name; date-times and their text form.
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "core/values/KPqxTypedValue.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_values_test {

class EPqxType : public CountingMemory
{
};

bool AllZero(const void *pValue, size_t pSize)
{
    const auto *p = static_cast<const unsigned char *>(pValue);
    for (size_t i = 0; i < pSize; ++i)
        if (p[i])
            return false;
    return true;
}

TEST_F(EPqxType, NewValuesHoldTheirZeroAndEveryBlockReturns)
{
    const size_t lSizes[] = {0, 1, 1, 2, 2, 4, 8, 8, 2, 1, 4, 4, 8, 16, 24, 32, 128, 4};
    for (int lCode = 0; lCode <= 24; ++lCode) {
        const auto lType = pqxsdk_2012_0::EPqxType(lCode);
        void *lValue = NewTypedValue(lType);
        if (lCode == 0 || lCode == 24) {
            EXPECT_EQ(lValue, nullptr) << lCode;
            EXPECT_FALSE(DeleteTypedValue(lType, lValue)) << lCode;
            continue;
        }
        ASSERT_NE(lValue, nullptr) << lCode;
        if (lCode < 18) {
            EXPECT_EQ(KPqxSizeOfType(lType), lSizes[lCode]) << lCode;
            EXPECT_TRUE(AllZero(lValue, lSizes[lCode])) << lCode;
        }
        switch (lCode) {
        case ePqxString:
            EXPECT_TRUE(static_cast<KString *>(lValue)->IsEmpty());
            break;
        case ePqxTime:
        case ePqxReference:
            EXPECT_TRUE(AllZero(lValue, KPqxSizeOfType(lType)));
            break;
        case ePqxBlob:
            EXPECT_EQ(static_cast<pqxsdk_2012_0::KPqxBlob *>(lValue)->Size(), 0);
            break;
        case ePqxDistance:
            EXPECT_EQ(static_cast<KPqxDistance *>(lValue)->GetValue(), 0.0f);
            EXPECT_EQ(static_cast<KPqxDistance *>(lValue)->GetUnitName(), "cm");
            break;
        case ePqxDateTime:
            EXPECT_FALSE(static_cast<KPqxDateTime *>(lValue)->IsValid());
            break;
        }
        EXPECT_TRUE(DeleteTypedValue(lType, lValue)) << lCode;
    }
    EXPECT_TRUE(DeleteTypedValue(ePqxUInt, nullptr));
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(EPqxType, ValuesCompareByTheirTypesRules)
{
    const double lNaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(KPqxValuesEqual(&lNaN, &lNaN, ePqxDouble));
    const pqxHalfFloat lNegativeZero{0x8000}, lZero{0x0000};
    EXPECT_FALSE(KPqxValuesEqual(&lNegativeZero, &lZero, ePqxHalfFloat));
    EXPECT_TRUE(KPqxValuesEqual(&lZero, &lZero, ePqxHalfFloat));
    const char lReference = 0;
    EXPECT_FALSE(KPqxValuesEqual(&lReference, &lReference, ePqxReference));
    const int lSeven = 7;
    EXPECT_TRUE(KPqxValuesEqual(&lSeven, &lSeven, ePqxInt));
    EXPECT_FALSE(KPqxValuesEqual(&lSeven, &lSeven, pqxsdk_2012_0::EPqxType(24)));
    pqxsdk_2012_0::KPqxBlob lA, lB;
    lA.Assign("abcd", 4);
    lB.Assign("abcd", 4);
    EXPECT_TRUE(KPqxValuesEqual(&lA, &lB, ePqxBlob)) << "equal bytes in separate buffers";
    lB.Assign("abce", 4);
    EXPECT_FALSE(KPqxValuesEqual(&lA, &lB, ePqxBlob));
    const KPqxDistance lNear(2.0f, KPqxSystemUnit(2.54 + 5e-7)), lInch(2.0f, "in");
    EXPECT_TRUE(KPqxValuesEqual(&lNear, &lInch, ePqxDistance)) << "units within 1e-6";
    KPqxDateTime lDate(1, 2, 2003, 4, 5, 6, 7), lOther(1, 2, 2003, 4, 5, 6, 8);
    EXPECT_FALSE(KPqxValuesEqual(&lDate, &lOther, ePqxDateTime));
    lOther.SetTime(4, 5, 6, 7);
    EXPECT_TRUE(KPqxValuesEqual(&lDate, &lOther, ePqxDateTime));
    pqxDouble44 lM1, lM2;
    lM2[3][3] = 1.0;
    EXPECT_FALSE(KPqxValuesEqual(&lM1, &lM2, ePqxDouble44));
}

class KPqxBlob : public CountingMemory
{
};

TEST_F(KPqxBlob, CopiesShareUntilOneIsModified)
{
    {
        pqxsdk_2012_0::KPqxBlob lFirst;
        lFirst.Assign("hello", 5);
        pqxsdk_2012_0::KPqxBlob lSecond(lFirst);
        EXPECT_EQ(lFirst.Access(), lSecond.Access());
        EXPECT_EQ(lFirst.RefCount(), 2);
        static_cast<char *>(lSecond.Modify())[0] = 'j';
        EXPECT_NE(lFirst.Access(), lSecond.Access());
        EXPECT_EQ(std::memcmp(lFirst.Access(), "hello", 5), 0) << "the other holder keeps the old bytes";
        EXPECT_EQ(std::memcmp(lSecond.Access(), "jello", 5), 0);
        EXPECT_EQ(lFirst.RefCount(), 1);
        EXPECT_EQ(lSecond.RefCount(), 1);
        lFirst = lFirst;
        EXPECT_EQ(lFirst.RefCount(), 1);

        // Assigning from its own buffer copies before the buffer goes.
        lFirst.Assign(static_cast<const char *>(lFirst.Access()) + 1, 3);
        EXPECT_EQ(lFirst.Size(), 3);
        EXPECT_EQ(std::memcmp(lFirst.Access(), "ell", 3), 0);

        pqxsdk_2012_0::KPqxBlob lEmpty(0), lNegative(-5);
        EXPECT_EQ(lEmpty.Access(), nullptr);
        EXPECT_EQ(lNegative.Size(), 0) << "a negative size makes an empty blob";
        lSecond.Assign("x", 0);
        EXPECT_EQ(lSecond.Size(), 0);
        EXPECT_EQ(lSecond.Access(), nullptr);
        pqxsdk_2012_0::KPqxBlob lSized(16);
        EXPECT_EQ(lSized.Size(), 16);
    }
    EXPECT_EQ(Counts().mLive, 0) << "the last holder frees buffer and count";
}

TEST(KPqxDistance, UnitsByNameAndInches)
{
    struct Row
    {
        const char *mName;
        double mScale;
    };
    const Row lRows[] = {{"Inches", 2.54}, {"INCHES", 2.54}, {"\"", 2.54},     {"'", 30.48},    {"feet", 30.48},
                         {"FT", 30.48},    {"mm", 0.1},      {"metres", 100.0}, {"Km", 100000.0}, {"yards", 91.44},
                         {"mi", 160934.4}, {"furlong", 1.0}, {"", 1.0},         {nullptr, 1.0}};
    for (const Row &r : lRows) {
        const KPqxDistance lDistance(1.0f, r.mName);
        EXPECT_EQ(lDistance.GetUnit().GetScaleFactor(), r.mScale) << (r.mName ? r.mName : "null");
        EXPECT_EQ(lDistance.GetUnit().GetMultiplier(), 1.0);
    }
    EXPECT_FLOAT_EQ(KPqxDistance(254.0f, "cm").GetValueInInches(), 100.0f);
    EXPECT_EQ(KPqxDistance(3.0f, "cm").GetUnitName(), "cm");
    EXPECT_EQ(KPqxDistance(3.0f, "feet").GetUnitName(), "ft");
    const float lNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(KPqxDistance(lNaN, "cm") == KPqxDistance(lNaN, "cm"));
    EXPECT_FALSE(KPqxDistance(1.0f, "cm") == KPqxDistance(1.0f, "mm"));
}

TEST(KPqxDateTime, TextFormAndValidity)
{
    KPqxDateTime lDate;
    EXPECT_EQ(lDate.ToString(), "") << "an invalid value prints nothing";
    ASSERT_TRUE(lDate.FromString("31/12/1999 23:59:59.999"));
    EXPECT_EQ(lDate.ToString(), "31/12/1999 23:59:59.999");
    ASSERT_TRUE(lDate.FromString("1/2/3 4:5:6.7"));
    EXPECT_EQ(lDate.GetDay(), 1);
    EXPECT_EQ(lDate.GetMonth(), 2);
    EXPECT_EQ(lDate.GetYear(), 3);
    EXPECT_EQ(lDate.GetMillisecond(), 7);
    EXPECT_EQ(lDate.ToString(), "01/02/0003 04:05:06.007");
    for (const char *lBad : {"01/13/2000 00:00:00.000", "01/257/2000 00:00:00.000", "32/01/2000 00:00:00.000",
                             "01/01/2000 24:00:00.000", "01/01/2000 00:00:60.000", "01/01/2000", "", "garbage"}) {
        EXPECT_FALSE(lDate.FromString(lBad)) << lBad;
        EXPECT_EQ(lDate.ToString(), "01/02/0003 04:05:06.007") << lBad << " leaves the value";
    }
    EXPECT_FALSE(lDate.FromString(nullptr));

    const KPqxDateTime lNow = KPqxDateTime::Now();
    EXPECT_TRUE(lNow.IsValid());
    const std::time_t lSeconds = std::time(nullptr);
    std::tm lUtc{};
    gmtime_r(&lSeconds, &lUtc);
    EXPECT_EQ(lNow.GetYear(), lUtc.tm_year + 1900);
    EXPECT_NEAR(lNow.GetHour() * 60 + lNow.GetMinute(), lUtc.tm_hour * 60 + lUtc.tm_min, 1) << "in UTC";
}

} // namespace pqx_values_test
