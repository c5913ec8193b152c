// The header and main-section "Takes" blocks of the native readers.
#include "readers/KPqxTakesSection.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxTakeInfo.h"

#include <sys/stat.h>

namespace pqxsdk_2012_0 {

namespace KPqxTakesSection {

namespace {

using KPqxFileSummary::cCurrentTakeKey;

/// The comment and the two spans of the current block.
void ReadTakeFields(KPqxFile &pFile, KPqxTakeInfo &pInfo)
{
    pInfo.description = pFile.FieldReadStringField("Comments");
    pInfo.localTimeSpan = pFile.FieldReadTimeSpanField("LocalTime");
    pInfo.referenceTimeSpan = pFile.FieldReadTimeSpanField("ReferenceTime");
}

/// Only a regular file is opened: a name may point at a pipe or a device, whose opening would
/// wait for ever or read without end.
bool IsRegularFile(const char *pPath)
{
    struct stat lStatus;
    // The null test comes first because `stat` needs a path. `stat` follows symbolic links, so a
    // link to a regular file passes and a link to a pipe does not.
    return pPath && stat(pPath, &lStatus) == 0 && S_ISREG(lStatus.st_mode);
}

/// The fields of the take file beside the main file; false when it does not open.
bool ReadTakeFile(KPqxFile &pMain, const KString &pName, KPqxTakeInfo &pInfo)
{
    const KString lPath = pMain.GetFullFilePath(pName.BufferConst());
    if (!IsRegularFile(lPath.BufferConst()))
        return false;
    KPqxFile *lTakeFile = KPqxNew<KPqxFile>();
    if (!lTakeFile)
        return false;
    // The mode is carried over before the open, so the take file is opened under the same version
    // 7 setting as the main file.
    lTakeFile->SetVersion7Mode(pMain.GetVersion7());
    const bool lOpened = lTakeFile->ProjectOpenFile(lPath.BufferConst(), nullptr, false, true);
    if (lOpened) {
        ReadTakeFields(*lTakeFile, pInfo);
        lTakeFile->ProjectClose();
    }
    // Reached whether or not the open worked, so the file object ends here on both ways; only an
    // opened one is closed first.
    KPqxDelete(lTakeFile);
    return lOpened;
}

/// One "Take" field's record, made with the defaults and the name; null without memory.
KPqxTakeInfo *ReadTake(KPqxFile &pFile, const ThumbnailReader &pReadThumbnail)
{
    KPqxTakeInfo *lInfo = KPqxNew<KPqxTakeInfo>();
    if (!lInfo)
        return nullptr;
    lInfo->name = pFile.FieldReadString();
    if (KPqxModelFields::EnterFieldBlock(pFile)) {
        // "FileName" decides where the fields come from. Without it the take's own block is read
        // in a file of any version.
        const bool lOwnBlock = !pFile.FieldReadBegin("FileName");
        bool lFromBlock = lOwnBlock;
        if (!lOwnBlock) {
            const KString lName = pFile.FieldReadString();
            pFile.FieldReadEnd();
            // The take file is tried first, whatever the version; the version counts only once
            // that has failed. So a take file that opens gives false here, and the block's own
            // fields and thumbnail are left unread.
            lFromBlock = !ReadTakeFile(pFile, lName, *lInfo) && pFile.IsVersion2000OrLater();
        }
        if (lFromBlock) {
            ReadTakeFields(pFile, *lInfo);
            if (pReadThumbnail)
                lInfo->SetTakeThumbnail(pReadThumbnail());
        }
        pFile.FieldReadBlockEnd();
    }
    // Set outside the block branch, so a take without a block still gets its import name.
    lInfo->importName = lInfo->name;
    return lInfo;
}

} // namespace

void ReadTakeInfoList(KPqxFile &pFile, KPqxIOSettings *pSettings, KPqxArray<KPqxTakeInfo *> &pTakeInfo,
                      const ThumbnailReader &pReadThumbnail)
{
    pTakeInfo.DeleteAndClear();
    KString lCurrent;
    // The option is emptied before the block is looked for, so a file without "Takes" does not
    // keep the current take of an earlier read.
    if (pSettings)
        pSettings->SetStringProp(cCurrentTakeKey, lCurrent);
    if (!pFile.FieldReadBegin("Takes"))
        return;
    bool lCurrentListed = false;
    if (KPqxModelFields::EnterFieldBlock(pFile)) {
        lCurrent = pFile.FieldReadStringField("Current");
        if (pSettings) {
            pSettings->SetStringProp(cCurrentTakeKey, lCurrent);
            // The name is read back so that the comparison below uses what the settings now hold;
            // without settings the file's own text is compared.
            lCurrent = pSettings->GetStringProp(cCurrentTakeKey, KString());
        }
        while (pFile.FieldReadBegin("Take")) {
            KPqxTakeInfo *lInfo = ReadTake(pFile, pReadThumbnail);
            // A record the array could not take has no other owner and is deleted at once. It does
            // not count as listed either, so the current take option cannot rest on it.
            if (lInfo && pTakeInfo.Add(lInfo) < 0)
                KPqxDelete(lInfo);
            else if (lInfo && lInfo->name == lCurrent)
                lCurrentListed = true;
            pFile.FieldReadEnd();
        }
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
    // With takes "Walk" and "Run" and a "Current" of "Jump", no record matches and the option
    // becomes "Walk". With no records it becomes empty.
    if (!lCurrentListed && pSettings)
        pSettings->SetStringProp(cCurrentTakeKey, pTakeInfo.GetCount() > 0 ? pTakeInfo[0]->name : KString());
}

KPqxTakeInfo *FindTakeInfo(const KPqxArray<KPqxTakeInfo *> &pTakeInfo, const KString &pName)
{
    for (int i = 0; i < pTakeInfo.GetCount(); ++i)
        if (pTakeInfo[i] && pTakeInfo[i]->name == pName)
            return pTakeInfo[i];
    return nullptr;
}

bool ReadMainTakes(KPqxFile &pFile, KPqxDocument &pDocument, const KPqxArray<KPqxTakeInfo *> &pTakeInfo,
                   const KPqxIOSettings *pSettings, const TakeReader &pReadTake)
{
    bool lResult = true;
    if (pFile.FieldReadBegin("Takes")) {
        if (KPqxModelFields::EnterFieldBlock(pFile)) {
            while (pFile.FieldReadBegin("Take")) {
                const KString lName = pFile.FieldReadString();
                // A take without a name gets no record and is passed over, even if the list holds
                // a record with an empty name.
                KPqxTakeInfo *lInfo = lName.IsEmpty() ? nullptr : FindTakeInfo(pTakeInfo, lName);
                // The order of the tests matters: the block is entered only for a selected record,
                // so the block end below always pairs with an entered block. Other takes are
                // passed by ending their field.
                if (lInfo && lInfo->select && KPqxModelFields::EnterFieldBlock(pFile)) {
                    if (pReadTake(*lInfo))
                        pDocument.SetTakeInfo(*lInfo);
                    else
                        lResult = false;
                    // Runs after a failed take too, so the loop can go on with the next "Take"
                    // field.
                    pFile.FieldReadBlockEnd();
                }
                pFile.FieldReadEnd();
            }
            pFile.FieldReadBlockEnd();
        }
        pFile.FieldReadEnd();
    }
    // Done after the loop because the lookup depends on the information stored there. If the
    // current take failed or was not selected, and the document held nothing under that name
    // before, the active stack name stays as it was.
    const KString lCurrent = pSettings ? pSettings->GetStringProp(cCurrentTakeKey, KString()) : KString();
    if (pDocument.GetTakeInfo(lCurrent))
        pDocument.ActiveAnimStackName.Set(lCurrent);
    return lResult;
}

void StoreMainTakeInfo(KPqxFile &pFile, KPqxScene &pScene, const KPqxArray<KPqxTakeInfo *> &pTakeInfo)
{
    if (!KPqxModelFields::EnterBlock(pFile, "Takes"))
        return;
    while (pFile.FieldReadBegin("Take")) {
        const KString lName = pFile.FieldReadString();
        const KPqxTakeInfo *lInfo = lName.IsEmpty() ? nullptr : FindTakeInfo(pTakeInfo, lName);
        // Only the header's record is stored; the take's block is not entered, so ending the field
        // is enough to move on.
        if (lInfo && lInfo->select)
            pScene.SetTakeInfo(*lInfo);
        pFile.FieldReadEnd();
    }
    KPqxModelFields::LeaveBlock(pFile);
}

} // namespace KPqxTakesSection

} // namespace pqxsdk_2012_0
