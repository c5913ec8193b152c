// Decimal text of 64-bit integers in per-thread slots. Each thread owns its slots, so two threads
// formatting into the same slot number never share a buffer.
#include "vx/IntegerText.h"

#include <cassert>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace vx {
namespace {

thread_local char t_aIntegerTextSlots[IntegerTextSlotCount][IntegerTextSlotSize];
// Answered for a slot number out of range; set to empty on each such call.
thread_local char t_aNoIntegerText[1];

char *IntegerTextSlot(int iSlot)
{
    assert(iSlot >= 0 && iSlot < IntegerTextSlotCount && "integer text slot out of range");
    if (iSlot < 0 || iSlot >= IntegerTextSlotCount)
    {
        t_aNoIntegerText[0] = 0;
        return nullptr;
    }
    char *pSlot = t_aIntegerTextSlots[iSlot];
    pSlot[IntegerTextSlotSize - 1] = 0;
    return pSlot;
}

} // namespace

char *FormatInt64(int64_t iValue, int iSlot)
{
    char *pSlot = IntegerTextSlot(iSlot);
    if (pSlot)
        std::snprintf(pSlot, IntegerTextSlotSize, "%" PRId64, iValue);
    return pSlot ? pSlot : t_aNoIntegerText;
}

char *FormatUInt64(uint64_t iValue, int iSlot)
{
    char *pSlot = IntegerTextSlot(iSlot);
    if (pSlot)
        std::snprintf(pSlot, IntegerTextSlotSize, "%" PRIu64, iValue);
    return pSlot ? pSlot : t_aNoIntegerText;
}

// strtoll and strtoull read what "%" SCNd64 and "%" SCNu64 read, and saturate where scanning
// would overflow.
int64_t ParseInt64(const char *pText)
{
    return int64_t(std::strtoll(pText, nullptr, 10));
}

uint64_t ParseUInt64(const char *pText)
{
    return uint64_t(std::strtoull(pText, nullptr, 10));
}

} // namespace vx
