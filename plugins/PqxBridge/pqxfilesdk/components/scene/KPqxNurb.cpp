#include "scene/KPqxNurb.h"

#include "core/memory/KPqxMemory.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// A block of the count, every entry 1; null for a count below 1 or without memory.
int *NewUnitMultiplicities(int pCount)
{
    if (pCount < 1)
        return nullptr;
    auto *lBlock = static_cast<int *>(KPqxMemAlloc(size_t(pCount) * sizeof(int)));
    for (int i = 0; lBlock && i < pCount; ++i)
        lBlock[i] = 1;
    return lBlock;
}

int NurbObjectKnotCount(int pCount, int pOrder, KPqxNurb::EForm pForm)
{
    return pOrder < 0 ? 0 : KPqxNurbsKnotCount(pCount, pOrder, KPqxNurbsFormOfSurfaceNumber(pForm));
}

} // namespace

KPqxNurb::KPqxNurb(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
    Reset();
}

KPqxNurb::~KPqxNurb()
{
    FreeMultiplicities();
}

void KPqxNurb::FreeMultiplicities()
{
    KPqxMemFree(mUMultiplicities);
    KPqxMemFree(mVMultiplicities);
    mUMultiplicities = mVMultiplicities = nullptr;
}

int KPqxNurb::GetUKnotCount() const
{
    return NurbObjectKnotCount(mUCount, mUOrder, mUForm);
}

int KPqxNurb::GetVKnotCount() const
{
    return NurbObjectKnotCount(mVCount, mVOrder, mVForm);
}

int KPqxNurb::GetUSpanCount() const
{
    return GetControlPointsCount() == 0 ? -1
                                        : KPqxNurbsSpanCount(mUCount, mUOrder, KPqxNurbsFormOfSurfaceNumber(mUForm));
}

int KPqxNurb::GetVSpanCount() const
{
    return GetControlPointsCount() == 0 ? -1
                                        : KPqxNurbsSpanCount(mVCount, mVOrder, KPqxNurbsFormOfSurfaceNumber(mVForm));
}

void KPqxNurb::SetOrder(int pUOrder, int pVOrder)
{
    mUOrder = pUOrder;
    mVOrder = pVOrder;
    // The knot vectors follow the orders, so that the knot counts always describe the blocks.
    mUKnots.Resize(GetUKnotCount());
    mVKnots.Resize(GetVKnotCount());
}

void KPqxNurb::InitControlPoints(int pUCount, EForm pUForm, int pVCount, EForm pVForm)
{
    const int64_t lCount = int64_t(pUCount) * pVCount;
    const bool lValid = pUCount >= 0 && pVCount >= 0 && mUOrder >= 0 && mVOrder >= 0 && lCount <= INT32_MAX;
    InitControlPoints(lValid ? int(lCount) : 0);
    const bool lMade = lValid && GetControlPointsCount() == lCount;
    mUCount = lMade ? pUCount : 0;
    mVCount = lMade ? pVCount : 0;
    mUForm = pUForm;
    mVForm = pVForm;
    mUKnots.Free();
    mVKnots.Free();
    FreeMultiplicities();
    if (!lMade)
        return;
    mUKnots.Allocate(GetUKnotCount());
    mVKnots.Allocate(GetVKnotCount());
    mUMultiplicities = NewUnitMultiplicities(mUCount);
    mVMultiplicities = NewUnitMultiplicities(mVCount);
}

void KPqxNurb::Reset()
{
    mUKnots.Free();
    mVKnots.Free();
    FreeMultiplicities();
    mUOrder = mVOrder = 0;
    mUCount = mVCount = 0;
    mUStep = mVStep = 0;
    mUForm = mVForm = eOpen;
    mDisplayMode = 4;
    mApplyFlipUV = mApplyFlipLinks = false;
}

void KPqxNurb::Destruct(bool pRecursive, bool pDependents)
{
    Reset();
    KPqxGeometry::Destruct(pRecursive, pDependents);
}

KPqxObject &KPqxNurb::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxNurb &>(pOther);
    Reset();
    mApplyFlipUV = lOther.mApplyFlipUV;
    mApplyFlipLinks = lOther.mApplyFlipLinks;
    mDisplayMode = lOther.mDisplayMode;
    mUOrder = lOther.mUOrder;
    mVOrder = lOther.mVOrder;
    mUStep = lOther.mUStep;
    mVStep = lOther.mVStep;
    InitControlPoints(lOther.mUCount, lOther.mUForm, lOther.mVCount, lOther.mVForm);
    mUKnots.CopyFrom(lOther.mUKnots);
    mVKnots.CopyFrom(lOther.mVKnots);
    if (mUMultiplicities && lOther.mUMultiplicities)
        std::memcpy(mUMultiplicities, lOther.mUMultiplicities, size_t(mUCount) * sizeof(int));
    if (mVMultiplicities && lOther.mVMultiplicities)
        std::memcpy(mVMultiplicities, lOther.mVMultiplicities, size_t(mVCount) * sizeof(int));
    return KPqxGeometry::Copy(pOther);
}

} // namespace pqxsdk_2012_0
