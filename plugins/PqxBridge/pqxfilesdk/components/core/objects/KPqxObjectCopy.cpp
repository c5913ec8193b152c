// Copies, clones and the comparison of two objects by their property values.
#include "core/objects/KPqxObject.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObjectData.h"

namespace pqxsdk_2012_0 {

bool KPqxObject::IsCopyableFrom(const KPqxObject &pOther) const
{
    return &pOther != this && pOther.GetClassId() == GetClassId();
}

KPqxObject &KPqxObject::Copy(const KPqxObject &pOther)
{
    if (&pOther == this || pOther.GetClassId() != GetClassId())
        return *this;
    // Flags, name space, user data, selection, listeners and connections stay each object's own.
    if (mData && pOther.mData)
        mData->mNames.CopyNames(pOther.mData->mNames);
    CopyPropertyValues(this, &pOther);
    return *this;
}

void KPqxObject::CopyPropertyValues(const KPqxProperty &pDestination, const KPqxProperty &pSource)
{
    if (!pSource.IsValid())
        return;
    for (KPqxProperty c = pSource.GetChild(); c.IsValid(); c = c.GetSibling()) {
        const KPqxDataType lType = c.GetPropertyDataType();
        if (lType.GetType() == ePqxReference)
            continue;
        const KString lName = c.GetName();
        KPqxProperty lTarget = pDestination.Find(lName.BufferConst(), true);
        if (!lTarget.IsValid())
            lTarget = KPqxProperty::Create(pDestination, lType, lName.BufferConst());
        if (!lTarget.IsValid())
            continue;
        lTarget.CopyValue(c);
        if (c.GetChild().IsValid())
            CopyPropertyValues(lTarget, c);
    }
}

void KPqxObject::CopyPropertyValues(KPqxObject *pDestination, const KPqxObject *pSource)
{
    if (pDestination && pSource)
        CopyPropertyValues(pDestination->RootProperty, pSource->RootProperty);
}

KPqxObject *KPqxObject::Clone(int pCloneType, KPqxObject *pContainer) const
{
    KPqxSdkManager *lManager = GetPqxSdkManager();
    if (!lManager || (pCloneType != 0 && pCloneType != 1))
        return nullptr;
    KPqxObject *lClone = lManager->CreateObject(GetClassId(), GetName(), pContainer, pCloneType == 1 ? this : nullptr);
    if (lClone)
        lClone->Copy(*this);
    return lClone;
}

bool KPqxObject::operator==(const KPqxObject &pOther) const
{
    if (GetClassId() != pOther.GetClassId() || GetPropertyCount() != pOther.GetPropertyCount())
        return false;
    KPqxProperty lOther = pOther.GetFirstProperty();
    for (KPqxProperty p = GetFirstProperty(); p.IsValid();
         p = GetNextProperty(p), lOther = pOther.GetNextProperty(lOther)) {
        if (p.GetPropertyDataType().GetType() == ePqxReference)
            continue;
        const KString lName = p.GetName();
        KPqxProperty lMatch = lOther;
        if (!lOther.IsValid() || lOther.GetName() != lName)
            lMatch = pOther.FindPropertyOfType(lName.BufferConst(), p.GetPropertyDataType(), true);
        if (!lMatch.IsValid() || !p.CompareValue(lMatch))
            return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
