/*
 * Checks the binary file form byte by byte in both directions: what KPqxFile writes is read back
 * as raw bytes or as a listing, and hand-built byte vectors are opened to see what it makes of
 * them. Tests that write close the file before looking at its bytes, because record ends are
 * patched later and the footer comes last. Expected offsets build on a file start of 27 bytes and
 * on kPqxBinaryBodyStart, so a change to the leading fields shifts many of them.
 */
#include "PqxFileFixtures.h"

#include "fileio/KPqxByteSwap.h"

#include <filesystem>

namespace pqxsdk_2012_0::test {
namespace {

// The start is 27 bytes: 20 of magic, a zero, 0x1A, the order byte and a four-byte version.
// Nothing else is written here, so the whole file can be compared. The stored version may differ
// from the requested one: 5800 is stored as 3000.
TEST(PqxBinaryEncoding, FileStartHoldsMagicMarkOrderAndVersion)
{
    struct Case
    {
        int mVersion;
        uint32_t mStored;
    };
    for (const Case &lCase : {Case{7100, 7100}, Case{5800, 3000}, Case{6100, 6100}}) {
        StreamFolder lFolder;
        const std::string lPath = lFolder.File("start.pqx");
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, lCase.mVersion, true, false));
        ASSERT_TRUE(lFile.WriteFileStart());
        ASSERT_TRUE(lFile.ProjectClose());
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        std::vector<unsigned char> lExpected = {'V', 'e', 'l', 'm', 'o', 'r', 'a', ' ', 'P', 'Q', 'X', ' ', 'B', 'i',
                                                'n', 'a', 'r', 'y', ' ', ' ', 0x00, 0x1A, 0x00};
        PqxAppend32(lExpected, lCase.mStored);
        EXPECT_EQ(lBytes, lExpected) << lCase.mVersion;
    }
}

TEST(PqxBinaryEncoding, FileStartIsRecognisedByEitherMagicAndAnyOtherStartIsLeftForText)
{
    struct Case
    {
        std::vector<unsigned char> mStart;
        bool mBinary;
        bool mBigEndian;
    };
    // Byte 19 is the last of the magic and byte 20 the zero behind it. A cut to 24 bytes leaves
    // one byte of the four-byte version, so none of these three starts passes as binary.
    std::vector<unsigned char> lBroken = PqxFileStart(6100);
    lBroken[19] = 'X';
    std::vector<unsigned char> lNoZero = PqxFileStart(6100);
    lNoZero[20] = ' ';
    std::vector<unsigned char> lShort = PqxFileStart(6100);
    lShort.resize(24);
    const Case lCases[] = {
        {PqxFileStart(6100), true, false},
        {PqxFileStart(6100, 0, KPqxFileConstants::kBinaryMagicAlternative), true, false},
        {PqxFileStart(6100, 0, KPqxFileConstants::kBinaryMagic, 0x55), true, false},
        {PqxFileStart(6100, 1), true, true},
        {lBroken, false, false},
        {lNoZero, false, false},
        {lShort, false, false},
    };
    StreamFolder lFolder;
    int lRow = 0;
    for (const Case &lCase : lCases) {
        // lRow advances while the name is built, so the messages below count from one: case0 is
        // reported as row 1.
        const std::string lPath = lFolder.File("case" + std::to_string(lRow++));
        WriteFileBytes(lPath, lCase.mStart);
        KPqxFile lFile;
        // The lenient form reads an unknown start as text of version 1000, from where it began.
        ASSERT_TRUE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, false, false)) << lRow;
        EXPECT_EQ(lFile.IsBinary(), lCase.mBinary) << lRow;
        EXPECT_EQ(lFile.IsBigEndian(), lCase.mBigEndian) << lRow;
        EXPECT_EQ(lFile.GetFileVersion(), lCase.mBinary ? 6100 : 1000) << lRow;
        EXPECT_EQ(lFile.GetStreamPosition(), lCase.mBinary ? 27 : 0) << lRow;
    }
}

/// Writes "Model" holding "A" and "B", then a field with a quoted name, and closes the file.
void WriteNestedFile(KPqxFile &pFile, const std::string &pPath)
{
    // A failed ASSERT leaves just this helper; the calling test runs on.
    ASSERT_TRUE(pFile.ProjectCreate(pPath.c_str(), nullptr, true, false));
    pFile.FieldWriteBegin("Model");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteBegin("A");
    pFile.FieldWriteEnd();
    pFile.FieldWriteBegin("B");
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    pFile.FieldWriteBegin("\"Name\"");
    pFile.FieldWriteEnd();
    // -1 means no error. Writes after an error do nothing and the error stays, so one check covers
    // the whole sequence above.
    EXPECT_EQ(pFile.GetLastErrorID(), -1);
    ASSERT_TRUE(pFile.ProjectClose());
}

TEST(PqxBinaryEncoding, RecordHeadersPointPastTheirNestedBlocksAndQuotedNamesLoseTheirQuotes)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("nested.pqx");
    // Must be alive while the file is written, since the footer identifier is compared with one
    // built from a known time.
    const PqxFixedClockScope lClock;
    KPqxFile lFile;
    WriteNestedFile(lFile, lPath);
    // The footer identifier belongs to the creation time.
    KPqxFile lStamp;
    ASSERT_TRUE(lStamp.SetTimeStampFromText("2026-12-31 15:04:05:678"));
    unsigned char lFooterId[16];
    lStamp.BuildFooterId(lFooterId);
    const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    // After the header extension and the identity fields (to b): Model at b (18 bytes), A at
    // b + 18 and B at b + 32 (14 each), their null record at b + 46, "Name" at b + 59 (17 bytes),
    // the top-level null record at b + 76.
    const uint32_t b = uint32_t(kPqxBinaryBodyStart);
    // Builds the expected header: the end offset in four bytes, low byte first, eight zero bytes
    // for count and length, then the name length and the name. For "Model" the end is 637 + 59 =
    // 696 = 0x2B8, which gives B8 02 00 00.
    const auto lRecord = [](uint32_t pEnd, const char *pName) {
        // Sized first and the end offset written in place: growing the vector after the first
        // four bytes made the Release compiler warn of a copy from nothing.
        std::vector<unsigned char> lBytes(12, 0);
        for (int i = 0; i < 4; ++i)
            lBytes[size_t(i)] = uint8_t(pEnd >> (8 * i));
        lBytes.push_back(uint8_t(std::strlen(pName)));
        lBytes.insert(lBytes.end(), pName, pName + std::strlen(pName));
        return lBytes;
    };
    const auto lAt = [&](size_t pAt, size_t pSize) {
        return std::vector<unsigned char>(lBytes.begin() + long(pAt), lBytes.begin() + long(pAt + pSize));
    };
    // Pins the layout before absolute offsets are used; otherwise a changed header would show up
    // as many seemingly unrelated mismatches.
    ASSERT_EQ(kPqxBinaryHeaderEnd, 470u);
    ASSERT_EQ(b, 637u);
    // Needed before slicing: lAt does no range check, and the last slice ends at b + 89.
    ASSERT_GE(lBytes.size(), b + 89u);
    EXPECT_EQ(lAt(b, 18), lRecord(b + 59, "Model"));
    EXPECT_EQ(lAt(b + 18, 14), lRecord(b + 32, "A"));
    EXPECT_EQ(lAt(b + 32, 14), lRecord(b + 46, "B"));
    // The quotes given to FieldWriteBegin are not stored, so the length byte is 4 and the record
    // takes 13 + 4 = 17 bytes.
    EXPECT_EQ(lAt(b + 59, 17), lRecord(b + 76, "Name"));
    EXPECT_EQ(lAt(b + 46, 13), std::vector<unsigned char>(13, 0));
    EXPECT_EQ(lAt(b + 76, 13), std::vector<unsigned char>(13, 0));

    // Ending at 742, the footer identifier is padded by 10 bytes to 752.
    const std::vector<std::string> lExpected = {
        "record /Model at=637 end=696 count=0 length=0 block",
        "record /Model/A at=655 end=669 count=0 length=0",
        "record /Model/B at=669 end=683 count=0 length=0",
        "null 1 at=683",
        "record /Name at=696 end=713 count=0 length=0",
        "null 0 at=713",
        "footer id=" + PqxHex(lFooterId, sizeof lFooterId) + " padding=10 distance=0 version=7200 signature=" +
            PqxSignatureHex() + " end=896",
    };
    const std::vector<std::string> lListing = PqxListing(lPath);
    ASSERT_GE(lListing.size(), lExpected.size());
    EXPECT_EQ(lListing.front(), "start magic=Velmora PQX Binary   order=0 version=7200");
    // Compares the tail, because the listing first shows the header extension and the identity
    // fields. The size check above keeps the subtraction from reaching before the first entry.
    EXPECT_EQ(std::vector<std::string>(lListing.end() - long(lExpected.size()), lListing.end()), lExpected);
    EXPECT_EQ(lBytes.size(), 896u);
}

TEST(PqxBinaryEncoding, FooterPadsToSixteenBytesAndEndsOnABoundary)
{
    struct Case
    {
        const char *mField;
        int mPadding;
    };
    // Without fields the null record ends 13 bytes after the identity fields; a field of
    // eleven letters makes it end 24 bytes later.
    for (const Case &lCase : {Case{nullptr, 6}, Case{"ElevenChars", 14}}) {
        StreamFolder lFolder;
        const std::string lPath = lFolder.File("footer.pqx");
        const PqxFixedClockScope lClock;
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false));
        if (lCase.mField) {
            lFile.FieldWriteBegin(lCase.mField);
            lFile.FieldWriteEnd();
        }
        ASSERT_TRUE(lFile.ProjectClose());
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        EXPECT_EQ(lBytes.size() % 16, 0u);
        const std::vector<std::string> lListing = PqxListing(lPath);
        ASSERT_FALSE(lListing.empty());
        const std::string lFooter = lListing.back();
        EXPECT_NE(lFooter.find(" padding=" + std::to_string(lCase.mPadding) + " distance=0 version=7200 "), std::string::npos)
            << lFooter;
        // Without a field, 637 + 13 + 16 = 666 and 6 more reach 672; with one, 637 + 37 + 16 = 690
        // and 14 more reach 704. The footer's 144 bytes are nine times sixteen, so the file still
        // ends on a boundary.
        const size_t lPaddingEnd = kPqxBinaryBodyStart + (lCase.mField ? 37 : 13) + 16 + size_t(lCase.mPadding);
        EXPECT_EQ(lBytes.size(), lPaddingEnd + 144);
    }
}

TEST(PqxBinaryEncoding, FooterIsReadBackFromTheEndAndThePositionStaysThere)
{
    StreamFolder lFolder;
    struct Case
    {
        std::vector<unsigned char> mBytes;
        bool mFound;
        int mVersion;
    };
    std::vector<unsigned char> lSigned = PqxEmptyFile(6100);
    // One changed bit in the last byte is enough for the footer not to be found.
    lSigned.back() ^= 1;
    // The distance to the section start is held in the first bytes of the 144-byte footer and
    // counts back from the footer's own position.
    std::vector<unsigned char> lWrapped = PqxEmptyFile(6100);
    lWrapped[lWrapped.size() - 144] = 0xFF; // distance 255 from position 64: before the file
    std::vector<unsigned char> lExtended = PqxEmptyFile(6100);
    lExtended[lExtended.size() - 144] = 37; // a section starting at 64 - 37 = 27
    const Case lCases[] = {{PqxEmptyFile(6100), true, 6100}, {PqxEmptyFile(6100, 1), true, 6100},
                           {lSigned, false, 0}, {lWrapped, false, 0}, {lExtended, true, 6100}};
    int lRow = 0;
    for (const Case &lCase : lCases) {
        const std::string lPath = lFolder.File("footer" + std::to_string(lRow++));
        WriteFileBytes(lPath, lCase.mBytes);
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, false, false)) << lRow;
        const int64_t lEnd = int64_t(lCase.mBytes.size());
        int64_t lStart = -1;
        int lVersion = 0;
        EXPECT_EQ(lFile.ReadSectionFooter(lEnd, lStart, lVersion), lCase.mFound) << lRow;
        // Holds for the failing rows too, so a caller can go on from the end it asked for whatever
        // the result was.
        EXPECT_EQ(lFile.GetStreamPosition(), lEnd) << lRow;
        if (lCase.mFound) {
            EXPECT_EQ(lStart, lRow == 5 ? 27 : 0) << lRow;
            EXPECT_EQ(lVersion, lCase.mVersion) << lRow;
        }
        // A footer cannot begin inside the file start.
        EXPECT_FALSE(lFile.ReadSectionFooter(160, lStart, lVersion));
        // 160 - 144 = 16 lies inside the 27 bytes of the start. The refusal still leaves the
        // position at the end asked for.
        EXPECT_EQ(lFile.GetStreamPosition(), 160);
    }
}

TEST(PqxBinaryEncoding, BlocksNestedBeyondTheRecordSlotsStopTheWriting)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("deep.pqx");
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false));
    for (int i = 0; i < 199; ++i) {
        lFile.FieldWriteBegin("D");
        lFile.FieldWriteBlockBegin();
    }
    EXPECT_EQ(lFile.GetBlockDepth(), 199);
    // The header of the 200th record is still written; what fails is opening its block. lLength is
    // taken between the two, so the checks below show that nothing more goes out.
    lFile.FieldWriteBegin("D");
    const int64_t lLength = lFile.GetStreamPosition();
    lFile.FieldWriteBlockBegin();
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eInvalidData);
    EXPECT_STREQ(lFile.GetLastErrorString(), "Write field error : Blocks nested deeper than 199");
    EXPECT_EQ(lFile.GetBlockDepth(), 199);
    lFile.FieldWriteBegin("E");
    lFile.FieldWriteBlockEnd();
    EXPECT_EQ(lFile.GetStreamPosition(), lLength);
    // Closing after the error adds neither null records nor a footer, so the file size stays at
    // lLength.
    lFile.ProjectClose();
    EXPECT_EQ(std::filesystem::file_size(lPath), uintmax_t(lLength));
}

TEST(PqxBinaryEncoding, BigEndianNumbersAreReversedBytewiseAndBytesStay)
{
    EXPECT_EQ(KPqxSwapBytes(int16_t(0x1234)), int16_t(0x3412));
    EXPECT_EQ(KPqxSwapBytes(uint32_t(0x01020304)), 0x04030201u);
    EXPECT_EQ(KPqxSwapBytes(int64_t(0x0102030405060708)), int64_t(0x0807060504030201));
    EXPECT_EQ(KPqxSwapBytes(char('Z')), 'Z');
    EXPECT_EQ(KPqxSwapBytes(KPqxSwapBytes(1.5)), 1.5);
    // Compared by its bits, since the swapped value means nothing as a float: 1.0f is 0x3F800000,
    // and reversed that reads 0x0000803F.
    EXPECT_EQ(std::bit_cast<uint32_t>(KPqxSwapBytes(1.0f)), 0x0000803Fu);
    EXPECT_EQ(KPqxToFileOrder(uint16_t(0x1234), false), 0x1234);
    uint16_t lItems[3] = {0x0102, 0x0304, 0x0506};
    // Swaps inside the elements, not across the array: 0x0506 becomes 0x0605 and stays the third
    // item. The last argument is the size of one element, here 2.
    KPqxSwapElements(lItems, 3, sizeof lItems[0]);
    EXPECT_EQ(lItems[2], 0x0605);
}

} // namespace
} // namespace pqxsdk_2012_0::test
