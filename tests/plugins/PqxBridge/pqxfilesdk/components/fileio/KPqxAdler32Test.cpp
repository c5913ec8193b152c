#include "fileio/KPqxAdler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

TEST(PqxAdler32, MatchesZlibForEveryLengthOffsetAndStart)
{
    // Lengths around the 16-byte pieces and the 5552-byte reductions, bytes of 255 (the largest
    // sums) and random ones, unaligned starts, and checksums continued from earlier ones.
    std::mt19937 lRandom(5);
    std::vector<unsigned char> lBytes(3 * 5552 + 64);
    for (int lFill = 0; lFill < 2; ++lFill) {
        for (unsigned char &lByte : lBytes)
            lByte = lFill == 0 ? 255 : static_cast<unsigned char>(lRandom());
        for (size_t lSize : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(100), size_t(5551),
                             size_t(5552), size_t(5553), size_t(5552 + 16), size_t(3 * 5552 + 7)}) {
            for (size_t lOffset : {size_t(0), size_t(3)}) {
                for (uint32_t lStart : {1u, 0xFFF0FFF0u, 0x12345678u}) {
                    const unsigned char *lData = lBytes.data() + lOffset;
                    EXPECT_EQ(KPqxAdler32(lStart, lData, lSize), uint32_t(adler32(lStart, lData, uInt(lSize))))
                        << lFill << " " << lSize << " " << lOffset << " " << lStart;
                }
            }
        }
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
