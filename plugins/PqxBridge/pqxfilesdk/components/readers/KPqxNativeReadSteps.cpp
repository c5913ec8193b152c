// The steps the top-level reads of the native readers share.
#include "readers/KPqxNativeReadSteps.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxNameMap.h"
#include "readers/KPqxNativeReadGuard.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolders.h"

namespace pqxsdk_2012_0 {

bool KPqxNativeReadSteps::Option(const KPqxIOSettings *pSettings, const char *pKey)
{
    return !pSettings || pSettings->GetBoolProp(pKey, true);
}

bool KPqxNativeReadSteps::GuardedRead(KPqxReader &pReader, KPqxDocument *pDocument,
                                      const std::function<bool()> &pRead)
{
    // Refused before the guard exists, so a null document neither takes the lock nor runs a hook.
    if (!pDocument) {
        pReader.GetError().SetLastErrorID(cNullDocumentCode);
        return false;
    }
    // Declared ahead of the hooks so that the lock and the locale cover them as well as the read;
    // both last until the function returns.
    const KPqxNativeReadGuard lGuard;
    // Null for a document that is not a scene: the read then runs without hooks.
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (lScene)
        pReader.CallPreImportPlugins(lScene);
    // The result is kept and not returned at once, because the post-import hooks run after a
    // failed read too.
    const bool lResult = pRead();
    if (lScene)
        pReader.CallPostImportPlugins(lScene);
    // A failed read always says so: a step that stopped without recording why still leaves a
    // reason.
    if (!lResult && pReader.GetLastErrorID() == -1)
        pReader.GetError().SetLastErrorWithText(KPqxReader::eUnidentifiedError,
                                                "Unidentified error: the file could not be read to its end");
    return lResult;
}

bool KPqxNativeReadSteps::OpenOrRewindMainSection(KPqxFile &pFile, bool pRewind)
{
    // Index -1 means that no section is open. A section opened here is not rewound; one already
    // open keeps its position unless the caller asks, which matters for a file handed over in the
    // middle of its content.
    if (pFile.GetCurrentSectionIndex() == -1)
        return pFile.ProjectOpenMainSection();
    if (pRewind)
        pFile.FieldReadResetPosition();
    return true;
}

bool KPqxNativeReadSteps::CheckPassword(KPqxFile &pFile, const KPqxIOSettings *pSettings)
{
    if (!pFile.IsPasswordProtected())
        return true;
    const KString lPassword =
        pSettings ? pSettings->GetStringProp(KPqxFileSummary::cPasswordKey, KString()) : KString();
    return pFile.CheckPassword(lPassword.BufferConst());
}

KString KPqxNativeReadSteps::FindMediaFolder(KPqxFile &pFile, const KPqxIOSettings *pSettings)
{
    // A folder the file already has wins over both places searched below. Without a path there is
    // no name to search by, so the empty answer is returned as it is.
    KString lFolder = pFile.GetMediaFolder(false);
    const KString lPath = pFile.GetFilePath() ? pFile.GetFilePath() : "";
    if (!lFolder.IsEmpty() || lPath.IsEmpty())
        return lFolder;
    // For "/a/cube.pqx" and an option of "/m", "/m/cube.pqm" is tried first and "/a/cube.pqm"
    // second.
    const KString lName = KPqxChangeFileExtension(KPqxGetFileName(lPath.BufferConst()).BufferConst(), ".pqm");
    const KString lParent = pSettings ? pSettings->GetStringProp(cMediaFolderKey, KString()) : KString();
    if (!lParent.IsEmpty()) {
        const KString lInParent = KPqxJoinPath(KPqxGetFullPath(lParent.BufferConst()).BufferConst(), lName.BufferConst());
        if (KPqxFolderExist(lInParent.BufferConst()))
            return lInParent;
    }
    const KString lBeside = KPqxChangeFileExtension(lPath.BufferConst(), ".pqm");
    return KPqxFolderExist(lBeside.BufferConst()) ? lBeside : KString();
}

void KPqxNativeReadSteps::SetEmbeddedUrl(KPqxDocument &pDocument, KPqxSdkManager &pManager, const KString &pFolder)
{
    if (pFolder.IsEmpty())
        return;
    // An information object the document already has is kept, with its other properties; only its
    // embedded URL changes.
    if (!pDocument.GetDocumentInfo())
        pDocument.SetDocumentInfo(KPqxCast<KPqxDocumentInfo>(KPqxDocumentInfo::Create(&pManager, "")));
    // Fetched again and tested, since the creation or the cast above may have given null.
    if (KPqxDocumentInfo *lInfo = pDocument.GetDocumentInfo())
        lInfo->DocumentEmbeddedUrl.Set(pFolder);
}

void KPqxNativeReadSteps::RepointSceneEntry(KPqxNameMap &pMap, KPqxScene *pScene)
{
    if (!pScene || !pScene->GetRootNode())
        return;
    // The removal is needed because `Insert` keeps an existing entry: without it the name would go
    // on leading to the old object.
    pMap.Remove("Model::Scene");
    pMap.Insert("Model::Scene", pScene->GetRootNode());
}

KString KPqxNativeReadSteps::ReadDocumentName(KPqxFile &pFile)
{
    KString lName;
    if (!pFile.FieldReadBegin("Document"))
        return lName;
    if (pFile.FieldHasBlock()) {
        if (pFile.FieldReadBlockBegin())
            lName = pFile.FieldReadStringField("Name");
        // Ended even when the block could not be read, because the failed entry still leaves the
        // file inside an empty child. Skipping it would make the field's end below act at the
        // wrong level.
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
    return lName;
}

void KPqxNativeReadSteps::StripDocumentNamePrefixes(KPqxDocument *pDocument)
{
    if (!pDocument)
        return;
    // Sub-documents go first because their members are matched against the sub-document's present
    // name, which the second loop may shorten.
    for (int lIndex = 0; lIndex < pDocument->GetMemberCount(); ++lIndex) {
        KPqxDocument *lSub = KPqxCast<KPqxDocument>(pDocument->GetMember(lIndex));
        // The second test stops endless recursion if a document lists itself as a member.
        if (lSub && lSub != pDocument)
            StripDocumentNamePrefixes(lSub);
    }
    // A document that belongs to no other leaves its own members' names alone; its sub-documents
    // have been handled by then.
    if (!pDocument->GetDocument())
        return;
    // In a document named "Set", "Set::Cube" becomes "Cube" while "Settee" stays, since the
    // separator is part of the prefix.
    KString lPrefix = pDocument->GetNameWithoutNameSpace();
    lPrefix += "::";
    for (int lIndex = 0; lIndex < pDocument->GetMemberCount(); ++lIndex) {
        KPqxObject *lObject = pDocument->GetMember(lIndex);
        if (!lObject)
            continue;
        const KString lName = lObject->GetNameWithoutNameSpace();
        if (lName.GetLen() < lPrefix.GetLen() || lName.Left(lPrefix.GetLen()) != lPrefix)
            continue;
        const KString lRest = lName.Mid(lPrefix.GetLen());
        lObject->SetInitialName(lRest.BufferConst());
        lObject->SetName(lRest.BufferConst());
    }
}

// Members are initialised in the order they are declared, so `mOwn` is saved before the body
// overwrites the reader's pointer, and `mShareXRefs` can test `mFile`. Without a file it is false,
// which keeps the destructor from using a null pointer.
KPqxNativeReadFrame::KPqxNativeReadFrame(KPqxReader &pReader, KPqxFile *&pReaderFile, KPqxFile *pGiven,
                                         bool pShareXRefs)
    : mReaderFile(pReaderFile)
    , mOwn(pReaderFile)
    , mFile(pGiven ? pGiven : pReaderFile)
    , mShareXRefs(pShareXRefs && mFile)
{
    mReaderFile = mFile;
    if (!mFile) {
        pReader.GetError().SetLastErrorID(KPqxReader::eFileNotOpened);
        mOk = false;
        return;
    }
    if (mShareXRefs) {
        // Saved before the replacement so that the destructor can put it back. The failures below
        // only clear `mOk`: the frame is still constructed, so its destructor runs and restores
        // everything.
        mPreviousXRefs = mFile->GetXRefManager();
        mFile->SetXRefManager(pReader.GetSdkManager().GetXRefManager());
    }
    // A given file is neither rewound nor checked for a password; both apply only to the reader's
    // own file.
    if (!KPqxNativeReadSteps::OpenOrRewindMainSection(*mFile, !pGiven)) {
        pReader.GetError().SetLastErrorID(KPqxReader::eFileCorrupted);
        mOk = false;
    } else if (!pGiven && !KPqxNativeReadSteps::CheckPassword(*mFile, pReader.GetIOSettings())) {
        pReader.GetError().SetLastErrorID(KPqxReader::eWrongPassword);
        mOk = false;
    } else {
        // The body follows: its blocks are read in place from the file read whole.
        mFile->AllowWholeRead();
    }
}

KPqxNativeReadFrame::~KPqxNativeReadFrame()
{
    // Repeating an earlier `RestoreReaderFile` does no harm, as the same pointer is written. The
    // reader's pointer must outlive the frame, and so must the file when the external-reference
    // manager was shared.
    mReaderFile = mOwn;
    if (mShareXRefs)
        mFile->SetXRefManager(mPreviousXRefs);
}

} // namespace pqxsdk_2012_0
