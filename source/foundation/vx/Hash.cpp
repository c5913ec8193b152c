// The hashes walk their input in blocks with a fixed pattern of tables and steps per position:
// four positions make a group that folds into h, and u restarts at 0 with every block.
#include "vx/Hash.h"

#include "vx/HashTables.h"

namespace vx {
namespace {

// Words: 16 positions; the table of position p is the word's own index modulo 256 into it.
constexpr const uint32_t *c_aWordTables[16] = {S1, S2, S3, S4, S2, S3, S4, S1, S3, S4, S1, S2, S4, S1, S2, S3};
// Bytes: 15 positions, the table indexed by the byte's value.
constexpr const uint32_t *c_aByteTables[15] = {S2, S3, S4, S2, S3, S4, S1, S3, S4, S1, S2, S4, S1, S2, S3};

// Step codes: what position p does with w. The last step of each group folds into h.
enum HashStep : uint8_t
{
    hsSet,       // u = w
    hsXor,       // u = u XOR w
    hsSub,       // u = u - w
    hsAdd,       // u = u + w
    hsFoldAdd,   // h = h XOR (u + w)
    hsFoldXor,   // h = h XOR (u XOR w)
    hsFoldSub    // h = h XOR (u - w)
};

constexpr HashStep c_aWordSteps[16] = {hsSet, hsXor, hsSub, hsFoldAdd, hsSet, hsSub, hsAdd, hsFoldXor,
                                       hsSet, hsAdd, hsXor, hsFoldSub, hsSet, hsXor, hsSub, hsFoldAdd};
constexpr HashStep c_aByteSteps[15] = {hsSet, hsXor, hsFoldAdd, hsSet, hsSub, hsAdd, hsFoldXor, hsSet,
                                       hsAdd, hsXor, hsFoldSub, hsSet, hsXor, hsSub, hsFoldAdd};

inline void ApplyHashStep(HashStep eStep, uint32_t w, uint32_t &u, uint32_t &h)
{
    switch (eStep)
    {
    case hsSet: u = w; break;
    case hsXor: u ^= w; break;
    case hsSub: u -= w; break;
    case hsAdd: u += w; break;
    case hsFoldAdd: h ^= u + w; break;
    case hsFoldXor: h ^= u ^ w; break;
    case hsFoldSub: h ^= u - w; break;
    }
}

// Walks the input in blocks of the pattern's length; a final short block takes the last
// positions. w(p, j) is the table value of input index j at position p.
template<size_t c_iPattern, typename TableValue>
uint32_t HashBlocks(size_t iCount, const HashStep (&aSteps)[c_iPattern], TableValue w)
{
    uint32_t h = 0;
    size_t j = 0;
    while (j < iCount)
    {
        const size_t iBlock = iCount - j < c_iPattern ? iCount - j : c_iPattern;
        uint32_t u = 0;
        for (size_t p = c_iPattern - iBlock; p < c_iPattern; ++p, ++j)
            ApplyHashStep(aSteps[p], w(p, j), u, h);
    }
    return h;
}

} // namespace

uint32_t HashWords(const uint32_t *pWords, size_t iCount)
{
    return HashBlocks<16>(iCount, c_aWordSteps, [&](size_t p, size_t j) { return c_aWordTables[p][j & 0xFF] ^ pWords[j]; });
}

uint32_t HashBytes(const void *pBytes, size_t iCount)
{
    const unsigned char *pByte = static_cast<const unsigned char *>(pBytes);
    return HashBlocks<15>(iCount, c_aByteSteps, [&](size_t p, size_t j) { return c_aByteTables[p][pByte[j]]; });
}

uint32_t HashBytes(const void *pFirst, const void *pLast)
{
    return HashBytes(pFirst, size_t(static_cast<const unsigned char *>(pLast) - static_cast<const unsigned char *>(pFirst)));
}

uint32_t HashWideChars(const char16_t *pChars, size_t iCount)
{
    return HashBytes(pChars, iCount * sizeof(char16_t));
}

uint32_t HashString(const char *pText)
{
    const unsigned char *pByte = reinterpret_cast<const unsigned char *>(pText);
    uint32_t h = 0;
    while (pByte[0])
    {
        uint32_t u = S1[pByte[0]];
        if (pByte[1])
        {
            u += S2[pByte[1]];
            if (pByte[2])
            {
                u -= S3[pByte[2]];
                if (pByte[3])
                    u ^= S4[pByte[3]];
            }
        }
        h ^= u;
        if (!pByte[1] || !pByte[2] || !pByte[3])
            break;
        pByte += 4;
    }
    return h;
}

} // namespace vx
