#pragma once
// The hotkey presets: which preset of hotkeys is the current one. One process-wide object,
// made on first use.
// Thread-safety: GUI thread only.

namespace kalvex::detail {

class HotkeyPresetList
{
public:
    static HotkeyPresetList &Instance();

    int PresetNumber() const { return m_iPresetNumber; }
    void SetPresetNumber(int iNumber) { m_iPresetNumber = iNumber; }

private:
    HotkeyPresetList() = default;
    int m_iPresetNumber = 0;
};

} // namespace kalvex::detail
