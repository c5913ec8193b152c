// The node's pivot sets: getters, the write rule of the setters and the transform cache.
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

// An out-of-range set reads the shared defaults, so the getters built on this need no range check
// of their own. The result may be that shared record rather than one of the node's own
// (ReadsDefaults compares its address with GetDefault() to find out), so treat it as read-only and
// go through PivotToWrite to store.
const KPqxNodePivot &KPqxNode::PivotOf(int pPivotSet) const
{
    return IsPivotSet(pPivotSet) ? mTransformData->GetPivot(pPivotSet) : KPqxNodePivot::GetDefault();
}

// Returns the record to store into, or null when there is nothing to store or no record can be
// made. The set indexes arrays here without a check, so callers test IsPivotSet first. For
// example, ePqxEulerXYZ given to a fresh set makes no record, while another order makes one. From
// then on ePqxEulerXYZ is stored like any other value.
KPqxNodePivot *KPqxNode::PivotToWrite(EPqxPivotSet pPivotSet, bool pIsDefault)
{
    KPqxNodeTransformData &lData = *mTransformData;
    // Both conditions are needed: once a set has been written, dropping a default value would
    // leave the earlier value in its record.
    if (lData.mUntouched[pPivotSet] && pIsDefault)
        return nullptr;
    // A set whose record cannot be made stays untouched and keeps reading the defaults.
    KPqxNodePivot *lPivot = lData.MakePivot(pPivotSet);
    if (!lPivot)
        return nullptr;
    lData.mUntouched[pPivotSet] = false;
    // SetPivotState may have run before this record existed, when it could reach only the array,
    // so the state is carried over on each write.
    lPivot->mPivotState = lData.mPivotState[pPivotSet];
    return lPivot;
}

// ----- states -----

void KPqxNode::SetPivotState(EPqxPivotSet pPivotSet, int pState)
{
    // ePqxPivotReference is not accepted as a state here; GetPivotState answers it for a set that
    // is out of range.
    if (!IsPivotSet(pPivotSet) || pState == ePqxPivotReference)
        return;
    mTransformData->mPivotState[pPivotSet] = EPqxPivotState(pState);
    // Without a record the array alone keeps the state, and PivotToWrite copies it when a record
    // is made. Setting a state therefore neither makes a record nor marks the set as touched.
    if (KPqxNodePivot *lPivot = mTransformData->mPivots[pPivotSet])
        lPivot->mPivotState = EPqxPivotState(pState);
}

int KPqxNode::GetPivotState(EPqxPivotSet pPivotSet) const
{
    return IsPivotSet(pPivotSet) ? mTransformData->mPivotState[pPivotSet] : ePqxPivotReference;
}

void KPqxNode::GetPivotState(EPqxPivotSet pPivotSet, EPqxPivotState &pState) const
{
    pState = EPqxPivotState(GetPivotState(pPivotSet));
}

// ----- getters -----

void KPqxNode::GetRotationOrder(EPqxPivotSet pPivotSet, EPqxRotationOrder &pOrder) const
{
    pOrder = PivotOf(pPivotSet).mRotationOrder;
}

bool KPqxNode::GetRotationSpaceForLimitOnly(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).mRotationSpaceForLimitOnly;
}

EPqxQuaternionInterpolation KPqxNode::GetQuaternionInterpolation(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).mQuaternionInterpolation;
}

bool KPqxNode::GetUseQuaternionForInterpolation(EPqxPivotSet pPivotSet) const
{
    // Each mode other than off counts, not just the classic one that
    // SetUseQuaternionForInterpolation stores.
    return GetQuaternionInterpolation(pPivotSet) != ePqxQuatInterpOff;
}

// The reference leads into the set's record or into the shared defaults. One taken while the set
// is untouched does not follow a later write, which goes to a new record, so ask again after a
// setter. The same holds for the other getters that return a reference.
const KPqxVector4 &KPqxNode::GetRotationOffset(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::eRotationOffset);
}

const KPqxVector4 &KPqxNode::GetRotationPivot(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::eRotationPivot);
}

const KPqxVector4 &KPqxNode::GetPreRotation(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::ePreRotation);
}

const KPqxVector4 &KPqxNode::GetPostRotation(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::ePostRotation);
}

const KPqxVector4 &KPqxNode::GetScalingOffset(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::eScalingOffset);
}

const KPqxVector4 &KPqxNode::GetScalingPivot(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::eScalingPivot);
}

// The geometric getters return a copy, so their result stays as it was when a setter runs later.
KPqxVector4 KPqxNode::GetGeometricTranslation(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::eGeometricTranslation);
}

KPqxVector4 KPqxNode::GetGeometricRotation(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::eGeometricRotation);
}

KPqxVector4 KPqxNode::GetGeometricScaling(EPqxPivotSet pPivotSet) const
{
    return PivotOf(pPivotSet).GetVector(KPqxNodePivot::eGeometricScaling);
}

// ----- setters -----

void KPqxNode::SetPivotVector(EPqxPivotSet pPivotSet, int pSlot, const KPqxVector4 &pValue)
{
    if (!IsPivotSet(pPivotSet) || pSlot < 0 || pSlot >= KPqxNodePivot::eVectorCount)
        return;
    const KPqxVector4 &lDefault = KPqxNodePivot::GetDefaultVector(pSlot);
    // Only the first three components decide, and they are compared exactly: a value that differs
    // from the default in its fourth component alone still counts as the default and makes no
    // record in an untouched set.
    const bool lIsDefault = pValue[0] == lDefault[0] && pValue[1] == lDefault[1] && pValue[2] == lDefault[2];
    if (KPqxNodePivot *lPivot = PivotToWrite(pPivotSet, lIsDefault))
        lPivot->SetVector(pSlot, pValue);
    // A result the evaluator keeps is out of date.
    IncrementChangeCount(0);
    // The transform cache follows the source set only; a write to the destination set ends here.
    if (pPivotSet != ePqxSourcePivot)
        return;
    KPqxNodeTransformCache &lCache = mTransformData->mCache;
    // Read back through PivotOf instead of using pValue, because PivotToWrite may have returned
    // null. The cache then gets what the getters would answer, be it the record or the defaults.
    const KPqxVector4 &lStored = PivotOf(pPivotSet).GetVector(pSlot);
    switch (pSlot) {
    case KPqxNodePivot::eRotationOffset:
        lCache.SetRotationOffset(lStored);
        break;
    case KPqxNodePivot::eRotationPivot:
        lCache.SetRotationPivot(lStored);
        break;
    case KPqxNodePivot::ePreRotation:
        lCache.SetPreRotation(lStored);
        break;
    case KPqxNodePivot::ePostRotation:
        lCache.SetPostRotation(lStored);
        break;
    case KPqxNodePivot::eScalingOffset:
        lCache.SetScalingOffset(lStored);
        break;
    case KPqxNodePivot::eScalingPivot:
        lCache.SetScalingPivot(lStored);
        break;
    default:
        // The geometric transform is not the node's own.
        break;
    }
}

void KPqxNode::SetRotationOffset(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::eRotationOffset, pValue);
}

void KPqxNode::SetRotationPivot(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::eRotationPivot, pValue);
}

void KPqxNode::SetPreRotation(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::ePreRotation, pValue);
}

void KPqxNode::SetPostRotation(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::ePostRotation, pValue);
}

void KPqxNode::SetScalingOffset(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::eScalingOffset, pValue);
}

void KPqxNode::SetScalingPivot(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::eScalingPivot, pValue);
}

void KPqxNode::SetGeometricTranslation(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::eGeometricTranslation, pValue);
}

void KPqxNode::SetGeometricRotation(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::eGeometricRotation, pValue);
}

void KPqxNode::SetGeometricScaling(EPqxPivotSet pPivotSet, KPqxVector4 pValue)
{
    SetPivotVector(pPivotSet, KPqxNodePivot::eGeometricScaling, pValue);
}

void KPqxNode::SetRotationOrder(EPqxPivotSet pPivotSet, EPqxRotationOrder pOrder)
{
    if (!IsPivotSet(pPivotSet))
        return;
    // The order counts as the default only when it is ePqxEulerXYZ, the same order that the
    // property default 0 is labelled with.
    if (KPqxNodePivot *lPivot = PivotToWrite(pPivotSet, pOrder == ePqxEulerXYZ))
        lPivot->mRotationOrder = pOrder;
    IncrementChangeCount(0);
    if (pPivotSet == ePqxSourcePivot)
        mTransformData->mCache.SetRotationOrder(pOrder);
}

void KPqxNode::SetRotationSpaceForLimitOnly(EPqxPivotSet pPivotSet, bool pSpaceForLimitOnly)
{
    if (!IsPivotSet(pPivotSet))
        return;
    // Passing false means that even storing false makes a record and marks the set as touched.
    // CopyPivotSet tests for this before it calls.
    if (KPqxNodePivot *lPivot = PivotToWrite(pPivotSet, false))
        lPivot->mRotationSpaceForLimitOnly = pSpaceForLimitOnly;
    IncrementChangeCount(0);
    if (pPivotSet == ePqxSourcePivot)
        mTransformData->mCache.mRotationSpaceForLimitOnly = PivotOf(pPivotSet).mRotationSpaceForLimitOnly;
}

void KPqxNode::SetQuaternionInterpolation(EPqxPivotSet pPivotSet, EPqxQuaternionInterpolation pMode)
{
    if (!IsPivotSet(pPivotSet))
        return;
    // For the source set the mirroring property is written along with the pivot, and before it.
    // The other pivot setters here leave their properties to UpdatePropertiesFromPivotsAndLimits.
    if (pPivotSet == ePqxSourcePivot)
        QuaternionInterpolate.Set(int(pMode));
    if (KPqxNodePivot *lPivot = PivotToWrite(pPivotSet, pMode == ePqxQuatInterpOff))
        lPivot->mQuaternionInterpolation = pMode;
}

void KPqxNode::SetUseQuaternionForInterpolation(EPqxPivotSet pPivotSet, bool pUseQuaternion)
{
    if (!IsPivotSet(pPivotSet))
        return;
    // The flag can select only off or classic, so passing true replaces any other mode the set
    // held. The QuaternionInterpolate property is not written here.
    const EPqxQuaternionInterpolation lMode = pUseQuaternion ? ePqxQuatInterpClassic : ePqxQuatInterpOff;
    if (KPqxNodePivot *lPivot = PivotToWrite(pPivotSet, lMode == ePqxQuatInterpOff))
        lPivot->mQuaternionInterpolation = lMode;
}

// ----- cache and reset -----

void KPqxNode::UpdateTransformCache(EPqxPivotSet pPivotSet)
{
    // There is one cache per node, so filling it from the destination set replaces what the source
    // set's setters put there.
    if (IsPivotSet(pPivotSet))
        mTransformData->mCache.SetFromPivot(PivotOf(pPivotSet));
}

void KPqxNode::ResetTransformData()
{
    mTransformData->Reset();
    IncrementChangeCount(0);
}

// Copies through the setters, so the cache, the change count and the untouched rule are kept as
// for single writes: default values copied into an untouched set make no record. The pivot state
// and the limits are not copied.
void KPqxNode::CopyPivotSet(EPqxPivotSet pPivotSet, const KPqxNode &pOther)
{
    const KPqxNodePivot &lSource = pOther.PivotOf(pPivotSet);
    for (int lSlot : {KPqxNodePivot::eRotationOffset, KPqxNodePivot::eRotationPivot, KPqxNodePivot::ePreRotation,
                      KPqxNodePivot::ePostRotation, KPqxNodePivot::eScalingPivot})
        SetPivotVector(pPivotSet, lSlot, lSource.GetVector(lSlot));
    SetQuaternionInterpolation(pPivotSet, lSource.mQuaternionInterpolation);
    // The rest of the set too, so that the copy evaluates like the other node at once.
    for (int lSlot : {KPqxNodePivot::eScalingOffset, KPqxNodePivot::eGeometricTranslation,
                      KPqxNodePivot::eGeometricRotation, KPqxNodePivot::eGeometricScaling})
        SetPivotVector(pPivotSet, lSlot, lSource.GetVector(lSlot));
    SetRotationOrder(pPivotSet, lSource.mRotationOrder);
    // An untouched set already reads the default, so a false flag is skipped to avoid making a
    // record for it. A set that is touched, perhaps by the copies above, may hold true and needs
    // the false written.
    if (lSource.mRotationSpaceForLimitOnly || !mTransformData->mUntouched[pPivotSet])
        SetRotationSpaceForLimitOnly(pPivotSet, lSource.mRotationSpaceForLimitOnly);
}

} // namespace pqxsdk_2012_0
