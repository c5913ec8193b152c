// Character records of both layouts: lock flags, the older layout's input, links replaced as a
// whole, and the older layout's game-mode parents, filter set and control set.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxCharacterReading.h"
#include "readers/KPqxFieldBlocks.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

KPqxNode *KPqxReaderNative5::FindLegacyModel(const char *pName)
{
    const KString lName = KPqxObject::StripPrefix(pName ? pName : "");
    if (lName.IsEmpty())
        return nullptr;
    return KPqxCast<KPqxNode>(static_cast<KPqxObject *>(mObjectTable.Find(lName.BufferConst())));
}

void KPqxReaderNative5::ReadCharacter(KPqxCharacter *pCharacter, int &outInputType, int &outInputIndex)
{
    outInputType = pCharacter ? pCharacter->GetInputType() : eCharacterInputNone;
    outInputIndex = -1;
    if (!mFile || !pCharacter)
        return;
    KPqxFile &lFile = *mFile;
    const bool lLegacy = lFile.IsBeforeVersion6();
    if (!lLegacy)
        ReadProperties(pCharacter);
    // Applied as the version-6 reader does, rather than read and dropped.
    KPqxCharacterReading::ReadLocks(lFile, *pCharacter, true);
    if (lLegacy) {
        lFile.FieldReadStringField("CONSTRAINT", "");
        outInputType = lFile.FieldReadIntField("INPUTOUTPUTTYPE", outInputType);
        if (outInputType == 0)
            outInputIndex = lFile.FieldReadIntField("ACTORINDEX", -1);
        else if (outInputType == 1)
            outInputIndex = lFile.FieldReadIntField("CHARACTERINDEX", -1);
    }
    KPqxCharacterReading::ReadLinkBlocks(
        lFile, [&](int pNodeId) { ReadCharacterLink(pCharacter, pNodeId); },
        [&](int pGroup) { ReadCharacterLinkGroup(pCharacter, pGroup); });
    if (!lLegacy)
        return;
    const KPqxCharacterReading::GroupBlock &lGameMode = KPqxCharacterReading::cGameModeParentBlock;
    KPqxFieldBlocks::InField(lFile, lGameMode.mName, [&] { ReadCharacterLinkGroup(pCharacter, lGameMode.mGroup); });
    KPqxFieldBlocks::InField(lFile, "FILTERSET", [&] { ReadCharacterFilterSet(pCharacter); });
    const char *lControlSet = lFile.FieldGetInstanceCount("CONTROLSET") > 0 ? "CONTROLSET" : "KN_CONTROLSET";
    KPqxFieldBlocks::InField(lFile, lControlSet, [&] { ReadControlSet(&pCharacter->GetControlSet()); });
}

void KPqxReaderNative5::ReadCharacterLink(KPqxCharacter *pCharacter, int pNodeId)
{
    if (!mFile || !pCharacter)
        return;
    // The record replaces the link as a whole: a node set before it is not kept.
    KPqxCharacterLink lLink;
    if (mFile->IsBeforeVersion6())
        lLink.mNode = FindLegacyModel(mFile->FieldReadStringField("MODEL", "").BufferConst());
    KPqxCharacterReading::ReadLinkFields(*mFile, lLink, false);
    ReadRotationSpace(lLink);
    pCharacter->SetCharacterLink(pNodeId, lLink, true);
}

void KPqxReaderNative5::ReadCharacterLinkGroup(KPqxCharacter *pCharacter, int pGroup)
{
    if (mFile)
        KPqxCharacterReading::ReadLinkGroup(*mFile, pGroup,
                                            [&](int pNodeId) { ReadCharacterLink(pCharacter, pNodeId); });
}

} // namespace pqxsdk_2012_0
