// The COLLADA writer's life: its file, options, messages and the write driver.
#include "collada/KPqxWriterCollada.h"

#include "collada/DaeBuild.h"
#include "collada/DaeMessages.h"
#include "collada/DaeNumericLocale.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxMesh.h"
#include "fileio/KPqxIOSettings.h"
#include "system/KPqxFileHandle.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolderPath.h"

#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

// Opens and closes the target file, reads the export options and drives one write from scene to
// saved XML. The XML tree grows under a root node while the library elements are held apart in
// mLibraries, and they join the tree shortly before the save. SaveDocument opens a stream of its
// own from mFileName, so Write has to run between FileCreate, which sets that name, and FileClose,
// which empties it. ResetDocument runs before and after the build and settles who frees what.
std::atomic<KPqxWriterCollada::Clock> s_Clock{nullptr};

} // namespace

const char *const KPqxWriterCollada::cLibraryNames[eLibraryCount] = {
    "library_images",      "library_materials",  "library_effects", "library_geometries",   "library_controllers",
    "library_animations",  "library_lights",     "library_cameras", "library_visual_scenes"};

void KPqxWriterCollada::SetClock(Clock pClock)
{
    s_Clock = pClock;
}

time_t KPqxWriterCollada::Now()
{
    // One read into a local makes the null test and the call use the same pointer, even if
    // SetClock runs between them.
    const KPqxWriterCollada::Clock lClock = s_Clock;
    return lClock ? lClock() : std::time(nullptr);
}

KPqxWriterCollada::KPqxWriterCollada(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
    , mFileHandle(KPqxNew<KPqxFileHandle>())
{
    mFrameStep.SetSeconds(1.0 / cDefaultFrameRate);
}

KPqxWriterCollada::~KPqxWriterCollada()
{
    if (IsFileOpen())
        KPqxWriterCollada::FileClose();
    mFileName = KString();
    KPqxDelete(mFileHandle);
    for (KPqxMesh *lMesh : mTargetMeshes)
        lMesh->Destroy();
}

bool KPqxWriterCollada::FileCreate(const char *pFileName)
{
    if (IsFileOpen())
        FileClose();
    mFileName = KPqxMakeFullPath(pFileName ? pFileName : "");
    KPqxMakeFolderOfFile(mFileName.BufferConst());
    // On failure the name is emptied too, so a later Write ends in SaveDocument with
    // eFileNotCreated.
    if (!mFileName.IsEmpty() && mFileHandle->Open(mFileName.BufferConst(), "wt"))
        return true;
    mError.SetLastErrorID(eFileNotOpened);
    mFileName = KString();
    return false;
}

bool KPqxWriterCollada::FileClose()
{
    // The short circuit counts a handle that is not open as closed successfully.
    const bool lClosed = !mFileHandle->IsOpen() || mFileHandle->Close();
    mFileName = KString();
    return lClosed;
}

bool KPqxWriterCollada::IsFileOpen()
{
    return mFileHandle->IsOpen();
}

void KPqxWriterCollada::AddError(const KString &pText)
{
    DaeReportError(mManager, pText);
}

void KPqxWriterCollada::AddWarning(const KString &pText)
{
    DaeReportWarning(mManager, pText);
}

void KPqxWriterCollada::ReadOptions()
{
    const KPqxIOSettings *lSettings = GetIOSettings();
    mTriangulate = lSettings ? lSettings->GetBoolProp(cTriangulateOption, true) : true;
    mSingleMatrix = lSettings ? lSettings->GetBoolProp(cSingleMatrixOption, true) : true;
    double lFrameRate = lSettings ? lSettings->GetDoubleProp(cFrameRateOption, cDefaultFrameRate) : cDefaultFrameRate;
    // NaN compares false with 0, so it needs the isfinite test; 0 would make the step below
    // infinite. A rate of 25 gives a step of 0.04 seconds.
    if (!std::isfinite(lFrameRate) || lFrameRate <= 0.0) {
        AddWarning("Invalid frame rate; 30 frames a second are used.");
        lFrameRate = cDefaultFrameRate;
    }
    mFrameStep.SetSeconds(1.0 / lFrameRate);
}

bool KPqxWriterCollada::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = SceneToWrite(pDocument);
    if (!lScene)
        return false;
    ReadOptions();
    // The scene leaves the write as it came, however the write ends.
    struct TurnBack
    {
        KPqxWriterCollada &mWriter;
        ~TurnBack() { mWriter.RestoreLightsAndCameras(); }
    } lTurnBack{*this};
    mTurnedNodes.clear();
    mStatus = PreprocessScene(*lScene);
    if (!mStatus)
        return false;
    mScene = lScene;
    xmlNode *lRoot = nullptr;
    // With a null root this just drops libraries, queued targets and meshes left from before.
    ResetDocument(lRoot);
    lRoot = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("COLLADA"));
    if (!lRoot) {
        mStatus = false;
        mError.SetLastErrorID(eFileNotCreated);
        return false;
    }
    DaeSetAttribute(lRoot, "xmlns", cSchemaNamespace);
    DaeSetAttribute(lRoot, "version", "1.4.1");

    // Negative means success, as in SaveDocument's result; the writer's error codes are not
    // negative.
    int lError = -1;
    {
        const DaeNumericLocale lNumbers;
        // The result is dropped on purpose: the check before the save then reports values of this
        // document alone.
        DaeTakeNotFiniteCount();
        xmlNode *lAsset = WriteAsset(lRoot, lScene->GetDocumentInfo());
        xmlNode *lSceneElement = lAsset ? WriteVisualScene(*lScene) : nullptr;
        if (lSceneElement) {
            // Appended before the libraries exist in the tree; LinkLibraries puts those right
            // behind the asset, so `scene` still ends up last.
            xmlAddChild(lRoot, lSceneElement);
            // A failed animation leaves that animation out, like any other element.
            WriteAnimations(lScene->GetRootNode());
            // Has to come before LinkLibraries, because it may free the animation library without
            // unlinking it.
            RemoveEmptyAnimations();
            LinkLibraries(lAsset);
            if (DaeTakeNotFiniteCount() > 0)
                AddWarning("Values that are not numbers were written as 0.");
            lError = SaveDocument(lRoot);
        } else {
            lError = eFileNotCreated;
        }
    }
    ResetDocument(lRoot);
    mStatus = lError < 0;
    if (!mStatus)
        mError.SetLastErrorID(lError);
    return mStatus;
}

void KPqxWriterCollada::ResetDocument(xmlNode *&ioRoot)
{
    // Libraries go first, while their parent pointers can still be read; freeing the tree earlier
    // would leave the linked ones dangling.
    for (xmlNode *&lLibrary : mLibraries) {
        // A library already in the tree goes with it.
        if (lLibrary && !lLibrary->parent)
            xmlFreeNode(lLibrary);
        lLibrary = nullptr;
    }
    // Once the document exists it owns the root, so the root is nulled here and not freed a second
    // time below.
    if (mDocument) {
        xmlFreeDoc(mDocument);
        mDocument = nullptr;
        ioRoot = nullptr;
    }
    if (ioRoot) {
        xmlFreeNode(ioRoot);
        ioRoot = nullptr;
    }
    mPendingTargets.Clear();
    for (KPqxMesh *lMesh : mTargetMeshes)
        lMesh->Destroy();
    mTargetMeshes.clear();
}

int KPqxWriterCollada::SaveDocument(xmlNode *&ioRoot)
{
    mDocument = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    if (!mDocument)
        return eFileNotCreated;
    xmlDocSetRootElement(mDocument, ioRoot);
    // The file is opened here by its name as given: libxml2's own opening by name would take
    // "%" sequences in it for URI escapes and write another file.
    FILE *lFile = mFileName.IsEmpty() ? nullptr : std::fopen(mFileName.BufferConst(), "wb");
    if (!lFile)
        return eFileNotCreated;
    // Cleared so that a cause read later stems from this save and not from an earlier call.
    errno = 0;
    int lWritten = -1;
    if (xmlOutputBuffer *lOutput = xmlOutputBufferCreateFile(lFile, nullptr))
        lWritten = xmlSaveFormatFileTo(lOutput, mDocument, "utf-8", 1);
    // libxml2 releases its output buffer but leaves this stream open. Buffered data may meet a
    // full disk as late as the flush or the close, so both results count.
    const bool lFlushed = std::fflush(lFile) == 0 && !std::ferror(lFile);
    // Kept before fclose, which may overwrite errno.
    int lCause = errno;
    const bool lClosed = std::fclose(lFile) == 0;
    if (!lClosed && lCause == 0)
        lCause = errno;
    if (lWritten >= 0 && lFlushed && lClosed)
        return -1;
    return lCause == ENOSPC ? eOutOfDiskSpace : eFileNotCreated;
}

} // namespace pqxsdk_2012_0
