#pragma once
// The script the SDK stream target reads: a sequence of steps, each a kind byte and its
// arguments, applied to a cipher stream over a memory file and to a byte model.
#include <cstddef>
#include <cstdint>

namespace pqxfuzz {

/// The step kinds (the kind byte modulo their count).
enum PqxStreamStep : uint8_t
{
    ePqxStepWrite = 0,   // length byte, then up to that many bytes
    ePqxStepSeek = 1,    // two bytes, big-endian: the position inside the region
    ePqxStepBack = 2,    // one byte: how far to move back
    ePqxStepRead = 3,    // one byte: how many bytes to read
    ePqxStepCount = 4
};

/// The region the positions stay inside.
constexpr int64_t kPqxFuzzRegion = 4096;
/// Steps after this many bytes of script are not applied: the rest feeds base64 and CRC only.
constexpr size_t kPqxFuzzScriptLimit = 2048;

} // namespace pqxfuzz
