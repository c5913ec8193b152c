// The binary encoding of the native file: file start, records and their headers, null records
// and section footers; and the field and block steps of both encodings.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"
#include "fileio/KPqxByteSwap.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxRecordedFields.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace pqxsdk_2012_0 {

using C = KPqxFileConstants;

bool KPqxFile::CanWrite() const
{
    return KPqxFileCanWrite(*mPrivate);
}

// Keeps mStreamOpen, mPlainFile and mPlainMemory in step with mCurrentStream. The writing code
// tests these cached values instead of the stream itself, so this has to run again whenever the
// stream is set, opened or closed.
void KPqxFile::NoteStreamState()
{
    KPqxFilePrivate &p = *mPrivate;
    p.mStreamOpen = p.mCurrentStream && p.mCurrentStream->IsOpen();
    // Only the exact classes: a stream or file class of its own may change what a write does.
    KPqxSystemFile *lFile = p.mStreamOpen ? p.mCurrentStream->GetFile() : nullptr;
    // typeid compares the exact dynamic type, where a dynamic_cast would also accept derived
    // classes. A stream with an inner stream is excluded too, since its bytes may not reach the
    // file unchanged.
    const bool lPlain = lFile && !p.mCurrentStream->GetInner() && typeid(*p.mCurrentStream) == typeid(KPqxStream) &&
                        typeid(*lFile) == typeid(KPqxSystemFile);
    p.mPlainFile = lPlain ? lFile : nullptr;
    const bool lPlainMemory = lFile && !p.mCurrentStream->GetInner() &&
                              typeid(*p.mCurrentStream) == typeid(KPqxStream) && typeid(*lFile) == typeid(KPqxMemoryFile);
    // The two shortcuts exclude each other because the file has one exact type. With both null,
    // writes go through the stream.
    p.mPlainMemory = lPlainMemory ? static_cast<KPqxMemoryFile *>(lFile) : nullptr;
}

// An ID of -1 means no error so far. Once an error is recorded this keeps returning false, even if
// the stream itself is fine, so a caller testing only the last write still learns of an earlier
// failure.
bool KPqxFileCheckStreamError(KPqxFilePrivate &p)
{
    // The first error recorded stands: it says best what went wrong.
    if (p.mError.GetLastErrorID() != -1)
        return false;
    if (p.mCurrentStream && p.mCurrentStream->GetError() != 0) {
        p.mError.SetLastErrorID(KPqxFile::eNoSpaceLeftOnDevice);
        return false;
    }
    return true;
}

// A short write counts as a failure although part of the data has already gone out; nothing is
// rolled back.
bool KPqxFilePutThroughStream(KPqxFilePrivate &p, const void *pData, size_t pSize)
{
    const size_t lWritten = p.mCurrentStream->Write(pData, pSize);
    if (lWritten != pSize) {
        p.mError.SetLastErrorID(KPqxFile::eNoSpaceLeftOnDevice);
        return false;
    }
    return KPqxFileCheckStreamError(p);
}

bool KPqxFile::CheckStreamError()
{
    return KPqxFileCheckStreamError(*mPrivate);
}

bool KPqxFile::PutBytes(const void *pData, size_t pSize)
{
    return KPqxFilePut(*mPrivate, pData, pSize);
}

bool KPqxFile::PutUInt32(uint32_t pValue)
{
    const uint32_t lStored = KPqxToFileOrder(pValue, mPrivate->mBigEndian);
    return PutBytes(&lStored, sizeof lStored);
}

namespace {

/// The write position as a stored offset; error 10 beyond 4 GiB.
[[gnu::always_inline]] inline bool PqxCurrentOffset(KPqxFilePrivate &p, uint32_t &outOffset)
{
    // The offset is range checked as 64 bits before it is narrowed, because a wrapped value would
    // look like a valid early position. On failure outOffset keeps its old value.
    const int64_t lPosition = KPqxFileStreamTell(p);
    if (lPosition < 0 || lPosition > C::kMaxOffset) {
        p.mError.SetLastErrorWithText(KPqxFile::eInvalidData, "File larger than 4 GiB");
        return false;
    }
    outOffset = uint32_t(lPosition);
    return true;
}

/// Patches the header of the record begun last at the current depth to end at the position,
/// through the stream.
bool PqxFinishRecordThroughStream(KPqxFilePrivate &p, int64_t pPosition)
{
    KPqxFileRecordSlot &lSlot = p.mSlots[p.mWriteDepth];
    if (!KPqxFileCanWrite(p))
        return false;
    if (pPosition < 0 || pPosition > C::kMaxOffset) {
        p.mError.SetLastErrorWithText(KPqxFile::eInvalidData, "File larger than 4 GiB");
        return false;
    }
    lSlot.mEndOffset = uint32_t(pPosition);
    // End offset, value count and value list length, patched in one write.
    const uint32_t lFields[3] = {KPqxToFileOrder(lSlot.mEndOffset, p.mBigEndian),
                                 KPqxToFileOrder(lSlot.mValueCount, p.mBigEndian),
                                 KPqxToFileOrder(lSlot.mValueListLength, p.mBigEndian)};
    KPqxStream *lStream = p.mCurrentStream;
    // The patch seeks back into data already written. The position must be restored even when the
    // patch fails, or the next write would land on top of that header.
    const int64_t lHere = lStream->Tell();
    lStream->SetPosition(lSlot.mStart);
    const bool lPatched = KPqxFilePut(p, lFields, sizeof lFields);
    lStream->SetPosition(lHere);
    // The header is written once: a later patch at this depth needs a new record first.
    lSlot.mStart = 0;
    return lPatched && KPqxFileCheckStreamError(p);
}

/// The same, a memory block taking the patch in place: the position stays, no error can follow.
[[gnu::always_inline]] inline bool PqxFinishRecord(KPqxFilePrivate &p, int64_t pPosition)
{
    KPqxFileRecordSlot &lSlot = p.mSlots[p.mWriteDepth];
    // A start of zero means no header is waiting at this depth, as for the first field of a block
    // or just after a null record. That counts as success.
    if (lSlot.mStart == 0)
        return true;
    // A condition that fails here is not reported here: control falls through to the stream
    // version, which repeats the checks and records the error.
    if (p.mPlainMemory && KPqxFileCanWrite(p) && pPosition >= 0 && pPosition <= C::kMaxOffset) {
        const uint32_t lFields[3] = {KPqxToFileOrder(uint32_t(pPosition), p.mBigEndian),
                                     KPqxToFileOrder(lSlot.mValueCount, p.mBigEndian),
                                     KPqxToFileOrder(lSlot.mValueListLength, p.mBigEndian)};
        if (p.mPlainMemory->OverwriteChecked(lSlot.mStart, lFields, sizeof lFields)) {
            lSlot.mEndOffset = uint32_t(pPosition);
            lSlot.mStart = 0;
            return true;
        }
    }
    return PqxFinishRecordThroughStream(p, pPosition);
}

/// A record of zeros, closing a block.
inline bool PqxWriteNullRecord(KPqxFilePrivate &p)
{
    uint32_t lStart = 0;
    // The last record of the block ends where the zeros begin, so its header is patched with that
    // position first. Clearing the slot before that would lose the header's start.
    if (!KPqxFileCanWrite(p) || !PqxCurrentOffset(p, lStart) || !PqxFinishRecord(p, lStart))
        return false;
    // Not a record to patch: the parent's header is patched at the end of its own block.
    p.mSlots[p.mWriteDepth] = KPqxFileRecordSlot();
    const unsigned char lNull[C::kNullRecordSize] = {};
    return KPqxFilePut(p, lNull, sizeof lNull);
}

} // namespace

bool KPqxFile::CurrentOffset(uint32_t &outOffset)
{
    return PqxCurrentOffset(*mPrivate, outOffset);
}

int KPqxFile::GetBlockDepth() const
{
    return mPrivate->mWriteDepth;
}

bool KPqxFile::WriteBinaryMagic()
{
    KPqxFilePrivate &p = *mPrivate;
    unsigned char lStart[C::kFileStartSize] = {};
    std::memcpy(lStart, C::kBinaryMagic, C::kBinaryMagicSize);
    // Byte 22 holds the byte order in a single byte, so a reader can interpret it before it knows
    // how to read the version in bytes 23 to 26.
    lStart[21] = C::kFileStartMark;
    lStart[22] = p.mBigEndian ? 1 : 0;
    // Versions below 6000 are all stored as 3000: 5800 gives 3000, while 6100 is stored as it is.
    // mFileVersion itself does not change.
    const int32_t lVersion = KPqxToFileOrder(int32_t(p.mFileVersion >= 6000 ? p.mFileVersion : 3000), p.mBigEndian);
    std::memcpy(lStart + 23, &lVersion, sizeof lVersion);
    return PutBytes(lStart, sizeof lStart);
}

// Returns false when the data is not a binary file, leaving mBigEndian and mFileVersion untouched
// and the stream back where it was, so that the same bytes can be tried as another encoding.
bool KPqxFile::ReadBinaryMagic()
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxStream *lStream = p.mCurrentStream;
    if (!lStream)
        return false;
    const int64_t lStartPosition = lStream->Tell();
    unsigned char lStart[C::kFileStartSize] = {};
    const size_t lRead = lStream->Read(lStart, sizeof lStart);
    const bool lKnown = std::memcmp(lStart, C::kBinaryMagic, C::kBinaryMagicSize) == 0 ||
                        std::memcmp(lStart, C::kBinaryMagicAlternative, C::kBinaryMagicSize) == 0;
    if (lRead != sizeof lStart || !lKnown) {
        // Reading a file shorter than the file start may leave an error on the stream, which must
        // not be taken for a failure of later reads.
        lStream->ClearError();
        lStream->SetPosition(lStartPosition);
        return false;
    }
    // Byte 21 is not checked: writers differ there.
    p.mBigEndian = lStart[22] != 0;
    int32_t lVersion = 0;
    std::memcpy(&lVersion, lStart + 23, sizeof lVersion);
    // The byte order has to be taken from byte 22 before this conversion, which depends on it.
    p.mFileVersion = KPqxToFileOrder(lVersion, p.mBigEndian);
    return true;
}

bool KPqxFile::FinishRecord(int64_t pPosition)
{
    return PqxFinishRecord(*mPrivate, pPosition);
}

// Starts a field and, in the binary encoding, ends the previous one at this depth: a record's end
// is only known once the next begins or the block closes. The new header goes out with zeros for
// end offset, value count and list length, and its slot remembers where to patch them.
void KPqxFile::FieldWriteBegin(const char *pName)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!KPqxFileCanWrite(p))
        return;
    // Nonzero from the start of a field until FieldWriteEnd or a block begin or end resets it,
    // which is how an unclosed field is noticed.
    if (p.mWriteValueCount != 0) {
        p.mError.SetLastErrorWithText(eInvalidData, "Begin Field error last field not closed");
        return;
    }
    p.mWriteValueCount = 1;
    if (!p.mBinary) {
        WriteTextFieldBegin(pName);
        return;
    }
    uint32_t lStart = 0;
    if (!PqxCurrentOffset(p, lStart) || !PqxFinishRecord(p, lStart))
        return;
    p.mSlots[p.mWriteDepth] = {lStart, 0, 0, 0};
    // A quoted name loses its quotes: the binary name needs none.
    const char *lName = pName ? pName : "";
    size_t lLength = std::strlen(lName);
    if (lLength > 0 && lName[0] == '"') {
        // For "Foo" with its quotes the length 5 becomes 3 and the start moves past the first
        // quote, leaving Foo. A lone quote gives an empty name instead of a length below zero.
        lLength = lLength >= 2 ? lLength - 2 : 0;
        ++lName;
    }
    // The header (patched when the record ends) and the name leave in one write; the stored
    // length, and with it the name written, keeps only its low byte.
    const size_t lStored = lLength & 0xFF;
    unsigned char lHeader[C::kNullRecordSize + 0xFF];
    std::memset(lHeader, 0, C::kNullRecordSize - 1);
    lHeader[C::kNullRecordSize - 1] = static_cast<unsigned char>(lStored);
    std::memcpy(lHeader + C::kNullRecordSize, lName, lStored);
    KPqxFilePut(p, lHeader, C::kNullRecordSize + lStored);
}

void KPqxFile::FieldWriteEnd()
{
    KPqxFilePrivate &p = *mPrivate;
    if (!KPqxFileCanWrite(p))
        return;
    // The binary encoding writes nothing here. The header stays open until the next field, a null
    // record or FinishRecord supplies its end.
    if (!p.mBinary)
        PutText("\n");
    p.mWriteValueCount = 0;
}

void KPqxFile::FieldWriteBlockBegin()
{
    KPqxFilePrivate &p = *mPrivate;
    if (!KPqxFileCanWrite(p))
        return;
    // The field owning the block is still unfinished, but its count is cleared so that fields
    // inside the block can begin.
    p.mWriteValueCount = 0;
    if (!p.mBinary) {
        PutText(" {\n");
        ++p.mTextDepth;
        return;
    }
    // mSlots is indexed by depth, so this test keeps the index within the limit. The text encoding
    // has a depth counter of its own and uses no slots.
    if (p.mWriteDepth + 1 >= C::kMaxBlockDepth) {
        p.mError.SetLastErrorWithText(eInvalidData, "Write field error : Blocks nested deeper than 199");
        return;
    }
    ++p.mWriteDepth;
    // The slot may still hold the start of a record from an earlier block at this depth. Without
    // the reset, the first field here would patch that old header.
    p.mSlots[p.mWriteDepth].mStart = 0;
}

void KPqxFile::FieldWriteBlockEnd()
{
    KPqxFilePrivate &p = *mPrivate;
    if (!KPqxFileCanWrite(p))
        return;
    p.mWriteValueCount = 0;
    if (!p.mBinary) {
        // The depth drops before the indent is written, so the closing brace lines up with the
        // field that owns the block.
        if (p.mTextDepth > 0)
            --p.mTextDepth;
        WriteIndent();
        PutText("}");
        return;
    }
    // The null record must be written while mWriteDepth still points at the inner block, since it
    // finishes that block's last record. The owning field's slot is kept, and is patched later to
    // an end that includes the whole block.
    PqxWriteNullRecord(p);
    if (p.mWriteDepth > 0)
        --p.mWriteDepth;
}

// Writes a recorded series of fields in one piece, moving its end offsets to the current position
// and filling in the given values. False means nothing was written or changed, so the caller can
// still write the fields one by one. True means the run was dealt with, possibly with an error
// recorded, and must not be written again.
bool KPqxFile::FieldWriteRun(const KPqxRecordedFields &pRun, const uint64_t *pValues, size_t pCount)
{
    KPqxFilePrivate &p = *mPrivate;
    const std::vector<unsigned char> &lRun = pRun.GetBytes();
    if (!KPqxFileCanWrite(p) || !p.mBinary || p.mBigEndian != pRun.IsBigEndian() || p.mWriteValueCount != 0 || lRun.empty() ||
        pCount != pRun.GetPatches().size() || (pCount != 0 && !pValues))
        return false;
    const int64_t lPosition = KPqxFileStreamTell(p);
    // The whole run has to end within the offset range, so that an end offset inside it still fits
    // 32 bits after the start is added.
    if (lPosition < 0 || lPosition + int64_t(lRun.size()) > C::kMaxOffset)
        return false;
    const uint32_t lStart = uint32_t(lPosition);
    // The previous header may already have been touched when this fails, so the answer is true:
    // the failure is left to the recorded error.
    if (!PqxFinishRecord(p, lStart))
        return true;
    // A memory block takes the run in place; any other file gets it from a buffer in one write.
    unsigned char *lBytes = p.mPlainMemory ? p.mPlainMemory->Claim(lRun.size()) : nullptr;
    const bool lInPlace = lBytes != nullptr;
    // Runs of up to 512 bytes are prepared on the stack; only longer ones cost an allocation.
    unsigned char lShort[512];
    std::unique_ptr<unsigned char[]> lLong;
    if (!lInPlace && lRun.size() > sizeof lShort) {
        lLong = std::make_unique<unsigned char[]>(lRun.size());
        lBytes = lLong.get();
    } else if (!lInPlace) {
        lBytes = lShort;
    }
    std::memcpy(lBytes, lRun.data(), lRun.size());
    for (const uint32_t lAt : pRun.GetRecordStarts()) {
        uint32_t lEnd = 0;
        std::memcpy(&lEnd, lBytes + lAt, sizeof lEnd);
        // End offsets are recorded relative to the start of the run. A stored 40 in a run landing
        // at 1000 becomes 1040. The value is converted to native order for the addition and back
        // again afterwards; memcpy is used because headers need not be aligned.
        lEnd = KPqxToFileOrder(uint32_t(KPqxToFileOrder(lEnd, p.mBigEndian) + lStart), p.mBigEndian);
        std::memcpy(lBytes + lAt, &lEnd, sizeof lEnd);
    }
    for (size_t i = 0; i < pCount; ++i) {
        // Patches and values are matched by index, hence the equal counts demanded at the top. A
        // patch that is not 8 bytes wide takes the low 32 bits of its value.
        const KPqxRecordedFields::Patch &lPatch = pRun.GetPatches()[i];
        if (lPatch.mSize == 8) {
            const uint64_t lStored = KPqxToFileOrder(pValues[i], p.mBigEndian);
            std::memcpy(lBytes + lPatch.mAt, &lStored, 8);
        } else {
            const uint32_t lStored = KPqxToFileOrder(uint32_t(pValues[i]), p.mBigEndian);
            std::memcpy(lBytes + lPatch.mAt, &lStored, 4);
        }
    }
    // Every header of the run is final: nothing is left to patch at this depth.
    p.mSlots[p.mWriteDepth] = KPqxFileRecordSlot();
    if (!lInPlace)
        KPqxFilePut(p, lBytes, lRun.size());
    return true;
}

void KPqxFile::ReserveBytes(int64_t pBytes)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!p.mPlainMemory || pBytes <= 0 || !KPqxFileCanWrite(p))
        return;
    const int64_t lPosition = p.mPlainMemory->Position();
    // Reserve gets a total size counted from the start of the block, so the bytes already before
    // the position are added in.
    p.mPlainMemory->Reserve(size_t(lPosition) + size_t(pBytes));
}

bool KPqxFile::WriteNullRecord()
{
    return PqxWriteNullRecord(*mPrivate);
}

bool KPqxFile::WriteSectionFooter(int64_t pSectionStart, int pVersion)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!CanWrite())
        return false;
    const int64_t lPosition = p.mCurrentStream->Tell();
    // At least one zero is always written: position 35 gets 13 and moves to 48, while 48 gets a
    // full 16 and moves to 64. The footer thus starts on a multiple of 16, which ReadSectionFooter
    // relies on to find it.
    const int lPad = 16 - int(lPosition % 16);
    const unsigned char lZeros[16] = {};
    if (!PutBytes(lZeros, size_t(lPad)))
        return false;
    uint32_t lDistanceAt = 0;
    if (!CurrentOffset(lDistanceAt))
        return false;
    // The distance runs from the section start to the footer block, after the padding: a section
    // at 100 with its block at 1040 stores 940. Zero stands for no known start, also when the
    // given start is not before the current position.
    const uint32_t lDistance =
        pSectionStart != 0 && pSectionStart < lPosition ? uint32_t(int64_t(lDistanceAt) - pSectionStart) : 0;
    unsigned char lBlock[C::kFooterBlockSize] = {};
    const uint32_t lStoredDistance = KPqxToFileOrder(lDistance, p.mBigEndian);
    const int32_t lStoredVersion = KPqxToFileOrder(int32_t(pVersion), p.mBigEndian);
    std::memcpy(lBlock, &lStoredDistance, 4);
    std::memcpy(lBlock + 4, &lStoredVersion, 4);
    return PutBytes(lBlock, sizeof lBlock) && PutBytes(C::kFooterSignature, sizeof C::kFooterSignature);
}

// Looks for a footer ending at pEndPosition. The outputs are set only when true is returned, and
// with a stream present the position is left at pEndPosition either way.
bool KPqxFile::ReadSectionFooter(int64_t pEndPosition, int64_t &outSectionStart, int &outVersion)
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxStream *lStream = p.mCurrentStream;
    if (!lStream)
        return false;
    // Rounding down lets the end position lie up to 15 bytes past an aligned footer end and still
    // find the block.
    const int64_t lBlockStart = (pEndPosition / 16) * 16 - C::kFooterSize;
    bool lFound = false;
    unsigned char lFooter[C::kFooterSize] = {};
    // A footer never begins inside the file start.
    if (pEndPosition >= 0 && lBlockStart >= C::kFileStartSize && lStream->SetPosition(lBlockStart) == 0 && lStream->Read(lFooter, sizeof lFooter) == sizeof lFooter &&
        std::memcmp(lFooter + C::kFooterBlockSize, C::kFooterSignature, C::kFooterSignatureSize) == 0) {
        uint32_t lDistance = 0;
        int32_t lVersion = 0;
        std::memcpy(&lDistance, lFooter, 4);
        std::memcpy(&lVersion, lFooter + 4, 4);
        lDistance = KPqxToFileOrder(lDistance, p.mBigEndian);
        // A distance past the footer's own position would put the section before the file.
        if (int64_t(lDistance) <= lBlockStart) {
            // Reverses the writer's sum: a block at 1040 with distance 940 gives 100. A stored
            // zero is passed on as start 0.
            outSectionStart = lDistance != 0 ? lBlockStart - int64_t(lDistance) : 0;
            outVersion = KPqxToFileOrder(lVersion, p.mBigEndian);
            lFound = true;
        }
    }
    lStream->ClearError();
    lStream->SetPosition(pEndPosition);
    return lFound;
}

bool KPqxFile::WriteSectionEnd()
{
    KPqxFilePrivate &p = *mPrivate;
    unsigned char lId[16];
    BuildFooterId(lId);
    // The footer ID comes before the padding, so WriteSectionFooter aligns from the position after
    // these 16 bytes.
    if (!PutBytes(lId, sizeof lId))
        return false;
    const int lSection = p.mCurrentSection;
    // Section 0 passes a start of 0, which is stored as distance zero.
    const int64_t lStart = lSection > 0 ? p.mSectionStarts[size_t(lSection)] : 0;
    return WriteSectionFooter(lStart, GetCurrentSectionVersion());
}

// Returns the number of bytes written. An empty uncompressed array also gives 0, so 0 alone does
// not prove a failure; the recorded error does.
int64_t KPqxFile::WriteArrayData(const void *pData, size_t pByteCount, bool pCompress)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!CanWrite())
        return 0;
    // Checked before the count is narrowed to int for the compressor.
    if (pByteCount > size_t(C::kMaxRawSize)) {
        p.mError.SetLastErrorID(eInvalidData);
        return 0;
    }
    if (!pCompress)
        return PutBytes(pData, pByteCount) ? int64_t(pByteCount) : 0;
    // The compressor is made on first use and kept for later arrays. The level is set on every
    // call, so a change to mCompressionLevel applies from the next array on.
    if (!p.mCompressor)
        p.mCompressor = std::make_unique<KPqxArrayCompressor>();
    p.mCompressor->SetLevel(p.mCompressionLevel);
    KPqxStreamArraySink lSink(p.mCurrentStream);
    const int64_t lWritten = p.mCompressor->CompressArray(lSink, pData, 1, int(pByteCount), 0, 1);
    if (lWritten <= 0) {
        p.mError.SetLastErrorWithText(eNoSpaceLeftOnDevice, "Error writing compressed array data");
        // A result of zero or below signals failure; its sign is turned, so the caller never sees
        // a negative count.
        return -lWritten;
    }
    // The sink is given the stream directly, not PutBytes, so a stream error has to be picked up
    // here.
    CheckStreamError();
    return lWritten;
}

} // namespace pqxsdk_2012_0
