#include "readers/KPqxReader.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"
#include "geometryconversion/KPqxNameClashCollector.h"
#include "scene/KPqxNode.h"
#include "core/memory/KPqxMemory.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxPlugin.h"
#include "system/KPqxTempFileName.h"
#include "system/KPqxUserNotification.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

const char *const KPqxReaderErrorTexts[10] = {"File is corrupted",
                                              "File version is not supported yet",
                                              "File version is not supported anymore",
                                              "File not opened",
                                              "File not created",
                                              "Wrong password",
                                              "Stream options not set",
                                              "Invalid document handle",
                                              "Document other than scene are not supported",
                                              "Unidentified error"};

KPqxReader::KPqxReader(KPqxSdkManager &pManager, int pId)
    : mManager(&pManager)
    , mRenderResolution(KPqxNew<KPqxReaderRenderResolution>())
    , mError(KPqxReaderErrorTexts, eErrorCount)
    , mReaderId(pId)
{
    if (mRenderResolution)
        mRenderResolution->Reset();
}

KPqxReader::~KPqxReader()
{
    RemoveStreamCopy();
    KPqxDelete(mRenderResolution);
}

bool KPqxReader::GetVersion(int &outMajor, int &outMinor, int &outRevision)
{
    outMajor = outMinor = outRevision = 0;
    return false;
}

bool KPqxReader::FileOpen(const char *pFileName, unsigned int)
{
    return FileOpen(pFileName);
}

bool KPqxReader::FileOpen(KPqxStream *pStream)
{
    if (!pStream)
        return false;
    const char *lName = pStream->GetFileName();
    if (lName && KPqxFileExist(lName)) {
        const KString lKept(lName);
        return FileOpen(lKept.BufferConst());
    }
    RemoveStreamCopy();
    const KString lCopy = CopyStreamToTempFile(*pStream);
    if (lCopy.IsEmpty())
        return false;
    mStreamCopy = lCopy;
    if (FileOpen(lCopy.BufferConst()))
        return true;
    // Nothing can read the copy of a file that did not open: it goes at once.
    const KPqxError lError = mError;
    RemoveStreamCopy();
    mError = lError;
    return false;
}

KString KPqxReader::CopyStreamToTempFile(KPqxStream &pStream)
{
    const KString lName = KPqxTempFileName(nullptr, "kpqxreader");
    std::unique_ptr<KPqxSystemFile> lCopy(KPqxSystemFile::Create());
    if (lName.IsEmpty() || !lCopy || !lCopy->Open(lName.BufferConst(), 1, false)) {
        if (!lName.IsEmpty())
            KPqxSystemFile::RemoveFile(lName.BufferConst());
        mError.SetLastErrorID(eFileNotOpened);
        return KString();
    }
    pStream.ClearError();
    pStream.Seek(eKPqxSeekBegin, 0);
    std::vector<char> lChunk(cStreamCopyChunk);
    bool lWhole = true;
    for (;;) {
        const size_t lRead = pStream.Read(lChunk.data(), lChunk.size());
        if (lRead == 0)
            break;
        if (lCopy->Write(lChunk.data(), lRead) != lRead) {
            lWhole = false;
            break;
        }
    }
    // A stream that failed to read, or a copy that could not be written whole, is no copy of
    // the file: opening it would read a truncated file as if it were the user's.
    lWhole = lWhole && pStream.GetError() == 0 && lCopy->GetError() == 0;
    lWhole = lCopy->Close() && lWhole;
    if (!lWhole) {
        KPqxSystemFile::RemoveFile(lName.BufferConst());
        mError.SetLastErrorID(eFileNotOpened);
        return KString();
    }
    return lName;
}

void KPqxReader::RemoveStreamCopy()
{
    if (mStreamCopy.IsEmpty())
        return;
    KPqxSystemFile::RemoveFile(mStreamCopy.BufferConst());
    mStreamCopy.Clear();
}

bool KPqxReader::ReadObjectProperties(KPqxObject *)
{
    return false;
}

bool KPqxReader::GetAxisInfo(KPqxAxisSystem *, KPqxSystemUnit *)
{
    return false;
}

bool KPqxReader::GetStatistics(KPqxStatistics *)
{
    return false;
}

bool KPqxReader::GetFrameRate(int &outTimeMode)
{
    outTimeMode = 0;
    return false;
}

KPqxDocumentInfo *KPqxReader::GetSceneInfo()
{
    return nullptr;
}

KPqxArray<KPqxTakeInfo *> *KPqxReader::GetTakeInfo()
{
    return nullptr;
}

bool KPqxReader::GetDefaultRenderResolution(KString &outCameraName, KString &outResolutionMode, double &outWidth,
                                            double &outHeight)
{
    if (!mRenderResolution || !mRenderResolution->mRecorded)
        return false;
    outCameraName = mRenderResolution->mCameraName;
    outResolutionMode = mRenderResolution->mResolutionMode;
    outWidth = mRenderResolution->mWidth;
    outHeight = mRenderResolution->mHeight;
    return true;
}

KPqxIOSettings *KPqxReader::GetIOSettings()
{
    return mIOSettings;
}

void KPqxReader::SetIOSettings(KPqxIOSettings *pSettings)
{
    mIOSettings = pSettings;
}

void KPqxReader::SetProgress(KPqxProgress *) {}

void KPqxReader::SetEmbeddingExtractionFolder(const char *) {}

bool KPqxReader::CheckDuplicateNodeNames(KPqxNode *pNode, KString &pMessage)
{
    // Node names only: no comparison scene, materials and textures just noted.
    KPqxNameClashCollector lCollector(nullptr);
    lCollector.SetSwitch(KPqxNameClashCollector::eNodes, true);
    lCollector.SetSwitch(KPqxNameClashCollector::eMaterials, false);
    lCollector.SetSwitch(KPqxNameClashCollector::eTextures, false);
    lCollector.Run(pNode);
    const KPqxArray<KPqxNode *> &lClashing = lCollector.GetNodesClashing();
    if (lClashing.GetCount() == 0)
        return true;
    std::set<std::string> lListed;
    for (int i = 0; i < lClashing.GetCount(); ++i) {
        const char *lName = static_cast<KPqxObject *>(lClashing[i])->GetName();
        if (!lListed.insert(lName ? lName : "").second)
            continue;
        pMessage += "\n    ";
        pMessage += lName ? lName : "";
    }
    return false;
}

void KPqxReader::SetDefaultRenderResolution(const char *pCameraName, const char *pResolutionMode, double pWidth,
                                            double pHeight)
{
    if (!mRenderResolution || mRenderResolution->mRecorded)
        return;
    mRenderResolution->mCameraName = pCameraName ? pCameraName : "";
    mRenderResolution->mResolutionMode = pResolutionMode ? pResolutionMode : "";
    mRenderResolution->mWidth = pWidth;
    mRenderResolution->mHeight = pHeight;
    mRenderResolution->mRecorded = true;
}

void KPqxReader::ReadPluginParameters(const char *pPluginName, const char *pPluginVersion)
{
    const char *lName = pPluginName ? pPluginName : "";
    const char *lVersion = pPluginVersion ? pPluginVersion : "";
    if (KPqxPlugin *lPlugin = mManager->FindPlugin(lName, lVersion)) {
        std::string lObjectName = lName;
        lObjectName += " Parameters";
        KPqxObject *lParameters = KPqxObject::Create(mManager, lObjectName.c_str());
        if (!lParameters)
            return;
        ReadObjectProperties(lParameters);
        lPlugin->ReadParameters(lParameters);
        lParameters->Destroy(false, false);
        return;
    }
    KPqxUserNotification *lNotification = mManager->GetUserNotification();
    if (!lNotification)
        return;
    lNotification->AddEntry(cMissingPluginEntry, "Missing PQX Plug-in Extension",
                            "An PQX extension plug-in used during the import process is missing.", cMissingPluginLevel);
    std::string lDetail = "The PQX plug-in cannot locate PQX plug-in extension ";
    lDetail += lName;
    lDetail += " version ";
    lDetail += lVersion;
    lDetail += " that is associated with this file. The import process will continue without it, which may cause "
               "unexpected results.";
    lNotification->AddDetail(cMissingPluginEntry, lDetail.c_str());
}

void KPqxReader::CallPreImportPlugins(KPqxScene *pScene)
{
    KPqxArray<KPqxPlugin *> lPlugins;
    mManager->GetPlugins(lPlugins);
    for (int i = 0; i < lPlugins.GetCount(); ++i)
        lPlugins[i]->PreImport(pScene);
}

void KPqxReader::CallPostImportPlugins(KPqxScene *pScene)
{
    KPqxArray<KPqxPlugin *> lPlugins;
    mManager->GetPlugins(lPlugins);
    for (int i = 0; i < lPlugins.GetCount(); ++i)
        lPlugins[i]->PostImport(pScene);
}

bool KPqxReader::AcceptsSceneDocument(KPqxDocument *pDocument)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    if (!pDocument->Is(KPqxScene::ClassId)) {
        mError.SetLastErrorID(eDocumentNotSupported);
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
