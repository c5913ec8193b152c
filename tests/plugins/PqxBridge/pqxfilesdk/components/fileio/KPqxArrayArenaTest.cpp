#include "fileio/KPqxArrayArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0::test {
namespace {

TEST(PqxArrayArena, RoomIsAlignedSeparateAndOnlyTheLastGoesBack)
{
    KPqxArrayArena lArena;
    unsigned char *lFirst = lArena.Take(100);
    unsigned char *lSecond = lArena.Take(1000);
    ASSERT_TRUE(lFirst && lSecond);
    for (const unsigned char *lRoom : {lFirst, lSecond})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lRoom) % KPqxArrayArena::kAlignment, 0u);
    std::memset(lFirst, 1, 100);
    std::memset(lSecond, 2, 1000);
    EXPECT_TRUE(lSecond >= lFirst + 100 || lSecond + 1000 <= lFirst);

    // Room other than the last stays taken; the last is taken again by the next request.
    lArena.GiveBack(lFirst);
    lArena.GiveBack(nullptr);
    unsigned char *lThird = lArena.Take(10);
    EXPECT_NE(lThird, lFirst);
    lArena.GiveBack(lThird);
    EXPECT_EQ(lArena.Take(10), lThird);
    EXPECT_EQ(lFirst[99], 1);

    // A chunk made for one large room alone goes back with it.
    const size_t lReserved = lArena.GetReserved();
    unsigned char *lLarge = lArena.Take(size_t(8) << 20);
    ASSERT_TRUE(lLarge);
    EXPECT_GT(lArena.GetReserved(), lReserved + (size_t(8) << 20) - 1);
    lArena.GiveBack(lLarge);
    EXPECT_EQ(lArena.GetReserved(), lReserved);
    EXPECT_EQ(lSecond[999], 2);
    EXPECT_EQ(lArena.Take(SIZE_MAX - 10), nullptr);
}

} // namespace
} // namespace pqxsdk_2012_0::test
