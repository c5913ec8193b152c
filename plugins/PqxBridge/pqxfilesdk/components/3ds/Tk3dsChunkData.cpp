/*
 * Moves chunk data between files and in-memory records, and allocates, copies and frees those
 * records. The chunk's tag selects a Tk3dsRecordInfo, whose kind drives parallel switches for
 * sizing, reading, writing, copying and freeing; a new kind has to be handled in each of them.
 * Reading attaches a zeroed record to the chunk before filling it, so after a failure the chunk
 * still owns whatever was read. Reading and writing act on the current file and position, which
 * the public entry points select from the chunk's slots. Sizes and counts taken from a file are
 * checked against what is left before memory is sized by them.
 */
#include "3ds/Tk3dsChunkData.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsElements.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsPrimitives.h"
#include "3ds/Tk3dsRecordLayouts.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "3ds/Tk3dsTrackBlocks.h"
#include "core/memory/KPqxMemory.h"
#include "system/KPqxFileStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The bytes of a chunk's own data as a raw record; 0 for a chunk of 6 bytes or less.
uint32_t Tk3dsRawSize(const Tk3dsChunk &pChunk)
{
    // The test guards an unsigned subtraction: a size of 0, as a chunk made in memory has, would
    // otherwise wrap to 4294967290.
    return pChunk.mSize > kTk3dsChunkHeaderSize ? pChunk.mSize - kTk3dsChunkHeaderSize : 0;
}

/// The bytes left in the current file from the current position.
uint64_t Tk3dsBytesLeftInFile()
{
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    // With no current file the answer is 0, so a caller that compares a size with it refuses
    // anything larger than nothing.
    if (!lStream)
        return 0;
    const int64_t lHere = lStream->Tell();
    // Seek takes the origin first: 2 with offset 0 goes to the end, and 0 with lHere goes back, so
    // the caller's reading position is unchanged.
    lStream->Seek(2, 0);
    const int64_t lEnd = lStream->Tell();
    lStream->Seek(0, lHere);
    return lEnd > lHere ? uint64_t(lEnd - lHere) : 0;
}

/// The bytes of the chunk left from the current position to its end.
uint64_t Tk3dsBytesLeftInChunk(const Tk3dsChunk &pChunk)
{
    // Added in 64 bits, since a position and a size near the 32-bit limit would wrap. A chunk at
    // 100 with size 20 ends at 120; from position 108, 12 bytes are left.
    const uint64_t lEnd = uint64_t(pChunk.mPosition) + pChunk.mSize;
    const uint64_t lHere = Tk3dsGetFilePosition();
    return lEnd > lHere ? lEnd - lHere : 0;
}

// Nothing checks T against the record: the layout's field kind and offset must match the type of
// the struct member they point to.
template <class T>
T &Tk3dsFieldAt(void *pRecord, uint16_t pOffset)
{
    return *reinterpret_cast<T *>(static_cast<unsigned char *>(pRecord) + pOffset);
}

template <class T>
const T &Tk3dsFieldAt(const void *pRecord, uint16_t pOffset)
{
    return *reinterpret_cast<const T *>(static_cast<const unsigned char *>(pRecord) + pOffset);
}

// These kinds hold a char pointer that the record owns. Copying and freeing both rely on this
// list: a string kind missing here would be shared between copies and not freed.
bool Tk3dsIsStringField(Tk3dsFieldKind pKind)
{
    return pKind == Tk3dsFieldKind::kName || pKind == Tk3dsFieldKind::kLongName ||
           pKind == Tk3dsFieldKind::kChunkString || pKind == Tk3dsFieldKind::kFixedName;
}

} // namespace

// The size of one value in memory. A track without values gives 0, and the array helpers answer a
// size of 0 with no array and no error.
size_t Tk3dsTrackValueSize(Tk3dsTrackValue pValue)
{
    switch (pValue) {
    case Tk3dsTrackValue::kPoint: return sizeof(Tk3dsPoint);
    case Tk3dsTrackValue::kRotation: return sizeof(Tk3dsRotation);
    case Tk3dsTrackValue::kColor: return sizeof(Tk3dsColorF);
    case Tk3dsTrackValue::kFloat: return sizeof(float);
    case Tk3dsTrackValue::kMorphName: return sizeof(Tk3dsMorphName);
    case Tk3dsTrackValue::kNone: return 0;
    }
    // Reached just for a number outside the enumerators; a named kind returns above.
    return 0;
}

namespace {

/// The fewest bytes a value takes in the file: a morph name is at least its NUL.
uint32_t Tk3dsTrackValueFileMinimum(Tk3dsTrackValue pValue)
{
    // For the kinds made of floats the memory size also serves as the file size. A morph name has
    // a fixed buffer in memory but varies in length in the file.
    return pValue == Tk3dsTrackValue::kMorphName ? 1 : static_cast<uint32_t>(Tk3dsTrackValueSize(pValue));
}

// Raw data has no struct of its own, so it gives 0 here and its callers take the size from the
// chunk instead.
size_t Tk3dsRecordSize(const Tk3dsRecordInfo &pInfo)
{
    switch (pInfo.mKind) {
    case Tk3dsRecordKind::kMemoryName: return sizeof(Tk3dsNameRecord);
    case Tk3dsRecordKind::kFixed: return pInfo.mLayout->mRecordSize;
    case Tk3dsRecordKind::kPointArray: return sizeof(Tk3dsPointArrayRecord);
    case Tk3dsRecordKind::kPointFlagArray: return sizeof(Tk3dsPointFlagArrayRecord);
    case Tk3dsRecordKind::kFaceArray: return sizeof(Tk3dsFaceArrayRecord);
    case Tk3dsRecordKind::kTexVerts: return sizeof(Tk3dsTexVertsRecord);
    case Tk3dsRecordKind::kMatGroup: return sizeof(Tk3dsMatGroupRecord);
    case Tk3dsRecordKind::kSmoothGroup: return sizeof(Tk3dsSmoothGroupRecord);
    case Tk3dsRecordKind::kSizedBlock:
    case Tk3dsRecordKind::kXDataEntry: return sizeof(Tk3dsSizedBlockRecord);
    case Tk3dsRecordKind::kTrack: return sizeof(Tk3dsTrack);
    case Tk3dsRecordKind::kNone:
    case Tk3dsRecordKind::kRaw: return 0;
    }
    return 0;
}

/// A zeroed block of count elements; null for none, and null with ERR_NO_MEM when it fails.
void *Tk3dsNewArray(size_t pCount, size_t pSize)
{
    // Null has two meanings, so callers tell no elements from a failed allocation by asking
    // Tk3dsErrorPending, not by testing the pointer.
    if (pCount == 0 || pSize == 0)
        return nullptr;
    void *lBlock = KPqxMemCalloc(pCount, pSize);
    if (!lBlock)
        Tk3dsPushError(ERR_NO_MEM);
    return lBlock;
}

/// A block of count elements left as the heap gives it, for arrays a reading fills; null for
/// none, and null with ERR_NO_MEM when it fails (or the size does not fit).
void *Tk3dsNewUnclearedArray(size_t pCount, size_t pSize)
{
    if (pCount == 0 || pSize == 0)
        return nullptr;
    // Dividing the limit detects a product that would wrap to a small block. The size cannot be 0
    // here because of the test above.
    void *lBlock = pCount <= SIZE_MAX / pSize ? KPqxMemAlloc(pCount * pSize) : nullptr;
    if (!lBlock)
        Tk3dsPushError(ERR_NO_MEM);
    return lBlock;
}

/// Zeroes elements first to count − 1 of the array of elements of the size (none for a null array).
void Tk3dsClearArrayTail(void *pArray, size_t pFirst, size_t pCount, size_t pSize)
{
    // With first 3, count 5 and size 8, this clears 16 bytes from offset 24.
    if (pArray && pFirst < pCount)
        std::memset(static_cast<unsigned char *>(pArray) + pFirst * pSize, 0, (pCount - pFirst) * pSize);
}

/// A copy of a block; null for none, and null with ERR_NO_MEM when it fails.
void *Tk3dsCopyBlock(const void *pBlock, size_t pSize)
{
    if (!pBlock || pSize == 0)
        return nullptr;
    void *lCopy = KPqxMemAlloc(pSize);
    if (!lCopy) {
        Tk3dsPushError(ERR_NO_MEM);
        return nullptr;
    }
    std::memcpy(lCopy, pBlock, pSize);
    return lCopy;
}

// A null string stays null in the copy and reports nothing, so a missing string is not turned into
// an empty one.
char *Tk3dsCopyString(const char *pString)
{
    if (!pString)
        return nullptr;
    char *lCopy = KPqxStrDup(pString);
    if (!lCopy)
        Tk3dsPushError(ERR_NO_MEM);
    return lCopy;
}

/// Writes at most maximum characters and a NUL, so that what is written reads back; a null
/// string is written as an empty one.
void Tk3dsWriteCutString(const char *pString, uint32_t pMaximum)
{
    // The maximum does not count the NUL: a name of 12 characters with a maximum of 10 is written
    // as 11 bytes. The bound also stops the scan in a buffer that has no NUL.
    const size_t lLength = pString ? strnlen(pString, pMaximum) : 0;
    if (lLength > 0)
        Tk3dsWriteBytes(static_cast<uint32_t>(lLength), pString);
    if (!Tk3dsErrorPending())
        Tk3dsWriteUByte(0);
}

// ---- fixed records

void Tk3dsReadFixed(const Tk3dsChunk &pChunk, const Tk3dsFixedLayout &pLayout, void *pRecord)
{
    // The order of the fields in the layout is their order in the file; where they go in the
    // record is given by their offsets. After an error the remaining fields keep the zeroes the
    // record was allocated with.
    for (uint8_t i = 0; i < pLayout.mFieldCount && !Tk3dsErrorPending(); ++i) {
        const Tk3dsField &lField = pLayout.mFields[i];
        switch (lField.mKind) {
        case Tk3dsFieldKind::kByte: Tk3dsFieldAt<int8_t>(pRecord, lField.mOffset) = Tk3dsReadByte(); break;
        case Tk3dsFieldKind::kUByte: Tk3dsFieldAt<uint8_t>(pRecord, lField.mOffset) = Tk3dsReadUByte(); break;
        case Tk3dsFieldKind::kShort: Tk3dsFieldAt<int16_t>(pRecord, lField.mOffset) = Tk3dsReadShort(); break;
        case Tk3dsFieldKind::kUShort: Tk3dsFieldAt<uint16_t>(pRecord, lField.mOffset) = Tk3dsReadUShort(); break;
        case Tk3dsFieldKind::kLong: Tk3dsFieldAt<int32_t>(pRecord, lField.mOffset) = Tk3dsReadLong(); break;
        case Tk3dsFieldKind::kULong: Tk3dsFieldAt<uint32_t>(pRecord, lField.mOffset) = Tk3dsReadULong(); break;
        case Tk3dsFieldKind::kFloat: Tk3dsFieldAt<float>(pRecord, lField.mOffset) = Tk3dsReadFloat(); break;
        case Tk3dsFieldKind::kName:
            Tk3dsReadString(&Tk3dsFieldAt<char *>(pRecord, lField.mOffset), kTk3dsNameLength);
            break;
        case Tk3dsFieldKind::kLongName:
            Tk3dsReadString(&Tk3dsFieldAt<char *>(pRecord, lField.mOffset), kTk3dsKfFileNameLength);
            break;
        case Tk3dsFieldKind::kChunkString: {
            // Bounded by the chunk's size, and by what the file holds, so a damaged size does
            // not size the string's buffer.
            const uint64_t lLeft = Tk3dsBytesLeftInFile();
            // A chunk that claims 4000 bytes with 50 left in the file gets a bound of 50.
            const uint32_t lBound = lLeft < pChunk.mSize ? static_cast<uint32_t>(lLeft) : pChunk.mSize;
            Tk3dsReadString(&Tk3dsFieldAt<char *>(pRecord, lField.mOffset), lBound);
            break;
        }
        case Tk3dsFieldKind::kFixedName:
            Tk3dsReadFixedString(&Tk3dsFieldAt<char *>(pRecord, lField.mOffset), kTk3dsViewportNameWidth - 1);
            break;
        }
    }
}

// Has to mirror Tk3dsReadFixed kind by kind, as the file holds no field markers: one width that
// differs would shift everything after it.
void Tk3dsWriteFixed(const Tk3dsFixedLayout &pLayout, const void *pRecord)
{
    for (uint8_t i = 0; i < pLayout.mFieldCount && !Tk3dsErrorPending(); ++i) {
        const Tk3dsField &lField = pLayout.mFields[i];
        switch (lField.mKind) {
        case Tk3dsFieldKind::kByte: Tk3dsWriteByte(Tk3dsFieldAt<int8_t>(pRecord, lField.mOffset)); break;
        case Tk3dsFieldKind::kUByte: Tk3dsWriteUByte(Tk3dsFieldAt<uint8_t>(pRecord, lField.mOffset)); break;
        case Tk3dsFieldKind::kShort: Tk3dsWriteShort(Tk3dsFieldAt<int16_t>(pRecord, lField.mOffset)); break;
        case Tk3dsFieldKind::kUShort: Tk3dsWriteUShort(Tk3dsFieldAt<uint16_t>(pRecord, lField.mOffset)); break;
        case Tk3dsFieldKind::kLong: Tk3dsWriteLong(Tk3dsFieldAt<int32_t>(pRecord, lField.mOffset)); break;
        case Tk3dsFieldKind::kULong: Tk3dsWriteULong(Tk3dsFieldAt<uint32_t>(pRecord, lField.mOffset)); break;
        case Tk3dsFieldKind::kFloat: Tk3dsWriteFloat(Tk3dsFieldAt<float>(pRecord, lField.mOffset)); break;
        case Tk3dsFieldKind::kName:
            Tk3dsWriteCutString(Tk3dsFieldAt<char *>(pRecord, lField.mOffset), kTk3dsNameLength);
            break;
        case Tk3dsFieldKind::kLongName:
            Tk3dsWriteCutString(Tk3dsFieldAt<char *>(pRecord, lField.mOffset), kTk3dsKfFileNameLength);
            break;
        case Tk3dsFieldKind::kChunkString:
            Tk3dsWriteCutString(Tk3dsFieldAt<char *>(pRecord, lField.mOffset), UINT32_MAX);
            // No cut is made here because the reading side bounds this kind by the chunk's size,
            // not by a fixed name length.
            break;
        case Tk3dsFieldKind::kFixedName: {
            const char *lName = Tk3dsFieldAt<char *>(pRecord, lField.mOffset);
            // The field takes up its width even when the record has no name, so null is replaced
            // by an empty string and the fields after it stay in place.
            Tk3dsWriteFixedString(lName ? lName : "", kTk3dsViewportNameWidth);
            break;
        }
        }
    }
}

// ---- count records

/// The width of the values an element is made of when it is nothing but such values in file
/// order, so that a whole array is read as one block; 0 for elements read field by field.
template <class Element>
constexpr size_t kTk3dsBlockValueWidth = 0;
// An element may be listed here just when its struct has no padding and its members follow the
// file order, because the file's bytes are read straight over it.
template <>
constexpr size_t kTk3dsBlockValueWidth<Tk3dsPoint> = 4;
template <>
constexpr size_t kTk3dsBlockValueWidth<Tk3dsTexVert> = 4;
// A face is made of 16-bit values, so bytes are swapped in pairs. A width of 4 would exchange
// neighbouring values on a big-endian machine.
template <>
constexpr size_t kTk3dsBlockValueWidth<Tk3dsFace> = 2;
template <>
constexpr size_t kTk3dsBlockValueWidth<uint16_t> = 2;
template <>
constexpr size_t kTk3dsBlockValueWidth<int16_t> = 2;

/// Reads count elements as one block with the byte-order step per value; false, with nothing
/// reported and the file where it was, when the file holds fewer bytes.
template <class Element>
bool Tk3dsReadBlockOfElements(Element *outElements, uint16_t pCount)
{
    constexpr size_t lWidth = kTk3dsBlockValueWidth<Element>;
    // Ensures that each element holds a whole number of values, so the swapping loop ends exactly
    // at the end of the array.
    static_assert(lWidth == 0 || sizeof(Element) % lWidth == 0);
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    // Decided at compile time: element types without a block width get a function that does
    // nothing but send the caller to its element loop.
    if constexpr (lWidth == 0) {
        return false;
    } else {
        // For a count of 0 the array is null. Answering false is harmless, as the caller's loop
        // then runs zero times.
        if (!lStream || pCount == 0)
            return false;
        const uint32_t lStart = Tk3dsGetFilePosition();
        const size_t lBytes = size_t(pCount) * sizeof(Element);
        // A short read may have filled part of the array. Clearing it and going back to the start
        // lets the caller read the same elements again one at a time.
        if (lStream->Read(outElements, lBytes) != lBytes) {
            std::memset(static_cast<void *>(outElements), 0, lBytes);
            Tk3dsSetFilePosition(lStart);
            return false;
        }
        if constexpr (std::endian::native == std::endian::big) {
            auto *lByte = reinterpret_cast<unsigned char *>(outElements);
            // File values are little-endian, so a big-endian machine reverses the bytes within
            // each value: with width 2, the bytes 1 2 3 4 become 2 1 4 3.
            for (size_t i = 0; i < lBytes; i += lWidth)
                std::reverse(lByte + i, lByte + i + lWidth);
        }
        return true;
    }
}

/// Reads a 16-bit count and then as many elements as the count says and the chunk's data holds;
/// a count that claims more gives ERR_INVALID_CHUNK once the elements inside are read. Arrays of
/// plain values are read as one block; a file that ends early is read again element by element,
/// so that the failure is reported where it happens.
template <class Element, class ReadElement>
void Tk3dsReadCounted(const Tk3dsChunk &pChunk, uint16_t &outCount, Element *&outElements, ReadElement pRead)
{
    const uint16_t lClaimed = Tk3dsReadUShort();
    if (Tk3dsErrorPending())
        return;
    // The bytes left may include sub-chunks, so this is an upper bound and not the exact count. It
    // also relies on an element having the same size in the file as in memory.
    const uint64_t lHeld = Tk3dsBytesLeftInChunk(pChunk) / sizeof(Element);
    // The cast loses nothing, because it is taken just when lHeld is below a 16-bit count. With 50
    // bytes left, a claim of 40 two-byte values is reduced to 25.
    const uint16_t lCount = lClaimed <= lHeld ? lClaimed : static_cast<uint16_t>(lHeld);
    outElements = static_cast<Element *>(Tk3dsNewArray(lCount, sizeof(Element)));
    if (Tk3dsErrorPending())
        return;
    // Stored after the array exists, so a failed allocation does not leave a record that counts
    // elements it does not have.
    outCount = lCount;
    if (!Tk3dsReadBlockOfElements(outElements, lCount)) {
        for (uint16_t i = 0; i < lCount && !Tk3dsErrorPending(); ++i)
            pRead(&outElements[i]);
    }
    if (!Tk3dsErrorPending() && lCount < lClaimed)
        Tk3dsPushError(ERR_INVALID_CHUNK);
}

template <class Element, class WriteElement>
void Tk3dsWriteCounted(uint16_t pCount, const Element *pElements, WriteElement pWrite)
{
    // Refused before the count is written; otherwise the file would announce elements that do not
    // follow.
    if (pCount > 0 && !pElements) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return;
    }
    Tk3dsWriteUShort(pCount);
    for (uint16_t i = 0; i < pCount && !Tk3dsErrorPending(); ++i)
        pWrite(&pElements[i]);
}

// This and the next three functions give the single-value primitives the pointer signature that
// the counted reading and writing call for each element.
void Tk3dsReadShortValue(int16_t *outValue)
{
    *outValue = Tk3dsReadShort();
}

void Tk3dsReadUShortValue(uint16_t *outValue)
{
    *outValue = Tk3dsReadUShort();
}

void Tk3dsWriteShortValue(const int16_t *pValue)
{
    Tk3dsWriteShort(*pValue);
}

void Tk3dsWriteUShortValue(const uint16_t *pValue)
{
    Tk3dsWriteUShort(*pValue);
}

// ---- tracks

void Tk3dsReadTrackValue(Tk3dsTrackValue pKind, void *pValues, uint32_t pIndex)
{
    switch (pKind) {
    case Tk3dsTrackValue::kPoint:
        Tk3dsReadPoint(&static_cast<Tk3dsPoint *>(pValues)[pIndex]);
        break;
    case Tk3dsTrackValue::kRotation: {
        Tk3dsRotation &lValue = static_cast<Tk3dsRotation *>(pValues)[pIndex];
        // The list sets the file order: the angle first, then the axis. Testing before each field
        // keeps a failed read from being followed by more.
        for (float *lField : {&lValue.mAngle, &lValue.mX, &lValue.mY, &lValue.mZ}) {
            if (Tk3dsErrorPending())
                return;
            *lField = Tk3dsReadFloat();
        }
        break;
    }
    case Tk3dsTrackValue::kColor: {
        Tk3dsColorF &lValue = static_cast<Tk3dsColorF *>(pValues)[pIndex];
        for (float *lField : {&lValue.mRed, &lValue.mGreen, &lValue.mBlue}) {
            if (Tk3dsErrorPending())
                return;
            *lField = Tk3dsReadFloat();
        }
        break;
    }
    case Tk3dsTrackValue::kFloat:
        static_cast<float *>(pValues)[pIndex] = Tk3dsReadFloat();
        break;
    case Tk3dsTrackValue::kMorphName:
        // The size passed is that of the whole buffer, one more than the longest name, to leave
        // room for the NUL.
        Tk3dsReadStringBuffer(static_cast<Tk3dsMorphName *>(pValues)[pIndex].mName, kTk3dsMorphNameLength + 1);
        break;
    case Tk3dsTrackValue::kNone:
        break;
    }
}

// The counterpart of Tk3dsReadTrackValue: each kind must write its fields in the same order as
// they are read.
void Tk3dsWriteTrackValue(Tk3dsTrackValue pKind, const void *pValues, uint32_t pIndex)
{
    switch (pKind) {
    case Tk3dsTrackValue::kPoint:
        Tk3dsWritePoint(&static_cast<const Tk3dsPoint *>(pValues)[pIndex]);
        break;
    case Tk3dsTrackValue::kRotation: {
        const Tk3dsRotation &lValue = static_cast<const Tk3dsRotation *>(pValues)[pIndex];
        for (float lField : {lValue.mAngle, lValue.mX, lValue.mY, lValue.mZ}) {
            if (Tk3dsErrorPending())
                return;
            Tk3dsWriteFloat(lField);
        }
        break;
    }
    case Tk3dsTrackValue::kColor: {
        const Tk3dsColorF &lValue = static_cast<const Tk3dsColorF *>(pValues)[pIndex];
        for (float lField : {lValue.mRed, lValue.mGreen, lValue.mBlue}) {
            if (Tk3dsErrorPending())
                return;
            Tk3dsWriteFloat(lField);
        }
        break;
    }
    case Tk3dsTrackValue::kFloat:
        Tk3dsWriteFloat(static_cast<const float *>(pValues)[pIndex]);
        break;
    case Tk3dsTrackValue::kMorphName: {
        const Tk3dsMorphName &lName = static_cast<const Tk3dsMorphName *>(pValues)[pIndex];
        // Cut to the length that the fixed buffer can take back on reading.
        Tk3dsWriteCutString(lName.mName, kTk3dsMorphNameLength);
        break;
    }
    case Tk3dsTrackValue::kNone:
        break;
    }
}

void Tk3dsReadTrack(const Tk3dsChunk &pChunk, Tk3dsTrackValue pValue, Tk3dsTrack &pTrack)
{
    Tk3dsReadTrackHeader(&pTrack.mHeader);
    if (Tk3dsErrorPending())
        return;
    // Every key takes at least its frame and flags and its value: a count the chunk (or the
    // file, when the chunk claims more than it holds) cannot hold is refused before anything is
    // sized by it.
    const uint64_t lInChunk = Tk3dsBytesLeftInChunk(pChunk);
    const uint64_t lInFile = Tk3dsBytesLeftInFile();
    // The divisor is the fewest bytes a key can take. For a float track it is 6 + 4 = 10, so 95
    // bytes left hold at most 9 keys and a count of 10 is refused.
    const uint64_t lHeld = (lInChunk < lInFile ? lInChunk : lInFile) / (6 + Tk3dsTrackValueFileMinimum(pValue));
    const uint32_t lCount = pTrack.mHeader.mKeyCount;
    if (lCount > lHeld) {
        // The record stays attached to the chunk after the error, and copying and writing trust
        // this count, so it must not promise keys that have no arrays.
        pTrack.mHeader.mKeyCount = 0;
        Tk3dsPushError(ERR_INVALID_CHUNK);
        return;
    }
    // The arrays are not zeroed twice: the keys the block holds are written whole, and only
    // what it leaves is cleared, as the arrays of every other reading are.
    const size_t lValueSize = Tk3dsTrackValueSize(pValue);
    pTrack.mKeys = static_cast<Tk3dsKeyHeader *>(Tk3dsNewUnclearedArray(lCount, sizeof(Tk3dsKeyHeader)));
    // For a track without values the value size is 0, so mValues stays null and no error is
    // raised.
    if (!Tk3dsErrorPending())
        pTrack.mValues = Tk3dsNewUnclearedArray(lCount, lValueSize);
    // The keys come in one block as far as it holds them; any keys left (a chunk that ends
    // within its keys) are read field by field, which reports where the file gives out.
    uint32_t lDone = 0;
    if (!Tk3dsErrorPending())
        lDone = Tk3dsReadTrackKeysAsBlock(pValue, pTrack, lInChunk < lInFile ? lInChunk : lInFile);
    // Runs after an error as well, because the chunk keeps the arrays and they must not hold
    // whatever the heap left there. If the block covered 7 of 10 keys, keys 7 to 9 are cleared
    // here and then read below.
    Tk3dsClearArrayTail(pTrack.mKeys, lDone, lCount, sizeof(Tk3dsKeyHeader));
    Tk3dsClearArrayTail(pTrack.mValues, lDone, lCount, lValueSize);
    for (uint32_t i = lDone; i < lCount && !Tk3dsErrorPending(); ++i) {
        Tk3dsReadKeyHeader(&pTrack.mKeys[i]);
        if (!Tk3dsErrorPending())
            Tk3dsReadTrackValue(pValue, pTrack.mValues, i);
    }
}

void Tk3dsWriteTrack(Tk3dsTrackValue pValue, const Tk3dsTrack &pTrack)
{
    const uint32_t lCount = pTrack.mHeader.mKeyCount;
    // Tested before the header goes out, so a track with missing arrays writes nothing. Values are
    // not required of a track that has none.
    if (lCount > 0 && (!pTrack.mKeys || (pValue != Tk3dsTrackValue::kNone && !pTrack.mValues))) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return;
    }
    Tk3dsWriteTrackHeader(&pTrack.mHeader);
    // True means the keys are already written. On false the loop below starts at key 0, so the
    // block writer must not have written part of them.
    if (Tk3dsErrorPending() || Tk3dsWriteTrackKeysAsBlock(pValue, pTrack))
        return;
    for (uint32_t i = 0; i < lCount && !Tk3dsErrorPending(); ++i) {
        Tk3dsWriteKeyHeader(&pTrack.mKeys[i]);
        if (!Tk3dsErrorPending())
            Tk3dsWriteTrackValue(pValue, pTrack.mValues, i);
    }
}

// ---- byte blocks

/// Reads count bytes when the file holds them; otherwise ERR_INVALID_CHUNK and nothing sized.
void *Tk3dsReadBlock(uint32_t pCount)
{
    // Compared before allocating, so a damaged size cannot ask for a huge block.
    if (pCount > Tk3dsBytesLeftInFile()) {
        Tk3dsPushError(ERR_INVALID_CHUNK);
        return nullptr;
    }
    void *lBlock = Tk3dsNewArray(pCount, 1);
    // A block of 0 bytes is null without an error and is not read. If the read itself fails, the
    // block is still returned and the error state tells the caller.
    if (lBlock)
        Tk3dsReadBytes(pCount, lBlock);
    return lBlock;
}

/// Reads a record of a kind that has one into the chunk, at the current position.
void Tk3dsReadRecord(Tk3dsChunk &pChunk, const Tk3dsRecordInfo &pInfo)
{
    // This first switch deals with sizes before a record exists, so a chunk refused here keeps a
    // null mData. The second switch fills the record.
    switch (pInfo.mKind) {
    case Tk3dsRecordKind::kRaw:
        // Raw data becomes mData directly, without a struct around it, so its length is known from
        // mSize alone.
        pChunk.mData = Tk3dsReadBlock(Tk3dsRawSize(pChunk));
        return;
    case Tk3dsRecordKind::kSizedBlock:
    case Tk3dsRecordKind::kXDataEntry: {
        const uint32_t lSize = Tk3dsRawSize(pChunk);
        if (lSize > Tk3dsBytesLeftInFile()) {
            Tk3dsPushError(ERR_INVALID_CHUNK);
            return;
        }
        break;
    }
    case Tk3dsRecordKind::kSmoothGroup: {
        // The file gives no count for this kind; it follows from the size. A chunk of 406 bytes
        // has 400 of its own, which makes 100 groups.
        const uint32_t lCount = Tk3dsRawSize(pChunk) / 4;
        // The record's count has 16 bits: 262140 bytes give 65535 groups and pass, while 262144
        // bytes give 65536 and are refused.
        if (lCount > UINT16_MAX || uint64_t(lCount) * 4 > Tk3dsBytesLeftInFile()) {
            Tk3dsPushError(ERR_INVALID_CHUNK);
            return;
        }
        break;
    }
    default:
        break;
    }

    // Zeroed, so each pointer in the record is null until something is read for it, and a
    // half-filled record can be freed. A kind with size 0 ends here without an error.
    void *lRecord = Tk3dsNewArray(1, Tk3dsRecordSize(pInfo));
    if (!lRecord)
        return;
    // Attached before it is filled: if a read fails below, the chunk owns the partial record and
    // Tk3dsFreeChunkData cleans it up.
    pChunk.mData = lRecord;
    switch (pInfo.mKind) {
    case Tk3dsRecordKind::kFixed:
        Tk3dsReadFixed(pChunk, *pInfo.mLayout, lRecord);
        break;
    case Tk3dsRecordKind::kPointArray: {
        auto &lArray = *static_cast<Tk3dsPointArrayRecord *>(lRecord);
        Tk3dsReadCounted(pChunk, lArray.mCount, lArray.mPoints, Tk3dsReadPoint);
        break;
    }
    case Tk3dsRecordKind::kPointFlagArray: {
        auto &lArray = *static_cast<Tk3dsPointFlagArrayRecord *>(lRecord);
        Tk3dsReadCounted(pChunk, lArray.mCount, lArray.mFlags, Tk3dsReadShortValue);
        break;
    }
    case Tk3dsRecordKind::kFaceArray: {
        auto &lArray = *static_cast<Tk3dsFaceArrayRecord *>(lRecord);
        Tk3dsReadCounted(pChunk, lArray.mCount, lArray.mFaces, Tk3dsReadFace);
        break;
    }
    case Tk3dsRecordKind::kTexVerts: {
        auto &lArray = *static_cast<Tk3dsTexVertsRecord *>(lRecord);
        Tk3dsReadCounted(pChunk, lArray.mCount, lArray.mTexVerts, Tk3dsReadTexVert);
        break;
    }
    case Tk3dsRecordKind::kMatGroup: {
        auto &lGroup = *static_cast<Tk3dsMatGroupRecord *>(lRecord);
        // The name comes before the count in the file. Reading it moves the position, so the
        // counted reading measures the bytes left after the name.
        Tk3dsReadString(&lGroup.mMaterialName, kTk3dsNameLength);
        if (!Tk3dsErrorPending())
            Tk3dsReadCounted(pChunk, lGroup.mCount, lGroup.mFaces, Tk3dsReadUShortValue);
        break;
    }
    case Tk3dsRecordKind::kSmoothGroup: {
        auto &lGroup = *static_cast<Tk3dsSmoothGroupRecord *>(lRecord);
        // The cast is exact, as the first switch has refused counts above UINT16_MAX.
        const uint16_t lCount = static_cast<uint16_t>(Tk3dsRawSize(pChunk) / 4);
        lGroup.mGroups = static_cast<uint32_t *>(Tk3dsNewArray(lCount, sizeof(uint32_t)));
        if (Tk3dsErrorPending())
            break;
        lGroup.mCount = lCount;
        for (uint16_t i = 0; i < lCount && !Tk3dsErrorPending(); ++i)
            lGroup.mGroups[i] = Tk3dsReadULong();
        break;
    }
    case Tk3dsRecordKind::kSizedBlock:
    // An XDATA entry is read as one plain block, the same way as a sized block; the two kinds part
    // ways on writing.
    case Tk3dsRecordKind::kXDataEntry: {
        auto &lBlock = *static_cast<Tk3dsSizedBlockRecord *>(lRecord);
        const uint32_t lSize = Tk3dsRawSize(pChunk);
        lBlock.mData = Tk3dsNewArray(lSize, 1);
        if (Tk3dsErrorPending())
            break;
        lBlock.mSize = lSize;
        if (lSize > 0)
            Tk3dsReadBytes(lSize, lBlock.mData);
        break;
    }
    case Tk3dsRecordKind::kTrack:
        Tk3dsReadTrack(pChunk, pInfo.mValue, *static_cast<Tk3dsTrack *>(lRecord));
        break;
    default:
        break;
    }
}

} // namespace

// Gives the chunk a fresh zeroed record, replacing the one it had. Raw data is sized from mSize,
// so that must be set first: a raw chunk straight from Tk3dsInitChunkAs has size 0 and gets no
// block.
void *Tk3dsAllocChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    const Tk3dsRecordInfo lInfo = Tk3dsRecordInfoOf(pChunk->mTag);
    if (lInfo.mKind == Tk3dsRecordKind::kNone) {
        Tk3dsFreeChunkData(pChunk);
        return nullptr;
    }
    const size_t lSize = lInfo.mKind == Tk3dsRecordKind::kRaw ? Tk3dsRawSize(*pChunk) : Tk3dsRecordSize(lInfo);
    // Nothing to allocate, so the data the chunk already has, possibly null, is left in place and
    // returned.
    if (lSize == 0)
        return pChunk->mData;
    void *lRecord = Tk3dsNewArray(1, lSize);
    if (!lRecord)
        return nullptr;
    // The old data is freed after the new record exists, so a failed allocation leaves the chunk
    // as it was.
    Tk3dsFreeChunkData(pChunk);
    pChunk->mData = lRecord;
    return lRecord;
}

// Loads the data on first use and returns the same record afterwards. The chunk owns it. Because a
// failed read can leave a partly filled record, callers should consult Tk3dsErrorPending and not
// rely on a non-null answer.
void *Tk3dsReadChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    if (pChunk->mData)
        return pChunk->mData;
    const Tk3dsRecordInfo lInfo = Tk3dsRecordInfoOf(pChunk->mTag);
    // Null here is not an error: the tag has no record, or its name is held in memory and has not
    // been set.
    if (lInfo.mKind == Tk3dsRecordKind::kNone || lInfo.mKind == Tk3dsRecordKind::kMemoryName)
        return nullptr;
    if (lInfo.mKind == Tk3dsRecordKind::kRaw && Tk3dsRawSize(*pChunk) == 0)
        return nullptr;
    // Without its own open file a chunk has nothing to read: another file may be current.
    if (!Tk3dsIsFileIndexOpen(pChunk->mFileSlot)) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return nullptr;
    }
    // This changes the current file and its position, so a caller in the middle of its own reading
    // has to restore both.
    Tk3dsSetContext(pChunk->mFileSlot);
    // The own data starts right behind the header: for a chunk at 100, reading begins at 106.
    Tk3dsSetFilePosition(pChunk->mPosition + kTk3dsChunkHeaderSize);
    Tk3dsReadRecord(*pChunk, lInfo);
    return pChunk->mData;
}

void Tk3dsWriteChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Just data in memory is written; nothing is loaded here. A chunk whose data was dropped has
    // to go through Tk3dsReadChunkData first, or its body is left out without an error.
    const void *lData = pChunk->mData;
    const Tk3dsRecordInfo lInfo = Tk3dsRecordInfoOf(pChunk->mTag);
    // An XDATA_ENTRY's body is written as its sub-chunks, so its block is not written again.
    if (!lData || pChunk->mTag == NULL_CHUNK || lInfo.mKind == Tk3dsRecordKind::kNone ||
        lInfo.mKind == Tk3dsRecordKind::kMemoryName || lInfo.mKind == Tk3dsRecordKind::kXDataEntry)
        return;
    // The output slot and not the file slot: a chunk can be read from one file and written to
    // another. The data goes to the current position there, and the header is not written here.
    Tk3dsSetContext(pChunk->mOutputSlot);
    switch (lInfo.mKind) {
    case Tk3dsRecordKind::kFixed:
        Tk3dsWriteFixed(*lInfo.mLayout, lData);
        break;
    case Tk3dsRecordKind::kPointArray: {
        const auto &lArray = *static_cast<const Tk3dsPointArrayRecord *>(lData);
        Tk3dsWriteCounted(lArray.mCount, lArray.mPoints, Tk3dsWritePoint);
        break;
    }
    case Tk3dsRecordKind::kPointFlagArray: {
        const auto &lArray = *static_cast<const Tk3dsPointFlagArrayRecord *>(lData);
        Tk3dsWriteCounted(lArray.mCount, lArray.mFlags, Tk3dsWriteShortValue);
        break;
    }
    case Tk3dsRecordKind::kFaceArray: {
        const auto &lArray = *static_cast<const Tk3dsFaceArrayRecord *>(lData);
        Tk3dsWriteCounted(lArray.mCount, lArray.mFaces, Tk3dsWriteFace);
        break;
    }
    case Tk3dsRecordKind::kTexVerts: {
        const auto &lArray = *static_cast<const Tk3dsTexVertsRecord *>(lData);
        Tk3dsWriteCounted(lArray.mCount, lArray.mTexVerts, Tk3dsWriteTexVert);
        break;
    }
    case Tk3dsRecordKind::kMatGroup: {
        const auto &lGroup = *static_cast<const Tk3dsMatGroupRecord *>(lData);
        // Name first, then count and faces, in the order that Tk3dsReadRecord takes them.
        Tk3dsWriteCutString(lGroup.mMaterialName, kTk3dsNameLength);
        if (!Tk3dsErrorPending())
            Tk3dsWriteCounted(lGroup.mCount, lGroup.mFaces, Tk3dsWriteUShortValue);
        break;
    }
    case Tk3dsRecordKind::kSmoothGroup: {
        const auto &lGroup = *static_cast<const Tk3dsSmoothGroupRecord *>(lData);
        if (lGroup.mCount > 0 && !lGroup.mGroups) {
            Tk3dsPushError(ERR_INVALID_DATA);
            break;
        }
        // No count is written, because reading works it out from the chunk's size.
        for (uint16_t i = 0; i < lGroup.mCount && !Tk3dsErrorPending(); ++i)
            Tk3dsWriteULong(lGroup.mGroups[i]);
        break;
    }
    case Tk3dsRecordKind::kSizedBlock: {
        const auto &lBlock = *static_cast<const Tk3dsSizedBlockRecord *>(lData);
        if (lBlock.mSize > 0)
            Tk3dsWriteBytes(lBlock.mSize, lBlock.mData);
        break;
    }
    case Tk3dsRecordKind::kTrack:
        Tk3dsWriteTrack(lInfo.mValue, *static_cast<const Tk3dsTrack *>(lData));
        break;
    case Tk3dsRecordKind::kRaw:
        // The block carries no length of its own, so mSize must still be the value it was
        // allocated with; a larger one would read past its end.
        if (Tk3dsRawSize(*pChunk) > 0)
            Tk3dsWriteBytes(Tk3dsRawSize(*pChunk), lData);
        break;
    default:
        break;
    }
}

void Tk3dsCopyChunkData(const Tk3dsChunk *pSource, Tk3dsChunk *pDestination)
{
    if (!pSource || !pDestination) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // A destination that already has data is left untouched, so nothing it owns is overwritten and
    // lost.
    if (!pSource->mData || pDestination->mData)
        return;
    const Tk3dsRecordInfo lInfo = Tk3dsRecordInfoOf(pSource->mTag);
    if (lInfo.mKind == Tk3dsRecordKind::kNone)
        return;
    if (lInfo.mKind == Tk3dsRecordKind::kRaw) {
        pDestination->mData = Tk3dsCopyBlock(pSource->mData, Tk3dsRawSize(*pSource));
        return;
    }
    // This flat copy duplicates the source's pointers along with its plain values. Until the
    // switch below has replaced them, they still belong to the source.
    void *lCopy = Tk3dsCopyBlock(pSource->mData, Tk3dsRecordSize(lInfo));
    if (!lCopy)
        return;
    // The copy first shares nothing: every owned pointer is replaced by its own copy below,
    // or cleared when that copy fails, so the copy can always be freed.
    pDestination->mData = lCopy;
    switch (lInfo.mKind) {
    case Tk3dsRecordKind::kMemoryName: {
        // A reference to the pointer inside the copy: it is read to find the source's string and
        // then overwritten with the new one.
        char *&lName = static_cast<Tk3dsNameRecord *>(lCopy)->mName;
        lName = Tk3dsCopyString(lName);
        break;
    }
    case Tk3dsRecordKind::kFixed:
        // The loop goes on after an error on purpose. Leaving early would keep the source's
        // pointers in the copy, and both records would free the same strings.
        for (uint8_t i = 0; i < lInfo.mLayout->mFieldCount; ++i) {
            const Tk3dsField &lField = lInfo.mLayout->mFields[i];
            if (Tk3dsIsStringField(lField.mKind)) {
                char *&lString = Tk3dsFieldAt<char *>(lCopy, lField.mOffset);
                lString = Tk3dsErrorPending() ? nullptr : Tk3dsCopyString(lString);
            }
        }
        break;
    case Tk3dsRecordKind::kPointArray: {
        auto &lArray = *static_cast<Tk3dsPointArrayRecord *>(lCopy);
        // The count comes from the flat copy. With a count of 0 the block size is 0 and the copied
        // record gets a null array.
        lArray.mPoints = static_cast<Tk3dsPoint *>(Tk3dsCopyBlock(lArray.mPoints, lArray.mCount * sizeof(Tk3dsPoint)));
        break;
    }
    case Tk3dsRecordKind::kPointFlagArray: {
        auto &lArray = *static_cast<Tk3dsPointFlagArrayRecord *>(lCopy);
        lArray.mFlags = static_cast<int16_t *>(Tk3dsCopyBlock(lArray.mFlags, lArray.mCount * sizeof(int16_t)));
        break;
    }
    case Tk3dsRecordKind::kFaceArray: {
        auto &lArray = *static_cast<Tk3dsFaceArrayRecord *>(lCopy);
        lArray.mFaces = static_cast<Tk3dsFace *>(Tk3dsCopyBlock(lArray.mFaces, lArray.mCount * sizeof(Tk3dsFace)));
        break;
    }
    case Tk3dsRecordKind::kTexVerts: {
        auto &lArray = *static_cast<Tk3dsTexVertsRecord *>(lCopy);
        lArray.mTexVerts =
            static_cast<Tk3dsTexVert *>(Tk3dsCopyBlock(lArray.mTexVerts, lArray.mCount * sizeof(Tk3dsTexVert)));
        break;
    }
    case Tk3dsRecordKind::kMatGroup: {
        auto &lGroup = *static_cast<Tk3dsMatGroupRecord *>(lCopy);
        lGroup.mMaterialName = Tk3dsCopyString(lGroup.mMaterialName);
        // After a failed name copy the faces are not copied, but their pointer must still be
        // cleared, as it belongs to the source.
        lGroup.mFaces = Tk3dsErrorPending() ? nullptr
                                            : static_cast<uint16_t *>(
                                                  Tk3dsCopyBlock(lGroup.mFaces, lGroup.mCount * sizeof(uint16_t)));
        break;
    }
    case Tk3dsRecordKind::kSmoothGroup: {
        auto &lGroup = *static_cast<Tk3dsSmoothGroupRecord *>(lCopy);
        lGroup.mGroups = static_cast<uint32_t *>(Tk3dsCopyBlock(lGroup.mGroups, lGroup.mCount * sizeof(uint32_t)));
        break;
    }
    case Tk3dsRecordKind::kSizedBlock:
    case Tk3dsRecordKind::kXDataEntry: {
        auto &lBlock = *static_cast<Tk3dsSizedBlockRecord *>(lCopy);
        lBlock.mData = Tk3dsCopyBlock(lBlock.mData, lBlock.mSize);
        break;
    }
    case Tk3dsRecordKind::kTrack: {
        auto &lTrack = *static_cast<Tk3dsTrack *>(lCopy);
        const size_t lCount = lTrack.mHeader.mKeyCount;
        lTrack.mKeys = static_cast<Tk3dsKeyHeader *>(Tk3dsCopyBlock(lTrack.mKeys, lCount * sizeof(Tk3dsKeyHeader)));
        lTrack.mValues =
            Tk3dsErrorPending() ? nullptr : Tk3dsCopyBlock(lTrack.mValues, lCount * Tk3dsTrackValueSize(lInfo.mValue));
        break;
    }
    default:
        break;
    }
}

// Frees the pointers a record owns and then the record. The tag decides how the record is
// interpreted, so it must be the one the data was made for; change mTag after this call, not
// before.
void Tk3dsFreeChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk || !pChunk->mData)
        return;
    void *lData = pChunk->mData;
    // Cleared up front, so the chunk no longer refers to the record while it is taken apart, and a
    // second call does nothing.
    pChunk->mData = nullptr;
    const Tk3dsRecordInfo lInfo = Tk3dsRecordInfoOf(pChunk->mTag);
    switch (lInfo.mKind) {
    case Tk3dsRecordKind::kMemoryName:
        KPqxMemFree(static_cast<Tk3dsNameRecord *>(lData)->mName);
        break;
    case Tk3dsRecordKind::kFixed:
        // Goes through the same layout table as reading, so a string field added to a layout is
        // freed without a change here.
        for (uint8_t i = 0; i < lInfo.mLayout->mFieldCount; ++i) {
            const Tk3dsField &lField = lInfo.mLayout->mFields[i];
            if (Tk3dsIsStringField(lField.mKind))
                KPqxMemFree(Tk3dsFieldAt<char *>(lData, lField.mOffset));
        }
        break;
    case Tk3dsRecordKind::kPointArray: KPqxMemFree(static_cast<Tk3dsPointArrayRecord *>(lData)->mPoints); break;
    case Tk3dsRecordKind::kPointFlagArray: KPqxMemFree(static_cast<Tk3dsPointFlagArrayRecord *>(lData)->mFlags); break;
    case Tk3dsRecordKind::kFaceArray: KPqxMemFree(static_cast<Tk3dsFaceArrayRecord *>(lData)->mFaces); break;
    case Tk3dsRecordKind::kTexVerts: KPqxMemFree(static_cast<Tk3dsTexVertsRecord *>(lData)->mTexVerts); break;
    case Tk3dsRecordKind::kMatGroup:
        KPqxMemFree(static_cast<Tk3dsMatGroupRecord *>(lData)->mMaterialName);
        KPqxMemFree(static_cast<Tk3dsMatGroupRecord *>(lData)->mFaces);
        break;
    case Tk3dsRecordKind::kSmoothGroup: KPqxMemFree(static_cast<Tk3dsSmoothGroupRecord *>(lData)->mGroups); break;
    case Tk3dsRecordKind::kSizedBlock:
    case Tk3dsRecordKind::kXDataEntry: KPqxMemFree(static_cast<Tk3dsSizedBlockRecord *>(lData)->mData); break;
    case Tk3dsRecordKind::kTrack:
        KPqxMemFree(static_cast<Tk3dsTrack *>(lData)->mKeys);
        KPqxMemFree(static_cast<Tk3dsTrack *>(lData)->mValues);
        break;
    // Raw data comes this way: it has no inner pointers, so the final free is all it needs.
    default:
        break;
    }
    // Comes last, because the cases above read the owned pointers out of this block.
    KPqxMemFree(lData);
}

} // namespace pqxsdk_2012_0
