// The version-6 reader's Definitions section: the statistics gathered at open
// (filled in from the file summary), and the object-type list and class
// templates of a read.
#include "readers/KPqxReaderNative6.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxDefinitionsSection.h"
#include "readers/KPqxFileStatistics.h"

namespace pqxsdk_2012_0 {
namespace {

/// The content types of a file summary, with the setting that holds each count.
struct SummaryCount
{
    const char *mType;
    const char *mSetting;
};
constexpr SummaryCount cSummaryCounts[] = {
    {"Model", "Import|AdvOptGrp|FileFormat|Pqx|Model_Count"},
    {"Device", "Import|AdvOptGrp|FileFormat|Pqx|Device_Count"},
    {"Character", "Import|AdvOptGrp|FileFormat|Pqx|Character_Count"},
    {"Actor", "Import|AdvOptGrp|FileFormat|Pqx|Actor_Count"},
    {"Constraint", "Import|AdvOptGrp|FileFormat|Pqx|Constraint_Count"},
    {"Media", "Import|AdvOptGrp|FileFormat|Pqx|Media_Count"},
};

/// Whether an item of the type (for "Media" also "Video") counts some objects.
bool Counts(const KPqxStatistics &pStatistics, const KString &pType)
{
    const bool lMedia = pType == "Media";
    KString lName;
    int lCount = 0;
    for (int i = 0; i < pStatistics.GetNbItems(); ++i)
        if (pStatistics.GetItemPair(i, lName, lCount) && lCount > 0 && (lName == pType || (lMedia && lName == "Video")))
            return true;
    return false;
}

} // namespace

void KPqxReaderNative6::ReadDefinitionsStatistics()
{
    if (!mFile)
        return;
    if (!mStatistics)
        mStatistics = KPqxNew<KPqxFileStatistics>();
    if (!mStatistics)
        return;
    // Each open counts its own file only: a reader used again reports no earlier
    // file's items.
    mStatistics->Reset();
    KPqxDefinitionsSection::GatherStatistics(*mFile, *mStatistics);
    if (ReadSummarySection() && mIOSettings)
        AddSummaryCounts(*mStatistics, *mIOSettings);
}

bool KPqxReaderNative6::ReadSummarySection()
{
    return false;
}

void KPqxReaderNative6::AddSummaryCounts(KPqxStatistics &pStatistics, const KPqxIOSettings &pSettings)
{
    for (const SummaryCount &lEntry : cSummaryCounts) {
        const int lCount = pSettings.GetIntProp(lEntry.mSetting, 0);
        if (lCount > 0 && !Counts(pStatistics, lEntry.mType))
            pStatistics.AddItem(lEntry.mType, lCount);
    }
}

bool KPqxReaderNative6::ReadDefinitions(KPqxDocument *, KPqxObjectTypeEntries &pObjectTypes)
{
    mClassRefusalReported = false;
    if (!mFile)
        return true;
    KPqxDefinitionsSection::ReadObjectTypes(
        *mFile,
        [&](const KString &pType) {
            return KPqxObjectTypeList::Append(pObjectTypes, KPqxDefinitionsSection::RenamedType(pType));
        },
        mManager, &mClassTemplates, [this](KPqxObject *pTemplate) { ReadProperties(pTemplate, mFile, false); });
    return true;
}

} // namespace pqxsdk_2012_0
