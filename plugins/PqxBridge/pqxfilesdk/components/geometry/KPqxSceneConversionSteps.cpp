#include "geometry/KPqxSceneConversionSteps.h"

#include "animation/KPqxAnimCurves.h"
#include "geometry/KPqxDeformers.h"

namespace pqxsdk_2012_0 {

void KPqxMultiplyCurveKeyValues(KPqxAnimCurve *pCurve, float pFactor)
{
    const int lCount = pCurve ? pCurve->KeyGetCount() : 0;
    if (lCount == 0)
        return;
    pCurve->KeyModifyBegin();
    for (int i = 0; i < lCount; ++i) {
        // The curve changes a key's value only by an amount: the amount that lands on the
        // product (exact for a negation and for products the float spacing holds).
        const float lValue = pCurve->KeyGetValue(i);
        const float lScaled = lValue * pFactor;
        pCurve->KeyIncValue(i, lScaled - lValue);
    }
    pCurve->KeyModifyEnd();
}

void KPqxTransformClusterMatrices(KPqxCluster &pCluster, const KPqxMatrix &pBefore, const KPqxMatrix &pAfter)
{
    const auto lTransformed = [&](const KPqxAffineMatrix &pMatrix) {
        KPqxAffineMatrix lResult;
        static_cast<KPqxMatrix &>(lResult) = KPqxMatrix::Product(KPqxMatrix::Product(pBefore, pMatrix), pAfter);
        return lResult;
    };
    KPqxAffineMatrix lMatrix;
    pCluster.SetTransformMatrix(lTransformed(pCluster.GetTransformMatrix(lMatrix)));
    pCluster.SetTransformLinkMatrix(lTransformed(pCluster.GetTransformLinkMatrix(lMatrix)));
}

} // namespace pqxsdk_2012_0
