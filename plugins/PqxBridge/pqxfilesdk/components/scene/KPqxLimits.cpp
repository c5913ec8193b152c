#include "scene/KPqxLimits.h"

#include "core/memory/KPqxMemory.h"
#include "core/memory/KPqxRecordPool.h"
#include "system/KPqxChangeSignal.h"

namespace pqxsdk_2012_0 {

namespace {

/// The axis's bit of a minimum (first) or maximum group.
constexpr uint32_t AxisBits(bool pX, bool pY, bool pZ, uint32_t pFirst)
{
    return (pX ? pFirst : 0u) | (pY ? pFirst << 1 : 0u) | (pZ ? pFirst << 2 : 0u);
}

void CopyXyz(KPqxVector4 &pTo, const KPqxVector4 &pFrom)
{
    pTo[0] = pFrom[0];
    pTo[1] = pFrom[1];
    pTo[2] = pFrom[2];
}

} // namespace

const KPqxLimits::Data KPqxLimits::sDefaults;

// Most nodes never limit anything: their limits hold no block of their own, which keeps making
// and ending nodes cheap.
KPqxLimits::KPqxLimits() = default;

KPqxLimits::KPqxLimits(const KPqxLimits &pOther)
{
    *this = pOther;
}

KPqxLimits &KPqxLimits::operator=(const KPqxLimits &pOther)
{
    if (this == &pOther)
        return *this;
    if (!pOther.mData && !mData)
        return *this;
    Data *lData = Writable();
    if (!lData)
        return *this;
    const Data &lFrom = *pOther.GetData();
    lData->mFlags = lFrom.mFlags;
    CopyXyz(lData->mMin, lFrom.mMin);
    CopyXyz(lData->mMax, lFrom.mMax);
    CopyXyz(lData->mThird, lFrom.mThird);
    return *this;
}

KPqxLimits::Data *KPqxLimits::Writable()
{
    // What an evaluator keeps of a node's transforms depends on its limits: a write moves the
    // change signal, as a property written does.
    KPqxSignalChange();
    if (!mData)
        mData = KPqxPooledNew<Data>();
    return mData;
}

KPqxLimits::~KPqxLimits()
{
    KPqxPooledDelete(mData);
}

void KPqxLimits::SetFlags(uint32_t pMask, bool pOn)
{
    if (!pOn && !mData)
        return;
    if (Data *lData = Writable())
        lData->mFlags = pOn ? (lData->mFlags | pMask) : (lData->mFlags & ~pMask);
}

void KPqxLimits::SetActive(bool pActive)
{
    SetFlags(eActive, pActive);
}

void KPqxLimits::SetAxes(uint32_t pFirst, bool pX, bool pY, bool pZ)
{
    SetFlags(AxisBits(true, true, true, pFirst), false);
    SetFlags(AxisBits(pX, pY, pZ, pFirst), true);
}

void KPqxLimits::GetAxes(uint32_t pFirst, bool &pX, bool &pY, bool &pZ) const
{
    const uint32_t lFlags = GetData()->mFlags;
    pX = lFlags & pFirst;
    pY = lFlags & (pFirst << 1);
    pZ = lFlags & (pFirst << 2);
}

void KPqxLimits::SetMinActive(bool pX, bool pY, bool pZ)
{
    SetAxes(eMinX, pX, pY, pZ);
}

void KPqxLimits::GetMinActive(bool &pX, bool &pY, bool &pZ) const
{
    GetAxes(eMinX, pX, pY, pZ);
}

void KPqxLimits::SetMaxActive(bool pX, bool pY, bool pZ)
{
    SetAxes(eMaxX, pX, pY, pZ);
}

void KPqxLimits::GetMaxActive(bool &pX, bool &pY, bool &pZ) const
{
    GetAxes(eMaxX, pX, pY, pZ);
}

void KPqxLimits::SetMin(const KPqxVector4 &pMin)
{
    if (!mData && pMin[0] == 0.0 && pMin[1] == 0.0 && pMin[2] == 0.0)
        return;
    if (Data *lData = Writable())
        CopyXyz(lData->mMin, pMin);
}

KPqxVector4 KPqxLimits::GetMin() const
{
    const KPqxVector4 &lMin = GetData()->mMin;
    return KPqxVector4(lMin[0], lMin[1], lMin[2], 0.0);
}

void KPqxLimits::SetMax(const KPqxVector4 &pMax)
{
    if (!mData && pMax[0] == 0.0 && pMax[1] == 0.0 && pMax[2] == 0.0)
        return;
    if (Data *lData = Writable())
        CopyXyz(lData->mMax, pMax);
}

KPqxVector4 KPqxLimits::GetMax() const
{
    const KPqxVector4 &lMax = GetData()->mMax;
    return KPqxVector4(lMax[0], lMax[1], lMax[2], 0.0);
}

// Run for each of a node's limits at every evaluation: it starts a line of its own, so that a
// change elsewhere never moves it across fetch blocks (a whole-scene pass read 10-15 % slower
// for such a shift).
[[gnu::aligned(64)]] void KPqxLimits::Apply(KPqxVector4 &pOut, const KPqxVector4 &pIn) const
{
    CopyXyz(pOut, pIn);
    if (!GetAnyMinMaxActive())
        return;
    for (int i = 0; i < 3; ++i) {
        // Comparisons with a NaN are false, so a NaN passes.
        if ((mData->mFlags & (eMinX << i)) && mData->mMin[i] > pOut[i])
            pOut[i] = mData->mMin[i];
        if ((mData->mFlags & (eMaxX << i)) && pOut[i] > mData->mMax[i])
            pOut[i] = mData->mMax[i];
    }
}

KPqxNodeLimits::KPqxNodeLimits(KPqxNode *pLimitedNode)
    : mLimitedNode(pLimitedNode)
{
}

KPqxNodeLimits &KPqxNodeLimits::operator=(const KPqxNodeLimits &pOther)
{
    mTranslationLimits = pOther.mTranslationLimits;
    mRotationLimits = pOther.mRotationLimits;
    mScalingLimits = pOther.mScalingLimits;
    return *this;
}

} // namespace pqxsdk_2012_0
