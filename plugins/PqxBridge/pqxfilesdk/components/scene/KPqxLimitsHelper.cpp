#include "scene/KPqxLimitsHelper.h"

#include "scene/KPqxLimits.h"

namespace pqxsdk_2012_0 {

KPqxLimits *KPqxLimitsHelper::Select(int pKind) const
{
    switch (pKind) {
    case eTranslation:
        return &mLimits.GetTranslationLimits();
    case eRotation:
        return &mLimits.GetRotationLimits();
    case eScaling:
        return &mLimits.GetScalingLimits();
    default:
        return nullptr;
    }
}

KPqxVector4 KPqxLimitsHelper::GetMin(int pKind) const
{
    const KPqxLimits *lLimits = Select(pKind);
    return lLimits ? lLimits->GetMin() : KPqxVector4(0, 0, 0, 0);
}

KPqxVector4 KPqxLimitsHelper::GetMax(int pKind) const
{
    const KPqxLimits *lLimits = Select(pKind);
    return lLimits ? lLimits->GetMax() : KPqxVector4(0, 0, 0, 0);
}

void KPqxLimitsHelper::SetMin(int pKind, const KPqxVector4 &pMin)
{
    if (KPqxLimits *lLimits = Select(pKind))
        lLimits->SetMin(pMin);
}

void KPqxLimitsHelper::SetMax(int pKind, const KPqxVector4 &pMax)
{
    if (KPqxLimits *lLimits = Select(pKind))
        lLimits->SetMax(pMax);
}

} // namespace pqxsdk_2012_0
