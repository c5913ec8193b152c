#pragma once
/// \file KPqxSystemUnit.h
/// A length unit: its scale factor in centimetres per unit and a multiplier; the nine standard
/// units; conversion factors and names.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxSystemUnit
{
public:
    constexpr explicit KPqxSystemUnit(double pScaleFactor = 1.0, double pMultiplier = 1.0)
        : mScaleFactor(pScaleFactor)
        , mMultiplier(pMultiplier)
    {
    }

    double GetScaleFactor() const { return mScaleFactor; }
    double GetMultiplier() const { return mMultiplier; }

    /// This unit's scale factor divided by the other's; a factor of magnitude at most
    /// 2.220446049250313e-16 counts as that value with its sign.
    double GetConversionFactorTo(const KPqxSystemUnit &pTarget) const;
    /// The standard unit's name, short ("cm") or long ("centimeter"), when both numbers match it
    /// within 1e-6; "custom unit" otherwise.
    KString GetUnitName(bool pAbbreviated = true) const;

    /// Both numbers within 1e-6.
    bool operator==(const KPqxSystemUnit &pOther) const;
    bool operator!=(const KPqxSystemUnit &pOther) const { return !(*this == pOther); }

    static const KPqxSystemUnit mm;
    static const KPqxSystemUnit cm;
    static const KPqxSystemUnit dm;
    static const KPqxSystemUnit m;
    static const KPqxSystemUnit km;
    static const KPqxSystemUnit Inch;
    static const KPqxSystemUnit Foot;
    static const KPqxSystemUnit Mile;
    static const KPqxSystemUnit Yard;

private:
    double mScaleFactor;
    double mMultiplier;
};

} // namespace pqxsdk_2012_0
