#pragma once
// A line buffer for the crash handler: texts and numbers formatted by hand into a fixed array,
// since a signal handler may call no formatting function of the C or C++ library. Anything
// past the array's end is dropped.
// Thread-safety: one object per thread; async-signal-safe.

#include <cstddef>
#include <cstdint>

namespace kalvex::detail {

class CrashText
{
public:
    static constexpr std::size_t s_iCapacity = 512;

    void Append(const char *pText);
    void AppendDecimal(int64_t iValue);
    /// "0x" and sixteen lower-case hexadecimal digits.
    void AppendHex(uint64_t iValue);
    /// "YYYY-MM-DD hh:mm:ss UTC" of seconds since the Unix epoch.
    void AppendUtcTime(int64_t iSeconds);

    const char *Data() const { return m_aText; }
    std::size_t Size() const { return m_iSize; }
    void Clear() { m_iSize = 0; }

private:
    void AppendCharacter(char c);
    void AppendDigits(uint64_t iValue, int iMinimumDigits);

    char m_aText[s_iCapacity] = {};
    std::size_t m_iSize = 0;
};

} // namespace kalvex::detail
