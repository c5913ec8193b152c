// The derivatives of a curve's keys under each interpolation and tangent mode, their auto
// values, weights, velocities, Bezier control values and tangent descriptions.
#include "animation/KFCurve.h"

#include "animation/KFCurveSettings.h"
#include "animation/KFCurveTangentFunctions.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

/// The basic tangent modes the derivatives distinguish.
bool KFCurveIsAutoMode(uint32_t pMode)
{
    // The comparison is exact, so the mode must come without additional flags, and one that holds
    // both the auto and user bits matches neither test.
    return pMode == KA::eTangentAuto || pMode == (KA::eTangentAuto | KA::eTangentBreak);
}

bool KFCurveIsUserMode(uint32_t pMode)
{
    return pMode == KA::eTangentUser || pMode == (KA::eTangentUser | KA::eTangentBreak);
}

/// T, C, B of a TCB record: data 0, 1 and data word 2 as a float.
struct KFCurveTcb
{
    double mT, mC, mB;
};

KFCurveTcb KFCurveTcbOf(const KA &pAttribute)
{
    // The third word is read raw as a float because it holds the bias here, while
    // GetKeyRightWeight reads the same word as a weight.
    return {pAttribute.mData[0], pAttribute.mData[1], pAttribute.GetRawData(2)};
}

/// Both monotone bits, or the chord bit with a small auto value.
enum class KFCurveAutoRoute
{
    eMonotone,
    eChord,
    eMapping
};

// The order matters: both bits together win whatever the auto value is, and only then does the
// chord bit alone count. With the chord bit alone, 0.005 takes the chord slope and 0.5 goes
// through the mapping, as does the monotone bit alone.
KFCurveAutoRoute KFCurveAutoRouteOf(uint32_t pFlags, double pAuto)
{
    if ((pFlags & (KA::eTangentMonotone | KA::eTangentChord)) == (KA::eTangentMonotone | KA::eTangentChord))
        return KFCurveAutoRoute::eMonotone;
    if ((pFlags & KA::eTangentChord) && std::fabs(pAuto) < 0.01)
        return KFCurveAutoRoute::eChord;
    return KFCurveAutoRoute::eMapping;
}

} // namespace

bool KFCurve::IsKeyCubicAuto(int pIndex) const
{
    const KA *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute && lAttribute->GetInterpolation() == KA::eInterpolationCubic &&
           KFCurveIsAutoMode(lAttribute->GetTangentMode());
}

// Tells which sides of an auto key with the clamp bit are held flat because a neighbour has the
// same value to within 1e-4. For values 5, 5, 8 the middle key is flat on both sides, or on the
// left only if it is broken.
void KFCurve::IsKeyClamped(int pIndex, bool &pOutLeftFlat, bool &pOutRightFlat) const
{
    pOutLeftFlat = pOutRightFlat = false;
    const KA *lAttribute = GetKeyAttribute(pIndex);
    if (!lAttribute || (lAttribute->mFlags & (KA::eTangentAuto | KA::eTangentClamp)) != (KA::eTangentAuto | KA::eTangentClamp))
        return;
    const bool lBreak = (lAttribute->mFlags & KA::eTangentBreak) != 0;
    const float lValue = Slot(pIndex).mValue;
    const bool lCubicBefore = pIndex > 0 && GetKeyInterpolation(pIndex - 1) == KA::eInterpolationCubic;
    if (lCubicBefore && std::fabs(lValue - Slot(pIndex - 1).mValue) <= 1e-4f) {
        pOutLeftFlat = true;
        pOutRightFlat = !lBreak;
        return;
    }
    // Reached only when the key before did not match. The left side follows the right one only if
    // the tangent is unbroken and the segment before is cubic, as other segments ignore a clamp.
    if (pIndex + 1 < mKeyCount && std::fabs(lValue - Slot(pIndex + 1).mValue) <= 1e-4f) {
        pOutRightFlat = true;
        pOutLeftFlat = !lBreak && lCubicBefore;
    }
}

// The right side is governed by the key's own record, since a segment belongs to the key at its
// start. The last key has no segment after it and takes its left derivative; a single key gives 0.
float KFCurve::GetKeyRightDerivative(int pIndex) const
{
    if (!IsValidIndex(pIndex))
        return 0.0f;
    if (pIndex == mKeyCount - 1)
        return mKeyCount >= 2 ? GetKeyLeftDerivative(pIndex) : 0.0f;
    const KA &lAttribute = *Slot(pIndex).mAttribute;
    const int i = pIndex;
    switch (lAttribute.GetInterpolation()) {
    case KA::eInterpolationLinear:
        return float(KeySlope(i, i + 1));
    case KA::eInterpolationCubic:
        break;
    default:
        return 0.0f;
    }
    const uint32_t lMode = lAttribute.GetTangentMode();
    if (KFCurveIsAutoMode(lMode)) {
        bool lLeftFlat, lRightFlat;
        IsKeyClamped(i, lLeftFlat, lRightFlat);
        // Clamping is checked ahead of the auto routes, so a flat side is 0 even if the key stores
        // an auto value.
        if (lRightFlat)
            return 0.0f;
        const double lAuto = lAttribute.mData[0];
        switch (KFCurveAutoRouteOf(lAttribute.mFlags, lAuto)) {
        case KFCurveAutoRoute::eMonotone:
            return float(ComputeClampedAutoDerivative(*this, i));
        case KFCurveAutoRoute::eChord:
            // The first key has no key before it, so its chord shrinks to the slope of its own
            // segment.
            return float(KeySlope(i > 0 ? i - 1 : i, i + 1));
        case KFCurveAutoRoute::eMapping:
            return float(AutoParameterToRightDerivative(lAuto, *this, i));
        }
    }
    if (lMode == KA::eTangentTcb) {
        const KFCurveTcb lTcb = KFCurveTcbOf(lAttribute);
        // With only one segment there is nothing to average, so the factor 0.5 is absent. With all
        // parameters 0 and slopes 2 and 6, an inner key gets (2 + 6)·0.5 = 4, while a first key
        // whose segment has slope 6 gets 6.
        if (i == 0)
            return float((1.0 - lTcb.mB) * (1.0 - lTcb.mC) * (1.0 - lTcb.mT) * KeySlope(0, 1));
        return float(((1.0 + lTcb.mB) * (1.0 + lTcb.mC) * KeySlope(i - 1, i) +
                      (1.0 - lTcb.mB) * (1.0 - lTcb.mC) * KeySlope(i, i + 1)) *
                     (1.0 - lTcb.mT) * 0.5);
    }
    if (KFCurveIsUserMode(lMode))
        return lAttribute.mData[0];
    return 0.0f;
}

// The segment that ends at this key belongs to the key before, so that record's interpolation
// decides first, and its data word 1 holds this key's left value. Key 0 has no such record and
// takes its right derivative.
float KFCurve::GetKeyLeftDerivative(int pIndex) const
{
    if (!IsValidIndex(pIndex))
        return 0.0f;
    if (pIndex == 0)
        return mKeyCount >= 2 ? GetKeyRightDerivative(0) : 0.0f;
    const int i = pIndex;
    const bool lLast = i == mKeyCount - 1;
    const KA &lBefore = *Slot(i - 1).mAttribute;
    const KA &lOwn = *Slot(i).mAttribute;
    switch (lBefore.GetInterpolation()) {
    case KA::eInterpolationLinear:
        return float(KeySlope(i - 1, i));
    case KA::eInterpolationCubic:
        break;
    default:
        return 0.0f;
    }
    // The chord through the neighbours (key i itself for the last key).
    auto lChord = [&] { return float(KeySlope(i - 1, lLast ? i : i + 1)); };
    // The TCB left-side formula of a key with these parameters.
    auto lTcbLeft = [&](const KFCurveTcb &pTcb) {
        // The last key has no slope after it, so the incoming slope is used alone and without the
        // 0.5.
        if (lLast)
            return float((1.0 - pTcb.mC) * (1.0 + pTcb.mB) * KeySlope(i - 1, i) * (1.0 - pTcb.mT));
        // Continuity enters with the opposite sign to the right side. With slopes 2 and 6, C = 0.5
        // and T = B = 0, the left is (0.5·2 + 1.5·6)·0.5 = 5 and the right (1.5·2 + 0.5·6)·0.5 =
        // 3; at C = 0 they agree.
        return float(((1.0 - pTcb.mC) * (1.0 + pTcb.mB) * KeySlope(i - 1, i) +
                      (1.0 - pTcb.mB) * (1.0 + pTcb.mC) * KeySlope(i, i + 1)) *
                     (1.0 - pTcb.mT) * 0.5);
    };
    auto lAutoLeft = [&](uint32_t pFlags, double pAuto) {
        switch (KFCurveAutoRouteOf(pFlags, pAuto)) {
        case KFCurveAutoRoute::eMonotone:
            return float(ComputeClampedAutoDerivative(*this, i));
        case KFCurveAutoRoute::eChord:
            return lChord();
        case KFCurveAutoRoute::eMapping:
            break;
        }
        return float(AutoParameterToLeftDerivative(pAuto, *this, i));
    };
    const uint32_t lBeforeMode = lBefore.GetTangentMode();
    const bool lBeforeTcb = lBeforeMode == KA::eTangentTcb;
    const uint32_t lOwnInterpolation = lOwn.GetInterpolation();
    // A linear or constant key has no cubic tangent of its own, so the mode of the key before
    // decides how its left side is read.
    if (lOwnInterpolation == KA::eInterpolationLinear || lOwnInterpolation == KA::eInterpolationConstant) {
        if (KFCurveIsAutoMode(lBeforeMode))
            return lAutoLeft(lBefore.mFlags, lBefore.mData[1]);
        // The data word 1 of a TCB key is its continuity and must not be read as this key's left
        // slope. A linear key uses the slope of its own segment instead, and the other cases are
        // 0.
        if (lBeforeTcb)
            return lOwnInterpolation == KA::eInterpolationLinear && !lLast ? GetKeyRightDerivative(i) : 0.0f;
        if (KFCurveIsUserMode(lBeforeMode))
            return lBefore.mData[1];
        return 0.0f;
    }
    if (lOwnInterpolation != KA::eInterpolationCubic)
        return 0.0f;
    const uint32_t lMode = lOwn.GetTangentMode();
    if (KFCurveIsAutoMode(lMode)) {
        bool lLeftFlat, lRightFlat;
        IsKeyClamped(i, lLeftFlat, lRightFlat);
        if (lLeftFlat)
            return 0.0f;
        // The left auto value normally sits in the record before. When that record is TCB the word
        // is taken, so a substitute is used: 100 for a broken key, otherwise the key's own right
        // value negated, so 0.25 gives −0.25, or 0 on the last key.
        double lAuto = lBefore.mData[1];
        if (lBeforeTcb)
            lAuto = (lOwn.mFlags & KA::eTangentBreak) ? 100.0 : (!lLast ? -double(lOwn.mData[0]) : 0.0);
        return lAutoLeft(lOwn.mFlags, lAuto);
    }
    if (lMode == KA::eTangentTcb) {
        if (GetTcbContinuousTangents())
            return GetKeyRightDerivative(i);
        return lTcbLeft(KFCurveTcbOf(lOwn));
    }
    // An unbroken user key has one slope, so after a TCB key, where no left slope can be stored,
    // its own right derivative stands in.
    if (lMode == KA::eTangentUser) {
        if (lBeforeTcb)
            return !lLast ? lOwn.mData[0] : 0.0f;
        return lBefore.mData[1];
    }
    // A broken user key may not borrow its right slope, so after a TCB key the left side is
    // computed at this key from the parameters of the key before.
    if (lMode == (KA::eTangentUser | KA::eTangentBreak))
        return lBeforeTcb ? lTcbLeft(KFCurveTcbOf(lBefore)) : lBefore.mData[1];
    return 0.0f;
}

// A cubic auto key returns its stored value directly. For other keys, and for a side found flat
// when pClampAware is set, the value is worked back from the derivative, so it describes the slope
// really in effect.
float KFCurve::GetKeyRightAuto(int pIndex, bool pClampAware) const
{
    if (!IsValidIndex(pIndex))
        return 0.0f;
    if (IsKeyCubicAuto(pIndex)) {
        bool lLeftFlat = false, lRightFlat = false;
        if (pClampAware)
            IsKeyClamped(pIndex, lLeftFlat, lRightFlat);
        if (!lRightFlat)
            return Slot(pIndex).mAttribute->mData[0];
    } else if (pIndex == mKeyCount - 1) {
        return 0.0f;
    }
    return float(RightDerivativeToAutoParameter(GetKeyRightDerivative(pIndex), *this, pIndex));
}

// Mirrors GetKeyRightAuto through the record before. Constant and linear segments have fixed
// answers, 0 and 100, and key 0 can only offer its own data word 0.
float KFCurve::GetKeyLeftAuto(int pIndex, bool pClampAware) const
{
    if (!IsValidIndex(pIndex))
        return 0.0f;
    if (pIndex == 0)
        return IsKeyCubicAuto(0) ? Slot(0).mAttribute->mData[0] : 0.0f;
    const KA &lBefore = *Slot(pIndex - 1).mAttribute;
    if (lBefore.GetInterpolation() == KA::eInterpolationConstant)
        return 0.0f;
    if (lBefore.GetInterpolation() == KA::eInterpolationLinear)
        return 100.0f;
    if (IsKeyCubicAuto(pIndex)) {
        bool lLeftFlat = false, lRightFlat = false;
        if (pClampAware)
            IsKeyClamped(pIndex, lLeftFlat, lRightFlat);
        if (!lLeftFlat) {
            const KA &lOwn = *Slot(pIndex).mAttribute;
            // The same substitution as in GetKeyLeftDerivative: the word of a TCB key before is
            // its continuity, not an auto value.
            if (lBefore.GetTangentMode() != KA::eTangentTcb)
                return lBefore.mData[1];
            return (lOwn.mFlags & KA::eTangentBreak) ? 100.0f : -lOwn.mData[0];
        }
    }
    return float(LeftDerivativeToAutoParameter(GetKeyLeftDerivative(pIndex), *this, pIndex));
}

// The last key is never weighted on the right, whatever its flags say, because no segment follows
// it.
bool KFCurve::IsKeyRightWeighted(int pIndex) const
{
    const KA *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute && pIndex < mKeyCount - 1 && lAttribute->GetInterpolation() == KA::eInterpolationCubic &&
           (lAttribute->mFlags & 0xD00) != 0 && (lAttribute->mFlags & KA::eRightWeighted) != 0;
}

bool KFCurve::IsKeyRightVelocityActive(int pIndex) const
{
    const KA *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute && pIndex < mKeyCount - 1 && lAttribute->GetInterpolation() == KA::eInterpolationCubic &&
           (lAttribute->mFlags & 0xD00) != 0 && (lAttribute->mFlags & KA::eRightVelocity) != 0;
}

// The left flags are kept on the key before, so inserting or removing a key changes which record
// answers. Unlike the right side, only the flag is tested, not the interpolation or mode.
bool KFCurve::IsKeyLeftWeighted(int pIndex) const
{
    const KA *lBefore = IsValidIndex(pIndex) ? GetKeyAttribute(pIndex - 1) : nullptr;
    return lBefore && (lBefore->mFlags & KA::eNextLeftWeighted) != 0;
}

bool KFCurve::IsKeyLeftVelocityActive(int pIndex) const
{
    const KA *lBefore = IsValidIndex(pIndex) ? GetKeyAttribute(pIndex - 1) : nullptr;
    return lBefore && (lBefore->mFlags & KA::eNextLeftVelocity) != 0;
}

// One record serves its whole segment: words 2 and 4 are the right weight and velocity of its own
// key, words 3 and 5 the left ones of the next key. An inactive weight reads as cUnsetWeight, an
// inactive velocity as 0.
float KFCurve::GetKeyRightWeight(int pIndex) const
{
    return IsKeyRightWeighted(pIndex) ? Slot(pIndex).mAttribute->GetDataFloat(2) : KA::cUnsetWeight;
}

float KFCurve::GetKeyLeftWeight(int pIndex) const
{
    return IsKeyLeftWeighted(pIndex) ? Slot(pIndex - 1).mAttribute->GetDataFloat(3) : KA::cUnsetWeight;
}

float KFCurve::GetKeyRightVelocity(int pIndex) const
{
    return IsKeyRightVelocityActive(pIndex) ? Slot(pIndex).mAttribute->GetDataFloat(4) : 0.0f;
}

float KFCurve::GetKeyLeftVelocity(int pIndex) const
{
    return IsKeyLeftVelocityActive(pIndex) ? Slot(pIndex - 1).mAttribute->GetDataFloat(5) : 0.0f;
}

// The control value lies a third of the segment along the tangent, whatever the weights are. With
// value 10, derivative 6 and a segment of 0.5 seconds it is 10 + 6·0.5/3 = 11. A key with no
// segment after it gives its own value.
float KFCurve::GetKeyRightBezierValue(int pIndex) const
{
    if (!IsValidIndex(pIndex))
        return 0.0f;
    const float lValue = Slot(pIndex).mValue;
    if (mKeyCount == 1 || pIndex == mKeyCount - 1)
        return lValue;
    switch (GetKeyInterpolation(pIndex)) {
    case KA::eInterpolationConstant:
        return lValue;
    case KA::eInterpolationLinear:
    case KA::eInterpolationCubic:
        return float(lValue + GetKeyRightDerivative(pIndex) * KeySeconds(pIndex, pIndex + 1) / 3.0);
    default:
        return 0.0f;
    }
}

// Steps back from the key along its left derivative, with the interpolation taken from the key
// before, which owns the segment. With the same numbers the result is 10 − 1 = 9.
float KFCurve::GetKeyLeftBezierValue(int pIndex) const
{
    if (!IsValidIndex(pIndex))
        return 0.0f;
    if (mKeyCount == 1 || pIndex == 0)
        return Slot(0).mValue;
    const float lValue = Slot(pIndex).mValue;
    switch (GetKeyInterpolation(pIndex - 1)) {
    case KA::eInterpolationConstant:
        return lValue;
    case KA::eInterpolationLinear:
    case KA::eInterpolationCubic:
        return float(lValue - GetKeyLeftDerivative(pIndex) * KeySeconds(pIndex - 1, pIndex) / 3.0);
    default:
        return 0.0f;
    }
}

KFCurveTangentInfo KFCurve::KeyTangentInfo(int pIndex, bool pLeft) const
{
    KFCurveTangentInfo lInfo;
    if (!IsValidIndex(pIndex))
        return lInfo;
    lInfo.mDerivative = pLeft ? GetKeyLeftDerivative(pIndex) : GetKeyRightDerivative(pIndex);
    lInfo.mWeight = pLeft ? GetKeyLeftWeight(pIndex) : GetKeyRightWeight(pIndex);
    lInfo.mWeighted = pLeft ? IsKeyLeftWeighted(pIndex) : IsKeyRightWeighted(pIndex);
    lInfo.mVelocity = pLeft ? GetKeyLeftVelocity(pIndex) : GetKeyRightVelocity(pIndex);
    lInfo.mVelocityActive = pLeft ? IsKeyLeftVelocityActive(pIndex) : IsKeyRightVelocityActive(pIndex);
    // Clamping is left out on purpose of the auto value: a clamped auto key reports its stored
    // value even while mDerivative is 0, so writing the description back can keep that value.
    lInfo.mAuto = pLeft ? GetKeyLeftAuto(pIndex, false) : GetKeyRightAuto(pIndex, false);
    return lInfo;
}

KFCurveTangentInfo KFCurve::GetKeyRightTangentInfo(int pIndex) const
{
    return KeyTangentInfo(pIndex, false);
}

KFCurveTangentInfo KFCurve::GetKeyLeftTangentInfo(int pIndex) const
{
    return KeyTangentInfo(pIndex, true);
}

} // namespace pqxsdk_2012_0
