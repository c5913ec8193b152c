// The version-5 reader's Definitions section and its choice of the file's
// layout.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxDefinitionsSection.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ReadDefinitions(KPqxDocument *, KPqxObjectTypeEntries &pObjectTypes)
{
    if (!mFile || mFile->IsBeforeVersion6())
        return true;
    KPqxDefinitionsSection::ReadObjectTypes(
        *mFile, [&](const KString &pType) { return KPqxObjectTypeList::Append(pObjectTypes, pType); });
    return true;
}

void KPqxReaderNative5::DetectPreVersion6Layout(bool pMayOpenSection)
{
    if (!mFile)
        return;
    int lMajor = 0, lMinor = 0, lRevision = 0;
    GetVersion(lMajor, lMinor, lRevision);
    if (lMajor != 5 || lMinor != 8 || lRevision != 0) {
        mFile->SetBeforeVersion6(lMajor < 5 || (lMajor == 5 && lMinor < 8));
        return;
    }
    if (pMayOpenSection && !mFile->ProjectOpenMainSection())
        return;
    const bool lHasDefinitions = mFile->FieldGetInstanceCount("Definitions") > 0;
    if (pMayOpenSection)
        mFile->ProjectCloseSection();
    mFile->SetBeforeVersion6(!lHasDefinitions);
}

} // namespace pqxsdk_2012_0
