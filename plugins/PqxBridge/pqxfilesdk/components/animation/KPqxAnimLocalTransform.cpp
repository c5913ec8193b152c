// The classic evaluator's node transforms: the global one from the parent's, the pivots, the
// inherit type and the look-at target, and the local one from the global one.
#include "animation/KPqxAnimCurves.h"

#include "scene/KPqxNode.h"
#include "system/KPqxChangeSignal.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

/// The vector (x, y, z) divided by its length; the zero vector for a length of 0.
KPqxVector4 NormalisedOrZero(double x, double y, double z)
{
    const double lLength = std::sqrt(x * x + y * y + z * z);
    if (lLength == 0.0)
        return KPqxVector4(0.0, 0.0, 0.0, 0.0);
    return KPqxVector4(x / lLength, y / lLength, z / lLength, 0.0);
}

KPqxVector4 CrossNormalised(const KPqxVector4 &a, const KPqxVector4 &b)
{
    return NormalisedOrZero(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

/// The numbers of kept parts: one counter for the process, so that no two takings share one.
std::atomic<uint64_t> sKeptNumbers{0};

uint64_t NewKeptNumber()
{
    return sKeptNumbers.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// The parts of the state's global transform a child composes with, taken again only when its
/// 3x3 part differs in any bit from the one they were taken from. A state without a record of
/// its own takes them into the cache's shared one first; asked again once that holds another
/// part, it gets its own record, in the cache's memory (without memory the shared one serves
/// again, which the caller reads before it asks again).
const KPqxNodeEvalState::GlobalParts &GlobalPartsOf(const KPqxNodeEvalState &pState, KPqxAnimEvalStateCache &pCache)
{
    const KPqxMatrix3x3 lOf = KPqxMatrix3x3::Of(pState.mGlobalTransform);
    KPqxNodeEvalState::GlobalParts *lKept = pState.mGlobalParts.get();
    if (!lKept) {
        KPqxNodeEvalState::GlobalParts &lShared = pCache.SharedParts();
        if (lShared.mKept && std::memcmp(lShared.mOf.m, lOf.m, sizeof lOf.m) == 0)
            return lShared;
        if (pState.mPartsShared)
            pState.mGlobalParts = pCache.NewStateRecord<KPqxNodeEvalState::GlobalParts>();
        pState.mPartsShared = true;
        lKept = pState.mGlobalParts ? pState.mGlobalParts.get() : &lShared;
    }
    KPqxNodeEvalState::GlobalParts &lParts = *lKept;
    if (lParts.mKept && std::memcmp(lParts.mOf.m, lOf.m, sizeof lOf.m) == 0)
        return lParts;
    lParts.mOf = lOf;
    lParts.mRotation = KPqxMatrix3x3::RotationOfRows(pState.mGlobalTransform);
    lParts.mScale = KPqxMatrix3x3::ProductTransposed(lOf, lParts.mRotation);
    lParts.mKept = true;
    lParts.mNumber = NewKeptNumber();
    return lParts;
}

/// The state's record of its last composition with a parent, made at its third computation
/// (the second makes the state's record of what stands still, which spares most states any
/// later whole computation); null before, or without memory.
KPqxNodeEvalState::KeptComposition *KeptCompositionOf(KPqxNodeEvalState &pState)
{
    if (!pState.mKeptComposition && pState.mSteady)
        pState.mKeptComposition.reset(new (std::nothrow) KPqxNodeEvalState::KeptComposition);
    return pState.mKeptComposition.get();
}

/// The rotation matrix of the state's local rotation, from the state's kept one while nothing
/// it is taken from moved (matched bit for bit: it is what the same computation gave), with the
/// number of its taking in pNumber. A state computed for the first time (it has no number yet)
/// keeps none; without memory for the record each taking has a new number, which no record of
/// a composition matches. The record is made in the cache's memory.
KPqxMatrix3x3 KeptRotationMatrix(KPqxNodeEvalState &pState, const KPqxNodeTransformData &pData, int pPivotSet,
                                 uint64_t &pNumber, KPqxAnimEvalStateCache &pCache)
{
    if (!pState.mKeptRotation && pState.mVersion != 0)
        pState.mKeptRotation = pCache.NewStateRecord<KPqxNodeEvalState::KeptRotation>();
    KPqxNodeEvalState::KeptRotation *lRecord = pState.mKeptRotation.get();
    if (!lRecord) {
        pNumber = pState.mVersion != 0 ? NewKeptNumber() : 0;
        return pData.RotationToMatrix(pState.mLocalRotation, false);
    }
    KPqxNodeEvalState::KeptRotation &lKept = *lRecord;
    const KPqxNodeTransformCache &lCache = pData.mCache;
    const uint64_t lSignal = KPqxGetChangeSignal();
    const bool lPivotActive = pData.IsPivotActive();
    if (lKept.mNumber == 0 || lKept.mSignal != lSignal || lKept.mPivotSet != pPivotSet ||
        lKept.mOrderCode != lCache.mRotationOrderCode || lKept.mRotationFlags != lCache.mRotationFlags ||
        lKept.mPivotActive != lPivotActive || lKept.mLimitSpace != lCache.mRotationSpaceForLimitOnly ||
        std::memcmp(lKept.mAngles, pState.mLocalRotation.Buffer(), sizeof lKept.mAngles) != 0) {
        lKept.mMatrix = pData.RotationToMatrix(pState.mLocalRotation, false);
        std::memcpy(lKept.mAngles, pState.mLocalRotation.Buffer(), sizeof lKept.mAngles);
        lKept.mSignal = lSignal;
        lKept.mPivotSet = pPivotSet;
        lKept.mOrderCode = lCache.mRotationOrderCode;
        lKept.mRotationFlags = lCache.mRotationFlags;
        lKept.mPivotActive = lPivotActive;
        lKept.mLimitSpace = lCache.mRotationSpaceForLimitOnly;
        lKept.mNumber = NewKeptNumber();
    }
    pNumber = lKept.mNumber;
    return lKept.mMatrix;
}

/// The transform of the 3x3 part with the translation (x, y, z), written in place: what
/// `KPqxNodeTransformData::ComposeTransform` gives for the product it is the part of.
void StoreWithTranslation(KPqxAffineMatrix &pOut, const KPqxMatrix3x3 &pPart, const KPqxVector4 &t)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            pOut.At(i, j) = pPart.m[i][j];
        pOut.At(i, 3) = 0.0;
        pOut.At(3, i) = t[i];
    }
    pOut.At(3, 3) = 1.0;
}

KPqxVector4 DirectionTo(const KPqxAffineMatrix &pGlobal, const KPqxVector4 &pFrom)
{
    return NormalisedOrZero(pGlobal.Get(3, 0) - pFrom[0], pGlobal.Get(3, 1) - pFrom[1], pGlobal.Get(3, 2) - pFrom[2]);
}

} // namespace

void KPqxAnimEvalClassic::ComputeGlobalTransform(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime,
                                                 int pPivotSet, bool pApplyTarget)
{
    const KPqxNodeTransformData &lData = *pNode.mTransformData;
    uint64_t lRotationNumber = 0;
    const KPqxMatrix3x3 lRotation = KeptRotationMatrix(pState, lData, pPivotSet, lRotationNumber, GetStateCache());
    const KPqxMatrix3x3 lScaling = KPqxMatrix3x3::Diagonal(pState.mLocalScaling);
    // As `ComputeTranslation` adds them, the offset noted for the record of what stands still.
    const KPqxVector4 lOffset = lData.ComputePivotOffset(lRotation, pState.mLocalScaling);
    const KPqxVector4 &t = pState.mLocalTranslation;
    const KPqxVector4 lLocalT(t[0] + lOffset[0], t[1] + lOffset[1], t[2] + lOffset[2], 1.0);
    KPqxMatrix3x3 lGlobalRotation = lRotation, lGlobalScale = lScaling;
    KPqxVector4 lGlobalT = lLocalT;
    // The product of the global scale and rotation parts as the record of the composition
    // keeps it, while that record answers them.
    const KPqxMatrix3x3 *lComposed = nullptr;
    if (KPqxNode *lParent = pNode.GetParent()) {
        pState.mParentState = DependencyState(lParent, pState.mParentIndexHint, pTime, pPivotSet, pApplyTarget);
        const KPqxAffineMatrix &lParentGlobal = pState.mParentState->mGlobalTransform;
        // The parent's rotation without its scale, and its transform without the rotation.
        const KPqxNodeEvalState::GlobalParts &lParentParts = GlobalPartsOf(*pState.mParentState, GetStateCache());
        const KPqxMatrix3x3 &lParentRotation = lParentParts.mRotation;
        const KPqxMatrix3x3 &lParentScale = lParentParts.mScale;
        KPqxNodeEvalState::KeptComposition *lRecord = KeptCompositionOf(pState);
        const int32_t lInheritType = int32_t(lData.mCache.mInheritType);
        if (!lRecord) {
            lGlobalRotation = KPqxMatrix3x3::Product(lRotation, lParentRotation);
            lGlobalScale = lData.ComputeScaleMatrix(lParentScale, lScaling, lRotation);
        } else if (KPqxNodeEvalState::KeptComposition &lKept = *lRecord;
                   lKept.mRotationNumber == lRotationNumber && lKept.mPartsNumber == lParentParts.mNumber &&
                   lKept.mInheritType == lInheritType &&
                   std::memcmp(lKept.mScaling, pState.mLocalScaling.Buffer(), sizeof lKept.mScaling) == 0) {
            lGlobalRotation = lKept.mRotation;
            lGlobalScale = lKept.mScale;
            lComposed = &lKept.mComposed;
        } else {
            lGlobalRotation = KPqxMatrix3x3::Product(lRotation, lParentRotation);
            lGlobalScale = lData.ComputeScaleMatrix(lParentScale, lScaling, lRotation);
            lKept.mRotationNumber = lRotationNumber;
            lKept.mPartsNumber = lParentParts.mNumber;
            lKept.mInheritType = lInheritType;
            std::memcpy(lKept.mScaling, pState.mLocalScaling.Buffer(), sizeof lKept.mScaling);
            lKept.mRotation = lGlobalRotation;
            lKept.mScale = lGlobalScale;
            lKept.mComposed = KPqxMatrix3x3::Product(lGlobalScale, lGlobalRotation);
            lComposed = &lKept.mComposed;
        }
        lGlobalT = lParentGlobal.MultT(lLocalT);
    }
    if (KPqxNode *lTarget = pApplyTarget ? pNode.GetTarget() : nullptr) {
        // The X axis points at the target, Y as near the up direction as it can.
        pState.mTargetState = DependencyState(lTarget, pState.mTargetIndexHint, pTime, pPivotSet, false);
        const KPqxVector4 x = DirectionTo(pState.mTargetState->mGlobalTransform, lGlobalT);
        KPqxVector4 u(0.0, 1.0, 0.0, 0.0);
        if (KPqxNode *lUp = pNode.GetTargetUp()) {
            pState.mUpNodeState = DependencyState(lUp, pState.mUpNodeIndexHint, pTime, pPivotSet, false);
            u = DirectionTo(pState.mUpNodeState->mGlobalTransform, lGlobalT);
        }
        const KPqxVector4 z = CrossNormalised(x, u);
        const KPqxVector4 y = CrossNormalised(z, x);
        KPqxMatrix3x3 lBasis;
        for (int c = 0; c < 3; ++c) {
            lBasis.m[0][c] = x[c];
            lBasis.m[1][c] = y[c];
            lBasis.m[2][c] = z[c];
        }
        lGlobalRotation = KPqxMatrix3x3::Product(KPqxMatrix3x3::EulerXYZ(lData.mPostTargetRotation), lBasis);
        lComposed = nullptr;
    }
    // Written in place, as `ComposeTransform` would give it.
    if (lComposed)
        StoreWithTranslation(pState.mGlobalTransform, *lComposed, lGlobalT);
    else
        StoreWithTranslation(pState.mGlobalTransform, KPqxMatrix3x3::Product(lGlobalScale, lGlobalRotation), lGlobalT);
    // Noted once the states composed with were computed, which note theirs.
    for (int i = 0; i < 3; ++i)
        mPivotOffset[i] = lOffset[i];
}

void KPqxAnimEvalClassic::ComputeLocalTransform(const KPqxNodeEvalState &pState, KPqxAffineMatrix &pLocal)
{
    // The parent's state is the one the global transform was composed with: a state found
    // current was composed with the parent's state as it stands.
    if (!pState.mParentState) {
        pLocal = pState.mGlobalTransform;
        return;
    }
    // local · parent = global: the global transform, then the parent's inverse.
    const KPqxAffineMatrix &lParentGlobal = pState.mParentState->mGlobalTransform;
    ParentParts &lParts = NoteParent(lParentGlobal);
    if (!lParts.mHasInverse) {
        lParts.mInverse = lParentGlobal.Inverse();
        lParts.mHasInverse = true;
    }
    pLocal = lParts.mInverse * pState.mGlobalTransform;
}

const KPqxAffineMatrix &KPqxAnimEvalClassic::LocalTransformOf(KPqxNodeEvalState &pState)
{
    if (!pState.mParentState)
        return pState.mGlobalTransform;
    if (!pState.mLocalOfChild)
        pState.mLocalOfChild.reset(new (std::nothrow) KPqxNodeEvalState::LocalOfChild);
    if (!pState.mLocalOfChild) {
        // Without memory the transform is composed for this question alone.
        thread_local KPqxAffineMatrix tLocal;
        ComputeLocalTransform(pState, tLocal);
        return tLocal;
    }
    KPqxNodeEvalState::LocalOfChild &lLocal = *pState.mLocalOfChild;
    if (lLocal.mVersion != pState.mVersion) {
        ComputeLocalTransform(pState, lLocal.mTransform);
        lLocal.mVersion = pState.mVersion;
    }
    return lLocal.mTransform;
}

KPqxAnimEvalClassic::ParentParts &KPqxAnimEvalClassic::NoteParent(const KPqxAffineMatrix &pGlobal)
{
    // Matched bit for bit: the parts are what the same computation gave for these numbers.
    constexpr size_t cBytes = 16 * sizeof(double);
    static_assert(sizeof(KPqxAffineMatrix) == cBytes, "the matrix is its 16 numbers");
    if (std::memcmp(mParentParts.mGlobal.Buffer(), pGlobal.Buffer(), cBytes) != 0) {
        std::memcpy(mParentParts.mGlobal.Buffer(), pGlobal.Buffer(), cBytes);
        mParentParts.mHasInverse = false;
    }
    return mParentParts;
}

} // namespace pqxsdk_2012_0
