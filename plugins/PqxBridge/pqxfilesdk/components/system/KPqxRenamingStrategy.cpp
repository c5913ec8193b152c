// The renaming strategies' base and the pass-through strategies.
#include "system/KPqxRenamingStrategy.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "core/manager/KPqxSdkManager.h"
#include "system/KPqxRenamableObjects.h"

#include <map>
#include <set>
#include <string>
#include <vector>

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

bool KPqxRenamingStrategyV5::EncodeScene(KPqxScene *pScene)
{
    if (!pScene)
        return false;
    const char lSeparator = GetSeparator();
    bool lChanged = false;
    for (const std::vector<KPqxObject *> &lObjects : KPqxRenamableObjects(*pScene)) {
        // Every name of the kind is taken before any is changed, so that a number given to a
        // repeated name never lands on a name another object of the kind already has.
        std::set<std::string> lTaken;
        const auto lNameOf = [](const KPqxObject *pObject) {
            const char *lName = pObject->GetName();
            return std::string(lName ? lName : "");
        };
        for (const KPqxObject *lObject : lObjects)
            lTaken.insert(lNameOf(lObject));
        std::set<std::string> lKept;
        std::map<std::string, int> lCounters;
        for (KPqxObject *lObject : lObjects) {
            const std::string lFull = lNameOf(lObject);
            if (lKept.insert(lFull).second)
                continue;
            const size_t lCut = lFull.rfind(lSeparator);
            const std::string lSpace = lCut == std::string::npos ? std::string() : lFull.substr(0, lCut + 1);
            const std::string lName = lCut == std::string::npos ? lFull : lFull.substr(lCut + 1);
            int &lCounter = lCounters[lFull];
            std::string lUnique;
            do
                lUnique = lSpace + lName + std::to_string(++lCounter);
            while (lTaken.count(lUnique));
            lTaken.insert(lUnique);
            lKept.insert(lUnique);
            lObject->SetName(lUnique.c_str());
            lChanged = true;
        }
    }
    return lChanged;
}

} // namespace pqxsdk_2012_0
