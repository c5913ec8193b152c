#pragma once
/// \file KPqxLimitsHelper.h
/// Reaches the minimum and maximum of one of a node's three limits by kind: 0 translation,
/// 1 rotation, 2 scaling.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

class KPqxLimits;
class KPqxNodeLimits;

class KPqxLimitsHelper
{
public:
    enum EKind : int
    {
        eTranslation = 0,
        eRotation = 1,
        eScaling = 2
    };

    explicit KPqxLimitsHelper(KPqxNodeLimits &pLimits)
        : mLimits(pLimits)
    {
    }

    /// x, y, z of the bound (w 0); zero for another kind.
    KPqxVector4 GetMin(int pKind) const;
    KPqxVector4 GetMax(int pKind) const;
    /// Nothing for another kind.
    void SetMin(int pKind, const KPqxVector4 &pMin);
    void SetMax(int pKind, const KPqxVector4 &pMax);

private:
    KPqxLimits *Select(int pKind) const;

    KPqxNodeLimits &mLimits;
};

} // namespace pqxsdk_2012_0
