/*
 * Keeps a cursor over the current line of a text file: Open, Rewind and NextLine load a line into
 * the growing buffer, and the Peek and Read methods work from the cursor. ReadPhysicalLine fetches
 * raw lines, NextLine picks the meaningful ones, and EmptyLine resets the cursor so that it is
 * never null. The cursor points into the buffer, so a pointer taken from it goes stale once
 * another line is loaded. A reader that fails leaves the cursor where it was, which lets a caller
 * try another form of the same text.
 */
#include "motion/KPqxMotionTextFile.h"

#include "core/memory/KPqxMemory.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <strings.h>

namespace pqxsdk_2012_0 {

namespace {

/// The "C" numeric locale made once for the process.
locale_t CNumericLocale()
{
    static const locale_t sLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return sLocale;
}

/// Puts the calling thread in the "C" numeric locale for its lifetime.
class CNumericScope
{
public:
    // uselocale changes the calling thread alone, where setlocale would change the whole process.
    // If the locale could not be made, mPrevious stays null and the scope changes nothing.
    CNumericScope()
        : mPrevious(CNumericLocale() ? uselocale(CNumericLocale()) : static_cast<locale_t>(nullptr))
    {
    }
    ~CNumericScope()
    {
        if (mPrevious)
            uselocale(mPrevious);
    }
    CNumericScope(const CNumericScope &) = delete;
    CNumericScope &operator=(const CNumericScope &) = delete;

private:
    locale_t mPrevious;
};

/// The number at the text in the "C" locale; null when there is none.
const char *ParseNumber(const char *pText, double &outValue)
{
    CNumericScope lScope;
    char *lEnd = nullptr;
    // Under a locale with a decimal comma strtod would stop in "1.5" at the point and give 1. It
    // reports "no number" by leaving the end at the start, which a real zero does not.
    const double lValue = std::strtod(pText, &lEnd);
    if (lEnd == pText)
        return nullptr;
    outValue = lValue;
    return lEnd;
}

/// How many characters of "inf" or "-inf" (any case) begin the text, with its sign; 0 for none.
int InfinityPrefix(const char *pText, double &outValue)
{
    if (strncasecmp(pText, "-inf", 4) == 0) {
        outValue = -HUGE_VAL;
        return 4;
    }
    if (strncasecmp(pText, "inf", 3) == 0) {
        outValue = HUGE_VAL;
        return 3;
    }
    return 0;
}

} // namespace

// mTerminators is set from mSeparators, which must therefore stay declared before it. A later
// SetSeparators leaves the terminators alone, so words go on ending at the set given here.
KPqxMotionTextFile::KPqxMotionTextFile(const char *pFormatName, const char *pSeparators,
                                       const char *pCommentCharacters, bool pCaseSensitive, bool pMessagesOn)
    : mMessagesOn(pMessagesOn)
    , mCaseSensitive(pCaseSensitive)
    , mSeparators(pSeparators ? pSeparators : "")
    , mTerminators(mSeparators)
    , mCommentCharacters(pCommentCharacters ? pCommentCharacters : "")
    , mFormatName(pFormatName ? pFormatName : "")
{
    mLine = static_cast<char *>(KPqxMemAlloc(size_t(mCapacity)));
    // Without a buffer ReadPhysicalLine refuses to read, and the cursor rests on the static
    // character of EmptyLine.
    if (!mLine)
        mCapacity = 0;
    EmptyLine();
}

KPqxMotionTextFile::~KPqxMotionTextFile()
{
    // Close writes into the line buffer through EmptyLine, so it has to run before the buffer is
    // freed.
    Close();
    KPqxMemFree(mLine);
}

bool KPqxMotionTextFile::InSet(char pChar, const char *pSet)
{
    // The terminating zero belongs to no set; this is what stops SkipSeparators at the end of a
    // line.
    if (pChar == '\0')
        return false;
    for (const char *p = pSet; *p; ++p)
        if (pChar == char(std::tolower(static_cast<unsigned char>(*p))))
            return true;
    return false;
}

void KPqxMotionTextFile::EmptyLine()
{
    static char sEmpty[1] = {'\0'};
    if (mLine)
        mLine[0] = '\0';
    mCursor = mLine ? mLine : sEmpty;
}

bool KPqxMotionTextFile::Open(const char *pPath, const char *pMode)
{
    if (mFile)
        Close();
    mLineNumber = 0;
    mFile = pPath && pMode ? std::fopen(pPath, pMode) : nullptr;
    if (!mFile) {
        mAtEnd = true;
        return false;
    }
    mAtEnd = false;
    // A file opened only for writing has no line to find; reading it would mark it failed.
    const bool lReads = std::strchr(pMode, 'r') || std::strchr(pMode, '+');
    if (!lReads) {
        mAtEnd = true;
        EmptyLine();
    } else if (std::fseek(mFile, 0, SEEK_SET) == 0) {
        // The result is dropped on purpose of the interface: a file with no meaningful line still
        // opens, and IsAtEnd then answers true.
        NextLine();
    }
    return true;
}

bool KPqxMotionTextFile::Close()
{
    bool lClosed = false;
    // fclose ends the stream even when it reports a failure, so the pointer is dropped either way.
    // For a written file this result can be the first sign that buffered output was lost.
    if (mFile)
        lClosed = std::fclose(mFile) == 0;
    mFile = nullptr;
    mAtEnd = true;
    mLineNumber = 0;
    EmptyLine();
    return lClosed;
}

bool KPqxMotionTextFile::Rewind()
{
    if (!mFile || std::fseek(mFile, 0, SEEK_SET) != 0)
        return false;
    mLineNumber = 0;
    mAtEnd = false;
    return NextLine();
}

bool KPqxMotionTextFile::ReadPhysicalLine()
{
    if (!mFile || !mLine)
        return false;
    int lPosition = 0;
    for (;;) {
        if (!std::fgets(mLine + lPosition, mCapacity - lPosition, mFile))
            // A continuation that finds nothing keeps the line that exactly filled the buffer.
            return lPosition > 0;
        const size_t lLength = size_t(lPosition) + std::strlen(mLine + lPosition);
        // A full buffer without a final newline means that fgets cut the line; anything else is a
        // complete line or the end of the file.
        if (lLength + 1 != size_t(mCapacity) || mLine[lLength - 1] == '\n')
            return true;
        if (mCapacity > INT_MAX - cCapacityStep)
            return true; // the rest of an endless line comes as the next line
        // The result goes into its own pointer because a failed reallocation leaves the old block
        // valid. The part read so far is then returned, and the rest comes as the next line.
        char *lGrown = static_cast<char *>(KPqxMemRealloc(mLine, size_t(mCapacity) + cCapacityStep));
        if (!lGrown)
            return true;
        mLine = lGrown;
        // Reading resumes on the terminating zero, so the pieces join without a gap: growing from
        // 10240 to 20479 bytes continues at index 10239 with room for 10240 more, the new zero
        // included.
        lPosition = mCapacity - 1;
        mCapacity += cCapacityStep;
    }
}

bool KPqxMotionTextFile::NextLine()
{
    mLinesSkipped = false;
    for (bool lFirst = true;; lFirst = false) {
        if (!ReadPhysicalLine()) {
            mAtEnd = true;
            EmptyLine();
            return false;
        }
        if (!lFirst)
            mLinesSkipped = true;
        mLine[mCapacity - 1] = '\0';
        ++mLineNumber;
        mCursor = mLine;
        for (char *p = mLine; *p; ++p) {
            // Comment characters count only ahead of the first meaningful character; one further
            // along stays part of the text.
            if (InSet(*p, mCommentCharacters))
                break;
            // A blank line is passed over only when '\n' is among the separators; otherwise it
            // becomes current with empty text.
            if (!IsSeparator(*p)) {
                const size_t lLength = std::strlen(p);
                if (p[lLength - 1] == '\n')
                    p[lLength - 1] = '\0';
                mCursor = p;
                return true;
            }
        }
    }
}

const char *KPqxMotionTextFile::SkipSeparators(const char *pPosition) const
{
    while (IsSeparator(*pPosition))
        ++pPosition;
    return pPosition;
}

// The first matching entry wins and no word boundary is required. With "END" listed ahead of
// "ENDSITE" the latter is never found, so a longer keyword must precede one that begins it.
int KPqxMotionTextFile::PeekKeyword(const KPqxMotionKeyword *pTable) const
{
    for (int i = 0; pTable && pTable[i].mKeyword && pTable[i].mKeyword[0]; ++i) {
        const size_t lLength = std::strlen(pTable[i].mKeyword);
        if (strncasecmp(mCursor, pTable[i].mKeyword, lLength) == 0)
            return i;
    }
    return -1;
}

int KPqxMotionTextFile::MatchKeyword(KPqxMotionKeyword *pTable)
{
    const int lCode = PeekKeyword(pTable);
    if (lCode >= 0) {
        mCursor = SkipSeparators(mCursor + std::strlen(pTable[lCode].mKeyword));
        ++pTable[lCode].mCount;
    }
    return lCode;
}

void KPqxMotionTextFile::ResetKeywordCounts(KPqxMotionKeyword *pTable)
{
    for (int i = 0; pTable && pTable[i].mKeyword && pTable[i].mKeyword[0]; ++i)
        pTable[i].mCount = 0;
}

bool KPqxMotionTextFile::PeekChar(char &outChar) const
{
    if (*mCursor == '\0')
        return false;
    outChar = *mCursor;
    return true;
}

bool KPqxMotionTextFile::ReadChar(char &outChar)
{
    if (!PeekChar(outChar))
        return false;
    ++mCursor;
    return true;
}

// With a size of 4, "abcdef" gives "abc" and leaves the cursor at "def". At a terminator the word
// is empty and the answer still true.
bool KPqxMotionTextFile::ReadWord(char *outBuffer, int pSize)
{
    if (*mCursor == '\0' || !outBuffer || pSize <= 0)
        return false;
    int lLength = 0;
    while (lLength < pSize - 1 && mCursor[lLength] && !IsTerminator(mCursor[lLength])) {
        outBuffer[lLength] = mCursor[lLength];
        ++lLength;
    }
    outBuffer[lLength] = '\0';
    mCursor = SkipSeparators(mCursor + lLength);
    return true;
}

bool KPqxMotionTextFile::ReadWord(KString &outWord)
{
    char lBuffer[cWordBufferSize];
    if (!ReadWord(lBuffer, cWordBufferSize))
        return false;
    outWord = lBuffer;
    return true;
}

bool KPqxMotionTextFile::ReadInt(int &outValue)
{
    CNumericScope lScope;
    char *lEnd = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older ERANGE would reject a good
    // number. "12.5" reads as 12 and leaves ".5" at the cursor.
    errno = 0;
    const long long lValue = std::strtoll(mCursor, &lEnd, 10);
    if (lEnd == mCursor || errno == ERANGE || lValue < INT_MIN || lValue > INT_MAX)
        return false;
    outValue = int(lValue);
    mCursor = SkipSeparators(lEnd);
    return true;
}

bool KPqxMotionTextFile::ReadDouble(double &outValue, double pScale)
{
    // The whole rest of the line is compared, so "inf 3" does not match here; strtod then reads
    // the infinity, and the scale is applied to it.
    const bool lMinus = mCaseSensitive ? std::strcmp(mCursor, "-inf") == 0 : strcasecmp(mCursor, "-inf") == 0;
    const bool lPlus = mCaseSensitive ? std::strcmp(mCursor, "inf") == 0 : strcasecmp(mCursor, "inf") == 0;
    if (lMinus || lPlus) {
        outValue = lMinus ? -HUGE_VAL : HUGE_VAL;
        mCursor += std::strlen(mCursor);
        return true;
    }
    double lValue = 0.0;
    const char *lEnd = ParseNumber(mCursor, lValue);
    if (!lEnd)
        return false;
    outValue = lValue * pScale;
    mCursor = SkipSeparators(lEnd);
    return true;
}

// strtod decides, so text beginning with "inf" or "nan" counts as a number too.
bool KPqxMotionTextFile::AtNumber() const
{
    double lValue = 0.0;
    return mCursor && ParseNumber(mCursor, lValue) != nullptr;
}

// Works on a local position and local bounds, so the output and the cursor change only once both
// bounds are read. With a scale of 0.5, "-inf 90" gives -HUGE_VAL and 45.
bool KPqxMotionTextFile::ReadRange(double outRange[2], double pScale)
{
    const char *lPosition = mCursor;
    double lBounds[2];
    for (double &lBound : lBounds) {
        if (const int lLength = InfinityPrefix(lPosition, lBound)) {
            lPosition += lLength;
        } else {
            const char *lEnd = ParseNumber(lPosition, lBound);
            if (!lEnd)
                return false;
            lBound *= pScale;
            lPosition = lEnd;
        }
        lPosition = SkipSeparators(lPosition);
    }
    outRange[0] = lBounds[0];
    outRange[1] = lBounds[1];
    mCursor = lPosition;
    return true;
}

bool KPqxMotionTextFile::ReadVec3(double outValues[3], double pScale)
{
    const char *lPosition = mCursor;
    double lValues[3];
    for (double &lValue : lValues) {
        // Blanks between the numbers, as a blank of a scanf format matches them.
        while (std::isspace(static_cast<unsigned char>(*lPosition)))
            ++lPosition;
        // Only white space may stand between the numbers, whatever the separators are: "1,2,3"
        // fails at the first comma. Nothing has been stored by then.
        if (!(lPosition = ParseNumber(lPosition, lValue)))
            return false;
    }
    for (int i = 0; i < 3; ++i)
        outValues[i] = lValues[i] * pScale;
    mCursor = SkipSeparators(lPosition);
    return true;
}

const char *KPqxMotionTextFile::SetSeparators(const char *pSeparators)
{
    const char *lPrevious = mSeparators;
    mSeparators = pSeparators ? pSeparators : "";
    return lPrevious;
}

long KPqxMotionTextFile::GetRemainingBytes() const
{
    if (!mFile)
        return 0;
    const long lHere = std::ftell(mFile);
    if (lHere < 0 || std::fseek(mFile, 0, SEEK_END) != 0)
        return 0;
    const long lEnd = std::ftell(mFile);
    // Going back to the saved position lets the next NextLine continue as if nothing had been
    // measured.
    std::fseek(mFile, lHere, SEEK_SET);
    return lEnd > lHere ? lEnd - lHere : 0;
}

int KPqxMotionTextFile::Print(int pIndent, const char *pFormat, ...)
{
    if (!mFile)
        return -1;
    for (int i = 0; i < pIndent; ++i)
        if (std::fputs("  ", mFile) < 0)
            return -1;
    CNumericScope lScope;
    va_list lArguments;
    va_start(lArguments, pFormat);
    const int lCount = std::vfprintf(mFile, pFormat, lArguments);
    va_end(lArguments);
    return lCount;
}

bool KPqxMotionTextFile::Flush()
{
    // The stream's error mark stays set, so a Print that failed earlier shows up here even if this
    // flush succeeds.
    return mFile && std::fflush(mFile) == 0 && !std::ferror(mFile);
}

bool KPqxMotionTextFile::Deliver(MessageSink pSink, const char *pKind, const char *pFormat, va_list pArguments)
{
    if (!mMessagesOn || !pSink)
        return false;
    char lMessage[cMessageBufferSize];
    const int lPrefix = std::snprintf(lMessage, sizeof lMessage, "%s read %s (line %d): ", mFormatName, pKind,
                                      mLineNumber);
    // The text is cut to the room left after the prefix; a prefix that fills the buffer by itself
    // is delivered alone.
    if (lPrefix >= 0 && size_t(lPrefix) < sizeof lMessage) {
        CNumericScope lScope;
        std::vsnprintf(lMessage + lPrefix, sizeof lMessage - size_t(lPrefix), pFormat, pArguments);
    }
    pSink(lMessage);
    return true;
}

bool KPqxMotionTextFile::Debug(const char *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    Deliver(mDebugSink, "debug", pFormat, lArguments);
    va_end(lArguments);
    return false;
}

bool KPqxMotionTextFile::Warning(const char *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    Deliver(mWarningSink, "warning", pFormat, lArguments);
    va_end(lArguments);
    return false;
}

bool KPqxMotionTextFile::Error(const char *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    Deliver(mErrorSink, "error", pFormat, lArguments);
    va_end(lArguments);
    return true;
}

} // namespace pqxsdk_2012_0
