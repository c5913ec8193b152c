#pragma once
/// \file DxfPairs.h
/// The text layer of the DXF reader: (group code, value) pairs of an ASCII DXF file held in
/// memory, with positions to come back to, and the locale-free reading of a value as a number.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pqxsdk_2012_0 {

/// Values are cut to fit a buffer of this size with its terminating zero.
constexpr size_t cDxfValueBufferSize = 1240;
/// Group codes outside this range are not group codes.
constexpr int cDxfLargestGroupCode = 1071;

/// Where a pair starts, and the number of its line, so that the cursor can go back to it.
struct DxfPosition
{
    size_t mOffset = 0;
    int64_t mLine = 1;
};

/// Walks the pairs of a text held in memory; the text must end with a zero byte (as a
/// std::string's does), which the number readers stop at.
class DxfPairCursor
{
public:
    enum class EStep
    {
        ePair,
        eEnd,
        eInvalidCode
    };

    DxfPairCursor(const char *pText, size_t pSize);

    /// The next pair: a line holding only an integer group code in range, then its value line.
    /// The value is the value line's first blank-separated word, cut to the buffer size.
    /// At the end of the text (also after a code line without its value line): eEnd. A code
    /// line that is no group code: eInvalidCode, the line number of that line kept.
    EStep Next();
    /// The position before the pair read last, and after it.
    DxfPosition GetPairStart() const { return mPairStart; }
    DxfPosition GetPosition() const { return mPosition; }
    void Seek(const DxfPosition &pPosition) { mPosition = pPosition; }
    /// Goes back before the pair read last, so that the next step reads it again.
    void PutBack() { mPosition = mPairStart; }

    int GetCode() const { return mCode; }
    std::string_view GetValue() const { return mValue; }
    bool IsRecord(std::string_view pKind) const { return mCode == 0 && mValue == pKind; }
    /// The line of the last code read (from 1).
    int64_t GetCodeLine() const { return mPairStart.mLine; }

    /// The value as a number; 0 when it cannot be read (also when it overflows a double).
    double GetDouble() const;
    /// The value as a 32-bit integer; 0 when it cannot be read or does not fit.
    int GetInt() const;

private:
    /// The physical line at the position, without its line feed; false at the end of the text.
    bool TakeLine(std::string_view &outLine);

    const char *mText;
    size_t mSize;
    DxfPosition mPosition;
    DxfPosition mPairStart;
    int mCode = 0;
    std::string_view mValue;
};

} // namespace pqxsdk_2012_0
