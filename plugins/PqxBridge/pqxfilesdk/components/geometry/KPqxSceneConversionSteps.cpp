/*
 * Rewrites animation curves, skin bind matrices and pose entries in place when a scene changes its
 * unit or axes. The three functions share no state and do not call each other, so a conversion
 * picks the ones it needs. Each call applies its factor or matrix again to what is already there,
 * so a step repeated on the same data compounds.
 */
#include "geometry/KPqxSceneConversionSteps.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

namespace pqxsdk_2012_0 {

void KPqxMultiplyCurveKeyValues(KPqxAnimCurve *pCurve, float pFactor)
{
    KFCurve *lCurve = pCurve ? pCurve->GetKFCurve() : nullptr;
    if (!lCurve)
        return;
    const int lCount = lCurve->GetKeyCount();
    // A curve without keys stands for its default value.
    if (lCount == 0) {
        // With a factor of 2.54, a keyless curve of default value 10 becomes 25.4.
        lCurve->SetDefaultValue(lCurve->GetDefaultValue() * pFactor);
        return;
    }
    // Values and user tangents scale together, so the curve keeps its shape.
    lCurve->BeginKeyModify();
    for (int i = 0; i < lCount; ++i) {
        // Key times stay as they are, so a slope, value over time, grows by the same factor as the
        // values.
        lCurve->MultiplyKeyValue(i, pFactor);
        lCurve->ScaleKeyTangents(i, pFactor);
    }
    lCurve->EndKeyModify();
}

void KPqxTransformSkinClusters(KPqxNode &pNode, const KPqxMatrix &pBefore, const KPqxMatrix &pAfter)
{
    // Builds a fresh result on each call, which lets the three updates below share `lMatrix` as
    // scratch space. The product is a plain `KPqxMatrix`, hence the assignment through the base
    // class.
    const auto lTransformed = [&](const KPqxAffineMatrix &pMatrix) {
        KPqxAffineMatrix lResult;
        static_cast<KPqxMatrix &>(lResult) = KPqxMatrix::Product(KPqxMatrix::Product(pBefore, pMatrix), pAfter);
        return lResult;
    };
    const KPqxGeometry *lGeometry = pNode.GetGeometry();
    const int lSkins = lGeometry ? lGeometry->GetDeformerCount(KPqxDeformer::eSkin) : 0;
    for (int s = 0; s < lSkins; ++s) {
        const KPqxSkin *lSkin = KPqxCast<KPqxSkin>(lGeometry->GetDeformer(s, KPqxDeformer::eSkin));
        for (int c = 0; lSkin && c < lSkin->GetClusterCount(); ++c) {
            KPqxCluster *lCluster = lSkin->GetCluster(c);
            if (!lCluster)
                continue;
            KPqxAffineMatrix lMatrix;
            lCluster->SetTransformMatrix(lTransformed(lCluster->GetTransformMatrix(lMatrix)));
            lCluster->SetTransformLinkMatrix(lTransformed(lCluster->GetTransformLinkMatrix(lMatrix)));
            lCluster->SetTransformAssociateModelMatrix(
                lTransformed(lCluster->GetTransformAssociateModelMatrix(lMatrix)));
        }
    }
}

void KPqxMultiplyPoseEntries(KPqxScene &pScene, const KPqxMatrix &pAfter, bool pTopLevelLocalEntries)
{
    for (int p = 0; p < pScene.GetPoseCount(); ++p) {
        KPqxPose *lPose = pScene.GetPose(p);
        // Runs downwards because `Remove` at an index leaves the lower entries, those still to
        // visit, at their places. A null pose starts at -1 and is skipped.
        for (int i = lPose ? lPose->GetCount() - 1 : -1; i >= 0; --i) {
            KPqxNode *lNode = lPose->GetNode(i);
            if (lPose->IsLocalMatrix(i) &&
                !(pTopLevelLocalEntries && lNode && lNode->GetParent() == pScene.GetRootNode()))
                continue;
            KPqxMatrix lMatrix;
            // The product has to be taken before `Remove`, which drops the entry it reads.
            KPqxMatrix::Multiply(lMatrix, pAfter, lPose->GetMatrix(i));
            lPose->Remove(i);
            lPose->Add(lNode, lMatrix, false, true);
        }
    }
}

} // namespace pqxsdk_2012_0
