#pragma once
/// \file ObjLines.h
/// The text layer of the OBJ and MTL readers: logical lines (a keyword and the rest of the
/// line, backslash continuation optional) read from a whole file held in memory, and the
/// locale-free number, word and face-corner parsing of a line's rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pqxsdk_2012_0 {

/// The longest keyword compared; a longer first word is an unknown keyword cut to this length
/// in messages.
constexpr size_t cObjKeywordLength = 20;

/// Walks the lines of a text held in memory. Blanks are spaces, tabs, carriage returns and the
/// other C white-space bytes but the line feed.
class ObjLineCursor
{
public:
    /// The text stays owned by the caller; a UTF-8 byte-order mark at its start is skipped.
    ObjLineCursor(const char *pText, size_t pSize, bool pJoinContinuations);

    /// The next logical line: blank lines and leading blanks skipped, the first word as the
    /// keyword, the rest of the line stripped at both ends. With continuations, a rest ending in
    /// a backslash takes the next physical line in place of the backslash (one space between).
    /// False at the end of the text.
    bool Next();
    /// Back to the first line.
    void Rewind();

    const std::string &GetKeyword() const { return mKeyword; }
    /// NUL-terminated, so that it can be parsed with the number readers.
    const std::string &GetRest() const { return mRest; }
    /// The physical line number (from 1) on which the current logical line starts.
    int64_t GetLineNumber() const { return mLineNumber; }

private:
    /// The physical line from the position, without its line feed; the position moves past it.
    std::string_view TakeLine();

    const char *mBegin;
    const char *mEnd;
    const char *mPosition;
    bool mJoin;
    int64_t mNextLine = 1;
    int64_t mLineNumber = 0;
    std::string mKeyword;
    std::string mRest;
};

/// Whether the byte separates words: a space, tab, carriage return, vertical tab or form feed.
inline bool IsObjBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

/// Up to the count of numbers from the text into the outputs, stopping at the first that
/// cannot be read (also one beyond the double range); how many were read.
int ObjReadNumbers(const char *pText, double *outValues, int pCount);
/// One integer: false for no digits and for a value beyond 32 bits (then saturated).
bool ObjReadInt(const char *pText, int &outValue, const char **outEnd = nullptr);
/// The first word of the text, at most the length given (longer words are cut).
std::string ObjFirstWord(const char *pText, size_t pMaxLength = std::string::npos);

/// The three raw indices of one face or surface corner: "v", "v/vt", "v/vt/vn" or "v//vn".
/// Missing indices are 0; an index that cannot be read as a 32-bit integer is marked invalid.
struct ObjCorner
{
    int mVertex = 0;
    int mTexture = 0;
    int mNormal = 0;
    bool mVertexValid = true;
    bool mTextureValid = true;
    bool mNormalValid = true;
};

/// Splits the token into its indices; false when its vertex index is 0 (the corner is refused).
bool ObjParseCorner(std::string_view pToken, ObjCorner &outCorner);

/// Resolves an index against the count of items read so far: 1..n gives i - 1, -n..-1 gives
/// n + i, anything else -1.
inline int ObjResolveIndex(int pIndex, size_t pCount)
{
    const int64_t lCount = int64_t(pCount);
    if (pIndex >= 1 && int64_t(pIndex) <= lCount)
        return pIndex - 1;
    if (pIndex < 0 && -int64_t(pIndex) <= lCount)
        return int(lCount + pIndex);
    return -1;
}

/// Calls the function with each blank-separated word of the text, in order; stops early when
/// it answers false.
template <typename Function>
void ObjForEachWord(std::string_view pText, Function pFunction)
{
    size_t i = 0;
    const size_t n = pText.size();
    while (i < n) {
        while (i < n && IsObjBlank(pText[i]))
            ++i;
        size_t j = i;
        while (j < n && !IsObjBlank(pText[j]))
            ++j;
        if (j > i && !pFunction(pText.substr(i, j - i)))
            return;
        i = j;
    }
}

} // namespace pqxsdk_2012_0
