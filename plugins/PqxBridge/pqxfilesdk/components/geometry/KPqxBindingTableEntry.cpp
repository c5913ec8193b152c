#include "geometry/KPqxBindingTableEntry.h"

#include <cstring>

namespace pqxsdk_2012_0 {

KPqxBindingTableEntry::KPqxBindingTableEntry()
    : mSourceType(KPqxEntryView::cEntryType)
    , mDestinationType(KPqxEntryView::cEntryType)
{
}

void KPqxBindingTableEntry::SetEntryType(const char *pType, bool pAsSource)
{
    (pAsSource ? mSourceType : mDestinationType) = pType;
}

const char *KPqxBindingTableEntry::GetEntryType(bool pAsSource) const
{
    return (pAsSource ? mSourceType : mDestinationType).BufferConst();
}

KPqxEntryView::KPqxEntryView(KPqxBindingTableEntry *pEntry, bool pAsSource, bool pCreate)
    : mEntry(pEntry)
    , mAsSource(pAsSource)
{
    if (pCreate && mEntry)
        mEntry->SetEntryType(cEntryType, mAsSource);
}

void KPqxEntryView::TypeWhenCreating(bool pCreate)
{
    if (pCreate && !IsValid())
        SetAsDefault();
}

bool KPqxEntryView::IsValid() const
{
    return mEntry && std::strcmp(mEntry->GetEntryType(mAsSource), EntryType()) == 0;
}

bool KPqxEntryView::SetAsDefault()
{
    if (!mEntry)
        return false;
    mEntry->SetEntryType(EntryType(), mAsSource);
    return true;
}

const char *KPqxEntryView::GetName() const
{
    if (!IsValid())
        return "";
    return mAsSource ? mEntry->GetSource() : mEntry->GetDestination();
}

void KPqxEntryView::SetName(const char *pName)
{
    if (!IsValid())
        return;
    if (mAsSource)
        mEntry->SetSource(pName);
    else
        mEntry->SetDestination(pName);
}

} // namespace pqxsdk_2012_0
