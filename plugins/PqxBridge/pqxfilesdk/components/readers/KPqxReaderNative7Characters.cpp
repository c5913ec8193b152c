// Character records: properties, lock flags and links; the links' nodes come with the
// connections.
#include "readers/KPqxReaderNative7.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxCharacterReading.h"
#include "readers/KPqxReaderNative7Data.h"
#include "scene/KPqxCharacter.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative7::ReadCharacter(KPqxCharacter *pCharacter)
{
    KPqxFile *lFile = mData && mData->mFile ? mData->mFile : nullptr;
    if (!lFile || !pCharacter)
        return;
    ReadObjectProperties(pCharacter);
    KPqxCharacterReading::ReadLocks(*lFile, *pCharacter, false);
    KPqxCharacterReading::ReadLinkBlocks(
        *lFile, [&](int pNodeId) { ReadCharacterLink(pCharacter, pNodeId); },
        [&](int pGroup) { ReadCharacterLinkGroup(pCharacter, pGroup); });
}

void KPqxReaderNative7::ReadCharacterLink(KPqxCharacter *pCharacter, int pNodeId)
{
    KPqxFile *lFile = mData && mData->mFile ? mData->mFile : nullptr;
    KPqxCharacterLink *lLink = pCharacter ? pCharacter->GetCharacterLinkInPlace(pNodeId) : nullptr;
    if (!lFile || !lLink)
        return;
    KPqxCharacterReading::ReadLinkFields(*lFile, *lLink, true);
    ReadRotationSpace(*lLink);
}

void KPqxReaderNative7::ReadCharacterLinkGroup(KPqxCharacter *pCharacter, int pGroup)
{
    if (KPqxFile *lFile = mData && mData->mFile ? mData->mFile : nullptr)
        KPqxCharacterReading::ReadLinkGroup(*lFile, pGroup,
                                            [&](int pNodeId) { ReadCharacterLink(pCharacter, pNodeId); });
}

} // namespace pqxsdk_2012_0
