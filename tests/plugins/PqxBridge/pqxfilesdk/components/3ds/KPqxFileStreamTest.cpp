/*
 * Checks a file stream on real files: positions and byte counts while open, and the neutral
 * answers while closed or after a failed open. Seek takes the origin first, then the offset.
 */
#include "../fileio/StreamFiles.h"

#include "system/KPqxFileStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

TEST(PqxFileStream, ReadsWritesAndSeeksFromEachOrigin)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("stream.bin");
    {
        KPqxFileStream lStream;
        ASSERT_TRUE(lStream.Open(lPath.c_str(), "wb"));
        EXPECT_EQ(lStream.Write("abcdefgh", 8), 8u);
        EXPECT_EQ(lStream.Tell(), 8);
        EXPECT_TRUE(lStream.Close());
    }
    EXPECT_EQ(ReadFileBytes(lPath), (std::vector<unsigned char>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));

    KPqxFileStream lStream;
    ASSERT_TRUE(lStream.Open(lPath.c_str(), "rb"));
    EXPECT_TRUE(lStream.IsOpen());
    char lBytes[4] = {};
    // Origin 0 counts from the start: offset 2 skips "ab".
    lStream.Seek(0, 2);
    EXPECT_EQ(lStream.Read(lBytes, 2), 2u);
    EXPECT_EQ(std::string(lBytes, 2), "cd");
    // Origin 1 counts from the current position: the read ended at 4, and 4 + 1 = 5.
    lStream.Seek(1, 1);
    EXPECT_EQ(lStream.Tell(), 5);
    // Origin 2 counts from the end: 8 - 2 = 6, which leaves "gh".
    lStream.Seek(2, -2);
    EXPECT_EQ(lStream.Read(lBytes, 4), 2u) << "only two bytes are left";
    EXPECT_EQ(std::string(lBytes, 2), "gh");
    EXPECT_TRUE(lStream.Close());
    EXPECT_FALSE(lStream.IsOpen());
}

TEST(PqxFileStream, ClosedStreamAnswersNothing)
{
    KPqxFileStream lStream;
    char lByte = 'x';
    EXPECT_FALSE(lStream.IsOpen());
    EXPECT_EQ(lStream.Read(&lByte, 1), 0u);
    EXPECT_EQ(lStream.Write(&lByte, 1), 0u);
    lStream.Seek(0, 4);
    EXPECT_EQ(lStream.Tell(), 0);
    // Closing a stream that was not opened counts as success.
    EXPECT_TRUE(lStream.Close());
    EXPECT_FALSE(lStream.Open("/nonexistent-folder/x.bin", "rb"));
    EXPECT_EQ(lStream.Tell(), 0);
}

} // namespace
} // namespace pqxsdk_2012_0::test
