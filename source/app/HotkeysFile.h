#pragma once
// "hotkeys.txt" in the settings folder: the current hotkey preset and the hotkey of every
// named function, as text lines. The first line is "preset table num:" with two blanks and
// the preset number; each further line a function name, ": " and its key code (0 for none).
// A line splits at its first ':' into the key as it stands and the value without surrounding
// blanks.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

class HotkeysFile
{
public:
    /// Reads the file into the hotkey preset list and the interface's hotkey table. Nothing
    /// in the benchmark modes or without a readable file. A first line of another key is
    /// reported and the rest is not read, so the hotkeys keep their defaults; an empty first
    /// line is accepted. Unknown function names are ignored; a value that is no number gives 0.
    static void Load(const QString &sSettingsFolder);
    /// Writes the preset and the table in table order, through a temporary sibling renamed
    /// into place, so that a failed write keeps the previous file.
    static void Save(const QString &sSettingsFolder);
};

} // namespace kalvex::detail
