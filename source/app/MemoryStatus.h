#pragma once
// The memory status of the system as the log reports it, and the formatting of byte counts.
// The status comes from a replaceable source, so that what the log says can be tested
// against known figures. Thread-safety: any thread; replace the source only while nothing
// else reads it.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

struct MemoryStatus
{
    uint64_t m_iTotalPhysical = 0;
    uint64_t m_iAvailablePhysical = 0;
    uint64_t m_iTotalVirtual = 0;     ///< the address space the process may use
    uint64_t m_iAvailableVirtual = 0; ///< of it, what the process has not mapped yet
    uint64_t m_iTotalPageFile = 0;    ///< swap
    uint64_t m_iAvailablePageFile = 0;
    int m_iLoad = 0;                  ///< percent of physical memory in use
};

using MemoryStatusSource = MemoryStatus (*)();

/// The status of this machine: "/proc/meminfo" (MemTotal, MemAvailable, SwapTotal,
/// SwapFree), the address-space limit (`RLIMIT_AS`, else the whole user address space) less
/// the process's "VmSize" from "/proc/self/status"; load = 100 × (1 − available / total).
/// Figures that cannot be read stay 0.
MemoryStatus ReadSystemMemoryStatus();
/// The status from the installed source (the system's unless replaced).
MemoryStatus ReadMemoryStatus();
/// Installs a source (null: the system's again) and returns the previous one.
MemoryStatusSource SetMemoryStatusSource(MemoryStatusSource pSource);

/// "<n> bytes" below 512, else KB, MB or GB from half a unit on, with two significant
/// digits: 512 → "0.5 KB", 3 MiB → "3 MB", 150 MiB → "1.5e+02 MB".
QString FormatMemorySize(long long iBytes);

} // namespace kalvex::detail
