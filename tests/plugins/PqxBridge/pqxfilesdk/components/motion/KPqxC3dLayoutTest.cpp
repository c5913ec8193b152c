// The C3D file layer: numbers in the three processor formats, the header block, parameter
// records with their typed values, and what the writer puts in a file.
#include "C3dBytes.h"
#include "MarkerExpectation.h"

#include "motion/KPqxC3dFileBase.h"
#include "motion/KPqxC3dNumbers.h"
#include "motion/KPqxC3dValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqx_c3d_test::C3dBytes;

namespace pqx_c3d_layout_test {

// Comparing bits tells -0.0f from 0.0f, which the == operator treats as equal. The memcpy reads
// them without breaking the aliasing rules.
uint32_t C3dBits(float p)
{
    uint32_t lBits;
    std::memcpy(&lBits, &p, 4);
    return lBits;
}

TEST(PqxC3dLayout, FloatFormatsConvertBothWaysAndKeepZero)
{
    // 0.1f is 0x3DCCCCCD; the mid-endian form swaps the halves and raises the exponent byte.
    uint8_t lDec[4];
    // Worked through: the high half 3DCC is stored first, low byte first, as CC 3D, and its
    // exponent byte goes up by one to 3E. The low half CCCD follows as CD CC.
    KPqxC3dFloatTo(0.1f, lDec, ePqxC3dDec);
    EXPECT_EQ(std::vector<uint8_t>(lDec, lDec + 4), (std::vector<uint8_t>{0xCC, 0x3E, 0xCD, 0xCC}));
    EXPECT_EQ(KPqxC3dFloatFrom(lDec, ePqxC3dDec), 0.1f);
    uint8_t lMips[4];
    // This form is plain big-endian, with the exponent unchanged, so the bytes read in the order
    // of the hexadecimal number.
    KPqxC3dFloatTo(0.1f, lMips, ePqxC3dMips);
    EXPECT_EQ(std::vector<uint8_t>(lMips, lMips + 4), (std::vector<uint8_t>{0x3D, 0xCC, 0xCC, 0xCD}));
    // An unknown type is the little-endian one.
    EXPECT_EQ(KPqxC3dProcessorOrIntel(0), ePqxC3dIntel);
    EXPECT_EQ(KPqxC3dProcessorOrIntel(7), ePqxC3dIntel);
    // Zero has to be kept out of the exponent change, or it would come out as a tiny number. All
    // nine pairs of formats are tried, and the sign of the zero must survive each of them.
    for (float lZero : {0.0f, -0.0f})
        for (int lFrom = 1; lFrom <= 3; ++lFrom)
            for (int lTo = 1; lTo <= 3; ++lTo) {
                uint8_t b[4];
                KPqxC3dFloatTo(lZero, b, lFrom);
                // Only positive zero is four zero bytes; negative zero keeps its sign bit.
                if (!std::signbit(lZero)) {
                    EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0);
                }
                KPqxC3dConvertFloat(b, lFrom, lTo);
                const float lBack = KPqxC3dFloatFrom(b, lTo);
                EXPECT_EQ(C3dBits(lBack), C3dBits(lZero)) << lFrom << "->" << lTo;
            }
    std::mt19937 lRandom(293);
    // Raising the exponent byte by one adds 2 to the exponent field, whose lowest bit lies in the
    // next byte. The upper limit of 252 becomes 254, still a finite number, and the lower limit of
    // 2 keeps out zero and denormal values.
    std::uniform_int_distribution<uint32_t> lMantissa(0, 0x7FFFFF), lExponent(2, 252), lSign(0, 1);
    std::vector<uint8_t> lLittle, lDecWritten;
    for (int i = 0; i < 10000; ++i) {
        const uint32_t lBits = lSign(lRandom) << 31 | lExponent(lRandom) << 23 | lMantissa(lRandom);
        for (int lVia : {int(ePqxC3dDec), int(ePqxC3dMips)}) {
            uint8_t b[4];
            std::memcpy(b, &lBits, 4);
            KPqxC3dConvertFloat(b, ePqxC3dIntel, lVia);
            KPqxC3dConvertFloat(b, lVia, ePqxC3dIntel);
            uint32_t lBack;
            std::memcpy(&lBack, b, 4);
            ASSERT_EQ(lBack, lBits) << "via " << lVia;
        }
        float lValue;
        std::memcpy(&lValue, &lBits, 4);
        uint8_t lDecBytes[4], lMipsBytes[4];
        KPqxC3dFloatTo(lValue, lDecBytes, ePqxC3dDec);
        KPqxC3dFloatTo(lValue, lMipsBytes, ePqxC3dMips);
        // The detour through the big-endian form must give the same bytes as the direct
        // conversion.
        KPqxC3dConvertFloat(lMipsBytes, ePqxC3dMips, ePqxC3dDec);
        ASSERT_EQ(std::memcmp(lDecBytes, lMipsBytes, 4), 0);
        // The bits are appended in the host's memory order, which the test takes as the Intel
        // form, so it expects a little-endian machine.
        lLittle.insert(lLittle.end(), reinterpret_cast<const uint8_t *>(&lBits), reinterpret_cast<const uint8_t *>(&lBits) + 4);
        lDecWritten.insert(lDecWritten.end(), lDecBytes, lDecBytes + 4);
    }
    // The mid-endian bytes are those the independent script computes from the same floats.
    C3dBytes lFloats;
    // C3dBytes serves only to save the raw bytes here; no header is written, as the script takes a
    // bare run of floats.
    lFloats.mBytes = lLittle;
    const std::string lOut = testing::TempDir() + "c3d_dec_script.bin";
    ASSERT_EQ(pqxsdk_2012_0::test::RunMotionScript("c3d_fixtures.py", {"dec", lFloats.Save("c3d_dec_floats.bin"), lOut}), 0);
    EXPECT_TRUE(pqx_c3d_test::C3dFileBytes(lOut) == lDecWritten);
}

struct HeaderCase
{
    const char *mName;
    // Stored in the processor byte as 83 + mType. A type outside 1 to 3 still goes into that byte,
    // but the numbers of its file are written in Intel order.
    int mType;
    int mWord0High;
    int mFirst, mLast;
    float mScale, mRate;
    int mEvents;
    size_t mCutTo; // 0 for the whole file
    bool mOk;
    // The values the reader must report, which differ from the stored ones when those are out of
    // range. They are not looked at in rows where mOk is false.
    float mReadScale, mReadRate;
};

TEST(PqxC3dLayout, HeaderBlock)
{
    // A scale of 0 or 5000 reads as 0.14489999 and a rate of 0 or 2000 as 30, without failing the
    // header. A negative scale is valid and has to come through unchanged.
    const HeaderCase cCases[] = {
        {"intel", 1, 0x50, 1, 10, 0.25f, 120.0f, 0, 0, true, 0.25f, 120.0f},
        {"dec", 2, 0x50, 1, 10, 0.1f, 60.0f, 0, 0, true, 0.1f, 60.0f},
        {"mips", 3, 0x50, 300, 400, -1.0f, 200.0f, 3, 0, true, -1.0f, 200.0f},
        {"unknown type reads as intel", 9, 0x50, 1, 1, 0.5f, 50.0f, 0, 0, true, 0.5f, 50.0f},
        {"scale and rate zero", 1, 0x50, 1, 2, 0.0f, 0.0f, 0, 0, true, 0.14489999f, 30.0f},
        {"scale and rate too large", 2, 0x50, 1, 2, 5000.0f, 2000.0f, 0, 0, true, 0.14489999f, 30.0f},
        {"first word without the key nibble", 1, 0x40, 1, 2, 1.0f, 30.0f, 0, 0, false, 0, 0},
        {"last frame below the first", 1, 0x50, 5, 4, 1.0f, 30.0f, 0, 0, false, 0, 0},
        {"shorter than the processor byte", 1, 0x50, 1, 2, 1.0f, 30.0f, 0, 515, false, 0, 0},
        {"events beyond the header block", 1, 0x50, 1, 2, 1.0f, 30.0f, 24, 0, false, 0, 0},
    };
    for (const HeaderCase &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        C3dBytes lBytes;
        lBytes.mType = lCase.mType >= 1 && lCase.mType <= 3 ? lCase.mType : ePqxC3dIntel;
        lBytes.Header(4, lCase.mFirst, lCase.mLast, lCase.mScale, lCase.mRate);
        // These two bytes are changed after Header has built a good block, so a failing row
        // differs from a good one only in the field it is about.
        lBytes.mBytes[1] = uint8_t(lCase.mWord0High);
        lBytes.mBytes[515] = uint8_t(83 + lCase.mType);
        if (lCase.mEvents > 0) {
            // The count goes in as the row gives it, but at most 23 events are stored. In this
            // layout an event takes 4 + 1 + 4 bytes: 23 of them end at 302 + 207 = 509, inside the
            // 512-byte header, while 24 would end at 518.
            lBytes.SetWord(300, lCase.mEvents);
            C3dBytes lEvents;
            lEvents.mType = lBytes.mType;
            for (int i = 0; i < std::min(lCase.mEvents, 23); ++i)
                lEvents.Float(1.5f * float(i + 1));
            // The flags are stored the other way round from mDisplayed: the second event's byte of
            // 1 has to read back as 0, and the others as 1.
            for (int i = 0; i < std::min(lCase.mEvents, 23); ++i)
                lEvents.Byte(i == 1 ? 1 : 0);
            for (int i = 0; i < std::min(lCase.mEvents, 23); ++i)
                lEvents.Text(std::string("EV") + char('A' + i) + "x");
            std::memcpy(&lBytes.mBytes[302], lEvents.mBytes.data(), lEvents.mBytes.size());
        }
        // Cutting to 515 bytes leaves offsets 0 to 514, so the processor byte at 515 is the first
        // one missing.
        if (lCase.mCutTo)
            lBytes.mBytes.resize(lCase.mCutTo);
        KPqxC3dFileBase lFile;
        ASSERT_TRUE(lFile.OpenFile(lBytes.Save("c3d_header.c3d").c_str(), "rb"));
        // The processor type has to be known before the header, because it decides how the
        // header's words and floats are read. The result is not looked at, as the short file is
        // expected to fail in ReadHeader.
        lFile.ReadProcessorType();
        ASSERT_EQ(lFile.ReadHeader(), lCase.mOk);
        if (!lCase.mOk)
            continue;
        const KPqxC3dHeader &h = lFile.mHeader;
        EXPECT_EQ(h.mParameterBlock, 2);
        EXPECT_EQ(h.mPointCount, 4);
        EXPECT_EQ(h.mFirstFrame, lCase.mFirst);
        EXPECT_EQ(h.mLastFrame, lCase.mLast);
        EXPECT_EQ(h.mDataBlock, 3);
        EXPECT_EQ(h.mScale, lCase.mReadScale);
        EXPECT_EQ(h.mFrameRate, lCase.mReadRate);
        ASSERT_EQ(h.mEventCount, lCase.mEvents);
        for (int i = 0; i < h.mEventCount; ++i) {
            EXPECT_EQ(h.mEvents[i].mTime, 1.5f * float(i + 1));
            EXPECT_EQ(h.mEvents[i].mDisplayed, i == 1 ? 0 : 1);
            EXPECT_EQ(std::string(h.mEvents[i].mLabel), std::string("EV") + char('A' + i) + "x");
        }
    }
}

/// A parameter section after the header: the records' bytes, then a zero end record.
std::string C3dSectionFile(int pType, const std::vector<std::vector<int>> &pRecords, const char *pName)
{
    C3dBytes lBytes;
    lBytes.mType = pType;
    // One point and one frame are enough, since the tests that use these files read only the
    // header and the parameter records.
    lBytes.Header(1, 1, 1, 1.0f, 30.0f);
    for (const std::vector<int> &lRecord : pRecords)
        for (int lByte : lRecord)
            lBytes.Byte(lByte);
    lBytes.Byte(0);
    lBytes.Byte(0);
    lBytes.PadTo(2048);
    return lBytes.Save(pName);
}

// Reads the section's records until ReadRecord returns null. The caller owns them and frees each
// one with KPqxC3dFreeRecord. A file that cannot be opened or read this far gives an empty vector,
// which the callers' size checks catch.
std::vector<KPqxC3dParameter *> C3dReadSection(KPqxC3dFileBase &ioFile, const std::string &pPath)
{
    std::vector<KPqxC3dParameter *> lRecords;
    // Blocks are numbered from 1 in the header but from 0 in SeekBlock: block 2 becomes 1, which
    // is byte 512. The four bytes skipped are the head of the section, and the records start after
    // them.
    if (!ioFile.OpenFile(pPath.c_str(), "rb") || ioFile.ReadProcessorType() == 0 || !ioFile.ReadHeader()
        || !ioFile.SeekBlock(ioFile.mHeader.mParameterBlock - 1) || !ioFile.Skip(4))
        return lRecords;
    while (KPqxC3dParameter *lRecord = ioFile.ReadRecord())
        lRecords.push_back(lRecord);
    return lRecords;
}

// A negative name length marks a locked record and a negative id a group. The offset counts from
// its own word to the next record: for SCALE, 2 for the word, 2 for type and dimension count, 4
// for the float and 1 for the empty description make 9.
TEST(PqxC3dLayout, RecordsAndValues)
{
    // name length, id, name, offset word (little-endian), then value and description.
    const std::vector<std::vector<int>> cRecords = {
        {-5, -3, 'P', 'O', 'I', 'N', 'T', 3, 0, 0},                         // locked group 3
        {-5, 1, 'S', 'C', 'A', 'L', 'E', 9, 0, 4, 0, 0xCD, 0xCC, 0xCC, 0x3D, 0}, // float 0.1
        {4, 1, 'U', 'S', 'E', 'D', 7, 0, 2, 0, 0x2C, 0x01, 0},                // 300
        {4, 1, 'F', 'L', 'A', 'G', 8, 0, 1, 1, 2, 7, 0, 0},                    // bytes (7, 0)
        {6, 1, 'L', 'A', 'B', 'E', 'L', 'S', 21, 0, 0xFF, 2, 4, 3,             // char (4, 3)
         'A', 'A', 'A', 'A', 'B', 'B', 'B', 'B', 'C', 'C', 'C', 'C', 2, 'h', 'i'},
        {3, 1, 'B', 'I', 'G', 9, 0, 4, 0, 0x00, 0x00, 0x40, 0x5F, 0},            // float 2^63 x 1.5
        {4, 1, 'H', 'U', 'G', 'E', 10, 0, 0xFF, 2, 200, 200, 1, 2, 3, 4},        // 40000 chars in 4 bytes
        {3, 1, 'O', 'D', 'D', 6, 0, 9, 0, 1, 2, 3},                              // unknown type byte
    };
    KPqxC3dFileBase lFile;
    std::vector<KPqxC3dParameter *> lRecords = C3dReadSection(lFile, C3dSectionFile(1, cRecords, "c3d_records.c3d"));
    ASSERT_EQ(lRecords.size(), cRecords.size());
    EXPECT_TRUE(lRecords[0]->IsGroup());
    EXPECT_TRUE(lRecords[0]->mLocked);
    EXPECT_EQ(lRecords[0]->mId, -3);
    EXPECT_STREQ(lRecords[0]->mName, "POINT");
    EXPECT_EQ(lRecords[0]->mValue, nullptr);

    const KPqxC3dParameter &lScale = *lRecords[1];
    EXPECT_TRUE(lScale.mLocked);
    EXPECT_EQ(lScale.mId, 1);
    EXPECT_STREQ(lScale.mName, "SCALE");
    ASSERT_NE(lScale.mValue, nullptr);
    EXPECT_EQ(lScale.mValue->GetType(), uint32_t(KPqxC3dValue::eFloat));
    EXPECT_EQ(lScale.mValue->GetFloat(), 0.1f);
    EXPECT_EQ(lScale.mValue->GetDimCount(), 1);
    // The file gives SCALE no dimensions; in memory that is one dimension of size 1. Asking for a
    // dimension past the last gives 0.
    EXPECT_EQ(lScale.mValue->GetDim(0), 1);
    EXPECT_EQ(lScale.mValue->GetDim(1), 0);

    EXPECT_EQ(lRecords[2]->mValue->GetType(), uint32_t(KPqxC3dValue::eInt16));
    EXPECT_EQ(lRecords[2]->mValue->GetUInt16(), 300);
    // 300 is 0x012C, so the conversion to char keeps only the low byte 0x2C.
    EXPECT_EQ(lRecords[2]->mValue->GetChar(), char(300 & 0xFF));
    EXPECT_EQ(lRecords[2]->mValue->GetFloat(), 300.0f);

    const KPqxC3dValue &lFlags = *lRecords[3]->mValue;
    EXPECT_EQ(lFlags.GetType(), uint32_t(KPqxC3dValue::eUInt8));
    // The file holds 7 here: a byte that is not zero is turned into 1 on reading.
    EXPECT_EQ(static_cast<const uint8_t *>(lFlags.GetData())[0], 1);
    EXPECT_EQ(static_cast<const uint8_t *>(lFlags.GetData())[1], 0);

    const KPqxC3dParameter &lLabels = *lRecords[4];
    ASSERT_NE(lLabels.mValue, nullptr);
    EXPECT_EQ(lLabels.mValue->GetType(), uint32_t(KPqxC3dValue::eChar));
    // The file stores the string length first, (4, 3), while the value puts the rows first: 3
    // labels of 4 characters.
    EXPECT_EQ(lLabels.mValue->GetDim(0), 3);
    EXPECT_EQ(lLabels.mValue->GetDim(1), 4);
    const KPqxC3dValue lRow = lLabels.mValue->GetRow(2);
    ASSERT_NE(lRow.GetCharData(), nullptr);
    // A row has no end mark, so its length must come from its dimension.
    EXPECT_EQ(std::string(lRow.GetCharData(), size_t(lRow.GetDim(0))), "CCCC");
    // The rows are 0 to 2; a row past the last has no data instead of pointing beyond the array.
    EXPECT_EQ(lLabels.mValue->GetRow(3).GetData(), nullptr);
    EXPECT_STREQ(lLabels.mDescription, "hi");

    // A float of 1.5 x 2^63 as unsigned 64-bit: 2^63 off, then the top bit set.
    EXPECT_EQ(lRecords[5]->mValue->GetUInt64(), (uint64_t(1) << 63) | (uint64_t(1) << 62));
    // 1.5 x 2^63 is too large for a signed 64-bit number, so it is held at the maximum instead of
    // wrapping round.
    EXPECT_EQ(lRecords[5]->mValue->GetInt64(), INT64_MAX);
    // Elements that cannot fit the record's bytes give no value; the next record still reads.
    EXPECT_EQ(lRecords[6]->mValue, nullptr);
    EXPECT_EQ(lRecords[7]->mValue, nullptr);
    EXPECT_STREQ(lRecords[7]->mName, "ODD");
    for (KPqxC3dParameter *lRecord : lRecords)
        KPqxC3dFreeRecord(lRecord);
}

TEST(PqxC3dLayout, SectionEndsAtLastRecordAndLongNamesAreCut)
{
    // The name says 40 characters, more than mName keeps. The reader has to take all 40 from the
    // file and store 31; stopping at 31 would make it read the offset out of the name.
    std::vector<int> lLong = {40, 1};
    for (int i = 0; i < 40; ++i)
        lLong.push_back('a' + i % 26);
    for (int b : {7, 0, 2, 0, 7, 0, 0})
        lLong.push_back(b);
    const std::vector<std::vector<int>> cRecords = {
        lLong,
        {4, 1, 'L', 'A', 'S', 'T', 0, 0, 2, 0, 5, 0, 0}, // offset 0: the last record
        {4, 1, 'N', 'E', 'X', 'T', 7, 0, 2, 0, 6, 0, 0},
    };
    KPqxC3dFileBase lFile;
    std::vector<KPqxC3dParameter *> lRecords = C3dReadSection(lFile, C3dSectionFile(2, cRecords, "c3d_last.c3d"));
    // NEXT is complete in the file but must not appear, because the offset of 0 in LAST ends the
    // section.
    ASSERT_EQ(lRecords.size(), 2u);
    EXPECT_EQ(std::strlen(lRecords[0]->mName), 31u);
    EXPECT_EQ(lRecords[0]->mValue->GetInt32(), 7);
    EXPECT_STREQ(lRecords[1]->mName, "LAST");
    EXPECT_EQ(lRecords[1]->mValue->GetInt32(), 5);
    EXPECT_TRUE(lFile.SectionEnded());
    for (KPqxC3dParameter *lRecord : lRecords)
        KPqxC3dFreeRecord(lRecord);
}

TEST(PqxC3dLayout, SettersConvertToTheArrayType)
{
    const int cDims[] = {2};
    KPqxC3dValue *lShort = KPqxC3dValue::Create(KPqxC3dValue::eInt16, cDims, 1);
    // The setters return the value as stored: 70000 - 65536 = 4464 is what remains in 16 bits.
    EXPECT_EQ(lShort->SetInt32(70000), int32_t(int16_t(70000 & 0xFFFF)));
    // Fractions are cut toward zero, so -12.7 becomes -12 and not -13.
    EXPECT_EQ(lShort->SetDouble(-12.7), -12.0);
    KPqxC3dValue *lFloat = KPqxC3dValue::Create(KPqxC3dValue::eFloat, nullptr, 0);
    EXPECT_EQ(lFloat->GetDimCount(), 1);
    EXPECT_EQ(lFloat->SetInt64(3), 3);
    EXPECT_EQ(lFloat->SetDouble(1e300), double(INFINITY));
    // The infinity stored by the line before is held at the largest unsigned value.
    EXPECT_EQ(lFloat->GetUInt32(), UINT32_MAX);
    KPqxC3dValue *lByte = KPqxC3dValue::Create(KPqxC3dValue::eUInt8, nullptr, 0);
    EXPECT_EQ(lByte->SetByte(200), 200);
    EXPECT_EQ(lByte->GetCharData(), nullptr);
    // Rows of a three-dimensional array are whole sub-arrays, the last one inside the data.
    const int cCube[] = {2, 2, 3};
    KPqxC3dValue *lCube = KPqxC3dValue::Create(KPqxC3dValue::eChar, cCube, 3);
    std::memcpy(lCube->GetData(), "abcdefghijkl", 12);
    // A row of the 2 x 2 x 3 array is 2 x 3 = 6 characters, so row 1 starts at index 6, the letter
    // g.
    const KPqxC3dValue lLast = lCube->GetRow(1);
    EXPECT_EQ(lLast.GetElementCount(), 6);
    EXPECT_EQ(std::string(lLast.GetCharData(), 6), "ghijkl");
    for (KPqxC3dValue *lValue : {lShort, lFloat, lByte, lCube})
        KPqxC3dValue::Destroy(lValue);
}

TEST(PqxC3dLayout, WrittenHeaderAndRecordsReadBack)
{
    const std::string lPath = testing::TempDir() + "c3d_written.c3d";
    {
        // The inner block ends the writing object's life before the file is read back below.
        KPqxC3dFileBase lFile;
        ASSERT_TRUE(lFile.OpenFile(lPath.c_str(), "wb"));
        lFile.mHeader.mPointCount = 3;
        lFile.mHeader.mFirstFrame = 1;
        lFile.mHeader.mLastFrame = 50;
        lFile.mHeader.mScale = -1.0f;
        lFile.mHeader.mFrameRate = 100.0f;
        lFile.mHeader.mDataBlock = 10;
        lFile.WriteHeader();
        // The last byte of the section head is the processor byte: 85 is 83 + 2, so this file is
        // in the mid-endian format.
        for (int b : {1, 0x50, 8, 85})
            lFile.WriteByte(uint8_t(b));
        KPqxC3dParameter *lGroup = KPqxC3dNewRecord();
        std::strcpy(lGroup->mName, "POINT");
        lGroup->mId = -1;
        lGroup->mDescription = const_cast<char *>("3-D points");
        EXPECT_TRUE(lFile.WriteRecord(*lGroup));
        KPqxC3dParameter *lLabels = KPqxC3dNewRecord();
        std::strcpy(lLabels->mName, "LABELS");
        lLabels->mId = 1;
        lLabels->mLocked = true;
        const int cHeld[] = {2, 3};
        lLabels->mValue = KPqxC3dValue::Create(KPqxC3dValue::eChar, cHeld, 2);
        // The test never destroys the value itself; this flag hands it over to the record.
        lLabels->mOwnsValue = true;
        std::memcpy(lLabels->mValue->GetData(), "ab cd ", 6);
        EXPECT_TRUE(lFile.WriteRecord(*lLabels));
        KPqxC3dParameter *lRate = KPqxC3dNewRecord();
        std::strcpy(lRate->mName, "RATE");
        lRate->mId = 1;
        lRate->mValue = KPqxC3dValue::Create(KPqxC3dValue::eFloat, nullptr, 0);
        lRate->mOwnsValue = true;
        lRate->mValue->SetFloat(100.0f);
        EXPECT_TRUE(lFile.WriteRecord(*lRate));
        KPqxC3dParameter *lWide = KPqxC3dNewRecord();
        lWide->mId = 1;
        lWide->mValue = KPqxC3dValue::Create(KPqxC3dValue::eDouble, nullptr, 0);
        lWide->mOwnsValue = true;
        // A double array is refused and must leave nothing in the file: reading back finds exactly
        // the three records before it.
        EXPECT_FALSE(lFile.WriteRecord(*lWide));
        lFile.WriteByte(0);
        lFile.WriteByte(0);
        lFile.WriteRun(0, 1024 - 516 - 1);
        // The header was written with data block 10. The patch goes back and puts 4 in its place,
        // which the word at byte 16 confirms below.
        lFile.mPatchWord16.mValue = 4;
        lFile.RewritePatch(lFile.mPatchWord16);
        EXPECT_TRUE(lFile.WriteOkSoFar());
        for (KPqxC3dParameter *lRecord : {lGroup, lLabels, lRate, lWide})
            KPqxC3dFreeRecord(lRecord);
    }
    const std::vector<uint8_t> lBytes = pqx_c3d_test::C3dFileBytes(lPath);
    ASSERT_GE(lBytes.size(), 560u);
    EXPECT_EQ(lBytes[0], 2);
    EXPECT_EQ(lBytes[1], 0x50);
    EXPECT_EQ(lBytes[16] | lBytes[17] << 8, 4);
    EXPECT_EQ(lBytes[298] | lBytes[299] << 8, 12345);
    // -1.0f is 0xBF800000: the high half comes first as 80 BF, and its exponent byte is raised to
    // C0.
    EXPECT_EQ(std::vector<uint8_t>(lBytes.begin() + 12, lBytes.begin() + 16),
              (std::vector<uint8_t>{0x80, 0xC0, 0x00, 0x00}));
    // Group: 3 + description length; LABELS: 2 + type, count, two dimensions, six chars + 1.
    EXPECT_EQ(lBytes[512 + 4 + 7] | lBytes[512 + 4 + 8] << 8, 3 + 10);
    // The section head takes 4 bytes. The group record then has 1 + 1 + 5 for length, id and name
    // and 2 for the offset, followed by the description's length byte and its 10 characters.
    const size_t lLabelsAt = 512 + 4 + 9 + 1 + 10;
    EXPECT_EQ(int8_t(lBytes[lLabelsAt]), -6);
    EXPECT_EQ(lBytes[lLabelsAt + 8] | lBytes[lLabelsAt + 9] << 8, 2 + 4 + 6 + 1);
    EXPECT_EQ(lBytes[lLabelsAt + 12], 3); // file order: the string length first
    EXPECT_EQ(lBytes[lLabelsAt + 13], 2);

    KPqxC3dFileBase lRead;
    std::vector<KPqxC3dParameter *> lRecords = C3dReadSection(lRead, lPath);
    ASSERT_EQ(lRecords.size(), 3u);
    EXPECT_STREQ(lRecords[0]->mDescription, "3-D points");
    EXPECT_EQ(std::string(lRecords[1]->mValue->GetRow(1).GetCharData(), 3), "cd ");
    EXPECT_TRUE(lRecords[1]->mLocked);
    EXPECT_EQ(lRecords[2]->mValue->GetFloat(), 100.0f);
    EXPECT_EQ(lRead.mHeader.mScale, -1.0f);
    EXPECT_EQ(lRead.mHeader.mLastFrame, 50);
    for (KPqxC3dParameter *lRecord : lRecords)
        KPqxC3dFreeRecord(lRecord);
}

TEST(PqxC3dLayout, WritingToAFullDeviceIsReported)
{
    KPqxC3dFileBase lFile;
    ASSERT_TRUE(lFile.OpenFile("/dev/full", "wb"));
    lFile.WriteHeader();
    lFile.WriteRun(0, 100000);
    // Closing comes before the question, so that a failure met only when the last buffered bytes
    // are flushed is counted as well.
    lFile.CloseFile();
    EXPECT_FALSE(lFile.WriteOkSoFar());
}

} // namespace pqx_c3d_layout_test
