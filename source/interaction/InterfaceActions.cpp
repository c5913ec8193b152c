#include "interaction/InterfaceActions.h"

#include "ScriptWriter.h"
#include "gui/widgets/Hotbox.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "interaction/MenuCheckMarks.h"

#include <QtGui/QCursor>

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

void Interface::FloodAction::OnActivate(bool)
{
    if (Interface *pInterface = Current())
        pInterface->Flood(true);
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

void Interface::RadialcmdAction::OnActivate(bool)
{
    MarkingMenuManager &cManager = MarkingMenuManager::Instance();
    std::unique_ptr<MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(m_sGroup);
    if (!pMenu)
        return;
    const QPoint cPosition = QCursor::pos();
    // A second activation while the menu is up (the key's repeat) only lets go of its menu.
    if (m_bActive)
        return;
    m_bActive = true;
    if (Interface *pInterface = Current())
        UpdateCheckMarks(*pInterface, *pMenu);
    const QString sChosen = cManager.Show(pMenu.get(), cPosition.x(), cPosition.y());
    pMenu.reset();
    if (sChosen.isEmpty())
        return;
    kalvex::ScriptWriter::MenuCommand(sChosen);
    if (Interface *pInterface = Current())
        pInterface->ExecuteFunction(sChosen);
}

void Interface::RadialcmdAction::OnDeactivate()
{
    m_bActive = false;
}

Interface::HotboxAction::HotboxAction()
{
    SetName(QStringLiteral("Hotbox"));
}

int Interface::HotboxAction::DefaultHotkey() const
{
    return 32; // the space bar
}

bool Interface::HotboxAction::IsSticky() const
{
    return false;
}

int Interface::HotboxAction::BoundHotkey() const
{
    int iCode = -1;
    if (Interface *pInterface = Current())
        for (const Handler &cHandler : pInterface->Events().table)
            if (cHandler.name == Name())
                iCode = cHandler.key;
    return iCode;
}

void Interface::HotboxAction::OnActivate(bool)
{
    // The space bar repeats while the hot box is open; only its first press opens one.
    if (m_bActive)
        return;
    if (const GUI::Hotbox *pExisting = GUI::Hotbox::Existing(); pExisting && pExisting->IsOpening())
        return;
    m_bActive = true;
    // Built afresh each time, so that it follows the current template.
    Hotbox::Reset();
    const QPoint cPosition = QCursor::pos();
    Hotbox::Instance().Exec(cPosition.x(), cPosition.y(), BoundHotkey());
}

void Interface::HotboxAction::OnDeactivate()
{
    m_bActive = false;
}

} // namespace GUI
