#pragma once
// The four hotkey presets: for the functions whose default key depends on the preset, the
// key code in each preset. Registration takes the active preset's keys; switching the preset
// in the hotkey editor gives every handler with a row its key in the new preset.
// One process-wide object, made on first use.
// Thread-safety: GUI thread only.

#include "Store.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <array>
#include <cstdint>

namespace GUI {

class EventHandler;

class HotkeyPresetTable
{
public:
    static constexpr int s_iPresetCount = 4;
    /// The answer for a name without a row; it never matches an input.
    static constexpr int32_t s_iNoRow = 0xFFFFFFF;

    static HotkeyPresetTable &Instance();

    /// The translated names of the four presets.
    const kalvex::Store<QString> &PresetNames() const { return m_aPresetNames; }
    /// Translates the four names again in the language now installed.
    void ResetNames();
    int ActivePreset() const { return m_iActivePreset; }
    /// Makes the preset the one in force; a number outside 0 to 3 keeps the current one.
    void SetActivePreset(int iPreset);
    /// The key code of the name in the active preset (0: no key there); `s_iNoRow` when the
    /// name has no row.
    int32_t Key(const QString &sName) const;
    /// Whether the name has a row.
    bool HasRow(const QString &sName) const { return m_aRows.contains(sName); }
    /// Makes the preset active and gives every handler of the table that has a row the key of
    /// that preset.
    void ApplyPreset(int iPreset, EventHandler &cHandler);

private:
    HotkeyPresetTable();

    kalvex::Store<QString> m_aPresetNames;
    int m_iActivePreset = 0;
    QHash<QString, std::array<int32_t, s_iPresetCount>> m_aRows;
};

} // namespace GUI
