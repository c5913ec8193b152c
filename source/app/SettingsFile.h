#pragma once
// The main window's settings load and save: "settings.sav" in the settings folder (the
// preferences body, the brush tools, the window placement, the viewport record and the
// falloff curves), then "brushes.sav", and on saving also "recent.sav" and, in test mode,
// "default.style". In the modes benchmark, savebenchmark, savetest and mapextraction
// neither does anything. Thread-safety: GUI thread only.

namespace kalvex {
class Preferences;
}

namespace kalvex::detail {

class SettingsFile
{
public:
    /// Reads the files. A missing file leaves every preference as it is; a damaged one (a
    /// version never written, no bytes, content that does not read or is cut short) is
    /// reported once, renamed to "<name>.damaged" so that the next save keeps it, and the
    /// preferences keep the values they had before.
    /// Records that only classes not present can read end the reading with a log line.
    static void Load(Preferences &cPreferences);
    /// Writes the files, each through a temporary sibling renamed into place on success, so
    /// a failed write keeps the previous file.
    static void Save(Preferences &cPreferences);

    /// At most this many brush records are read.
    static constexpr int s_iMaxBrushes = 256;
};

} // namespace kalvex::detail
