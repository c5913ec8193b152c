#include "interaction/InterfaceActions.h"

namespace GUI {
namespace {

/// Alt with the left mouse button and a digit key.
constexpr int s_iRadialHotkeyBase = 0x10100;

} // namespace

Interface::FloodAction::FloodAction()
{
    SetName(QStringLiteral("Flood Action"));
}

int Interface::FloodAction::DefaultHotkey() const
{
    return 0x30046; // F with Alt and Shift
}

Interface::RadialcmdAction::RadialcmdAction(const QString &sGroup) : m_sGroup(sGroup)
{
    SetName(QStringLiteral("Radial Cmd ") + sGroup);
}

int Interface::RadialcmdAction::DefaultHotkey() const
{
    // The four tool groups open with Alt, the left button and the keys 1 to 4.
    static const char *const s_aGroups[] = {"Sculpt Tools", "Paint Tools", "Pose Tools", "Select/Move Tools"};
    for (int i = 0; i < 4; ++i)
        if (m_sGroup == QLatin1String(s_aGroups[i]))
            return s_iRadialHotkeyBase + '1' + i;
    return 0;
}

Interface::HotboxAction::HotboxAction()
{
    SetName(QStringLiteral("Hotbox"));
}

int Interface::HotboxAction::DefaultHotkey() const
{
    return 32; // the space bar
}

} // namespace GUI
