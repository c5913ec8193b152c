// The CRC stream as a whole-file guard: the trailer written on close, its check on reading,
// against zlib's CRC-32 (the mirror image of this one) and Python's, and the failures of close.
#include "fileio/KPqxCrcStream.h"
#include "StreamFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// The bytes written through a CRC stream into a memory file, after its close.
std::vector<unsigned char> ChecksummedBytes(const std::vector<unsigned char> &pContent, bool *outClosed = nullptr)
{
    KPqxStream lPlain;
    EXPECT_TRUE(lPlain.OpenMemory(nullptr, 0, true));
    KPqxCrcStream lCrc(0, &lPlain, eKPqxStreamWriting, false);
    if (!pContent.empty()) {
        EXPECT_EQ(lCrc.Write(pContent.data(), pContent.size()), pContent.size());
    }
    const bool lClosed = lCrc.Close();
    if (outClosed)
        *outClosed = lClosed;
    EXPECT_EQ(lCrc.GetMode(), eKPqxStreamClosed);
    size_t lSize = 0;
    const auto *lData = static_cast<const unsigned char *>(lPlain.GetMemory(lSize));
    return lData ? std::vector<unsigned char>(lData, lData + lSize) : std::vector<unsigned char>();
}

/// A CRC stream for reading over a memory copy of the bytes, as the container layers it.
struct ChecksummedReader
{
    explicit ChecksummedReader(std::vector<unsigned char> pBytes) : mBytes(std::move(pBytes))
    {
        mPlain.OpenMemory(mBytes.empty() ? nullptr : mBytes.data(), mBytes.size(), false);
    }
    std::vector<unsigned char> mBytes;
    KPqxStream mPlain;
    KPqxCrcStream mCrc{0, &mPlain, eKPqxStreamReading, false};
};

unsigned char MirrorByteBitsForCrc(unsigned char pByte)
{
    unsigned char lOut = 0;
    for (int i = 0; i < 8; ++i)
        lOut = static_cast<unsigned char>(lOut | (((pByte >> i) & 1) << (7 - i)));
    return lOut;
}

uint32_t MirrorWordBitsForCrc(uint32_t pValue)
{
    uint32_t lOut = 0;
    for (int i = 0; i < 32; ++i)
        lOut |= ((pValue >> i) & 1u) << (31 - i);
    return lOut;
}

/// This stream's CRC through zlib's: zlib reflects every byte and the result, so the same
/// polynomial over mirrored bytes, mirrored back, gives the unreflected CRC.
uint32_t MirroredZlibCrc(const std::vector<unsigned char> &pContent)
{
    std::vector<unsigned char> lMirrored(pContent.size());
    for (size_t i = 0; i < pContent.size(); ++i)
        lMirrored[i] = MirrorByteBitsForCrc(pContent[i]);
    return MirrorWordBitsForCrc(static_cast<uint32_t>(crc32_z(0, lMirrored.data(), lMirrored.size())));
}

uint32_t CrcTrailerValue(const std::vector<unsigned char> &pBytes)
{
    const size_t n = pBytes.size();
    return (uint32_t(pBytes[n - 4]) << 24) | (uint32_t(pBytes[n - 3]) << 16) | (uint32_t(pBytes[n - 2]) << 8) | pBytes[n - 1];
}

/// An inner stream of zeros of any size that counts what it delivers and what it is asked to
/// write; it can refuse writes.
class CountingZeroStream : public KPqxStream
{
public:
    explicit CountingZeroStream(int64_t pSize, bool pRefuseWrites = false) : mSize(pSize), mRefuseWrites(pRefuseWrites) {}

    size_t Read(void *pData, size_t pSize) const override
    {
        const int64_t lLeft = mSize - mPosition;
        const size_t lGiven = lLeft < static_cast<int64_t>(pSize) ? static_cast<size_t>(lLeft) : pSize;
        std::memset(pData, 0, lGiven);
        mPosition += static_cast<int64_t>(lGiven);
        mBytesRead += static_cast<int64_t>(lGiven);
        return lGiven;
    }
    size_t Write(const void *, size_t pSize) override
    {
        mBytesOffered += static_cast<int64_t>(pSize);
        if (mRefuseWrites)
            return 0;
        mPosition += static_cast<int64_t>(pSize);
        mSize = std::max(mSize, mPosition);
        return pSize;
    }
    int Seek(int pOrigin, int64_t pOffset) override
    {
        mPosition = (pOrigin == eKPqxSeekEnd ? mSize : pOrigin == eKPqxSeekCurrent ? mPosition : 0) + pOffset;
        return 0;
    }
    int64_t Tell() const override { return mPosition; }
    int SetPosition(int64_t pPosition) override
    {
        mPosition = pPosition;
        return 0;
    }
    bool Close() override
    {
        ++mCloses;
        return true;
    }

    int64_t mSize;
    bool mRefuseWrites;
    mutable int64_t mPosition = 0;
    mutable int64_t mBytesRead = 0;
    int64_t mBytesOffered = 0;
    int mCloses = 0;
};

} // namespace

TEST(PqxChecksummedStream, CheckValueAndEmptyContent)
{
    const std::vector<unsigned char> lDigits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    std::vector<unsigned char> lExpected = lDigits;
    lExpected.insert(lExpected.end(), {0xFC, 0x89, 0x19, 0x18});
    bool lClosed = false;
    EXPECT_EQ(ChecksummedBytes(lDigits, &lClosed), lExpected);
    EXPECT_TRUE(lClosed);
    ChecksummedReader lDigitsReader(lDigits);
    EXPECT_EQ(lDigitsReader.mCrc.Checksum(), 0x0376E6E7u);

    // The register of nothing is 0xFFFFFFFF; its inversion is four zero bytes.
    const std::vector<unsigned char> lEmpty = ChecksummedBytes({});
    EXPECT_EQ(lEmpty, std::vector<unsigned char>(4, 0));
    ChecksummedReader lEmptyReader(lEmpty);
    EXPECT_TRUE(lEmptyReader.mCrc.Verify());
}

TEST(PqxChecksummedStream, TrailerIsZlibsCrcMirroredAndPythonsAgrees)
{
    test::StreamFolder lFolder;
    std::mt19937 lRandom(417);
    std::vector<std::vector<unsigned char>> lContents;
    for (int i = 0; i < 1000; ++i)
        lContents.push_back(test::RandomBytes(lRandom, lRandom() % 100'001));
    const std::string lRecords = lFolder.File("records");
    test::WriteRecords(lRecords, lContents);
    const auto lPython = test::RunStreamOracle("mirrored-zlib", lRecords);
    ASSERT_EQ(lPython.size(), lContents.size());
    for (size_t i = 0; i < lContents.size(); ++i) {
        const std::vector<unsigned char> lBytes = ChecksummedBytes(lContents[i]);
        ASSERT_EQ(lBytes.size(), lContents[i].size() + 4);
        const uint32_t lTrailer = CrcTrailerValue(lBytes);
        ASSERT_EQ(lTrailer, MirroredZlibCrc(lContents[i])) << "content " << i << " of " << lContents[i].size() << " bytes";
        char lHex[9];
        std::snprintf(lHex, sizeof lHex, "%08x", lTrailer);
        ASSERT_EQ(lPython[i], lHex) << i;
    }
}

TEST(PqxChecksummedStream, VerifyFindsEveryChangedByteAndKeepsThePosition)
{
    std::mt19937 lRandom(4170);
    const std::vector<unsigned char> lBytes = ChecksummedBytes(test::RandomBytes(lRandom, 1024));
    ASSERT_EQ(lBytes.size(), 1028u);
    {
        ChecksummedReader lReader(lBytes);
        EXPECT_EQ(lReader.mCrc.SetPosition(100), 0);
        EXPECT_TRUE(lReader.mCrc.Verify());
        EXPECT_EQ(lReader.mCrc.Tell(), 100);
        lReader.mCrc.Checksum();
        EXPECT_EQ(lReader.mCrc.Tell(), 100);
    }
    // Every position, the trailer's included, with a change of one bit and of all bits.
    for (size_t lAt = 0; lAt < lBytes.size(); ++lAt) {
        for (unsigned char lMask : {static_cast<unsigned char>(1u << (lAt % 8)), static_cast<unsigned char>(0xFF)}) {
            std::vector<unsigned char> lBad = lBytes;
            lBad[lAt] ^= lMask;
            ChecksummedReader lReader(lBad);
            lReader.mCrc.SetPosition(7);
            ASSERT_FALSE(lReader.mCrc.Verify()) << "byte " << lAt;
            // A refused file stays open and reads as before.
            ASSERT_EQ(lReader.mCrc.GetMode(), eKPqxStreamReading);
            ASSERT_EQ(lReader.mCrc.Tell(), 7);
            unsigned char lByte = 0;
            ASSERT_EQ(lReader.mCrc.Read(&lByte, 1), 1u);
            ASSERT_EQ(lByte, lBad[7]);
        }
    }
    // Too short to hold a trailer, whatever the bytes: even the residue's own four bytes' prefixes.
    for (size_t lSize = 0; lSize < 4; ++lSize) {
        ChecksummedReader lReader(std::vector<unsigned char>(lBytes.begin(), lBytes.begin() + lSize));
        EXPECT_FALSE(lReader.mCrc.Verify()) << lSize;
    }
    // Writing: false, and nothing is read.
    CountingZeroStream lInner(1000);
    KPqxCrcStream lWriter(0, &lInner, eKPqxStreamWriting, false);
    EXPECT_FALSE(lWriter.Verify());
    EXPECT_EQ(lInner.mBytesRead, 0);
    EXPECT_EQ(lInner.mPosition, 0);
}

TEST(PqxChecksummedStream, ChecksumFoldsContentBeyondFourGigabytes)
{
    const int64_t lSize = (int64_t(1) << 32) + 7;
    CountingZeroStream lInner(lSize);
    KPqxCrcStream lCrc(0, &lInner, eKPqxStreamReading, false);
    lInner.mPosition = 12;
    const uint32_t lRegister = lCrc.Checksum();
    EXPECT_EQ(lInner.mBytesRead, lSize);
    EXPECT_EQ(lInner.mPosition, 12);
    // zlib's CRC of zeros (mirrored zeros are zeros), combined up to the size without reading.
    std::vector<unsigned char> lZeros(1 << 20, 0);
    uLong lZlib = crc32_z(0, lZeros.data(), lZeros.size());
    z_off64_t lDone = z_off64_t(lZeros.size());
    while (lDone * 2 <= lSize) {
        lZlib = crc32_combine64(lZlib, lZlib, lDone);
        lDone *= 2;
    }
    const uLong lTail = crc32_z(0, lZeros.data(), size_t(lSize - lDone));
    lZlib = crc32_combine64(lZlib, lTail, lSize - lDone);
    EXPECT_EQ(~lRegister, MirrorWordBitsForCrc(static_cast<uint32_t>(lZlib)));
}

TEST(PqxChecksummedStream, CloseReportsATrailerThatWasNotWritten)
{
    // An inner stream that refuses writes: the close fails, yet the inner stream is closed.
    {
        CountingZeroStream lInner(10, true);
        KPqxCrcStream lCrc(0, &lInner, eKPqxStreamWriting, false);
        EXPECT_FALSE(lCrc.Close());
        EXPECT_EQ(lInner.mBytesOffered, 4);
        EXPECT_EQ(lInner.mCloses, 1);
        EXPECT_EQ(lCrc.GetMode(), eKPqxStreamClosed);
        // Closed: only the plain close runs again, and it writes nothing.
        EXPECT_TRUE(lCrc.Close());
        EXPECT_EQ(lInner.mBytesOffered, 4);
        EXPECT_EQ(lInner.mCloses, 2);
    }
    // A file opened for writing only cannot be read back for its CRC: its trailer would be wrong.
    {
        test::StreamFolder lFolder;
        const std::string lPath = lFolder.File("write-only");
        KPqxCrcStream lCrc(0, nullptr, eKPqxStreamClosed, true);
        ASSERT_TRUE(lCrc.Open(lPath.c_str(), "wb"));
        EXPECT_EQ(lCrc.Write("content", 7), 7u);
        EXPECT_FALSE(lCrc.Close());
        EXPECT_EQ(lCrc.GetMode(), eKPqxStreamClosed);
    }
    // A full device takes the bytes into the file's buffer and refuses them when they are flushed.
    {
        KPqxCrcStream lCrc(0, nullptr, eKPqxStreamClosed, true);
        if (!lCrc.Open("/dev/full", "wb"))
            GTEST_SKIP() << "/dev/full cannot be opened here";
        EXPECT_EQ(lCrc.Write("content", 7), 7u);
        EXPECT_FALSE(lCrc.Close());
        EXPECT_EQ(lCrc.GetMode(), eKPqxStreamClosed);
    }
}

TEST(PqxChecksummedStream, CloseWhileReadingWritesNothing)
{
    CountingZeroStream lInner(10);
    KPqxCrcStream lCrc(0, &lInner, eKPqxStreamReading, false);
    EXPECT_TRUE(lCrc.Close());
    EXPECT_EQ(lInner.mBytesOffered, 0);
    EXPECT_EQ(lInner.mBytesRead, 0);
    EXPECT_EQ(lInner.mCloses, 1);
}
