#pragma once
// The radial-menu library's controller: shows a radial menu around a point and waits until
// the user chose an item or cancelled.

#include "Radialcmd/Item.h"
#include "Radialcmd/MarkingMenu.h"
#include "Radialcmd/Options.h"

#include <functional>

namespace Radialcmd {

/// The built-in controller shows a frameless pop-up window named "markingMenuWindow": the
/// visible items at their places around the point, the overflow list below; moving into the
/// wedge of an item with a radial submenu opens that submenu there, a release over an item
/// chooses it, a release at the centre, Escape, a press outside or `dismiss` cancel. Theme,
/// layout, the mode and the pointer given to `popup` are kept and otherwise unused.
/// Thread-safety: GUI thread only.
class Controller
{
public:
    using Factory = std::function<Controller *()>;

    /// A new controller: the installed factory's, else the built-in one. The caller owns it.
    static Controller *createInstance();
    /// Installs the factory (empty: the built-in controller) and answers the previous one;
    /// tests install controllers that answer without a user.
    static Factory setFactory(Factory fFactory);

    Controller() = default;
    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;
    virtual ~Controller();

    virtual Options options() const { return m_cOptions; }
    virtual void setOptions(const Options &cOptions) { m_cOptions = cOptions; }
    /// Shows the menu with its centre at the global point, runs a nested event loop until it
    /// closes, and answers the chosen item or null.
    virtual Item *popup(MarkingMenu *pMenu, int iX, int iY, int iMode, void *pUser);
    /// Whether a pop-up of this controller is open.
    virtual bool isActive() const;
    /// Closes the open pop-up; its `popup` answers null.
    virtual void dismiss();

private:
    Options m_cOptions;
    class RadialPopup *m_pOpen = nullptr;
};

} // namespace Radialcmd
