/*
 * Holds the registered total and its limit in two atomics, and derives the memory still available
 * from them and the system's own figures.
 */
#include "foundation/MemoryAccount.h"

#include "foundation/KilobyteFields.h"

#include <QtCore/QString>

#include <algorithm>
#include <atomic>
#include <sys/sysinfo.h>

namespace kalvex::detail {
namespace {

constinit std::atomic<uint64_t> s_iTotal{0};
constinit std::atomic<uint64_t> s_iLimit{~uint64_t(0)};

uint64_t PhysicalMemoryAvailable()
{
    const char *const aKeys[] = {"MemAvailable"};
    // All ones marks a missing key: ReadKilobyteFields returns true even then and leaves the entry
    // alone, and the free memory from sysinfo is used instead.
    uint64_t iAvailable = ~uint64_t(0);
    if (ReadKilobyteFields(QStringLiteral("/proc/meminfo"), aKeys, &iAvailable, 1) && iAvailable != ~uint64_t(0))
        return iAvailable;
    struct sysinfo cSys {};
    if (sysinfo(&cSys) == 0)
        return uint64_t(cSys.freeram) * cSys.mem_unit;
    return 0;
}

} // namespace

bool AddMemoryBlock(int64_t iDelta)
{
    const uint64_t iLimit = s_iLimit.load(std::memory_order_relaxed);
    uint64_t iTotal = s_iTotal.load(std::memory_order_relaxed);
    for (;;)
    {
        // A negative delta works by unsigned wrapping: 100 + uint64_t(−30) = 70.
        const uint64_t iNew = iTotal + uint64_t(iDelta);
        if (iNew > iLimit)
            return false;
        // A failed exchange reloads iTotal, so the sum and the limit test are redone on the
        // current total.
        if (s_iTotal.compare_exchange_weak(iTotal, iNew, std::memory_order_relaxed))
            return true;
    }
}

uint64_t RegisteredMemoryTotal()
{
    return s_iTotal.load(std::memory_order_relaxed);
}

uint64_t MemoryLimit()
{
    return s_iLimit.load(std::memory_order_relaxed);
}

void SetMemoryLimit(uint64_t iLimit)
{
    s_iLimit.store(iLimit, std::memory_order_relaxed);
}

uint64_t AvailableMemory()
{
    const uint64_t iTotal = RegisteredMemoryTotal();
    const uint64_t iLimit = MemoryLimit();
    // Without the comparison, a limit set below the total would wrap to a huge value.
    const uint64_t iUnderLimit = iLimit > iTotal ? iLimit - iTotal : 0;
    return std::min(PhysicalMemoryAvailable(), iUnderLimit);
}

} // namespace kalvex::detail
