// The IFF chunk engine and vxIffFile, against the independent writer and parser of
// iff_fixtures.py: layouts, alignment variants, unknown sizes on files and on pipes, and errors.
#include "VxPipeEnds.h"
#include "VxScratchFolder.h"
#include "iff/VLIB/vlibChunk.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vxIffFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

using namespace pqxsdk_2012_0;

namespace {

std::string VxIffFileBytes(const std::string &pPath)
{
    std::ifstream lIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(lIn), {});
}

void VxIffSaveBytes(const std::string &pPath, const std::string &pBytes)
{
    std::ofstream(pPath, std::ios::binary) << pBytes;
}

// The highest byte comes first, so 0x80000002 becomes 80 00 00 02. Sizes and tags share this
// order, which lets VxIffTagText turn a tag back into its four letters.
std::string VxIffWord(uint32_t pValue)
{
    return {char(pValue >> 24), char(pValue >> 16), char(pValue >> 8), char(pValue)};
}

/// A chunk header and its data as the bytes of a file.
std::string VxIffChunkBytes(const char *pTag, uint32_t pSize, const std::string &pData = {})
{
    // The size is written as given and not checked against the data, and no padding is added.
    // Tests use this to build wrong sizes and size markers, and add padding bytes themselves where
    // a layout needs them.
    return std::string(pTag, 4) + VxIffWord(pSize) + pData;
}

std::string VxIffHex(const void *pData, uint32_t pSize)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string lHex;
    for (uint32_t i = 0; i < pSize; ++i) {
        // Going through uint8_t keeps bytes from 0x80 up from becoming negative indices. The high
        // half comes first, so "o" gives 6f.
        const uint8_t lByte = static_cast<const uint8_t *>(pData)[i];
        lHex += kDigits[lByte >> 4];
        lHex += kDigits[lByte & 15];
    }
    return lHex;
}

std::string VxIffTagText(vxIffTag pTag)
{
    return VxIffWord(pTag);
}

/// Walks the current level to its end in the format of iff_fixtures.py's descriptions; the
/// first error ends the walk with an "error N" line.
bool VxIffDescribeLevel(VlibFile *pFile, std::string &pText)
{
    // Returns false so that a caller can add the error line and leave in one statement.
    const auto lFailed = [&](int32_t pError) {
        pText += "error " + std::to_string(pError) + "\n";
        return false;
    };
    for (;;) {
        vxIffTag lId = 0, lType = 0;
        uint32_t lSize = 0;
        // There are four outcomes: the end of this level, a group that must be entered with
        // vlibReadGroupHeader, 0 for an ordinary chunk, and anything else for an error whose
        // number is in vlibLastError.
        const int lHeader = vlibReadChunkHeader(pFile, &lId, &lSize);
        if (lHeader == VlibChunkEnd)
            return true;
        if (lHeader == VlibChunkGroupHeader) {
            if (vlibReadGroupHeader(pFile, &lId, &lType) != 0)
                return lFailed(vlibLastError);
            pText += "begin " + VxIffTagText(lId) + " " + VxIffTagText(lType) + "\n";
            // When the inner level failed, its error line is already in the text, so the walk only
            // unwinds and adds neither a second error nor an "end".
            if (!VxIffDescribeLevel(pFile, pText))
                return false;
            // vlibEndGroup returns its error directly, while the other calls here leave theirs in
            // vlibLastError. The group has to be left before the loop can read the next chunk of
            // the outer level.
            if (const int lError = vlibEndGroup(pFile))
                return lFailed(lError);
            pText += "end\n";
            continue;
        }
        // After a header that gave 0, vlibReadChunk returns the data of that same chunk. The data
        // is turned into text at once, because the next whole chunk reuses the buffer.
        const void *lData = lHeader == 0 ? vlibReadChunk(pFile, &lId, &lSize) : nullptr;
        if (!lData)
            return lFailed(vlibLastError);
        pText += "chunk " + VxIffTagText(lId) + " " + VxIffHex(lData, lSize) + "\n";
    }
}

// Takes over the file and closes it whether or not the walk succeeded, so callers can pass the
// result of an open call straight in. A failed open shows up as text that matches no description.
std::string VxIffDescribeFile(VlibFile *pFile)
{
    if (!pFile)
        return "not opened";
    std::string lText;
    VxIffDescribeLevel(pFile, lText);
    vlibClose(pFile);
    return lText;
}

/// Runs the fixture script; its standard output.
std::string VxIffScript(const std::string &pArguments, int *pStatus = nullptr)
{
    const std::string lCommand = std::string("python3 '") + PQX_IFF_FIXTURES + "' " + pArguments;
    FILE *lPipe = popen(lCommand.c_str(), "r");
    std::string lOutput;
    char lPiece[512];
    for (size_t lGot; lPipe && (lGot = std::fread(lPiece, 1, sizeof lPiece, lPipe)) > 0;)
        lOutput.append(lPiece, lGot);
    // pclose waits for the script to finish and gives its status, which is 0 only for a normal
    // exit with code 0. When the pipe could not be started, the output stays empty and the status
    // is -1.
    const int lStatus = lPipe ? pclose(lPipe) : -1;
    if (pStatus)
        *pStatus = lStatus;
    return lOutput;
}

constexpr vxIffTag kVxFor4 = vxIffTagOf("FOR4");

} // namespace

TEST(VxIff, ScriptFilesReadToTheirDescriptions)
{
    VxScratchFolder lFolder;
    int lStatus = 0;
    VxIffScript("write '" + lFolder.mPath.string() + "'", &lStatus);
    ASSERT_EQ(lStatus, 0);
    int lFiles = 0;
    for (const auto &lEntry : std::filesystem::directory_iterator(lFolder.mPath)) {
        if (lEntry.path().extension() != ".iff")
            continue;
        ++lFiles;
        const std::string lPath = lEntry.path().string();
        // The script writes a .desc file next to each .iff file, and that is the text the walk
        // must reproduce.
        const std::string lExpected = VxIffFileBytes(std::filesystem::path(lPath).replace_extension(".desc").string());
        EXPECT_EQ(VxIffDescribeFile(vlibOpen(lPath.c_str(), "r")), lExpected) << lPath << " as a file";
        std::string lBytes = VxIffFileBytes(lPath);
        EXPECT_EQ(VxIffDescribeFile(vlibOpenMemory(lBytes.data(), int64_t(lBytes.size()), "r")), lExpected)
            << lPath << " in memory";
        // A pipe cannot be read backwards, so here the reader has to manage with what it has
        // already seen, and must still give the same description as for the file and the memory
        // block.
        VxFedPipe lSource(lBytes);
        EXPECT_EQ(VxIffDescribeFile(vlibOpenDescriptor(lSource.readEnd(), "r")), lExpected) << lPath << " on a pipe";
    }
    // Without this count the test would also pass if the script wrote nothing and the loop never
    // ran.
    EXPECT_EQ(lFiles, 7);
}

TEST(VxIff, WrittenFilesHaveTheLayoutTheScriptParses)
{
    struct Case
    {
        const char *name;
        std::function<void(VlibFile *)> write;
        std::string bytes; // expected exactly, when given
        std::string description;
    };
    // Gives back a function that holds its own copy of the data, so it can be called after the
    // string passed in is gone.
    const auto lChunk = [](const char *pTag, const std::string &pData) {
        return [=](VlibFile *pFile) {
            EXPECT_EQ(vlibWriteChunk(pFile, vxIffTagOf(pTag), int64_t(pData.size()), pData.data()), 0);
        };
    };
    const Case lCases[] = {
        {"FOR4 with one 5-byte chunk",
         [&](VlibFile *pFile) {
             // FOR4 pads to 4: the five data bytes get three zeros. The chunk keeps its true size
             // 5, while the group counts the padding: 4 for the type, 8 for the header, 5 + 3 for
             // the data, 20 in all.
             EXPECT_EQ(vlibBeginGroup(pFile, kVxFor4, vxIffTagOf("TEST")), 0);
             lChunk("ABCD", "abcde")(pFile);
             EXPECT_EQ(vlibEndGroup(pFile), 0);
         },
         VxIffChunkBytes("FOR4", 20, "TEST") + VxIffChunkBytes("ABCD", 5, "abcde") + std::string(3, '\0'),
         "begin FOR4 TEST\nchunk ABCD 6162636465\nend\n"},
        {"chunk of unknown size patched",
         [&](VlibFile *pFile) {
             EXPECT_EQ(vlibBeginGroup(pFile, kVxFor4, vxIffTagOf("TEST")), 0);
             // With -1 the size is filled in when the chunk ends. The file must then be byte for
             // byte the same as in the case above, where the size was known from the start.
             EXPECT_EQ(vlibBeginChunk(pFile, vxIffTagOf("ABCD"), -1), 0);
             EXPECT_EQ(vlibWriteChunkData(pFile, "abcde", 5), 5);
             EXPECT_EQ(vlibEndChunk(pFile), 0);
             EXPECT_EQ(vlibEndGroup(pFile), 0);
         },
         VxIffChunkBytes("FOR4", 20, "TEST") + VxIffChunkBytes("ABCD", 5, "abcde") + std::string(3, '\0'),
         "begin FOR4 TEST\nchunk ABCD 6162636465\nend\n"},
        {"FORM pads to 2",
         [&](VlibFile *pFile) {
             // FORM pads to 2, so three data bytes get one zero and the group has 4 + 8 + 3 + 1 =
             // 16 bytes.
             EXPECT_EQ(vlibBeginGroup(pFile, vxIffTagOf("FORM"), vxIffTagOf("TEST")), 0);
             lChunk("ABCD", "abc")(pFile);
             EXPECT_EQ(vlibEndGroup(pFile), 0);
         },
         VxIffChunkBytes("FORM", 16, "TEST") + VxIffChunkBytes("ABCD", 3, "abc") + std::string(1, '\0'),
         "begin FORM TEST\nchunk ABCD 616263\nend\n"},
        {"FOR8 pads to 8",
         [&](VlibFile *pFile) {
             // The nine zeros come from two paddings. Five bring the data from 3 to 8, which makes
             // the group 4 + 8 + 8 = 20 bytes; four more bring the group itself from 20 to 24 and
             // are not part of its size. Padding goes by sizes, not by file offsets.
             EXPECT_EQ(vlibBeginGroup(pFile, vxIffTagOf("FOR8"), vxIffTagOf("TEST")), 0);
             lChunk("ABCD", "abc")(pFile);
             EXPECT_EQ(vlibEndGroup(pFile), 0);
         },
         VxIffChunkBytes("FOR8", 20, "TEST") + VxIffChunkBytes("ABCD", 3, "abc") + std::string(9, '\0'),
         "begin FOR8 TEST\nchunk ABCD 616263\nend\n"},
        {"nested groups, a PROP in a LIST, and strings",
         [&](VlibFile *pFile) {
             EXPECT_EQ(vlibBeginGroup(pFile, vxIffTagOf("LIS4"), vxIffTagOf("ITEM")), 0);
             // A PROP group is accepted here because it stands directly in a LIST. Inside a FORM
             // the same call is refused with 14.
             EXPECT_EQ(vlibBeginGroup(pFile, vxIffTagOf("PRO4"), vxIffTagOf("ITEM")), 0);
             lChunk("DFLT", "d")(pFile);
             EXPECT_EQ(vlibEndGroup(pFile), 0);
             EXPECT_EQ(vlibBeginGroup(pFile, vxIffTagOf("FORM"), vxIffTagOf("ITEM")), 0);
             // vlibWriteString also writes the closing zero, so "ab" needs a declared size of 3.
             EXPECT_EQ(vlibBeginChunk(pFile, vxIffTagOf("NAME"), 3), 0);
             EXPECT_EQ(vlibWriteString(pFile, "ab"), 0);
             EXPECT_EQ(vlibEndChunk(pFile), 0);
             EXPECT_EQ(vlibEndGroup(pFile), 0);
             EXPECT_EQ(vlibEndGroup(pFile), 0);
         },
         {},
         "begin LIS4 ITEM\nbegin PRO4 ITEM\nchunk DFLT 64\nend\nbegin FORM ITEM\nchunk NAME 616200\nend\nend\n"},
        {"groups and a chunk still open at the close",
         [&](VlibFile *pFile) {
             // Nothing is ended here, so vlibClose has to end the chunk and then both groups from
             // the inside out, since each size depends on the one within: 2 bytes padded to 4,
             // then 4 + 8 + 4 = 16, then 4 + 8 + 16 = 28.
             EXPECT_EQ(vlibBeginGroup(pFile, kVxFor4, vxIffTagOf("OUTR")), 0);
             EXPECT_EQ(vlibBeginGroup(pFile, kVxFor4, vxIffTagOf("INNR")), 0);
             EXPECT_EQ(vlibBeginChunk(pFile, vxIffTagOf("OPEN"), -1), 0);
             EXPECT_EQ(vlibWriteChunkData(pFile, "xy", 2), 2);
         },
         VxIffChunkBytes("FOR4", 28, "OUTR") + VxIffChunkBytes("FOR4", 16, "INNR") + VxIffChunkBytes("OPEN", 2, "xy") +
             std::string(2, '\0'),
         "begin FOR4 OUTR\nbegin FOR4 INNR\nchunk OPEN 7879\nend\nend\n"},
    };
    VxScratchFolder lFolder;
    for (const Case &lCase : lCases) {
        const std::string lPath = lFolder / "written.iff";
        VlibFile *lFile = vlibOpen(lPath.c_str(), "w");
        ASSERT_NE(lFile, nullptr);
        lCase.write(lFile);
        EXPECT_EQ(vlibClose(lFile), 0) << lCase.name;
        if (!lCase.bytes.empty()) {
            EXPECT_EQ(VxIffFileBytes(lPath), lCase.bytes) << lCase.name;
        }
        // The file is read back by the script as well as by the library, so a mistake shared by
        // the library's writer and reader would still show.
        EXPECT_EQ(VxIffScript("parse '" + lPath + "'"), lCase.description) << lCase.name;
        EXPECT_EQ(VxIffDescribeFile(vlibOpen(lPath.c_str(), "r")), lCase.description) << lCase.name;
    }
}

TEST(VxIff, StreamsGetSizeMarkersAndEndMarkers)
{
    VxDrainedPipe lCapture;
    VlibFile *lFile = vlibOpenDescriptor(lCapture.writeEnd(), "w");
    ASSERT_NE(lFile, nullptr);
    // The expected bytes below hold only for a file that cannot seek, so the test stops if the
    // pipe is not recognised as one.
    ASSERT_TRUE(vlibFileFlags(lFile) & VlibFileStream);
    EXPECT_EQ(vlibBeginGroup(lFile, kVxFor4, vxIffTagOf("STRM")), 0);
    EXPECT_EQ(vlibBeginChunk(lFile, vxIffTagOf("ABCD"), -1), 0);
    EXPECT_EQ(vlibWriteChunkData(lFile, "abcde", 5), 5);
    EXPECT_EQ(vlibEndChunk(lFile), 0);
    EXPECT_EQ(vlibEndGroup(lFile), 0);
    EXPECT_EQ(vlibClose(lFile), 0);
    const std::string lBytes = lCapture.wait();
    // Sizes cannot be patched in a pipe, so the group and the chunk of unknown size carry the
    // marker 0x80000002 instead. An EOVC header then ends the chunk and a GEND header ends the
    // group.
    const std::string lExpected = VxIffChunkBytes("FOR4", 0x80000002, "STRM") +
                                  VxIffChunkBytes("ABCD", 0x80000002, std::string("abcde\0\0\0", 8)) +
                                  VxIffChunkBytes("EOVC", 0x80000000) + VxIffChunkBytes("GEND", 0);
    EXPECT_EQ(lBytes, lExpected);

    VxFedPipe lSource(lBytes);
    // The stream nowhere records that the chunk had five bytes, so a reader gets the three padding
    // zeros as data too: eight bytes, 6162636465000000. Formats read from pipes must tolerate such
    // a tail.
    EXPECT_EQ(VxIffDescribeFile(vlibOpenDescriptor(lSource.readEnd(), "r")), "begin FOR4 STRM\nchunk ABCD 6162636465000000\nend\n");
    VxScratchFolder lFolder;
    VxIffSaveBytes(lFolder / "streamed.iff", lBytes);
    EXPECT_EQ(VxIffScript("parse '" + lFolder / "streamed.iff" + "'"), "begin FOR4 STRM\nchunk ABCD 6162636465000000\nend\n");
}

TEST(VxIff, BadChunksGiveTheirErrors)
{
    const std::string lTest = "TEST";
    struct Case
    {
        const char *name;
        std::string bytes;
        int32_t error;
    };
    const std::string lGroupEnd = VxIffChunkBytes("GEND", 0);
    // Each case breaks one rule. For the chunk past its group, the group has 16 bytes, of which
    // the type and the chunk header take 12, so a chunk claiming 20 cannot fit into the remaining
    // 4. For GEND, the group claims 24 bytes but its end marker finishes after 20, with four still
    // left.
    const Case lCases[] = {
        {"first chunk no group", VxIffChunkBytes("ABCD", 2, "ab"), 12},
        {"bad marker at the top", VxIffChunkBytes("FOR4", 0x80000007, lTest), 12},
        {"FOR2 inside a group", VxIffChunkBytes("FOR4", 14, lTest + VxIffChunkBytes("FOR2", 2, "ab")), 34},
        {"PROP inside a FORM", VxIffChunkBytes("FOR4", 16, lTest + VxIffChunkBytes("PRO4", 4, lTest)), 14},
        {"chunk past its group", VxIffChunkBytes("FOR4", 16, lTest + VxIffChunkBytes("ABCD", 20, std::string(4, 'x'))), 16},
        {"fewer than 8 bytes left", VxIffChunkBytes("FOR4", 8, lTest + "ABCD"), 5},
        {"a PATH chunk", VxIffChunkBytes("FOR4", 12, lTest + VxIffChunkBytes("PATH", 0)), 10},
        {"GEND against the group size",
         VxIffChunkBytes("FOR4", 24, lTest + VxIffChunkBytes("ABCD", 0) + lGroupEnd + std::string(4, '\0')), 19},
        {"streamed chunk without its end marker",
         VxIffChunkBytes("FOR4", 0x80000002, lTest + VxIffChunkBytes("ABCD", 0x80000002, "abcdefgh")), 15},
        {"size past the end of the file", VxIffChunkBytes("FOR4", 1000, lTest + VxIffChunkBytes("ABCD", 100, "ab")), 8},
    };
    for (const Case &lCase : lCases) {
        std::string lBytes = lCase.bytes;
        VlibFile *lFile = vlibOpenMemory(lBytes.data(), int64_t(lBytes.size()), "r");
        // Cleared for every case so that an error left by the one before cannot be taken for this
        // one's.
        vlibLastError = 0;
        const std::string lText = VxIffDescribeFile(lFile);
        const std::string lError = "error " + std::to_string(lCase.error) + "\n";
        // Only the tail is compared, because the groups and chunks read before the error leave
        // their own lines. The length is checked first, as the subtraction would wrap around on a
        // shorter text.
        EXPECT_TRUE(lText.size() >= lError.size() && lText.substr(lText.size() - lError.size()) == lError)
            << lCase.name << ": " << lText;
    }

    // Inside a group FORX is an ordinary chunk and a PROP in a LIST is accepted.
    std::string lBytes = VxIffChunkBytes("LIS4", 28, lTest + VxIffChunkBytes("FORX", 1, "a") + std::string(3, '\0') +
                                                            VxIffChunkBytes("PRO4", 4, lTest));
    // The group size adds up as 4 for the type, 8 + 1 + 3 for the padded FORX chunk and 8 + 4 for
    // the PRO4 group, 28 in all.
    EXPECT_EQ(VxIffDescribeFile(vlibOpenMemory(lBytes.data(), int64_t(lBytes.size()), "r")),
              "begin LIS4 TEST\nchunk FORX 61\nbegin PRO4 TEST\nend\nend\n");
    // A group whose size word is 0 reads to its GEND; what follows the group is read on.
    lBytes = VxIffChunkBytes("FOR4", 0, lTest + VxIffChunkBytes("ABCD", 1, "a") + std::string(3, '\0') + lGroupEnd) +
             VxIffChunkBytes("FORM", 4, "NEXT");
    EXPECT_EQ(VxIffDescribeFile(vlibOpenMemory(lBytes.data(), int64_t(lBytes.size()), "r")),
              "begin FOR4 TEST\nchunk ABCD 61\nend\nbegin FORM NEXT\nend\n");
    // The size of FRAM chunks is found from the next one.
    lBytes = VxIffChunkBytes("FORM", 24, lTest + VxIffChunkBytes("FRAM", 999, "ab") + VxIffChunkBytes("FRAM", 1000, "cd"));
    // The size words 999 and 1000 are not lengths. The first chunk ends where the next FRAM tag
    // starts and the last one at the end of its group, which has 4 + 10 + 10 = 24 bytes.
    EXPECT_EQ(VxIffDescribeFile(vlibOpenMemory(lBytes.data(), int64_t(lBytes.size()), "r")),
              "begin FORM TEST\nchunk FRAM 6162\nchunk FRAM 6364\nend\n");
    // Groups nested too deep.
    lBytes.clear();
    for (int i = 0; i < 300; ++i)
        lBytes += VxIffChunkBytes("FOR4", 0, lTest);
    const std::string lDeep = VxIffDescribeFile(vlibOpenMemory(lBytes.data(), int64_t(lBytes.size()), "r"));
    EXPECT_EQ(lDeep.substr(lDeep.size() - 9), "error 16\n");
    // 256 groups are entered and the next one is refused. Each leaves a line of 16 characters, and
    // the error line adds 9. No "end" line appears, since the walk stops at the first error.
    EXPECT_EQ(lDeep.size(), 256 * std::string("begin FOR4 TEST\n").size() + 9);
}

TEST(VxIff, WritingPastADeclaredSizeIsRefused)
{
    VxScratchFolder lFolder;
    VlibFile *lFile = vlibOpen((lFolder / "sizes.iff").c_str(), "w");
    ASSERT_NE(lFile, nullptr);
    vlibLastError = 0;
    // At the top level only groups may start. This refusal and the next one leave the file usable,
    // as the group begun after them shows.
    EXPECT_EQ(vlibBeginChunk(lFile, vxIffTagOf("ABCD"), 4), 12) << "no ordinary chunk at the top";
    EXPECT_EQ(vlibBeginGroup(lFile, kVxFor4, 0x80000000u), 3);
    EXPECT_EQ(vlibBeginGroup(lFile, kVxFor4, vxIffTagOf("TEST")), 0);
    EXPECT_EQ(vlibBeginGroup(lFile, vxIffTagOf("PRO4"), vxIffTagOf("TEST")), 14);
    EXPECT_EQ(vlibBeginChunk(lFile, vxIffTagOf("ABCD"), 4), 0);
    // Six bytes do not fit the declared four, so the whole write is refused: the result is 0
    // bytes, not 4, and the reason is in vlibLastError. The three bytes accepted next show that
    // the refused write used up none of the room.
    EXPECT_EQ(vlibWriteChunkData(lFile, "abcdef", 6), 0);
    EXPECT_EQ(vlibLastError, 13);
    EXPECT_EQ(vlibWriteChunkData(lFile, "abc", 3), 3);
    // Three of the four declared bytes were written. A known size is a promise, so ending the
    // chunk short gives 16.
    EXPECT_EQ(vlibEndChunk(lFile), 16);
    EXPECT_EQ(vlibWriteChunk(lFile, vxIffTagOf("ABCD"), -1, "x"), 16);
    vlibClose(lFile);
}

TEST(VxIff, StringsAndWholeChunksReadAsAsked)
{
    struct Case
    {
        std::string data;
        int32_t capacity;
        const char *expected;
    };
    const Case lCases[] = {
        {"abcdef", 5, "abcd"}, {"ab\ncd", 5, "ab\n"}, {"ab\rcd", 10, "ab\r"}, {std::string("ab\0cd", 5), 10, "ab"},
        {"abcdef", 10, "abcdef"},
    };
    // The capacity includes the closing zero, so 5 leaves room for "abcd". Reading also stops
    // after a line feed or a carriage return, which stays in the text, at a zero byte, and at the
    // end of the chunk.
    for (const Case &lCase : lCases) {
        // The group size is 12 for the type and the chunk header plus the data rounded up to 4:
        // six bytes give 12 + 8 = 20, with two zeros of padding. The outer % 4 makes the padding
        // 0, not 4, when the length is already a multiple of 4.
        std::string lBytes = VxIffChunkBytes("FOR4", uint32_t(12 + (lCase.data.size() + 3) / 4 * 4),
                                             "TEST" + VxIffChunkBytes("TEXT", uint32_t(lCase.data.size()), lCase.data) +
                                                 std::string((4 - lCase.data.size() % 4) % 4, '\0'));
        VlibFile *lFile = vlibOpenMemory(lBytes.data(), int64_t(lBytes.size()), "r");
        vxIffTag lId, lType;
        uint32_t lSize;
        ASSERT_EQ(vlibReadGroupHeader(lFile, &lId, &lType), 0);
        // This enters the text chunk, and the string is then read from its data. The group has to
        // be entered first, since the chunk lies inside it.
        ASSERT_EQ(vlibReadChunkHeader(lFile, &lId, &lSize), 0);
        char lText[16];
        ASSERT_NE(vlibReadString(lFile, lText, lCase.capacity), nullptr) << lCase.data;
        EXPECT_STREQ(lText, lCase.expected);
        vlibClose(lFile);
    }
    char lText[4];
    EXPECT_EQ(vlibReadString(nullptr, lText, 4), nullptr);

    // The chunk buffer is reused: a second whole chunk replaces the first one's data.
    VxScratchFolder lFolder;
    VxIffSaveBytes(lFolder / "two.iff", VxIffChunkBytes("FOR4", 28, "TEST" + VxIffChunkBytes("ONE ", 4, "1111") +
                                                                       VxIffChunkBytes("TWO ", 4, "2222")));
    VlibFile *lFile = vlibOpen((lFolder / "two.iff").c_str(), "r");
    vxIffTag lId, lType;
    uint32_t lSize;
    vlibLastError = 0;
    // The next thing in the file is a group, not an ordinary chunk, so a whole-chunk read gives
    // null and 25. It must not use up the group's header, because the following call still reads
    // it.
    EXPECT_EQ(vlibReadChunk(lFile, &lId, &lSize), nullptr);
    EXPECT_EQ(vlibLastError, 25);
    ASSERT_EQ(vlibReadGroupHeader(lFile, &lId, &lType), 0);
    const void *lFirst = vlibReadChunk(lFile, &lId, &lSize);
    const void *lSecond = vlibReadChunk(lFile, &lId, &lSize);
    ASSERT_TRUE(lFirst && lSecond);
    // The data belongs to the file object and lasts only until the next whole chunk is read. A
    // caller that needs both chunks has to copy the first before asking for the second.
    EXPECT_EQ(lFirst, lSecond);
    EXPECT_EQ(std::memcmp(lSecond, "2222", 4), 0);
    // The group has no third chunk, so the read gives null at its end.
    EXPECT_EQ(vlibReadChunk(lFile, &lId, &lSize), nullptr);
    vlibClose(lFile);
}

TEST(VxIff, FileObjectWritesAndClosesItsFile)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "object.iff";
    // Counts are compared with the number before the test, so files left open elsewhere in the
    // process do not matter.
    const int lOpenBefore = vlibOpenFileCount();
    {
        vxIffFile lIff;
        // setFile hands the open file over: nothing here closes it, and the count falls back only
        // when lIff goes out of scope. The script may read the file only after that.
        lIff.setFile(vlibOpen(lPath.c_str(), "w"));
        ASSERT_NE(lIff.file(), nullptr);
        EXPECT_EQ(vlibOpenFileCount(), lOpenBefore + 1);
        EXPECT_EQ(lIff.beginGroup(kVxFor4, vxIffTagOf("OBJT")), 0);
        // The size is patched when the chunk ends. It comes to 3, as writeString adds a closing
        // zero to "hi", which the script shows as 686900.
        EXPECT_EQ(lIff.beginChunk(vxIffTagOf("TEXT"), vxIffFile::kUnknownSize), 0);
        EXPECT_EQ(lIff.writeString("hi"), 0);
        EXPECT_EQ(lIff.endChunk(), 0);
        EXPECT_EQ(lIff.writeChunk(vxIffTagOf("DATA"), 2, "ok"), 0);
        EXPECT_EQ(lIff.endGroup(), 0);
    }
    EXPECT_EQ(vlibOpenFileCount(), lOpenBefore);
    EXPECT_EQ(VxIffScript("parse '" + lPath + "'"), "begin FOR4 OBJT\nchunk TEXT 686900\nchunk DATA 6f6b\nend\n");
}
