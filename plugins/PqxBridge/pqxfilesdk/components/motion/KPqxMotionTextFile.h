#pragma once
/// \file KPqxMotionTextFile.h
/// The line reader and printer the text motion formats derive from. It owns one C file, reads it
/// line by line into a buffer that grows for long lines, passes over blank and comment lines, and
/// offers a cursor over the current line with readers for keywords, words and numbers. Numbers
/// are read and printed in the "C" numeric locale whatever the process locale is, so files stay
/// readable between users. Messages (debug, warning, error) go to sinks the owner may set; none
/// is set by default.

#include "core/string/KString.h"

#include <cstdarg>
#include <cstdio>

namespace pqxsdk_2012_0 {

/// One entry of a keyword table; a table ends with an entry whose keyword is "". The index of an
/// entry is its code.
struct KPqxMotionKeyword
{
    const char *mKeyword;
    int mCount;
};

class KPqxMotionTextFile
{
public:
    using MessageSink = void (*)(const char *pMessage);

    static constexpr int cInitialCapacity = 10240;
    static constexpr int cCapacityStep = 10239;
    static constexpr int cWordBufferSize = 1024;
    static constexpr int cMessageBufferSize = 1024;

    /// The strings are kept, not copied: they must outlive the file. The terminators of words
    /// are the separators.
    KPqxMotionTextFile(const char *pFormatName, const char *pSeparators, const char *pCommentCharacters,
                       bool pCaseSensitive, bool pMessagesOn);
    KPqxMotionTextFile(const KPqxMotionTextFile &) = delete;
    KPqxMotionTextFile &operator=(const KPqxMotionTextFile &) = delete;
    virtual ~KPqxMotionTextFile();

    /// Opens with the C mode ("r", "w"); for reading the first meaningful line becomes current.
    bool Open(const char *pPath, const char *pMode);
    /// True when a file was open and closed without error.
    bool Close();
    /// Back to the first meaningful line; false when the seek fails or there is none.
    bool Rewind();
    /// The next meaningful line becomes current; false at the end, with an empty line.
    bool NextLine();
    /// The first position at or after the given one that holds no separator.
    const char *SkipSeparators(const char *pPosition) const;

    /// The code of the first entry that prefixes the text at the cursor (letter case ignored);
    /// -1 for none. The cursor stays.
    int PeekKeyword(const KPqxMotionKeyword *pTable) const;
    /// As `PeekKeyword`; a match moves the cursor past the keyword and the separators after it
    /// and counts for its entry.
    int MatchKeyword(KPqxMotionKeyword *pTable);
    static void ResetKeywordCounts(KPqxMotionKeyword *pTable);

    /// The character at the cursor; false at the line's end. `ReadChar` moves past it.
    bool PeekChar(char &outChar) const;
    bool ReadChar(char &outChar);
    /// Up to a terminator, the line's end or size - 1 characters; a longer word is cut and its
    /// rest stays at the cursor. False at the line's end.
    bool ReadWord(char *outBuffer, int pSize);
    bool ReadWord(KString &outWord);
    /// A decimal integer; false for none and for one outside the int range.
    bool ReadInt(int &outValue);
    /// A line rest of exactly "inf" or "-inf" gives plus or minus HUGE_VAL, unscaled; otherwise
    /// a number times the scale.
    bool ReadDouble(double &outValue, double pScale);
    /// Whether the text at the cursor begins with a number; the cursor stays.
    bool AtNumber() const;
    /// Two bounds, each "inf"/"-inf" in any case (HUGE_VAL, unscaled) or a number times the scale.
    bool ReadRange(double outRange[2], double pScale);
    /// Three numbers, each times the scale; false unless all three are read.
    bool ReadVec3(double outValues[3], double pScale);
    /// The previous separators.
    const char *SetSeparators(const char *pSeparators);

    /// Two blanks per indent level, then the formatted text; the count of characters of the
    /// formatted text (blanks aside), negative when the output failed.
    int Print(int pIndent, const char *pFormat, ...) __attribute__((format(printf, 3, 4)));
    /// Writes buffered output out; false when any output of the file failed so far.
    bool Flush();

    /// With messages on and a sink set, the text goes to the sink after "<format> read debug
    /// (line n): " (warning, error alike). Debug and Warning answer false, Error true.
    bool Debug(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
    bool Warning(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
    bool Error(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
    void SetDebugSink(MessageSink pSink) { mDebugSink = pSink; }
    void SetWarningSink(MessageSink pSink) { mWarningSink = pSink; }
    void SetErrorSink(MessageSink pSink) { mErrorSink = pSink; }

    bool IsOpen() const { return mFile != nullptr; }
    bool IsAtEnd() const { return mAtEnd; }
    bool GetLinesSkipped() const { return mLinesSkipped; }
    int GetLineNumber() const { return mLineNumber; }
    int GetCapacity() const { return mCapacity; }
    const char *GetLine() const { return mLine; }
    const char *GetCursor() const { return mCursor; }
    bool IsCaseSensitive() const { return mCaseSensitive; }
    /// The bytes of the file after the current line; 0 when that cannot be told.
    long GetRemainingBytes() const;

protected:
    bool IsSeparator(char pChar) const { return InSet(pChar, mSeparators); }
    bool IsTerminator(char pChar) const { return InSet(pChar, mTerminators); }

private:
    static bool InSet(char pChar, const char *pSet);
    /// Reads one physical line into the buffer, growing it; false when no data was left.
    bool ReadPhysicalLine();
    void EmptyLine();
    bool Deliver(MessageSink pSink, const char *pKind, const char *pFormat, va_list pArguments);

    FILE *mFile = nullptr;
    int mLineNumber = 0;
    int mCapacity = cInitialCapacity;
    char *mLine = nullptr;
    const char *mCursor = nullptr;
    bool mMessagesOn;
    bool mCaseSensitive;
    const char *mSeparators;
    const char *mTerminators;
    const char *mCommentCharacters;
    const char *mFormatName;
    bool mAtEnd = true;
    bool mLinesSkipped = false;
    MessageSink mDebugSink = nullptr;
    MessageSink mWarningSink = nullptr;
    MessageSink mErrorSink = nullptr;
};

} // namespace pqxsdk_2012_0
