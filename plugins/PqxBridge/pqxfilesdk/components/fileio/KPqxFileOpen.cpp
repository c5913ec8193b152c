// Opening a native file for reading: from a path or its data folder, a lent file object or a
// memory block, then recognising and checking its content.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"
#include "system/KPqxFileName.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// "Unable to open file " and the path: a path is never used as a format.
std::string PqxFileOpenMessage(const char *pPrefix, const KString &pPath)
{
    return std::string(pPrefix) + pPath.BufferConst();
}

} // namespace

// A file that cannot be opened for update is tried again read only, so success does not promise
// write access: mOpenMode tells which one was granted, and KPqxFileCanWrite refuses writes in the
// read-only case. It uses mCurrentStream unchecked, so BeginOpening has to run first.
bool KPqxFile::OpenForReading(const char *pPath, bool pForUpdate)
{
    KPqxFilePrivate &p = *mPrivate;
    if (pForUpdate && p.mCurrentStream->Open(pPath, "r+b")) {
        p.mOpenMode = eKPqxFileReadWrite;
        NoteStreamState();
        return true;
    }
    p.mOpenMode = eKPqxFileReadOnly;
    const bool lOpened = p.mCurrentStream->Open(pPath, "rb");
    NoteStreamState();
    return lOpened;
}

// Every way of opening starts here, so that nothing of an earlier stream is carried over; a null
// path is kept as an empty one.
void KPqxFile::BeginOpening(const char *pPath, void *pReader)
{
    ResetStream();
    mPrivate->mReader = pReader;
    mPrivate->mFilePath = pPath ? pPath : "";
}

// Records no error itself, so the cause has to be set before the call. The stream state is noted
// again after closing, because writes trust mStreamOpen instead of asking the stream. The result
// is always false, for callers to return directly.
bool KPqxFile::FailOpening()
{
    if (mPrivate->mCurrentStream)
        mPrivate->mCurrentStream->Close();
    NoteStreamState();
    return false;
}

// Opens the path itself or, when there is a data folder, the "Project" file inside that folder.
// Both routes demand a recognisable header.
bool KPqxFile::ProjectOpen(const char *pPath, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                           KPqxFileHeaderInfo *pHeaderInfo, bool pForUpdate)
{
    BeginOpening(pPath, pReader);
    KPqxFilePrivate &p = *mPrivate;
    const KString lDataFolder = GetDataFolder(false);
    bool lOpened = false;
    if (lDataFolder.IsEmpty()) {
        p.mStreamPath = p.mFilePath;
        p.mProjectFolder = KPqxExtractDirectory(p.mFilePath);
        p.mFileName = KPqxGetFileName(p.mFilePath);
        lOpened = OpenForReading(p.mStreamPath, pForUpdate);
    } else {
        p.mProjectFolder = lDataFolder;
        p.mFileName = "Project";
        // Joined without a separator, so the folder text must already end in one: "d/" gives
        // "d/Project.txt" and then "d/Project.bin".
        const std::string lBase = std::string(lDataFolder.BufferConst()) + "Project";
        for (const char *lExtension : {".txt", ".bin"}) {
            // The text file wins when both exist. When neither opens, mStreamPath is left at the
            // ".bin" name, and that is the one the error message shows.
            p.mStreamPath = (lBase + lExtension).c_str();
            lOpened = OpenForReading(p.mStreamPath, pForUpdate);
            if (lOpened)
                break;
        }
    }
    if (!lOpened) {
        p.mError.SetLastErrorWithText(eFileNotOpened, PqxFileOpenMessage("Unable to open file ", p.mStreamPath).c_str());
        return FailOpening();
    }
    return OpenContent(true, pCheckCrc, pOpenMainSection, pHeaderInfo);
}

// Unlike ProjectOpen, this looks for no data folder and accepts a file without a recognisable
// header, which OpenContent then treats as text of version 1000.
bool KPqxFile::ProjectOpenFile(const char *pPath, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                               KPqxFileHeaderInfo *pHeaderInfo, bool pForUpdate)
{
    BeginOpening(pPath, pReader);
    KPqxFilePrivate &p = *mPrivate;
    p.mProjectFolder = KPqxExtractDirectory(p.mFilePath);
    p.mFileName = KPqxGetFileName(p.mFilePath);
    // A bare name must not get the slash, or "b.pqx" would become "/b.pqx" and point at the root.
    p.mStreamPath = p.mProjectFolder.IsEmpty()
                        ? p.mFileName
                        : KString((std::string(p.mProjectFolder.BufferConst()) + "/" + p.mFileName.BufferConst()).c_str());
    if (!OpenForReading(p.mStreamPath, pForUpdate)) {
        p.mError.SetLastErrorWithText(eFileNotOpened, PqxFileOpenMessage("Unable to open file ", p.mStreamPath).c_str());
        return FailOpening();
    }
    return OpenContent(false, pCheckCrc, pOpenMainSection, pHeaderInfo);
}

bool KPqxFile::ProjectOpenFromFileObject(KPqxSystemFile *pFile, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                                         KPqxFileHeaderInfo *pHeaderInfo)
{
    BeginOpening(nullptr, pReader);
    KPqxFilePrivate &p = *mPrivate;
    // The object's mode: read, write, read-write, append (appending writes like creating).
    static const int s_aPqxFileObjectModes[] = {eKPqxFileReadOnly, eKPqxFileCreated, eKPqxFileReadWrite,
                                                eKPqxFileCreated};
    // A null object becomes -1 and fails the range test below, which also keeps the table index
    // within 0 to 3; every later use of pFile relies on that test.
    const int lObjectMode = pFile ? pFile->GetOpenMode() : -1;
    if (lObjectMode < 0 || lObjectMode > 3) {
        p.mError.SetLastErrorWithText(eFileNotOpened, "Unable to open file ");
        return false;
    }
    p.mOpenMode = s_aPqxFileObjectModes[lObjectMode];
    p.mCurrentStream->Attach(pFile);
    NoteStreamState();
    // BeginOpening was given no path, so the name comes from the object. It is set before the open
    // check because the error message uses it.
    p.mFilePath = pFile->GetFileName();
    p.mStreamPath = p.mFilePath;
    if (!pFile->IsOpen()) {
        p.mError.SetLastErrorWithText(eFileNotOpened, PqxFileOpenMessage("Unable to open file ", p.mStreamPath).c_str());
        return FailOpening();
    }
    return OpenContent(true, pCheckCrc, pOpenMainSection, pHeaderInfo);
}

bool KPqxFile::ProjectOpenMemory(void *pAddress, size_t pSize, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                                 KPqxFileHeaderInfo *pHeaderInfo, bool pForUpdate)
{
    BeginOpening(nullptr, pReader);
    KPqxFilePrivate &p = *mPrivate;
    p.mProjectFolder = GetDataFolder(false);
    // The mode decides whether the caller's block may be changed: without pForUpdate,
    // KPqxFileCanWrite turns every write away.
    p.mOpenMode = pForUpdate ? eKPqxFileReadWrite : eKPqxFileReadOnly;
    p.mGivenMemory = pAddress;
    const bool lOpened = p.mCurrentStream->OpenMemory(pAddress, pSize, false);
    NoteStreamState();
    if (!lOpened) {
        p.mError.SetLastErrorWithText(eFileNotOpened, "Unable to open file ");
        return FailOpening();
    }
    return OpenContent(true, pCheckCrc, pOpenMainSection, pHeaderInfo);
}

// Shared last stage of all four ways of opening, with the stream open at its start. The order is
// fixed: the header tells binary from text and gives the version, the version is judged before any
// section is touched, and the cipher has to be in place before sections are looked for.
bool KPqxFile::OpenContent(bool pStrictHeader, bool pCheckCrc, bool pOpenMainSection, KPqxFileHeaderInfo *pHeaderInfo)
{
    KPqxFilePrivate &p = *mPrivate;
    if (pHeaderInfo) {
        // Cleared before anything can fail, so the caller never takes old values for ones read
        // from this file.
        pHeaderInfo->mDefaultRenderResolution.mIsOK = false;
        pHeaderInfo->mCreationTimeStampPresent = false;
    }
    if (ReadBinaryMagic()) {
        p.mBinary = true;
    } else {
        p.mBinary = false;
        if (!ReadAsciiHeader()) {
            if (pStrictHeader) {
                p.mError.SetLastErrorWithText(eFileCorrupted, PqxFileOpenMessage("File is corrupted ", p.mStreamPath).c_str());
                return FailOpening();
            }
            // With no header to go by, the file is taken as text of this version, and mGeneration
            // below becomes false.
            p.mFileVersion = 1000;
        }
    }
    // True from version 2000 on; 1999 still gives false.
    p.mGeneration = p.mFileVersion > 1999;

    int64_t lSectionStart = p.mCurrentStream->Tell();
    if (!ReadHeaderExtension(lSectionStart, pHeaderInfo))
        return FailOpening();
    // What follows reads from the current position: the key block in an enciphered file, otherwise
    // the scan, which takes this place as the start of section 0.
    p.mCurrentStream->SetPosition(lSectionStart);

    int lMajor = 0;
    int lMinor = 0;
    int lRevision = 0;
    KPqxSplitFileVersion(p.mFileVersion, lMajor, lMinor, lRevision);
    // Majors up to 6 always pass and 7 only with mVersion7 set; 8 and above are refused.
    if (!(lMajor <= 6 || (lMajor == 7 && p.mVersion7))) {
        const std::string lText = "PQX file version " + std::to_string(lMajor) + "." + std::to_string(lMinor) + "." +
                                  std::to_string(lRevision) + " is not supported in this product";
        p.mError.SetLastErrorWithText(eVersionNotSupportedYet, lText.c_str());
        // Leaves the version readable through GetSectionVersion(0) although the file is refused.
        p.mSectionVersions.assign(1, p.mFileVersion);
        return FailOpening();
    }
    // An enciphered file: its CRC trailer when asked, then its key block; everything after
    // the key block reads through the cipher.
    if (p.mBinary && p.mEncrypted) {
        unsigned char lKey[16];
        // The CRC check runs first and puts the stream back, so the key block is read from the
        // same place whether or not the check was asked for.
        if ((pCheckCrc && !CheckEncryptedFile()) || !ReadKeyBlock(lKey))
            return FailOpening();
        // From here on mCurrentStream deciphers, so the footers and section starts found by the
        // scan are positions in the cipher stream.
        LayerCipherStream(lKey, false);
    }
    ScanSections();
    // Section 0 is the main section. If it fails to open, the whole file is closed; without
    // pOpenMainSection the caller opens a section later.
    if (pOpenMainSection && !ProjectOpenSection(0))
        return FailOpening();
    return true;
}

} // namespace pqxsdk_2012_0
