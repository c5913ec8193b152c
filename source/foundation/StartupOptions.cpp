#include "foundation/StartupOptions.h"

#include "foundation/MemoryAccount.h"

namespace kalvex::detail {
namespace {

StartupOptions &Options()
{
    static StartupOptions s_cOptions;
    return s_cOptions;
}

} // namespace

const StartupOptions &CurrentStartupOptions()
{
    return Options();
}

void SetStartupOptions(const StartupOptions &cOptions)
{
    // Only a changed limit is handed on, so that changing another option keeps a limit that
    // was set on the account directly.
    const bool bNewLimit = cOptions.memoryLimit != Options().memoryLimit;
    Options() = cOptions;
    if (bNewLimit)
        SetMemoryLimit(cOptions.memoryLimit);
}

} // namespace kalvex::detail
