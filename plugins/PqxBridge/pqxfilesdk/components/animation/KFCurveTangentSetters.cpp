// Setting the tangents of a curve's keys: derivatives, auto values, Bezier control values,
// weights, velocities and whole side descriptions, each stored in the form the key's mode reads.
// The left side of key i lives in key i − 1's record.
#include "animation/KFCurve.h"

#include "animation/KFCurveTangentFunctions.h"

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

bool KFCurveSetterIsCubic(const KA &pAttribute)
{
    return pAttribute.GetInterpolation() == KA::eInterpolationCubic;
}

// The mode must match exactly, with break as the one bit allowed beside auto. Tests of the bare
// eTangentAuto or eTangentUser flag further down can accept more keys than this.
bool KFCurveSetterIsAuto(const KA &pAttribute)
{
    const uint32_t lMode = pAttribute.GetTangentMode();
    return lMode == KA::eTangentAuto || lMode == (KA::eTangentAuto | KA::eTangentBreak);
}

bool KFCurveSetterIsUser(const KA &pAttribute)
{
    const uint32_t lMode = pAttribute.GetTangentMode();
    return lMode == KA::eTangentUser || lMode == (KA::eTangentUser | KA::eTangentBreak);
}

bool KFCurveSetterIsTcb(const KA &pAttribute)
{
    return pAttribute.GetTangentMode() == KA::eTangentTcb;
}

} // namespace

// The last key has no segment on its right, so it is refused. An auto key gets the slope converted
// to its auto parameter, a user key gets the slope itself, and a cubic key in another mode keeps
// its data.
void KFCurve::SetKeyRightDerivative(int pIndex, float pDerivative)
{
    if (!IsValidIndex(pIndex) || pIndex == mKeyCount - 1)
        return;
    const KA &lKey = *Slot(pIndex).mAttribute;
    if (!KFCurveSetterIsCubic(lKey))
        return;
    InvalidateCache();
    if (KFCurveSetterIsAuto(lKey))
        SetKeyDataFloat(pIndex, 0, float(RightDerivativeToAutoParameter(pDerivative, *this, pIndex)));
    else if (KFCurveSetterIsUser(lKey))
        SetKeyDataFloat(pIndex, 0, pDerivative);
}

void KFCurve::SetKeyLeftDerivative(int pIndex, float pDerivative)
{
    // An index equal to the key count is allowed and writes to the last key's record. No key
    // stands there, so lOwn is null and the number is stored as given, without a conversion.
    if (pIndex < 1 || pIndex > mKeyCount)
        return;
    const KA &lBefore = *Slot(pIndex - 1).mAttribute;
    const KA *lOwn = pIndex < mKeyCount ? Slot(pIndex).mAttribute : nullptr;
    const bool lOwnCubic = lOwn && KFCurveSetterIsCubic(*lOwn);
    const bool lOwnCubicUser = lOwnCubic && (lOwn->mFlags & KA::eTangentUser);
    InvalidateCache();
    auto lAutoValue = [&] { return float(LeftDerivativeToAutoParameter(pDerivative, *this, pIndex)); };
    // The previous key's record is written, but both keys decide the form. When this key is not
    // cubic, a cubic auto key before it stores the auto parameter, while a cubic user key before
    // it stores the slope.
    if (!KFCurveSetterIsCubic(lBefore))
        SetKeyDataFloat(pIndex - 1, 1, pDerivative);
    else if (KFCurveSetterIsAuto(lBefore))
        SetKeyDataFloat(pIndex - 1, 1, !lOwn || lOwnCubicUser ? pDerivative : lAutoValue());
    else if (KFCurveSetterIsUser(lBefore))
        SetKeyDataFloat(pIndex - 1, 1, !lOwn || !lOwnCubic || lOwnCubicUser ? pDerivative : lAutoValue());
    // A user key without break keeps one slope on both sides, so the right side follows the left.
    // With the break bit the mode differs and the right side stays.
    if (lOwnCubic && lOwn->GetTangentMode() == KA::eTangentUser)
        SetKeyRightDerivative(pIndex, pDerivative);
}

// Unlike the derivative setter, this accepts the last key when it is auto. A user key needs the
// segment after it to turn the parameter into a slope, so at the end nothing is stored.
void KFCurve::SetKeyRightAuto(int pIndex, float pAuto)
{
    if (!IsValidIndex(pIndex))
        return;
    const KA &lKey = *Slot(pIndex).mAttribute;
    if (!KFCurveSetterIsCubic(lKey))
        return;
    InvalidateCache();
    if (KFCurveSetterIsAuto(lKey))
        SetKeyDataFloat(pIndex, 0, pAuto);
    else if (KFCurveSetterIsUser(lKey) && pIndex < mKeyCount - 1)
        SetKeyDataFloat(pIndex, 0, float(AutoParameterToRightDerivative(pAuto, *this, pIndex)));
}

void KFCurve::SetKeyLeftAuto(int pIndex, float pAuto)
{
    if (pIndex < 1 || pIndex > mKeyCount)
        return;
    const KA &lBefore = *Slot(pIndex - 1).mAttribute;
    const KA *lOwn = pIndex < mKeyCount ? Slot(pIndex).mAttribute : nullptr;
    const bool lOwnCubic = lOwn && KFCurveSetterIsCubic(*lOwn);
    const bool lOwnAutoBit = lOwn && (lOwn->mFlags & KA::eTangentAuto);
    InvalidateCache();
    auto lDerivative = [&] { return float(AutoParameterToLeftDerivative(pAuto, *this, pIndex)); };
    if (!KFCurveSetterIsCubic(lBefore))
        SetKeyDataFloat(pIndex - 1, 1, pAuto);
    else if (KFCurveSetterIsAuto(lBefore))
        SetKeyDataFloat(pIndex - 1, 1, !lOwn || !lOwnCubic || lOwnAutoBit ? pAuto : lDerivative());
    else if (KFCurveSetterIsUser(lBefore))
        SetKeyDataFloat(pIndex - 1, 1, !lOwn || lOwnAutoBit ? pAuto : lDerivative());
    if (lOwnCubic && lOwn->GetTangentMode() == KA::eTangentUser)
        SetKeyRightAuto(pIndex, pAuto);
}

// Only in user mode is the stored number a slope that an offset can be added to; in auto mode it
// is a parameter, so the key is left alone.
void KFCurve::OffsetKeyRightDerivative(int pIndex, float pOffset)
{
    const KA *lKey = GetKeyAttribute(pIndex);
    if (!lKey || !KFCurveSetterIsCubic(*lKey) || !KFCurveSetterIsUser(*lKey))
        return;
    InvalidateCache();
    SetKeyDataFloat(pIndex, 0, lKey->mData[0] + pOffset);
}

void KFCurve::OffsetKeyLeftDerivative(int pIndex, float pOffset)
{
    const KA *lKey = GetKeyAttribute(pIndex);
    if (!lKey || pIndex < 1 || !KFCurveSetterIsCubic(*lKey) || !KFCurveSetterIsUser(*lKey))
        return;
    const KA &lBefore = *Slot(pIndex - 1).mAttribute;
    InvalidateCache();
    SetKeyDataFloat(pIndex - 1, 1, lBefore.mData[1] + pOffset);
}

void KFCurve::SetKeyRightBezierValue(int pIndex, float pValue)
{
    if (!IsValidIndex(pIndex) || pIndex == mKeyCount - 1)
        return;
    SetKeyRightDerivative(pIndex, float((pValue - Slot(pIndex).mValue) / KeySeconds(pIndex, pIndex + 1) * 3.0));
}

void KFCurve::SetKeyLeftBezierValue(int pIndex, float pValue)
{
    if (!IsValidIndex(pIndex) || pIndex == 0)
        return;
    SetKeyLeftDerivative(pIndex, float((Slot(pIndex).mValue - pValue) / KeySeconds(pIndex - 1, pIndex) * 3.0));
}

void KFCurve::ScaleKeyUserTangents(int pIndex, float pFactor)
{
    const KA *lKey = GetKeyAttribute(pIndex);
    if (!lKey || !(lKey->mFlags & (KA::eTangentUser | KA::eTangentBreak)))
        return;
    // Both slopes are read before either is written: on a user key without break, setting the left
    // slope overwrites the right one. The right slope is written last for the same reason.
    const float lRight = GetKeyRightDerivative(pIndex);
    const float lLeft = GetKeyLeftDerivative(pIndex);
    SetKeyLeftDerivative(pIndex, lLeft * pFactor);
    SetKeyRightDerivative(pIndex, lRight * pFactor);
}

bool KFCurve::ScaleKeyTangents(int pIndex, float pFactor)
{
    const KA *lKey = GetKeyAttribute(pIndex);
    if (pFactor == 1.0f || !lKey || !KFCurveSetterIsCubic(*lKey))
        return true;
    // The record holds this key's right slope and the next key's left slope, so the next key's
    // mode counts as well. With this key auto and the next one user, a factor of 2 doubles only
    // mData[1].
    const KA *lNext = GetKeyAttribute(pIndex + 1);
    const bool lOwnUser = KFCurveSetterIsUser(*lKey);
    const bool lNextUser = lNext && KFCurveSetterIsUser(*lNext);
    if (!lOwnUser && !lNextUser)
        return true;
    // Data is changed in place here, not through SetKeyDataFloat, so the event is sent by hand. A
    // call touches one record only, so a loop over all keys scales no number twice.
    if (KA *lOwn = MakeKeyAttributeUnique(pIndex)) {
        InvalidateCache();
        if (lOwnUser)
            lOwn->mData[0] *= pFactor;
        lOwn->mData[1] *= pFactor;
        Notify(KFCurveEvent::eAttributeChanged, pIndex);
    }
    return true;
}

// Gives the index of the record that holds the side, or -1 when there is none to write: for key 3
// the left side gives 2 and the right side 3. The cubic test is made on that record's key, not on
// the key asked about.
int KFCurve::SideOwner(int pIndex, bool pLeft, bool pRefuseTcb) const
{
    // The right side is the key's own; the left side lives in the previous key's record.
    const int lOwner = pLeft ? pIndex - 1 : pIndex;
    const bool lInRange = pLeft ? pIndex > 0 && IsValidIndex(pIndex) : IsValidIndex(pIndex) && pIndex < mKeyCount - 1;
    if (!lInRange)
        return -1;
    const KA &lAttribute = *Slot(lOwner).mAttribute;
    if (!KFCurveSetterIsCubic(lAttribute) || (pRefuseTcb && KFCurveSetterIsTcb(lAttribute)))
        return -1;
    return lOwner;
}

// One record has flags for the sides of two keys, so right and left need different bits for the
// same property. TCB keys are let through here.
void KFCurve::SetSideBit(int pIndex, bool pLeft, uint32_t pRightBit, uint32_t pLeftBit, bool pOn)
{
    const int lOwner = SideOwner(pIndex, pLeft, false);
    if (lOwner < 0)
        return;
    InvalidateCache();
    const uint32_t lBit = pLeft ? pLeftBit : pRightBit;
    const KA &lHeld = *Slot(lOwner).mAttribute;
    StoreKeyFlags(lOwner, pOn ? lHeld.mFlags | lBit : lHeld.mFlags & ~lBit);
}

void KFCurve::SetKeyRightWeighted(int pIndex, bool pOn)
{
    SetSideBit(pIndex, false, KA::eRightWeighted, KA::eNextLeftWeighted, pOn);
}

void KFCurve::SetKeyLeftWeighted(int pIndex, bool pOn)
{
    SetSideBit(pIndex, true, KA::eRightWeighted, KA::eNextLeftWeighted, pOn);
}

void KFCurve::SetKeyRightVelocityActive(int pIndex, bool pOn)
{
    SetSideBit(pIndex, false, KA::eRightVelocity, KA::eNextLeftVelocity, pOn);
}

void KFCurve::SetKeyLeftVelocityActive(int pIndex, bool pOn)
{
    SetSideBit(pIndex, true, KA::eRightVelocity, KA::eNextLeftVelocity, pOn);
}

void KFCurve::StoreSideWeight(int pIndex, bool pLeft, float pWeight, bool pAdjustSlope)
{
    // A TCB key keeps its bias where the weights would go.
    const int lOwner = SideOwner(pIndex, pLeft, true);
    if (lOwner < 0)
        return;
    InvalidateCache();
    const int lData = pLeft ? 3 : 2;
    KA lWanted = *Slot(lOwner).mAttribute;
    // Storing a weight also turns the side's weighted flag on. Flag and weight go into a copy that
    // is stored in one call.
    lWanted.mFlags |= pLeft ? KA::eNextLeftWeighted : KA::eRightWeighted;
    if (pAdjustSlope)
        lWanted.SetWeight(lData, pWeight);
    else
        lWanted.SetDataFloat(lData, pWeight);
    StoreKeyDescription(lOwner, lWanted);
}

void KFCurve::SetKeyRightWeight(int pIndex, float pWeight, bool pAdjustSlope)
{
    StoreSideWeight(pIndex, false, pWeight, pAdjustSlope);
}

void KFCurve::SetKeyLeftWeight(int pIndex, float pWeight, bool pAdjustSlope)
{
    StoreSideWeight(pIndex, true, pWeight, pAdjustSlope);
}

// Unlike a weight, a velocity does not switch its flag on here; SetKeyRightVelocityActive does
// that.
void KFCurve::SetKeyRightVelocity(int pIndex, float pVelocity)
{
    const int lOwner = SideOwner(pIndex, false, true);
    if (lOwner >= 0) {
        InvalidateCache();
        SetKeyDataFloat(lOwner, 4, pVelocity);
    }
}

void KFCurve::SetKeyLeftVelocity(int pIndex, float pVelocity)
{
    const int lOwner = SideOwner(pIndex, true, true);
    if (lOwner >= 0) {
        InvalidateCache();
        SetKeyDataFloat(lOwner, 5, pVelocity);
    }
}

void KFCurve::SetKeyRightTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pUseDerivative)
{
    const KA *lKey = GetKeyAttribute(pIndex);
    if (!lKey || KFCurveSetterIsTcb(*lKey))
        return;
    InvalidateCache();
    if (pIndex == mKeyCount - 1) {
        if (KFCurveSetterIsCubic(*lKey) && KFCurveSetterIsAuto(*lKey))
            SetKeyDataFloat(pIndex, 0, pInfo.mAuto);
        return;
    }
    // The weight goes first because storing it raises the weighted flag; the next call then sets
    // the flag as pInfo says. In the other order, an mWeighted of false would be lost.
    SetKeyRightWeight(pIndex, pInfo.mWeight);
    SetKeyRightWeighted(pIndex, pInfo.mWeighted);
    SetKeyRightVelocity(pIndex, pInfo.mVelocity);
    SetKeyRightVelocityActive(pIndex, pInfo.mVelocityActive);
    // The setters above may have given the slot another attribute, so the pointer is fetched again
    // before its flags are read.
    lKey = Slot(pIndex).mAttribute;
    if (pUseDerivative || !KFCurveSetterIsCubic(*lKey) || !(lKey->mFlags & KA::eTangentAuto))
        SetKeyRightDerivative(pIndex, pInfo.mDerivative);
    else
        SetKeyRightAuto(pIndex, pInfo.mAuto);
}

void KFCurve::SetKeyLeftTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pUseDerivative)
{
    if (pIndex <= 0 || pIndex >= mKeyCount || KFCurveSetterIsTcb(*Slot(pIndex).mAttribute))
        return;
    InvalidateCache();
    SetKeyLeftWeight(pIndex, pInfo.mWeight);
    SetKeyLeftWeighted(pIndex, pInfo.mWeighted);
    SetKeyLeftVelocity(pIndex, pInfo.mVelocity);
    SetKeyLeftVelocityActive(pIndex, pInfo.mVelocityActive);
    const KA &lOwn = *Slot(pIndex).mAttribute;
    const KA &lBefore = *Slot(pIndex - 1).mAttribute;
    // A cubic key decides by its own auto bit; for any other key the previous one decides, if it
    // is cubic. The setter chosen then converts the number to the form the record needs.
    const bool lAutoSide = KFCurveSetterIsCubic(lOwn) ? (lOwn.mFlags & KA::eTangentAuto) != 0
                                                      : KFCurveSetterIsCubic(lBefore) &&
                                                            (lBefore.mFlags & KA::eTangentAuto) != 0;
    if (!pUseDerivative && lAutoSide)
        SetKeyLeftAuto(pIndex, pInfo.mAuto);
    else
        SetKeyLeftDerivative(pIndex, pInfo.mDerivative);
}

} // namespace pqxsdk_2012_0
