#pragma once
/// \file Tk3dsRecordLayouts.h
/// Which data record each chunk tag has, and for the records of fixed shape the fields in file
/// order with their place in the record, so that one reader, writer, copier and releaser
/// serves them all.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

enum class Tk3dsRecordKind : uint8_t
{
    kNone,           // containers: no record, nothing read or written
    kMemoryName,     // PARENT_NAME: a name that lives in memory only
    kFixed,          // the fields of a layout
    kPointArray,     // count, then points
    kPointFlagArray, // count, then signed 16-bit flags
    kFaceArray,      // count, then faces
    kTexVerts,       // count, then texture vertices
    kMatGroup,       // material name, count, then face indices
    kSmoothGroup,    // masks only; the count follows from the size
    kSizedBlock,     // the bytes of the chunk's data
    kXDataEntry,     // a sized block whose body is written as its sub-chunks
    kTrack,          // a keyframe track
    kRaw,            // the size - 6 data bytes themselves
};

enum class Tk3dsFieldKind : uint8_t
{
    kByte,
    kUByte,
    kShort,
    kUShort,
    kLong,
    kULong,
    kFloat,
    kName,        // a string of at most 63 characters
    kLongName,    // a string of at most 512 characters
    kChunkString, // a string bounded by the chunk's size
    kFixedName,   // a string of at most 63 characters in a 64-byte field
};

struct Tk3dsField
{
    Tk3dsFieldKind mKind;
    uint16_t mOffset;
};

struct Tk3dsFixedLayout
{
    uint16_t mRecordSize;
    uint8_t mFieldCount;
    Tk3dsField mFields[24];
};

/// The value that follows each key of a track.
enum class Tk3dsTrackValue : uint8_t
{
    kNone,
    kPoint,
    kRotation,
    kColor,
    kFloat,
    kMorphName,
};

struct Tk3dsRecordInfo
{
    Tk3dsRecordKind mKind;
    const Tk3dsFixedLayout *mLayout; // for kFixed
    Tk3dsTrackValue mValue;          // for kTrack
};

Tk3dsRecordInfo Tk3dsRecordInfoOf(int32_t pTag);
/// The bytes one value of the kind takes in memory; 0 for none.
size_t Tk3dsTrackValueSize(Tk3dsTrackValue pValue);

} // namespace pqxsdk_2012_0
