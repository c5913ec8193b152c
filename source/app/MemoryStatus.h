#pragma once
// The system's memory status as the log reports it.
// Thread-safety: any thread.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

struct MemoryStatus
{
    uint64_t m_iTotalPhysical = 0;
    uint64_t m_iAvailablePhysical = 0;
    uint64_t m_iTotalVirtual = 0;
    uint64_t m_iAvailableVirtual = 0;
    int m_iLoad = 0; ///< percent of physical memory in use
};

/// Reads "/proc/meminfo" (the swap as virtual memory); zeros when it cannot be read.
MemoryStatus ReadMemoryStatus();
/// A byte count as the log shows it: "<n> MB", or "<n.n> GB" from 1 GB on.
QString FormatMemorySize(uint64_t iBytes);
/// With bShort the line "Memory: <available>/<total>, <load>%"; otherwise a block headed
/// "=============== MEMORY STATUS (free/total) ===============" with the physical and
/// virtual lines. Logged through the kernel.
void LogMemoryStatus(bool bShort);

} // namespace kalvex::detail
