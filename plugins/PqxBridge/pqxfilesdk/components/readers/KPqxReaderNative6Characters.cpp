// Character records: properties, lock flags and links; the links' nodes come with the
// connections.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxCharacterReading.h"
#include "scene/KPqxCharacter.h"

namespace pqxsdk_2012_0 {

// Reads the properties, then the lock flags, then the link blocks. The block reader calls back
// with a node id for a single link or with a group number; a group comes down to ReadCharacterLink
// as well, once for each node id it reports.
void KPqxReaderNative6::ReadCharacter(KPqxCharacter *pCharacter)
{
    KPqxFile *lFile = mFile;
    if (!lFile || !pCharacter)
        return;
    ReadObjectProperties(pCharacter);
    KPqxCharacterReading::ReadLocks(*lFile, *pCharacter, true);
    KPqxCharacterReading::ReadLinkBlocks(
        *lFile, [&](int pNodeId) { ReadCharacterLink(pCharacter, pNodeId); },
        [&](int pGroup) { ReadCharacterLinkGroup(pCharacter, pGroup); });
}

// Fills the character's link through the pointer it hands out. An id for which it gives none is
// left without reading its fields.
void KPqxReaderNative6::ReadCharacterLink(KPqxCharacter *pCharacter, int pNodeId)
{
    KPqxFile *lFile = mFile;
    KPqxCharacterLink *lLink = pCharacter ? pCharacter->GetCharacterLinkInPlace(pNodeId) : nullptr;
    if (!lFile || !lLink)
        return;
    KPqxCharacterReading::ReadLinkFields(*lFile, *lLink, true);
    ReadRotationSpace(*lLink);
}

// The character isn't tested here, because ReadCharacterLink does so for each id.
void KPqxReaderNative6::ReadCharacterLinkGroup(KPqxCharacter *pCharacter, int pGroup)
{
    if (KPqxFile *lFile = mFile)
        KPqxCharacterReading::ReadLinkGroup(*lFile, pGroup,
                                            [&](int pNodeId) { ReadCharacterLink(pCharacter, pNodeId); });
}

} // namespace pqxsdk_2012_0
