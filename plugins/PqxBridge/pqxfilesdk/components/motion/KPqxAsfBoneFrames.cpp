/*
 * Derives each bone's place relative to its parent from the stored axes, directions and lengths,
 * and can then cut out bones without channels. The first pass walks from the root down and fills
 * the parent copies (`mParentAxis`, `mParentOffset`) and the base values. The collapse rewrites
 * those same fields, so it has to run second and with the same two flags. All results stay in the
 * bones.
 */
#include "motion/KPqxAsfBoneFrames.h"

#include "motion/KPqxAsfBone.h"
#include "motion/KPqxChannelRotationOrder.h"

namespace pqxsdk_2012_0 {

namespace {

/// M·v over the 3×3 part; w = 0.
KPqxVector4 AsfRotateVector(const KPqxMatrix &pMatrix, const KPqxVector4 &pVector)
{
    KPqxVector4 lResult(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        lResult[i] = pMatrix[i][0] * pVector[0] + pMatrix[i][1] * pVector[1] + pMatrix[i][2] * pVector[2];
    return lResult;
}

KPqxVector4 AsfBoneVector(const KPqxAsfBone &pBone)
{
    return KPqxVector4(pBone.mLength * pBone.mDirection[0], pBone.mLength * pBone.mDirection[1],
                       pBone.mLength * pBone.mDirection[2], 0.0);
}

/// The rotation from the parent's axis to the bone's, C·Pᵀ, as angles of the bone's channel order
/// put back into x, y, z slots.
void AsfBaseRotation(KPqxAsfBone &pBone)
{
    KPqxMatrix lRelative;
    KPqxMatrix::MultiplyByTransposed3x3(lRelative, pBone.mParentAxis, pBone.mAxisMatrix);
    const int lOrder = GetRotationOrderFromChannels(pBone.mChannels, pBone.mChannelCount);
    const KPqxVector4 lAngles = lRelative.GetEulerOrdered(lOrder);
    // `lAxes[i]` is the slot of the i-th angle: with axes {2, 1, 0} the first angle lands in
    // `mBaseRotation[2]`.
    const int *lAxes = GetEulerCodeAxes(lOrder);
    for (int i = 0; i < 3; ++i)
        pBone.mBaseRotation[lAxes[i]] = lAngles[i];
}

void ComputeAsfBoneFrame(KPqxAsfBone &pBone, bool pT, bool pR)
{
    const KPqxAsfBone *lParent = pBone.mParent;
    if (pT && pR) {
        pBone.mBaseRotation[0] = pBone.mBaseRotation[1] = pBone.mBaseRotation[2] = 0.0;
        pBone.mBaseTranslation = KPqxVector4(0.0, 0.0, 0.0, 0.0);
        pBone.mOffset = AsfBoneVector(pBone);
        pBone.mParentOffset = lParent ? lParent->mOffset : KPqxVector4(0.0, 0.0, 0.0, 0.0);
    } else if (lParent) {
        pBone.mOffset = AsfBoneVector(pBone);
        // The parent was visited first, so its vector is ready: a parent of length 2 along (0, 1,
        // 0) gives (0, 2, 0) here.
        pBone.mParentOffset = lParent->mOffset;
        pBone.mParentAxis = lParent->mAxisMatrix;
        pBone.mParentAxisT = lParent->mAxisMatrixT;
        if (!pT)
            pBone.mBaseTranslation = AsfRotateVector(pBone.mParentAxis, pBone.mParentOffset);
        if (!pR)
            AsfBaseRotation(pBone);
    } else {
        if (!pT)
            pBone.mBaseTranslation = pBone.mOffset;
        if (!pR) {
            const KPqxVector4 lAngles = pBone.mAxisMatrix.GetEulerAngles();
            for (int i = 0; i < 3; ++i)
                pBone.mBaseRotation[i] = lAngles[i];
        }
    }
    for (int i = 0; i < pBone.mChildren.GetCount(); ++i)
        ComputeAsfBoneFrame(*pBone.mChildren[i], pT, pR);
}

} // namespace

void ComputeBoneFrames(KPqxAsfBone *pRoot, bool pTranslationInOffset, bool pRotationInPreRotation)
{
    if (pRoot)
        ComputeAsfBoneFrame(*pRoot, pTranslationInOffset, pRotationInPreRotation);
}

void CollapseDummyBones(KPqxAsfBone *pBone, bool pTranslationInOffset, bool pRotationInPreRotation)
{
    if (!pBone)
        return;
    // Backwards, so that `RemoveAt(i)` shifts only entries already handled and the grandchildren
    // appended at the end are not visited again.
    for (int i = pBone->mChildren.GetCount() - 1; i >= 0; --i) {
        KPqxAsfBone *lChild = pBone->mChildren[i];
        // Deepest first: when a dummy goes, its remaining children all have channels, and those
        // that came up through a lower dummy already carry that dummy's offset.
        CollapseDummyBones(lChild, pTranslationInOffset, pRotationInPreRotation);
        if (lChild->mChannelCount > 0)
            continue;
        for (int j = lChild->mChildren.GetCount() - 1; j >= 0; --j) {
            KPqxAsfBone *lGrandchild = lChild->mChildren[j];
            lGrandchild->mParentAxis = lChild->mParentAxis;
            lGrandchild->mParentAxisT = lChild->mParentAxisT;
            // A dummy at (0, 2, 0) whose own vector is (1, 0, 0) leaves its child at (1, 2, 0)
            // from the new parent.
            for (int k = 0; k < 3; ++k)
                lGrandchild->mParentOffset[k] += lChild->mParentOffset[k];
            pBone->AddChild(lGrandchild);
            if (!pTranslationInOffset)
                lGrandchild->mBaseTranslation = AsfRotateVector(lGrandchild->mParentAxis, lGrandchild->mParentOffset);
            if (!pRotationInPreRotation)
                AsfBaseRotation(*lGrandchild);
        }
        // `Destroy` takes the children along, so without this the bones just moved would die with
        // the dummy.
        lChild->mChildren.Clear();
        pBone->mChildren.RemoveAt(i);
        KPqxAsfBone::Destroy(lChild);
    }
}

} // namespace pqxsdk_2012_0
