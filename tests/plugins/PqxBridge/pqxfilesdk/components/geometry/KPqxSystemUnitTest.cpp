// The standard units, conversion factors with the guard of a zero numerator, equality and the
// unit names.
#include "geometry/KPqxSystemUnit.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;

namespace pqx_system_unit_test {

// Walks the table of predefined units by index and compares scale and names with the expected
// rows. It then builds each unit again from its scale alone, to show that names are found from the
// numbers and not from the object's identity.
TEST(PqxSystemUnit, ThePredefinedTableInIndexOrder)
{
    struct Row
    {
        // The scale is the unit's length in centimetres, so the centimetre itself has 1.0 and the
        // inch 2.54.
        double mScale;
        const char *mAbbreviation;
        const char *mSingular;
        const char *mPlural;
    };
    // The row order has to match the index order of PredefinedUnits, since the loop pairs both by
    // i. A new row also needs a higher loop bound, which is written out as 9.
    const Row lRows[] = {
        {0.1, "mm", "millimeter", "Millimeters"}, {1.0, "cm", "centimeter", "Centimeters"},
        {10.0, "dm", "decimeter", "Decimeters"},  {100.0, "m", "meter", "Meters"},
        {100000.0, "km", "kilometer", "Kilometers"}, {2.54, "in", "inch", "Inches"},
        {30.48, "ft", "foot", "Feet"},             {91.44, "yd", "yard", "Yards"},
        {160934.4, "mi", "mile", "Miles"},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const KPqxSystemUnit &lUnit = *KPqxSystemUnit::PredefinedUnits[i];
        EXPECT_EQ(lUnit.GetScaleFactor(), lRows[i].mScale);
        EXPECT_EQ(lUnit.GetMultiplier(), 1.0);
        EXPECT_EQ(lUnit.GetScaleFactorAsString(), lRows[i].mAbbreviation);
        EXPECT_EQ(lUnit.GetScaleFactorAsString(false), lRows[i].mSingular);
        EXPECT_EQ(lUnit.GetScaleFactorAsStringPlural(), lRows[i].mPlural);
        // A unit built from the same numbers has the same names: decimetre too, although it
        // is looked for last.
        EXPECT_EQ(KPqxSystemUnit(lRows[i].mScale).GetScaleFactorAsStringPlural(), lRows[i].mPlural);
    }
    // Addresses are compared, so the table has to point at the named units themselves and not at
    // equal copies.
    EXPECT_EQ(KPqxSystemUnit::PredefinedUnits[7], &KPqxSystemUnit::Yard);
    EXPECT_EQ(KPqxSystemUnit::PredefinedUnits[8], &KPqxSystemUnit::Mile);
}

TEST(PqxSystemUnit, ConversionFactors)
{
    struct Row
    {
        const char *mCase;
        double mFactor, mExpected;
    };
    // The machine epsilon of a double. The rows below show it taking the place of a numerator that
    // is too close to zero.
    const double kEpsilon = 2.220446049250313e-16;
    // A factor "to" is the own scale divided by the target's: mm to m is 0.1 / 100 = 0.001. "From"
    // swaps the roles. ConversionFactor takes the denominator first, so (-4.0, 2.0) gives 2 / -4 =
    // -0.5. A tiny numerator becomes epsilon with its sign kept, and zero counts as negative:
    // -epsilon / 100 for the metre.
    const Row lRows[] = {
        {"cm to inch", KPqxSystemUnit::cm.GetConversionFactorTo(KPqxSystemUnit::Inch), 1.0 / 2.54},
        {"inch to cm", KPqxSystemUnit::Inch.GetConversionFactorTo(KPqxSystemUnit::cm), 2.54},
        {"m to m", KPqxSystemUnit::m.GetConversionFactorTo(KPqxSystemUnit::m), 1.0},
        {"mm to m", KPqxSystemUnit::mm.GetConversionFactorTo(KPqxSystemUnit::m), 0.001},
        {"m from mm", KPqxSystemUnit::m.GetConversionFactorFrom(KPqxSystemUnit::mm), 0.001},
        {"cm from m", KPqxSystemUnit::cm.GetConversionFactorFrom(KPqxSystemUnit::m), 100.0},
        {"zero scale to m", KPqxSystemUnit(0.0).GetConversionFactorTo(KPqxSystemUnit::m), -kEpsilon / 100.0},
        {"tiny positive scale", KPqxSystemUnit::ConversionFactor(2.0, 1e-20), kEpsilon / 2.0},
        {"tiny negative scale", KPqxSystemUnit::ConversionFactor(2.0, -1e-20), -kEpsilon / 2.0},
        {"the denominator as it stands", KPqxSystemUnit::ConversionFactor(-4.0, 2.0), -0.5},
    };
    for (const Row &r : lRows)
        EXPECT_DOUBLE_EQ(r.mFactor, r.mExpected) << r.mCase;
}

TEST(PqxSystemUnit, EqualityAndCustomUnits)
{
    // A difference of 0.0000005 from the metre's 100 still counts as equal, while 1.00001 against
    // the centimetre's 1.0 at the end does not. The name lookup accepts the near value as well.
    EXPECT_TRUE(KPqxSystemUnit(100.0000005, 1.0) == KPqxSystemUnit::m);
    EXPECT_FALSE(KPqxSystemUnit(100.0000005, 1.0) != KPqxSystemUnit::m);
    EXPECT_EQ(KPqxSystemUnit(100.0000005, 1.0).GetScaleFactorAsString(), "m");
    // The scale is the metre's, but the multiplier differs. Both numbers take part in equality and
    // in the lookup of names, so this unit equals no predefined one and gets the "custom unit"
    // texts.
    const KPqxSystemUnit lDoubled(100.0, 2.0);
    EXPECT_TRUE(lDoubled != KPqxSystemUnit::m);
    EXPECT_EQ(lDoubled.GetScaleFactorAsString(), "custom unit");
    EXPECT_EQ(lDoubled.GetScaleFactorAsString(false), "custom unit");
    EXPECT_EQ(lDoubled.GetScaleFactorAsStringPlural(), "Custom unit");
    EXPECT_FALSE(KPqxSystemUnit(1.00001) == KPqxSystemUnit::cm);
}

} // namespace pqx_system_unit_test
