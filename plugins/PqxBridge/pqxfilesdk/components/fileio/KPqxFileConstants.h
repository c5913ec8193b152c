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

    /// The header extension written: its header version and its time stamp's version.
    static constexpr int kHeaderExtensionVersion = 1003;
    static constexpr int kTimeStampBlockVersion = 1000;
    /// The start of an enciphered file: random bytes holding the key.
    static constexpr int kKeyBlockSize = 160;
};

/// The values the identity fields, the password field and the key block are made with. They
/// are settings, with the defaults below, rather than constants in code; they protect nothing:
/// both the stored password and the enciphered content carry their keys in the file. Writer and
/// reader must use the same values.
struct KPqxFileIdentityKeys
{
    /// The file identifier is this encoded with the time key.
    unsigned char mIdentity[16] = {0x3A, 0xC1, 0x5E, 0x92, 0x07, 0xB8, 0x64, 0xDD,
                                   0x21, 0x9F, 0x4C, 0x76, 0xE3, 0x18, 0xA5, 0x6B};
    /// The footer identifier's middle encoding step.
    unsigned char mSecondTable[16] = {0x91, 0x2E, 0xD7, 0x48, 0xB3, 0x6C, 0x05, 0xFA,
                                      0x5D, 0x80, 0x37, 0xC9, 0x1B, 0xE6, 0x72, 0xA4};
    /// The chain's first byte, shared with the password scrambling.
    unsigned char mStartByte = 0x5C;
    char mPasswordKey[5] = {'q', 'L', '7', 'x', 'R'};
    /// Where the 16 key bytes lie in the key block (at most 144).
    int mKeyPosition = 77;

    /// The values in use; changing them changes every file written and read afterwards.
    static KPqxFileIdentityKeys &Current()
    {
        static KPqxFileIdentityKeys s_sPqxIdentityKeys;
        return s_sPqxIdentityKeys;
    }
};

} // namespace pqxsdk_2012_0
