#pragma once
// Helpers of the container file tests: a fixed clock, hand-built file starts and footers, and
// the independent listing of a binary file (tests/tools/pqx_listing.py).
#include "StreamFiles.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

inline void PqxFixedClock(KPqxFileTimeStamp &outNow)
{
    outNow = {2026, 12, 31, 15, 4, 5, 678};
}

/// Makes the folder the temporary folder while it lives.
class PqxTempFolderScope
{
public:
    explicit PqxTempFolderScope(const std::string &pFolder)
    {
        const char *lOld = std::getenv("TMPDIR");
        mHadOld = lOld != nullptr;
        mOld = lOld ? lOld : "";
        setenv("TMPDIR", pFolder.c_str(), 1);
    }
    ~PqxTempFolderScope()
    {
        if (mHadOld)
            setenv("TMPDIR", mOld.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    PqxTempFolderScope(const PqxTempFolderScope &) = delete;
    PqxTempFolderScope &operator=(const PqxTempFolderScope &) = delete;

private:
    std::string mOld;
    bool mHadOld = false;
};

/// Fixes the clock of file creation while it lives.
class PqxFixedClockScope
{
public:
    PqxFixedClockScope() { KPqxFile::SetClock(PqxFixedClock); }
    ~PqxFixedClockScope() { KPqxFile::SetClock(nullptr); }
};

inline void PqxAppend32(std::vector<unsigned char> &pBytes, uint32_t pValue, bool pBigEndian = false)
{
    for (int i = 0; i < 4; ++i)
        pBytes.push_back(static_cast<unsigned char>(pValue >> (pBigEndian ? 24 - 8 * i : 8 * i)));
}

/// The 27-byte file start with a magic of 21 bytes, a free byte 21, an order byte and a version.
inline std::vector<unsigned char> PqxFileStart(int pVersion, unsigned char pOrder = 0,
                                               const char *pMagic = KPqxFileConstants::kBinaryMagic,
                                               unsigned char pByte21 = 0x1A)
{
    std::vector<unsigned char> lBytes(pMagic, pMagic + 20);
    lBytes.push_back(0);
    lBytes.push_back(pByte21);
    lBytes.push_back(pOrder);
    PqxAppend32(lBytes, uint32_t(pVersion), pOrder != 0);
    return lBytes;
}

/// A file start, an empty top-level block and a footer of section 0 (distance 0).
inline std::vector<unsigned char> PqxEmptyFile(int pVersion, unsigned char pOrder = 0)
{
    std::vector<unsigned char> lBytes = PqxFileStart(pVersion, pOrder);
    lBytes.resize(lBytes.size() + KPqxFileConstants::kNullRecordSize + 16, 0);
    lBytes.resize(lBytes.size() + 16 - lBytes.size() % 16, 0);
    PqxAppend32(lBytes, 0, pOrder != 0);
    PqxAppend32(lBytes, uint32_t(pVersion), pOrder != 0);
    lBytes.resize(lBytes.size() + 120, 0);
    lBytes.insert(lBytes.end(), std::begin(KPqxFileConstants::kFooterSignature),
                  std::end(KPqxFileConstants::kFooterSignature));
    return lBytes;
}

/// Where the text after a text file's header extension starts, when one starts at the position;
/// the position otherwise. Its block ends with the first unindented closing brace.
inline size_t PqxTextHeaderExtensionEnd(const std::string &pText, size_t pAt)
{
    if (pText.compare(pAt, 19, "PQXHeaderExtension:") != 0)
        return pAt;
    const size_t lClose = pText.find("\n}", pAt);
    if (lClose == std::string::npos)
        return pAt;
    const size_t lEnd = pText.find('\n', lClose + 1);
    return lEnd == std::string::npos ? pText.size() : lEnd + 1;
}

/// Where section 0 starts in a binary file created with a header extension without camera
/// resolution: the file start, the header extension's record and its null record.
constexpr size_t kPqxBinaryHeaderEnd = 470;
/// The identity fields that start every binary section: "FileId" (40 bytes), "CreationTime"
/// (53 with an ordinary date) and "Creator" (74).
constexpr size_t kPqxIdentitySize = 40 + 53 + 74;
/// Where the fields written into section 0 begin in such a file.
constexpr size_t kPqxBinaryBodyStart = kPqxBinaryHeaderEnd + kPqxIdentitySize;

/// Makes a little-endian binary file say it holds the version: in its file start and in its
/// header extension's "PQXVersion" when it has one.
inline void PqxPatchVersion(std::vector<unsigned char> &pBytes, int pVersion)
{
    const auto lPut = [&](size_t pAt) {
        for (size_t i = 0; i < 4 && pAt + i < pBytes.size(); ++i)
            pBytes[pAt + i] = static_cast<unsigned char>(uint32_t(pVersion) >> (8 * i));
    };
    lPut(23);
    static const char s_aName[] = "\x0APQXVersionI";
    const auto lFound = std::search(pBytes.begin(), pBytes.end(), s_aName, s_aName + sizeof s_aName - 1);
    if (lFound != pBytes.end())
        lPut(size_t(lFound - pBytes.begin()) + sizeof s_aName - 1);
}

inline std::string PqxHex(const unsigned char *pBytes, size_t pSize)
{
    std::string lText;
    char lDigits[3];
    for (size_t i = 0; i < pSize; ++i) {
        std::snprintf(lDigits, sizeof lDigits, "%02x", pBytes[i]);
        lText += lDigits;
    }
    return lText;
}

inline std::string PqxSignatureHex()
{
    return PqxHex(KPqxFileConstants::kFooterSignature, sizeof KPqxFileConstants::kFooterSignature);
}

/// The output lines of a command.
inline std::vector<std::string> PqxCommandLines(const std::string &pCommand)
{
    std::vector<std::string> lLines;
    FILE *lPipe = popen(pCommand.c_str(), "r");
    if (!lPipe)
        return lLines;
    std::string lLine;
    for (int lChar = std::fgetc(lPipe); lChar != EOF; lChar = std::fgetc(lPipe)) {
        if (lChar == '\n') {
            lLines.push_back(lLine);
            lLine.clear();
        } else {
            lLine += char(lChar);
        }
    }
    EXPECT_EQ(pclose(lPipe), 0) << pCommand << "\n" << (lLines.empty() ? "" : lLines.back());
    return lLines;
}

/// The lines of the independent listing of a binary file; the listing must succeed.
inline std::vector<std::string> PqxListing(const std::string &pPath)
{
    return PqxCommandLines("'" KALVEX_PYTHON "' '" PQX_FILE_LISTING "' '" + pPath + "' --lines");
}

/// The lines that start with the prefix.
inline std::vector<std::string> PqxLinesStarting(const std::vector<std::string> &pLines, const std::string &pPrefix)
{
    std::vector<std::string> lFound;
    for (const std::string &lLine : pLines)
        if (lLine.rfind(pPrefix, 0) == 0)
            lFound.push_back(lLine);
    return lFound;
}

/// The Python references of the value tests: zlib streams and float texts.
inline std::vector<std::string> PqxValueOracle(const std::string &pArguments)
{
    return PqxCommandLines("'" KALVEX_PYTHON "' '" PQX_VALUE_ORACLE "' " + pArguments);
}

/// Closes a file created in memory and gives its bytes.
inline std::vector<unsigned char> PqxCloseToBytes(KPqxFile &pFile)
{
    void *lBlock = nullptr;
    size_t lSize = 0;
    pFile.ProjectClose(&lBlock, &lSize);
    const auto *lBytes = static_cast<const unsigned char *>(lBlock);
    std::vector<unsigned char> lResult(lBytes, lBytes + lSize);
    KPqxMemFree(lBlock);
    return lResult;
}

} // namespace pqxsdk_2012_0::test
