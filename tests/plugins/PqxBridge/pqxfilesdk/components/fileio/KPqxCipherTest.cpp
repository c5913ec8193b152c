/*
 * Enciphers single blocks and deciphers them again, first against fixed answers and then against
 * Nettle's Twofish with 128-bit keys on random input.
 */
#include "fileio/KPqxCipher.h"

#include <gtest/gtest.h>
#include <nettle/twofish.h>

#include <array>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

using CipherBlock = std::array<unsigned char, 16>;

// Needs at least 32 hex digits, two for each byte: "9F" at the front gives 159. std::stoi throws
// on a pair that does not start with a hex digit.
CipherBlock CipherFromHex(const char *pHex)
{
    CipherBlock lBlock{};
    for (size_t i = 0; i < lBlock.size(); ++i)
        lBlock[i] = static_cast<unsigned char>(std::stoi(std::string(pHex + 2 * i, 2), nullptr, 16));
    return lBlock;
}

} // namespace

TEST(PqxCipher, PublishedKnownAnswers)
{
    struct Case
    {
        const char *mKey;
        const char *mClear;
        const char *mEnciphered;
    };
    // The cases form a chain: each clear text after the first is the enciphered text before it,
    // and the third key is the first result.
    const Case lCases[] = {
        {"00000000000000000000000000000000", "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419"},
        {"9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419", "019F9809DE1711858FAAC3A3BA20FBC3"}};
    for (const Case &lCase : lCases) {
        // The key block is a temporary that is gone after this statement, so the constructor must
        // take all it needs from it.
        const KPqxCipher lCipher(CipherFromHex(lCase.mKey).data());
        CipherBlock lOut{};
        lCipher.EncipherBlock(CipherFromHex(lCase.mClear).data(), lOut.data());
        EXPECT_EQ(lOut, CipherFromHex(lCase.mEnciphered)) << lCase.mEnciphered;
        CipherBlock lBack{};
        lCipher.DecipherBlock(lOut.data(), lBack.data());
        EXPECT_EQ(lBack, CipherFromHex(lCase.mClear));
    }
}

TEST(PqxCipher, AgreesWithNettleOnRandomKeysAndBlocks)
{
    std::mt19937 lRandom(2);
    for (int i = 0; i < 1000; ++i) {
        CipherBlock lKey{};
        CipherBlock lClear{};
        for (auto &lByte : lKey)
            lByte = static_cast<unsigned char>(lRandom());
        for (auto &lByte : lClear)
            lByte = static_cast<unsigned char>(lRandom());
        twofish_ctx lContext;
        twofish128_set_key(&lContext, lKey.data());
        CipherBlock lExpected{};
        // Nettle takes the length in bytes, a multiple of the block size, and the destination
        // before the source.
        twofish_encrypt(&lContext, lExpected.size(), lExpected.data(), lClear.data());
        const KPqxCipher lCipher(lKey.data());
        CipherBlock lOut{};
        lCipher.EncipherBlock(lClear.data(), lOut.data());
        ASSERT_EQ(lOut, lExpected) << i;
        CipherBlock lBack{};
        // Starts from a block that has just been matched with Nettle, so an error shared by both
        // directions cannot cancel out.
        lCipher.DecipherBlock(lOut.data(), lBack.data());
        ASSERT_EQ(lBack, lClear) << i;
    }
}
