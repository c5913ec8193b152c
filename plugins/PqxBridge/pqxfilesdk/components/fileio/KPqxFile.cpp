/*
 * Sets up, resets and tears down the state behind a container file, and answers queries about it.
 * The state sits in one private block owned by the file object, and the accessors read or change
 * it directly. Reset puts the per-file state back to its defaults and frees the streams, while
 * ResetStream first ends an open section and then installs a fresh stream. Stream queries work on
 * the current stream, which may be a cipher stream layered over the one the file made, and they
 * allow for there being none.
 */
#include "fileio/KPqxFile.h"

#include "fileio/KPqxSystemFile.h"

#include "fileio/KPqxCipherStream.h"
#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Indexed by error code, so the order must follow EError: code 6, eCrcCheckFailed, gives "CRC
// check failed". A code added to the enum without a text here would leave a null entry at the end.
const char *const s_aPqxFileErrors[KPqxFile::eErrorCount] = {
    "File is corrupted",  "File version is not supported yet", "File version is not supported anymore",
    "File not opened",    "File not created",                  "Directory not created",
    "CRC check failed",   "Section does not exist",            "Operation canceled",
    "Count error",        "Invalid data",                      "No space left on device",
    "Read error"};

} // namespace

KPqxFile::KPqxFile(bool pBinary)
    : mPrivate(new KPqxFilePrivate)
{
    mPrivate->mError.SetErrorStringTable(s_aPqxFileErrors, eErrorCount);
    Reset();
    // Set after Reset, which clears this flag; the other order would lose the caller's choice.
    mPrivate->mBinary = pBinary;
}

KPqxFile::~KPqxFile()
{
    if (mPrivate->mCurrentStream && mPrivate->mCurrentStream->IsOpen()) {
        // The section is ended while the stream is still open, because ending a written section
        // puts out its closing bytes. Reset alone would free the stream without this step.
        ProjectCloseSection();
        mPrivate->mCurrentStream->Close();
    }
    Reset();
    delete mPrivate;
}

// Does not end an open section or clear the recorded error; ResetStream does both around this
// call. The version-7 flag, the compression settings and the cross-reference manager are not
// assigned here, so they carry over to the next file.
void KPqxFile::Reset()
{
    KPqxFilePrivate &p = *mPrivate;
    p.mGeneration = false;
    p.mBinary = false;
    p.mBigEndian = false;
    p.mEncrypted = false;
    p.mFileVersion = cPqxFileFormatVersion;
    p.mOpenMode = eKPqxFileReadOnly;
    // The blocks go before the stream: a block read in place may have arrays still inflating
    // from the bytes of the file read whole, which go with the stream's file.
    CloseSectionTree();
    DropCachedMainSection();
    // A cipher stream layered on the owned stream owns it and deletes it with itself.
    if (p.mCurrentStream)
        delete p.mCurrentStream;
    else
        delete p.mOwnedStream;
    // Cleared because Reset can run again on the same object, at the latest in the destructor, and
    // would otherwise delete the same stream twice.
    p.mCurrentStream = nullptr;
    p.mCipher = nullptr;
    p.mOwnedStream = nullptr;
    p.mStreamOpen = false;
    p.mPlainFile = nullptr;
    p.mPlainMemory = nullptr;
    p.mGivenMemory = nullptr;
    p.mPendingLength = 0;
    p.mProjectFolder = "";
    p.mFilePath = "";
    p.mFileName = "";
    p.mStreamPath = "";
    p.mScratch = "";
    p.mMediaFolder = "";
    p.mMediaFolderHandle.Close();
    p.mSectionStarts.clear();
    p.mSectionVersions.clear();
    p.mExtractedNames.clear();
    p.mEmbeddedExtraction = false;
}

void KPqxFile::ResetStream()
{
    if (mPrivate->mCurrentStream && mPrivate->mCurrentStream->IsOpen()) {
        ProjectCloseSection();
        mPrivate->mCurrentStream->Close();
    }
    Reset();
    // A new file starts without the error of the one before, or it could never be written.
    mPrivate->mError.ResetLastError();
    mPrivate->mOwnedStream = CreateStream();
    // Both pointers name the same object until a cipher stream is layered on top, so Reset must
    // delete through only one of them.
    mPrivate->mCurrentStream = mPrivate->mOwnedStream;
    mPrivate->mEmbeddedExtraction = false;
}

// Maps a requested version to one of the four that are written. For example, 7050 becomes 7100,
// while 7150, 6000 and 0 become 7200.
int KPqxFile::ClampWriteVersion(int pVersion)
{
    switch (pVersion) {
    case 5800:
    case 6100:
    case 7100:
    case 7200:
        return pVersion;
    default:
        return pVersion >= 7000 && pVersion <= 7099 ? 7100 : 7200;
    }
}

// Errors.

int KPqxFile::GetLastErrorID() const
{
    return mPrivate->mError.GetLastErrorID();
}

const char *KPqxFile::GetLastErrorString() const
{
    return mPrivate->mError.GetLastErrorString();
}

KPqxError &KPqxFile::GetError()
{
    return mPrivate->mError;
}

// Streams.

void *KPqxFile::GetMemory(size_t &outSize)
{
    if (!mPrivate->mCurrentStream) {
        outSize = 0;
        return nullptr;
    }
    // Bytes still held back by the file are handed to the stream first, or the block and its size
    // would lack the latest writes.
    FlushWritten();
    return mPrivate->mCurrentStream->GetMemory(outSize);
}

// Does nothing when there is no current stream or the stream has no system file behind it.
void KPqxFile::AllowWholeRead()
{
    if (KPqxStream *lStream = mPrivate->mCurrentStream)
        if (KPqxSystemFile *lFile = lStream->GetFile())
            lFile->AllowReadView();
}

KPqxStream *KPqxFile::CreateStream()
{
    return new KPqxStream;
}

// The result takes ownership of the inner stream, so the caller must not delete that stream as
// well.
KPqxStream *KPqxFile::CreateCipherStream(const unsigned char pKey[16], int64_t pStart, KPqxStream *pInner,
                                         bool pForWriting)
{
    return new KPqxCipherStream(pKey, pStart, pInner, pForWriting ? eKPqxStreamWriting : eKPqxStreamReading, true);
}

// State.

bool KPqxFile::IsBinary() const
{
    return mPrivate->mBinary;
}

bool KPqxFile::IsEncrypted() const
{
    return mPrivate->mEncrypted;
}

bool KPqxFile::IsBigEndian() const
{
    return mPrivate->mBigEndian;
}

void KPqxFile::SetBigEndian(bool pBigEndian)
{
    mPrivate->mBigEndian = pBigEndian;
}

int KPqxFile::GetFileVersion() const
{
    return mPrivate->mFileVersion;
}

void KPqxFile::SetFileVersion(int pVersion)
{
    mPrivate->mFileVersion = pVersion;
}

int KPqxFile::GetOpenMode() const
{
    return mPrivate->mOpenMode;
}

int64_t KPqxFile::GetStreamPosition() const
{
    const KPqxStream *lStream = mPrivate->mCurrentStream;
    // Adds the text gathered but not yet handed to the stream, so the answer is the logical
    // position: with the stream at 100 and 20 pending, it is 120.
    return lStream && lStream->IsOpen() ? lStream->Tell() + int64_t(mPrivate->mPendingLength) : -1;
}

int KPqxFile::GetCurrentSection() const
{
    return mPrivate->mCurrentSection;
}

bool KPqxFile::IsSectionBeingWritten() const
{
    return mPrivate->mSectionBeingWritten == 1;
}

bool KPqxFile::GetGeneration() const
{
    return mPrivate->mGeneration;
}

void KPqxFile::SetGeneration(bool pGeneration)
{
    mPrivate->mGeneration = pGeneration;
}

bool KPqxFile::IsPasswordStored() const
{
    return mPrivate->mPasswordStored;
}

bool KPqxFile::IsEmbeddedExtraction() const
{
    return mPrivate->mEmbeddedExtraction;
}

bool KPqxFile::IsBeforeVersion6() const
{
    return mPrivate->mBeforeVersion6;
}

void KPqxFile::SetBeforeVersion6(bool pBefore)
{
    mPrivate->mBeforeVersion6 = pBefore;
}

bool KPqxFile::GetVersion7() const
{
    return mPrivate->mVersion7;
}

void KPqxFile::SetVersion7(bool pVersion7)
{
    mPrivate->mVersion7 = pVersion7;
    // The line limit is derived from the flag, so both change together; setting the flag elsewhere
    // would leave the old limit in force.
    mPrivate->mMaxLineLength = pVersion7 ? 256 : 120;
}

int KPqxFile::GetMaxLineLength() const
{
    return mPrivate->mMaxLineLength;
}

bool KPqxFile::IsCompressionActive() const
{
    // Compression switched on without the version-7 flag is remembered but has no effect here
    // until that flag is set too.
    return mPrivate->mVersion7 && mPrivate->mCompression;
}

void KPqxFile::SetCompression(bool pCompression)
{
    mPrivate->mCompression = pCompression;
}

int KPqxFile::GetCompressionMinimumSize() const
{
    return mPrivate->mCompressionMinimumSize;
}

void KPqxFile::SetCompressionMinimumSize(int pSize)
{
    mPrivate->mCompressionMinimumSize = pSize;
}

int KPqxFile::GetCompressionLevel() const
{
    return mPrivate->mCompressionLevel;
}

void KPqxFile::SetCompressionLevel(int pLevel)
{
    mPrivate->mCompressionLevel = pLevel;
}

KPqxXRefManager *KPqxFile::GetXRefManager() const
{
    return mPrivate->mXRefManager;
}

void KPqxFile::SetXRefManager(KPqxXRefManager *pManager)
{
    mPrivate->mXRefManager = pManager;
}

const char *KPqxFile::GetFileName() const
{
    // The pointer refers to text the file keeps, as in the three path getters below. Reset
    // replaces that text, so copy it if it must outlast the open file.
    return mPrivate->mFileName.BufferConst();
}

const char *KPqxFile::GetFilePath() const
{
    return mPrivate->mFilePath.BufferConst();
}

const char *KPqxFile::GetProjectFolder() const
{
    return mPrivate->mProjectFolder.BufferConst();
}

const char *KPqxFile::GetStreamPath() const
{
    return mPrivate->mStreamPath.BufferConst();
}

const KPqxFileTimeStamp &KPqxFile::GetTimeStamp() const
{
    // A reference to the file's own stamp, not a snapshot: it shows later changes and ends with
    // the file object.
    return mPrivate->mTimeStamp;
}

} // namespace pqxsdk_2012_0
