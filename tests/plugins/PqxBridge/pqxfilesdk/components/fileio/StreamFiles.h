/*
 * Tests build paths in a StreamFolder, write bytes or records there, and read them back or pass
 * them to a Python script whose output lines serve as the expected values. The folder object has
 * to outlive each use of its paths, since its destructor deletes the content.
 */
#pragma once
// Temporary files, whole-file reads and the Python oracles for the stream tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A fresh folder below the temporary folder, removed with everything in it at the end.
class StreamFolder
{
public:
    StreamFolder()
    {
        const char *lRoot = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X characters in
        // place, hence the writable buffer; if it fails, mPath stays empty and the destructor
        // removes nothing.
        std::string lPattern = std::string(lRoot && *lRoot ? lRoot : "/tmp") + "/pqxstreamXXXXXX";
        if (mkdtemp(lPattern.data()))
            mPath = lPattern;
    }
    ~StreamFolder()
    {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code lIgnored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, lIgnored);
    }
    StreamFolder(const StreamFolder &) = delete;
    StreamFolder &operator=(const StreamFolder &) = delete;

    std::string File(const std::string &pName) const { return mPath + "/" + pName; }

private:
    std::string mPath;
};

inline std::vector<unsigned char> ReadFileBytes(const std::string &pPath)
{
    std::ifstream lIn(pPath, std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    return {std::istreambuf_iterator<char>(lIn), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string &pPath, const std::vector<unsigned char> &pBytes)
{
    std::ofstream lOut(pPath, std::ios::binary | std::ios::trunc);
    lOut.write(reinterpret_cast<const char *>(pBytes.data()), static_cast<std::streamsize>(pBytes.size()));
}

inline std::vector<unsigned char> RandomBytes(std::mt19937 &pRandom, size_t pSize)
{
    std::vector<unsigned char> lBytes(pSize);
    // One draw per byte, so a generator with the same seed gives the same bytes again.
    for (auto &lByte : lBytes)
        lByte = static_cast<unsigned char>(pRandom() & 0xFF);
    return lBytes;
}

/// Runs the oracle script with a command over an input file of length-prefixed records (4
/// bytes, big-endian) and gives its output lines.
inline std::vector<std::string> RunStreamOracle(const std::string &pCommand, const std::string &pRecordFile)
{
    const std::string lLine = "python3 '" PQX_STREAM_ORACLES "' " + pCommand + " '" + pRecordFile + "'";
    std::vector<std::string> lLines;
    FILE *lPipe = popen(lLine.c_str(), "r");
    if (!lPipe)
        return lLines;
    std::string lCurrent;
    for (int lChar = std::fgetc(lPipe); lChar != EOF; lChar = std::fgetc(lPipe)) {
        // A line counts once its newline arrives; trailing text without one is dropped.
        if (lChar == '\n') {
            lLines.push_back(lCurrent);
            lCurrent.clear();
        } else {
            lCurrent += static_cast<char>(lChar);
        }
    }
    // A non-zero exit status fails the test, but the lines read so far are still returned.
    EXPECT_EQ(pclose(lPipe), 0) << lLine;
    return lLines;
}

inline void WriteRecords(const std::string &pPath, const std::vector<std::vector<unsigned char>> &pRecords)
{
    std::vector<unsigned char> lAll;
    for (const auto &lRecord : pRecords) {
        const uint32_t lSize = static_cast<uint32_t>(lRecord.size());
        // The highest byte goes first: a record of 258 bytes starts with 00 00 01 02, and an empty
        // one is four zero bytes.
        for (int lShift = 24; lShift >= 0; lShift -= 8)
            lAll.push_back(static_cast<unsigned char>(lSize >> lShift));
        lAll.insert(lAll.end(), lRecord.begin(), lRecord.end());
    }
    WriteFileBytes(pPath, lAll);
}

} // namespace pqxsdk_2012_0::test
