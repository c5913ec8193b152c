// The entry list of binding tables and the descriptive properties of a table.
#include "geometry/KPqxBindings.h"

#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace pqxsdk_2012_0 {

KPqxBindingTableBase::~KPqxBindingTableBase()
{
    for (size_t i = 0; i < mCount; ++i)
        mEntries[i].~KPqxBindingTableEntry();
    KPqxMemFree(mEntries);
}

bool KPqxBindingTableBase::Reserve(size_t pCount)
{
    if (pCount <= mCapacity)
        return true;
    const size_t lGrown = mCapacity + mCapacity / 2;
    const size_t lCapacity = lGrown > pCount ? lGrown : pCount;
    if (lCapacity > SIZE_MAX / sizeof(KPqxBindingTableEntry))
        return false;
    auto *lEntries = static_cast<KPqxBindingTableEntry *>(KPqxMemAlloc(lCapacity * sizeof(KPqxBindingTableEntry)));
    if (!lEntries)
        return false;
    for (size_t i = 0; i < mCount; ++i) {
        ::new (&lEntries[i]) KPqxBindingTableEntry(std::move(mEntries[i]));
        mEntries[i].~KPqxBindingTableEntry();
    }
    KPqxMemFree(mEntries);
    mEntries = lEntries;
    mCapacity = lCapacity;
    return true;
}

KPqxBindingTableEntry &KPqxBindingTableBase::GetEntry(size_t pIndex)
{
    assert(pIndex < mCount);
    return mEntries[pIndex];
}

const KPqxBindingTableEntry &KPqxBindingTableBase::GetEntry(size_t pIndex) const
{
    assert(pIndex < mCount);
    return mEntries[pIndex];
}

const KPqxBindingTableEntry *KPqxBindingTableBase::GetEntryBySource(const char *pSource) const
{
    for (size_t i = 0; pSource && i < mCount; ++i)
        if (std::strcmp(mEntries[i].GetSource(), pSource) == 0)
            return &mEntries[i];
    return nullptr;
}

const KPqxBindingTableEntry *KPqxBindingTableBase::GetEntryByDestination(const char *pDestination) const
{
    for (size_t i = 0; pDestination && i < mCount; ++i)
        if (std::strcmp(mEntries[i].GetDestination(), pDestination) == 0)
            return &mEntries[i];
    return nullptr;
}

KPqxBindingTableEntry &KPqxBindingTableBase::AddNewEntry()
{
    if (!Reserve(mCount + 1)) {
        mSpare = KPqxBindingTableEntry();
        return mSpare;
    }
    ::new (&mEntries[mCount]) KPqxBindingTableEntry();
    return mEntries[mCount++];
}

KPqxObject &KPqxBindingTableBase::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    const auto &lOther = static_cast<const KPqxBindingTableBase &>(pOther);
    if (!Reserve(lOther.mCapacity > lOther.mCount ? lOther.mCapacity : lOther.mCount))
        return *this;
    for (size_t i = 0; i < lOther.mCount; ++i) {
        if (i < mCount)
            mEntries[i] = lOther.mEntries[i];
        else
            ::new (&mEntries[i]) KPqxBindingTableEntry(lOther.mEntries[i]);
    }
    for (size_t i = lOther.mCount; i < mCount; ++i)
        mEntries[i].~KPqxBindingTableEntry();
    mCount = lOther.mCount;
    return *this;
}

bool KPqxBindingTable::ConstructProperties(bool pForceSet)
{
    KPqxBindingTableBase::ConstructProperties(pForceSet);
    const KString lEmpty;
    const KString lShader("shader");
    TargetName.DefineWithDefault(this, DTKString, "TargetName", pForceSet, lEmpty);
    TargetType.DefineWithDefault(this, DTKString, "TargetType", pForceSet, lEmpty);
    CodeAbsoluteURL.DefineWithDefault(this, DTXRefUrl, "CodeAbsoluteURL", pForceSet, lEmpty);
    CodeRelativeURL.DefineWithDefault(this, DTXRefUrl, "CodeRelativeURL", pForceSet, lEmpty);
    CodeTAG.DefineWithDefault(this, DTKString, "CodeTAG", pForceSet, lShader);
    DescAbsoluteURL.DefineWithDefault(this, DTXRefUrl, "DescAbsoluteURL", pForceSet, lEmpty);
    DescRelativeURL.DefineWithDefault(this, DTXRefUrl, "DescRelativeURL", pForceSet, lEmpty);
    DescTAG.DefineWithDefault(this, DTKString, "DescTAG", pForceSet, lShader);
    return true;
}

} // namespace pqxsdk_2012_0
