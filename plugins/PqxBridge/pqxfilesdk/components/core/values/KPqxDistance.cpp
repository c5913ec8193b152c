#include "core/values/KPqxDistance.h"

namespace pqxsdk_2012_0 {

namespace {

struct UnitNames
{
    const KPqxSystemUnit *mUnit;
    const char *mNames[5];
};

// In this order: the first row holding a name gives its unit.
const UnitNames kUnitNames[] = {
    {&KPqxSystemUnit::mm, {"mm", "millimeter", "millimetre", "millimeters", "millimetres"}},
    {&KPqxSystemUnit::cm, {"cm", "centimeter", "centimetre", "centimeters", "centimetres"}},
    {&KPqxSystemUnit::dm, {"dm", "decimeter", "decimetre", "decimeters", "decimetres"}},
    {&KPqxSystemUnit::m, {"m", "meter", "metre", "meters", "metres"}},
    {&KPqxSystemUnit::km, {"km", "kilometer", "kilometre", "kilometers", "kilometres"}},
    {&KPqxSystemUnit::Inch, {"in", "inch", "\"", "inches", nullptr}},
    {&KPqxSystemUnit::Foot, {"ft", "foot", "'", "feet", nullptr}},
    {&KPqxSystemUnit::Yard, {"yd", "yard", "yards", nullptr, nullptr}},
    {&KPqxSystemUnit::Mile, {"mi", "mile", "miles", nullptr, nullptr}},
};

} // namespace

KPqxDistance::KPqxDistance(float pValue, const char *pUnitName)
    : mValue(pValue)
    , mUnit(UnitFromName(pUnitName))
{
}

KPqxSystemUnit KPqxDistance::UnitFromName(const char *pUnitName)
{
    if (pUnitName)
        for (const UnitNames &lRow : kUnitNames)
            for (const char *lName : lRow.mNames)
                if (lName && KPqxCompareNoCase(lName, pUnitName) == 0)
                    return *lRow.mUnit;
    return KPqxSystemUnit::cm;
}

} // namespace pqxsdk_2012_0
