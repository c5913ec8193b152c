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
constexpr KPqxSystemUnit KPqxSystemUnit::Mile(160934.4, 1.0);
constexpr KPqxSystemUnit KPqxSystemUnit::Yard(91.44, 1.0);

namespace {

constexpr double kSmallestScale = 2.220446049250313e-16;
constexpr double kUnitTolerance = 1e-6;

double Guarded(double pScale)
{
    if (std::fabs(pScale) <= kSmallestScale)
        return std::signbit(pScale) ? -kSmallestScale : kSmallestScale;
    return pScale;
}

struct NamedUnit
{
    const KPqxSystemUnit *mUnit;
    const char *mShort;
    const char *mLong;
};

const NamedUnit kNames[] = {
    {&KPqxSystemUnit::mm, "mm", "millimeter"},   {&KPqxSystemUnit::cm, "cm", "centimeter"},
    {&KPqxSystemUnit::dm, "dm", "decimeter"},    {&KPqxSystemUnit::m, "m", "meter"},
    {&KPqxSystemUnit::km, "km", "kilometer"},    {&KPqxSystemUnit::Inch, "in", "inch"},
    {&KPqxSystemUnit::Foot, "ft", "foot"},       {&KPqxSystemUnit::Mile, "mi", "mile"},
    {&KPqxSystemUnit::Yard, "yd", "yard"},
};

} // namespace

double KPqxSystemUnit::GetConversionFactorTo(const KPqxSystemUnit &pTarget) const
{
    return Guarded(mScaleFactor) / Guarded(pTarget.mScaleFactor);
}

KString KPqxSystemUnit::GetUnitName(bool pAbbreviated) const
{
    for (const NamedUnit &lName : kNames)
        if (*lName.mUnit == *this)
            return KString(pAbbreviated ? lName.mShort : lName.mLong);
    return KString("custom unit");
}

bool KPqxSystemUnit::operator==(const KPqxSystemUnit &pOther) const
{
    return std::fabs(mScaleFactor - pOther.mScaleFactor) <= kUnitTolerance &&
           std::fabs(mMultiplier - pOther.mMultiplier) <= kUnitTolerance;
}

} // namespace pqxsdk_2012_0
