// The version-6 reader: construction, opening and closing, the answers of what was read at
// open, and the read entry points.
#include "readers/KPqxReaderNative6.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxImporter.h"
#include "readers/KPqxStatistics.h"

namespace pqxsdk_2012_0 {

// Connects the version-6 reader to its importer and file, and answers from what the last open
// stored. Both by-name and stream opens end in OpenFile, which prepares the file object, opens it
// and then runs the optional settings and definitions reads. Closing drops the class templates,
// while statistics, scene and take information stay until the destructor.
KPqxReaderNative6::KPqxReaderNative6(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId)
    : KPqxReader(pManager, pId)
    , mImporter(&pImporter)
{
    mIOSettings = pImporter.GetIOSettings();
}

KPqxReaderNative6::~KPqxReaderNative6()
{
    KPqxDelete(mStatistics);
    mStatistics = nullptr;
    // Inside a destructor the virtual call resolves to this class's FileClose, so a further
    // override would not run.
    if (mFile)
        FileClose();
    KPqxNativeReaderFile::DestroySceneInfo(mSceneInfo);
    KPqxNativeReaderFile::DeleteTakeInfo(mTakeInfo);
    mObjectNameMap.clear();
    mObjectReaderNameMap.clear();
    mAttributeMap.clear();
    mDocumentReferences.Clear();
    mObjectTable.Clear();
    // FileClose also destroys the templates, but it is skipped when mFile is null, so this call
    // covers that case.
    DestroyClassTemplates(mClassTemplates);
}

bool KPqxReaderNative6::GetVersion(int &outMajor, int &outMinor, int &outRevision)
{
    KPqxNativeReaderFile::GetVersion(mFile, outMajor, outMinor, outRevision);
    return true;
}

bool KPqxReaderNative6::FileOpen(const char *pFileName, unsigned int pFlags)
{
    // Both switches are overwritten: flags 1 turn settings on and definitions off, 3 turns both
    // on. The overload without flags keeps the current values, initially definitions only.
    mParseGlobalSettingsOnOpen = (pFlags & 1u) != 0;
    mParseDefinitionsOnOpen = (pFlags & 2u) != 0;
    return FileOpen(pFileName);
}

bool KPqxReaderNative6::FileOpen(const char *pFileName)
{
    // A null name becomes an empty string, because a null name is what the stream overload passes
    // to OpenFile.
    return OpenFile(pFileName ? pFileName : "", nullptr);
}

bool KPqxReaderNative6::FileOpen(KPqxStream *pStream)
{
    return OpenFile(nullptr, pStream);
}

bool KPqxReaderNative6::OpenFile(const char *pFileName, KPqxStream *pStream)
{
    // A stream open resets and records the render resolution too: a reader used again must
    // not report the resolution of its earlier file.
    ResetRenderResolution();
    KPqxFile *lFile = KPqxNativeReaderFile::Prepare(mFile, mLentFile, false);
    if (!lFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxFileHeaderInfo lLocal;
    KPqxFileHeaderInfo *lHeaderInfo = KPqxNativeReaderFile::HeaderInfoFor(*mImporter, lLocal);
    // A failed open returns before the optional reads, so neither runs without an open file.
    if (!KPqxNativeReaderFile::Open(*lFile, pFileName, pStream, mLentFile, *this, *lHeaderInfo))
        return false;
    if (mParseGlobalSettingsOnOpen)
        ReadGlobalSettingsOnOpen();
    if (mParseDefinitionsOnOpen)
        ReadDefinitionsStatistics();
    return true;
}

bool KPqxReaderNative6::FileClose()
{
    DestroyClassTemplates(mClassTemplates);
    const bool lClosed = KPqxNativeReaderFile::Close(mFile, mLentFile, mError);
    RemoveStreamCopy();
    return lClosed;
}

bool KPqxReaderNative6::IsFileOpen()
{
    return KPqxNativeReaderFile::IsOpen(mFile);
}

bool KPqxReaderNative6::GetReadOptions(bool pParseFileAsNeeded)
{
    return GetReadOptions(nullptr, pParseFileAsNeeded);
}

bool KPqxReaderNative6::GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit)
{
    // Both outputs are required; with either one null, neither is written.
    if (!outAxisSystem || !outSystemUnit)
        return false;
    *outAxisSystem = mAxisSystem;
    *outSystemUnit = mSystemUnit;
    return true;
}

bool KPqxReaderNative6::GetStatistics(KPqxStatistics *outStatistics)
{
    return KPqxNativeReaderFile::AnswerStatistics(mStatistics, outStatistics);
}

bool KPqxReaderNative6::GetFrameRate(int &outTimeMode)
{
    // The output is written even when the answer is false, so the caller then holds 0.
    outTimeMode = mTimeMode;
    return outTimeMode != 0;
}

KPqxDocumentInfo *KPqxReaderNative6::GetSceneInfo()
{
    // The reader keeps ownership and its destructor destroys the object, so the pointer must not
    // outlive the reader.
    return mSceneInfo;
}

KPqxArray<KPqxTakeInfo *> *KPqxReaderNative6::GetTakeInfo()
{
    return &mTakeInfo;
}

void KPqxReaderNative6::SetProgress(KPqxProgress *pProgress)
{
    mProgress = pProgress;
}

void KPqxReaderNative6::SetEmbeddingExtractionFolder(const char *pFolder)
{
    KPqxNativeReaderFile::SetEmbeddingExtractionFolder(mFile, pFolder);
}

int KPqxReaderNative6::GetFileEncoding() const
{
    return KPqxNativeReaderFile::GetFileEncoding(mFile);
}

} // namespace pqxsdk_2012_0
