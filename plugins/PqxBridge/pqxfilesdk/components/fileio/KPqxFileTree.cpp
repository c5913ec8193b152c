/*
 * Builds a tree of named fields in memory and reads it back, using one stack of frames for writing
 * and another for reading. The top frame holds the current block and field; opening a nested block
 * pushes a frame, and values go to or come from the field that was begun last. While a current
 * stream is set, the calls that begin and end fields and blocks go to the encoded writers instead
 * and leave the tree alone. Reading moves a cursor through the field's values, and a value that
 * cannot be converted is still stepped over. Text mode parses numbers from their texts, while
 * binary mode goes by type code and exact byte size.
 */
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

/// The text's number when the whole text is one; false otherwise.
bool PqxFileParseInteger(const std::string &pText, int64_t &pOut)
{
    if (pText.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it, so an old value would make a good
    // number look refused.
    errno = 0;
    char *lEnd = nullptr;
    const long long lValue = std::strtoll(pText.c_str(), &lEnd, 10);
    // The whole text must be used up: "1.5" stops at the point and is refused, which lets
    // PqxFileValueNumber go on to try it as a real.
    if (errno != 0 || *lEnd != '\0')
        return false;
    pOut = lValue;
    return true;
}

// Unlike the integer parser this does not look at errno, so "1e999" counts as a number and comes
// back as infinity.
bool PqxFileParseReal(const std::string &pText, double &pOut)
{
    if (pText.empty())
        return false;
    char *lEnd = nullptr;
    const double lValue = std::strtod(pText.c_str(), &lEnd);
    if (*lEnd != '\0')
        return false;
    pOut = lValue;
    return true;
}

/// One ASCII item as the array's item type; integers of 32 bits take signed or unsigned texts.
template <typename T>
bool PqxFileParseItem(const std::string &pText, T &pOut)
{
    if constexpr (std::is_floating_point_v<T>) {
        // The parse as double checks that the whole text is a number; the strtof below can then do
        // without an end check.
        double lValue = 0.0;
        if (!PqxFileParseReal(pText, lValue))
            return false;
        if constexpr (std::is_same_v<T, float>) {
            // Through strtof, so that a nine-digit text gives back the float it came from.
            pOut = std::strtof(pText.c_str(), nullptr);
        } else {
            pOut = lValue;
        }
        return true;
    } else {
        int64_t lValue = 0;
        if (!PqxFileParseInteger(pText, lValue))
            return false;
        if constexpr (sizeof(T) == 4) {
            // Accepts -2147483648 to 4294967295. The bits are copied rather than the value
            // converted, so "4294967295" read into an int32_t gives -1, and the same text read
            // into a uint32_t stays as it is.
            if (lValue < INT32_MIN || lValue > int64_t(UINT32_MAX))
                return false;
            const uint32_t lBits = uint32_t(lValue);
            std::memcpy(&pOut, &lBits, sizeof lBits);
        } else {
            pOut = T(lValue);
        }
        return true;
    }
}

/// A scalar value's number (binary bytes or ASCII text); false for none or a non-number.
bool PqxFileValueNumber(const KPqxFileValue &pValue, bool pBinary, double &pOutReal, int64_t &pOutInteger)
{
    if (!pBinary) {
        if (pValue.mTexts.size() != 1 || pValue.mType == 'S')
            return false;
        const std::string &lText = pValue.mTexts[0];
        if (pValue.mType == 'C') {
            pOutInteger = lText.empty() ? 0 : int64_t(uint8_t(lText[0]));
            pOutReal = double(pOutInteger);
            return true;
        }
        // Integers are tried first so that large ones stay exact: 9007199254740993 survives in
        // pOutInteger although the double beside it has to round.
        if (PqxFileParseInteger(lText, pOutInteger)) {
            pOutReal = double(pOutInteger);
            return true;
        }
        if (!PqxFileParseReal(lText, pOutReal))
            return false;
        // Converting a double outside the int64_t range is undefined, so the cast is limited to
        // just inside 2^63. "1e30" keeps its real value and gives 0 as integer; NaN fails both
        // comparisons and gives 0 as well.
        pOutInteger = pOutReal >= -9.2e18 && pOutReal <= 9.2e18 ? int64_t(pOutReal) : 0;
        return true;
    }
    const std::vector<uint8_t> &lBytes = pValue.mBytes;
    // Each case demands the exact byte count before its memcpy, so a short value cannot be read
    // past its end. The bytes are taken in the machine's own order, and strings and arrays fall to
    // the default and are refused.
    switch (pValue.mType) {
    case 'C':
        if (lBytes.size() != 1)
            return false;
        pOutInteger = int8_t(lBytes[0]);
        pOutReal = double(pOutInteger);
        return true;
    case 'I': {
        int32_t lValue = 0;
        if (lBytes.size() != sizeof lValue)
            return false;
        std::memcpy(&lValue, lBytes.data(), sizeof lValue);
        pOutInteger = lValue;
        pOutReal = lValue;
        return true;
    }
    case 'L': {
        int64_t lValue = 0;
        if (lBytes.size() != sizeof lValue)
            return false;
        std::memcpy(&lValue, lBytes.data(), sizeof lValue);
        pOutInteger = lValue;
        pOutReal = double(lValue);
        return true;
    }
    case 'D': {
        double lValue = 0.0;
        if (lBytes.size() != sizeof lValue)
            return false;
        std::memcpy(&lValue, lBytes.data(), sizeof lValue);
        pOutReal = lValue;
        pOutInteger = lValue >= -9.2e18 && lValue <= 9.2e18 ? int64_t(lValue) : 0;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// A plain search in field order, so later duplicates of a name are not reached. Comments must be
// skipped because they keep their text in mName. The block still owns the field returned.
KPqxFileField *KPqxFileBlock::Find(const std::string &pName) const
{
    for (const auto &lField : mFields)
        if (!lField->mIsComment && lField->mName == pName)
            return lField.get();
    return nullptr;
}

// The switch between the two targets: with a current stream set, field writes are encoded; without
// one they build the tree.
bool KPqxFile::WritesEncoding() const
{
    return mPrivate->mCurrentStream != nullptr;
}

KPqxFileBlock &KPqxFile::GetRoot()
{
    return mPrivate->mRoot;
}

const KPqxFileBlock &KPqxFile::GetRoot() const
{
    return mPrivate->mRoot;
}

// Fields can be asked for in any order, and asking again rewinds to the first value. When the name
// is absent, the frame keeps its earlier field and cursor.
bool KPqxFile::TreeReadBegin(const char *pName)
{
    KPqxFileTreeFrame &lFrame = mPrivate->mRead.back();
    KPqxFileField *lField = pName ? lFrame.mBlock->Find(pName) : nullptr;
    if (!lField)
        return false;
    lFrame.mField = lField;
    lFrame.mNext = 0;
    return true;
}

bool KPqxFile::TreeReadBlockBegin()
{
    const KPqxFileTreeFrame &lFrame = mPrivate->mRead.back();
    if (!lFrame.mField || !lFrame.mField->mBlock)
        return false;
    // lFrame refers into the stack that is being pushed to, so the block pointer is taken from it
    // first and it is not used afterwards.
    mPrivate->mRead.push_back({lFrame.mField->mBlock.get()});
    return true;
}

// Looks without moving the cursor; the reading methods advance mNext themselves. Null means no
// field is begun or its values are used up.
const KPqxFileValue *KPqxFile::NextValue() const
{
    const KPqxFileTreeFrame &lFrame = mPrivate->mRead.back();
    if (!lFrame.mField || lFrame.mNext >= lFrame.mField->mValues.size())
        return nullptr;
    return &lFrame.mField->mValues[lFrame.mNext];
}

bool KPqxFile::ReadNumber(double &pOutReal, int64_t &pOutInteger)
{
    pOutReal = 0.0;
    pOutInteger = 0;
    const KPqxFileValue *lValue = NextValue();
    if (!lValue)
        return false;
    // Advances before converting, so a value that is not a number is used up and the next read
    // gets the one after it. The caller sees zeros and false.
    ++mPrivate->mRead.back().mNext;
    if (PqxFileValueNumber(*lValue, mPrivate->mBinary, pOutReal, pOutInteger))
        return true;
    pOutReal = 0.0;
    pOutInteger = 0;
    return false;
}

char KPqxFile::TreeReadCharacter()
{
    const KPqxFileValue *lValue = NextValue();
    if (!lValue)
        return 0;
    ++mPrivate->mRead.back().mNext;
    // In text mode the type code is not consulted: the first character of a single text is the
    // result. Binary mode insists on a 'C' of one byte. Any mismatch gives 0, the same as no
    // value.
    if (!mPrivate->mBinary)
        return lValue->mTexts.size() == 1 && !lValue->mTexts[0].empty() ? lValue->mTexts[0][0] : 0;
    return lValue->mType == 'C' && lValue->mBytes.size() == 1 ? char(lValue->mBytes[0]) : 0;
}

KTime KPqxFile::TreeReadTime()
{
    const KPqxFileValue *lValue = NextValue();
    if (!lValue)
        return KTime();
    // Mirrors FieldWriteTime, which writes ticks from version 2001 on and seconds before. Binary
    // values tell the two apart by their type code; a text carries no such mark here, so the file
    // version decides. A value that is not a number ends up as zero in either unit.
    const bool lTicks = mPrivate->mBinary ? lValue->mType == 'L' : mPrivate->mFileVersion >= 2001;
    double lReal = 0.0;
    int64_t lInteger = 0;
    ReadNumber(lReal, lInteger);
    if (lTicks)
        return KTime(lInteger);
    KTime lTime;
    lTime.SetSeconds(lReal);
    return lTime;
}

template <typename T>
const T *KPqxFile::ReadArray(char pType, std::vector<T> &pScratch, int &pOutCount)
{
    // Stays 0 on each refusal below. On success the result usually points into pScratch, so the
    // caller must keep that vector alive and unchanged while using the items.
    pOutCount = 0;
    const KPqxFileValue *lValue = NextValue();
    if (!lValue)
        return nullptr;
    ++mPrivate->mRead.back().mNext;
    if (lValue->mCount > size_t(INT32_MAX))
        return nullptr;
    pScratch.clear();
    if (mPrivate->mBinary) {
        // Type and size must agree before the copy: three floats need type 'f' and exactly 12
        // bytes.
        if (lValue->mType != pType || lValue->mBytes.size() != lValue->mCount * sizeof(T))
            return nullptr;
        pScratch.resize(lValue->mCount);
        if (!pScratch.empty())
            std::memcpy(pScratch.data(), lValue->mBytes.data(), lValue->mBytes.size());
    } else {
        // An 'a' array has no item type of its own, so it is accepted for whichever T is asked.
        // One text that does not parse refuses the whole array.
        if ((lValue->mType != pType && lValue->mType != 'a') || lValue->mTexts.size() != lValue->mCount)
            return nullptr;
        pScratch.resize(lValue->mCount);
        for (size_t i = 0; i < lValue->mCount; ++i)
            if (!PqxFileParseItem(lValue->mTexts[i], pScratch[i]))
                return nullptr;
    }
    pOutCount = int(pScratch.size());
    // Never null for a valid empty array, so that callers can tell it from a refused one.
    static const T s_aEmpty[1] = {};
    return pScratch.empty() ? s_aEmpty : pScratch.data();
}

// The template body lives in this source file, so an item type needs an instantiation here before
// other sources can link against it.
template const uint32_t *KPqxFile::ReadArray<uint32_t>(char, std::vector<uint32_t> &, int &);
template const int32_t *KPqxFile::ReadArray<int32_t>(char, std::vector<int32_t> &, int &);
template const float *KPqxFile::ReadArray<float>(char, std::vector<float> &, int &);
template const double *KPqxFile::ReadArray<double>(char, std::vector<double> &, int &);
template const int64_t *KPqxFile::ReadArray<int64_t>(char, std::vector<int64_t> &, int &);

// Gives 'S' when no value is left too; TreeGetRemain tells that case from a real string.
char KPqxFile::TreeGetType() const
{
    const KPqxFileValue *lValue = NextValue();
    return lValue ? lValue->mType : 'S';
}

// Counts values, not items: an array of 300 numbers is one.
int KPqxFile::TreeGetRemain() const
{
    const KPqxFileTreeFrame &lFrame = mPrivate->mRead.back();
    return lFrame.mField ? int(lFrame.mField->mValues.size() - lFrame.mNext) : 0;
}

void KPqxFile::FieldWriteBegin(const char *pName)
{
    if (WritesEncoding()) {
        WriteEncodedFieldBegin(pName);
        return;
    }
    KPqxFileTreeFrame &lFrame = mPrivate->mWrite.back();
    auto lField = std::make_unique<KPqxFileField>();
    lField->mName = pName ? pName : "";
    // The raw pointer is taken before the move below empties lField. A name already present is not
    // looked up: a second field is added, and Find goes on returning the first.
    lFrame.mField = lField.get();
    lFrame.mBlock->mFields.push_back(std::move(lField));
}

void KPqxFile::FieldWriteEnd()
{
    if (WritesEncoding()) {
        WriteEncodedFieldEnd();
        return;
    }
    // From here until the next FieldWriteBegin, Append finds no field and drops what it is given.
    mPrivate->mWrite.back().mField = nullptr;
}

void KPqxFile::FieldWriteBlockBegin()
{
    if (WritesEncoding()) {
        WriteEncodedBlockBegin();
        return;
    }
    KPqxFileField *lField = mPrivate->mWrite.back().mField;
    if (!lField)
        return;
    // Opening the block a second time within one field continues the existing block instead of
    // replacing it.
    if (!lField->mBlock)
        lField->mBlock = std::make_unique<KPqxFileBlock>();
    mPrivate->mWrite.push_back({lField->mBlock.get()});
}

void KPqxFile::FieldWriteBlockEnd()
{
    if (WritesEncoding()) {
        WriteEncodedBlockEnd();
        return;
    }
    // The root frame stays, so surplus calls cannot empty the stack that the other writers take
    // back() of.
    if (mPrivate->mWrite.size() > 1)
        mPrivate->mWrite.pop_back();
}

void KPqxFile::Append(KPqxFileValue pValue)
{
    // The values of an open file's encoding come with the value writers of that encoding.
    if (WritesEncoding())
        return;
    if (KPqxFileField *lField = mPrivate->mWrite.back().mField)
        lField->mValues.push_back(std::move(pValue));
}

// The caller supplies both forms and the file's mode picks one. The bytes are stored as they are
// in memory, which is how PqxFileValueNumber reads them back.
void KPqxFile::AppendScalar(char pType, const void *pBytes, size_t pSize, std::string pText)
{
    KPqxFileValue lValue;
    lValue.mType = pType;
    if (mPrivate->mBinary)
        lValue.mBytes.assign(static_cast<const uint8_t *>(pBytes), static_cast<const uint8_t *>(pBytes) + pSize);
    else
        lValue.mTexts.push_back(std::move(pText));
    Append(std::move(lValue));
}

void KPqxFile::FieldWriteIntField(const char *pName, int pValue)
{
    FieldWriteBegin(pName);
    FieldWriteInt(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteDoubleField(const char *pName, double pValue)
{
    FieldWriteBegin(pName);
    FieldWriteDouble(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteCharField(const char *pName, char pValue)
{
    FieldWriteBegin(pName);
    FieldWriteChar(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteTime(KTime pTime)
{
    // The threshold must stay the same as the one in TreeReadTime, or text files would give back
    // times in the wrong unit.
    if (mPrivate->mFileVersion < 2001)
        FieldWriteDouble(pTime.ToSeconds());
    else
        FieldWriteLongLong(pTime.Get());
}

template <typename T>
void KPqxFile::WriteArray(char pType, int pCount, const T *pItems, int pTupleSize, int pStride, const char *pFormat,
                          int pPrecision)
{
    KPqxFileValue lValue;
    lValue.mType = pType;
    const size_t lTupleSize = pTupleSize > 0 ? size_t(pTupleSize) : 1;
    // A null pointer or a count of zero or less makes an empty array rather than an error;
    // ReadArray gives a non-null pointer with count 0 for it.
    const size_t lTuples = pCount > 0 && pItems ? size_t(pCount) : 0;
    // The stride is in bytes from one tuple to the next, and without one the tuples are packed.
    // Two tuples of three floats with stride 16 are read at offsets 0, 4, 8, 16, 20 and 24, and
    // count as six items.
    const size_t lStride = pStride > 0 ? size_t(pStride) : lTupleSize * sizeof(T);
    lValue.mCount = lTuples * lTupleSize;
    for (size_t t = 0; t < lTuples; ++t) {
        const auto *lTuple = reinterpret_cast<const unsigned char *>(pItems) + t * lStride;
        for (size_t e = 0; e < lTupleSize; ++e) {
            T lItem;
            // Copied out because a caller's stride need not leave the item aligned for T.
            std::memcpy(&lItem, lTuple + e * sizeof(T), sizeof lItem);
            if (mPrivate->mBinary) {
                const auto *lBytes = reinterpret_cast<const uint8_t *>(&lItem);
                lValue.mBytes.insert(lValue.mBytes.end(), lBytes, lBytes + sizeof(T));
            } else {
                char lText[48];
                // pFormat has to suit T: for floating types it takes a "*" precision and then a
                // double, for integers just the item. snprintf cuts off anything longer than the
                // buffer.
                if constexpr (std::is_floating_point_v<T>)
                    std::snprintf(lText, sizeof lText, pFormat, pPrecision, double(lItem));
                else
                    std::snprintf(lText, sizeof lText, pFormat, lItem);
                lValue.mTexts.emplace_back(lText);
            }
        }
    }
    Append(std::move(lValue));
}

template void KPqxFile::WriteArray<int32_t>(char, int, const int32_t *, int, int, const char *, int);
template void KPqxFile::WriteArray<uint32_t>(char, int, const uint32_t *, int, int, const char *, int);
template void KPqxFile::WriteArray<float>(char, int, const float *, int, int, const char *, int);
template void KPqxFile::WriteArray<double>(char, int, const double *, int, int, const char *, int);
template void KPqxFile::WriteArray<int64_t>(char, int, const int64_t *, int, int, const char *, int);

void KPqxFile::FieldWriteValue(KPqxFileValue pValue)
{
    Append(std::move(pValue));
}

// The comment joins the current block's field list and so keeps its place among the fields around
// it. Binary mode drops it.
void KPqxFile::WriteTreeComment(const char *pText)
{
    if (mPrivate->mBinary)
        return;
    auto lComment = std::make_unique<KPqxFileField>();
    lComment->mIsComment = true;
    lComment->mName = std::string(";") + (pText ? pText : "");
    mPrivate->mWrite.back().mBlock->mFields.push_back(std::move(lComment));
}

} // namespace pqxsdk_2012_0
