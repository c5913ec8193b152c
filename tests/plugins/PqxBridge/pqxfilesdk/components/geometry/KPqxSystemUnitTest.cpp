// The standard units, conversion factors with the zero-scale guard, and unit names.
#include "geometry/KPqxSystemUnit.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;

namespace pqx_system_unit_test {

TEST(KPqxSystemUnit, StandardUnitsFactorsAndNames)
{
    struct Row
    {
        const KPqxSystemUnit &mUnit;
        double mScale;
        const char *mShort;
        const char *mLong;
    };
    const Row lRows[] = {
        {KPqxSystemUnit::mm, 0.1, "mm", "millimeter"},       {KPqxSystemUnit::cm, 1.0, "cm", "centimeter"},
        {KPqxSystemUnit::dm, 10.0, "dm", "decimeter"},       {KPqxSystemUnit::m, 100.0, "m", "meter"},
        {KPqxSystemUnit::km, 100000.0, "km", "kilometer"},   {KPqxSystemUnit::Inch, 2.54, "in", "inch"},
        {KPqxSystemUnit::Foot, 30.48, "ft", "foot"},         {KPqxSystemUnit::Mile, 160934.4, "mi", "mile"},
        {KPqxSystemUnit::Yard, 91.44, "yd", "yard"},
    };
    for (const Row &r : lRows) {
        EXPECT_EQ(r.mUnit.GetScaleFactor(), r.mScale) << r.mShort;
        EXPECT_EQ(r.mUnit.GetMultiplier(), 1.0) << r.mShort;
        EXPECT_EQ(r.mUnit.GetUnitName(), r.mShort);
        EXPECT_EQ(r.mUnit.GetUnitName(false), r.mLong);
    }
    EXPECT_EQ(KPqxSystemUnit::m.GetConversionFactorTo(KPqxSystemUnit::cm), 100.0);
    EXPECT_EQ(KPqxSystemUnit::cm.GetConversionFactorTo(KPqxSystemUnit(0.0)), 1.0 / 2.220446049250313e-16);
    EXPECT_EQ(KPqxSystemUnit::cm.GetConversionFactorTo(KPqxSystemUnit(-0.0)), -1.0 / 2.220446049250313e-16);
    EXPECT_EQ(KPqxSystemUnit(3.0).GetUnitName(), "custom unit");
    EXPECT_EQ(KPqxSystemUnit(1.0, 2.0).GetUnitName(false), "custom unit");
    EXPECT_TRUE(KPqxSystemUnit(1.0000005) == KPqxSystemUnit::cm);
    EXPECT_FALSE(KPqxSystemUnit(1.00001) == KPqxSystemUnit::cm);
}

} // namespace pqx_system_unit_test
