#pragma once
// The kinds of tray the user opens from the Windows menu and the tab panels' menu, with
// their titles, in menu order.

#include <span>

namespace GUI {

struct TrayKind
{
    const char *m_pName;  ///< the internal name, the sub-name a tray is made with
    const char *m_pTitle; ///< translated in the context "GUI::TrayItem"
};

/// Fills the kind list once (`MTray::RegisterKinds`); a further call adds nothing.
void RegisterTrayKinds();
/// The registered kinds; registers them first when that has not been done, so that a menu
/// built before the start-up's registration still offers them.
std::span<const TrayKind> TrayKinds();

} // namespace GUI
