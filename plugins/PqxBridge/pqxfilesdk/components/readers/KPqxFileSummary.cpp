// The file summary of the read options: the scan of the open section and the "Summary" record
// of an extended section.
#include "readers/KPqxFileSummary.h"

#include "core/string/KString.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxSceneInfoBlock.h"
#include "readers/KPqxTakeInfo.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

using KPqxFieldBlocks::InBlock;
using KPqxFieldBlocks::InField;

bool IsTemplateModel(const char *pValue)
{
    const char *lColon = pValue ? std::strrchr(pValue, ':') : nullptr;
    const char *lName = lColon ? lColon + 1 : (pValue ? pValue : "");
    return std::strcmp(lName, KPqxFileSummary::cTemplateMarker) == 0;
}

int CountConstraints(KPqxFile &pFile)
{
    int lCount = 0;
    InField(pFile, "Constraints", [&] {
        const int lGroups = pFile.FieldGetInstanceCount("Group");
        for (int lGroup = 0; lGroup < lGroups; ++lGroup) {
            if (!pFile.FieldReadBeginInstance("Group", lGroup))
                continue;
            InBlock(pFile, [&] { lCount += pFile.FieldGetInstanceCount("Constraint"); });
            pFile.FieldReadEnd();
        }
    });
    return lCount;
}

int CountClips(KPqxFile &pFile)
{
    int lCount = 0;
    InField(pFile, "Media", [&] {
        InField(pFile, "Video", [&] {
            const int lVideos = pFile.FieldGetInstanceCount("Video");
            for (int lVideo = 0; lVideo < lVideos; ++lVideo) {
                if (!pFile.FieldReadBeginInstance("Video", lVideo))
                    continue;
                InBlock(pFile, [&] {
                    if (pFile.FieldReadStringField("Type") == "Clip")
                        ++lCount;
                });
                pFile.FieldReadEnd();
            }
        });
    });
    return lCount;
}

} // namespace

void KPqxFileSummary::ResetUnscannedKeys(KPqxIOSettings &pSettings)
{
    pSettings.SetBoolProp(cTemplateKey, false);
    pSettings.SetIntProp(cCharacterCountKey, 0);
    pSettings.SetIntProp(cActorCountKey, 0);
    pSettings.SetIntProp(cConstraintCountKey, 0);
    pSettings.SetIntProp(cMediaCountKey, 0);
}

void KPqxFileSummary::Scan(KPqxFile &pFile, KPqxIOSettings &pSettings, bool pVersion5Counts)
{
    pFile.FieldReadResetPosition();
    pSettings.SetBoolProp(cPasswordEnableKey, pFile.IsPasswordProtected());

    const int lModels = pFile.FieldGetInstanceCount("Model");
    pSettings.SetIntProp(cModelCountKey, lModels);
    for (int lModel = 0; lModel < lModels; ++lModel) {
        if (!pFile.FieldReadBeginInstance("Model", lModel))
            continue;
        const bool lTemplate = IsTemplateModel(pFile.FieldReadString());
        pFile.FieldReadEnd();
        if (lTemplate) {
            pSettings.SetBoolProp(cTemplateKey, true);
            break;
        }
    }
    pSettings.SetIntProp(cDeviceCountKey, pFile.FieldGetInstanceCount("Device"));

    if (pVersion5Counts) {
        pSettings.SetIntProp(cCharacterCountKey, pFile.FieldGetInstanceCount("CHARACTER"));
        pSettings.SetIntProp(cActorCountKey, pFile.FieldGetInstanceCount("ACTOR"));
        pSettings.SetIntProp(cConstraintCountKey, CountConstraints(pFile));
        pSettings.SetIntProp(cMediaCountKey, CountClips(pFile));
    }
    pFile.FieldReadResetPosition();
}

bool KPqxFileSummary::OpenRecord(KPqxFile &pFile)
{
    for (int lSection = pFile.GetExtendedSectionCount() - 1; lSection >= 0; --lSection) {
        if (!pFile.ProjectOpenExtendedSection(lSection))
            continue;
        if (pFile.FieldReadBegin("Summary")) {
            if (pFile.FieldHasBlock() && pFile.FieldReadBlockBegin())
                return true;
            // A "Summary" without a readable block leaves the child to end, then the section.
            if (pFile.FieldHasBlock())
                pFile.FieldReadBlockEnd();
            pFile.FieldReadEnd();
        }
        pFile.ProjectCloseSection();
    }
    return false;
}

int KPqxFileSummary::ReadRecordKeys(KPqxFile &pFile, KPqxIOSettings &pSettings)
{
    const int lVersion = pFile.FieldReadIntField("Version", cDefaultVersion);
    pSettings.SetBoolProp(cTemplateKey, pFile.FieldReadBoolField("Template", false));
    pSettings.SetBoolProp(cPasswordEnableKey, pFile.FieldReadBoolField("PasswordProtection", false));
    for (const ContentCount &lCount : cContentCounts)
        pSettings.SetIntProp(lCount.mKey, 0);
    InField(pFile, "ContentCount", [&] {
        for (const ContentCount &lCount : cContentCounts)
            pSettings.SetIntProp(lCount.mKey, pFile.FieldReadIntField(lCount.mField, 0));
    });
    return lVersion;
}

void KPqxFileSummary::CloseRecord(KPqxFile &pFile)
{
    pFile.FieldReadBlockEnd();
    pFile.FieldReadEnd();
    pFile.ProjectCloseSection();
}

bool KPqxFileSummary::WriteRecord(KPqxFile &pFile, const KPqxIOSettings &pSettings,
                                  const KPqxDocumentInfo *pSceneInfo, const KPqxArray<KPqxTakeInfo *> &pTakes)
{
    if (!pFile.ProjectCreateExtendedSection(false)) {
        pFile.GetError().ClearLastError();
        return false;
    }
    pFile.FieldWriteBegin("Summary");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", cWrittenVersion);
    pFile.FieldWriteBoolField("Template", pSettings.GetBoolProp(cTemplateKey, false));
    pFile.FieldWriteBoolField("PasswordProtection", pSettings.GetBoolProp(cPasswordEnableKey, false));
    pFile.FieldWriteBegin("ContentCount");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteStringField("Version", "100");
    for (const ContentCount &lCount : cContentCounts)
        pFile.FieldWriteIntField(lCount.mField, pSettings.GetIntProp(lCount.mKey, 0));
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    KPqxSceneInfoBlock::WriteSceneInfo(pFile, pSceneInfo);
    pFile.FieldWriteBegin("Takes");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", cWrittenVersion);
    pFile.FieldWriteStringField("Current", pSettings.GetStringProp(cCurrentTakeKey, KString()));
    for (int lTake = 0; lTake < pTakes.GetCount(); ++lTake) {
        const KPqxTakeInfo *lInfo = pTakes[lTake];
        if (!lInfo)
            continue;
        pFile.FieldWriteBegin("Take");
        pFile.FieldWriteString(lInfo->name);
        pFile.FieldWriteBlockBegin();
        if (!lInfo->description.IsEmpty())
            pFile.FieldWriteStringField("Comments", lInfo->description);
        pFile.FieldWriteTimeSpanField("LocalTime", lInfo->localTimeSpan);
        pFile.FieldWriteTimeSpanField("ReferenceTime", lInfo->referenceTimeSpan);
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    }
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    pFile.ProjectCloseSection();
    return true;
}

} // namespace pqxsdk_2012_0
