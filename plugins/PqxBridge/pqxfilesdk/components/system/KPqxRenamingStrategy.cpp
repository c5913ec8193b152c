// The renaming strategies' base and the pass-through strategies.
#include "system/KPqxRenamingStrategy.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxRenamingStrategy::KPqxRenamingStrategy(char pSeparator)
    : mSeparator(pSeparator)
    , mNameTable(true, cNameTableBlock)
{
}

KPqxRenamingStrategy::~KPqxRenamingStrategy()
{
    // Not the virtual call: a derived strategy is gone by now.
    KPqxRenamingStrategy::Clear();
}

void KPqxRenamingStrategy::Clear()
{
    for (int i = 0; i < mNameTable.GetCount(); ++i)
        if (auto *lString = static_cast<KString *>(mNameTable.GetFromIndex(i)))
            KPqxDelete(lString);
    mNameTable.Clear();
}

bool KPqxRenamingStrategyPassThrough::DecodeScene(KPqxScene *pScene)
{
    if (!pScene)
        return false;
    for (int lIndex = 0; lIndex < pScene->GetMemberCount(); ++lIndex)
        if (KPqxObject *lObject = pScene->GetMember(lIndex))
            RecodeObject(*lObject, true);
    return true;
}

bool KPqxRenamingStrategyPassThrough::EncodeScene(KPqxScene *pScene)
{
    if (!pScene)
        return false;
    for (int lIndex = 0; lIndex < pScene->GetMemberCount(); ++lIndex)
        if (KPqxObject *lObject = pScene->GetMember(lIndex))
            RecodeObject(*lObject, false);
    return true;
}

void KPqxRenamingStrategyPassThrough::RecodeObject(KPqxObject &pObject, bool pDecode) const
{
    // The name space stays as it is; only the name after it is coded.
    const KString lName = pObject.GetNameWithoutNameSpace();
    const KString lCoded = pDecode ? DecodeName(lName) : EncodeName(lName);
    if (lCoded == lName)
        return;
    KString lFull = pObject.GetNameString();
    lFull = lFull.Left(lFull.GetLen() - lName.GetLen());
    lFull += lCoded;
    pObject.SetName(lFull.BufferConst());
}

} // namespace pqxsdk_2012_0
