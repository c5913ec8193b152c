// The text encoding of the native file: its header lines, comments, indentation, field names
// and the version read back from the first line.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxTextNumbers.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Lowers pWord alone, so pExpected must itself be lower case: "Project" matches "project", yet
// nothing would match "Project" as the expected word. Equal lengths are settled first, which keeps
// the index inside pExpected.
bool PqxTextSameWord(const std::string &pWord, const char *pExpected)
{
    if (pWord.size() != std::strlen(pExpected))
        return false;
    for (size_t i = 0; i < pWord.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(pWord[i])) != pExpected[i])
            return false;
    return true;
}

/// Reads one header line: ";", a word, major "." minor ["." revision], "project", "file".
class PqxTextHeaderLine
{
public:
    // Keeps the pointer, not a copy: the zero-terminated text must outlive this object.
    explicit PqxTextHeaderLine(const char *pLine)
        : mLine(pLine)
    {
    }

    // Starts over from the first character, so one object can try both forms in turn. "; PQX 7.4.0
    // project file" passes with the revision; without it, Word() would meet ".0" where "project"
    // is expected and fail.
    bool Parse(bool pWithRevision)
    {
        mAt = 0;
        if (mLine[mAt] != ';')
            return false;
        ++mAt;
        mWord = Word();
        if (mWord.empty() || !Number(mMajor) || !Point() || !Number(mMinor))
            return false;
        mRevision = 0;
        if (pWithRevision && (!Point() || !Number(mRevision)))
            return false;
        // The && fixes the order of the two Word() calls, each of which moves mAt on. Whatever
        // follows "file" is ignored.
        return PqxTextSameWord(Word(), "project") && PqxTextSameWord(Word(), "file");
    }

    std::string mWord;
    int64_t mMajor = 0;
    int64_t mMinor = 0;
    int64_t mRevision = 0;

private:
    void SkipBlanks()
    {
        while (mLine[mAt] == ' ' || mLine[mAt] == '\t')
            ++mAt;
    }
    std::string Word()
    {
        SkipBlanks();
        const size_t lStart = mAt;
        // The test for the terminator comes first, so a line that ends early gives an empty word
        // instead of a read past its end.
        while (mLine[mAt] && !std::isspace(static_cast<unsigned char>(mLine[mAt])))
            ++mAt;
        return std::string(mLine + lStart, mAt - lStart);
    }
    /// A decimal number of at most 18 digits, after blanks.
    bool Number(int64_t &outValue)
    {
        SkipBlanks();
        outValue = 0;
        size_t lDigits = 0;
        while (std::isdigit(static_cast<unsigned char>(mLine[mAt]))) {
            // Eighteen nines are still below the int64_t maximum of about 9.2e18, so the sum below
            // cannot overflow.
            if (++lDigits > 18)
                return false;
            outValue = outValue * 10 + (mLine[mAt++] - '0');
        }
        return lDigits > 0;
    }
    bool Point()
    {
        if (mLine[mAt] != '.')
            return false;
        ++mAt;
        return true;
    }

    const char *mLine;
    size_t mAt = 0;
};

} // namespace

// WriteComment puts the ";" in front, which makes the first line one that ParseAsciiHeader
// accepts. It also does nothing once an error is set, so the single test at the end covers all the
// lines; the last, empty one comes out as a blank line.
bool KPqxFile::WriteAsciiHeader()
{
    int lMajor = 0;
    int lMinor = 0;
    int lRevision = 0;
    KPqxSplitFileVersion(mPrivate->mFileVersion, lMajor, lMinor, lRevision);
    const std::string lFirst = " PQX " + KPqxIntegerText(lMajor) + "." + KPqxIntegerText(lMinor) + "." +
                               KPqxIntegerText(lRevision) + " project file";
    WriteComment(lFirst.c_str());
    WriteComment(" Written by the Kalvex interchange SDK.");
    WriteComment(" Copyright (C) 2026 The Kalvex authors. All rights reserved.");
    WriteComment((" " + std::string(52, '-')).c_str());
    WriteComment("");
    return mPrivate->mError.GetLastErrorID() == -1;
}

void KPqxFile::WriteIndent()
{
    if (mPrivate->mBinary || mPrivate->mTextDepth <= 0)
        return;
    PutText(std::string(size_t(mPrivate->mTextDepth) * 4, ' '));
}

// Supplies whichever quote is missing: ab" and "ab both become "ab". An unquoted name gets quotes
// only if it holds a separator or blank, as in a b; an empty or null name stays empty.
KString KPqxFile::QuoteFieldName(const char *pName)
{
    const std::string lName = pName ? pName : "";
    if (lName.empty())
        return KString();
    if (lName.front() != '"') {
        if (lName.back() == '"')
            return ("\"" + lName).c_str();
        if (lName.find_first_of("@:;, \t\n\r") != std::string::npos)
            return ("\"" + lName + "\"").c_str();
        return lName.c_str();
    }
    if (lName.back() != '"')
        return (lName + "\"").c_str();
    return lName.c_str();
}

void KPqxFile::WriteTextFieldBegin(const char *pName)
{
    KPqxFilePrivate &p = *mPrivate;
    WriteIndent();
    PutText(std::string(QuoteFieldName(pName).BufferConst()) + ": ");
    // Wrapped lines are indented by the square of the depth plus four, 5 at depth 1 and 13 at
    // depth 3, unlike the four per level of WriteIndent. The line length starts from this value
    // too, so the name just written does not count.
    p.mContinuationIndent = p.mTextDepth * p.mTextDepth + 4;
    p.mLineLength = p.mContinuationIndent;
}

bool KPqxFile::ParseAsciiHeader(const char *pLine, int &outVersion)
{
    if (!pLine)
        return false;
    PqxTextHeaderLine lLine(pLine);
    // The longer form goes first, because whether it matched also decides below if the older table
    // applies. outVersion is set on success alone.
    const bool lWithRevision = lLine.Parse(true);
    if (!lWithRevision && !lLine.Parse(false))
        return false;
    // An exact, case-sensitive match. "Cinetrex 2.7" gives 2001 from the table, where the formula
    // below would give 2700; a pair missing from the table falls through to that formula.
    if (!lWithRevision && lLine.mWord == "Cinetrex") {
        // The older numbering of the first releases.
        struct Old
        {
            int64_t mMajor, mMinor;
            int mVersion;
        };
        static const Old s_aPqxOldVersions[] = {{1, 5, 1000}, {2, 7, 2001}, {3, 0, 3000},
                                                {4, 0, 4000}, {4, 1, 4001}, {4, 5, 4050}};
        for (const Old &lOld : s_aPqxOldVersions) {
            if (lOld.mMajor == lLine.mMajor && lOld.mMinor == lLine.mMinor) {
                outVersion = lOld.mVersion;
                return true;
            }
        }
    }
    // 7.5.12 becomes 7 * 1000 + 5 * 100 + 12 = 7512. The remainders keep the minor to one digit
    // and the revision to two, and bound the sum well inside int64_t before the range test. 0.0.0
    // gives 0 and is refused.
    const int64_t lVersion = (lLine.mMajor % 4294966) * 1000 + (lLine.mMinor % 10) * 100 + lLine.mRevision % 100;
    if (lVersion <= 0 || lVersion > INT32_MAX)
        return false;
    outVersion = int(lVersion);
    return true;
}

bool KPqxFile::ReadAsciiHeader()
{
    KPqxStream *lStream = mPrivate->mCurrentStream;
    if (!lStream)
        return false;
    const int64_t lStart = lStream->Tell();
    char lLine[65] = {};
    const bool lRead = lStream->ReadString(lLine, sizeof lLine) != nullptr;
    // The read is a trial: its error is dropped and the position restored before any result is
    // judged, so a refused header leaves the stream where it was and mFileVersion unchanged.
    lStream->ClearError();
    lStream->SetPosition(lStart);
    int lVersion = 0;
    if (!lRead || !ParseAsciiHeader(lLine, lVersion))
        return false;
    mPrivate->mFileVersion = lVersion;
    return true;
}

} // namespace pqxsdk_2012_0
