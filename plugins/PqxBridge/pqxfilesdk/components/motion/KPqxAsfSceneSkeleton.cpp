/*
 * Builds a bone tree for writing from a tree of scene nodes. BuildSkeletonFromScene makes the root
 * bone, Skeletonize adds bones for a node's children and recurses, and RemoveEndBones prunes the
 * result. A node's rotation offset says where the node sits, while a bone's vector says where the
 * bone ends, so a bone below the root takes its vector from its node's children. Order matters: a
 * bone is appended before its own geometry is computed, because that reads the parent axis, and
 * its geometry is computed before its children are appended, because they copy it.
 */
#include "motion/KPqxAsfSceneSkeleton.h"

#include "animation/KPqxAnimCurves.h"
#include "core/math/KPqxMatrix.h"
#include "motion/KPqxAsfNodes.h"
#include "motion/KPqxAsfSkeleton.h"
#include "motion/KPqxChannelRotationOrder.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxNode.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The parent's offset and axes are copied once, so a later change to the parent does not reach the
// child.
void AppendAsfChild(KPqxAsfBone &pBone, KPqxAsfBone *pChild)
{
    pBone.AddChild(pChild);
    pChild->mParentOffset = pBone.mOffset;
    pChild->mParentAxis = pBone.mAxisMatrix;
    pChild->mParentAxisT = pBone.mAxisMatrixT;
}

KPqxAsfBone *NewAsfBone(const char *pName)
{
    KPqxAsfBone *lBone = KPqxAsfBone::Create();
    // A longer name is cut to the field, as the file's own names are.
    const size_t lLength = strnlen(pName, sizeof lBone->mName - 1);
    std::memcpy(lBone->mName, pName, lLength);
    lBone->mName[lLength] = '\0';
    return lBone;
}

EPqxRotationOrder AsfSourceOrder(const KPqxNode &pNode)
{
    // XYZ is the answer should the call leave the variable untouched.
    EPqxRotationOrder lOrder = ePqxEulerXYZ;
    pNode.GetRotationOrder(ePqxSourcePivot, lOrder);
    return lOrder;
}

/// The limit's bounds and flags of X, Y, Z onto the three channel codes.
void CopyAsfLimits(KPqxAsfBone &pBone, const KPqxLimits &pLimits, const int pCodes[3])
{
    bool lMin[3], lMax[3];
    pLimits.GetMinActive(lMin[0], lMin[1], lMin[2]);
    pLimits.GetMaxActive(lMax[0], lMax[1], lMax[2]);
    const KPqxVector4 lMinimum = pLimits.GetMin(), lMaximum = pLimits.GetMax();
    // Bounds are copied even when their flags are off, so the flags alone tell whether a bound
    // counts.
    for (int i = 0; i < 3; ++i) {
        pBone.mLimits[pCodes[i]][0] = lMinimum[i];
        pBone.mLimits[pCodes[i]][1] = lMaximum[i];
        pBone.mLimitFlags[2 * pCodes[i]] = lMin[i];
        pBone.mLimitFlags[2 * pCodes[i] + 1] = lMax[i];
    }
}

// Scaling curves are not considered, so a bone animated in scale alone can still be pruned.
bool AsfBoneAnimated(const KPqxAsfBone &pBone)
{
    return (pBone.mTranslationNode && pBone.mTranslationNode->IsAnimated(true)) ||
           (pBone.mRotationNode && pBone.mRotationNode->IsAnimated(true));
}

} // namespace

void BoneGeometry(KPqxAsfBone *pBone, const KPqxVector4 &o, const KPqxVector4 &pPreRotation, const KPqxVector4 &s,
                  double pLengthUnit)
{
    KPqxMatrix lRotation;
    lRotation.SetEulerXYZ(pPreRotation);
    const KPqxMatrix lParentAxis = pBone->mParent ? pBone->mParentAxis : KPqxMatrix();
    pBone->mAxisMatrix = KPqxMatrix::Product(lRotation, lParentAxis);
    pBone->mAxisMatrixT = pBone->mAxisMatrix.Transposed();
    const KPqxVector4 lAngles = pBone->mAxisMatrix.GetEulerAngles();
    for (int i = 0; i < 3; ++i)
        pBone->mAxis[i] = lAngles[i];
    pBone->mAxisOrder = 0;
    // Scaling comes first. The transposed axis matrix, the inverse of a rotation, then moves the
    // vector into the bone's own axes; BuildNode multiplies by the axis matrix to get back out.
    const double lScaled[3] = {o[0] * s[0], o[1] * s[1], o[2] * s[2]};
    KPqxVector4 lOffset(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        lOffset[i] = pBone->mAxisMatrixT[i][0] * lScaled[0] + pBone->mAxisMatrixT[i][1] * lScaled[1] +
                     pBone->mAxisMatrixT[i][2] * lScaled[2];
    const double lNorm = std::sqrt(lOffset[0] * lOffset[0] + lOffset[1] * lOffset[1] + lOffset[2] * lOffset[2]);
    pBone->mOffset = lOffset;
    // With an unturned axis and unit scale, an offset of (3, 0, 4) has norm 5, giving a length of
    // 5 / 2.54, about 1.97, and a direction of (0.6, 0, 0.8). A zero offset gets a zero direction,
    // which avoids dividing by zero.
    pBone->mLength = lNorm * pLengthUnit / 2.54;
    pBone->mDirection = lNorm > 0.0 ? KPqxVector4(lOffset[0] / lNorm, lOffset[1] / lNorm, lOffset[2] / lNorm, 0.0)
                                    : KPqxVector4(0.0, 0.0, 0.0, 0.0);
}

void Skeletonize(KPqxNode *pNode, KPqxAsfBone *pBone, bool pTranslationChannels, const KPqxVector4 &pScale)
{
    const int lCount = pNode->GetChildCount();
    const pqxDouble3 lLocalScaling = pNode->LclScaling.Get();
    // Scale builds up on the way down: an inherited 3 and a local 2 make 6 for the offsets of this
    // node's children.
    const KPqxVector4 s(lLocalScaling[0] * pScale[0], lLocalScaling[1] * pScale[1], lLocalScaling[2] * pScale[2],
                        pScale[3]);
    const bool lRoot = pBone->mParent == nullptr;

    // A bone has one vector, so it cannot lead to children at different places. Below a bone other
    // than the root, offsets (0, 5, 0) and (2, 0, 0) call for dummies, while (0, 5, 0) twice does
    // not and becomes the bone's own vector. For the root's single child any nonzero offset is
    // enough, since the root's mOffset is overwritten further down and cannot carry it.
    bool lDummies = false;
    if (lCount == 1 && lRoot) {
        const KPqxVector4 &lOffset = pNode->GetChild(0)->GetRotationOffset(ePqxSourcePivot);
        lDummies = std::sqrt(lOffset[0] * lOffset[0] + lOffset[1] * lOffset[1] + lOffset[2] * lOffset[2]) > 0.0;
    } else if (lCount >= 2) {
        const KPqxVector4 &lFirst = pNode->GetChild(0)->GetRotationOffset(ePqxSourcePivot);
        for (int i = 1; i < lCount && !lDummies; ++i)
            lDummies = pNode->GetChild(i)->GetRotationOffset(ePqxSourcePivot) != lFirst;
    }
    // A node without children has no offset to draw on, so its bone keeps the geometry it was
    // created with.
    if (lCount >= 1) {
        const KPqxVector4 lZero(0.0, 0.0, 0.0, 0.0);
        const KPqxVector4 o = lDummies ? lZero : pNode->GetChild(0)->GetRotationOffset(ePqxSourcePivot);
        BoneGeometry(pBone, o, lRoot ? lZero : pNode->GetPreRotation(ePqxSourcePivot), s);
        // This must follow BoneGeometry, which writes the same two fields. The root's pre-rotation
        // goes into mAxis only; mAxisMatrix was built from a zero rotation, and that unturned
        // matrix is what the children inherit.
        if (lRoot) {
            pBone->mOffset = pNode->GetRotationOffset(ePqxSourcePivot);
            const KPqxVector4 &lPre = pNode->GetPreRotation(ePqxSourcePivot);
            for (int i = 0; i < 3; ++i)
                pBone->mAxis[i] = lPre[i];
        }
    }

    static const int cTranslationCodes[3] = {KPqxAsfBone::eTx, KPqxAsfBone::eTy, KPqxAsfBone::eTz};
    static const int cRotationCodes[3] = {KPqxAsfBone::eRx, KPqxAsfBone::eRy, KPqxAsfBone::eRz};
    for (int i = 0; i < lCount; ++i) {
        KPqxNode *lChild = pNode->GetChild(i);
        KPqxAsfBone *lBone = NewAsfBone(lChild->GetName());
        if (lDummies) {
            char lDummyName[KPqxAsfBone::cNameSize + 8];
            std::snprintf(lDummyName, sizeof lDummyName, "%s%s", lChild->GetName(), "Dummy");
            KPqxAsfBone *lDummy = NewAsfBone(lDummyName);
            // The dummy carries the child's offset and, having no pre-rotation, keeps its parent's
            // axis. The real bone is appended only once that vector is known. The dummy is given
            // no channels, and MarkPostRotation recognises it by that.
            AppendAsfChild(*pBone, lDummy);
            BoneGeometry(lDummy, lChild->GetRotationOffset(ePqxSourcePivot), KPqxVector4(0.0, 0.0, 0.0, 0.0), s);
            AppendAsfChild(*lDummy, lBone);
        } else {
            AppendAsfChild(*pBone, lBone);
        }
        CopyNodeBase(lBone, lChild);
        // A reference, so filling the list also sets the bone's channel count: three codes, or six
        // with translation first.
        int &n = lBone->mChannelCount;
        n = 0;
        if (pTranslationChannels)
            for (int lCode : cTranslationCodes)
                lBone->mChannels[n++] = lCode;
        for (int lCode : cRotationCodes)
            lBone->mChannels[n++] = lCode;
        SetChannelsFromRotationOrder(lBone->mChannels, n, AsfSourceOrder(*lChild));
        const KPqxNodeLimits &lLimits = lChild->GetLimits();
        if (pTranslationChannels)
            CopyAsfLimits(*lBone, lLimits.GetTranslationLimits(), cTranslationCodes);
        CopyAsfLimits(*lBone, lLimits.GetRotationLimits(), cRotationCodes);
        Skeletonize(lChild, lBone, pTranslationChannels, s);
    }
}

void RemoveEndBones(KPqxAsfBone *pBone)
{
    // Runs backwards because RemoveAt shifts the later entries. The child is unlinked before it is
    // destroyed, as its destructor does not touch the parent's list.
    for (int i = pBone->mChildren.GetCount() - 1; i >= 0; --i) {
        KPqxAsfBone *lChild = pBone->mChildren[i];
        if (lChild->mChildren.GetCount() == 0 && lChild->mLength == 0.0 && !AsfBoneAnimated(*lChild)) {
            pBone->mChildren.RemoveAt(i);
            KPqxAsfBone::Destroy(lChild);
        }
    }
    // Leaves at this level are already gone, so a bone that loses its last child in this recursion
    // is not tested again and stays.
    for (int i = pBone->mChildren.GetCount() - 1; i >= 0; --i)
        RemoveEndBones(pBone->mChildren[i]);
}

void MarkPostRotation(KPqxAsfBone *pBone, KPqxNode *pNode)
{
    // Angles within 1e-6 of zero count as no post-rotation, so rounding noise does not set the
    // mark.
    const KPqxVector4 &lPost = pNode->GetPostRotation(ePqxSourcePivot);
    if (std::fabs(lPost[0]) > 1e-6 || std::fabs(lPost[1]) > 1e-6 || std::fabs(lPost[2]) > 1e-6)
        pBone->mUnlimited = true;
    // A dummy bone (no channels, one child) stands in front of its node's bone: the node's
    // child i is the bone below the dummy.
    for (int i = 0; i < pNode->GetChildCount() && i < pBone->mChildren.GetCount(); ++i) {
        KPqxAsfBone *lChild = pBone->mChildren[i];
        if (lChild->mChannelCount == 0 && lChild->mChildren.GetCount() == 1)
            lChild = lChild->mChildren[0];
        MarkPostRotation(lChild, pNode->GetChild(i));
    }
}

bool BuildSkeletonFromScene(KPqxAsfSkeleton *pSkeleton, KPqxNode *pRootNode, bool pTranslationChannels,
                            const KPqxVector4 &pScale)
{
    std::snprintf(pSkeleton->mName, sizeof pSkeleton->mName, "%s", "ASF");
    pSkeleton->mLengthUnit = 1.0;
    KPqxAsfBone *lRoot = NewAsfBone("root");
    // The root has all six channels whatever pTranslationChannels says; that flag only governs the
    // bones below it.
    lRoot->mChannelCount = 6;
    lRoot->mChannels[0] = KPqxAsfBone::eTx;
    lRoot->mChannels[1] = KPqxAsfBone::eTy;
    lRoot->mChannels[2] = KPqxAsfBone::eTz;
    lRoot->mChannels[3] = KPqxAsfBone::eRx;
    lRoot->mChannels[4] = KPqxAsfBone::eRy;
    lRoot->mChannels[5] = KPqxAsfBone::eRz;
    SetChannelsFromRotationOrder(lRoot->mChannels, 6, AsfSourceOrder(*pRootNode));
    CopyNodeBase(lRoot, pRootNode);
    // From here the skeleton owns the tree. A root already held would not be released, so the
    // skeleton must arrive without one.
    pSkeleton->mRoot = lRoot;
    Skeletonize(pRootNode, lRoot, pTranslationChannels, pScale);
    RemoveEndBones(lRoot);
    return true;
}

} // namespace pqxsdk_2012_0
