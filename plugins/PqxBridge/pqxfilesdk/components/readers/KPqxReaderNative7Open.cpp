// The version-7 reader: opening by name and through a stream, and closing.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxImporter.h"
#include "readers/KPqxReaderNative7HeaderInfo.h"

namespace pqxsdk_2012_0 {

// Bit 0 of the flags asks FinishOpen to read the global settings and bit 1 the definitions
// statistics: 3 asks for both, 2 for the statistics alone. The choice is stored in the reader's
// data, so a later open without flags still follows it.
bool KPqxReaderNative7::FileOpen(const char *pFileName, unsigned int pFlags)
{
    if (mData) {
        mData->mParseGlobalSettingsOnOpen = (pFlags & 1u) != 0;
        mData->mParseDefinitionsOnOpen = (pFlags & 2u) != 0;
    }
    return FileOpen(pFileName);
}

bool KPqxReaderNative7::FileOpen(const char *pFileName)
{
    // A null name becomes an empty one here; OpenFile gets a null name from the stream overload
    // instead.
    return OpenFile(pFileName ? pFileName : "", nullptr);
}

bool KPqxReaderNative7::FileOpen(KPqxStream *pStream)
{
    return OpenFile(nullptr, pStream);
}

bool KPqxReaderNative7::OpenFile(const char *pFileName, KPqxStream *pStream)
{
    ResetRenderResolution();
    KPqxFile *lFile = mData ? KPqxNativeReaderFile::Prepare(mData->mFile, mData->mLentFile, true) : nullptr;
    if (!lFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    // Collects the header's values while the file opens. They reach the reader and the importer
    // through FinishOpen, which runs only after a successful open.
    KPqxReaderNative7HeaderInfo lHeaderInfo(mData);
    if (!KPqxNativeReaderFile::Open(*lFile, pFileName, pStream, mData->mLentFile, *this, lHeaderInfo))
        return false;
    FinishOpen(lHeaderInfo);
    return true;
}

void KPqxReaderNative7::FinishOpen(KPqxReaderNative7HeaderInfo &pHeaderInfo)
{
    // Scene info that no Read has handed to a document still belongs to the reader, so it is
    // destroyed before the pointer is replaced.
    KPqxNativeReaderFile::DestroySceneInfo(mData->mHeaderSceneInfo);
    mData->mHeaderSceneInfo = pHeaderInfo.TakeSceneInfo();
    if (mData->mParseGlobalSettingsOnOpen)
        ReadGlobalSettingsOnOpen(mData->mTempGlobalSettings, true);
    if (mData->mParseDefinitionsOnOpen)
        ReadDefinitionsStatistics();
    if (KPqxFileHeaderInfo *lImporterInfo = mData->mImporter->GetFileHeaderInfo()) {
        lImporterInfo->mDefaultRenderResolution = pHeaderInfo.mDefaultRenderResolution;
        lImporterInfo->mCreationTimeStampPresent = pHeaderInfo.mCreationTimeStampPresent;
        lImporterInfo->mCreationTimeStamp = pHeaderInfo.mCreationTimeStamp;
        lImporterInfo->mCreator = pHeaderInfo.mCreator;
        lImporterInfo->mFileVersion = pHeaderInfo.mFileVersion;
    }
}

bool KPqxReaderNative7::FileClose()
{
    if (!mData) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    DestroyClassTemplates(mData->mClassTemplates);
    // The result is kept so that the stream copy is removed even when closing fails.
    const bool lClosed = KPqxNativeReaderFile::Close(mData->mFile, mData->mLentFile, mError);
    RemoveStreamCopy();
    return lClosed;
}

} // namespace pqxsdk_2012_0
