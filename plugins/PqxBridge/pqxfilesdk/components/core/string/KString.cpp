// The SDK's string operations, byte by byte and independent of the process locale.
#include "core/string/KString.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

// The std::string members and strlen used below need a real zero-terminated pointer, so null text
// arguments pass through here first.
const char *OrEmpty(const char *pString)
{
    return pString ? pString : "";
}

/// The bytes before the first zero byte of a run of at most n bytes.
size_t BoundedLength(const char *pString, size_t pLength)
{
    // The text may end before the count does: memchr stops at the first zero, so "ab" with a count
    // of 10 gives 2. With no zero among the counted bytes the whole count is the length.
    const void *lZero = std::memchr(pString, 0, pLength);
    return lZero ? static_cast<size_t>(static_cast<const char *>(lZero) - pString) : pLength;
}

bool IsSpace(unsigned char pByte)
{
    // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
    return pByte == ' ' || (pByte >= '\t' && pByte <= '\r');
}

char Upper(char pByte)
{
    // Plain arithmetic instead of toupper keeps the process locale out. Bytes from 0x80 up pass
    // unchanged, so multi-byte UTF-8 characters stay whole.
    return pByte >= 'a' && pByte <= 'z' ? static_cast<char>(pByte - 'a' + 'A') : pByte;
}

char Lower(char pByte)
{
    return pByte >= 'A' && pByte <= 'Z' ? static_cast<char>(pByte - 'A' + 'a') : pByte;
}

std::string IntegerText(int pValue)
{
    // The longest 32-bit value, "-2147483648", takes 11 characters. to_chars writes no terminating
    // zero, so the end pointer it answers gives the length.
    char lText[16];
    const auto lResult = std::to_chars(lText, lText + sizeof(lText), pValue);
    return std::string(lText, lResult.ptr);
}

// "%f" in the C locale: six decimals, no exponent, as many integer digits as needed.
std::string FloatingText(double pValue)
{
    // The largest double has 309 integer digits; with a sign, the point and six decimals that
    // makes 317 characters, so the conversion cannot run out of room.
    char lText[400];
    const auto lResult = std::to_chars(lText, lText + sizeof(lText), pValue, std::chars_format::fixed, 6);
    return std::string(lText, lResult.ptr);
}

/// Calls the function with the start and length of each token, in order, until it answers false.
template <typename Function>
void ForEachToken(const char *pString, const char *pSpans, Function pFunction)
{
    const size_t lLength = std::strlen(pString);
    if (!pSpans || !*pSpans) {
        if (lLength)
            pFunction(size_t{0}, lLength);
        return;
    }
    // From here on the position is either at the start of a token or at the end, so each token has
    // at least one byte and the loop advances. For ",a,,b" with "," the tokens start at 1 and 4.
    size_t lPosition = std::strspn(pString, pSpans);
    while (lPosition < lLength) {
        const size_t lTokenLength = std::strcspn(pString + lPosition, pSpans);
        if (!pFunction(lPosition, lTokenLength))
            return;
        lPosition += lTokenLength;
        lPosition += std::strspn(pString + lPosition, pSpans);
    }
}

} // namespace

KString::KString(const char *pString)
    : mData(OrEmpty(pString))
{
}

KString::KString(const char *pString, size_t pLength)
{
    // The source must have the full count of readable bytes, because no search for a zero shortens
    // it as in Copy and Append.
    if (pString)
        mData.assign(pString, pLength);
}

KString::KString(char pChar, size_t pCount)
    : mData(pCount, pChar)
{
}

KString::KString(int pValue)
    : mData(IntegerText(pValue))
{
}

KString::KString(float pValue)
    : mData(FloatingText(pValue))
{
}

KString::KString(double pValue)
    : mData(FloatingText(pValue))
{
}

KString &KString::operator=(const char *pString)
{
    mData = OrEmpty(pString);
    return *this;
}

KString &KString::operator=(char pChar)
{
    // A zero byte is stored like any other, giving a string of length 1 and not an empty one.
    mData.assign(1, pChar);
    return *this;
}

KString &KString::operator=(int pValue)
{
    mData = IntegerText(pValue);
    return *this;
}

KString &KString::operator=(float pValue)
{
    mData = FloatingText(pValue);
    return *this;
}

KString &KString::operator=(double pValue)
{
    mData = FloatingText(pValue);
    return *this;
}

KString &KString::Copy(const char *pString, size_t pLength)
{
    if (pString)
        mData.assign(pString, BoundedLength(pString, pLength));
    return *this;
}

void KString::Swap(KString &pString) noexcept
{
    mData.swap(pString.mData);
}

KString &KString::Clear()
{
    mData.clear();
    return *this;
}

KString &KString::operator+=(const KString &pString)
{
    // Appends by counted length, so zero bytes in the right side are kept; the overload for plain
    // text stops at the first one.
    mData += pString.mData;
    return *this;
}

KString &KString::operator+=(char pChar)
{
    mData += pChar;
    return *this;
}

KString &KString::operator+=(const char *pString)
{
    mData += OrEmpty(pString);
    return *this;
}

KString &KString::operator+=(int pValue)
{
    mData += IntegerText(pValue);
    return *this;
}

KString &KString::operator+=(float pValue)
{
    mData += FloatingText(pValue);
    return *this;
}

KString &KString::operator+=(double pValue)
{
    mData += FloatingText(pValue);
    return *this;
}

KString &KString::Append(const char *pString, size_t pLength)
{
    if (pString)
        mData.append(pString, BoundedLength(pString, pLength));
    return *this;
}

char &KString::operator[](int pIndex)
{
    // Keeping the index in range is the caller's duty, since the assert disappears when NDEBUG is
    // defined. At the index equal to the length, nothing but zero may be written.
    assert(pIndex >= 0 && static_cast<size_t>(pIndex) <= mData.size());
    return mData.data()[pIndex];
}

char KString::operator[](int pIndex) const
{
    assert(pIndex >= 0 && static_cast<size_t>(pIndex) <= mData.size());
    return mData.c_str()[pIndex];
}

int KString::Compare(const char *pString) const
{
    // This side counts its full length while the argument ends at its first zero, so a string
    // holding "a", a zero and "b" orders after "a".
    return mData.compare(OrEmpty(pString));
}

int KString::CompareNoCase(const char *pString) const
{
    return KPqxCompareNoCase(mData.c_str(), pString);
}

size_t KString::Find(char pChar, size_t pStartPosition) const
{
    return mData.find(pChar, pStartPosition);
}

size_t KString::Find(const char *pStrSub, size_t pStartPosition) const
{
    return mData.find(OrEmpty(pStrSub), pStartPosition);
}

size_t KString::ReverseFind(char pChar) const
{
    return mData.rfind(pChar);
}

size_t KString::FindOneOf(const char *pStrCharSet, size_t pStartPosition) const
{
    if (!pStrCharSet || !*pStrCharSet)
        return std::string::npos;
    return mData.find_first_of(pStrCharSet, pStartPosition);
}

bool KString::FindAndReplace(const char *pFind, const char *pReplaceBy, size_t pStartPosition)
{
    const char *lFind = OrEmpty(pFind);
    // An empty search text matches at the start position, so the replacement is inserted there:
    // "abcd" with start 2 and "x" becomes "abxcd".
    const size_t lPosition = mData.find(lFind, pStartPosition);
    if (lPosition == std::string::npos)
        return false;
    mData.replace(lPosition, std::strlen(lFind), OrEmpty(pReplaceBy));
    return true;
}

bool KString::FindAndReplaceAll(const char *pFind, const char *pReplaceBy)
{
    // An empty search text would be found again right after each replacement, forever.
    if (!pFind || !*pFind)
        return false;
    // Both texts must lie outside this string, because replacing moves or reallocates its bytes
    // while the pointers are still in use.
    const size_t lFindLength = std::strlen(pFind);
    const char *lReplace = OrEmpty(pReplaceBy);
    const size_t lReplaceLength = std::strlen(lReplace);
    bool lReplaced = false;
    // Skipping the inserted text keeps a replacement that contains the search text from being
    // matched again: "aa" with "a" replaced by "aa" goes through "aaa" to "aaaa" and stops.
    for (size_t lPosition = mData.find(pFind); lPosition != std::string::npos;
         lPosition = mData.find(pFind, lPosition + lReplaceLength)) {
        mData.replace(lPosition, lFindLength, lReplace, lReplaceLength);
        lReplaced = true;
    }
    return lReplaced;
}

bool KString::ReplaceAll(char pFind, char pReplaceBy)
{
    bool lFound = false;
    for (char &lByte : mData)
        if (lByte == pFind) {
            lByte = pReplaceBy;
            lFound = true;
        }
    return lFound;
}

KString KString::Mid(size_t pFirst, size_t pCount) const
{
    // A start past the end is an empty result, not a failure: file text reaches these positions.
    if (pFirst >= mData.size())
        return KString();
    // The start is below the size here, so the subtraction cannot wrap, and the count is never
    // added to the start, so even the largest count works. "hello" from 3 with count 10 leaves 2
    // bytes.
    const size_t lCount = std::min(std::min(pCount, mData.size()), mData.size() - pFirst);
    const char *lStart = mData.c_str() + pFirst;
    return KString(lStart, BoundedLength(lStart, lCount));
}

KString KString::Mid(size_t pFirst) const
{
    return Mid(pFirst, mData.size());
}

KString KString::Left(size_t pCount) const
{
    return Mid(0, pCount);
}

KString KString::Right(size_t pCount) const
{
    // Limiting the count first keeps the start from wrapping below zero: Right(10) of "abc" starts
    // at 0.
    const size_t lCount = std::min(pCount, mData.size());
    return Mid(mData.size() - lCount, lCount);
}

KString KString::ToUpper() const
{
    KString lResult(mData.c_str());
    for (char &lByte : lResult.mData)
        lByte = Upper(lByte);
    return lResult;
}

KString KString::ToLower() const
{
    KString lResult(mData.c_str());
    for (char &lByte : lResult.mData)
        lByte = Lower(lByte);
    return lResult;
}

KString KString::Trim(int pMode) const
{
    // The right end goes first, and each loop stops where the two bounds meet, so a string of
    // white space only ends as an empty range. For "  a " the bounds become 2 and 3.
    size_t lBegin = 0;
    size_t lEnd = mData.size();
    if (pMode != 1)
        while (lEnd > lBegin && IsSpace(static_cast<unsigned char>(mData[lEnd - 1])))
            --lEnd;
    if (pMode != 0)
        while (lBegin < lEnd && IsSpace(static_cast<unsigned char>(mData[lBegin])))
            ++lBegin;
    return KString(mData.data() + lBegin, lEnd - lBegin);
}

KString KString::Pad(PaddingType pPadding, size_t pLength, char pChar) const
{
    // Cutting to the target length first guarantees that the subtraction below cannot wrap.
    KString lResult(mData.data(), std::min(pLength, mData.size()));
    const size_t lMissing = pLength - lResult.GetLen();
    if (lMissing == 0)
        return lResult;
    switch (pPadding) {
    case eRight:
        lResult.mData.append(lMissing, pChar);
        break;
    case eLeft:
        lResult.mData.insert(size_t{0}, lMissing, pChar);
        break;
    case eBoth:
        // The odd byte goes to the right: "ab" padded to 5 lacks 3, so one goes before it and two
        // after.
        lResult.mData.insert(size_t{0}, lMissing / 2, pChar);
        lResult.mData.append(lMissing - lMissing / 2, pChar);
        break;
    default:
        break;
    }
    return lResult;
}

int KString::GetTokenCount(const char *pSpans) const
{
    int lCount = 0;
    // GetToken walks the text the same way, so its valid indexes are 0 to this count minus one.
    ForEachToken(mData.c_str(), pSpans, [&](size_t, size_t) {
        ++lCount;
        return true;
    });
    return lCount;
}

KString KString::GetToken(int pTokenIndex, const char *pSpans) const
{
    KString lToken;
    if (pTokenIndex < 0)
        return lToken;
    int lIndex = 0;
    ForEachToken(mData.c_str(), pSpans, [&](size_t pStart, size_t pLength) {
        // Answering true moves on to the next token; at the wanted one the false answer ends the
        // walk. Each call scans from the beginning, so fetching all tokens by index repeats the
        // earlier work.
        if (lIndex++ != pTokenIndex)
            return true;
        lToken = KString(mData.data() + pStart, pLength);
        return false;
    });
    return lToken;
}

int KPqxCompareNoCase(const char *pLeft, const char *pRight)
{
    const unsigned char *lLeft = reinterpret_cast<const unsigned char *>(OrEmpty(pLeft));
    const unsigned char *lRight = reinterpret_cast<const unsigned char *>(OrEmpty(pRight));
    for (;; ++lLeft, ++lRight) {
        // Equal bytes are equal in either case: only bytes that differ are lowered.
        if (*lLeft == *lRight) {
            if (!*lLeft)
                return 0;
            continue;
        }
        // Lowering never turns a nonzero byte into zero, so when one text ends first the
        // difference is nonzero and the loop returns before reading past either end. Since letters
        // compare in lower case, '_' (95) orders before 'A' (taken as 97).
        const int lDifference = static_cast<unsigned char>(Lower(static_cast<char>(*lLeft))) -
                                static_cast<unsigned char>(Lower(static_cast<char>(*lRight)));
        if (lDifference)
            return lDifference;
    }
}

KString operator+(const KString &pString1, const KString &pString2)
{
    // The append goes to a temporary copy, leaving both operands unchanged; the result is returned
    // by value, so it outlives that temporary.
    return KString(pString1) += pString2;
}

KString operator+(const KString &pString, char pChar)
{
    return KString(pString) += pChar;
}

KString operator+(const KString &pString1, const char *pString2)
{
    return KString(pString1) += pString2;
}

KString operator+(const KString &pString, int pValue)
{
    // The number is appended as decimal text: "x" plus 65 gives "x65", while a char argument
    // selects the overload that adds one byte.
    return KString(pString) += pValue;
}

KString operator+(const KString &pString, float pValue)
{
    return KString(pString) += pValue;
}

KString operator+(const KString &pString, double pValue)
{
    return KString(pString) += pValue;
}

} // namespace pqxsdk_2012_0
