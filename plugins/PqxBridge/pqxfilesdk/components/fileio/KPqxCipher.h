#pragma once
/// \file KPqxCipher.h
/// The Twofish block cipher with a 128-bit key and 16 rounds, in electronic-codebook mode:
/// each 16-byte block is enciphered on its own. Block and key bytes are the cipher's bytes in
/// their given order. The key schedule, including the key-dependent S-boxes folded with the
/// MDS matrix, is computed once when the key is set.

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCipher
{
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kKeySize = 16;

    KPqxCipher();
    explicit KPqxCipher(const unsigned char pKey[kKeySize]);

    void SetKey(const unsigned char pKey[kKeySize]);
    void EncipherBlock(const unsigned char pClear[kBlockSize], unsigned char outEnciphered[kBlockSize]) const;
    void DecipherBlock(const unsigned char pEnciphered[kBlockSize], unsigned char outClear[kBlockSize]) const;

private:
    uint32_t G(uint32_t pWord) const;

    uint32_t mSubkeys[40];
    uint32_t mSBoxes[4][256];
};

} // namespace pqxsdk_2012_0
