// Group-code and value pairs of ASCII DXF text, read the same under any process locale.
#include "dxf/DxfPairs.h"

#include "collada/DaeParse.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Cuts the text into lines and the lines into pairs of a checked group code and the first word of
// a value. Next does the work through TakeLine, and the number readers then interpret the value it
// left. Values are views into the caller's text, not copies, so that text must outlive the cursor
// and stay unchanged.
bool IsDxfBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view DxfFirstWord(std::string_view pLine)
{
    size_t i = 0;
    while (i < pLine.size() && IsDxfBlank(pLine[i]))
        ++i;
    size_t j = i;
    while (j < pLine.size() && !IsDxfBlank(pLine[j]))
        ++j;
    // At most 1239 characters are kept, one less than the buffer size, for the terminating zero.
    return pLine.substr(i, std::min(j - i, cDxfValueBufferSize - 1));
}

// A whole line holding one decimal integer between blanks, in the group code range.
bool ReadDxfGroupCode(std::string_view pLine, int &outCode)
{
    size_t i = 0;
    size_t n = pLine.size();
    while (i < n && IsDxfBlank(pLine[i]))
        ++i;
    while (n > i && IsDxfBlank(pLine[n - 1]))
        --n;
    // More digits than the largest code has cannot be in range (and cannot overflow).
    if (n == i || n - i > 4)
        return false;
    int lCode = 0;
    for (; i < n; ++i) {
        if (pLine[i] < '0' || pLine[i] > '9')
            return false;
        // Signs have already failed the digit test, and four digits reach 9999 at most; 1071
        // passes the range check below and 1072 does not.
        lCode = lCode * 10 + (pLine[i] - '0');
    }
    if (lCode > cDxfLargestGroupCode)
        return false;
    outCode = lCode;
    return true;
}

} // namespace

DxfPairCursor::DxfPairCursor(const char *pText, size_t pSize)
    : mText(pText)
    , mSize(pSize)
{
}

bool DxfPairCursor::TakeLine(std::string_view &outLine)
{
    if (mPosition.mOffset >= mSize)
        return false;
    const char *lStart = mText + mPosition.mOffset;
    const void *lFeed = std::memchr(lStart, '\n', mSize - mPosition.mOffset);
    const size_t lLength = lFeed ? size_t(static_cast<const char *>(lFeed) - lStart) : mSize - mPosition.mOffset;
    outLine = std::string_view(lStart, lLength);
    // The last line may lack a line feed; the offset then lands exactly on mSize and the next call
    // reports the end.
    mPosition.mOffset += lLength + (lFeed ? 1 : 0);
    ++mPosition.mLine;
    return true;
}

DxfPairCursor::EStep DxfPairCursor::Next()
{
    mPairStart = mPosition;
    std::string_view lCodeLine;
    std::string_view lValueLine;
    if (!TakeLine(lCodeLine))
        return EStep::eEnd;
    if (!ReadDxfGroupCode(lCodeLine, mCode)) {
        mPosition = mPairStart;
        return EStep::eInvalidCode;
    }
    if (!TakeLine(lValueLine)) {
        // A code without its value is no pair, so the cursor returns to the code line; mCode
        // already holds the new code, while mValue is still the old one.
        mPosition = mPairStart;
        return EStep::eEnd;
    }
    mValue = DxfFirstWord(lValueLine);
    return EStep::ePair;
}

double DxfPairCursor::GetDouble() const
{
    double lValue = 0.0;
    const char *lEnd = nullptr;
    // The parser gets a pointer without a length. The empty test keeps a blank value line from
    // being read as whatever text follows it.
    if (mValue.empty() || !DaeParseNumber(lValue, mValue.data(), &lEnd))
        return 0.0;
    return lValue;
}

int DxfPairCursor::GetInt() const
{
    int lValue = 0;
    if (mValue.empty() || !DaeParseInt(lValue, mValue.data()))
        return 0;
    return lValue;
}

} // namespace pqxsdk_2012_0
