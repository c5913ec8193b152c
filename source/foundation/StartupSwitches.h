#pragma once
// The start-up switches that objects built before or without the application core read (the
// preferences node among them): a view of the start-up options (foundation/StartupOptions.h)
// in the shape those callers and their tests use. Until start-up sets them every switch is off.
// Thread-safety: GUI thread only.

namespace kalvex::detail {

struct StartupSwitches
{
    bool m_bBenchmark = false;     ///< `benchmark`: a script is played back
    bool m_bSaveBenchmark = false; ///< `savebenchmark` (or `savetest`): a script is recorded
    bool m_bSaveTest = false;      ///< `savetest`: a test script is recorded
    bool m_bCapture3DView = false; ///< `capture3dview`: screenshots read the window's pixels
    bool m_bSoftBrush = false;     ///< `softbrush`: the extra soft brush entries exist
    bool m_bMapExtraction = false; ///< `mapextraction`: no 3D view, settings, trays or menus
    bool m_bQuiet = false;         ///< `quiet`: no welcome dialog
};

/// Writes the switches into the start-up options; the other options stay.
void SetStartupSwitches(const StartupSwitches &cSwitches);
StartupSwitches CurrentStartupSwitches();
/// Whether the command line asked for script playback or recording.
bool IsScriptPlaybackOrRecording();

} // namespace kalvex::detail
