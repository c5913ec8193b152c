// Logical lines and locale-free parsing of OBJ and MTL text.
#include "obj/ObjLines.h"

#include "collada/DaeParse.h"

#include <cstring>

namespace pqxsdk_2012_0 {

// Splits a text held in memory into a keyword and a rest per logical line, and turns such rests
// into numbers, words and face-corner indices. The cursor copies nothing of the text, so the
// caller's buffer must outlive it. Next pulls physical lines through TakeLine and copies the words
// into mKeyword and mRest, which hold until the following Next or Rewind. The parsing functions
// below keep no state.
ObjLineCursor::ObjLineCursor(const char *pText, size_t pSize, bool pJoinContinuations)
    : mBegin(pText)
    , mEnd(pText + pSize)
    , mPosition(pText)
    , mJoin(pJoinContinuations)
{
    if (pSize >= 3 && (unsigned char)pText[0] == 0xEF && (unsigned char)pText[1] == 0xBB &&
        (unsigned char)pText[2] == 0xBF)
        mBegin += 3;
    // Needed after the check above: mPosition was initialised before mBegin moved past the
    // byte-order mark.
    Rewind();
}

void ObjLineCursor::Rewind()
{
    mPosition = mBegin;
    mNextLine = 1;
    mLineNumber = 0;
    mKeyword.clear();
    mRest.clear();
}

// The view points into the caller's text. mNextLine grows only when a line feed is consumed:
// "a\nb" gives "a" and moves it to 2, then "b" leaves it at 2 with the position at mEnd.
std::string_view ObjLineCursor::TakeLine()
{
    const char *lStart = mPosition;
    const void *lBreak = std::memchr(mPosition, '\n', size_t(mEnd - mPosition));
    mPosition = lBreak ? static_cast<const char *>(lBreak) : mEnd;
    const std::string_view lLine(lStart, size_t(mPosition - lStart));
    if (mPosition < mEnd) {
        ++mPosition;
        ++mNextLine;
    }
    return lLine;
}

namespace {

std::string_view ObjStripRight(std::string_view pText)
{
    while (!pText.empty() && IsObjBlank(pText.back()))
        pText.remove_suffix(1);
    return pText;
}

std::string_view ObjStripLeft(std::string_view pText)
{
    while (!pText.empty() && IsObjBlank(pText.front()))
        pText.remove_prefix(1);
    return pText;
}

} // namespace

bool ObjLineCursor::Next()
{
    // Cleared before the end test, so both are empty once Next has answered false, while the line
    // number stays that of the last line.
    mKeyword.clear();
    mRest.clear();
    for (;;) {
        if (mPosition >= mEnd)
            return false;
        // Taken before TakeLine advances the counter, so a joined line reports where it starts,
        // not where it ends.
        const int64_t lNumber = mNextLine;
        std::string_view lLine = ObjStripLeft(TakeLine());
        if (lLine.empty())
            continue;
        size_t k = 0;
        while (k < lLine.size() && !IsObjBlank(lLine[k]))
            ++k;
        mLineNumber = lNumber;
        mKeyword.assign(lLine.data(), k);
        std::string_view lRest = ObjStripRight(ObjStripLeft(lLine.substr(k)));
        mRest.assign(lRest.data(), lRest.size());
        // "1 2\" followed by "3 4" becomes "1 2 3 4". The right strip on each pass drops a
        // carriage return, so that a backslash before it is seen and the next line is joined too.
        while (mJoin && !mRest.empty() && mRest.back() == '\\' && mPosition < mEnd) {
            mRest.back() = ' ';
            const std::string_view lNext = TakeLine();
            mRest.append(lNext.data(), lNext.size());
            mRest.resize(ObjStripRight(mRest).size());
        }
        // A continuation at the very end leaves the backslash as a blank.
        if (mJoin && !mRest.empty() && mRest.back() == '\\')
            mRest.pop_back();
        return true;
    }
}

int ObjReadNumbers(const char *pText, double *outValues, int pCount)
{
    const char *p = pText;
    for (int i = 0; i < pCount; ++i) {
        // A local value keeps a failed read away from the output: "1 2 x" with a count of 3 writes
        // two numbers, returns 2 and leaves the third output as it was.
        double lValue = 0.0;
        if (!DaeParseNumber(lValue, p, &p))
            return i;
        outValues[i] = lValue;
    }
    return pCount;
}

bool ObjReadInt(const char *pText, int &outValue, const char **outEnd)
{
    return DaeParseInt(outValue, pText, outEnd);
}

std::string ObjFirstWord(const char *pText, size_t pMaxLength)
{
    // The callback answers false on its first call, which ends the walk there; a blank text never
    // calls it and gives an empty string.
    std::string lWord;
    ObjForEachWord(pText, [&](std::string_view pWord) {
        lWord.assign(pWord.substr(0, pMaxLength));
        return false;
    });
    return lWord;
}

namespace {

// One index piece: digits with an optional sign, read as a checked 32-bit integer.
void ObjReadIndexPiece(std::string_view pPiece, int &outValue, bool &outValid)
{
    int64_t lValue = 0;
    size_t i = 0;
    bool lNegative = false;
    if (i < pPiece.size() && (pPiece[i] == '-' || pPiece[i] == '+'))
        lNegative = pPiece[i++] == '-';
    const size_t lFirstDigit = i;
    for (; i < pPiece.size() && pPiece[i] >= '0' && pPiece[i] <= '9'; ++i) {
        lValue = lValue * 10 + (pPiece[i] - '0');
        // Tested at each digit, so that a long run cannot overflow the 64-bit value. The bound is
        // one above INT32_MAX to let "-2147483648" through; "2147483648" passes here too and is
        // saturated by the range check after the sign is applied.
        if (lValue > int64_t(INT32_MAX) + 1) {
            outValue = lNegative ? INT32_MIN : INT32_MAX;
            outValid = false;
            return;
        }
    }
    // No digits, as in "-" or "x", reads as 0 with the flag still valid, the same as a missing
    // index. Text after the digits is ignored, so "12a" reads as 12.
    if (i == lFirstDigit) {
        outValue = 0;
        return;
    }
    if (lNegative)
        lValue = -lValue;
    if (lValue > INT32_MAX || lValue < INT32_MIN) {
        outValue = lValue > 0 ? INT32_MAX : INT32_MIN;
        outValid = false;
        return;
    }
    outValue = int(lValue);
}

} // namespace

// Pieces are counted only when they hold text, so a double slash has to be looked for beforehand:
// in "3//7" the second piece, 7, goes to the normal, while in "3/7" it goes to the texture.
bool ObjParseCorner(std::string_view pToken, ObjCorner &outCorner)
{
    outCorner = ObjCorner();
    const bool lNormalOnly = pToken.find("//") != std::string_view::npos;
    int lPiece = 0;
    size_t i = 0;
    while (i < pToken.size() && lPiece < 3) {
        while (i < pToken.size() && pToken[i] == '/')
            ++i;
        size_t j = i;
        while (j < pToken.size() && pToken[j] != '/')
            ++j;
        if (j > i) {
            const std::string_view lText = pToken.substr(i, j - i);
            if (lPiece == 0)
                ObjReadIndexPiece(lText, outCorner.mVertex, outCorner.mVertexValid);
            else if (lPiece == 1 && lNormalOnly)
                ObjReadIndexPiece(lText, outCorner.mNormal, outCorner.mNormalValid);
            else if (lPiece == 1)
                ObjReadIndexPiece(lText, outCorner.mTexture, outCorner.mTextureValid);
            else if (!lNormalOnly)
                ObjReadIndexPiece(lText, outCorner.mNormal, outCorner.mNormalValid);
            ++lPiece;
        }
        i = j;
    }
    // An index too large for 32 bits is saturated, not 0, so the answer is still true; the caller
    // has to look at mVertexValid as well.
    return outCorner.mVertex != 0;
}

} // namespace pqxsdk_2012_0
