/*
 * Takes an export from a chosen format and file name to a closed file. Initialize settles format,
 * name and settings; Export then restarts the progress and calls ExportNow, directly or on the
 * worker thread, which creates the file, writes and ends the writer. The writer in mPrivate is
 * shared state: GetExportOptions can create it early, and the next export uses that same one.
 * Reset joins the worker before it touches the writer, so Initialize and Destruct both begin with
 * it. ExportToFile stands apart, with its own writer and a file the caller supplies.
 */
#include "fileio/KPqxExporter.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporterPrivate.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "fileio/KPqxIOSettings.h"
#include "system/KPqxFilePaths.h"
#include "writers/KPqxWriter.h"
#include "writers/KPqxWriterPqx5.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

/// Rates of this magnitude or less are taken as "not set".
constexpr double cExporterSmallestRate = 1e-10;

} // namespace

// The worker's entry point, a friend so that it can call the private ExportNow, which catches
// whatever is thrown before it could leave the thread.
struct KPqxExporterWorker
{
    static bool Run(const KPqxExportThreadArgs &pArgs) { return pArgs.mExporter->ExportNow(pArgs.mDocument); }
};

KPqxExporterPrivate::~KPqxExporterPrivate()
{
    // The thread ends before the writer it may be using is deleted.
    mWorker.Release();
    KPqxDelete(mWriter);
}

KPqxExporter::KPqxExporter(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName),
      mPrivate(KPqxNew<KPqxExporterPrivate>()),
      mHeaderInfo(KPqxNew<KPqxFileHeaderInfo>())
{
    Reset();
}

KPqxExporter::~KPqxExporter() = default;

void KPqxExporter::Destruct(bool pRecursive, bool pDependents)
{
    // Must come first: joining the worker needs mPrivate, and a running export may still use the
    // members released below.
    Reset();
    if (!mSettingsGiven && mIOSettings)
        mIOSettings->Destroy();
    mIOSettings = nullptr;
    KPqxDelete(mPrivate);
    mPrivate = nullptr;
    KPqxDelete(mHeaderInfo);
    mHeaderInfo = nullptr;
    KPqxIO::Destruct(pRecursive, pDependents);
}

// Format, file name, settings, version, write mode and rate stay as they are.
void KPqxExporter::Reset()
{
    if (mPrivate) {
        // A worker still held is joined first: it may be using the writer.
        mPrivate->mWorker.Release();
        DestroyWriter();
    }
    mMessageText.Clear();
    if (mHeaderInfo)
        mHeaderInfo->mDefaultRenderResolution = KPqxDefaultRenderResolution();
}

bool KPqxExporter::Initialize(const char *pFileName, int pFileFormat, KPqxIOSettings *pSettings)
{
    Reset();
    if (!mPrivate)
        return false;
    // Passing back the object the exporter created does not destroy it; mSettingsGiven then turns
    // true and the caller owns it.
    if (!mSettingsGiven && mIOSettings && mIOSettings != pSettings)
        mIOSettings->Destroy();
    mIOSettings = pSettings ? pSettings : KPqxIOSettings::Create(mManager, "IOSRoot");
    mSettingsGiven = pSettings != nullptr;
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    // Without a registry a negative format stays negative, and the export later fails in
    // CreateFile because no writer can be made.
    if (pFileFormat < 0 && lRegistry) {
        int lId = -1;
        pFileFormat = lRegistry->WriterIdForFileName(pFileName, lId) ? lId : lRegistry->DefaultWriter();
    }
    mPrivate->mFormat = pFileFormat;
    SetFileName(pFileName);
    return true;
}

// Needs a writer. The default rate 0.0 is not handed on, so the writer keeps its own; the test is
// on magnitude, so -30.0 would be.
void KPqxExporter::HandOnWriteParameters()
{
    mPrivate->mWriter->SetWriteMode(mWriteMode);
    if (std::fabs(mResamplingRate) > cExporterSmallestRate)
        mPrivate->mWriter->SetResamplingRate(mResamplingRate);
}

bool KPqxExporter::SetFileExportVersion(const KString &pVersion, int pMode)
{
    mExportVersion = pVersion;
    mWriteMode = pMode;
    // True here means only that the values are stored; the next export hands them to its writer.
    if (!mPrivate || !mPrivate->mWriter)
        return true;
    HandOnWriteParameters();
    return mPrivate->mWriter->SetFileExportVersion(mExportVersion);
}

const char *const *KPqxExporter::GetCurrentWritableVersions() const
{
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    return lRegistry ? lRegistry->WriterVersions(GetFileFormat()) : nullptr;
}

bool KPqxExporter::IsNativeFormat() const
{
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    return lRegistry && lRegistry->IsNativeWriter(GetFileFormat());
}

int KPqxExporter::GetFileFormat() const
{
    return mPrivate ? mPrivate->mFormat : -1;
}

bool KPqxExporter::GetExportOptions()
{
    if (!mPrivate)
        return false;
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    // The writer stays held after this call so that the options it reads apply to the next export.
    // Initialize ends it, so options are asked for after Initialize.
    if (!mPrivate->mWriter && lRegistry)
        mPrivate->mWriter = lRegistry->NewWriter(*mManager, *this, mPrivate->mFormat);
    if (!mPrivate->mWriter) {
        mError.SetLastErrorID(eIOFileNotCreated);
        return false;
    }
    mPrivate->mWriter->GetWriteOptions();
    return true;
}

bool KPqxExporter::Export(KPqxDocument *pDocument, bool pNonBlocking)
{
    if (!mPrivate)
        return false;
    // Done before the worker starts, so a caller that polls at once does not see the progress of
    // the previous export.
    mPrivate->mProgress.Restart();
    if (!pNonBlocking)
        return ExportNow(pDocument);
    // Only the pointers are handed over: the document must live until the worker has finished.
    return mPrivate->mWorker.Start(KPqxExportThreadArgs{this, pDocument}, &KPqxExporterWorker::Run);
}

bool KPqxExporter::IsExporting(bool &outResult)
{
    // Without mPrivate the answer is false and outResult is left unchanged.
    return mPrivate && mPrivate->mWorker.IsRunning(outResult);
}

float KPqxExporter::GetProgress(KString &outStatus) const
{
    return mPrivate ? mPrivate->mProgress.GetProgress(&outStatus) : 0.0f;
}

void KPqxExporter::SetProgressCallback(KPqxProgress::Callback pCallback)
{
    if (mPrivate)
        mPrivate->mProgress.SetCallback(std::move(pCallback));
}

void KPqxExporter::SetDefaultRenderResolution(const KString &pCameraName, const KString &pResolutionMode, double pW,
                                              double pH)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!mHeaderInfo || pResolutionMode.IsEmpty() || !(pW > 0.0) || !(pH > 0.0))
        return;
    KPqxDefaultRenderResolution &lResolution = mHeaderInfo->mDefaultRenderResolution;
    lResolution.mCameraName = pCameraName;
    lResolution.mResolutionMode = pResolutionMode;
    lResolution.mResolutionW = pW;
    lResolution.mResolutionH = pH;
    lResolution.mIsOK = true;
}

// Relies on the caller having checked mPrivate. A writer left by GetExportOptions is used again;
// one that cannot create its file is ended here, so the next attempt starts with a new one.
bool KPqxExporter::CreateFile()
{
    if (mFileName.IsEmpty())
        return false;
    KPqxIOPluginRegistry *lRegistry = mManager ? mManager->GetIOPluginRegistry() : nullptr;
    if (lRegistry && !mPrivate->mWriter)
        mPrivate->mWriter = lRegistry->NewWriter(*mManager, *this, mPrivate->mFormat);
    if (!mPrivate->mWriter)
        return false;
    mPrivate->mWriter->SetFileExportVersion(mExportVersion);
    if (!mPrivate->mWriter->FileCreate(mFileName.BufferConst())) {
        DestroyWriter();
        return false;
    }
    return true;
}

void KPqxExporter::DestroyWriter()
{
    // The worker's result and flag are its own to set when the job returns.
    KPqxDelete(mPrivate->mWriter);
    mPrivate->mWriter = nullptr;
}

bool KPqxExporter::ExportNow(KPqxDocument *pDocument)
{
    try {
        return ExportNowUnguarded(pDocument);
    } catch (...) {
        // Nothing thrown by a writer or by an allocation may leave the SDK.
        return false;
    }
}

bool KPqxExporter::ExportNowUnguarded(KPqxDocument *pDocument)
{
    if (!CreateFile()) {
        mError.SetLastErrorID(eIOFileNotCreated);
        return false;
    }
    KPqxWriter *lWriter = mPrivate->mWriter;
    lWriter->SetProgress(&mPrivate->mProgress);
    HandOnWriteParameters();
    bool lResult = false;
    if (pDocument) {
        // Both URLs are set before Write so that the writer sees the new path; they stay changed
        // in the document even when the export fails.
        if (KPqxDocumentInfo *lInfo = pDocument->GetDocumentInfo()) {
            const KString lFullPath = KPqxGetFullPath(mFileName.BufferConst());
            lInfo->SrcDocumentUrl.Set(lFullPath);
            lInfo->DocumentUrl.Set(lFullPath);
        }
        lResult = lWriter->Write(pDocument);
    }
    // A writer records a section that failed in its error code and still answers true; the
    // file counts as written only once it also closed cleanly.
    if (lResult && lWriter->GetLastErrorID() != -1)
        lResult = false;
    // The file is closed after a failed write too, and before the error is copied, so that an
    // error recorded while closing is part of it.
    if (lWriter->IsFileOpen() && !lWriter->FileClose())
        lResult = false;
    if (!lResult) {
        mError = lWriter->GetError();
        // A writer never asked to write has recorded nothing; the failure still gets a code.
        if (!pDocument && mError.GetLastErrorID() < 0)
            mError.SetLastErrorID(KPqxWriter::eInvalidDocumentHandle);
    }
    // Warnings are collected on success and failure alike, and must be fetched before
    // DestroyWriter ends their source.
    mMessageText.Clear();
    lWriter->GetWarnings(mMessageText);
    DestroyWriter();
    mPrivate->mProgress.Complete("");
    return lResult;
}

// Reads no options and creates no writer; it only answers whether there is a file to write to.
bool KPqxExporter::GetExportOptionsForFile(KPqxFile *pFile)
{
    if (!pFile) {
        mError.SetLastErrorID(eIOFileNotCreated);
        return false;
    }
    return true;
}

// Uses KPqxWriterPqx5 whatever the format, which is only passed to it. The writer held in mPrivate
// is not touched, so an export in progress keeps its own, and the file is neither created nor
// closed here.
bool KPqxExporter::ExportToFile(KPqxDocument *pDocument, KPqxFile *pFile)
{
    KPqxWriterPqx5 *lWriter = mManager ? KPqxNew<KPqxWriterPqx5>(*mManager, this, GetFileFormat()) : nullptr;
    if (!lWriter)
        return false;
    bool lResult = false;
    if (!pFile) {
        mError.SetLastErrorID(eIOFileNotCreated);
    } else {
        lResult = lWriter->WriteBody(pDocument, pFile, 0);
        mMessageText.Clear();
        lWriter->GetWarnings(mMessageText);
        // The writer's own text says what went wrong when it recorded one.
        if (!lResult && lWriter->GetLastErrorID() >= 0)
            mError.SetLastErrorWithText(eIOOutOfDiskSpace, lWriter->GetLastErrorString());
        else if (!lResult)
            mError.SetLastErrorID(eIOOutOfDiskSpace);
    }
    KPqxDelete(lWriter);
    return lResult;
}

} // namespace pqxsdk_2012_0
