/*
 * Answers membership questions from the source connections of the root property and passes
 * selection on to the members themselves, so there is no second record to keep in step.
 */
#include "core/documents/KPqxCollection.h"

#include "system/KPqxCriteria.h"

namespace pqxsdk_2012_0 {

bool KPqxCollection::Clear()
{
    return RootProperty.DisconnectAllSrcObject();
}

bool KPqxCollection::AddMember(KPqxObject *pMember)
{
    // The null test comes first, so ConnectSrcObject is never called without an object.
    return pMember && RootProperty.ConnectSrcObject(pMember);
}

bool KPqxCollection::RemoveMember(KPqxObject *pMember)
{
    return RootProperty.DisconnectSrcObject(pMember);
}

bool KPqxCollection::IsMember(const KPqxObject *pMember) const
{
    return RootProperty.IsConnectedSrcObject(pMember);
}

void KPqxCollection::SetSelectedAll(bool pSelected)
{
    // The count is read once, so the loop expects the selection calls not to add or remove
    // members.
    const int lCount = GetMemberCount();
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lMember = GetMember(i);
        if (!lMember)
            break;
        SetSelected(lMember, pSelected);
    }
}

void KPqxCollection::SetSelected(KPqxObject *pMember, bool pSelected)
{
    if (pMember)
        pMember->SetSelected(pSelected);
}

bool KPqxCollection::GetSelected(KPqxObject *pMember)
{
    return pMember && pMember->GetSelected();
}

int KPqxCollection::GetMemberCount() const
{
    return RootProperty.GetSrcObjectCountOfClass(KPqxObject::ClassId);
}

KPqxObject *KPqxCollection::GetMember(int pIndex) const
{
    return RootProperty.GetSrcObjectOfClass(KPqxObject::ClassId, pIndex);
}

int KPqxCollection::GetMemberCount(KPqxCriteria *pCriteria) const
{
    // The guard gives up the reference when the method returns, after the search has used the
    // criteria. A loop over GetMember with a criteria therefore needs a reference for each call.
    const KPqxCriteriaRelease lRelease(pCriteria);
    return RootProperty.GetSrcObjectCountOfClass(KPqxObject::ClassId, pCriteria);
}

KPqxObject *KPqxCollection::GetMember(KPqxCriteria *pCriteria, int pIndex) const
{
    const KPqxCriteriaRelease lRelease(pCriteria);
    return RootProperty.GetSrcObjectOfClass(KPqxObject::ClassId, pIndex, pCriteria);
}

} // namespace pqxsdk_2012_0
