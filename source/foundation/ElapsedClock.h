#pragma once
// A stopwatch in milliseconds over one process-wide monotonic time source, replaceable so
// that tests can let minutes pass at once.

#include <cstdint>

namespace kalvex::detail {

/// Reads the time since its last start. Invalid until started; an invalid clock reads 0.
/// Thread-safety: GUI thread only (the time source is shared by every clock).
class ElapsedClock
{
public:
    using Source = int64_t (*)();

    void Start() { m_iStart = Now(); }
    bool IsValid() const { return m_iStart != s_iInvalid; }
    /// Milliseconds since the last start.
    int64_t Elapsed() const { return IsValid() ? Now() - m_iStart : 0; }

    /// Milliseconds of the current time source (a steady clock by default).
    static int64_t Now();
    /// Installs a time source (null: the steady clock again) and returns the one it replaces.
    static Source SetSource(Source pSource);

private:
    static constexpr int64_t s_iInvalid = INT64_MIN;
    int64_t m_iStart = s_iInvalid;
};

} // namespace kalvex::detail
