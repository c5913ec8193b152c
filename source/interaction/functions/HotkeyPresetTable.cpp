/*
 * Keeps the default key codes that differ between four hotkey presets and serves them by function
 * name. The constant rows are copied into a hash when the one instance is first requested, and
 * lookups then use only that hash. Lookups and preset switches share the active preset index,
 * which picks the column of a row. Setting the index alone changes no handler; applying a preset
 * also writes the keys into the event handler's table.
 */
#include "interaction/functions/HotkeyPresetTable.h"

#include "interaction/EventHandler.h"

#include <QtCore/QCoreApplication>

namespace GUI {
namespace {

// Names must be unique, because the constructor inserts rows into a hash, where a later duplicate
// would replace the earlier row.
struct PresetRow
{
    const char *m_pName;
    std::array<int32_t, HotkeyPresetTable::s_iPresetCount> m_aKeys; ///< presets 0 to 3; 0 is no key
};

// Rows whose key differs between presets, or that a preset switch must reset. The Stencil,
// "Camera 2D Pan", "Light rotation" and "Draw secondary" handlers register with fixed keys;
// their rows are read only when the user switches presets.
const PresetRow s_aRows[] = {
    {"Rotate around", {0x10100, 0x10100, 0x10200, 0x453}},
    {"Pan", {0x10200, 0x10200, 0x200, 0x153}},
    {"Zoom 2", {0x10400, 0x10400, 0x50200, 0x253}},
    {"Roll", {0x30200, 0, 0, 0x14C}},
    {"Focus on mouse", {0x46, 0x46, 0, 0x46}},
    {"Focus on selection", {0x41, 0x41, 0x5005A, 0x41}},
    {"Hide selected", {0x48, 0x40048, 0, 0x48}},
    {"Hide curves", {0x40048, 0, 0x20053, 0}},
    {"Unhide selected", {0x40055, 0x20048, 0, 0}},
    {"Unhide all", {0x55, 0, 0, 0x20048}},
    {"Full screen", {0x40054, 0, 0x10057, 0x40054}},
    {"Expert mode", {0x54, 0, 0x40058, 0}},
    {"New scene", {0x4004E, 0x4004E, 0x4004E, 0x4004E}},
    {"Open", {0x4004F, 0x4004F, 0x4004F, 0x4004F}},
    {"Save scene", {0x40053, 0x40053, 0x40053, 0x40053}},
    {"Save scene as", {0x60053, 0, 0, 0}},
    {"Quit", {0x40051, 0x40051, 0x40051, 0x40051}},
    {"Select all", {0x40041, 0, 0x40041, 0x40041}},
    {"Select invert", {0x60049, 0, 0x40049, 0}},
    {"Deselect all", {0x40044, 0, 0x40044, 0x60041}},
    {"Grow selection", {0x4005D, 0x3E, 0x1040016, 0x2002B}},
    {"Undo", {0x4005A, 0x4005A, 0x4005A, 0x4005A}},
    {"Redo", {0x2005A, 0x2005A, 0x40059, 0x40059}},
    {"Delete faces", {0x1000007, 0x1000007, 0x1000007, 0x1000007}},
    {"Camera 2D Pan", {0x50200, 0, 0, 0}},
    {"Light rotation", {0x14C, 0x14C, 0x14C, 0x24C}},
    {"Stencil rotate", {0x153, 0x153, 0x153, 0x444}},
    {"Stencil move", {0x253, 0x253, 0x253, 0x144}},
    {"Stencil scale", {0x453, 0x453, 0x453, 0x244}},
    {"Draw secondary", {0x200, 0x200, 0x300, 0x200}},
    {"Draw secondary inverse", {0x40200, 0x40200, 0x40300, 0x40200}},
    {"Draw secondary constrained", {0x20200, 0x20200, 0x20300, 0x20200}},
    {"Draw secondary constrained inverse", {0x60200, 0x60200, 0x60300, 0x60200}},
};

} // namespace

HotkeyPresetTable &HotkeyPresetTable::Instance()
{
    static HotkeyPresetTable s_cTable;
    return s_cTable;
}

HotkeyPresetTable::HotkeyPresetTable() : m_aPresetNames("unknown")
{
    ResetNames();
    for (const PresetRow &cRow : s_aRows)
        m_aRows.insert(QString::fromLatin1(cRow.m_pName), cRow.m_aKeys);
}

void HotkeyPresetTable::ResetNames()
{
    static const char *const s_aNames[s_iPresetCount] = {
        QT_TRANSLATE_NOOP("HotkeyPresetTable", "Kalvex Hotkeys"), QT_TRANSLATE_NOOP("HotkeyPresetTable", "Tavrin Hotkeys"),
        QT_TRANSLATE_NOOP("HotkeyPresetTable", "Quadrel Hotkeys"), QT_TRANSLATE_NOOP("HotkeyPresetTable", "Lumaform Hotkeys")};
    // Emptying first keeps the count at four; without it a second call would leave eight names.
    m_aPresetNames.SetItemCount(0);
    for (const char *pName : s_aNames)
        m_aPresetNames.Add(QCoreApplication::translate("HotkeyPresetTable", pName));
}

void HotkeyPresetTable::SetActivePreset(int iPreset)
{
    if (iPreset >= 0 && iPreset < s_iPresetCount)
        m_iActivePreset = iPreset;
}

int32_t HotkeyPresetTable::Key(const QString &sName) const
{
    // A row can hold 0, which is a different answer from `s_iNoRow`: "Roll" gives 0 with preset 1
    // active and 0x14C with preset 3.
    const auto it = m_aRows.constFind(sName);
    return it == m_aRows.cend() ? s_iNoRow : (*it)[size_t(m_iActivePreset)];
}

void HotkeyPresetTable::ApplyPreset(int iPreset, EventHandler &cHandler)
{
    // After an out-of-range number the index is unchanged, so the loop writes the current preset's
    // keys again.
    SetActivePreset(iPreset);
    // Handlers without a row keep their key; the others lose theirs, even to 0. Going from preset
    // 0 to 1, "Hide curves" drops 0x40048 and "Hide selected" takes it over.
    for (Handler &cEntry : cHandler.table)
        if (const auto it = m_aRows.constFind(cEntry.name); it != m_aRows.cend())
            cEntry.key = (*it)[size_t(m_iActivePreset)];
}

} // namespace GUI
