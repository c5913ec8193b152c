// The version-7 reader's Definitions section: the statistics gathered at open,
// and the object-type list and class templates of a read.
#include "readers/KPqxReaderNative7.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxDefinitionsSection.h"
#include "readers/KPqxFileStatistics.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative7::ReadDefinitionsStatistics()
{
    if (!mData || !mData->mFile)
        return;
    if (!mData->mStatistics)
        mData->mStatistics = KPqxNew<KPqxFileStatistics>();
    if (!mData->mStatistics)
        return;
    // Each open counts its own file only: a reader used again reports no earlier
    // file's items.
    mData->mStatistics->Reset();
    KPqxDefinitionsSection::GatherStatistics(*mData->mFile, *mData->mStatistics);
}

bool KPqxReaderNative7::ReadDefinitions(KPqxDocument *, KPqxObjectTypeNames &pObjectTypes)
{
    mClassRefusalReported = false;
    if (!mData || !mData->mFile)
        return true;
    KPqxDefinitionsSection::ReadObjectTypes(
        *mData->mFile,
        [&](const KString &pType) {
            return KPqxObjectTypeList::Append(pObjectTypes, KPqxDefinitionsSection::RenamedType(pType));
        },
        mManager, &mData->mClassTemplates, [this](KPqxObject *pTemplate) { ReadProperties(pTemplate); });
    return true;
}

} // namespace pqxsdk_2012_0
