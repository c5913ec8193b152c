// The version-5 reader: construction, opening and closing, and the read entry points.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxImporter.h"

namespace pqxsdk_2012_0 {

// Keeps only a pointer to the importer, so the importer must still exist whenever the reader opens
// a file by name.
KPqxReaderNative5::KPqxReaderNative5(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId)
    : KPqxReader(pManager, pId)
    , mImporter(&pImporter)
{
    mIOSettings = pImporter.GetIOSettings();
}

KPqxReaderNative5::~KPqxReaderNative5()
{
    // In a destructor this virtual call runs this class's own `FileClose`, not an override further
    // down.
    if (mFile)
        FileClose();
    KPqxNativeReaderFile::DestroySceneInfo(mSceneInfo);
    KPqxNativeReaderFile::DeleteTakeInfo(mTakeInfo);
    mIndexedObjects.Clear();
    mObjectNameMap.clear();
    mObjectTable.Clear();
    for (KPqxNameTable &lTable : mObjectReaderTables)
        lTable.Clear();
}

bool KPqxReaderNative5::GetVersion(int &outMajor, int &outMinor, int &outRevision)
{
    KPqxNativeReaderFile::GetVersion(mFile, outMajor, outMinor, outRevision);
    return true;
}

bool KPqxReaderNative5::FileOpen(const char *pFileName)
{
    // `OpenFile` tells the two kinds of open apart by a null name, so a null name becomes "" here;
    // passed on as null it would be treated as a stream open.
    return OpenFile(pFileName ? pFileName : "", nullptr);
}

bool KPqxReaderNative5::FileOpenByName(const char *pFileName)
{
    return FileOpen(pFileName);
}

bool KPqxReaderNative5::FileOpen(KPqxStream *pStream)
{
    return OpenFile(nullptr, pStream);
}

bool KPqxReaderNative5::OpenFile(const char *pFileName, KPqxStream *pStream)
{
    // Comes before anything that can fail: a recorded resolution is not overwritten, so the
    // earlier file's values would otherwise outlive this open.
    ResetRenderResolution();
    KPqxFile *lFile = KPqxNativeReaderFile::Prepare(mFile, mLentFile, false);
    if (!lFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    // By name the importer's header record receives the header; through a stream a record of
    // the reader's own.
    KPqxFileHeaderInfo lLocal;
    // `lLocal` ends with this call, so header values of a stream open must be used before `Open`
    // returns.
    KPqxFileHeaderInfo *lHeaderInfo = pFileName ? KPqxNativeReaderFile::HeaderInfoFor(*mImporter, lLocal) : &lLocal;
    return KPqxNativeReaderFile::Open(*lFile, pFileName, pStream, mLentFile, *this, *lHeaderInfo);
}

bool KPqxReaderNative5::FileClose()
{
    // The result is held so that the removal follows the close, and happens even when closing
    // failed.
    const bool lClosed = KPqxNativeReaderFile::Close(mFile, mLentFile, mError);
    RemoveStreamCopy();
    return lClosed;
}

bool KPqxReaderNative5::IsFileOpen()
{
    return KPqxNativeReaderFile::IsOpen(mFile);
}

bool KPqxReaderNative5::GetReadOptions(bool pParseFileAsNeeded)
{
    return GetReadOptions(nullptr, pParseFileAsNeeded);
}

KPqxDocumentInfo *KPqxReaderNative5::GetSceneInfo()
{
    return mSceneInfo;
}

KPqxArray<KPqxTakeInfo *> *KPqxReaderNative5::GetTakeInfo()
{
    // Never null, even without takes; the array belongs to the reader and ends with it.
    return &mTakeInfo;
}

void KPqxReaderNative5::SetEmbeddingExtractionFolder(const char *pFolder)
{
    KPqxNativeReaderFile::SetEmbeddingExtractionFolder(mFile, pFolder);
}

int KPqxReaderNative5::GetFileEncoding() const
{
    return KPqxNativeReaderFile::GetFileEncoding(mFile);
}

} // namespace pqxsdk_2012_0
