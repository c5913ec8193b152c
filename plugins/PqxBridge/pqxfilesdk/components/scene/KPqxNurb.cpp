/*
 * Keeps a NURBS surface whose counts, orders, forms and knots live in a shared grid helper, while
 * the object itself owns the two multiplicity blocks. The blocks are sized by the grid's counts,
 * so they are freed and made again whenever the grid is. Orders have to be set before the control
 * points are made, because the grid refuses negative orders and derives its knot counts from them.
 */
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
    // Reset may be followed by the destructor, which frees again; the nulls keep it from releasing
    // the same blocks twice.
    mUMultiplicities = mVMultiplicities = nullptr;
}

void KPqxNurb::InitControlPoints(int pUCount, EForm pUForm, int pVCount, EForm pVForm)
{
    FreeMultiplicities();
    // On refusal the grid's counts are 0 and both multiplicity pointers stay null.
    if (!mGrid.Init(*this, pUCount, pUForm, pVCount, pVForm))
        return;
    mUMultiplicities = NewUnitMultiplicities(mGrid.mUCount);
    mVMultiplicities = NewUnitMultiplicities(mGrid.mVCount);
}

void KPqxNurb::Reset()
{
    mGrid.Reset();
    FreeMultiplicities();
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
    if (mGrid.CopyFrom(*this, lOther.mGrid)) {
        mUMultiplicities = NewUnitMultiplicities(mGrid.mUCount);
        mVMultiplicities = NewUnitMultiplicities(mGrid.mVCount);
    }
    // Once the grid is made its counts equal the source's, so both blocks have the length copied
    // here. If the source has no block, the entries of 1 stay.
    if (mUMultiplicities && lOther.mUMultiplicities)
        std::memcpy(mUMultiplicities, lOther.mUMultiplicities, size_t(mGrid.mUCount) * sizeof(int));
    if (mVMultiplicities && lOther.mVMultiplicities)
        std::memcpy(mVMultiplicities, lOther.mVMultiplicities, size_t(mGrid.mVCount) * sizeof(int));
    return KPqxGeometry::Copy(pOther);
}

} // namespace pqxsdk_2012_0
