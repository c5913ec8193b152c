/*
 * Checks the stream that appends a 32-bit CRC when writing ends and verifies it when reading.
 * Files are written, read back through CrcReader, and compared with known values, with the stored
 * bytes and with the answers of an outside oracle. Computing or checking covers the file from its
 * start wherever the stream stands, and puts the position back afterwards.
 */
#include "fileio/KPqxCrcStream.h"
#include "StreamFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::ReadFileBytes;
using pqxsdk_2012_0::test::StreamFolder;
using pqxsdk_2012_0::test::WriteFileBytes;

namespace {

/// A CRC stream for reading over a plain stream of the file, as the container layers it.
struct CrcReader
{
    explicit CrcReader(const std::string &pPath)
    {
        // Runs after both members are built, so mCrc is already layered over mPlain when the file
        // is opened.
        mPlain.Open(pPath.c_str(), "rb");
    }
    KPqxStream mPlain;
    // Holds the address of mPlain, which must therefore be declared first: it is then built before
    // mCrc and destroyed after it. The false leaves mPlain to this struct.
    KPqxCrcStream mCrc{0, &mPlain, eKPqxStreamReading, false};
};

} // namespace

TEST(PqxCrcStream, TableAndCheckValue)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("check");
    WriteFileBytes(lPath, {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    CrcReader lReader(lPath);
    EXPECT_EQ(lReader.mCrc.TableEntry(0), 0u);
    // In a table for a CRC that takes the high bit first, entry 1 is the CRC-32 polynomial itself.
    EXPECT_EQ(lReader.mCrc.TableEntry(1), 0x04C11DB7u);
    lReader.mCrc.SetPosition(3);
    // The result is the CRC before the final inversion. Inverted, it is the value that Close
    // stores.
    EXPECT_EQ(lReader.mCrc.ComputeCrc(), 0x0376E6E7u);
    EXPECT_EQ(~lReader.mCrc.ComputeCrc(), 0xFC891918u);
    EXPECT_EQ(lReader.mCrc.Tell(), 3);
    // The file ends in plain digits, so "6789" is taken for the stored CRC and does not match that
    // of "12345".
    EXPECT_FALSE(lReader.mCrc.CheckCrc());
}

TEST(PqxCrcStream, CloseAppendsTheCrcThatCheckCrcAccepts)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("written");
    {
        KPqxCrcStream lStream(0, nullptr, eKPqxStreamClosed, true);
        ASSERT_TRUE(lStream.Open(lPath.c_str(), "w+b"));
        EXPECT_EQ(lStream.Write("12345", 5), 5u);
        EXPECT_EQ(lStream.Printf("%d", 6789), 4);
        // While writing there is nothing to check.
        EXPECT_FALSE(lStream.CheckCrc());
        EXPECT_TRUE(lStream.Close());
    }
    auto lBytes = ReadFileBytes(lPath);
    // Nine digits, five from Write and four from Printf, and the four bytes of the CRC, stored
    // high byte first.
    ASSERT_EQ(lBytes.size(), 13u);
    EXPECT_EQ(std::vector<unsigned char>(lBytes.end() - 4, lBytes.end()),
              (std::vector<unsigned char>{0xFC, 0x89, 0x19, 0x18}));
    {
        CrcReader lReader(lPath);
        lReader.mCrc.SetPosition(5);
        EXPECT_TRUE(lReader.mCrc.CheckCrc());
        EXPECT_EQ(lReader.mCrc.Tell(), 5);
    }
    // Changes one bit in the first data byte, in the last data byte and in the last CRC byte; each
    // must be noticed.
    for (size_t lFlip : {size_t(0), size_t(8), size_t(12)}) {
        auto lBad = lBytes;
        lBad[lFlip] ^= 0x20;
        WriteFileBytes(lPath, lBad);
        CrcReader lReader(lPath);
        EXPECT_FALSE(lReader.mCrc.CheckCrc()) << lFlip;
    }
    // Files too short to hold a CRC fail, whatever their bytes; so does a closed stream.
    for (size_t lSize = 0; lSize < 4; ++lSize) {
        WriteFileBytes(lPath, std::vector<unsigned char>(lBytes.begin(), lBytes.begin() + lSize));
        CrcReader lReader(lPath);
        EXPECT_FALSE(lReader.mCrc.CheckCrc()) << lSize;
    }
    KPqxCrcStream lClosed(0, nullptr, eKPqxStreamClosed, true);
    EXPECT_FALSE(lClosed.CheckCrc());
    EXPECT_TRUE(lClosed.Close());
}

TEST(PqxCrcStream, AgreesWithPythonOnRandomFiles)
{
    StreamFolder lFolder;
    std::mt19937 lRandom(40);
    std::vector<std::vector<unsigned char>> lFiles;
    for (int i = 0; i < 1000; ++i)
        lFiles.push_back(pqxsdk_2012_0::test::RandomBytes(lRandom, lRandom() % 3000));
    const std::string lRecords = lFolder.File("records");
    pqxsdk_2012_0::test::WriteRecords(lRecords, lFiles);
    const auto lExpected = pqxsdk_2012_0::test::RunStreamOracle("crc", lRecords);
    // The answers are matched to the files by index, so a different count has to stop the test
    // before the loop.
    ASSERT_EQ(lExpected.size(), lFiles.size());
    const std::string lPath = lFolder.File("one");
    for (size_t i = 0; i < lFiles.size(); ++i) {
        WriteFileBytes(lPath, lFiles[i]);
        CrcReader lReader(lPath);
        // Room for eight digits and the terminator. Leading zeros are kept because the comparison
        // is between texts.
        char lHex[9];
        std::snprintf(lHex, sizeof lHex, "%08x", lReader.mCrc.ComputeCrc());
        ASSERT_EQ(lExpected[i], lHex) << i;
    }
}
