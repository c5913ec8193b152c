/*
 * Translates between the switches and the shared start-up options, which hold the only state, so a
 * change made through either is seen by both.
 */
#include "foundation/StartupSwitches.h"

#include "foundation/StartupOptions.h"

namespace kalvex::detail {

void SetStartupSwitches(const StartupSwitches &cSwitches)
{
    // Starting from the current options keeps the fields without a switch, and the unchanged
    // memory limit is not handed on again.
    StartupOptions cOptions = CurrentStartupOptions();
    cOptions.benchmark = cSwitches.m_bBenchmark;
    // A test recording is also a recording: setting only m_bSaveTest reads back with
    // m_bSaveBenchmark true as well.
    cOptions.recordBenchmark = cSwitches.m_bSaveBenchmark || cSwitches.m_bSaveTest;
    cOptions.testRecording = cSwitches.m_bSaveTest;
    cOptions.capture3DView = cSwitches.m_bCapture3DView;
    cOptions.softBrush = cSwitches.m_bSoftBrush;
    cOptions.mapExtraction = cSwitches.m_bMapExtraction;
    cOptions.quiet = cSwitches.m_bQuiet;
    SetStartupOptions(cOptions);
}

StartupSwitches CurrentStartupSwitches()
{
    const StartupOptions &cOptions = CurrentStartupOptions();
    StartupSwitches cSwitches;
    cSwitches.m_bBenchmark = cOptions.benchmark;
    cSwitches.m_bSaveBenchmark = cOptions.recordBenchmark;
    cSwitches.m_bSaveTest = cOptions.testRecording;
    cSwitches.m_bCapture3DView = cOptions.capture3DView;
    cSwitches.m_bSoftBrush = cOptions.softBrush;
    cSwitches.m_bMapExtraction = cOptions.mapExtraction;
    cSwitches.m_bQuiet = cOptions.quiet;
    return cSwitches;
}

bool IsScriptPlaybackOrRecording()
{
    const StartupOptions &cOptions = CurrentStartupOptions();
    return cOptions.benchmark || cOptions.recordBenchmark;
}

} // namespace kalvex::detail
