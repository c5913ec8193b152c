/*
 * Checks the bytes KPqxFile puts down for field values and arrays by writing small files and
 * looking at the result. A BinaryFile opens with its header already written, a test adds values
 * between FieldWriteBegin and FieldWriteEnd, and CloseBytes or CloseListing then closes the file
 * and hands back raw bytes or a text listing. Raw bytes are compared at offsets from
 * kPqxBinaryBodyStart, where the first record begins; listing lines are filtered by LinesStarting.
 * Deflated data is also compared with what PqxValueOracle's inflate and compress commands give.
 * The error tests read the last error from the open file, and the last test writes to a block of
 * memory instead of a disk file.
 */
#include "PqxFileFixtures.h"

#include <functional>
#include <random>

namespace pqxsdk_2012_0::test {
namespace {

/// A binary file of version 7100 created on disk, little- or big-endian, with arrays allowed.
class BinaryFile
{
public:
    explicit BinaryFile(bool pBigEndian = false)
        : mPath(mFolder.File("values.pqx"))
    {
        mFile.SetVersion7(true);
        EXPECT_TRUE(mFile.ProjectCreateDirect(mPath.c_str(), nullptr, 7100, true, false));
        // The byte order must be set before the header goes out, as the header records it: the
        // big-endian test finds 1 at offset 22 of the file.
        mFile.SetBigEndian(pBigEndian);
        EXPECT_TRUE(mFile.ProjectWriteHeader());
    }
    KPqxFile &operator*() { return mFile; }
    KPqxFile *operator->() { return &mFile; }
    // Closes before reading, so the bytes are those of a finished file. This ends the writing, so
    // a test calls one of the two Close methods, once, after its last field.
    std::vector<unsigned char> CloseBytes()
    {
        EXPECT_TRUE(mFile.ProjectClose());
        return ReadFileBytes(mPath);
    }
    std::vector<std::string> CloseListing()
    {
        EXPECT_TRUE(mFile.ProjectClose());
        return PqxListing(mPath);
    }
    std::string File(const std::string &pName) const { return mFolder.File(pName); }

private:
    // The folder is declared first because mPath is built from it, and mFile last so that it is
    // destroyed while the folder still exists.
    StreamFolder mFolder;
    std::string mPath;
    KPqxFile mFile;
};

/// The listing lines that start with the prefix, but for the header extension's and the
/// section's identity fields.
std::vector<std::string> LinesStarting(const std::vector<std::string> &pLines, const std::string &pPrefix)
{
    std::vector<std::string> lFound;
    for (const std::string &lLine : pLines) {
        // These fields are in the listing although no test wrote them. Dropping them lets a test
        // compare the number of record lines with the number of fields it wrote.
        bool lOwn = lLine.find(" /PQXHeaderExtension") != std::string::npos;
        for (const char *lIdentity : {" /FileId ", " /CreationTime ", " /Creator "})
            lOwn = lOwn || lLine.find(lIdentity) != std::string::npos;
        if (lLine.rfind(pPrefix, 0) == 0 && !lOwn)
            lFound.push_back(lLine);
    }
    return lFound;
}

// A record is a 13-byte header, the name, then the values. The header holds the offset of the
// record's end, the value count, the values' total length and, in one byte, the name's length.
// Here the values take 1 + 4 + 11 bytes for the string and 1 + 4 for the int, 21 in all, so the
// end is at h + 13 + 5 + 21 = h + 39.
TEST(PqxValueWriters, AnObjectNameIsStoredNameFirstAndTheRecordCountsItsValues)
{
    BinaryFile lFile;
    lFile->FieldWriteBegin("Model");
    lFile->FieldWriteString("Model::Cube");
    lFile->FieldWriteInt(5);
    lFile->FieldWriteEnd();
    EXPECT_EQ(lFile->GetLastErrorID(), -1);
    StreamFolder lFolder;
    const std::vector<unsigned char> lBytes = lFile.CloseBytes();
    const size_t h = kPqxBinaryBodyStart;
    const unsigned char lRecord[] = {uint8_t((h + 39) & 0xFF), uint8_t((h + 39) >> 8), 0, 0, 2, 0,   0,   0,   21,  0,   0,   0,   5,   'M', 'o', 'd',
                                     'e', 'l', 'S', 11,  0,   0,   0,   'C', 'u', 'b', 'e', 0,   1,   'M',
                                     'o', 'd', 'e', 'l', 'I', 5,   0,   0,   0};
    ASSERT_GE(lBytes.size(), h + sizeof lRecord);
    EXPECT_EQ(std::vector<unsigned char>(lBytes.begin() + long(h), lBytes.begin() + long(h + sizeof lRecord)),
              std::vector<unsigned char>(std::begin(lRecord), std::end(lRecord)));
    // The file is closed by now and CloseListing would close it again, so a copy of the bytes is
    // listed instead. The listing gives the name back in its written order, Model::Cube.
    WriteFileBytes(lFolder.File("model.pqx"), lBytes);
    const std::vector<std::string> lListing = PqxListing(lFolder.File("model.pqx"));
    EXPECT_EQ(LinesStarting(lListing, "value /Model"),
              (std::vector<std::string>{"value /Model 0 S Model::Cube", "value /Model 1 I 5"}));
}

/// A string as stored in a binary value: "A::B" (first "::") becomes "B", 0, 1, "A".
std::string StoredStringForm(const std::string &pValue)
{
    // The first separator decides: "A::B::C" is stored as "B::C", 0, 1, "A", and a lone "::" as
    // just the bytes 0 and 1. Single colons don't split.
    const size_t lSplit = pValue.find("::");
    if (lSplit == std::string::npos)
        return pValue;
    // The length 2 must be given, because the literal starts with a zero byte and would otherwise
    // make an empty string.
    return pValue.substr(lSplit + 2) + std::string("\0\1", 2) + pValue.substr(0, lSplit);
}

// Rebuilds the whole expected record by hand in both byte orders and compares it in one piece, so
// a wrong length anywhere shows up as a difference.
TEST(PqxValueWriters, StringsOfAnyLengthAndNamesPastAByteAreStoredWhole)
{
    const std::string lLongName(300, 'n');
    // The edge cases are an empty string, a separator with one or both sides empty, a second
    // separator, single colons, and strings longer than one byte can count. The name of 300 and
    // 400 characters is stored as 702 bytes.
    const std::vector<std::string> lValues = {"",
                                              "::",
                                              "a::",
                                              "::b",
                                              "A::B::C",
                                              "a:b:c",
                                              std::string(251, 'x'),
                                              std::string(252, 'x'),
                                              std::string(300, 'p') + "::" + std::string(400, 'q'),
                                              std::string(700, 'r')};
    for (const bool lBigEndian : {false, true}) {
        BinaryFile lFile(lBigEndian);
        lFile->FieldWriteBegin(lLongName.c_str());
        for (const std::string &lValue : lValues)
            lFile->FieldWriteString(lValue.c_str());
        lFile->FieldWriteEnd();
        EXPECT_EQ(lFile->GetLastErrorID(), -1);
        const std::vector<unsigned char> lBytes = lFile.CloseBytes();
        // The header, then the name cut to the low byte of its length (300 & 0xFF = 44).
        std::vector<unsigned char> lExpected;
        // Appends a number in the file's byte order. For 300, which is 0x012C, little-endian gives
        // 2C 01 00 00 and big-endian 00 00 01 2C.
        const auto lPut32 = [&](uint32_t pValue) {
            for (int i = 0; i < 4; ++i)
                lExpected.push_back(uint8_t(pValue >> (lBigEndian ? 24 - 8 * i : 8 * i)));
        };
        std::string lStoredValues;
        for (const std::string &lValue : lValues) {
            const std::string lStored = StoredStringForm(lValue);
            lStoredValues += 'S';
            // The length written is that of the stored form. It equals the original length, since
            // the bytes 0 and 1 take the place of the two colons.
            for (int i = 0; i < 4; ++i)
                lStoredValues += char(uint8_t(uint32_t(lStored.size()) >> (lBigEndian ? 24 - 8 * i : 8 * i)));
            lStoredValues += lStored;
        }
        const size_t h = kPqxBinaryBodyStart;
        // The end offset is counted from the start of the file, hence h. The name adds the 44
        // bytes that are really stored, not 300; adding 300 would point past the next record's
        // start.
        lPut32(uint32_t(h + 13 + 44 + lStoredValues.size()));
        lPut32(uint32_t(lValues.size()));
        lPut32(uint32_t(lStoredValues.size()));
        lExpected.push_back(44);
        lExpected.insert(lExpected.end(), lLongName.begin(), lLongName.begin() + 44);
        lExpected.insert(lExpected.end(), lStoredValues.begin(), lStoredValues.end());
        ASSERT_GE(lBytes.size(), h + lExpected.size()) << lBigEndian;
        EXPECT_EQ(std::vector<unsigned char>(lBytes.begin() + long(h), lBytes.begin() + long(h + lExpected.size())),
                  lExpected)
            << lBigEndian;
    }
}

// A value's length is one type code byte plus its payload. A bool takes four payload bytes like an
// int, strings and raw data put a 4-byte length first (1 + 4 + 3 = 8), and an array has three
// 4-byte numbers before its items (1 + 12 + 12 = 25).
TEST(PqxValueWriters, EachValueAddsItsSizeToTheValueList)
{
    const unsigned char lRaw[] = {1, 2, 3};
    const int lInts[] = {1, 2, 3};
    struct Case
    {
        const char *mName;
        std::function<void(KPqxFile &)> mWrite;
        int mLength;
    };
    const Case lCases[] = {
        {"C", [](KPqxFile &f) { f.FieldWriteCharacter('x'); }, 2},
        {"Z", [](KPqxFile &f) { f.FieldWriteByte(-1); }, 2},
        {"UZ", [](KPqxFile &f) { f.FieldWriteUnsignedByte(200); }, 2},
        {"Y", [](KPqxFile &f) { f.FieldWriteShort(-2); }, 3},
        {"UY", [](KPqxFile &f) { f.FieldWriteUnsignedShort(60000); }, 3},
        {"I", [](KPqxFile &f) { f.FieldWriteInt(-3); }, 5},
        {"UI", [](KPqxFile &f) { f.FieldWriteUnsignedInt(4000000000u); }, 5},
        {"B", [](KPqxFile &f) { f.FieldWriteBool(true); }, 5},
        {"L", [](KPqxFile &f) { f.FieldWriteLong(-4); }, 9},
        {"UL", [](KPqxFile &f) { f.FieldWriteUnsignedLong(5); }, 9},
        {"F", [](KPqxFile &f) { f.FieldWriteFloat(1.5f); }, 5},
        {"D", [](KPqxFile &f) { f.FieldWriteDouble(2.5); }, 9},
        {"S", [](KPqxFile &f) { f.FieldWriteString("abc"); }, 8},
        {"SS", [](KPqxFile &f) { f.FieldWriteString("A::B"); }, 9},
        {"R", [&](KPqxFile &f) { f.FieldWriteRaw(lRaw, sizeof lRaw); }, 8},
        {"Ai", [&](KPqxFile &f) { f.FieldWriteIntArray(3, lInts); }, 25},
    };
    BinaryFile lFile;
    // One field per case, in table order, because the records are matched to the cases by index
    // below.
    for (const Case &lCase : lCases) {
        lFile->FieldWriteBegin(lCase.mName);
        lCase.mWrite(*lFile);
        lFile->FieldWriteEnd();
    }
    EXPECT_EQ(lFile->GetLastErrorID(), -1);
    const std::vector<std::string> lRecords = LinesStarting(lFile.CloseListing(), "record ");
    ASSERT_EQ(lRecords.size(), std::size(lCases));
    for (size_t i = 0; i < lRecords.size(); ++i)
        EXPECT_NE(lRecords[i].find(" count=1 length=" + std::to_string(lCases[i].mLength)), std::string::npos)
            << lRecords[i];
}

TEST(PqxValueWriters, BigEndianFilesStoreNumbersMostSignificantByteFirst)
{
    BinaryFile lFile(true);
    lFile->FieldWriteBegin("V");
    lFile->FieldWriteShort(0x1234);
    const int32_t lElement = 0x01020304;
    lFile->FieldWriteIntArray(1, &lElement);
    lFile->FieldWriteEnd();
    // 256 items of 4 bytes make 1024 bytes, just enough to be deflated once compression is on. The
    // one-item array before it stays raw.
    std::vector<int32_t> lMany(256, 0x01020304);
    lFile->SetCompression(true);
    lFile->FieldWriteBegin("W");
    lFile->FieldWriteIntArray(int(lMany.size()), lMany.data());
    lFile->FieldWriteEnd();
    const std::vector<unsigned char> lBytes = lFile.CloseBytes();
    // "V" after the header: 13 + 1 bytes of header, then 'Y' 12 34 and 'i' with its header.
    const long h = long(kPqxBinaryBodyStart);
    // 14 bytes of record header and name, 3 for the short, then 17 for the array: its code, count,
    // encoding, byte length and one item.
    ASSERT_GE(lBytes.size(), size_t(h) + 34);
    EXPECT_EQ(lBytes[22], 1);
    EXPECT_EQ(std::vector<unsigned char>(lBytes.begin() + h + 14, lBytes.begin() + h + 17), (std::vector<unsigned char>{'Y', 0x12, 0x34}));
    EXPECT_EQ(std::vector<unsigned char>(lBytes.begin() + h + 17, lBytes.begin() + h + 34),
              (std::vector<unsigned char>{'i', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0x01, 0x02, 0x03, 0x04}));
    StreamFolder lFolder;
    WriteFileBytes(lFolder.File("big.pqx"), lBytes);
    const std::vector<std::string> lValues = LinesStarting(PqxListing(lFolder.File("big.pqx")), "value /W 0 i 01000000 ");
    ASSERT_EQ(lValues.size(), 1u);
    // 16909060 is 0x01020304, so the deflated items come back with the values that were written.
    EXPECT_NE(lValues[0].find("[16909060,16909060,"), std::string::npos);
}

// The first stray value still puts its 5 bytes, code and int, into the file and sets the error.
// After that neither another value nor a new field moves the stream position.
TEST(PqxValueWriters, AValueWithoutAFieldIsWrittenThenStopsTheWriting)
{
    BinaryFile lFile;
    const int64_t lStart = lFile->GetStreamPosition();
    lFile->FieldWriteInt(1);
    EXPECT_EQ(lFile->GetLastErrorID(), KPqxFile::eInvalidData);
    EXPECT_STREQ(lFile->GetLastErrorString(), "Write field error : Field not opened");
    EXPECT_EQ(lFile->GetStreamPosition(), lStart + 5);
    lFile->FieldWriteInt(2);
    lFile->FieldWriteBegin("Late");
    EXPECT_EQ(lFile->GetStreamPosition(), lStart + 5);
}

TEST(PqxArrayWriters, ArraysAreDeflatedFromTheMinimumSizeAndNeverBelow1024Bytes)
{
    struct Case
    {
        int mCount;
        int mMinimum;
        const char *mEncoding;
    };
    // 255 items are 1020 bytes and stay raw; 256 are 1024 and meet the minimum exactly, so they
    // are deflated. 1000 items are 4000 bytes, below a minimum of 4096. The last case asks for a
    // minimum of 0 and still gets raw data, as 1020 is under the fixed floor of 1024.
    for (const Case &lCase : {Case{255, 1024, "00000000"}, Case{256, 1024, "01000000"}, Case{1000, 4096, "00000000"},
                              Case{255, 0, "00000000"}}) {
        BinaryFile lFile;
        lFile->SetCompression(true);
        lFile->SetCompressionMinimumSize(lCase.mMinimum);
        std::vector<int32_t> lItems(size_t(lCase.mCount));
        for (int i = 0; i < lCase.mCount; ++i)
            lItems[size_t(i)] = i * 7;
        lFile->FieldWriteBegin("A");
        lFile->FieldWriteIntArray(lCase.mCount, lItems.data());
        lFile->FieldWriteInt(9);
        lFile->FieldWriteEnd();
        const std::vector<std::string> lListing = lFile.CloseListing();
        const std::vector<std::string> lArray = LinesStarting(lListing, "value /A 0 i ");
        ASSERT_EQ(lArray.size(), 1u) << lCase.mCount;
        const bool lRaw = std::string(lCase.mEncoding) == "00000000";
        const std::string lExpected = lRaw ? "value /A 0 i 00000000 " + std::to_string(lCase.mCount * 4) + " [0,7,14,"
                                           : std::string("value /A 0 i 01000000 ");
        EXPECT_EQ(lArray[0].rfind(lExpected, 0), 0u) << lArray[0];
        // The value after the array is found 13 + byte length after its code.
        EXPECT_EQ(LinesStarting(lListing, "value /A 1 "), std::vector<std::string>{"value /A 1 I 9"});
    }
}

/// The deflated bytes of the first array of the file's only field "A".
std::vector<unsigned char> FirstArrayData(const std::vector<unsigned char> &pFile)
{
    // Skips the 13-byte record header and the one-letter name, the array's code, then its count
    // and encoding, to reach the byte length. A longer field name would shift this offset.
    const size_t lLengthAt = kPqxBinaryBodyStart + 14 + 1 + 8;
    uint32_t lLength = 0;
    if (pFile.size() < lLengthAt + 4)
        return {};
    std::memcpy(&lLength, pFile.data() + lLengthAt, 4);
    // The check above keeps this subtraction from wrapping below zero. A length that runs past the
    // end of the file gives an empty result instead of a read out of bounds.
    if (pFile.size() - lLengthAt - 4 < lLength)
        return {};
    return std::vector<unsigned char>(pFile.begin() + lLengthAt + 4, pFile.begin() + lLengthAt + 4 + lLength);
}

TEST(PqxArrayWriters, DeflatedArraysEqualZlibAtEveryLevelPackedAndStrided)
{
    // A fixed seed, with the generator's output reduced by a plain remainder, gives the same data
    // on each run.
    std::mt19937 lRandom(7);
    std::vector<int32_t> lInts(3000);
    for (int32_t &lItem : lInts)
        lItem = int32_t(lRandom() % 5000);
    std::vector<double> lTriples(3 * 400);
    for (double &lItem : lTriples)
        lItem = double(lRandom() % 100) * 0.5;
    // The first two of each three doubles: what the strided write, two doubles every 24 bytes, is
    // expected to store. That is 800 doubles or 6400 bytes.
    std::vector<double> lPairs;
    for (size_t i = 0; i < lTriples.size(); i += 3)
        lPairs.insert(lPairs.end(), {lTriples[i], lTriples[i + 1]});
    StreamFolder lFolder;
    const std::string lIntsRaw = lFolder.File("ints.raw");
    const std::string lPairsRaw = lFolder.File("pairs.raw");
    const auto *lIntBytes = reinterpret_cast<const unsigned char *>(lInts.data());
    const auto *lPairBytes = reinterpret_cast<const unsigned char *>(lPairs.data());
    WriteFileBytes(lIntsRaw, std::vector<unsigned char>(lIntBytes, lIntBytes + lInts.size() * 4));
    WriteFileBytes(lPairsRaw, std::vector<unsigned char>(lPairBytes, lPairBytes + lPairs.size() * 8));
    for (int lLevel = 0; lLevel <= 9; ++lLevel) {
        for (const bool lStrided : {false, true}) {
            BinaryFile lFile;
            lFile->SetCompression(true);
            lFile->SetCompressionLevel(lLevel);
            lFile->FieldWriteBegin("A");
            if (lStrided)
                lFile->FieldWriteDoubleArray(400, lTriples.data(), 2, 24);
            else
                lFile->FieldWriteIntArray(int(lInts.size()), lInts.data());
            lFile->FieldWriteEnd();
            const std::vector<unsigned char> lBytes = lFile.CloseBytes();
            const std::vector<unsigned char> lData = FirstArrayData(lBytes);
            const std::string lRawPath = lStrided ? lPairsRaw : lIntsRaw;
            const size_t lRawSize = lStrided ? lPairs.size() * 8 : lInts.size() * 4;
            const std::string lDataPath = lFile.File("data.z");
            WriteFileBytes(lDataPath, lData);
            const std::vector<std::string> lInflated = PqxValueOracle("inflate '" + lDataPath + "'");
            ASSERT_EQ(lInflated.size(), 1u);
            EXPECT_EQ(lInflated[0], PqxHex(lStrided ? lPairBytes : lIntBytes, lRawSize)) << lLevel << lStrided;
            // Level 0 stores without compressing, so the zlib wrapping makes the data larger than
            // its source. From level 1 on the bytes must equal the oracle's exactly.
            if (lLevel == 0) {
                EXPECT_GT(lData.size(), lRawSize);
            } else {
                EXPECT_EQ(PqxValueOracle("compress " + std::to_string(lLevel) + " '" + lRawPath + "'"),
                          std::vector<std::string>{PqxHex(lData.data(), lData.size())})
                    << lLevel << lStrided;
            }
        }
    }
    // Raw, the pairs alone are stored.
    BinaryFile lRaw;
    lRaw->FieldWriteBegin("A");
    lRaw->FieldWriteDoubleArray(400, lTriples.data(), 2, 24);
    lRaw->FieldWriteEnd();
    const std::vector<unsigned char> lBytes = lRaw.CloseBytes();
    EXPECT_EQ(FirstArrayData(lBytes), std::vector<unsigned char>(lPairBytes, lPairBytes + lPairs.size() * 8));
}

TEST(PqxArrayWriters, RefusedArrayWritesSayWhy)
{
    const int lItems[] = {1, 2};
    struct Case
    {
        std::function<void(KPqxFile &)> mWrite;
        const char *mText;
    };
    // The field is opened in the cases that test a later check, or "Field not opened" would come
    // first. In the last case 0x20000000 items of 4 make 2147483648 entries, one more than an int
    // can hold. Since lItems has just two ints, the refusal must come before the items are read.
    const Case lCases[] = {
        {[&](KPqxFile &f) { f.FieldWriteIntArray(2, lItems); }, "Write field error : Field not opened"},
        {[&](KPqxFile &f) { f.FieldWriteBegin("A"), f.FieldWriteIntArray(-1, lItems); }, "Write Array Count : negative count"},
        {[&](KPqxFile &f) { f.FieldWriteBegin("A"), f.FieldWriteIntArray(2, nullptr); },
         "Write Field Error : NULL pointer received"},
        {[&](KPqxFile &f) { f.SetVersion7(false), f.FieldWriteBegin("A"), f.FieldWriteIntArray(2, lItems); },
         "Write field error : Arrays are not supported in PQX files versions prior to 7.0"},
        {[&](KPqxFile &f) { f.FieldWriteBegin("A"), f.FieldWriteIntArray(2, lItems, 0); },
         "Write Array Error : Size must be at least one."},
        {[&](KPqxFile &f) { f.FieldWriteBegin("A"), f.FieldWriteIntArray(0x20000000, lItems, 4); },
         "Write Array Error : Attempt to write too many entries in the array."},
    };
    for (const Case &lCase : lCases) {
        BinaryFile lFile;
        lCase.mWrite(*lFile);
        EXPECT_EQ(lFile->GetLastErrorID(), KPqxFile::eInvalidData) << lCase.mText;
        EXPECT_STREQ(lFile->GetLastErrorString(), lCase.mText);
    }
    BinaryFile lEmpty;
    lEmpty->FieldWriteBegin("A");
    // A null pointer is refused with a count of 2 but accepted with a count of 0.
    lEmpty->FieldWriteIntArray(0, nullptr);
    EXPECT_EQ(lEmpty->GetLastErrorID(), -1) << "an empty array passes the checks";
}

TEST(PqxArrayWriters, ASinkThatTakesLessLeavesTheBytesWrittenInTheHeader)
{
    const size_t h = kPqxBinaryBodyStart;
    // Beyond the file header there is room for 173 bytes. The record header and name take 14 and
    // the array's code and header 13, which leaves 146 for deflated data.
    std::vector<unsigned char> lBlock(h + 173, 0xEE);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    lFile.SetCompression(true);
    ASSERT_TRUE(lFile.ProjectCreateMemory(lBlock.data(), lBlock.size(), nullptr, true, false));
    std::mt19937 lRandom(3);
    // 16384 random bytes hardly shrink, so the deflated data can't fit in 146 bytes and the write
    // must fail part way.
    std::vector<int32_t> lItems(4096);
    for (int32_t &lItem : lItems)
        lItem = int32_t(lRandom());
    lFile.FieldWriteBegin("A");
    lFile.FieldWriteIntArray(int(lItems.size()), lItems.data());
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eNoSpaceLeftOnDevice);
    EXPECT_STREQ(lFile.GetLastErrorString(), "Error writing compressed array data");
    uint32_t lLength = 0;
    std::memcpy(&lLength, lBlock.data() + h + 14 + 1 + 8, 4);
    // The length in the array header is the number of bytes that did fit, 146, and the encoding
    // still says deflated.
    EXPECT_EQ(lLength, lBlock.size() - (h + 14 + 1 + 12));
    EXPECT_EQ(lBlock[h + 14 + 1 + 4], 1);
}

} // namespace
} // namespace pqxsdk_2012_0::test
