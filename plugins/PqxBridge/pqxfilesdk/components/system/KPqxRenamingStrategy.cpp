// The renaming pass over a scene's objects.
#include "system/KPqxRenamingStrategy.h"

#include "core/documents/KPqxScene.h"

namespace pqxsdk_2012_0 {

bool KPqxRenamingStrategy::DecodeScene(KPqxScene *pScene)
{
    if (!pScene)
        return false;
    for (int lIndex = 0; lIndex < pScene->GetMemberCount(); ++lIndex)
        if (KPqxObject *lObject = pScene->GetMember(lIndex))
            DecodeObject(*lObject);
    return true;
}

KString KPqxRenamingStrategy::DecodeName(const KString &pName) const
{
    return pName;
}

void KPqxRenamingStrategy::DecodeObject(KPqxObject &pObject) const
{
    // The name space stays as it is; only the name after it is decoded.
    const KString lName = pObject.GetNameWithoutNameSpace();
    const KString lDecoded = DecodeName(lName);
    if (lDecoded == lName)
        return;
    KString lFull = pObject.GetNameString();
    lFull = lFull.Left(lFull.GetLen() - lName.GetLen());
    lFull += lDecoded;
    pObject.SetName(lFull.BufferConst());
}

} // namespace pqxsdk_2012_0
