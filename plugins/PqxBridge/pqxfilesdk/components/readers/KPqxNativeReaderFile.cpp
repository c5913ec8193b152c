/*
 * Carries out the opening, closing and simple queries of a native reader on a container, lent file
 * and error that the caller passes in; no state is kept here. `Prepare` supplies a closed
 * container, then `Open` goes by name or by stream and, on success, hands the header's render
 * resolution to the reader. A stream's file is noted by `Lend` before the container gets it and
 * returned by `GiveBack` after a failed open, a close or a new `Prepare`. Container errors are
 * translated into reader codes before false is returned.
 */
#include "readers/KPqxNativeReaderFile.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxStatistics.h"
#include "readers/KPqxTakeInfo.h"
#include "system/KPqxFilePaths.h"

namespace pqxsdk_2012_0 {

// Has to run before the container touches the file, as it records the state to return to. A null
// file gives an empty name, mode -1 and position 0, and `GiveBack` then does nothing.
void KPqxLentFile::Lend(KPqxSystemFile *pFile)
{
    mFile = pFile;
    mName = pFile && pFile->GetFileName() ? pFile->GetFileName() : "";
    mMode = pFile ? pFile->GetOpenMode() : -1;
    mPosition = pFile ? pFile->Tell() : 0;
}

void KPqxLentFile::GiveBack()
{
    // Cleared first, so a second call is harmless, such as a `Close` after a failed `OpenStream`.
    // A file closed in a mode other than 0 or 2 stays closed and its position is not touched.
    KPqxSystemFile *lFile = mFile;
    mFile = nullptr;
    if (!lFile)
        return;
    // Modes 0 and 2 ("rb", "r+b") reopen without truncating.
    if (!lFile->IsOpen() && !mName.IsEmpty() && (mMode == 0 || mMode == 2))
        lFile->Open(mName.BufferConst(), mMode, false);
    if (lFile->IsOpen())
        lFile->SetPosition(mPosition);
}

namespace KPqxNativeReaderFile {

namespace {

void TakeOpenError(KPqxFile &pFile, KPqxError &pError)
{
    const int lCode = pFile.GetLastErrorID();
    // A code inside the reader's range is passed on with the same number, so both lists must agree
    // there; one outside it becomes the unidentified error.
    const int lOwnCode = lCode >= KPqxReader::eFileCorrupted && lCode <= KPqxReader::eFileNotCreated
                             ? lCode
                             : KPqxReader::eUnidentifiedError;
    // A container that gave no text leaves the code's own.
    const char *lText = pFile.GetLastErrorString();
    if (lText && *lText)
        pError.SetLastErrorWithText(lOwnCode, lText);
    else
        pError.SetLastErrorID(lOwnCode);
}

} // namespace

KPqxFile *Prepare(KPqxFile *&pFile, KPqxLentFile &pLent, bool pVersion7Mode)
{
    // Three cases: no container, so one is made; an open one, which is closed and reused; one left
    // closed by a failed open, which is reused directly. The result is null only when none could
    // be made.
    if (!pFile) {
        pFile = KPqxNew<KPqxFile>();
    } else if (IsOpen(pFile)) {
        // Closed before the lent file goes back, because `GiveBack` reopens what closing has shut
        // and sets its position last.
        pFile->ProjectClose();
        pLent.GiveBack();
    }
    if (pFile && pVersion7Mode)
        pFile->SetVersion7Mode(true);
    return pFile;
}

bool IsOpen(const KPqxFile *pFile)
{
    // The pointer alone is not enough: a container stays allocated after a failed open, and a
    // negative stream position tells that it has no file.
    return pFile && pFile->GetStreamPosition() >= 0;
}

KString AbsoluteName(const char *pFileName)
{
    return KPqxGetFullPath(KPqxGetCurrentDirectory().BufferConst(), pFileName ? pFileName : "");
}

bool OpenName(KPqxFile &pFile, const char *pFileName, KPqxReader &pReader, KPqxFileHeaderInfo *pHeaderInfo)
{
    // The container may be a reused one; an error left from an earlier open must not be reported
    // for this one.
    pFile.GetError().ResetLastError();
    if (pFile.ProjectOpen(pFileName, &pReader, false, false, pHeaderInfo))
        return true;
    TakeOpenError(pFile, pReader.GetError());
    return false;
}

bool OpenStream(KPqxFile &pFile, KPqxStream *pStream, KPqxLentFile &pLent, KPqxReader &pReader,
                KPqxFileHeaderInfo *pHeaderInfo)
{
    // A missing stream or file is refused before anything is lent, so there is nothing to give
    // back.
    KPqxSystemFile *lObject = pStream ? pStream->GetFile() : nullptr;
    if (!lObject) {
        pReader.GetError().SetLastErrorID(KPqxReader::eStreamOptionsNotSet);
        return false;
    }
    pLent.Lend(lObject);
    pFile.GetError().ResetLastError();
    if (pFile.ProjectOpenFromFileObject(lObject, &pReader, false, false, pHeaderInfo))
        return true;
    TakeOpenError(pFile, pReader.GetError());
    // The container must forget the caller's file before it is given back.
    pFile.ResetStream();
    pLent.GiveBack();
    return false;
}

void RecordRenderResolution(KPqxReader &pReader, const KPqxFileHeaderInfo &pHeaderInfo)
{
    // The values are passed on together or not at all: a width of 1920 with a height of 0 records
    // nothing. The camera name is not tested and may be empty.
    const KPqxDefaultRenderResolution &r = pHeaderInfo.mDefaultRenderResolution;
    // The present flag too: the importer's record, reused from open to open, still holds the
    // values of an earlier file when this one's header has none.
    if (r.mIsOK && r.mResolutionW != 0.0 && r.mResolutionH != 0.0 && !r.mResolutionMode.IsEmpty())
        pReader.SetDefaultRenderResolution(r.mCameraName.BufferConst(), r.mResolutionMode.BufferConst(),
                                           r.mResolutionW, r.mResolutionH);
}

bool Close(KPqxFile *&pFile, KPqxLentFile &pLent, KPqxError &pError)
{
    if (!pFile) {
        pError.SetLastErrorID(KPqxReader::eFileNotOpened);
        return false;
    }
    // Cleared so that the code examined after a failed close comes from this close.
    pFile->GetError().ResetLastError();
    const bool lClosed = pFile->ProjectClose();
    if (!lClosed) {
        if (pFile->GetLastErrorID() == KPqxFile::eFileNotOpened)
            pError.SetLastErrorID(KPqxReader::eFileNotOpened);
        else
            pError.SetLastErrorWithText(KPqxReader::eUnidentifiedError, pFile->GetLastErrorString());
    }
    // Deleted only after its error text has been taken, and also when closing failed: the caller's
    // pointer is null afterwards in either case.
    KPqxDelete(pFile);
    pFile = nullptr;
    pLent.GiveBack();
    return lClosed;
}

void GetVersion(const KPqxFile *pFile, int &outMajor, int &outMinor, int &outRevision)
{
    // Without a container the number split is 0; otherwise it is the version of section 0.
    KPqxSplitFileVersion(pFile ? pFile->GetSectionVersion(0) : 0, outMajor, outMinor, outRevision);
}

int GetFileEncoding(const KPqxFile *pFile)
{
    // Encryption is tested first, so an encrypted file gives 2 whether or not it is binary.
    // Without a container the answer is 0.
    if (pFile && pFile->IsEncrypted())
        return 2;
    return pFile && pFile->IsBinary() ? 1 : 0;
}

KPqxFileHeaderInfo *HeaderInfoFor(KPqxImporter &pImporter, KPqxFileHeaderInfo &pLocal)
{
    // The result may point at the caller's local record, which therefore has to live as long as
    // the pointer is used.
    KPqxFileHeaderInfo *lOwn = pImporter.GetFileHeaderInfo();
    return lOwn ? lOwn : &pLocal;
}

bool Open(KPqxFile &pFile, const char *pFileName, KPqxStream *pStream, KPqxLentFile &pLent, KPqxReader &pReader,
          KPqxFileHeaderInfo &pHeaderInfo)
{
    // A non-null name decides, even when a stream is given too. The temporary string from
    // `AbsoluteName` lives until the end of this full expression, so its buffer stays valid
    // throughout `OpenName`.
    const bool lOpened = pFileName ? OpenName(pFile, AbsoluteName(pFileName).BufferConst(), pReader, &pHeaderInfo)
                                   : OpenStream(pFile, pStream, pLent, pReader, &pHeaderInfo);
    if (lOpened)
        RecordRenderResolution(pReader, pHeaderInfo);
    return lOpened;
}

void DeleteTakeInfo(KPqxArray<KPqxTakeInfo *> &pTakeInfo)
{
    // The array owns its entries: each is deleted and the array is then emptied, so no dangling
    // pointer stays in it. Pointers to them kept elsewhere are invalid from here on.
    for (int i = 0; i < pTakeInfo.GetCount(); ++i)
        KPqxDelete(pTakeInfo[i]);
    pTakeInfo.Clear();
}

void DestroySceneInfo(KPqxDocumentInfo *&pSceneInfo)
{
    // The caller's own pointer is set to null through the reference, so a repeated call does
    // nothing.
    if (pSceneInfo)
        pSceneInfo->Destroy();
    pSceneInfo = nullptr;
}

bool AnswerStatistics(const KPqxStatistics *pHeld, KPqxStatistics *outStatistics)
{
    // True only when held statistics were copied. When there are none the output is reset, so the
    // caller does not go on seeing numbers from an earlier file.
    if (!outStatistics)
        return false;
    if (pHeld) {
        *outStatistics = *pHeld;
        return true;
    }
    outStatistics->Reset();
    return false;
}

void SetEmbeddingExtractionFolder(KPqxFile *pFile, const char *pFolder)
{
    // Embedded media of this file are extracted into the caller's folder instead of the one
    // the file object works out beside the file.
    if (pFile && pFolder)
        pFile->SetMediaFolder(pFolder);
}

} // namespace KPqxNativeReaderFile

} // namespace pqxsdk_2012_0
