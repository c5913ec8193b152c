/*
 * Filters the translation, rotation and scaling curve nodes of one transform as a unit. The
 * question and the conversion both go through FilterTransform, which hangs the three curve-library
 * mirrors under a temporary parent, runs the filter on that parent and then puts the mirrors back.
 * The matrix getters copy single matrices out of the filter's two chains.
 */
#include "animation/KPqxKFCurveFilterMatrixConverter.h"

#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"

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
    // On a refused index or without a filter, outMatrix keeps what the caller had in it.
    if (!mFilter || pIndex < 0 || pIndex >= MatrixSet::kMatrixCount)
        return false;
    outMatrix = mFilter->GetSourceMatrix(pIndex);
    return true;
}

bool KPqxKFCurveFilterMatrixConverter::GetDestMatrix(int pIndex, KPqxAffineMatrix &outMatrix) const
{
    if (!mFilter || pIndex < 0 || pIndex >= MatrixSet::kMatrixCount)
        return false;
    outMatrix = mFilter->GetDestinationMatrix(pIndex);
    return true;
}

bool KPqxKFCurveFilterMatrixConverter::FilterTransform(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                                                       KPqxAnimCurveNode *pScaling, bool pApply)
{
    if (!mFilter || !pTranslation || !pRotation || !pScaling)
        return false;
    KFCurveNode *lParts[3] = {pTranslation->GetKFCurveNode(), pRotation->GetKFCurveNode(),
                              pScaling->GetKFCurveNode()};
    // All refusals for missing input come before any mirror is moved, so an early return leaves
    // nothing to undo.
    if (!lParts[0] || !lParts[1] || !lParts[2])
        return false;
    KFCurveNode *lTransform = KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr));
    if (!lTransform)
        return false;
    KFCurveNode *lParents[3];
    for (int i = 0; i < 3; ++i) {
        // The parent is noted before AddChild, because it is needed afterwards to put the mirror
        // back.
        lParents[i] = lParts[i]->GetParent();
        lTransform->AddChild(lParts[i]);
    }
    // The result is held in a variable, since the mirrors must be detached and the temporary node
    // destroyed before returning, whether or not the filter succeeded.
    const bool lResult = pApply ? mFilter->Apply(*lTransform, false) : mFilter->NeedsApply(*lTransform, false);
    // Last first, so that the indices hold; each mirror goes back to the parent it had.
    for (int i = 2; i >= 0; --i) {
        // With three children the indices go 2, 1, 0. Taking child 0 off first would shift the
        // others down, and index 2 would no longer exist.
        lTransform->RemoveChild(i);
        if (lParents[i])
            lParts[i]->SetParent(lParents[i]);
    }
    KFCurveNodeDestroy(lTransform);
    return lResult;
}

} // namespace pqxsdk_2012_0
