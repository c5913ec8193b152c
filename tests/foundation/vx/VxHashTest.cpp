// The hash tables and hash functions of vx.
#include "vx/Hash.h"
#include "vx/HashTables.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The tables are published constants; a library of the system carries the same four, each
// found by its first word and compared word by word.
TEST(VxHash, TablesEqualThoseOfTheSystemsCipherLibrary)
{
    // These four checks come before the library is opened, so they also run where the test is
    // skipped below. They pin the words that the search uses to find each table.
    EXPECT_EQ(vx::S1[0], 0x30FB40D4u);
    EXPECT_EQ(vx::S2[0], 0x1F201094u);
    EXPECT_EQ(vx::S3[0], 0x8DEFC240u);
    EXPECT_EQ(vx::S4[0], 0x9DB30420u);
    QFile cFile("/usr/lib/x86_64-linux-gnu/libnettle.so.8");
    if (!cFile.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "libnettle.so.8 is not installed";
    const QByteArray aBytes = cFile.readAll();
    for (const uint32_t *pTable : {vx::S1, vx::S2, vx::S3, vx::S4})
    {
        // The pattern is the first word as it lies in memory, so 0x30FB40D4 is searched for as the
        // bytes D4 40 FB 30 on this little-endian platform.
        const QByteArray aFirst(reinterpret_cast<const char *>(pTable), 4);
        const qsizetype iAt = aBytes.indexOf(aFirst);
        ASSERT_GE(iAt, 0) << std::hex << pTable[0];
        // A table is 256 words of 4 bytes, 1024 in all. Without this bound the loop could read
        // past the end of the file's bytes.
        ASSERT_LE(iAt + 1024, aBytes.size());
        for (int i = 0; i < 256; ++i)
        {
            const auto *p = reinterpret_cast<const unsigned char *>(aBytes.constData() + iAt + 4 * i);
            // The word is put together byte by byte because a table may start at any offset in the
            // byte array, where a direct 32-bit read could be misaligned.
            const uint32_t iWord = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            ASSERT_EQ(pTable[i], iWord) << "table starting " << std::hex << pTable[0] << " word " << std::dec << i;
        }
    }
}

TEST(VxHash, ShortInputsFollowThePatternsLastPositions)
{
    // A zero word leaves the table entry unchanged under the exclusive or, so the expected values
    // show directly which table and index each position uses.
    const uint32_t aZeros[2] = {0, 0};
    struct Case
    {
        uint32_t iHash;
        uint32_t iExpected;
    };
    // HashWords and HashBytes align a short input with the end of their pattern, so the last
    // element always meets S3 and the one before it S2. HashString instead starts at the front
    // with S1 and goes round the four tables, which is why the fifth character of "ABCDE" meets S1
    // again.
    const Case aCases[] = {
        {vx::HashWords(aZeros, 0), 0},
        {vx::HashWords(aZeros, 1), vx::S3[0]},
        {vx::HashWords(aZeros, 2), vx::S3[1] - vx::S2[0]},
        {vx::HashBytes("A", 1), vx::S3[0x41]},
        {vx::HashBytes("AB", 2), vx::S3[0x42] - vx::S2[0x41]},
        {vx::HashString(""), 0},
        {vx::HashString("A"), vx::S1[65]},
        {vx::HashString("AB"), vx::S1[65] + vx::S2[66]},
        {vx::HashString("ABC"), (vx::S1[65] + vx::S2[66]) - vx::S3[67]},
        {vx::HashString("ABCDE"), (((vx::S1[65] + vx::S2[66]) - vx::S3[67]) ^ vx::S4[68]) ^ vx::S1[69]},
    };
    for (size_t i = 0; i < std::size(aCases); ++i)
        EXPECT_EQ(aCases[i].iHash, aCases[i].iExpected) << "case " << i;
    // The cases above take their expected values from the same tables as the functions, so fixed
    // results are checked too. With two zero words, S3[1] - S2[0] is 0x25FA5D9F - 0x1F201094 =
    // 0x06DA4D0B, modulo 2^32.
    EXPECT_EQ(vx::HashWords(aZeros, 1), 0x8DEFC240u);
    EXPECT_EQ(vx::HashWords(aZeros, 2), 0x06DA4D0Bu);
    EXPECT_EQ(vx::HashBytes("A", 1), 0x1651192Eu);
    EXPECT_EQ(vx::HashBytes("AB", 2), 0x8A3915E0u);
    EXPECT_EQ(vx::HashString("A"), 0x0C6E4F38u);
    EXPECT_EQ(vx::HashString("AB"), 0x00DDBF36u);
}

// A word-by-word model of the 16-position pattern for whole blocks.
uint32_t HashWordsModelForTest(const std::vector<uint32_t> &aWords)
{
    // Each group of four starts one table further on than the group before: S1, S2, S3, S4, then
    // S2, S3, S4, S1, and so on.
    const uint32_t *aTables[16] = {vx::S1, vx::S2, vx::S3, vx::S4, vx::S2, vx::S3, vx::S4, vx::S1,
                                   vx::S3, vx::S4, vx::S1, vx::S2, vx::S4, vx::S1, vx::S2, vx::S3};
    uint32_t h = 0;
    // Words after the last whole block are ignored, so the model agrees with HashWords only when
    // the count is a multiple of 16.
    for (size_t iBlock = 0; iBlock + 16 <= aWords.size(); iBlock += 16)
    {
        uint32_t w[16];
        for (size_t p = 0; p < 16; ++p)
            w[p] = aTables[p][(iBlock + p) & 0xFF] ^ aWords[iBlock + p];
        h ^= ((w[0] ^ w[1]) - w[2]) + w[3];
        h ^= ((w[4] - w[5]) + w[6]) ^ w[7];
        h ^= ((w[8] + w[9]) ^ w[10]) - w[11];
        h ^= ((w[12] ^ w[13]) - w[14]) + w[15];
    }
    return h;
}

TEST(VxHash, LongInputsTakeWholeBlocksThenAShortOne)
{
    std::vector<uint32_t> aWords(17 * 16 + 1);
    // The odd multiplier keeps the words distinct modulo 2^32, so exchanged or skipped words are
    // likely to change the hash.
    for (size_t i = 0; i < aWords.size(); ++i)
        aWords[i] = uint32_t(i * 2654435761u);
    // 17 words: a block of 16, then the last word alone at position 15 with u = 0.
    EXPECT_EQ(vx::HashWords(aWords.data(), 17), vx::HashWords(aWords.data(), 16) ^ (vx::S3[16] ^ aWords[16]));
    // Whole blocks past 256 words: the tables are indexed by the word's own index modulo 256.
    const std::vector<uint32_t> aWhole(aWords.begin(), aWords.begin() + 17 * 16);
    // Of the 17 blocks only the last, words 256 to 271, wraps round to table indices 0 to 15.
    EXPECT_EQ(vx::HashWords(aWhole.data(), aWhole.size()), HashWordsModelForTest(aWhole));

    const char *pText = "The quick brown fox jumps over the lazy dog";
    const size_t iLength = std::strlen(pText);
    EXPECT_EQ(vx::HashBytes(pText, pText + iLength), vx::HashBytes(pText, iLength));
    // 15 bytes then one: the 16th byte stands alone at position 14.
    EXPECT_EQ(vx::HashBytes(pText, 16),
              vx::HashBytes(pText, 15) ^ vx::S3[static_cast<unsigned char>(pText[15])]);

    const char16_t aChars[] = u"wide characters, 2 bytes each";
    // The terminating zero is left out: 29 characters, hashed as 58 bytes.
    const size_t iChars = std::size(aChars) - 1;
    EXPECT_EQ(vx::HashWideChars(aChars, iChars), vx::HashBytes(aChars, iChars * 2));
    EXPECT_NE(vx::HashString("abcd"), vx::HashString("abce"));
}

} // namespace
