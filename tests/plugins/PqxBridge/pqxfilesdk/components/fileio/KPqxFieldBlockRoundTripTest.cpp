/*
 * Writes projects with the field writers of KPqxFile, parses the bytes into field blocks in
 * memory, and compares each value with the one that was written. Small values of each kind go
 * through binary and text, both byte orders and deflation; large arrays go through deflation in
 * chunks; and fixture files made by another writer show that the reader does not merely agree with
 * its own counterpart. Fields are found by name and values by their index in the order of writing.
 * Binary values stay in file order until a getter reads them, so each getter needs the swap flag
 * that fits the file.
 */
#include "PqxBlockFixtures.h"
#include "PqxFileFixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

namespace pqxsdk_2012_0::test {
namespace {

struct PqxRoundTripFile
{
    bool mBinary;
    bool mBigEndian;
    bool mCompression;
};

/// Writes one field of every value kind and every array type the writers have, with a
/// nested block, strided arrays and a long line of text.
std::vector<unsigned char> PqxWriteEveryValue(const PqxRoundTripFile &pKind)
{
    PqxFixedClockScope lClock;
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("every.pqx");
    KPqxFile lFile;
    lFile.SetVersion7(true);
    EXPECT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, pKind.mBinary, false));
    // Set after the file is created and before the header is written, so that header and fields
    // are written under the same setting.
    lFile.SetBigEndian(pKind.mBigEndian);
    EXPECT_TRUE(lFile.ProjectWriteHeader());
    if (pKind.mCompression) {
        lFile.SetCompression(true);
        // The arrays here have two to six elements. A minimum of 1 lets even these be deflated.
        lFile.SetCompressionMinimumSize(1);
    }
    // The order of the writes gives the index used for reading: the character is value 0 and the
    // double is value 8.
    lFile.FieldWriteBegin("Scalars");
    lFile.FieldWriteCharacter('q');
    lFile.FieldWriteBool(true);
    lFile.FieldWriteShort(-300);
    lFile.FieldWriteInt(-7);
    // Larger than the greatest 32-bit signed value, 2147483647. The two 64-bit values that follow
    // likewise do not fit 32 bits, or signed 64 bits in the unsigned case, so a read through too
    // narrow a type would show.
    lFile.FieldWriteUnsignedInt(4000000000u);
    lFile.FieldWriteLong(-(int64_t(1) << 40));
    lFile.FieldWriteUnsignedLong(18000000000000000000ull);
    lFile.FieldWriteFloat(0.15625f);
    lFile.FieldWriteDouble(-1.0 / 3.0);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Strings");
    lFile.FieldWriteString("Model::Cube");
    // Quotes and line breaks would end the string or the line in the text encoding if they were
    // stored as they are.
    lFile.FieldWriteString("say \"hi\"\nand\rgo");
    lFile.FieldWriteString(std::string(3000, 'w').c_str());
    // Contains a zero and bytes above 127, so the data can only survive if its size is stored and
    // no terminator is looked for.
    const unsigned char lRaw[] = {0, 1, 2, 255, 254};
    lFile.FieldWriteRaw(lRaw, sizeof lRaw);
    lFile.FieldWriteEnd();
    const double lDoubles[] = {1.5, -2.25, 3e100, 4.0, 5.0, 6.0};
    const float lFloats[] = {0.5f, -1.25f, 3.0f, 7.0f};
    const int32_t lInts[] = {-1, 2, 2000000000, 4};
    const int64_t lLongs[] = {-(int64_t(1) << 50), 3};
    const int16_t lShorts[] = {-2, 300};
    const bool lBools[] = {true, false, true};
    const uint8_t lBytes[] = {0, 200, 7};
    // Entry i becomes the field "Array" followed by i, which the reader relies on, so a new entry
    // belongs at the end. The second entry steps 16 bytes from one element to the next and so
    // takes elements 0, 2 and 4 of lDoubles: 1.5, 3e100 and 5.0.
    const std::function<void()> lArrays[] = {
        [&] { lFile.FieldWriteDoubleArray(6, lDoubles); },
        [&] { lFile.FieldWriteDoubleArray(3, lDoubles, 1, 2 * sizeof(double)); },
        [&] { lFile.FieldWriteFloatArray(4, lFloats); },
        [&] { lFile.FieldWriteIntArray(4, lInts); },
        [&] { lFile.FieldWriteLongArray(2, lLongs); },
        [&] { lFile.FieldWriteShortArray(2, lShorts); },
        [&] { lFile.FieldWriteBoolArray(3, lBools); },
        [&] { lFile.FieldWriteUnsignedByteArray(3, lBytes); },
    };
    for (size_t i = 0; i < std::size(lArrays); ++i) {
        lFile.FieldWriteBegin(("Array" + std::to_string(i)).c_str());
        lArrays[i]();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBegin("Model");
    lFile.FieldWriteString("Cube");
    // The nested block is part of the field "Model", so it has to be ended before the field is.
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Inner", 42);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    // Comes after the nested block and on the outer level, so it is found only if the reader
    // leaves the nested block at the right place.
    lFile.FieldWriteIntField("After", 9);
    // The results of the single writes are not looked at; the code still being -1 stands for all
    // of them.
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    // Has to come before the file is read back, since only closing completes it.
    EXPECT_TRUE(lFile.ProjectClose());
    return ReadFileBytes(lPath);
}

template <typename T>
std::vector<T> PqxArrayOf(KPqxFieldValues &pValues, KPqxArrayElement pElement, int pIndex, bool pSwap,
                          const KPqxFieldBlock &pContext)
{
    // GetArray returns the number of elements and not of bytes. T must be as large as one element
    // of pElement, as the copy below multiplies by its size; bool arrays are therefore read as
    // uint8_t.
    int lCount = 0;
    const void *lData = pValues.GetArray(pElement, pIndex, pSwap, &pContext, lCount);
    std::vector<T> lOut(static_cast<size_t>(lCount));
    std::memcpy(lOut.data(), lData, lOut.size() * sizeof(T));
    return lOut;
}

TEST(PqxBlockRoundTrip, EveryValueTheWritersWriteReadsBack)
{
    const PqxRoundTripFile lKinds[] = {
        {true, false, false}, {true, true, false}, {true, false, true}, {true, true, true}, {false, false, false}};
    for (const PqxRoundTripFile &lKind : lKinds) {
        SCOPED_TRACE(std::string(lKind.mBinary ? "binary" : "text") + (lKind.mBigEndian ? " big" : " little") +
                     (lKind.mCompression ? " deflated" : ""));
        PqxMemoryBlocks lBlocks(PqxWriteEveryValue(lKind));
        // Byte order matters in the binary encoding only; text is never swapped.
        const bool lSwap = lKind.mBinary && lKind.mBigEndian;
        // Binary fields start behind the fixed header, while text is parsed from its first byte.
        std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(lKind.mBinary ? uint32_t(kPqxBinaryHeaderEnd) : 0, lKind.mBinary, lSwap);
        ASSERT_TRUE(lBlock);

        KPqxFieldValues *lScalars = PqxFirstValues(*lBlock, "Scalars");
        ASSERT_TRUE(lScalars);
        // Stops here on a different count, because the lines below use the indexes 0 to 8.
        ASSERT_EQ(lScalars->GetValueCount(), 9);
        EXPECT_EQ(lScalars->GetChar(0), 'q');
        // A bool is read back through the integer getter, as 1 for true.
        EXPECT_EQ(lScalars->GetInt(1, lSwap), 1);
        EXPECT_EQ(lScalars->GetShort(2, lSwap), -300);
        EXPECT_EQ(lScalars->GetInt(3, lSwap), -7);
        EXPECT_EQ(lScalars->GetUnsignedInt(4, lSwap), 4000000000u);
        EXPECT_EQ(lScalars->GetLong(5, lSwap), -(int64_t(1) << 40));
        EXPECT_EQ(lScalars->GetUnsignedLong(6, lSwap), 18000000000000000000ull);
        // 0.15625 is 5 / 32 and exact in binary, so equality can be asked for in the text encoding
        // too.
        EXPECT_EQ(lScalars->GetFloat(7, lSwap), 0.15625f);
        // The text encoding writes doubles with 15 digits.
        EXPECT_NEAR(lScalars->GetDouble(8, lSwap), -1.0 / 3.0, lKind.mBinary ? 0.0 : 1e-15);

        KPqxFieldValues *lStrings = PqxFirstValues(*lBlock, "Strings");
        ASSERT_TRUE(lStrings);
        EXPECT_STREQ(lStrings->GetString(0, lSwap), "Model::Cube");
        EXPECT_STREQ(lStrings->GetString(1, lSwap), "say \"hi\"\nand\rgo");
        EXPECT_EQ(std::string(lStrings->GetString(2, lSwap)), std::string(3000, 'w'));
        int lRawSize = 0;
        const void *lRaw = lStrings->GetRaw(3, lSwap, lRawSize);
        ASSERT_EQ(lRawSize, 5);
        // The length is given explicitly because the literal begins with a zero byte.
        EXPECT_EQ(std::memcmp(lRaw, "\x00\x01\x02\xff\xfe", 5), 0);

        // A lambda that returns a value cannot use ASSERT. A missing field is reported and
        // replaced by an empty value list, so that the comparison fails without a null pointer
        // being followed.
        auto lArray = [&](int pIndex) {
            KPqxFieldValues *lValues = PqxFirstValues(*lBlock, ("Array" + std::to_string(pIndex)).c_str());
            EXPECT_TRUE(lValues) << pIndex;
            static KPqxFieldValues s_None;
            return lValues ? lValues : &s_None;
        };
        EXPECT_EQ(PqxArrayOf<double>(*lArray(0), KPqxArrayElement::eDouble, 0, lSwap, *lBlock),
                  (std::vector<double>{1.5, -2.25, 3e100, 4.0, 5.0, 6.0}));
        EXPECT_EQ(PqxArrayOf<double>(*lArray(1), KPqxArrayElement::eDouble, 0, lSwap, *lBlock),
                  (std::vector<double>{1.5, 3e100, 5.0}));
        EXPECT_EQ(PqxArrayOf<float>(*lArray(2), KPqxArrayElement::eFloat, 0, lSwap, *lBlock),
                  (std::vector<float>{0.5f, -1.25f, 3.0f, 7.0f}));
        EXPECT_EQ(PqxArrayOf<int32_t>(*lArray(3), KPqxArrayElement::eInt, 0, lSwap, *lBlock),
                  (std::vector<int32_t>{-1, 2, 2000000000, 4}));
        EXPECT_EQ(PqxArrayOf<int64_t>(*lArray(4), KPqxArrayElement::eLong, 0, lSwap, *lBlock),
                  (std::vector<int64_t>{-(int64_t(1) << 50), 3}));
        EXPECT_EQ(PqxArrayOf<int16_t>(*lArray(5), KPqxArrayElement::eShort, 0, lSwap, *lBlock),
                  (std::vector<int16_t>{-2, 300}));
        // True and false come back as the bytes 1 and 0.
        EXPECT_EQ(PqxArrayOf<uint8_t>(*lArray(6), KPqxArrayElement::eBool, 0, lSwap, *lBlock),
                  (std::vector<uint8_t>{1, 0, 1}));
        EXPECT_EQ(PqxArrayOf<uint8_t>(*lArray(7), KPqxArrayElement::eUnsignedByte, 0, lSwap, *lBlock),
                  (std::vector<uint8_t>{0, 200, 7}));

        KPqxFieldValues *lModel = PqxFirstValues(*lBlock, "Model");
        ASSERT_TRUE(lModel && lModel->GetNestedBlock());
        EXPECT_STREQ(lModel->GetString(0, lSwap), "Cube");
        KPqxFieldBlock *lChild = lBlock->CreateChildBlock(lModel->GetNestedBlock());
        // The child block is parsed by a call of its own, and its fields can be looked up only
        // after that.
        ASSERT_TRUE(lChild && lChild->Parse());
        ASSERT_TRUE(PqxFirstValues(*lChild, "Inner"));
        EXPECT_EQ(PqxFirstValues(*lChild, "Inner")->GetInt(0, lSwap), 42);
        // "After" belongs to the outer block, so finding it here would mean that the child was
        // parsed past its end.
        EXPECT_FALSE(lChild->FindField("After"));
        ASSERT_TRUE(PqxFirstValues(*lBlock, "After"));
        EXPECT_EQ(PqxFirstValues(*lBlock, "After")->GetInt(0, lSwap), 9);
    }
}

/// Values that deflate a few times, as mesh arrays do.
template <typename T>
std::vector<T> PqxLargeValues(size_t pCount, unsigned pSeed)
{
    std::vector<T> lValues(pCount);
    uint32_t lState = pSeed;
    for (size_t i = 0; i < pCount; ++i) {
        // Unsigned arithmetic wraps around by definition, so the same seed gives the same sequence
        // on each platform and no random engine is needed.
        lState = lState * 1664525u + 1013904223u;
        // For bool a single high bit of the state is taken, which gives a mixed sequence of true
        // and false.
        if constexpr (std::is_same_v<T, bool>)
            lValues[i] = (lState >> 28) & 1;
        else
            lValues[i] = T(double(i / 3) * 0.5 + double((lState >> 24) % 8));
    }
    return lValues;
}

TEST(PqxBlockRoundTrip, LargeDeflatedArraysOfEveryTypeReadBack)
{
    // Each array is large enough to be deflated in chunks, and read back in pieces.
    const std::vector<double> lDoubles = PqxLargeValues<double>(300000, 1);
    const std::vector<float> lFloats = PqxLargeValues<float>(400000, 2);
    const std::vector<int32_t> lInts = PqxLargeValues<int32_t>(400000, 3);
    const std::vector<int64_t> lLongs = PqxLargeValues<int64_t>(200000, 4);
    const std::vector<int16_t> lShorts = PqxLargeValues<int16_t>(800000, 5);
    const std::vector<bool> lBoolValues = PqxLargeValues<bool>(1500000, 6);
    // std::vector<bool> packs its values into bits and has no array of bool to point to, so the
    // writer gets a plain copy.
    const std::unique_ptr<bool[]> lBools(new bool[lBoolValues.size()]);
    std::copy(lBoolValues.begin(), lBoolValues.end(), lBools.get());
    const std::vector<uint8_t> lBytes = PqxLargeValues<uint8_t>(1500000, 7);
    // The expected result of the strided write: elements 0, 2, 4 and so on, 150000 of the 300000.
    std::vector<double> lEveryOther;
    for (size_t i = 0; i < lDoubles.size(); i += 2)
        lEveryOther.push_back(lDoubles[i]);
    for (bool lBigEndian : {false, true}) {
        SCOPED_TRACE(lBigEndian ? "big" : "little");
        PqxFixedClockScope lClock;
        StreamFolder lFolder;
        const std::string lPath = lFolder.File("large.pqx");
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, true, false));
        lFile.SetBigEndian(lBigEndian);
        ASSERT_TRUE(lFile.ProjectWriteHeader());
        // The minimum size keeps its default here, as the arrays are large enough without lowering
        // it.
        lFile.SetCompression(true);
        const std::function<void()> lArrays[] = {
            [&] { lFile.FieldWriteDoubleArray(int(lDoubles.size()), lDoubles.data()); },
            [&] { lFile.FieldWriteDoubleArray(int(lEveryOther.size()), lDoubles.data(), 1, 2 * sizeof(double)); },
            [&] { lFile.FieldWriteFloatArray(int(lFloats.size()), lFloats.data()); },
            [&] { lFile.FieldWriteIntArray(int(lInts.size()), lInts.data()); },
            [&] { lFile.FieldWriteLongArray(int(lLongs.size()), lLongs.data()); },
            [&] { lFile.FieldWriteShortArray(int(lShorts.size()), lShorts.data()); },
            [&] { lFile.FieldWriteBoolArray(int(lBoolValues.size()), lBools.get()); },
            [&] { lFile.FieldWriteUnsignedByteArray(int(lBytes.size()), lBytes.data()); },
        };
        // Gives the fields the names Array0 to Array7 in the order of the table above, which the
        // checks below use as indexes.
        for (size_t i = 0; i < std::size(lArrays); ++i) {
            lFile.FieldWriteBegin(("Array" + std::to_string(i)).c_str());
            lArrays[i]();
            lFile.FieldWriteEnd();
        }
        EXPECT_EQ(lFile.GetLastErrorID(), -1);
        ASSERT_TRUE(lFile.ProjectClose());
        const std::vector<unsigned char> lWritten = ReadFileBytes(lPath);
        // The restart points between chunks: at least one in each array.
        const unsigned char lMarker[] = {0, 0, 0xff, 0xff};
        size_t lMarkers = 0;
        // Moves on by one byte after each match, so the search ends at the end of the data and
        // does not find the same marker again.
        for (auto lAt = lWritten.begin(); (lAt = std::search(lAt, lWritten.end(), lMarker, lMarker + 4)) != lWritten.end();
             ++lAt)
            ++lMarkers;
        // Counts over the whole file, so the eight arrays together must give eight markers or
        // more.
        EXPECT_GE(lMarkers, std::size(lArrays));
        PqxMemoryBlocks lBlocks(lWritten);
        std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(uint32_t(kPqxBinaryHeaderEnd), true, lBigEndian);
        ASSERT_TRUE(lBlock);
        // The return type is written out because plain deduction would drop the reference and
        // return a copy of the values.
        auto lArray = [&](int pIndex) -> KPqxFieldValues & {
            KPqxFieldValues *lValues = PqxFirstValues(*lBlock, ("Array" + std::to_string(pIndex)).c_str());
            EXPECT_TRUE(lValues) << pIndex;
            static KPqxFieldValues s_None;
            return lValues ? *lValues : s_None;
        };
        // Comparing inside EXPECT_TRUE makes a mismatch report only the expression and not the
        // contents of the arrays.
        EXPECT_TRUE(PqxArrayOf<double>(lArray(0), KPqxArrayElement::eDouble, 0, lBigEndian, *lBlock) == lDoubles);
        EXPECT_TRUE(PqxArrayOf<double>(lArray(1), KPqxArrayElement::eDouble, 0, lBigEndian, *lBlock) == lEveryOther);
        EXPECT_TRUE(PqxArrayOf<float>(lArray(2), KPqxArrayElement::eFloat, 0, lBigEndian, *lBlock) == lFloats);
        EXPECT_TRUE(PqxArrayOf<int32_t>(lArray(3), KPqxArrayElement::eInt, 0, lBigEndian, *lBlock) == lInts);
        EXPECT_TRUE(PqxArrayOf<int64_t>(lArray(4), KPqxArrayElement::eLong, 0, lBigEndian, *lBlock) == lLongs);
        EXPECT_TRUE(PqxArrayOf<int16_t>(lArray(5), KPqxArrayElement::eShort, 0, lBigEndian, *lBlock) == lShorts);
        const std::vector<uint8_t> lBoolsBack = PqxArrayOf<uint8_t>(lArray(6), KPqxArrayElement::eBool, 0, lBigEndian, *lBlock);
        // The element types differ, so the vectors cannot be compared directly. Passing both ends
        // of both ranges also compares their lengths.
        EXPECT_TRUE(std::equal(lBoolsBack.begin(), lBoolsBack.end(), lBoolValues.begin(), lBoolValues.end()));
        EXPECT_TRUE(PqxArrayOf<uint8_t>(lArray(7), KPqxArrayElement::eUnsignedByte, 0, lBigEndian, *lBlock) == lBytes);
    }
}

TEST(PqxBlockRoundTrip, ArraysDeflatedByAnIndependentWriterReadBack)
{
    const PqxBlockFixtureFiles &lFiles = PqxBlockFixtureFiles::Get();
    for (bool lBigEndian : {false, true}) {
        // The fixture bytes are parsed from 0, so they hold fields only, without the header that
        // the written files begin with.
        PqxMemoryBlocks lBlocks(lFiles.Bytes(lBigEndian ? "valid-be.bin" : "valid.bin"));
        std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(0, true, lBigEndian);
        ASSERT_TRUE(lBlock);
        KPqxFieldValues *lModel = PqxFirstValues(*lBlock, "Model");
        ASSERT_TRUE(lModel);
        EXPECT_STREQ(lModel->GetString(0, lBigEndian), "Model::Cube");
        KPqxFieldBlock *lChild = lBlock->CreateChildBlock(lModel->GetNestedBlock());
        ASSERT_TRUE(lChild && lChild->Parse());
        // Both fields must give the same three values. They belong to the child block, so that
        // block and not the outer one is passed as context.
        for (const char *lName : {"Vertices", "Deflated"}) {
            KPqxFieldValues *lValues = PqxFirstValues(*lChild, lName);
            ASSERT_TRUE(lValues) << lName;
            EXPECT_EQ(PqxArrayOf<double>(*lValues, KPqxArrayElement::eDouble, 0, lBigEndian, *lChild),
                      (std::vector<double>{1.5, -2.25, 3.0}))
                << lName << lBigEndian;
        }
        KPqxFieldValues *lScalars = PqxFirstValues(*lBlock, "Scalars");
        ASSERT_TRUE(lScalars);
        // The fixture has its own order of scalars: the 64-bit value is number 6 here and number 5
        // in PqxWriteEveryValue.
        EXPECT_EQ(lScalars->GetShort(2, lBigEndian), -3);
        EXPECT_EQ(lScalars->GetLong(6, lBigEndian), -(int64_t(1) << 40));
        KPqxFieldValues *lArrays = PqxFirstValues(*lBlock, "Arrays");
        ASSERT_TRUE(lArrays);
        // One field can hold several arrays, and the index picks the one wanted, here value 5.
        // Read as uint8_t, a byte with its high bit set gives 250 and not -6.
        EXPECT_EQ(PqxArrayOf<uint8_t>(*lArrays, KPqxArrayElement::eByte, 5, lBigEndian, *lBlock),
                  (std::vector<uint8_t>{250, 7}));
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
