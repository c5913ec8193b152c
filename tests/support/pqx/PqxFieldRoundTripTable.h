// One field for every value writer and array writer of the native file: how it is written, how
// the matching reader reads it back, and how the independent listing of a binary file shows its
// values. Shared by the round-trip test and the seed maker of the container's fuzz target.
#pragma once

#include "fileio/KPqxFile.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

// One row describes the same values three times: as written, as read back and as listed. mWrite
// and mRead must call their writers and readers in the same order, because the readers take the
// values one after another from the field. mListed follows that order too and keeps an empty entry
// where a value cannot be listed, so entries and values still match by position. The row's
// functions neither open nor close the field; the caller does that around them.
struct PqxFieldRoundTripRow
{
    /// The field's name.
    const char *mName;
    /// Writes the field's values into the open field.
    std::function<void(KPqxFile &)> mWrite;
    /// Reads them back from the current field with the matching readers: whether all are equal.
    std::function<bool(KPqxFile &)> mRead;
    /// The listing's code and payload of each value ("" where the listing cannot show it on one
    /// line).
    std::vector<std::string> mListed;
};

/// The elements of an array reading equal the expected ones (the count is read after the
/// reading that sets it).
template <typename T>
bool PqxSameItems(const T *pItems, const int &pCount, const std::vector<T> &pExpected)
{
    // pCount is a reference because callers put the reading and the count in one argument list, as
    // in the IntArray row. The order in which arguments are evaluated is unspecified, so a count
    // passed by value could be copied while n is still 0. Through the reference it is looked at
    // here, after the reading has set it. A null pointer fails even when no elements are expected.
    if (!pItems || pCount != int(pExpected.size()))
        return false;
    // Elements must match exactly, floating point included. The expected 0.1 is the same double
    // that was written, so a rounding on the way to the file and back makes the row fail.
    for (size_t i = 0; i < pExpected.size(); ++i)
        if (!(pItems[i] == T(pExpected[i])))
            return false;
    return true;
}

/// The rows, in the order they are written.
inline const std::vector<PqxFieldRoundTripRow> &PqxFieldRoundTripRows()
{
    using L = std::numeric_limits<int64_t>;
    // Static storage lets the lambdas below use the array without capturing it. A zero among the
    // bytes shows up a reader that stops at a terminator, and the listing gives the bytes as
    // hexadecimal pairs: 254 is fe, 'a' is 61.
    static const unsigned char s_aRaw[] = {0, 1, 254, 255, 'a'};
    // Built on the first call and kept, so the returned reference stays valid. The listing knows
    // no unsigned numbers of 16, 32 or 64 bits: 65000 is listed as 65000 - 65536 = -536,
    // 4000000000 as 4000000000 - 4294967296 = -294967296, and UINT64_MAX as -1. Bytes go the other
    // way and are listed unsigned, so -5 appears as 256 - 5 = 251. A new row needs its expected
    // text worked out in the same manner.
    static const std::vector<PqxFieldRoundTripRow> s_aRows = {
        {"Character", [](KPqxFile &f) { f.FieldWriteCharacter('k'); f.FieldWriteCharacter('"'); },
         [](KPqxFile &f) { return f.FieldReadCharacter() == 'k' && f.FieldReadCharacter() == '"'; },
         {"C k", "C \""}},
        {"Byte", [](KPqxFile &f) { f.FieldWriteByte(-5); f.FieldWriteByte(127); },
         [](KPqxFile &f) { return f.FieldReadByte() == -5 && f.FieldReadByte() == 127; }, {"Z 251", "Z 127"}},
        {"UnsignedByte", [](KPqxFile &f) { f.FieldWriteUnsignedByte(250); },
         [](KPqxFile &f) { return f.FieldReadUnsignedByte() == 250; }, {"Z 250"}},
        {"Short", [](KPqxFile &f) { f.FieldWriteShort(-300); f.FieldWriteShort(INT16_MIN); },
         [](KPqxFile &f) { return f.FieldReadShort() == -300 && f.FieldReadShort() == INT16_MIN; },
         {"Y -300", "Y -32768"}},
        {"UnsignedShort", [](KPqxFile &f) { f.FieldWriteUnsignedShort(65000); },
         [](KPqxFile &f) { return f.FieldReadUnsignedShort() == 65000; }, {"Y -536"}},
        {"Int", [](KPqxFile &f) { f.FieldWriteInt(INT32_MIN); f.FieldWriteInt(7); },
         [](KPqxFile &f) { return f.FieldReadInt() == INT32_MIN && f.FieldReadInt() == 7; },
         {"I -2147483648", "I 7"}},
        {"UnsignedInt", [](KPqxFile &f) { f.FieldWriteUnsignedInt(4000000000u); },
         [](KPqxFile &f) { return f.FieldReadUnsignedInt() == 4000000000u; }, {"I -294967296"}},
        {"Bool", [](KPqxFile &f) { f.FieldWriteBool(true); f.FieldWriteBool(false); },
         [](KPqxFile &f) { return f.FieldReadBool() && !f.FieldReadBool(); }, {"I 1", "I 0"}},
        {"Long", [](KPqxFile &f) { f.FieldWriteLong(L::min()); f.FieldWriteLong(L::max()); },
         [](KPqxFile &f) { return f.FieldReadLong() == L::min() && f.FieldReadLong() == L::max(); },
         {"L -9223372036854775808", "L 9223372036854775807"}},
        {"UnsignedLong", [](KPqxFile &f) { f.FieldWriteUnsignedLong(UINT64_MAX); },
         [](KPqxFile &f) { return f.FieldReadUnsignedLong() == UINT64_MAX; }, {"L -1"}},
        {"Float", [](KPqxFile &f) { f.FieldWriteFloat(0.15625f); f.FieldWriteFloat(-1048576.5f); },
         [](KPqxFile &f) { return f.FieldReadFloat() == 0.15625f && f.FieldReadFloat() == -1048576.5f; },
         {"F 0.15625", "F -1048576.5"}},
        {"Double", [](KPqxFile &f) { f.FieldWriteDouble(0.1); f.FieldWriteDouble(-1e300); },
         [](KPqxFile &f) { return f.FieldReadDouble() == 0.1 && f.FieldReadDouble() == -1e300; },
         {"D 0.1", "D -1e+300"}},
        {"String",
         [](KPqxFile &f) {
             // The second string holds quotes and both line-break characters, which is why its
             // listed entry is empty. The third is an empty string and is listed as "S " with
             // nothing after the blank, so the two cases stay distinct in mListed.
             f.FieldWriteString("Model::Cube");
             f.FieldWriteString(KString("say \"hi\"\nand\rgo"));
             f.FieldWriteString("");
         },
         [](KPqxFile &f) {
             // The && chain reads from left to right, which keeps the readers in the order of the
             // writes, and it stops at the first mismatch. Wrapping the results in std::string
             // compares characters.
             return std::string(f.FieldReadString()) == "Model::Cube" &&
                    std::string(f.FieldReadString()) == "say \"hi\"\nand\rgo" && std::string(f.FieldReadString()).empty();
         },
         {"S Model::Cube", "", "S "}},
        {"Raw", [](KPqxFile &f) { f.FieldWriteRaw(s_aRaw, sizeof s_aRaw); },
         [](KPqxFile &f) {
             // The reader sets lSize. The size and the pointer are checked before memcmp, so the
             // comparison stays within both buffers.
             int lSize = 0;
             const void *lData = f.FieldReadRaw(lSize);
             return lSize == int(sizeof s_aRaw) && lData && std::memcmp(lData, s_aRaw, sizeof s_aRaw) == 0;
         },
         {"R 0001feff61"}},
        {"Time", [](KPqxFile &f) { f.FieldWriteTime(KTime(123456789012)); f.FieldWriteTime(KTime(-5)); },
         [](KPqxFile &f) { return f.FieldReadTime().Get() == 123456789012 && f.FieldReadTime().Get() == -5; },
         {"L 123456789012", "L -5"}},
        {"TimeSpan", [](KPqxFile &f) { f.FieldWriteTimeSpan(KTimeSpan{KTime(-7), KTime(46186158000ll)}); },
         [](KPqxFile &f) {
             // One call writes a span and one call reads it, but it is stored as two values, start
             // then stop, hence two "L" entries in the listing.
             const KTimeSpan lSpan = f.FieldReadTimeSpan();
             return lSpan.mStart.Get() == -7 && lSpan.mStop.Get() == 46186158000ll;
         },
         {"L -7", "L 46186158000"}},
        {"Floats",
         [](KPqxFile &f) {
             // The calls without a count take the length from the array's type, so lThree and
             // lFour must stay arrays of exactly 3 and 4 elements. All three calls write single
             // values, not an array value: 2 + 3 + 4 = 9 "F" entries.
             const float lTwo[] = {0.25f, -8.0f};
             const float lThree[3] = {1.0f, 2.0f, 3.0f};
             const float lFour[4] = {4.0f, 5.0f, 6.0f, 7.5f};
             f.FieldWriteFloats(lTwo, 2);
             f.FieldWriteFloats(lThree);
             f.FieldWriteFloats(lFour);
         },
         [](KPqxFile &f) {
             // The groups are read with the same lengths as they were written. A reader that took
             // one value too many or too few would leave a wrong number at the start of the next
             // group, such as 2.0 in place of 1.0.
             float lTwo[2], lThree[3], lFour[4];
             f.FieldReadFloats(lTwo, 2);
             f.FieldReadFloat3(lThree);
             f.FieldReadFloat4(lFour);
             return lTwo[0] == 0.25f && lTwo[1] == -8.0f && lThree[0] == 1.0f && lThree[2] == 3.0f &&
                    lFour[0] == 4.0f && lFour[3] == 7.5f;
         },
         {"F 0.25", "F -8.0", "F 1.0", "F 2.0", "F 3.0", "F 4.0", "F 5.0", "F 6.0", "F 7.5"}},
        {"Doubles",
         [](KPqxFile &f) {
             // Single values again, 1 + 3 + 4 = 8 "D" entries. 1e-300 lies far below the range of
             // float, so a detour through float would turn it into 0.
             const double lOne[] = {0.1};
             const double lThree[3] = {-1.5, 2.0, 1e-300};
             const double lFour[4] = {4.0, 5.0, 6.0, -7.25};
             f.FieldWriteDoubles(lOne, 1);
             f.FieldWriteDoubles(lThree);
             f.FieldWriteDoubles(lFour);
         },
         [](KPqxFile &f) {
             double lOne[1], lThree[3], lFour[4];
             f.FieldReadDoubles(lOne, 1);
             f.FieldReadDouble3(lThree);
             f.FieldReadDouble4(lFour);
             return lOne[0] == 0.1 && lThree[0] == -1.5 && lThree[2] == 1e-300 && lFour[3] == -7.25;
         },
         {"D 0.1", "D -1.5", "D 2.0", "D 1e-300", "D 4.0", "D 5.0", "D 6.0", "D -7.25"}},
        {"DoubleArray",
         [](KPqxFile &f) {
             // The first call writes all six items, 6 * 8 = 48 bytes. In the second the stride of
             // 16 bytes picks the items at offsets 0, 16 and 32, that is 1.5, 1e300 and 7.0. They
             // are stored without gaps, so the listing gives 3 * 8 = 24 bytes.
             const double lItems[] = {1.5, -2.25, 1e300, 0.1, 7.0, 8.0};
             f.FieldWriteDoubleArray(6, lItems);
             // Every other element: three tuples 16 bytes apart.
             f.FieldWriteDoubleArray(3, lItems, 1, 2 * sizeof(double));
         },
         [](KPqxFile &f) {
             // Both readings use the same n, so the first array is compared before the second
             // reading overwrites its count.
             int n = 0;
             const double *lAll = f.FieldReadDoubleArray(n);
             if (!PqxSameItems<double>(lAll, n, {1.5, -2.25, 1e300, 0.1, 7.0, 8.0}))
                 return false;
             // The null pointer carries no data; its type selects the double version of
             // FieldReadArray.
             const double *lStrided = f.FieldReadArray(n, static_cast<const double *>(nullptr));
             return PqxSameItems<double>(lStrided, n, {1.5, 1e300, 7.0});
         },
         {"d 00000000 48 [1.5,-2.25,1e+300,0.1,7.0,8.0]", "d 00000000 24 [1.5,1e+300,7.0]"}},
        {"FloatArray",
         [](KPqxFile &f) {
             // The writer is given tuples and the reader returns elements: 2 tuples of 2 come back
             // as a count of 4, listed as 4 * 4 = 16 bytes.
             const float lItems[] = {0.5f, -1.25f, 3.0f, 0.15625f};
             // Two tuples of two.
             f.FieldWriteFloatArray(2, lItems, 2);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<float>(f.FieldReadFloatArray(n), n, {0.5f, -1.25f, 3.0f, 0.15625f});
         },
         {"f 00000000 16 [0.5,-1.25,3.0,0.15625]"}},
        {"IntArray",
         [](KPqxFile &f) {
             const int32_t lItems[] = {-1, 2, 2000000000, INT32_MIN};
             f.FieldWriteIntArray(4, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<int32_t>(f.FieldReadIntArray(n), n, {-1, 2, 2000000000, INT32_MIN});
         },
         {"i 00000000 16 [-1,2,2000000000,-2147483648]"}},
        {"UnsignedIntArray",
         [](KPqxFile &f) {
             // The elements are stored with the code of signed integers, so the array's type in
             // the file does not tell that they were unsigned. The matching reader brings
             // 4000000000 back.
             const uint32_t lItems[] = {4000000000u, 1};
             f.FieldWriteUnsignedIntArray(2, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<uint32_t>(f.FieldReadUnsignedIntArray(n), n, {4000000000u, 1});
         },
         {"i 00000000 8 [-294967296,1]"}},
        {"LongArray",
         [](KPqxFile &f) {
             // The two extremes need all 64 bits and could not pass through a double unchanged.
             const int64_t lItems[] = {L::min(), 3, L::max()};
             f.FieldWriteLongArray(3, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<int64_t>(f.FieldReadLongArray(n), n, {L::min(), 3, L::max()});
         },
         {"l 00000000 24 [-9223372036854775808,3,9223372036854775807]"}},
        {"UnsignedLongArray",
         [](KPqxFile &f) {
             const uint64_t lItems[] = {UINT64_MAX, 7};
             f.FieldWriteUnsignedLongArray(2, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<uint64_t>(f.FieldReadUnsignedLongArray(n), n, {UINT64_MAX, 7});
         },
         {"l 00000000 16 [-1,7]"}},
        {"ShortArray",
         [](KPqxFile &f) {
             const int16_t lItems[] = {-2, 300, INT16_MIN};
             f.FieldWriteShortArray(3, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<int16_t>(f.FieldReadShortArray(n), n, {-2, 300, INT16_MIN});
         },
         {"h 00000000 6 [-2,300,-32768]"}},
        {"UnsignedShortArray",
         [](KPqxFile &f) {
             const uint16_t lItems[] = {65000, 1};
             f.FieldWriteUnsignedShortArray(2, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<uint16_t>(f.FieldReadUnsignedShortArray(n), n, {65000, 1});
         },
         {"h 00000000 4 [-536,1]"}},
        {"BoolArray",
         [](KPqxFile &f) {
             // A bool takes one byte in the file, so three of them are listed as 3 bytes, with the
             // values 1 and 0.
             const bool lItems[] = {true, false, true};
             f.FieldWriteBoolArray(3, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<bool>(f.FieldReadBoolArray(n), n, {true, false, true});
         },
         {"b 00000000 3 [1,0,1]"}},
        {"ByteArray",
         [](KPqxFile &f) {
             // Listed unsigned like the single bytes: -5 becomes 251 and INT8_MIN, which is -128,
             // becomes 128.
             const int8_t lItems[] = {-5, 7, INT8_MIN};
             f.FieldWriteByteArray(3, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<int8_t>(f.FieldReadByteArray(n), n, {-5, 7, INT8_MIN});
         },
         {"c 00000000 3 [251,7,128]"}},
        {"UnsignedByteArray",
         [](KPqxFile &f) {
             const uint8_t lItems[] = {0, 200, 7};
             f.FieldWriteUnsignedByteArray(3, lItems);
         },
         [](KPqxFile &f) {
             int n = 0;
             return PqxSameItems<uint8_t>(f.FieldReadUnsignedByteArray(n), n, {0, 200, 7});
         },
         {"c 00000000 3 [0,200,7]"}},
    };
    return s_aRows;
}

/// Writes every row as one field of the name, then a field holding a block with the rows
/// again, so that every reader also reads inside a nested block.
inline void PqxWriteFieldRoundTripRows(KPqxFile &pFile)
{
    // The first pass writes the rows side by side and leaves "Nested" open; the second writes them
    // again inside its block.
    for (int lLevel = 0; lLevel < 2; ++lLevel) {
        for (const PqxFieldRoundTripRow &lRow : PqxFieldRoundTripRows()) {
            pFile.FieldWriteBegin(lRow.mName);
            lRow.mWrite(pFile);
            pFile.FieldWriteEnd();
        }
        // Opened between the passes, after the last outer row has been closed. The string is
        // written before the block begins because a field's values precede its nested block.
        if (lLevel == 0) {
            pFile.FieldWriteBegin("Nested");
            pFile.FieldWriteString("Rows");
            pFile.FieldWriteBlockBegin();
        }
    }
    // These close the field left open by the first pass, the block before the field that holds it.
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0::test
