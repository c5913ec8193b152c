/*
 * Opens and closes the container of a native reader, by file name or through a caller's stream,
 * and reports its version. Both ways of opening run through `BeginOpen`, which makes the
 * container, and `EndOpen`, which keeps it or records its error and deletes it, so between calls a
 * non-null `mFile` means open. A stream's file is only lent: its name, mode and position are noted
 * before the container takes it, and `RestoreLentFile` puts it back after a failed open or a
 * close. `Read` records an error and returns false.
 */
#include "readers/KPqxNativeReader.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"

namespace pqxsdk_2012_0 {

KPqxNativeReader::KPqxNativeReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId, bool pVersion7)
    : KPqxReader(pManager, pId), mVersion7(pVersion7)
{
    mIOSettings = pImporter.GetIOSettings();
}

KPqxNativeReader::~KPqxNativeReader()
{
    // Inside a destructor the call resolves to this class's own `FileClose`, whatever a derived
    // reader overrides. With nothing open it just returns false.
    FileClose();
}

bool KPqxNativeReader::GetVersion(int &outMajor, int &outMinor, int &outRevision)
{
    if (!mFile)
        return KPqxReader::GetVersion(outMajor, outMinor, outRevision);
    KPqxSplitFileVersion(mFile->GetFileVersion(), outMajor, outMinor, outRevision);
    return true;
}

bool KPqxNativeReader::FileOpenWithFlags(const char *pFileName, unsigned int pFlags)
{
    // Stored before the open, so they are in place while the container works with this reader;
    // flags of 3 set both. They keep their values when the open fails.
    mReadGlobalSettingsOnOpen = (pFlags & 1u) != 0;
    mReadDefinitionsOnOpen = (pFlags & 2u) != 0;
    return FileOpen(pFileName);
}

KPqxFile *KPqxNativeReader::BeginOpen()
{
    // An open container is left as it is; the caller gets null and must not go on to `EndOpen`.
    if (mFile) {
        mError.SetLastErrorWithText(eFileNotOpened, "A file is open already");
        return nullptr;
    }
    mError.ClearLastError();
    mFile = KPqxNew<KPqxFile>();
    if (mFile)
        mFile->SetVersion7(mVersion7);
    else
        mError.SetLastErrorID(eFileNotOpened);
    return mFile;
}

bool KPqxNativeReader::EndOpen(bool pOpened)
{
    if (pOpened)
        return true;
    // The text belongs to the container's error, so it has to be recorded before the container is
    // deleted.
    const char *lText = mFile->GetError().GetLastErrorString();
    mError.SetLastErrorWithText(eFileNotOpened, *lText ? lText : cErrorTexts[eFileNotOpened]);
    KPqxDelete(mFile);
    mFile = nullptr;
    return false;
}

bool KPqxNativeReader::FileOpen(const char *pFileName)
{
    if (!pFileName || !*pFileName) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxFile *lFile = BeginOpen();
    return lFile && EndOpen(lFile->ProjectOpen(pFileName, this, false, true, nullptr, false));
}

bool KPqxNativeReader::FileOpen(KPqxStream *pStream)
{
    KPqxSystemFile *lObject = pStream ? pStream->GetFile() : nullptr;
    if (!lObject) {
        mError.SetLastErrorID(eStreamOptionsNotSet);
        return false;
    }
    KPqxFile *lFile = BeginOpen();
    if (!lFile)
        return false;
    // Noted before the container gets the file, since opening and closing can move its position or
    // close it.
    mLentFile = lObject;
    mLentName = lObject->GetFileName() ? lObject->GetFileName() : "";
    mLentMode = lObject->GetOpenMode();
    mLentPosition = lObject->Tell();
    const bool lOpened = EndOpen(lFile->ProjectOpenFromFileObject(lObject, this, false, true, nullptr));
    if (!lOpened)
        RestoreLentFile();
    return lOpened;
}

void KPqxNativeReader::RestoreLentFile()
{
    // Forgotten first, so a second call does nothing. After an open by name there is no lent file
    // and the call returns at once.
    KPqxSystemFile *lObject = mLentFile;
    mLentFile = nullptr;
    if (!lObject)
        return;
    // Modes 0 and 2 ("rb", "r+b") reopen without truncating; a file open for writing stays closed.
    if (!lObject->IsOpen() && !mLentName.IsEmpty() && (mLentMode == 0 || mLentMode == 2))
        lObject->Open(mLentName.BufferConst(), mLentMode, false);
    if (lObject->IsOpen())
        lObject->SetPosition(mLentPosition);
}

bool KPqxNativeReader::FileClose()
{
    if (!mFile)
        return false;
    // The container is deleted even when closing fails, and only the result tells. The lent file
    // is put back last, once the container no longer uses it.
    const bool lClosed = mFile->ProjectClose();
    KPqxDelete(mFile);
    mFile = nullptr;
    RestoreLentFile();
    return lClosed;
}

bool KPqxNativeReader::IsFileOpen()
{
    return mFile != nullptr;
}

bool KPqxNativeReader::GetReadOptions(bool pParse)
{
    // False only for a version-7 reader asked not to parse.
    return pParse || !mVersion7;
}

bool KPqxNativeReader::Read(KPqxDocument *pDocument)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    // Code 9 stays free: the importer would take it for a password failure.
    mError.SetLastErrorID(eFileVersionNotSupportedYet);
    return false;
}

} // namespace pqxsdk_2012_0
