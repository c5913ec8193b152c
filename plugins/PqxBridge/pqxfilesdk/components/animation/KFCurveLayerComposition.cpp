#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"

namespace pqxsdk_2012_0 {

namespace {

/// The 3×3 rotation of Euler angles in degrees (X, Y, Z).
KPqxMatrix LayerCompositionRotation(const double *pAngles)
{
    KPqxMatrix lMatrix;
    KPqxMatrix::SetEulerXYZ(lMatrix, pAngles[0], pAngles[1], pAngles[2]);
    return lMatrix;
}

} // namespace

int KFCurveNode::GetLayerValueCount() const
{
    if (GetCurve() || GetChildCount() == 0)
        return 1;
    return GetChildCount();
}

void KFCurveNode::GetLayerIdentity(double *pOut) const
{
    const int lCount = GetLayerType() == eLayerQuaternion ? 4 : GetLayerValueCount();
    for (int i = 0; i < lCount; ++i)
        pOut[i] = GetLayerType() == eLayerMultiplicative ? 1.0 : 0.0;
    if (GetLayerType() == eLayerQuaternion)
        pOut[3] = 1.0;
}

void KFCurveNode::ComposeLayerValue(double *pOut, const double *pAccumulated, const double *pLayerValue) const
{
    const int lCount = GetLayerValueCount();
    switch (GetLayerType()) {
    case eLayerUndefined:
    case eLayerAdditive:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = pAccumulated[i] + pLayerValue[i];
        return;
    case eLayerMultiplicative:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = pAccumulated[i] * pLayerValue[i];
        return;
    case eLayerRotation: {
        const KPqxMatrix lProduct =
            KPqxMatrix::Product(LayerCompositionRotation(pLayerValue), LayerCompositionRotation(pAccumulated));
        KPqxMatrix::GetEulerAnglesXYZ(pOut, lProduct);
        return;
    }
    case eLayerQuaternion: {
        KPqxQuaternion lResult;
        KPqxQuaternion::Product(lResult, KPqxQuaternion(pAccumulated[0], pAccumulated[1], pAccumulated[2], pAccumulated[3]),
                                KPqxQuaternion(pLayerValue[0], pLayerValue[1], pLayerValue[2], pLayerValue[3]));
        for (int i = 0; i < 4; ++i)
            pOut[i] = lResult[i];
        return;
    }
    default:
        // No layer type: the accumulated value stands.
        if (pOut != pAccumulated)
            for (int i = 0; i < lCount; ++i)
                pOut[i] = pAccumulated[i];
        return;
    }
}

void KFCurveNode::InvertLayerValue(double *pOut, const double *pValue) const
{
    const int lCount = GetLayerValueCount();
    switch (GetLayerType()) {
    case eLayerUndefined:
    case eLayerAdditive:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = -pValue[i];
        return;
    case eLayerMultiplicative:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = 1.0 / pValue[i];
        return;
    case eLayerRotation: {
        KPqxMatrix lTransposed;
        KPqxMatrix::Transpose3x3(lTransposed, LayerCompositionRotation(pValue));
        KPqxMatrix::GetEulerAnglesXYZ(pOut, lTransposed);
        return;
    }
    case eLayerQuaternion:
        pOut[0] = -pValue[0];
        pOut[1] = -pValue[1];
        pOut[2] = -pValue[2];
        pOut[3] = pValue[3];
        return;
    default:
        if (pOut != pValue)
            for (int i = 0; i < lCount; ++i)
                pOut[i] = pValue[i];
        return;
    }
}

} // namespace pqxsdk_2012_0
