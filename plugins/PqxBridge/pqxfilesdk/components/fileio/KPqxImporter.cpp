/*
 * Opens a file or a stream with a registry reader, caches what that reader learned, and reads its
 * content into a document. Initialize and InitializeFromStream both reset the importer, settle the
 * settings and the format, and meet in OpenWithNewReader, which fills version, axes, unit, time
 * mode and statistics. Import runs ImportNow directly or on the worker thread, and ImportNow turns
 * exceptions into an error code. Takes and scene information are copied out of the reader on
 * demand. A read on the worker changes members such as mError, mTakes and mMessageText, so use
 * them only after IsImporting has joined it.
 */
#include "fileio/KPqxImporter.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxImporterPrivate.h"
#include "fileio/KPqxStream.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxTakeInfo.h"
#include "system/KPqxFilePaths.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

constexpr const char *cImporterTakeNameOption = "Import|AdvOptGrp|FileFormat|Pqx|Current_Take_Name";
/// The newest native major version this SDK reads.
constexpr int cImporterNewestMajor = 7;

// A null text equals nothing, not even another null.
bool ImporterSameTextIgnoringCase(const char *pA, const char *pB)
{
    if (!pA || !pB)
        return false;
    // The cast matters because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (; *pA && *pB; ++pA, ++pB)
        if (std::tolower(static_cast<unsigned char>(*pA)) != std::tolower(static_cast<unsigned char>(*pB)))
            return false;
    // The loop also ends when one text runs out, so the ends must match: "pq" against "pqx"
    // compares the terminator with 'x' and gives false.
    return *pA == *pB;
}

} // namespace

// The worker takes a plain function pointer, which cannot name a private member function; this
// befriended struct is the bridge to ImportNow.
struct KPqxImporterWorker
{
    static bool Run(const KPqxImportThreadArgs &pArgs) { return pArgs.mImporter->ImportNow(pArgs.mDocument); }
};

KPqxImporterPrivate::~KPqxImporterPrivate()
{
    Reset();
}

void KPqxImporterPrivate::Reset()
{
    // The worker is joined first because its job uses the reader that ResetFile deletes.
    mWorker.Release();
    ResetFile();
}

// Format, media folder and the two open switches are kept, since Reopen needs them to open the
// same file again.
void KPqxImporterPrivate::ResetFile()
{
    KPqxDelete(mReader);
    mReader = nullptr;
    mAxisSystem = KPqxAxisSystem();
    mSystemUnit = KPqxSystemUnit();
    // Zero stands for "no time mode known"; GetFrameRate answers false on it.
    mTimeMode = 0;
    mStatistics.Reset();
}

KPqxImporter::KPqxImporter(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName),
      mPrivate(KPqxNew<KPqxImporterPrivate>()),
      mHeaderInfo(KPqxNew<KPqxFileHeaderInfo>())
{
    Reset();
}

KPqxImporter::~KPqxImporter() = default;

void KPqxImporter::Destruct(bool pRecursive, bool pDependents)
{
    // Reset has to come first: it joins a running worker, which still uses mPrivate, the stream
    // and the settings freed below.
    Reset();
    KPqxDelete(mHeaderInfo);
    mHeaderInfo = nullptr;
    // Only settings that UseSettings created are destroyed here. The flag starts as true, so an
    // importer that was never initialized destroys none.
    if (!mSettingsGiven && mIOSettings)
        mIOSettings->Destroy();
    mIOSettings = nullptr;
    KPqxDelete(mPrivate);
    mPrivate = nullptr;
    KPqxDelete(mStream);
    mStream = nullptr;
    KPqxIO::Destruct(pRecursive, pDependents);
}

void KPqxImporter::ClearTakes()
{
    for (int i = 0; i < mTakes.GetCount(); ++i)
        KPqxDelete(mTakes[i]);
    mTakes.Clear();
}

void KPqxImporter::Reset()
{
    // This joins the worker and ends the reader before the stream that the reader may have been
    // opened on is deleted.
    if (mPrivate)
        mPrivate->Reset();
    KPqxDelete(mStream);
    mStream = nullptr;
    mTakesLoaded = false;
    ClearTakes();
    mCurrentTakeName.Clear();
    if (mSceneInfo)
        mSceneInfo->Destroy();
    mSceneInfo = nullptr;
    mMajor = mMinor = mRevision = 0;
    mFileName.Clear();
    mMessageText.Clear();
    if (mHeaderInfo)
        mHeaderInfo->Reset();
}

// Settles who owns the settings: a given object stays the caller's, while null makes the importer
// create one of its own. Passing back the object the importer created keeps it alive and hands its
// ownership to the caller.
void KPqxImporter::UseSettings(KPqxIOSettings *pSettings)
{
    if (pSettings) {
        // Settings an earlier Initialize created are nobody else's: they end here.
        if (!mSettingsGiven && mIOSettings && mIOSettings != pSettings)
            mIOSettings->Destroy();
        mIOSettings = pSettings;
        mSettingsGiven = true;
        return;
    }
    if (!mSettingsGiven && mIOSettings)
        mIOSettings->Destroy();
    mIOSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    mSettingsGiven = false;
}

// Takes, scene information, version and file name outlive the close. Clearing mTakesLoaded makes
// the next take accessor read them again from a new reader.
void KPqxImporter::Close()
{
    if (mPrivate)
        mPrivate->ResetFile();
    KPqxDelete(mStream);
    mStream = nullptr;
    mTakesLoaded = false;
}

bool KPqxImporter::Initialize(const char *pFileName, int pFileFormat, KPqxIOSettings *pSettings)
{
    // Everything from an earlier file goes first. Reset also clears the file name, so SetFileName
    // must come after it.
    Reset();
    if (!mPrivate)
        return false;
    UseSettings(pSettings);
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    // A format of 0 or more is used as given. Without a registry a negative format stays negative,
    // and the open then fails for want of a reader.
    if (pFileFormat < 0 && lRegistry) {
        int lId = -1;
        pFileFormat = lRegistry->ReaderIdForFileName(pFileName, lId) ? lId : lRegistry->DefaultReader();
    }
    mPrivate->mFormat = pFileFormat;
    SetFileName(pFileName);
    if (!Reopen())
        return false;
    return true;
}

// The stream is owned from the first line on, so the early failure deletes it too. Reset has just
// cleared the file name, so a null stream ends in eIOUninitializedFilename, and a later Reopen has
// no name to go by.
bool KPqxImporter::InitializeFromStream(KPqxStream *pStream, void *, KPqxIOSettings *pSettings)
{
    Reset();
    if (!mPrivate) {
        KPqxDelete(pStream);
        return false;
    }
    UseSettings(pSettings);
    mPrivate->mFormat = 0;
    return OpenReader(pStream);
}

bool KPqxImporter::OpenReader(KPqxStream *pStream)
{
    if (!pStream && mFileName.IsEmpty()) {
        mError.SetLastErrorID(eIOUninitializedFilename);
        return false;
    }
    // Close deletes whatever mStream holds, so it must run before the new stream is stored; the
    // other way round it would delete the stream just handed over.
    Close();
    mStream = pStream;
    return OpenWithNewReader();
}

bool KPqxImporter::Reopen()
{
    if (mFileName.IsEmpty()) {
        mError.SetLastErrorID(eIOUninitializedFilename);
        return false;
    }
    Close();
    return OpenWithNewReader();
}

// Callers run Close first: mReader is overwritten here without being deleted, and it must be null
// for the check below to notice a missing registry.
bool KPqxImporter::OpenWithNewReader()
{
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    if (lRegistry)
        mPrivate->mReader = lRegistry->NewReader(*mManager, *this, mPrivate->mFormat);
    KPqxReader *lReader = mPrivate->mReader;
    if (!lReader) {
        mError.SetLastErrorWithText(eIOFileCorrupted, "Corrupted or invalid file.");
        KPqxDelete(mStream);
        mStream = nullptr;
        return false;
    }
    const bool lOpened = mStream ? lReader->FileOpen(mStream)
                                 : lReader->FileOpen(mFileName.BufferConst(), GetOpenFlags());
    if (!lOpened) {
        // Code and text are copied out before Close deletes the reader that holds them.
        const int lCode = lReader->GetLastErrorID();
        const std::string lText = lReader->GetLastErrorString();
        // Codes from 0 to eIOFileNotOpened pass unchanged; others, such as -1, become
        // eIOUnidentifiedError.
        const int lOwnCode = lCode >= 0 && lCode <= eIOFileNotOpened ? lCode : eIOUnidentifiedError;
        // A reader that gave no text leaves the code's own.
        if (lText.empty())
            mError.SetLastErrorID(lOwnCode);
        else
            mError.SetLastErrorWithText(lOwnCode, lText.c_str());
        Close();
        return false;
    }
    lReader->GetAxisInfo(&mPrivate->mAxisSystem, &mPrivate->mSystemUnit);
    lReader->GetFrameRate(mPrivate->mTimeMode);
    lReader->GetStatistics(&mPrivate->mStatistics);
    lReader->GetVersion(mMajor, mMinor, mRevision);
    // The registry cannot be null here, because without it there would be no reader and the method
    // would have returned above.
    if (lRegistry->IsNativeReader(mPrivate->mFormat)) {
        if (!mHeaderInfo)
            return false;
        // Major 7 still opens and 8 is refused. Close leaves mMajor alone, so GetFileVersion can
        // still report the 8 after the failure.
        if (mMajor > cImporterNewestMajor) {
            const std::string lText =
                "PQX File version " + std::to_string(mMajor) + " is not supported in this product";
            mError.SetLastErrorWithText(eIOFileVersionNotSupportedYet, lText.c_str());
            Close();
            return false;
        }
        KPqxDefaultRenderResolution &lResolution = mHeaderInfo->mDefaultRenderResolution;
        lResolution.mIsOK = lReader->GetDefaultRenderResolution(lResolution.mCameraName, lResolution.mResolutionMode,
                                                                lResolution.mResolutionW, lResolution.mResolutionH);
    }
    // The progress total is the sum of the statistics counts: items of 10 and 5 give 15. Pairs
    // that cannot be fetched add nothing.
    float lTotal = 0.0f;
    KString lName;
    int lCount = 0;
    for (int i = 0; i < mPrivate->mStatistics.GetNbItems(); ++i)
        if (mPrivate->mStatistics.GetItemPair(i, lName, lCount))
            lTotal += float(lCount);
    mPrivate->mProgress.SetTotal(lTotal);
    return true;
}

void KPqxImporter::GetFileVersion(int &outMajor, int &outMinor, int &outRevision) const
{
    if (mMajor >= 1 && mMajor <= 4) {
        outMajor = 5;
        outMinor = 0;
        outRevision = 0;
        return;
    }
    // Other versions pass unchanged, including the 0, 0, 0 that Reset leaves before a file is
    // opened.
    outMajor = mMajor;
    outMinor = mMinor;
    outRevision = mRevision;
}

int KPqxImporter::GetFileFormat() const
{
    return mPrivate ? mPrivate->mFormat : -1;
}

bool KPqxImporter::IsNativeFormat() const
{
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    return lRegistry && lRegistry->IsNativeReader(GetFileFormat());
}

bool KPqxImporter::HasNativeExtension() const
{
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    if (!lRegistry)
        return false;
    const char *lName = mFileName.BufferConst();
    const char *lDot = std::strrchr(lName, '.');
    const char *lSlash = std::strrchr(lName, '/');
    const char *lBackslash = std::strrchr(lName, '\\');
    const char *lExtension = "";
    // A dot counts only behind the last separator of either kind: "dir.pqx/file" has no extension,
    // while "dir/take.PQX" gives "PQX".
    if (lDot && (!lSlash || lDot > lSlash) && (!lBackslash || lDot > lBackslash))
        lExtension = lDot + 1;
    const char *lNative = lRegistry->ReaderExtension(lRegistry->DefaultReader());
    return ImporterSameTextIgnoringCase(lExtension, lNative ? lNative : "");
}

// Answers from the values cached at the open, without asking the reader; before an open these are
// the defaults. Both outputs are required, and on false neither is written.
bool KPqxImporter::GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit) const
{
    if (!outAxisSystem || !outSystemUnit || !mPrivate)
        return false;
    *outAxisSystem = mPrivate->mAxisSystem;
    *outSystemUnit = mPrivate->mSystemUnit;
    return true;
}

bool KPqxImporter::GetFrameRate(int &outTimeMode) const
{
    if (!mPrivate || mPrivate->mTimeMode == 0)
        return false;
    outTimeMode = mPrivate->mTimeMode;
    return true;
}

bool KPqxImporter::GetStatistics(KPqxStatistics *outStatistics) const
{
    if (!outStatistics || !mPrivate)
        return false;
    *outStatistics = mPrivate->mStatistics;
    return true;
}

// Takes effect at the next open by name, which passes the flags to the reader. The switch survives
// Reset, so it can be set before Initialize.
void KPqxImporter::SetReadGlobalSettingsOnOpen(bool pOn)
{
    if (mPrivate)
        mPrivate->mReadGlobalSettingsOnOpen = pOn;
}

void KPqxImporter::SetReadStatisticsOnOpen(bool pOn)
{
    if (mPrivate)
        mPrivate->mReadStatisticsOnOpen = pOn;
}

unsigned int KPqxImporter::GetOpenFlags() const
{
    if (!mPrivate)
        return 0;
    // With the default switches only the statistics bit is set, giving 2; with both on the result
    // is 3.
    return (mPrivate->mReadGlobalSettingsOnOpen ? 1u : 0u) | (mPrivate->mReadStatisticsOnOpen ? 2u : 0u);
}

void KPqxImporter::SetMediaFolder(const char *pFolder)
{
    if (mPrivate)
        mPrivate->mMediaFolder = pFolder ? pFolder : "";
}

KString KPqxImporter::GetMediaFolder() const
{
    return mPrivate ? mPrivate->mMediaFolder : KString();
}

bool KPqxImporter::GetDefaultRenderResolution(KString &outCameraName, KString &outResolutionMode, double &outW,
                                              double &outH) const
{
    if (!mHeaderInfo)
        return false;
    const KPqxDefaultRenderResolution &lResolution = mHeaderInfo->mDefaultRenderResolution;
    // On false the four outputs keep the caller's values.
    if (lResolution.mIsOK) {
        outCameraName = lResolution.mCameraName;
        outResolutionMode = lResolution.mResolutionMode;
        outW = lResolution.mResolutionW;
        outH = lResolution.mResolutionH;
    }
    return lResolution.mIsOK;
}

bool KPqxImporter::GetImportOptions(bool pQuiet)
{
    if (!mPrivate)
        return false;
    // A held reader is used again. Otherwise the file is opened by its stored name, and Reopen
    // sets its own error on failure, even for a quiet call.
    if (!mPrivate->mReader && !Reopen())
        return false;
    if (!mPrivate->mReader->GetReadOptions(!pQuiet)) {
        if (!pQuiet)
            mError.SetLastErrorID(eIOUnidentifiedError);
        return false;
    }
    LoadTakeInformation();
    return true;
}

// Needs a held reader. Takes and scene information are copied because the reader can be deleted by
// Close while callers still use them. Null entries and failed copies are skipped, so indices can
// shift: with a null second take of three, the third is found at index 1.
void KPqxImporter::LoadTakeInformation()
{
    KPqxReader *lReader = mPrivate->mReader;
    ClearTakes();
    if (KPqxArray<KPqxTakeInfo *> *lTakes = lReader->GetTakeInfo())
        for (int i = 0; i < lTakes->GetCount(); ++i)
            if ((*lTakes)[i])
                if (KPqxTakeInfo *lCopy = KPqxNew<KPqxTakeInfo>(*(*lTakes)[i]))
                    mTakes.Add(lCopy);
    if (mSceneInfo)
        mSceneInfo->Destroy();
    mSceneInfo = nullptr;
    if (KPqxDocumentInfo *lSceneInfo = lReader->GetSceneInfo()) {
        mSceneInfo = KPqxDocumentInfo::Create(mManager, "");
        if (mSceneInfo)
            mSceneInfo->Copy(*lSceneInfo);
    }
    // The active take's name comes from the settings, not from the reader; without settings it is
    // empty.
    mCurrentTakeName = mIOSettings ? mIOSettings->GetStringProp(cImporterTakeNameOption, KString()) : KString();
}

bool KPqxImporter::EnsureTakesLoaded()
{
    if (!IsNativeFormat())
        return false;
    // The flag is set only after a success, so a failed read of the options is tried again at the
    // next call.
    if (!mTakesLoaded) {
        if (!GetImportOptions(false))
            return false;
        mTakesLoaded = true;
    }
    return true;
}

int KPqxImporter::GetTakeCount()
{
    return EnsureTakesLoaded() ? mTakes.GetCount() : 0;
}

// The take stays the importer's. The pointer is good until the takes are next cleared, which
// Reset, GetImportOptions and a native import all do.
KPqxTakeInfo *KPqxImporter::GetTakeInfo(int pIndex)
{
    // Loading must be the first condition, since the count tested after it is filled by it.
    if (!EnsureTakesLoaded() || pIndex < 0 || pIndex >= mTakes.GetCount())
        return nullptr;
    return mTakes[pIndex];
}

KString KPqxImporter::GetActiveTakeName()
{
    return EnsureTakesLoaded() ? mCurrentTakeName : KString();
}

KPqxDocumentInfo *KPqxImporter::GetSceneInfo()
{
    return EnsureTakesLoaded() ? mSceneInfo : nullptr;
}

bool KPqxImporter::Import(KPqxDocument *pDocument, bool pNonBlocking)
{
    if (!mPrivate)
        return false;
    if (!pNonBlocking)
        return ImportNow(pDocument);
    // The worker copies only the two pointers, so importer and document must outlive the job.
    // Start first waits for an earlier job, so a second call can block until that one ends.
    return mPrivate->mWorker.Start(KPqxImportThreadArgs{this, pDocument}, &KPqxImporterWorker::Run);
}

bool KPqxImporter::IsImporting(bool &outResult)
{
    return mPrivate && mPrivate->mWorker.IsRunning(outResult);
}

float KPqxImporter::GetProgress(KString &outStatus) const
{
    return mPrivate ? mPrivate->mProgress.GetProgress(&outStatus) : 0.0f;
}

void KPqxImporter::SetProgressCallback(KPqxProgress::Callback pCallback)
{
    if (mPrivate)
        mPrivate->mProgress.SetCallback(std::move(pCallback));
}

bool KPqxImporter::ImportNow(KPqxDocument *pDocument)
{
    // On the worker thread an escaping exception would end the whole program through
    // std::terminate, so the guard has to sit here, below both ways of importing.
    try {
        return ImportNowUnguarded(pDocument);
    } catch (const std::bad_alloc &) {
        // Nothing thrown by a reader or by an allocation may leave the SDK.
        mError.SetLastErrorWithText(eIOUnidentifiedError, "Unidentified error: out of memory while reading the file");
    } catch (...) {
        mError.SetLastErrorWithText(eIOUnidentifiedError, "Unidentified error: the reader stopped on a failure");
    }
    return false;
}

bool KPqxImporter::ImportNowUnguarded(KPqxDocument *pDocument)
{
    if (!mPrivate->mReader && !Reopen())
        return false;
    KPqxReader *lReader = mPrivate->mReader;
    lReader->SetProgress(&mPrivate->mProgress);
    if (!mPrivate->mMediaFolder.IsEmpty())
        lReader->SetEmbeddingExtractionFolder(mPrivate->mMediaFolder.BufferConst());
    mPrivate->mProgress.Restart();
    // Refreshes the takes and the mSceneInfo used below; a failure here does not stop the read.
    // lReader stays valid, because GetImportOptions opens a new reader only when none is held.
    if (IsNativeFormat())
        GetImportOptions(false);
    const bool lResult = lReader->Read(pDocument);
    if (lResult && pDocument) {
        if (!pDocument->GetDocumentInfo())
            pDocument->SetDocumentInfo(KPqxDocumentInfo::Create(mManager, ""));
        KPqxDocumentInfo *lInfo = pDocument->GetDocumentInfo();
        if (mSceneInfo && lInfo) {
            // An embedded URL that the read gave the document is put back after the copy, so it
            // wins over the one from mSceneInfo. An empty one is not restored.
            const KString lEmbeddedUrl = lInfo->DocumentEmbeddedUrl.Get();
            lInfo->Copy(*mSceneInfo);
            if (!lEmbeddedUrl.IsEmpty())
                lInfo->DocumentEmbeddedUrl.Set(lEmbeddedUrl);
        }
    }
    // Runs after the copy, so this file's full path replaces any source path copied with the scene
    // information. It is set after a failed read too.
    if (pDocument && pDocument->GetDocumentInfo())
        pDocument->GetDocumentInfo()->SrcDocumentUrl.Set(KPqxGetFullPath(mFileName.BufferConst()));
    mMessageText.Clear();
    lReader->GetMessageText(mMessageText);
    if (!lResult) {
        // A wrong password is translated into the importer's own code; other failures take over
        // the reader's error whole.
        if (lReader->GetLastErrorID() == KPqxReader::eWrongPassword)
            mError.SetLastErrorID(eIOPasswordError);
        else
            mError = lReader->GetError();
        // Readers of other formats may stop without a reason; the import still gives one.
        if (mError.GetLastErrorID() == -1)
            mError.SetLastErrorWithText(eIOUnidentifiedError, "Unidentified error: the file could not be read");
    }
    // A read that returns completes the progress whether it succeeded or not, and does so before
    // the worker's running flag drops.
    mPrivate->mProgress.Complete("");
    return lResult;
}

bool KPqxImporter::GetImportOptionsFromFile(KPqxFile *pFile)
{
    // A temporary reader serves the nested file, so mReader and the outer read it may be in the
    // middle of stay untouched.
    KPqxReaderNative5 *lReader = mManager ? KPqxNew<KPqxReaderNative5>(*mManager, *this, GetFileFormat()) : nullptr;
    if (!lReader)
        return false;
    bool lResult = false;
    if (!pFile)
        mError.SetLastErrorID(eIOFileNotCreated);
    else if (!(lResult = lReader->GetReadOptions(pFile, true)))
        mError.SetLastErrorID(eIOUnidentifiedError);
    KPqxDelete(lReader);
    return lResult;
}

bool KPqxImporter::ImportFromFile(KPqxDocument *pDocument, KPqxFile *pFile)
{
    KPqxReaderNative5 *lReader = mManager ? KPqxNew<KPqxReaderNative5>(*mManager, *this, GetFileFormat()) : nullptr;
    if (!lReader)
        return false;
    bool lResult = false;
    if (!pFile) {
        mError.SetLastErrorID(eIOFileNotCreated);
    } else {
        // Only a KPqxScene can be filled here; a null document or one of another class leaves
        // lResult false and ends in eIOUnidentifiedError.
        if (pDocument && pDocument->Is(KPqxScene::ClassId)) {
            lResult = lReader->Read(pDocument, pFile);
            // The nested read's messages replace the stored ones. An import running around it
            // writes its own once its read returns.
            mMessageText.Clear();
            lReader->GetMessageText(mMessageText);
        }
        if (!lResult)
            mError.SetLastErrorID(eIOUnidentifiedError);
    }
    KPqxDelete(lReader);
    return lResult;
}

} // namespace pqxsdk_2012_0
