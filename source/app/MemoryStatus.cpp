/*
 * Reads the memory state of the system and of this process from /proc and the address space limit,
 * and writes it to the log as readable sizes. The log method goes through a replaceable source, so
 * a substitute function can supply the numbers; without one the system is read anew on each call.
 */
#include "app/MemoryStatus.h"

#include "Kernel.h"
#include "foundation/KilobyteFields.h"

#include <sys/resource.h>

namespace kalvex::detail {
namespace {

// The user address space of a 64-bit Linux process (47 bits), the limit when none is set.
constexpr uint64_t s_iUserAddressSpace = uint64_t(1) << 47;

constinit MemoryStatusSource s_pMemoryStatusSource = nullptr;

} // namespace

MemoryStatus ReadSystemMemoryStatus()
{
    MemoryStatus cStatus;
    const char *const aMemoryKeys[] = {"MemTotal", "MemAvailable", "SwapTotal", "SwapFree"};
    // Starts at zero, so a field that is not filled in counts as no memory.
    uint64_t aMemory[4] = {};
    ReadKilobyteFields(QStringLiteral("/proc/meminfo"), aMemoryKeys, aMemory, 4);
    cStatus.m_iTotalPhysical = aMemory[0];
    // Available memory is held to the total. A larger value would make the unsigned load
    // calculation below wrap around.
    cStatus.m_iAvailablePhysical = aMemory[1] < aMemory[0] ? aMemory[1] : aMemory[0];
    cStatus.m_iTotalPageFile = aMemory[2];
    cStatus.m_iAvailablePageFile = aMemory[3] < aMemory[2] ? aMemory[3] : aMemory[2];

    struct rlimit cLimit {};
    cStatus.m_iTotalVirtual = s_iUserAddressSpace;
    // The soft limit counts only when it is set and lies below the address space; otherwise the
    // 47-bit size stands.
    if (getrlimit(RLIMIT_AS, &cLimit) == 0 && cLimit.rlim_cur != RLIM_INFINITY && cLimit.rlim_cur < s_iUserAddressSpace)
        cStatus.m_iTotalVirtual = cLimit.rlim_cur;
    const char *const aProcessKeys[] = {"VmSize"};
    uint64_t iMapped = 0;
    ReadKilobyteFields(QStringLiteral("/proc/self/status"), aProcessKeys, &iMapped, 1);
    // The subtraction is unsigned, so a process that has mapped as much as the limit or more
    // reports 0 instead of a huge number.
    cStatus.m_iAvailableVirtual = iMapped < cStatus.m_iTotalVirtual ? cStatus.m_iTotalVirtual - iMapped : 0;

    // Without a known total the load is not calculated, which avoids a division by zero. With 4 of
    // 16 GiB available it is 100 - 25 = 75; the available share is rounded down, so the load is
    // rounded up.
    if (cStatus.m_iTotalPhysical > 0)
        cStatus.m_iLoad = int(100 - cStatus.m_iAvailablePhysical * 100 / cStatus.m_iTotalPhysical);
    return cStatus;
}

MemoryStatus ReadMemoryStatus()
{
    return s_pMemoryStatusSource ? s_pMemoryStatusSource() : ReadSystemMemoryStatus();
}

// Returns the source used until now, so that a caller can put it back later; null selects the
// system reading again.
MemoryStatusSource SetMemoryStatusSource(MemoryStatusSource pSource)
{
    const MemoryStatusSource pOld = s_pMemoryStatusSource;
    s_pMemoryStatusSource = pSource;
    return pOld;
}

// Each unit starts at half its size: 511 gives "511 bytes", 512 gives "0.5 KB" and 524288 gives
// "0.5 MB".
QString FormatMemorySize(long long iBytes)
{
    constexpr double s_dKiB = 1024.0;
    if (iBytes < 512)
        return QStringLiteral("%1 bytes").arg(iBytes);
    if (iBytes < 524288)
        return QStringLiteral("%1 KB").arg(double(iBytes) / s_dKiB, 0, 'g', 2);
    if (iBytes < 536870912)
        return QStringLiteral("%1 MB").arg(double(iBytes) / s_dKiB / s_dKiB, 0, 'g', 2);
    return QStringLiteral("%1 GB").arg(double(iBytes) / s_dKiB / s_dKiB / s_dKiB, 0, 'g', 2);
}

} // namespace kalvex::detail

namespace kalvex {

void Kernel::LogMemoryStatus(bool bCompact) const
{
    using detail::FormatMemorySize;
    const detail::MemoryStatus cStatus = detail::ReadMemoryStatus();
    const auto Pair = [](uint64_t iAvailable, uint64_t iTotal) {
        return QStringLiteral("%1 / %2").arg(FormatMemorySize((long long)iAvailable), FormatMemorySize((long long)iTotal));
    };
    if (bCompact)
    {
        // The first call fills %1 and %2 together, which leaves %3 for the load; the percent sign
        // after it has no digit and stays as text.
        Log(QStringLiteral("Memory: %1/%2, %3%\n")
                .arg(FormatMemorySize((long long)cStatus.m_iAvailablePhysical), FormatMemorySize((long long)cStatus.m_iTotalPhysical))
                .arg(cStatus.m_iLoad));
        return;
    }
    Log(QStringLiteral("=============== MEMORY STATUS (free/total) ===============\n"));
    Log(Pair(cStatus.m_iAvailablePhysical, cStatus.m_iTotalPhysical) + QStringLiteral(" physical memory\n"));
    Log(Pair(cStatus.m_iAvailableVirtual, cStatus.m_iTotalVirtual) + QStringLiteral(" virtual memory\n"));
    Log(Pair(cStatus.m_iAvailablePageFile, cStatus.m_iTotalPageFile) + QStringLiteral(" page file\n"));
    Log(QStringLiteral("Memory load: %1%\n").arg(cStatus.m_iLoad));
    Log(QStringLiteral("=================================================\n"));
}

} // namespace kalvex
