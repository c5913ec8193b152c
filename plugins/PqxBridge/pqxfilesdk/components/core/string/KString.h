#pragma once
/// \file KString.h
/// The SDK's string: a plain value of bytes with a counted length, always followed by a zero
/// byte, copied deeply. Every operation works byte by byte and decodes nothing; text that
/// leaves the SDK for the system is taken as UTF-8 (see KPqxTextConversion.h). A null text
/// argument is the empty text. Positions and lengths are byte counts; a search that finds
/// nothing answers the largest size, which is -1 as a 32-bit integer.
///
/// Number texts, case mapping, white space and the case-blind comparison are those of the C
/// library in its default "C" locale, whatever locale the process has set: "%d" for integers,
/// "%f" (six decimals, no exponent) for floating numbers, ASCII letters only.
///
/// Derived strings (`Mid`, `Left`, `Right`, the case conversions, tokens) are made from
/// zero-terminated text, so a zero byte inside the string ends them there; `Trim` and the
/// copies keep such bytes.
///
/// Its storage comes from the standard allocator, not from the SDK's memory handlers.

#include <cstddef>
#include <string>

namespace pqxsdk_2012_0 {

class KString
{
public:
    enum PaddingType : int
    {
        eRight = 0,
        eLeft = 1,
        eBoth = 2
    };

    KString() = default;
    KString(const KString &pString) = default;
    KString(KString &&pString) noexcept = default;
    KString(const char *pString);
    /// Exactly n bytes, zero bytes included; null gives the empty string.
    KString(const char *pString, size_t pLength);
    KString(char pChar, size_t pCount);
    explicit KString(int pValue);
    explicit KString(float pValue);
    explicit KString(double pValue);
    ~KString() = default;

    KString &operator=(const KString &pString) = default;
    KString &operator=(KString &&pString) noexcept = default;
    KString &operator=(const char *pString);
    KString &operator=(char pChar);
    KString &operator=(int pValue);
    KString &operator=(float pValue);
    KString &operator=(double pValue);
    /// The first min(n, text length) bytes of the text; null leaves the string unchanged.
    KString &Copy(const char *pString, size_t pLength);
    void Swap(KString &pString) noexcept;
    KString &Clear();

    KString &operator+=(const KString &pString);
    KString &operator+=(char pChar);
    KString &operator+=(const char *pString);
    KString &operator+=(int pValue);
    KString &operator+=(float pValue);
    KString &operator+=(double pValue);
    /// Appends the first min(n, text length) bytes of the text; null appends nothing.
    KString &Append(const char *pString, size_t pLength);

    size_t GetLen() const { return mData.size(); }
    bool IsEmpty() const { return mData.empty(); }
    /// The zero-terminated bytes, valid until the string next changes or ends.
    char *Buffer() { return mData.data(); }
    const char *BufferConst() const { return mData.c_str(); }
    operator const char *() const { return mData.c_str(); }
    /// An index from 0 to the length; the length designates the terminating zero.
    char &operator[](int pIndex);
    char operator[](int pIndex) const;

    /// Comparisons are byte-wise in unsigned byte order; a prefix is the lesser.
    bool operator==(const KString &pString) const { return mData == pString.mData; }
    bool operator!=(const KString &pString) const { return mData != pString.mData; }
    bool operator<(const KString &pString) const { return mData < pString.mData; }
    bool operator<=(const KString &pString) const { return mData <= pString.mData; }
    bool operator>=(const KString &pString) const { return mData >= pString.mData; }
    bool operator>(const KString &pString) const { return mData > pString.mData; }
    bool operator==(const char *pString) const { return Compare(pString) == 0; }
    bool operator!=(const char *pString) const { return Compare(pString) != 0; }
    bool operator<(const char *pString) const { return Compare(pString) < 0; }
    bool operator<=(const char *pString) const { return Compare(pString) <= 0; }
    bool operator>=(const char *pString) const { return Compare(pString) >= 0; }
    bool operator>(const char *pString) const { return Compare(pString) > 0; }
    /// Negative, zero or positive.
    int Compare(const char *pString) const;
    /// As `Compare`, with ASCII letters lower-cased on both sides; ends at a zero byte.
    int CompareNoCase(const char *pString) const;

    size_t Find(char pChar, size_t pStartPosition = 0) const;
    /// An empty or null text is found at the start itself, when that is not past the end.
    size_t Find(const char *pStrSub, size_t pStartPosition = 0) const;
    size_t ReverseFind(char pChar) const;
    /// The first byte at or after the start that is in the set; an empty set finds nothing.
    size_t FindOneOf(const char *pStrCharSet, size_t pStartPosition = 0) const;
    /// Replaces the first occurrence at or after the start; true when one was replaced.
    bool FindAndReplace(const char *pFind, const char *pReplaceBy, size_t pStartPosition = 0);
    /// Replaces every occurrence, left to right, each search resuming after the text last put
    /// in; true when one was replaced. An empty search text replaces nothing and answers false.
    bool FindAndReplaceAll(const char *pFind, const char *pReplaceBy);
    /// Every byte equal to the first becomes the second; true when the first occurred.
    bool ReplaceAll(char pFind, char pReplaceBy);

    /// At most count bytes from the start (empty when the start is at or past the end).
    KString Mid(size_t pFirst, size_t pCount) const;
    KString Mid(size_t pFirst) const;
    KString Left(size_t pCount) const;
    KString Right(size_t pCount) const;
    KString ToUpper() const;
    KString ToLower() const;
    /// Mode 0 trims the right end, 1 the left end, any other both.
    KString Trim(int pMode = 2) const;
    /// Exactly length bytes: cut first, then filled at the right (0), the left (1) or both
    /// sides (2, the smaller half at the left); any other type only cuts.
    KString Pad(PaddingType pPadding, size_t pLength, char pChar = ' ') const;
    /// Tokens are the runs of bytes outside the delimiter set; runs of delimiters make no
    /// empty tokens. With an empty set a non-empty string is one token.
    int GetTokenCount(const char *pSpans) const;
    /// Token number index, from 0; empty when there is none.
    KString GetToken(int pTokenIndex, const char *pSpans) const;

private:
    std::string mData;
};

/// The C library's case-blind comparison in the "C" locale: both sides with their ASCII letters
/// lower-cased, compared as unsigned bytes up to the first zero; null is the empty text.
int KPqxCompareNoCase(const char *pLeft, const char *pRight);

KString operator+(const KString &pString1, const KString &pString2);
KString operator+(const KString &pString, char pChar);
KString operator+(const KString &pString1, const char *pString2);
KString operator+(const KString &pString, int pValue);
KString operator+(const KString &pString, float pValue);
KString operator+(const KString &pString, double pValue);

} // namespace pqxsdk_2012_0
