#pragma once
/// \file KPqxDistance.h
/// A length: a float value and its unit.

#include "core/string/KString.h"
#include "geometry/KPqxSystemUnit.h"

namespace pqxsdk_2012_0 {

class KPqxDistance
{
public:
    /// 0 centimetres.
    KPqxDistance() = default;
    /// The value in the unit of that name (any case: "mm" ... "miles", "\"" for inches, "'" for
    /// feet); centimetres for a name no unit has.
    KPqxDistance(float pValue, const char *pUnitName);
    KPqxDistance(float pValue, const KPqxSystemUnit &pUnit)
        : mValue(pValue)
        , mUnit(pUnit)
    {
    }

    float GetValue() const { return mValue; }
    const KPqxSystemUnit &GetUnit() const { return mUnit; }
    /// The unit's short name.
    KString GetUnitName() const { return mUnit.GetScaleFactorAsString(true); }
    float GetValueInInches() const { return float(double(mValue) * mUnit.GetConversionFactorTo(KPqxSystemUnit::Inch)); }

    /// Equal values (a NaN equals nothing) in equal units.
    bool operator==(const KPqxDistance &pOther) const { return mValue == pOther.mValue && mUnit == pOther.mUnit; }
    bool operator!=(const KPqxDistance &pOther) const { return !(*this == pOther); }

    /// The unit named so, or centimetres.
    static KPqxSystemUnit UnitFromName(const char *pUnitName);

private:
    float mValue = 0.0f;
    KPqxSystemUnit mUnit = KPqxSystemUnit::cm;
};

} // namespace pqxsdk_2012_0
