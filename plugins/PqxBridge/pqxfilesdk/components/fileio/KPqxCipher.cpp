#include "fileio/KPqxCipher.h"

#include <utility>

namespace pqxsdk_2012_0 {

namespace {

// The nibble tables of the two fixed byte permutations q0 and q1.
const uint8_t kTwofishQTables[2][4][16] = {
    {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
     {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
     {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
     {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
    {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
     {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
     {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
     {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}}};

const uint8_t kTwofishMds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};

const uint8_t kTwofishRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                  {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                  {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                  {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

uint8_t TwofishRor4(uint8_t pNibble)
{
    return static_cast<uint8_t>(((pNibble >> 1) | (pNibble << 3)) & 0xF);
}

uint8_t TwofishQ(int pWhich, uint8_t pByte)
{
    const uint8_t(&lT)[4][16] = kTwofishQTables[pWhich];
    uint8_t lA = pByte >> 4;
    uint8_t lB = pByte & 0xF;
    uint8_t lA1 = lA ^ lB;
    uint8_t lB1 = (lA ^ TwofishRor4(lB) ^ (8 * lA)) & 0xF;
    lA = lT[0][lA1];
    lB = lT[1][lB1];
    lA1 = lA ^ lB;
    lB1 = (lA ^ TwofishRor4(lB) ^ (8 * lA)) & 0xF;
    lA = lT[2][lA1];
    lB = lT[3][lB1];
    return static_cast<uint8_t>((lB << 4) | lA);
}

uint8_t TwofishGfMultiply(uint8_t pA, uint8_t pB, unsigned pPolynomial)
{
    unsigned lA = pA;
    unsigned lResult = 0;
    for (uint8_t lB = pB; lB; lB >>= 1) {
        if (lB & 1)
            lResult ^= lA;
        lA <<= 1;
        if (lA & 0x100)
            lA ^= pPolynomial;
    }
    return static_cast<uint8_t>(lResult);
}

uint32_t TwofishRol(uint32_t pWord, int pBits)
{
    return (pWord << pBits) | (pWord >> (32 - pBits));
}

uint32_t TwofishRor(uint32_t pWord, int pBits)
{
    return (pWord >> pBits) | (pWord << (32 - pBits));
}

uint8_t TwofishByte(uint32_t pWord, int pIndex)
{
    return static_cast<uint8_t>(pWord >> (8 * pIndex));
}

uint32_t TwofishLoadWord(const unsigned char *pBytes)
{
    return uint32_t(pBytes[0]) | (uint32_t(pBytes[1]) << 8) | (uint32_t(pBytes[2]) << 16) | (uint32_t(pBytes[3]) << 24);
}

void TwofishStoreWord(uint32_t pWord, unsigned char *outBytes)
{
    for (int i = 0; i < 4; ++i)
        outBytes[i] = TwofishByte(pWord, i);
}

/// Byte j of the input through the q chain of a two-word key list (l0, l1).
uint8_t TwofishChain(int pIndex, uint8_t pByte, uint32_t pL0, uint32_t pL1)
{
    // q order per byte position: inner, middle, outer.
    static const int kOrder[4][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}};
    uint8_t lY = TwofishQ(kOrder[pIndex][0], pByte) ^ TwofishByte(pL1, pIndex);
    lY = TwofishQ(kOrder[pIndex][1], lY) ^ TwofishByte(pL0, pIndex);
    return TwofishQ(kOrder[pIndex][2], lY);
}

/// Column j of the MDS matrix times the byte, as a word.
uint32_t TwofishMdsColumn(int pIndex, uint8_t pByte)
{
    uint32_t lWord = 0;
    for (int i = 0; i < 4; ++i)
        lWord |= uint32_t(TwofishGfMultiply(kTwofishMds[i][pIndex], pByte, 0x169)) << (8 * i);
    return lWord;
}

uint32_t TwofishH(uint32_t pWord, uint32_t pL0, uint32_t pL1)
{
    uint32_t lResult = 0;
    for (int j = 0; j < 4; ++j)
        lResult ^= TwofishMdsColumn(j, TwofishChain(j, TwofishByte(pWord, j), pL0, pL1));
    return lResult;
}

} // namespace

KPqxCipher::KPqxCipher()
{
    const unsigned char lZero[kKeySize] = {};
    SetKey(lZero);
}

KPqxCipher::KPqxCipher(const unsigned char pKey[kKeySize])
{
    SetKey(pKey);
}

void KPqxCipher::SetKey(const unsigned char pKey[kKeySize])
{
    const uint32_t lM[4] = {TwofishLoadWord(pKey), TwofishLoadWord(pKey + 4), TwofishLoadWord(pKey + 8),
                            TwofishLoadWord(pKey + 12)};
    // The S-box key words from the Reed-Solomon code over each 8 key bytes, in reverse order.
    uint32_t lS[2] = {0, 0};
    for (int lWord = 0; lWord < 2; ++lWord) {
        for (int i = 0; i < 4; ++i) {
            uint8_t lByte = 0;
            for (int j = 0; j < 8; ++j)
                lByte ^= TwofishGfMultiply(kTwofishRs[i][j], pKey[8 * lWord + j], 0x14D);
            lS[lWord] |= uint32_t(lByte) << (8 * i);
        }
    }
    for (int i = 0; i < 20; ++i) {
        const uint32_t lA = TwofishH(0x01010101u * static_cast<uint32_t>(2 * i), lM[0], lM[2]);
        const uint32_t lB = TwofishRol(TwofishH(0x01010101u * static_cast<uint32_t>(2 * i + 1), lM[1], lM[3]), 8);
        mSubkeys[2 * i] = lA + lB;
        mSubkeys[2 * i + 1] = TwofishRol(lA + 2 * lB, 9);
    }
    for (int j = 0; j < 4; ++j) {
        for (int x = 0; x < 256; ++x)
            mSBoxes[j][x] = TwofishMdsColumn(j, TwofishChain(j, static_cast<uint8_t>(x), lS[1], lS[0]));
    }
}

uint32_t KPqxCipher::G(uint32_t pWord) const
{
    return mSBoxes[0][TwofishByte(pWord, 0)] ^ mSBoxes[1][TwofishByte(pWord, 1)] ^ mSBoxes[2][TwofishByte(pWord, 2)] ^
           mSBoxes[3][TwofishByte(pWord, 3)];
}

void KPqxCipher::EncipherBlock(const unsigned char pClear[kBlockSize], unsigned char outEnciphered[kBlockSize]) const
{
    uint32_t lA = TwofishLoadWord(pClear) ^ mSubkeys[0];
    uint32_t lB = TwofishLoadWord(pClear + 4) ^ mSubkeys[1];
    uint32_t lC = TwofishLoadWord(pClear + 8) ^ mSubkeys[2];
    uint32_t lD = TwofishLoadWord(pClear + 12) ^ mSubkeys[3];
    for (int lRound = 0; lRound < 16; ++lRound) {
        const uint32_t lT0 = G(lA);
        const uint32_t lT1 = G(TwofishRol(lB, 8));
        lC = TwofishRor(lC ^ (lT0 + lT1 + mSubkeys[2 * lRound + 8]), 1);
        lD = TwofishRol(lD, 1) ^ (lT0 + 2 * lT1 + mSubkeys[2 * lRound + 9]);
        std::swap(lA, lC);
        std::swap(lB, lD);
    }
    TwofishStoreWord(lC ^ mSubkeys[4], outEnciphered);
    TwofishStoreWord(lD ^ mSubkeys[5], outEnciphered + 4);
    TwofishStoreWord(lA ^ mSubkeys[6], outEnciphered + 8);
    TwofishStoreWord(lB ^ mSubkeys[7], outEnciphered + 12);
}

void KPqxCipher::DecipherBlock(const unsigned char pEnciphered[kBlockSize], unsigned char outClear[kBlockSize]) const
{
    uint32_t lC = TwofishLoadWord(pEnciphered) ^ mSubkeys[4];
    uint32_t lD = TwofishLoadWord(pEnciphered + 4) ^ mSubkeys[5];
    uint32_t lA = TwofishLoadWord(pEnciphered + 8) ^ mSubkeys[6];
    uint32_t lB = TwofishLoadWord(pEnciphered + 12) ^ mSubkeys[7];
    for (int lRound = 15; lRound >= 0; --lRound) {
        const uint32_t lT0 = G(lC);
        const uint32_t lT1 = G(TwofishRol(lD, 8));
        const uint32_t lNewC = TwofishRol(lA, 1) ^ (lT0 + lT1 + mSubkeys[2 * lRound + 8]);
        const uint32_t lNewD = TwofishRor(lB ^ (lT0 + 2 * lT1 + mSubkeys[2 * lRound + 9]), 1);
        lA = lC;
        lB = lD;
        lC = lNewC;
        lD = lNewD;
    }
    TwofishStoreWord(lA ^ mSubkeys[0], outClear);
    TwofishStoreWord(lB ^ mSubkeys[1], outClear + 4);
    TwofishStoreWord(lC ^ mSubkeys[2], outClear + 8);
    TwofishStoreWord(lD ^ mSubkeys[3], outClear + 12);
}

} // namespace pqxsdk_2012_0
