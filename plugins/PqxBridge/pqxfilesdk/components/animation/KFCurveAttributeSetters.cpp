// The attribute setters the animation curve objects forward to: interpolation, constant mode and
// break. Each gives the key a record of its own first and notifies the attribute change.
#include "animation/KFCurve.h"

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

constexpr uint32_t kSetterConstantNext = 0x100;

} // namespace

void KFCurve::SetKeyInterpolation(int pIndex, uint32_t pInterpolation)
{
    const KA *lCurrent = GetKeyAttribute(pIndex);
    if (!lCurrent || lCurrent->GetInterpolation() == (pInterpolation & KA::eInterpolationMask))
        return;
    KA *lOwn = MakeKeyAttributeUnique(pIndex);
    if (!lOwn)
        return;
    // Becoming cubic resets the weights and velocities; `SetInterpolation` does exactly that.
    lOwn->SetInterpolation(pInterpolation & KA::eInterpolationMask);
    Notify(KFCurveEvent::eAttributeChanged, pIndex);
}

void KFCurve::SetKeyConstantMode(int pIndex, uint32_t pMode)
{
    const KA *lCurrent = GetKeyAttribute(pIndex);
    if (!lCurrent || (lCurrent->mFlags & kSetterConstantNext) == (pMode & kSetterConstantNext))
        return;
    KA *lOwn = MakeKeyAttributeUnique(pIndex);
    if (!lOwn)
        return;
    lOwn->mFlags = (lOwn->mFlags & ~kSetterConstantNext) | (pMode & kSetterConstantNext);
    Notify(KFCurveEvent::eAttributeChanged, pIndex);
}

void KFCurve::SetKeyBreak(int pIndex, bool pBreak)
{
    const KA *lCurrent = GetKeyAttribute(pIndex);
    if (!lCurrent || ((lCurrent->mFlags & KA::eTangentBreak) != 0) == pBreak)
        return;
    KA *lOwn = MakeKeyAttributeUnique(pIndex);
    if (!lOwn)
        return;
    lOwn->mFlags = pBreak ? lOwn->mFlags | KA::eTangentBreak : lOwn->mFlags & ~KA::eTangentBreak;
    Notify(KFCurveEvent::eAttributeChanged, pIndex);
}

} // namespace pqxsdk_2012_0
