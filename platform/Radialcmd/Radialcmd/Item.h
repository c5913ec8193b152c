#pragma once
// An entry of a radial or linear menu of the radial-menu library.

#include "Radialcmd/String.h"

namespace Radialcmd {

class MarkingMenu;
class Menu;

/// The label and the state the caller gives it (tag, value, icon, tool tip, check, enabled,
/// visible); the value comes back from a pop-up when the item is chosen. An item may open a
/// linear or a radial submenu, which it holds a reference to.
/// Thread-safety: GUI thread only.
class Item
{
public:
    explicit Item(const String &sLabel, bool bSeparator = false);
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;
    ~Item();

    const String &label() const { return m_sLabel; }
    bool isSeparator() const { return m_bSeparator; }

    int tag() const { return m_iTag; }
    void setTag(int iTag) { m_iTag = iTag; }
    const String &value() const { return m_sValue; }
    void setValue(const String &sValue) { m_sValue = sValue; }
    const String &icon() const { return m_sIcon; }
    void setIcon(const String &sIcon) { m_sIcon = sIcon; }
    const String &toolTip() const { return m_sToolTip; }
    void setToolTip(const String &sToolTip) { m_sToolTip = sToolTip; }
    bool isCheckable() const { return m_bCheckable; }
    void setCheckable(bool bCheckable) { m_bCheckable = bCheckable; }
    bool isChecked() const { return m_bChecked; }
    void setChecked(bool bChecked) { m_bChecked = bChecked; }
    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool isVisible() const { return m_bVisible; }
    void setVisible(bool bVisible) { m_bVisible = bVisible; }

    bool hasMenu() const { return m_pMenu != nullptr; }
    Menu *menu() const { return m_pMenu; }
    bool hasMarkingMenu() const { return m_pMarkingMenu != nullptr; }
    MarkingMenu *markingMenu() const { return m_pMarkingMenu; }

private:
    friend class Menu;
    friend class MarkingMenu;

    String m_sLabel;
    bool m_bSeparator;
    int m_iTag = 0;
    String m_sValue;
    String m_sIcon;
    String m_sToolTip;
    bool m_bCheckable = false;
    bool m_bChecked = false;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    Menu *m_pMenu = nullptr;               ///< one reference held
    MarkingMenu *m_pMarkingMenu = nullptr; ///< one reference held
};

} // namespace Radialcmd
