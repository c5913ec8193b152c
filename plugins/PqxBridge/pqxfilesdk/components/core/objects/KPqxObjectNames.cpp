// Object names: the current and initial names, the name space, and the class prefixes
// ("Model::Cube") under which objects stand in files.
#include "core/objects/KPqxObject.h"

#include "core/objects/KPqxObjectData.h"

namespace pqxsdk_2012_0 {

void KPqxObject::SetName(const char *pName)
{
    if (mData)
        mData->mNames.SetCurrentName(pName);
}

const char *KPqxObject::GetName() const
{
    return mData ? mData->mNames.GetCurrentName() : "";
}

KString KPqxObject::GetNameString() const
{
    return KString(GetName());
}

void KPqxObject::SetInitialName(const char *pName)
{
    if (mData)
        mData->mNames.SetInitialName(pName);
}

const char *KPqxObject::GetInitialName() const
{
    return mData ? mData->mNames.GetInitialName() : "";
}

void KPqxObject::SetNameSpace(const KString &pNameSpace)
{
    if (mData)
        mData->mNames.SetNameSpace(pNameSpace);
}

KString KPqxObject::GetNameSpace() const
{
    return mData ? mData->mNames.GetNameSpace() : KString();
}

KPqxArray<KString *> KPqxObject::GetNameSpaceArray(char pSeparator) const
{
    return mData ? mData->mNames.GetNameSpaceArray(pSeparator) : KPqxArray<KString *>();
}

KString KPqxObject::GetNameWithoutNameSpace() const
{
    KString lName = GetNameString();
    const KString lNameSpace = GetNameSpace();
    // The separator after the name space goes only when the name space was there to remove.
    if (!lNameSpace.IsEmpty() && lName.FindAndReplace(lNameSpace.BufferConst(), "", 0))
        lName = lName.Mid(1);
    return lName;
}

KString KPqxObject::GetNameSpacePrefix() const
{
    return GetRuntimeClassId().GetObjectNamePrefix();
}

KString KPqxObject::GetNameWithPrefix() const
{
    KString lName = GetNameSpacePrefix();
    lName += GetName();
    return lName;
}

KString KPqxObject::StripPrefix(const KString &pName)
{
    const size_t lAt = pName.Find("::");
    return lAt == size_t(-1) ? pName : pName.Mid(lAt + 2);
}

KString KPqxObject::StripPrefix(const char *pName)
{
    return StripPrefix(KString(pName));
}

KString KPqxObject::StripPrefixAtLastColon(const char *pName)
{
    const KString lName(pName);
    const size_t lAt = lName.ReverseFind(':');
    return lAt == size_t(-1) ? lName : lName.Mid(lAt + 1);
}

KString KPqxObject::ReplacePrefix(const char *pName, const char *pPrefix)
{
    const KString lName = StripPrefix(pName);
    if (lName.IsEmpty() || !pPrefix || !*pPrefix)
        return lName;
    KString lPrefixed(pPrefix);
    lPrefixed += lName;
    return lPrefixed;
}

const char *KPqxObject::GetTypeName() const
{
    const KPqxClassId lClass = GetRuntimeClassId();
    if (!lClass.IsValid())
        return "";
    return lClass.GetInfo()->mFileSubTypeName.BufferConst();
}

} // namespace pqxsdk_2012_0
