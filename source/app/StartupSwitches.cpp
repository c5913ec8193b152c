/*
 * Keeps one process-wide set of start-up switches, value-initialised until first set; references
 * from CurrentStartupSwitches() also show later replacements.
 */
#include "app/StartupSwitches.h"

namespace kalvex::detail {

namespace {
constinit StartupSwitches s_cSwitches{};
} // namespace

void SetStartupSwitches(const StartupSwitches &cSwitches)
{
    s_cSwitches = cSwitches;
}

const StartupSwitches &CurrentStartupSwitches()
{
    return s_cSwitches;
}

bool IsScriptPlaybackOrRecording()
{
    return s_cSwitches.m_bBenchmark || s_cSwitches.m_bSaveBenchmark || s_cSwitches.m_bSaveTest;
}

} // namespace kalvex::detail
