// A node's local transform from its "Lcl Translation", "Lcl Rotation" and "Lcl Scaling", its
// limits and the transform cache of the pivot set it is evaluated with.
#include "animation/KPqxAnimCurves.h"

#include "core/math/KPqxRotationOrder.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "core/values/KPqxConvertValue.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The values are read straight from the node's property page: a node never refuses a read, and
// asking it before each of the few reads here would cost more than the transform itself.

/// The value a page look-up that found the record reads (nothing read without one). A record
/// of the asked type is copied as it stands, which is what the conversion would do.
template <typename T>
T ReadRecord(const KPqxPropertyValue *pRecord, EPqxType pType)
{
    T lValue{};
    if (pRecord && pRecord->mData) {
        if (pRecord->mType == pType)
            std::memcpy(&lValue, pRecord->mData, sizeof lValue);
        else
            KPqxConvertValue(&lValue, pType, pRecord->mData, pRecord->mType);
    }
    return lValue;
}

KPqxVector4 ReadLocalVector(const KPqxPropertyValue *pRecord)
{
    const pqxDouble3 v = ReadRecord<pqxDouble3>(pRecord, ePqxDouble3);
    return KPqxVector4(v[0], v[1], v[2], 1.0);
}

const KPqxPropertyValue *FindRecord(const KPqxPropertyHandle &pHandle)
{
    return pHandle.GetPage() ? pHandle.GetPage()->GetValueRecord(pHandle.GetId()) : nullptr;
}

template <typename T, EPqxType Type>
T ReadLocalValue(const KPqxTypedProperty<T, Type> &pProperty)
{
    T lValue{};
    pProperty.GetHandle().Get(&lValue, Type);
    return lValue;
}

/// The value clamped by the limits while the channel's "Active" property is true; the property
/// is read only when the limits bound an axis at all.
void Clamp(KPqxVector4 &pValue, const KPqxLimits &pLimits, const KPqxNode::BoolProperty &pActive)
{
    if (pLimits.GetAnyMinMaxActive() && ReadLocalValue(pActive))
        pLimits.Apply(pValue, pValue);
}

/// The 3×3 product a·b (a point is taken through a first).
void Multiply3(double pOut[3][3], const double a[3][3], const double b[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pOut[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
}

void Take3(double pOut[3][3], const KPqxMatrix &m, bool pTransposed)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pOut[r][c] = pTransposed ? m.Get(c, r) : m.Get(r, c);
}

/// The local rotation. With the rotation limits active and not confined to the limits, the
/// angles go through the node's rotation order between the inverse post-rotation and the
/// pre-rotation (R = Pᵀ·E·Q); otherwise they are plain Euler XYZ.
void LocalRotation(double pR[3][3], const KPqxNodeTransformCache &pCache, const KPqxVector4 &pAngles)
{
    KPqxMatrix lE;
    const bool lOrdered = pCache.mRotationLimits && (pCache.mRotationLimits->GetData()->mFlags & KPqxLimits::eActive) &&
                          !pCache.mRotationSpaceForLimitOnly;
    if (!lOrdered) {
        lE.SetEulerXYZ(pAngles);
        Take3(pR, lE, false);
        return;
    }
    KPqxRotationOrder(pCache.mRotationOrderCode).EulerToMatrix(pAngles.Buffer(), lE);
    Take3(pR, lE, false);
    double lScratch[3][3], lOther[3][3];
    if (pCache.mRotationFlags & KPqxNodeTransformCache::ePostRotationBit) {
        Take3(lOther, pCache.mPostRotation, true);
        Multiply3(lScratch, lOther, pR);
        std::memcpy(pR, lScratch, sizeof lScratch);
    }
    if (pCache.mRotationFlags & KPqxNodeTransformCache::ePreRotationBit) {
        Take3(lOther, pCache.mPreRotation, false);
        Multiply3(lScratch, pR, lOther);
        std::memcpy(pR, lScratch, sizeof lScratch);
    }
}

/// p = Ro + Rp + (So + (1 − s)∘Sp − Rp)·R, term by term as the cache's bits allow.
void PivotTerm(double pP[3], const KPqxNodeTransformCache &pCache, const double pR[3][3], const KPqxVector4 &s)
{
    const uint32_t lFlags = pCache.mFlags;
    pP[0] = pP[1] = pP[2] = 0.0;
    if (lFlags & KPqxNodeTransformCache::eScalingPivotBit)
        for (int i = 0; i < 3; ++i)
            pP[i] = (1.0 - s[i]) * pCache.mScalingPivot[i];
    if (lFlags & KPqxNodeTransformCache::eScalingOffsetBit)
        for (int i = 0; i < 3; ++i)
            pP[i] += pCache.mScalingOffset[i];
    const bool lPivot = lFlags & KPqxNodeTransformCache::eRotationPivotBit;
    if (lPivot || (lFlags & (KPqxNodeTransformCache::eScalingOffsetBit | KPqxNodeTransformCache::eScalingPivotBit))) {
        double q[3] = {pP[0], pP[1], pP[2]};
        if (lPivot)
            for (int i = 0; i < 3; ++i)
                q[i] -= pCache.mRotationPivot[i];
        for (int c = 0; c < 3; ++c)
            pP[c] = q[0] * pR[0][c] + q[1] * pR[1][c] + q[2] * pR[2][c];
        if (lPivot)
            for (int i = 0; i < 3; ++i)
                pP[i] += pCache.mRotationPivot[i];
    }
    if (lFlags & KPqxNodeTransformCache::eRotationOffsetBit)
        for (int i = 0; i < 3; ++i)
            pP[i] += pCache.mRotationOffset[i];
}

} // namespace

void KPqxAnimEvaluator::EvaluateLocal(KPqxNode &pNode, int pPivotSet, NodeRecord &pRecord)
{
    // The cache describes set 0 but for the time of an evaluation in set 1.
    const bool lDestination = pPivotSet == ePqxDestinationPivot;
    if (lDestination)
        pNode.UpdateTransformCache(ePqxDestinationPivot);
    KPqxNodeTransformCache &lCache = pNode.GetTransformCache();
    // The records the page look-ups find stay the same until a page changes its layout; the
    // values inside them are read each time.
    const KPqxPropertyValue **lRecords = pNode.mLocalValues;
    if (const uint64_t lLayout = KPqxGetPageLayout(); pNode.mLocalValueLayout != lLayout) {
        lRecords[0] = FindRecord(pNode.LclTranslation.GetHandle());
        lRecords[1] = FindRecord(pNode.LclRotation.GetHandle());
        lRecords[2] = FindRecord(pNode.LclScaling.GetHandle());
        lRecords[3] = FindRecord(pNode.InheritType.GetHandle());
        pNode.mLocalValueLayout = lLayout;
    }
    lCache.mInheritType = EPqxInheritType(ReadRecord<int>(lRecords[3], ePqxEnum));

    const KPqxNodeLimits &lLimits = pNode.GetLimits();
    KPqxVector4 &t = pRecord.mTranslation;
    KPqxVector4 &r = pRecord.mRotation;
    KPqxVector4 &s = pRecord.mScaling;
    t = ReadLocalVector(lRecords[0]);
    r = ReadLocalVector(lRecords[1]);
    s = ReadLocalVector(lRecords[2]);
    Clamp(t, lLimits.GetTranslationLimits(), pNode.TranslationActive);
    Clamp(r, lLimits.GetRotationLimits(), pNode.RotationActive);
    Clamp(s, lLimits.GetScalingLimits(), pNode.ScalingActive);

    double lR[3][3], p[3];
    LocalRotation(lR, lCache, r);
    PivotTerm(p, lCache, lR, s);
    // A point v goes to v·S·R + t.
    KPqxAffineMatrix &m = pRecord.mLocal;
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c)
            m.At(i, c) = s[i] * lR[i][c];
        m.At(i, 3) = 0.0;
        m.At(3, i) = t[i] + p[i];
    }
    m.At(3, 3) = 1.0;
    if (lDestination)
        pNode.UpdateTransformCache(ePqxSourcePivot);
}

} // namespace pqxsdk_2012_0
