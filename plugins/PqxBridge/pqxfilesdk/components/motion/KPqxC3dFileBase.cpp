/// \file KPqxC3dFileBase.cpp
#include "motion/KPqxC3dFileBase.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Gives buffered, block-wise reading of a C3D file and sequential writing with later patches.
// Reads pass through ReadBytes, which takes bytes from the one loaded block and calls Refill when
// it runs out, while SeekBlock chooses the block. ReadProcessorType has to run before ReadHeader,
// because it loads the first block and sets the number format used to decode words and floats.
// ReadRecord returns one parameter or group per call until the section ends. Writers do not report
// failures one by one but clear mWriteOk, and fields not known in time are written as
// placeholders, then rewritten through KPqxC3dPatch.
constexpr off_t cProcessorOffset = 515;
constexpr int cProcessorBase = 83;
// Longest name kept in a record, in characters; longer ones are cut on reading and writing.
constexpr int cMaxName = 31;
/// What a record that declares itself the last may hold at most, as a record offset could.
constexpr int64_t cLastRecordBudget = 65535;

// Both limits are excluded, and NaN fails because comparisons with it are false.
bool ValidRange(float pValue) { return pValue > 0.001f && pValue < 1000.0f; }

} // namespace

KPqxC3dFileBase::~KPqxC3dFileBase()
{
    CloseFile();
}

bool KPqxC3dFileBase::OpenFile(const char *pPath, const char *pMode)
{
    // Closing comes first because it can clear mWriteOk for the previous file; the flag is set
    // again below for the new one.
    CloseFile();
    mFile = pPath && pMode ? std::fopen(pPath, pMode) : nullptr;
    // Index -1 with no bytes means that no block is loaded, so the first Refill brings in block 0.
    mBlockIndex = -1;
    mPosition = mBytes = 0;
    mEnd = mSectionEnded = mTypeRead = false;
    mWriteOk = true;
    return mFile != nullptr;
}

bool KPqxC3dFileBase::CloseFile()
{
    // With nothing open this returns false and leaves mWriteOk alone, so a repeated close changes
    // nothing.
    if (!mFile)
        return false;
    const bool lOk = std::fclose(mFile) == 0;
    mFile = nullptr;
    // Buffered bytes that never reached the file count as a failed write.
    mWriteOk = mWriteOk && lOk;
    return lOk;
}

bool KPqxC3dFileBase::Refill()
{
    mPosition = 0;
    // Reads from the current file position, so mBlockIndex has to match that position for the
    // increment below to be right. The last block may be short, which leaves mBytes under
    // cBlockSize.
    mBytes = mFile ? int(std::fread(mBlock, 1, cBlockSize, mFile)) : 0;
    ++mBlockIndex;
    if (mBytes == 0) {
        mEnd = true;
        return false;
    }
    return true;
}

bool KPqxC3dFileBase::SeekBlock(int64_t pIndex)
{
    if (!mFile || pIndex < 0)
        return false;
    // The block is already in memory, so going back to its first byte is enough.
    if (pIndex == mBlockIndex) {
        mPosition = 0;
        return mBytes > 0;
    }
    mEnd = false;
    // After a full block the file position is already at the next one, so no seek is needed. A
    // short block does not end on a boundary and takes the seek below.
    if (pIndex == mBlockIndex + 1 && mBytes == cBlockSize)
        return Refill();
    if (fseeko(mFile, off_t(pIndex) * cBlockSize, SEEK_SET) != 0) {
        mEnd = true;
        return false;
    }
    // Refill adds one to the index, so it is set to one less than the target.
    mBlockIndex = pIndex - 1;
    return Refill();
}

off_t KPqxC3dFileBase::ReadPosition() const
{
    // The byte offset of the next read: block 2 at position 276 gives 2 * 512 + 276 = 1300.
    return off_t(std::max<int64_t>(mBlockIndex, 0)) * cBlockSize + mPosition;
}

bool KPqxC3dFileBase::ReadBytes(uint8_t *outBytes, int64_t pCount)
{
    // Copies across block boundaries, or just moves on when outBytes is null. A count of 0 or less
    // succeeds at once. On failure the bytes already copied stay in outBytes and the position
    // stays advanced.
    while (pCount > 0) {
        // A block under 512 bytes was the last, so running out of it is the end of the file. The
        // same test fails a read before any block was loaded, when mBytes is 0.
        if (mPosition >= mBytes && (mBytes < cBlockSize || !Refill())) {
            mEnd = true;
            return false;
        }
        const int64_t lTake = std::min<int64_t>(pCount, mBytes - mPosition);
        if (outBytes) {
            std::memcpy(outBytes, mBlock + mPosition, size_t(lTake));
            outBytes += lTake;
        }
        mPosition += int(lTake);
        pCount -= lTake;
    }
    return true;
}

bool KPqxC3dFileBase::ReadByte(uint8_t &outByte)
{
    return ReadBytes(&outByte, 1);
}

bool KPqxC3dFileBase::ReadChar(char &outChar)
{
    uint8_t lByte = 0;
    const bool lOk = ReadBytes(&lByte, 1);
    outChar = char(lByte);
    return lOk;
}

bool KPqxC3dFileBase::ReadWord(uint16_t &outWord)
{
    uint8_t b[2] = {};
    if (!ReadBytes(b, 2))
        return false;
    const bool lSwap = KPqxC3dSwapsWords(mFileProcessor, mMachineProcessor);
    // Without a swap the first byte is the low one: 02 50 gives 0x5002.
    outWord = lSwap ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
    return true;
}

bool KPqxC3dFileBase::ReadFloat(float &outFloat)
{
    uint8_t b[4] = {};
    if (!ReadBytes(b, 4))
        return false;
    outFloat = KPqxC3dFloatFrom(b, mFileProcessor);
    return true;
}

bool KPqxC3dFileBase::ReadString(char *outText, int pCount)
{
    const bool lOk = ReadBytes(reinterpret_cast<uint8_t *>(outText), pCount);
    // The terminator goes in even after a failed read, so outText needs room for pCount + 1
    // characters.
    outText[pCount] = 0;
    return lOk;
}

bool KPqxC3dFileBase::Skip(int64_t pCount)
{
    return ReadBytes(nullptr, pCount);
}

int KPqxC3dFileBase::ReadProcessorType()
{
    // Cleared first, so that ReadHeader refuses to run if any step here fails.
    mTypeRead = false;
    if (!mFile || fseeko(mFile, cProcessorOffset, SEEK_SET) != 0)
        return 0;
    // This read bypasses the block buffer and moves the file position. The buffer is therefore
    // dropped below and block 0 loaded afresh.
    const int lByte = std::fgetc(mFile);
    if (lByte == EOF)
        return 0;
    mFileProcessor = KPqxC3dProcessorOrIntel(lByte - cProcessorBase);
    mBlockIndex = -1;
    mBytes = 0;
    if (fseeko(mFile, 0, SEEK_SET) != 0 || !Refill())
        return 0;
    mTypeRead = true;
    // Returns the raw code, 85 - 83 = 2 for example, while mFileProcessor holds the result of
    // KPqxC3dProcessorOrIntel. A failure returns 0.
    return lByte - cProcessorBase;
}

bool KPqxC3dFileBase::ReadHeader()
{
    if (!mTypeRead || !SeekBlock(0))
        return false;
    uint8_t lFirst[2] = {};
    if (!ReadBytes(lFirst, 2))
        return false;
    // Put together low byte first whatever the processor, unlike the words after it. In 0x5002 the
    // upper 4 bits are the signature and the lower 12 give parameter block 2.
    const int lWord0 = lFirst[1] << 8 | lFirst[0];
    if ((lWord0 & 0xF000) != 0x5000)
        return false;
    KPqxC3dHeader &h = mHeader;
    h = KPqxC3dHeader();
    h.mParameterBlock = lWord0 & 0x0FFF;
    uint16_t w[5] = {};
    for (uint16_t &lWord : w)
        if (!ReadWord(lWord))
            return false;
    h.mPointCount = w[0];
    h.mAnalogPerFrame = w[1];
    h.mFirstFrame = w[2];
    h.mLastFrame = w[3];
    h.mMaxGap = w[4];
    uint16_t lDataBlock = 0, lAnalogSamples = 0, lKey = 0, lEvents = 0;
    if (!ReadFloat(h.mScale) || !ReadWord(lDataBlock) || !ReadWord(lAnalogSamples) || !ReadFloat(h.mFrameRate))
        return false;
    h.mDataBlock = lDataBlock;
    h.mAnalogSamples = lAnalogSamples;
    // A negative scale marks floating-point data and is kept.
    if (h.mScale >= 0.0f && !ValidRange(h.mScale))
        h.mScale = 0.1449f;
    // Callers divide by the rate, so it must not stay zero or absurd.
    if (!ValidRange(h.mFrameRate))
        h.mFrameRate = 30.0f;
    // The fields so far take 24 bytes, so the skip ends at byte 298. The event count is checked
    // against the size of the event array before the loops below fill it.
    if (!Skip(274) || !ReadWord(lKey) || !ReadWord(lEvents) || lEvents > KPqxC3dHeader::cMaxEvents)
        return false;
    h.mEventCount = lEvents;
    // Events are stored as three runs, first the times, then the flags, then the labels, hence
    // three loops and not one.
    for (int i = 0; i < h.mEventCount; ++i)
        if (!ReadFloat(h.mEvents[i].mTime))
            return false;
    for (int i = 0; i < h.mEventCount; ++i) {
        uint8_t lFlag = 0;
        if (!ReadByte(lFlag))
            return false;
        h.mEvents[i].mDisplayed = lFlag == 0 ? 1 : 0;
    }
    for (int i = 0; i < h.mEventCount; ++i)
        if (!ReadString(h.mEvents[i].mLabel, 4))
            return false;
    // Guarantees callers a frame count of at least 1.
    return h.mLastFrame >= h.mFirstFrame;
}

bool KPqxC3dFileBase::ReadCounted(uint8_t *outBytes, int pCount, int64_t &ioBudget)
{
    // The budget is the number of bytes left in the current record. A request beyond it fails
    // before anything is read, so a damaged record cannot run into the next one.
    if (pCount > ioBudget)
        return false;
    if (!ReadBytes(outBytes, pCount))
        return false;
    ioBudget -= pCount;
    return true;
}

bool KPqxC3dFileBase::ReadValue(KPqxC3dParameter &ioRecord, int64_t &ioBudget)
{
    uint8_t lHead[2] = {};
    if (!ReadCounted(lHead, 2, ioBudget))
        return false;
    uint32_t lType = 0;
    // The type byte is signed and its magnitude is the element size, with -1 for characters.
    switch (int8_t(lHead[0])) {
    case -1:
        lType = KPqxC3dValue::eChar;
        break;
    case 1:
        lType = KPqxC3dValue::eUInt8;
        break;
    case 2:
        lType = KPqxC3dValue::eInt16;
        break;
    case 4:
        lType = KPqxC3dValue::eFloat;
        break;
    default:
        return false;
    }
    const int lDimCount = lHead[1];
    uint8_t lFileDims[255] = {};
    if (!ReadCounted(lFileDims, lDimCount, ioBudget))
        return false;
    int lHeld[255] = {};
    int64_t lCount = 1;
    for (int i = 0; i < lDimCount; ++i) {
        // The file lists the fastest-varying dimension first; held values list it last. Labels
        // stored as width 16 by 40 rows are held as {40, 16}, so the first index picks a label.
        lHeld[i] = lFileDims[lDimCount - 1 - i];
        // Capping at one more than the budget prevents overflow over as many as 255 dimensions and
        // still shows that the value is too big. With a budget of 100, 255 by 255 stops at 101. No
        // dimensions at all means one element.
        lCount = std::min<int64_t>(lCount * lHeld[i], ioBudget + 1);
    }
    const int lSize = KPqxC3dValue::ElementSize(lType);
    // The elements must fit the bytes the record holds before anything is allocated.
    if (lCount * lSize > ioBudget) {
        return false;
    }
    KPqxC3dValue *lValue = KPqxC3dValue::Create(lType, lHeld, lDimCount);
    if (!lValue || !lValue->GetData()) {
        KPqxC3dValue::Destroy(lValue);
        return false;
    }
    // The record owns the value before its elements are read, so a read that fails halfway leaves
    // nothing to free here.
    ioRecord.mValue = lValue;
    ioRecord.mOwnsValue = true;
    uint8_t *lData = static_cast<uint8_t *>(lValue->GetData());
    for (int64_t i = 0; i < lCount; ++i) {
        uint8_t *lElement = lData + i * lSize;
        if (!ReadCounted(lElement, lSize, ioBudget))
            return false;
        // Converts each element in place: logical bytes become 0 or 1, words are swapped if the
        // processors differ, and floats go from the file's format to the machine's.
        if (lType == KPqxC3dValue::eUInt8)
            *lElement = *lElement != 0;
        else if (lType == KPqxC3dValue::eInt16 && KPqxC3dSwapsWords(mFileProcessor, mMachineProcessor))
            std::swap(lElement[0], lElement[1]);
        else if (lType == KPqxC3dValue::eFloat)
            KPqxC3dConvertFloat(lElement, mFileProcessor, mMachineProcessor);
    }
    return true;
}

KPqxC3dParameter *KPqxC3dFileBase::ReadRecord()
{
    if (mSectionEnded || !mFile)
        return nullptr;
    uint8_t lHead[2] = {};
    // A zero name length or id ends the section, which is how zero padding after the last record
    // stops the reading.
    if (!ReadBytes(lHead, 2) || lHead[0] == 0 || lHead[1] == 0)
        return nullptr;
    KPqxC3dParameter *lRecord = KPqxC3dNewRecord();
    if (!lRecord)
        return nullptr;
    const int8_t lLength = int8_t(lHead[0]);
    // A negative length marks a locked record; its magnitude is the real length.
    lRecord->mLocked = lLength < 0;
    lRecord->mId = static_cast<signed char>(lHead[1]);
    const int lNameLength = lLength < 0 ? -lLength : lLength;
    // The length can be as low as -128, so 128 characters and the terminator must fit.
    char lName[129] = {};
    uint16_t lOffset = 0;
    if (!ReadString(lName, lNameLength) || !ReadWord(lOffset)) {
        KPqxC3dFreeRecord(lRecord);
        return nullptr;
    }
    // Longer names are cut to what the record holds.
    std::memcpy(lRecord->mName, lName, size_t(std::min(lNameLength, cMaxName)));
    // An offset of 0 or 1 marks the section's last record.
    int64_t lBudget = lOffset;
    if (lOffset <= 1) {
        mSectionEnded = true;
        lBudget = cLastRecordBudget;
    } else {
        // The offset counts from its own first byte, so its two bytes are taken off. A one-word
        // parameter without description has offset 7, which leaves 5: type, dimension count, the
        // word and the description length.
        lBudget -= 2;
    }
    // A value that cannot be read leaves the rest of its record unread.
    const bool lValueRead = lRecord->IsGroup() || ReadValue(*lRecord, lBudget);
    uint8_t lDescLength = 0;
    // The length is checked against the budget before memory is allocated for the text.
    if (lValueRead && ReadCounted(&lDescLength, 1, lBudget) && lDescLength <= lBudget) {
        lRecord->mDescription = static_cast<char *>(KPqxMemCalloc(size_t(lDescLength) + 1, 1));
        if (lRecord->mDescription) {
            lRecord->mOwnsDescription = true;
            ReadCounted(reinterpret_cast<uint8_t *>(lRecord->mDescription), lDescLength, lBudget);
        }
    }
    // Moves to the start of the next record, whatever part of this one was left unread.
    if (!mSectionEnded && lBudget > 0)
        Skip(lBudget);
    return lRecord;
}

void KPqxC3dFileBase::WriteBytes(const void *pData, size_t pCount)
{
    // The flag stays cleared until the next OpenFile, so a caller can write a whole file and check
    // once at the end.
    if (!mFile || std::fwrite(pData, 1, pCount, mFile) != pCount)
        mWriteOk = false;
}

void KPqxC3dFileBase::WriteByte(uint8_t pByte)
{
    WriteBytes(&pByte, 1);
}

void KPqxC3dFileBase::WriteWord(uint16_t pWord)
{
    // Low byte first on any machine, because the value is split by shifts.
    const uint8_t b[2] = {uint8_t(pWord & 0xFF), uint8_t(pWord >> 8)};
    WriteBytes(b, 2);
}

void KPqxC3dFileBase::WriteFloat(float pValue)
{
    uint8_t b[4];
    // Floats go out in DEC format, in line with the processor byte 85 that WriteNames puts in the
    // file.
    KPqxC3dFloatTo(pValue, b, ePqxC3dDec);
    WriteBytes(b, 4);
}

void KPqxC3dFileBase::WriteRun(uint8_t pByte, int64_t pCount)
{
    uint8_t lRun[cBlockSize];
    std::memset(lRun, pByte, sizeof lRun);
    // Writes in pieces of at most one block; a count of 0 writes nothing.
    while (pCount > 0) {
        const int64_t lTake = std::min<int64_t>(pCount, cBlockSize);
        WriteBytes(lRun, size_t(lTake));
        pCount -= lTake;
    }
}

void KPqxC3dFileBase::WritePatch(KPqxC3dPatch &ioPatch, uint16_t pValue)
{
    // Remembers where the word goes and writes pValue for the time being. Without a file the
    // position is -1, which RewritePatch treats as a failure.
    ioPatch.mPosition = mFile ? ftello(mFile) : -1;
    ioPatch.mValue = pValue;
    WriteWord(pValue);
}

void KPqxC3dFileBase::RewritePatch(const KPqxC3dPatch &pPatch)
{
    if (!mFile || pPatch.mPosition < 0 || fseeko(mFile, pPatch.mPosition, SEEK_SET) != 0) {
        mWriteOk = false;
        return;
    }
    WriteWord(pPatch.mValue);
    // Back to the end, so that the next write appends after a patch in the middle of the file.
    if (fseeko(mFile, 0, SEEK_END) != 0)
        mWriteOk = false;
}

void KPqxC3dFileBase::WriteHeader()
{
    const KPqxC3dHeader &h = mHeader;
    // Provisional, as is the data block at byte 16; both positions are kept for WriteEnd.
    WritePatch(mPatchWord0, 0x5002);
    WriteWord(uint16_t(h.mPointCount));
    // No analog samples, so ReadFrame finds nothing to skip between frames.
    WriteWord(0);
    WriteWord(uint16_t(h.mFirstFrame));
    WriteWord(uint16_t(h.mLastFrame));
    WriteWord(0);
    WriteFloat(h.mScale);
    WritePatch(mPatchWord16, uint16_t(h.mDataBlock));
    WriteWord(1);
    WriteFloat(h.mFrameRate);
    WriteRun(0, 274);
    WriteWord(12345);
    WriteWord(0);
    // The fields above take 302 bytes; the rest fills the header to exactly one block.
    WriteRun(0, cBlockSize - 302);
}

bool KPqxC3dFileBase::WriteRecord(const KPqxC3dParameter &pRecord)
{
    // Groups have no value in the file, only a name and a description.
    const KPqxC3dValue *lValue = pRecord.IsGroup() ? nullptr : pRecord.mValue;
    int8_t lTypeByte = 0;
    if (lValue) {
        switch (lValue->GetType()) {
        case KPqxC3dValue::eChar:
            lTypeByte = -1;
            break;
        case KPqxC3dValue::eUInt8:
            lTypeByte = 1;
            break;
        case KPqxC3dValue::eUInt16:
        case KPqxC3dValue::eInt16:
            lTypeByte = 2;
            break;
        case KPqxC3dValue::eFloat:
            lTypeByte = 4;
            break;
        default:
            // Returns before anything is written, so an unsupported type leaves no partial record
            // behind.
            return false;
        }
    }
    const int lNameLength = int(strnlen(pRecord.mName, cMaxName));
    WriteByte(uint8_t(pRecord.mLocked ? -lNameLength : lNameLength));
    WriteByte(uint8_t(pRecord.mId));
    WriteBytes(pRecord.mName, size_t(lNameLength));
    KPqxC3dPatch lOffset;
    // The length of the record is not known yet, so the offset is written as 0 and patched at the
    // end.
    WritePatch(lOffset, 0);
    if (lValue) {
        WriteByte(uint8_t(lTypeByte));
        const int lDims = lValue->GetDimCount();
        // One dimension of 1 is the same as a single value, which the file expresses with no
        // dimensions.
        if (lDims == 1 && lValue->GetDim(0) == 1) {
            WriteByte(0);
        } else {
            WriteByte(uint8_t(lDims));
            // Undoes the reversal made by ReadValue, so labels go out with the width first and the
            // row count second.
            for (int i = lDims - 1; i >= 0; --i)
                WriteByte(uint8_t(lValue->GetDim(i)));
        }
        const int64_t lCount = lValue->GetElementCount();
        const uint8_t *lData = static_cast<const uint8_t *>(lValue->GetData());
        const int lSize = KPqxC3dValue::ElementSize(lValue->GetType());
        for (int64_t i = 0; i < lCount && lData; ++i) {
            const uint8_t *lElement = lData + i * lSize;
            if (lTypeByte == 4) {
                float lFloat;
                std::memcpy(&lFloat, lElement, 4);
                WriteFloat(lFloat);
            } else {
                WriteBytes(lElement, size_t(lSize));
            }
        }
    }
    // The length is stored in one byte, so longer descriptions are cut to 255 characters.
    const size_t lDescLength = pRecord.mDescription ? std::min<size_t>(strlen(pRecord.mDescription), 255) : 0;
    WriteByte(uint8_t(lDescLength));
    WriteBytes(pRecord.mDescription ? pRecord.mDescription : "", lDescLength);
    const off_t lEnd = mFile ? ftello(mFile) : -1;
    // Counted from the offset word itself, as ReadRecord expects. The word and the description
    // length make it at least 3, so it cannot be taken for the 0 or 1 of a last record.
    lOffset.mValue = uint16_t(lEnd - lOffset.mPosition);
    RewritePatch(lOffset);
    // True means the type could be written; failed writes show in mWriteOk.
    return true;
}

} // namespace pqxsdk_2012_0
