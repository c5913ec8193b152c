#pragma once
/// \file KPqxFileConstants.h
/// Fixed values of the native binary encoding shared by its writer and its readers. They are
/// part of the format: once files exist, they never change.

#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxFileConstants
{
    /// The file start: a magic of 20 characters, its zero byte, then 0x1A.
    static constexpr char kBinaryMagic[] = "Velmora PQX Binary  ";
    /// The magic older writers used; read like the other.
    static constexpr char kBinaryMagicAlternative[] = "Orvantis PQX Binary ";
    static constexpr int kBinaryMagicSize = 21;
    static constexpr int kFileStartSize = 27;
    static constexpr unsigned char kFileStartMark = 0x1A;
    /// A block ends with a record of 13 zero bytes.
    static constexpr int kNullRecordSize = 13;
    /// The footer: zero padding to a 16-byte boundary, 128 bytes of distance, version and
    /// zeros, then the signature.
    static constexpr int kFooterBlockSize = 128;
    static constexpr int kFooterSignatureSize = 16;
    static constexpr int kFooterSize = kFooterBlockSize + kFooterSignatureSize;
    static constexpr unsigned char kFooterSignature[kFooterSignatureSize] = {
        0x4B, 0x50, 0x51, 0x58, 0x9E, 0x27, 0xC3, 0x61, 0x0D, 0xB4, 0x72, 0xE8, 0x15, 0x5F, 0xA9, 0x3C};
    /// Record slots of the binary writer: depths 0 to 199.
    static constexpr int kMaxBlockDepth = 200;
    /// Offsets are stored as unsigned 32-bit numbers.
    static constexpr int64_t kMaxOffset = 0xFFFFFFFFll;
    static constexpr int64_t kMaxRawSize = 0x7FFFFFFF;
    static constexpr int64_t kMaxArrayEntries = 0x40000000;
};

} // namespace pqxsdk_2012_0
