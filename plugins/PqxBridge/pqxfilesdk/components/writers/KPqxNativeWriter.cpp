/*
 * Holds one container file through a scene write: FileCreate allocates mFile and opens the
 * container, Write puts the header into it and accepts only an empty scene, and FileClose ends the
 * container and frees the object. mFile doubles as the open flag, so it is non-null after
 * FileCreate returns only if that call succeeded. Failures return false and leave their reason in
 * mError.
 */
#include "writers/KPqxNativeWriter.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

KPqxNativeWriter::KPqxNativeWriter(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pFileMode, int pId)
    : KPqxWriter(pManager, pId), mFileMode(pFileMode)
{
    mIOSettings = pExporter.GetIOSettings();
}

KPqxNativeWriter::~KPqxNativeWriter()
{
    // Closes a file the caller left open; after an explicit FileClose mFile is null and this does
    // nothing.
    FileClose();
}

bool KPqxNativeWriter::FileCreate(const char *pFileName)
{
    // A second create is refused while a file is open, and the open file stays untouched.
    if (mFile || !pFileName || !*pFileName) {
        mError.SetLastErrorID(eFileNotCreated);
        return false;
    }
    mError.ClearLastError();
    mFile = KPqxNew<KPqxFile>(mFileMode != eASCII);
    if (!mFile) {
        mError.SetLastErrorID(eFileNotCreated);
        return false;
    }
    if (mFile->ProjectCreateDirect(pFileName, this, GetContainerVersion(), mFileMode != eASCII,
                                   mFileMode == eEncrypted))
        return true;
    // The text belongs to the container's error, so it is handed to mError before mFile is
    // deleted.
    const char *lText = mFile->GetError().GetLastErrorString();
    mError.SetLastErrorWithText(eFileNotCreated, *lText ? lText : cErrorTexts[eFileNotCreated]);
    KPqxDelete(mFile);
    mFile = nullptr;
    return false;
}

bool KPqxNativeWriter::FileClose()
{
    if (!mFile)
        return false;
    const bool lClosed = mFile->ProjectClose();
    // An error recorded earlier, such as one from Write, is kept over the closing error.
    if (!lClosed && mError.GetLastErrorID() < 0)
        mError.SetLastErrorWithText(eFileCorrupted, mFile->GetError().GetLastErrorString());
    KPqxDelete(mFile);
    mFile = nullptr;
    return lClosed;
}

bool KPqxNativeWriter::Write(KPqxDocument *pDocument)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    if (!pDocument->Is(KPqxScene::ClassId)) {
        mError.SetLastErrorID(eUnsupportedDocumentType);
        return false;
    }
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxFileHeaderInfo lHeader;
    lHeader.mFileVersion = GetContainerVersion();
    if (!mFile->ProjectWriteHeader(&lHeader)) {
        mError.SetLastErrorWithText(eFileCorrupted, mFile->GetError().GetLastErrorString());
        return false;
    }
    const KPqxNode *lRoot = static_cast<KPqxScene *>(pDocument)->GetRootNode();
    if (lRoot && lRoot->GetChildCount() > 0) {
        mError.SetLastErrorWithText(eUnidentifiedError, "Writing scene content is not supported yet");
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
