/*
 * Checks how KPqxFieldValues takes in values, from a binary list or as text tokens, and reads them
 * back as numbers, strings and arrays. IndexInto passes a list built with PqxValueList to the
 * values, which are then queried by position. A list whose values do not fit is refused at that
 * point, while bad array data shows only when GetArray decodes it, and a query that cannot be met
 * gives a neutral result. Large decoded arrays share the arena of the block passed as context; an
 * array can also be inflated ahead in separate steps.
 */
#include "PqxBlockFixtures.h"
#include "fileio/KPqxArrayArena.h"

#include <zlib.h>

#include <cmath>
#include <functional>
#include <limits>

namespace pqxsdk_2012_0::test {
namespace {

std::vector<unsigned char> PqxDoubleBytes(const std::vector<double> &pValues, bool pBigEndian)
{
    // Only the list's byte writing is used: the result is bare numbers in the given byte order,
    // without a code or an array header.
    PqxValueList lList(pBigEndian);
    for (double lValue : pValues)
        lList.Number(lValue);
    return lList.mBytes;
}

std::vector<unsigned char> PqxDeflated(const std::vector<unsigned char> &pRaw)
{
    // compressBound gives the worst-case size, and compress2 then sets lSize to the bytes really
    // written. Without the final cut to lSize the leftover bytes would count as trailing data,
    // which decoding refuses.
    uLongf lSize = compressBound(uLong(pRaw.size()));
    std::vector<unsigned char> lOut(lSize);
    EXPECT_EQ(compress2(lOut.data(), &lSize, pRaw.data(), uLong(pRaw.size()), 1), Z_OK);
    lOut.resize(lSize);
    return lOut;
}

TEST(PqxFieldValues, BinaryValuesAreIndexedByTheirSizes)
{
    KPqxFieldValues lValues;
    ASSERT_TRUE(PqxValueList().Code('I').Number(int32_t(7)).Text('S', "ab").IndexInto(lValues));
    EXPECT_EQ(lValues.GetValueCount(), 2);
    EXPECT_EQ(lValues.GetValueType(0), 'I');
    EXPECT_EQ(lValues.GetValueType(1), 'S');
    EXPECT_EQ(lValues.GetInt(0, false), 7);
    int lSize = 0;
    const auto *lRaw = static_cast<const char *>(lValues.GetRaw(1, false, lSize));
    ASSERT_EQ(lSize, 2);
    EXPECT_EQ(std::string(lRaw, 2), "ab");

    // An array of byte length 8 moves the next value's start to 1 + 13 + 8 = 22.
    KPqxFieldValues lAfterArray;
    PqxValueList lList;
    lList.Array('d', 1, 0, PqxDoubleBytes({4.0}, false)).Code('I').Number(int32_t(-9));
    ASSERT_TRUE(lList.IndexInto(lAfterArray));
    EXPECT_EQ(lAfterArray.GetInt(1, false), -9);
    EXPECT_EQ(lAfterArray.GetValueType(1), 'I');
    // One code byte, 12 bytes of array header and 8 data bytes put the next code at index 21.
    EXPECT_EQ(lList.mBytes[21], 'I');

    KPqxFieldValues lUnknown;
    EXPECT_FALSE(PqxValueList().Code('I').Number(int32_t(1)).Code('X').Number(int32_t(1)).IndexInto(lUnknown));
    // A refusal leaves nothing behind, not even the valid first value.
    EXPECT_EQ(lUnknown.GetValueCount(), 0);
}

TEST(PqxFieldValues, LongListsOfOneCodeIndexAsAnyOther)
{
    // A long list of one fixed-size code keeps no table of starts: a value of another size
    // among them (the list padded to the length the one code would take), a last value cut
    // short and a count past the list must still be told apart.
    PqxValueList lSame;
    for (int i = 0; i < 6; ++i)
        lSame.Code('D').Number(double(i) + 0.5);
    KPqxFieldValues lOne;
    ASSERT_TRUE(lSame.IndexInto(lOne));
    EXPECT_EQ(lOne.GetValueType(5), 'D');
    EXPECT_EQ(lOne.GetDouble(5, false), 5.5);

    PqxValueList lMixed;
    for (int i = 0; i < 7; ++i) {
        if (i == 3)
            lMixed.Code('I').Number(int32_t(-9));
        else
            lMixed.Code('D').Number(double(i) + 0.5);
    }
    lMixed.Number(int32_t(0));
    KPqxFieldValues lValues;
    ASSERT_TRUE(lMixed.IndexInto(lValues));
    EXPECT_EQ(lValues.GetValueType(3), 'I');
    EXPECT_EQ(lValues.GetInt(3, false), -9);
    double lRun[7] = {};
    lValues.GetDoubles(0, 7, false, lRun);
    EXPECT_EQ(std::vector<double>(lRun, lRun + 7), (std::vector<double>{0.5, 1.5, 2.5, 0.0, 4.5, 5.5, 6.5}));

    // lShort has 53 bytes for six D values and lCounted 54 bytes for a count of seven, so in both
    // the last value runs past the end.
    PqxValueList lShort = lSame;
    lShort.mBytes.pop_back();
    PqxValueList lCounted = lSame;
    ++lCounted.mCount;
    for (const PqxValueList *lList : {&lShort, &lCounted}) {
        KPqxFieldValues lRefused;
        EXPECT_FALSE(lList->IndexInto(lRefused));
        EXPECT_EQ(lRefused.GetValueCount(), 0);
    }
}

TEST(PqxFieldValues, ShortListsOfNewValuesAreCheckedAsAnyOther)
{
    // Up to eight values given to values that hold nothing yet are indexed in fewer steps while
    // a header fits before the end: each list must be refused, or indexed with the same starts,
    // as by values that held a list before.
    const auto lLists = [](bool pBigEndian) {
        const std::string lLong(20, 'a');
        std::vector<std::pair<const char *, PqxValueList>> lOut;
        // The returned reference points into lOut and holds only until the next lAdd, which may
        // move the elements. Each case must finish its list before another is added.
        const auto lAdd = [&](const char *pWhat) -> PqxValueList & {
            return lOut.emplace_back(pWhat, PqxValueList(pBigEndian)).second;
        };
        lAdd("valid").Text('S', lLong).Code('D').Number(1.5).Code('I').Number(int32_t(2)).Text('S', "").Code('L').Number(
            int64_t(3));
        lAdd("trailing bytes").Text('S', lLong).Code('I').Number(int32_t(2)).Bytes(lLong.data(), 3);
        lAdd("an array between").Text('S', lLong).Array('d', 1, 0, PqxDoubleBytes({4.0}, pBigEndian)).Code('Y').Number(
            int16_t(5));
        lAdd("unknown code first").Code('X').Bytes(lLong.data(), lLong.size()).Code('I').Number(int32_t(2));
        lAdd("unknown code between").Text('S', lLong).Code('X').Bytes(lLong.data(), lLong.size());
        lAdd("unknown code last").Text('S', lLong).Code('D').Number(1.5).Code('?');
        PqxValueList &lPast = lAdd("text past the end between");
        lPast.Code('S').Number(uint32_t(1000)).Bytes(lLong.data(), lLong.size()).Code('D').Number(1.5);
        PqxValueList &lLast = lAdd("text past the end last");
        // The last text claims 30 bytes and has 10, so only the final value is wrong and the two
        // before it would index well.
        lLast.Text('S', lLong).Code('D').Number(1.5).Code('S').Number(uint32_t(30)).Bytes(lLong.data(), 10);
        PqxValueList &lArray = lAdd("array past the end");
        lArray.Code('d').Number(uint32_t(1)).Number(uint32_t(0)).Number(uint32_t(4000)).Bytes(lLong.data(), lLong.size());
        lAdd("count past the values").Text('S', lLong).Code('I').Number(int32_t(2)).mCount += 1;
        PqxValueList &lCut = lAdd("last value cut short");
        lCut.Text('S', lLong).Code('D').Number(1.5);
        lCut.mBytes.pop_back();
        return lOut;
    };
    for (const bool lBigEndian : {false, true})
        for (const auto &[lWhat, lList] : lLists(lBigEndian)) {
            SCOPED_TRACE(testing::Message() << lWhat << (lBigEndian ? ", big-endian" : ""));
            KPqxFieldValues lNew, lUsed;
            PqxValueList lBefore;
            // Gives lUsed 24 values, above the eight up to which new values are indexed in fewer
            // steps.
            for (int i = 0; i < 12; ++i)
                lBefore.Code('I').Number(int32_t(i)).Code('S').Number(uint32_t(0));
            ASSERT_TRUE(lBefore.IndexInto(lUsed));
            const bool lIndexed = lList.IndexInto(lNew);
            // lUsed must replace its 24 earlier values, or drop them when the list is refused, to
            // agree with lNew in the count compared below.
            EXPECT_EQ(lIndexed, lList.IndexInto(lUsed));
            // The expected outcome is read from the case's name: names that start with "valid" or
            // "trailing", or contain "array between", must be indexed and the others refused. A
            // new case that should succeed has to be named to match.
            EXPECT_EQ(lIndexed, std::string(lWhat).find("valid") == 0 || std::string(lWhat).find("trailing") == 0 ||
                                    std::string(lWhat).find("array between") != std::string::npos);
            ASSERT_EQ(lNew.GetValueCount(), lUsed.GetValueCount());
            for (int i = 0; i < lNew.GetValueCount(); ++i) {
                EXPECT_EQ(lNew.GetValueType(i), lUsed.GetValueType(i)) << "value " << i;
                int lNewSize = 0, lUsedSize = 0;
                EXPECT_EQ(lNew.GetRaw(i, lBigEndian, lNewSize) != nullptr, lUsed.GetRaw(i, lBigEndian, lUsedSize) != nullptr);
                EXPECT_EQ(lNewSize, lUsedSize) << "value " << i;
                EXPECT_EQ(lNew.GetLong(i, lBigEndian), lUsed.GetLong(i, lBigEndian)) << "value " << i;
            }
        }
}

TEST(PqxFieldValues, ValuesConvertFromTextAndBinaryAsTheirReadersSay)
{
    struct Case
    {
        const char *mWhat;
        std::function<bool()> mCheck;
    };
    auto lText = [](const char *pToken) {
        auto lValues = std::make_shared<KPqxFieldValues>();
        lValues->AddToken(pToken);
        return lValues;
    };
    auto lBinary = [](const PqxValueList &pList) {
        auto lValues = std::make_shared<KPqxFieldValues>();
        // A refused list is reported but does not stop the case, which then goes on to read
        // neutral values.
        EXPECT_TRUE(pList.IndexInto(*lValues));
        return lValues;
    };
    const Case lCases[] = {
        {"text -5 as int", [&] { return lText("-5")->GetInt(0, false) == -5; }},
        {"text abc as int", [&] { return lText("abc")->GetInt(0, false) == 0; }},
        {"text 12 as short", [&] { return lText("12")->GetShort(0, false) == 12; }},
        {"text -1 as byte", [&] { return lText("-1")->GetByte(0) == 0xFF; }},
        {"text 1e-40 as float", [&] { return lText("1e-40")->GetFloat(0, false) == 0.0f; }},
        {"text 1e-30 as float", [&] { return lText("1e-30")->GetFloat(0, false) == 1e-30f; }},
        {"text 1e-310 as double", [&] { return lText("1e-310")->GetDouble(0, false) == 0.0; }},
        {"text 2.5 as double", [&] { return lText("2.5")->GetDouble(0, false) == 2.5; }},
        {"text nan as double", [&] { return std::isnan(lText("nan")->GetDouble(0, false)); }},
        {"text 1e300 as float", [&] { return std::isinf(lText("1e300")->GetFloat(0, false)); }},
        {"text 9000000000 as unsigned long",
         [&] { return lText("9000000000")->GetUnsignedLong(0, false) == 9000000000ull; }},
        {"text first char", [&] { return lText("xyz")->GetChar(0) == 'x'; }},
        {"text type of *3", [&] { return lText("*3")->GetValueType(0) == 'a'; }},
        {"binary I as float",
         [&] { return lBinary(PqxValueList().Code('I').Number(int32_t(7)))->GetFloat(0, false) == 0; }},
        {"binary D 2.5 as float",
         [&] { return lBinary(PqxValueList().Code('D').Number(2.5))->GetFloat(0, false) == 2.5f; }},
        {"binary F as double",
         [&] { return lBinary(PqxValueList().Code('F').Number(0.75f))->GetDouble(0, false) == 0.75; }},
        {"binary F 1e-40 as float",
         [&] { return lBinary(PqxValueList().Code('F').Number(1e-40f))->GetFloat(0, false) == 0.0f; }},
        {"binary D NaN as double",
         [&] {
             return std::isnan(lBinary(PqxValueList().Code('D').Number(std::numeric_limits<double>::quiet_NaN()))
                                   ->GetDouble(0, false));
         }},
        {"binary big-endian L",
         [&] { return lBinary(PqxValueList(true).Code('L').Number(int64_t(-3)))->GetLong(0, true) == -3; }},
        {"binary big-endian Y",
         [&] { return lBinary(PqxValueList(true).Code('Y').Number(int16_t(-300)))->GetShort(0, true) == -300; }},
        {"binary string as char", [&] { return lBinary(PqxValueList().Text('S', "ab"))->GetChar(0) == 0; }},
        {"binary C as char",
         [&] { return lBinary(PqxValueList().Code('C').Number(uint8_t('q')))->GetChar(0) == 'q'; }},
        {"binary I as string",
         [&] { return std::string(lBinary(PqxValueList().Code('I').Number(1))->GetString(0, false)).empty(); }},
        {"binary C read as int needs four bytes",
         [&] { return lBinary(PqxValueList().Code('C').Number(uint8_t(1)))->GetInt(0, false) == 0; }},
    };
    for (const Case &lCase : lCases)
        EXPECT_TRUE(lCase.mCheck()) << lCase.mWhat;
}

TEST(PqxFieldValues, StringsJoinTheirTwoPartsAndStopAtAZeroByte)
{
    KPqxFieldValues lValues;
    PqxValueList lList;
    // Lengths are given because the literals contain zero bytes and would otherwise end at the
    // first one; 4 + 2 + 5 makes 11. The bytes 0 and 1 together separate two parts, which come
    // back in reverse order with :: between them. A zero without the 1 just ends the string.
    lList.Text('S', std::string("Cube\0\1Model", 11)).Text('S', std::string("ab\0cd", 5)).Text('S', "plain");
    ASSERT_TRUE(lList.IndexInto(lValues));
    EXPECT_STREQ(lValues.GetString(0, false), "Model::Cube");
    EXPECT_STREQ(lValues.GetString(1, false), "ab");
    EXPECT_STREQ(lValues.GetString(2, false), "plain");

    KPqxFieldValues lText;
    lText.AddToken("Model::Cube");
    EXPECT_STREQ(lText.GetString(0, false), "Model::Cube");
}

TEST(PqxFieldValues, EveryQueryOutOfRangeGivesTheNeutralResult)
{
    KPqxFieldValues lBinary;
    ASSERT_TRUE(PqxValueList().Code('D').Number(1.0).IndexInto(lBinary));
    KPqxFieldValues lText;
    lText.AddToken("5");
    for (KPqxFieldValues *lValues : {&lBinary, &lText}) {
        // Both hold a single value, so 0 is the only valid index and 1 is the first one past the
        // end.
        for (int lIndex : {-1, 1, 1000}) {
            EXPECT_EQ(lValues->GetValueType(lIndex), 'S');
            EXPECT_EQ(lValues->GetChar(lIndex), 0);
            EXPECT_EQ(lValues->GetByte(lIndex), 0);
            EXPECT_EQ(lValues->GetShort(lIndex, false), 0);
            EXPECT_EQ(lValues->GetUnsignedShort(lIndex, false), 0);
            EXPECT_EQ(lValues->GetInt(lIndex, false), 0);
            EXPECT_EQ(lValues->GetUnsignedInt(lIndex, false), 0u);
            EXPECT_EQ(lValues->GetLong(lIndex, false), 0);
            EXPECT_EQ(lValues->GetUnsignedLong(lIndex, false), 0u);
            EXPECT_EQ(lValues->GetFloat(lIndex, false), 0.0f);
            EXPECT_EQ(lValues->GetDouble(lIndex, false), 0.0);
            EXPECT_STREQ(lValues->GetString(lIndex, false), "");
            // GetRaw must set the size to 0 and return null, whereas GetArray returns a pointer
            // that is not null with a count of 0, and does so without a block.
            int lSize = -1;
            EXPECT_EQ(lValues->GetRaw(lIndex, false, lSize), nullptr);
            EXPECT_EQ(lSize, 0);
            int lCount = -1;
            EXPECT_NE(lValues->GetArray(KPqxArrayElement::eDouble, lIndex, false, nullptr, lCount), nullptr);
            EXPECT_EQ(lCount, 0);
        }
    }
}

TEST(PqxFieldValues, RawArraysPointIntoTheListOrAreSwappedCopies)
{
    const std::vector<double> lDoubles = {1.5, -2.0, 1e300};
    for (bool lBigEndian : {false, true}) {
        KPqxFieldValues lValues;
        PqxValueList lList(lBigEndian);
        lList.Array('d', 3, 0, PqxDoubleBytes(lDoubles, lBigEndian));
        // The list is copied by hand, and not passed through IndexInto, so that the test knows the
        // address the array may point into. It does not free the copy itself.
        auto *lCopy = static_cast<unsigned char *>(KPqxMemAlloc(lList.mBytes.size()));
        std::memcpy(lCopy, lList.mBytes.data(), lList.mBytes.size());
        ASSERT_TRUE(lValues.IndexBinaryValues(1, int(lList.mBytes.size()), lCopy, lBigEndian, true));
        int lCount = 0;
        const void *lData = lValues.GetArray(KPqxArrayElement::eDouble, 0, lBigEndian, nullptr, lCount);
        ASSERT_EQ(lCount, 3);
        // The elements start 13 bytes into the list, behind the code and three 4-byte numbers.
        // Little-endian ones are used where they lie; big-endian ones must be swapped into other
        // memory.
        EXPECT_EQ(lData == lCopy + 13, !lBigEndian) << lBigEndian;
        std::vector<double> lRead(3);
        // Offset 13 is not aligned for doubles, so the elements are copied out before they are
        // compared.
        std::memcpy(lRead.data(), lData, 24);
        EXPECT_EQ(lRead, lDoubles);
    }
}

TEST(PqxFieldValues, SwappedArraysOfEverySizeAndLengthReadBack)
{
    // Swaps run 16 bytes at a time with the last elements one by one: every element size, and
    // lengths around the 16-byte steps.
    struct Case
    {
        char mCode;
        KPqxArrayElement mElement;
        int mSize;
    };
    const Case lCases[] = {{'h', KPqxArrayElement::eShort, 2},
                           {'i', KPqxArrayElement::eInt, 4},
                           {'l', KPqxArrayElement::eLong, 8}};
    for (const Case &lCase : lCases) {
        // A 16-byte step takes 8 shorts, 4 ints or 2 longs. Nineteen shorts are two steps and
        // three single elements, so these counts reach both parts of the swap, alone and together.
        for (uint32_t lCount = 1; lCount <= 19; ++lCount) {
            PqxValueList lBytes(true);
            std::vector<unsigned char> lExpected;
            for (uint32_t i = 0; i < lCount; ++i) {
                const uint64_t lValue = 0x0102030405060708ull * (i + 1) + i;
                if (lCase.mSize == 2)
                    lBytes.Number(uint16_t(lValue));
                else if (lCase.mSize == 4)
                    lBytes.Number(uint32_t(lValue));
                else
                    lBytes.Number(lValue);
                // Takes the low bytes of lValue as a little-endian machine stores them. For i = 0
                // and a size of 2 the list holds 07 08 and the expected bytes are 08 07.
                lExpected.insert(lExpected.end(), reinterpret_cast<const unsigned char *>(&lValue),
                                 reinterpret_cast<const unsigned char *>(&lValue) + lCase.mSize);
            }
            KPqxFieldValues lValues;
            ASSERT_TRUE(PqxValueList(true).Array(lCase.mCode, lCount, 0, lBytes.mBytes).IndexInto(lValues));
            int lRead = 0;
            const void *lData = lValues.GetArray(lCase.mElement, 0, true, nullptr, lRead);
            ASSERT_EQ(lRead, int(lCount)) << lCase.mCode << lCount;
            EXPECT_EQ(std::memcmp(lData, lExpected.data(), lExpected.size()), 0) << lCase.mCode << lCount;
        }
    }
}

TEST(PqxFieldValues, DeflatedArraysMustInflateToExactlyTheirSize)
{
    const std::vector<unsigned char> lThree = PqxDoubleBytes({1.0, 2.0, 3.0}, false);
    const std::vector<unsigned char> lStream = PqxDeflated(lThree);
    struct Case
    {
        const char *mWhat;
        uint32_t mCount;
        std::vector<unsigned char> mData;
        int mExpected;
    };
    // Five bytes are the four-byte checksum that ends a zlib stream and one byte of the compressed
    // data before it.
    std::vector<unsigned char> lShort(lStream.begin(), lStream.end() - 5);
    std::vector<unsigned char> lTrailing = lStream;
    lTrailing.push_back(0);
    // lStream inflates to 24 bytes. A count of 2 asks for 16 and a count of 4 for 32, and neither
    // is served in part. The last count asks for 0x100000 * 8 bytes, 8 MiB, from the same short
    // stream.
    const Case lCases[] = {
        {"exact", 3, lStream, 3},
        {"inflates to more", 2, lStream, 0},
        {"inflates to less", 4, lStream, 0},
        {"stream ends before the stored length", 3, lTrailing, 0},
        {"stream cut", 3, lShort, 0},
        {"claims far more than it can hold", 0x100000, lStream, 0},
    };
    for (const Case &lCase : lCases) {
        KPqxFieldValues lValues;
        // Indexing accepts all of these, as the stored bytes fit their list. Whether they inflate
        // to count * 8 bytes is found out in GetArray.
        ASSERT_TRUE(PqxValueList().Array('d', lCase.mCount, 1, lCase.mData).IndexInto(lValues));
        int lCount = -1;
        const void *lData = lValues.GetArray(KPqxArrayElement::eDouble, 0, false, nullptr, lCount);
        EXPECT_EQ(lCount, lCase.mExpected) << lCase.mWhat;
        ASSERT_NE(lData, nullptr);
        if (lCount == 3) {
            EXPECT_EQ(std::memcmp(lData, lThree.data(), lThree.size()), 0);
        }
    }
    // The cap on inflated arrays is a setting.
    KPqxFieldValues lValues;
    ASSERT_TRUE(PqxValueList().Array('d', 3, 1, lStream).IndexInto(lValues));
    // 16 is below the 24 bytes this array needs. Lowered after indexing, the cap must take effect
    // when the array is decoded. It is static and thus shared by all values, so it has to be put
    // back or later tests would run under it.
    KPqxFieldValues::SetMaxInflatedSize(16);
    int lCount = -1;
    lValues.GetArray(KPqxArrayElement::eDouble, 0, false, nullptr, lCount);
    KPqxFieldValues::SetMaxInflatedSize(KPqxFieldValues::kDefaultMaxInflatedSize);
    EXPECT_EQ(lCount, 0);
}

TEST(PqxFieldValues, LargeDecodedArraysShareTheContextsArena)
{
    // Swapped and inflated arrays above the arena's threshold lie side by side in the context
    // block's arena: each must keep its own elements while the others are decoded, and a decode
    // that fails must leave nothing taken, however often it is tried.
    PqxMemoryBlocks lBlocks{std::string("A: 1\n")};
    std::unique_ptr<KPqxFieldBlock> lContext = lBlocks.Parsed(0, false);
    ASSERT_TRUE(lContext);
    const KPqxArrayArena &lArena = lContext->GetArrayArena();
    constexpr int kCount = int(KPqxArrayArena::kMinArraySize / sizeof(double)) + 1000;
    std::vector<std::vector<double>> lExpected;
    std::vector<std::unique_ptr<KPqxFieldValues>> lValues;
    for (int a = 0; a < 6; ++a) {
        std::vector<double> lDoubles(kCount);
        for (int i = 0; i < kCount; ++i)
            lDoubles[size_t(i)] = a * 1e6 + i * 0.5;
        // a = 0, 2 and 4 are big-endian, a = 1, 2, 4 and 5 deflated. Only a = 3 is neither and can
        // be read in place, so five arrays need a copy.
        const bool lBigEndian = a % 2 == 0;
        const bool lDeflated = a % 3 != 0;
        // The bytes are ordered first and deflated afterwards, so a = 2 and 4 must be inflated and
        // then swapped.
        std::vector<unsigned char> lBytes = PqxDoubleBytes(lDoubles, lBigEndian);
        lValues.push_back(std::make_unique<KPqxFieldValues>());
        PqxValueList lList(lBigEndian);
        // The encoding is read from its first byte, whatever the byte order.
        const uint32_t lEncoding = lDeflated ? (lBigEndian ? 0x01000000u : 1u) : 0u;
        lList.Array('d', kCount, lEncoding, lDeflated ? PqxDeflated(lBytes) : lBytes);
        ASSERT_TRUE(lList.IndexInto(*lValues.back()));
        lExpected.push_back(std::move(lDoubles));
    }
    std::vector<const void *> lData;
    // All arrays are decoded before any is compared, so that a later decode writing over an
    // earlier array is noticed.
    for (size_t a = 0; a < lValues.size(); ++a) {
        int lCount = 0;
        lData.push_back(lValues[a]->GetArray(KPqxArrayElement::eDouble, 0, a % 2 == 0, lContext.get(), lCount));
        ASSERT_EQ(lCount, kCount) << a;
        // Copies (all but the raw little-endian array, read in place) start aligned.
        if (a % 2 == 0 || a % 3 != 0) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(lData.back()) % KPqxArrayArena::kAlignment, 0u) << a;
        }
    }
    for (size_t a = 0; a < lValues.size(); ++a)
        EXPECT_EQ(std::memcmp(lData[a], lExpected[a].data(), kCount * sizeof(double)), 0) << a;
    const size_t lReserved = lArena.GetReserved();
    EXPECT_GE(lReserved, 5 * kCount * sizeof(double));

    // A stream that inflates to less than its count claims, and one of a small array.
    KPqxFieldValues lShort;
    // The stream holds kCount elements and the count claims one more, a shortage that shows only
    // at the end of the stream.
    ASSERT_TRUE(PqxValueList()
                    .Array('d', kCount + 1, 1, PqxDeflated(PqxDoubleBytes(lExpected[1], false)))
                    .IndexInto(lShort));
    KPqxFieldValues lSmall;
    ASSERT_TRUE(PqxValueList(true).Array('d', 3, 0, PqxDoubleBytes({1.0, 2.0, 3.0}, true)).IndexInto(lSmall));
    for (int lTry = 0; lTry < 3; ++lTry) {
        int lCount = -1;
        lShort.GetArray(KPqxArrayElement::eDouble, 0, false, lContext.get(), lCount);
        EXPECT_EQ(lCount, 0);
        EXPECT_EQ(lArena.GetReserved(), lReserved) << lTry;
    }
    int lCount = 0;
    // Three swapped doubles are only 24 bytes: they still need a copy, yet the arena's reserved
    // size must not change.
    const void *lThree = lSmall.GetArray(KPqxArrayElement::eDouble, 0, true, lContext.get(), lCount);
    ASSERT_EQ(lCount, 3);
    EXPECT_EQ(std::memcmp(lThree, std::vector<double>{1.0, 2.0, 3.0}.data(), 24), 0);
    EXPECT_EQ(lArena.GetReserved(), lReserved);
    // Compared once more, because the failed decodes must not have written into arrays already
    // handed out.
    for (size_t a = 0; a < lValues.size(); ++a)
        EXPECT_EQ(std::memcmp(lData[a], lExpected[a].data(), kCount * sizeof(double)), 0) << a;
}

TEST(PqxFieldValues, TextArraysReadTheirElementsFromTheNestedBlock)
{
    struct Case
    {
        const char *mText;
        int mExpected;
    };
    // The number after * must equal the count of elements, which come from a single field inside
    // the braces: 1,2 is too short for *3, and one element each in a and b does not make up *2. *x
    // is no number, 99999999999 is beyond a 32-bit int, and *1 has no nested block to read.
    const Case lCases[] = {
        {"V: *3 {\n    a: 1,2,3\n}\n", 3},
        {"V: *3 {\n    a: 1,2\n}\n", 0},
        {"V: *2 {\n    a: 1\n    b: 2\n}\n", 0},
        {"V: *0 {\n}\n", 0},
        {"V: *x {\n    a: 1\n}\n", 0},
        {"V: *99999999999 {\n    a: 1\n}\n", 0},
        {"V: *1\n", 0},
    };
    for (const Case &lCase : lCases) {
        PqxMemoryBlocks lBlocks{std::string(lCase.mText)};
        std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(0, false);
        ASSERT_TRUE(lBlock);
        KPqxFieldValues *lValues = PqxFirstValues(*lBlock, "V");
        ASSERT_TRUE(lValues) << lCase.mText;
        int lCount = -1;
        const void *lData = lValues->GetArray(KPqxArrayElement::eInt, 0, false, lBlock.get(), lCount);
        EXPECT_EQ(lCount, lCase.mExpected) << lCase.mText;
        ASSERT_NE(lData, nullptr);
        if (lCount == 3) {
            int32_t lInts[3];
            std::memcpy(lInts, lData, sizeof lInts);
            // 1 + 2 * 10 + 3 * 100 = 321 checks values and order at once; 3, 2, 1 would give 123.
            EXPECT_EQ(lInts[0] + lInts[1] * 10 + lInts[2] * 100, 321);
        }
    }
}

TEST(PqxFieldValues, AnArrayHeldInflatedAheadIsNotPreparedToInflateAgain)
{
    // A compressed double array of whole items of three, large enough to inflate ahead: once
    // its widened items are kept, asking to inflate it again (as a plain array, widened or
    // into a room) finds nothing to do until the items are taken.
    std::vector<double> lDoubles(size_t(3) * 40000);
    for (size_t i = 0; i < lDoubles.size(); ++i)
        lDoubles[i] = std::sin(double(i));
    const std::vector<unsigned char> lRaw = PqxDoubleBytes(lDoubles, false);
    KPqxFieldValues lValues;
    ASSERT_TRUE(PqxValueList().Array('d', uint32_t(lDoubles.size()), 1, PqxDeflated(lRaw)).IndexInto(lValues));
    KPqxArrayArena lArena;
    KPqxFieldValues::ArrayAhead lWidened;
    // The order of the steps matters: preparing fills lWidened from the values, inflating works on
    // lWidened alone, and adopting gives the result to lValues.
    ASSERT_TRUE(lValues.PrepareWidenedAhead(0, false, nullptr, KPqxArrayBlockLayout{}, lWidened));
    KPqxFieldValues::InflateArrayAhead(lWidened);
    ASSERT_TRUE(lValues.AdoptWidenedAhead(lWidened));

    KPqxFieldValues::ArrayAhead lAgain;
    // While the widened items are held, both ways of preparing must refuse and both counts must be
    // 0. lAgain can then serve for the later call without being freed in between.
    EXPECT_FALSE(lValues.PrepareArrayAhead(KPqxArrayElement::eDouble, 0, false, lArena, lAgain));
    EXPECT_FALSE(lValues.PrepareWidenedAhead(0, false, nullptr, KPqxArrayBlockLayout{}, lAgain));
    EXPECT_EQ(lValues.WidenableCount(0, false), 0);
    EXPECT_EQ(lValues.AheadCount(KPqxArrayElement::eDouble, 0, false), 0);

    int lItems = 0;
    // Taking the items hands the block over to the caller, who frees it with KPqxMemFree.
    void *lBlock = lValues.TakeWidened(0, lItems);
    ASSERT_NE(lBlock, nullptr);
    ASSERT_EQ(lItems, 40000);
    const auto *lItem = static_cast<const double *>(lBlock);
    // Widening gives each item of three a fourth double, 0.0. The last item is number 39999, so
    // its third element is at 4 * 39999 + 2 = 159998 and equals lDoubles[119999], with the added
    // one at 159999.
    EXPECT_EQ(lItem[4 * 39999 + 2], lDoubles.back());
    EXPECT_EQ(lItem[4 * 39999 + 3], 0.0);
    KPqxMemFree(lBlock);
    // Taken, the array may be inflated again.
    EXPECT_EQ(lValues.WidenableCount(0, false), int(lDoubles.size()));
    ASSERT_TRUE(lValues.PrepareArrayAhead(KPqxArrayElement::eDouble, 0, false, lArena, lAgain));
    // Prepared but neither inflated nor adopted, so it has to be freed here.
    KPqxFieldValues::FreeArrayAhead(lAgain);
}

} // namespace
} // namespace pqxsdk_2012_0::test
