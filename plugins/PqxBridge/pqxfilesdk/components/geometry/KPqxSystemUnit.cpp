/*
 * Defines the standard length units and computes factors and names from them. Scale factors are
 * centimetres per unit, so a conversion is one division of two scales, and the multiplier takes no
 * part in it. Names are found by comparing a unit with a table through operator==, whose tolerance
 * lets a slightly rounded scale still get its standard name. The units are compile-time constants,
 * so other static initialisers can read them.
 */
#include "geometry/KPqxSystemUnit.h"

#include <cmath>

namespace pqxsdk_2012_0 {

constexpr KPqxSystemUnit KPqxSystemUnit::mm(0.1, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::cm(1.0, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::dm(10.0, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::m(100.0, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::km(100000.0, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::Inch(2.54, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::Foot(30.48, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::Yard(91.44, 1.0);
// 1760 yards of 91.44 centimetres.
constexpr KPqxSystemUnit KPqxSystemUnit::Mile(160934.4, 1.0);

// Ordered differently from kUnitNames, where decimetre is last, so an index into one table does
// not fit the other.
constexpr const KPqxSystemUnit *const KPqxSystemUnit::PredefinedUnits[9] = {
    &KPqxSystemUnit::mm,   &KPqxSystemUnit::cm,   &KPqxSystemUnit::dm,   &KPqxSystemUnit::m,    &KPqxSystemUnit::km,
    &KPqxSystemUnit::Inch, &KPqxSystemUnit::Foot, &KPqxSystemUnit::Yard, &KPqxSystemUnit::Mile,
};

constexpr KPqxUnitConversionFlags KPqxSystemUnit::DefaultConversionOptions{};

namespace {

constexpr double kSmallestUnitScale = 2.220446049250313e-16;
constexpr double kUnitTolerance = 1e-6;

struct UnitNames
{
    const KPqxSystemUnit *mUnit;
    const char *mAbbreviation;
    const char *mSingular;
    const char *mPlural;
};

/// In the order the names are looked for: decimetre comes last.
const UnitNames kUnitNames[] = {
    {&KPqxSystemUnit::mm, "mm", "millimeter", "Millimeters"},
    {&KPqxSystemUnit::cm, "cm", "centimeter", "Centimeters"},
    {&KPqxSystemUnit::m, "m", "meter", "Meters"},
    {&KPqxSystemUnit::km, "km", "kilometer", "Kilometers"},
    {&KPqxSystemUnit::Inch, "in", "inch", "Inches"},
    {&KPqxSystemUnit::Foot, "ft", "foot", "Feet"},
    {&KPqxSystemUnit::Yard, "yd", "yard", "Yards"},
    {&KPqxSystemUnit::Mile, "mi", "mile", "Miles"},
    {&KPqxSystemUnit::dm, "dm", "decimeter", "Decimeters"},
};

// At most one row can match, since the standard scales lie much further apart than the tolerance.
// Null means a custom unit, which both naming methods turn into their fallback text.
const UnitNames *FindUnitNames(const KPqxSystemUnit &pUnit)
{
    for (const UnitNames &lNames : kUnitNames)
        if (*lNames.mUnit == pUnit)
            return &lNames;
    return nullptr;
}

} // namespace

double KPqxSystemUnit::ConversionFactor(double pToScale, double pFromScale)
{
    // Keeps the numerator away from zero: a source scale of 0 against a target of 1 gives
    // -2.220446049250313e-16 instead of 0.
    if (std::fabs(pFromScale) <= kSmallestUnitScale)
        pFromScale = pFromScale > 0.0 ? kSmallestUnitScale : -kSmallestUnitScale;
    return pFromScale / pToScale;
}

double KPqxSystemUnit::GetConversionFactorTo(const KPqxSystemUnit &pTarget) const
{
    // The target goes first, as the divisor: from foot to inch this is 30.48 / 2.54 = 12.
    return ConversionFactor(pTarget.mScaleFactor, mScaleFactor);
}

double KPqxSystemUnit::GetConversionFactorFrom(const KPqxSystemUnit &pSource) const
{
    return ConversionFactor(mScaleFactor, pSource.mScaleFactor);
}

KString KPqxSystemUnit::GetScaleFactorAsString(bool pAbbreviated) const
{
    const UnitNames *lNames = FindUnitNames(*this);
    if (!lNames)
        return KString("custom unit");
    return KString(pAbbreviated ? lNames->mAbbreviation : lNames->mSingular);
}

KString KPqxSystemUnit::GetScaleFactorAsStringPlural() const
{
    const UnitNames *lNames = FindUnitNames(*this);
    return KString(lNames ? lNames->mPlural : "Custom unit");
}

bool KPqxSystemUnit::operator==(const KPqxSystemUnit &pOther) const
{
    // The tolerance is absolute, the same for a millimetre as for a mile. The multiplier counts
    // too, so scale 1 with multiplier 2 is not cm. A NaN in either number makes a unit unequal
    // even to itself.
    return std::fabs(mScaleFactor - pOther.mScaleFactor) <= kUnitTolerance &&
           std::fabs(mMultiplier - pOther.mMultiplier) <= kUnitTolerance;
}

} // namespace pqxsdk_2012_0
