#pragma once
// The keys of a keyframer track moved between the file and the track as one block of bytes,
// rather than one file call per field: the chunk readers and writers use them for every track
// whose values are made of floats.
#include "3ds/Tk3dsRecordLayouts.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsTrack;

/// Reads the track's keys from the current position as one block of at most the given bytes and
/// decodes the whole keys it holds, in order; the file is left just behind the last key
/// decoded. Gives the number of keys decoded: 0, with the file where it was and nothing
/// reported, for morph-name tracks, when the block cannot be had, or when not even one key is
/// whole in it; the caller reads the remaining keys field by field.
uint32_t Tk3dsReadTrackKeysAsBlock(Tk3dsTrackValue pValue, Tk3dsTrack &ioTrack, uint64_t pAvailable);

/// Writes all of the track's keys as one block; false, with nothing written, for morph-name
/// tracks or when the block cannot be had (the caller writes them field by field). A failed
/// write pushes ERR_WRITING_FILE and counts as done.
bool Tk3dsWriteTrackKeysAsBlock(Tk3dsTrackValue pValue, const Tk3dsTrack &pTrack);

} // namespace pqxsdk_2012_0
