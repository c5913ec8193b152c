#pragma once
/// \file KPqxFilePrivate.h
/// The private record of `KPqxFile`, shared by the sources that implement it.

#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxError.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"
#include "core/string/KString.h"
#include "geometryconversion/KPqxMemoryFile.h"
#include "system/KPqxWriteFolder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxCipherStream;
class KPqxFieldBlock;
struct KPqxFieldInstance;
class KPqxStream;
class KPqxXRefManager;

/// The record begun last at one block depth of the binary writer; start 0 when none is.
struct KPqxFileRecordSlot
{
    uint32_t mStart = 0;
    uint32_t mEndOffset = 0;
    uint32_t mValueCount = 0;
    uint32_t mValueListLength = 0;
};

struct KPqxFilePrivate
{
    KPqxStream *mOwnedStream = nullptr;
    /// The owned stream, or a cipher stream over it (which then owns it).
    KPqxStream *mCurrentStream = nullptr;
    /// The current stream when it is a cipher stream, else null.
    KPqxCipherStream *mCipher = nullptr;
    /// Whether the current stream was open when the file last opened, created or closed it;
    /// read on every write instead of asking the stream.
    bool mStreamOpen = false;
    /// The disk file the current stream writes straight into when the stream is a plain one
    /// over a plain disk file, noted with the stream state; null for any other chain. Bytes
    /// for it skip the stream's forwarding calls, with the same writes and error checks.
    KPqxSystemFile *mPlainFile = nullptr;
    /// The same for a memory block: the memory file a plain stream writes into, else null.
    KPqxMemoryFile *mPlainMemory = nullptr;
    /// The parsed top-level block of the section being read (owned unless it is the cached
    /// main section; it owns the chain of entered blocks) and the innermost entered block, with
    /// its depth below the top level.
    KPqxFieldBlock *mCurrentSectionRoot = nullptr;
    KPqxFieldBlock *mCurrentBlock = nullptr;
    /// The current instance of the innermost block's current field, null without one: kept by
    /// every step that moves the read position (`KPqxFileUpdateReadInstance`), so that a value
    /// read reaches its record in one load.
    KPqxFieldInstance *mReadInstance = nullptr;
    int mReadDepth = 0;
    bool mMainSectionCached = false;
    KPqxFieldBlock *mCachedMainSection = nullptr;

    /// 1 while a field is open (then 1 + its values), 0 otherwise.
    int mWriteValueCount = 0;
    int mWriteDepth = 0;
    KPqxFileRecordSlot mSlots[KPqxFileConstants::kMaxBlockDepth];

    int mTextDepth = 0;
    int mContinuationIndent = 0;
    int mLineLength = 0;
    int mMaxLineLength = 120;

    std::vector<int64_t> mSectionStarts;
    std::vector<int> mSectionVersions;
    int mCurrentSection = -1;
    int mSectionBeingWritten = 0;

    bool mGeneration = false;
    bool mBinary = false;
    bool mBigEndian = false;
    bool mEncrypted = false;
    bool mVersion7 = false;
    bool mCompression = false;
    int mCompressionMinimumSize = 1024;
    int mCompressionLevel = 3;
    int mFileVersion = 7200;
    int mOpenMode = 0;

    KString mProjectFolder;
    KString mFilePath;
    KString mFileName;
    KString mStreamPath;
    void *mReader = nullptr;
    void *mWriter = nullptr;
    KString mScratch;
    KString mMediaFolder;
    /// The media folder held open while it is set (not when only its path is known).
    KPqxWriteFolder mMediaFolderHandle;
    KPqxXRefManager *mXRefManager = nullptr;
    KPqxFileTimeStamp mTimeStamp;
    bool mPasswordStored = false;
    KString mPassword;
    /// Names of files embedded or extracted in this file's life, each with the path it went
    /// to (an extraction's target is listed with itself).
    std::map<std::string, std::string> mExtractedNames;
    bool mEmbeddedExtraction = false;
    bool mBeforeVersion6 = false;
    KPqxError mError;
    char mEscapes[4] = {'"', '\n', '\r', '\0'};

    /// Text written but not yet handed to the stream: the first `mPendingLength` characters,
    /// handed on once they reach `kPendingTextSize`. The slack past it lets a scalar's text be
    /// copied as one fixed-size block.
    static constexpr size_t kPendingTextSize = 16384;
    static constexpr size_t kPendingTextSlack = 128;
    size_t mPendingLength = 0;
    char mPendingText[kPendingTextSize + kPendingTextSlack];
    /// Made on the first deflated array.
    std::unique_ptr<KPqxArrayCompressor> mCompressor;
    /// A memory block the caller gave to be written (stays the caller's).
    void *mGivenMemory = nullptr;
};

/// Sets the read instance from the current block after a step that moved the read position.
void KPqxFileUpdateReadInstance(KPqxFilePrivate &p);

/// Writes go ahead: no error recorded, a stream that is open, and the file not opened read only
/// (so a memory block lent for reading is never written).
inline bool KPqxFileCanWrite(const KPqxFilePrivate &p)
{
    return p.mError.GetLastErrorID() == -1 && p.mCurrentStream && p.mStreamOpen && p.mOpenMode != eKPqxFileReadOnly;
}

/// Bytes for the plain disk file (`mPlainFile` set) once `KPqxFileCanWrite` has passed: a
/// short write or a set error flag is then the first error, recorded as a full device.
inline bool KPqxFilePutPlain(KPqxFilePrivate &p, const void *pData, size_t pSize)
{
    if (p.mPlainFile->WriteChecked(pData, pSize))
        return true;
    p.mError.SetLastErrorID(KPqxFile::eNoSpaceLeftOnDevice);
    return false;
}

/// Bytes for the plain memory file (`mPlainMemory` set) once `KPqxFileCanWrite` has passed,
/// with the checks and the error of the stream's path.
inline bool KPqxFilePutMemory(KPqxFilePrivate &p, const void *pData, size_t pSize)
{
    if (p.mPlainMemory->PutChecked(pData, pSize))
        return true;
    p.mError.SetLastErrorID(KPqxFile::eNoSpaceLeftOnDevice);
    return false;
}

/// Records error 11 when the stream reports a write error; false when an error stands.
bool KPqxFileCheckStreamError(KPqxFilePrivate &p);
/// Bytes through the current stream's chain of calls, then its error checked.
bool KPqxFilePutThroughStream(KPqxFilePrivate &p, const void *pData, size_t pSize);

/// Writes the bytes when writing goes ahead; a short write or a stream error records error 11.
/// A plain disk file or memory block takes them without the stream's forwarding calls.
[[gnu::always_inline]] inline bool KPqxFilePut(KPqxFilePrivate &p, const void *pData, size_t pSize)
{
    if (!KPqxFileCanWrite(p))
        return false;
    if (pSize == 0)
        return true;
    if (p.mPlainFile)
        return KPqxFilePutPlain(p, pData, pSize);
    if (p.mPlainMemory)
        return KPqxFilePutMemory(p, pData, pSize);
    return KPqxFilePutThroughStream(p, pData, pSize);
}

/// The write position of the current stream, -1 without one; a plain memory file answers
/// without the stream's forwarding calls.
inline int64_t KPqxFileStreamTell(const KPqxFilePrivate &p)
{
    if (p.mPlainMemory)
        return p.mPlainMemory->Position();
    return p.mCurrentStream ? p.mCurrentStream->Tell() : -1;
}

} // namespace pqxsdk_2012_0
