#include "animation/KPqxKFCurveFilterMatrixConverter.h"

namespace pqxsdk_2012_0 {

bool KPqxKFCurveFilterMatrixConverter::NeedApply(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                                                 KPqxAnimCurveNode *pScaling)
{
    return FilterTransform(pTranslation, pRotation, pScaling, false);
}

bool KPqxKFCurveFilterMatrixConverter::Apply(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                                             KPqxAnimCurveNode *pScaling)
{
    return FilterTransform(pTranslation, pRotation, pScaling, true);
}

bool KPqxKFCurveFilterMatrixConverter::GetSourceMatrix(int pIndex, KPqxAffineMatrix &outMatrix) const
{
    if (!mFilter || pIndex < 0 || pIndex >= KFCurveFilterMatrixSet::kMatrixCount)
        return false;
    outMatrix = mFilter->GetSourceMatrix(pIndex);
    return true;
}

bool KPqxKFCurveFilterMatrixConverter::GetDestMatrix(int pIndex, KPqxAffineMatrix &outMatrix) const
{
    if (!mFilter || pIndex < 0 || pIndex >= KFCurveFilterMatrixSet::kMatrixCount)
        return false;
    outMatrix = mFilter->GetDestinationMatrix(pIndex);
    return true;
}

bool KPqxKFCurveFilterMatrixConverter::FilterTransform(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                                                       KPqxAnimCurveNode *pScaling, bool)
{
    if (!mFilter || !pTranslation || !pRotation || !pScaling)
        return false;
    return false;
}

} // namespace pqxsdk_2012_0
