#pragma once
// One built marking menu: a root radial menu of the marking-menu library and the names of its
// items by tag. Built from a template by the marking-menu manager, owned by the caller.

#include "Radialcmd/Position.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Radialcmd {
class Item;
class MarkingMenu;
} // namespace Radialcmd

namespace GUI {

/// Every item made for the menu takes the next tag (unique, never 0), so the tag map lists the
/// items in creation order. An item is found by its name through the first tag carrying it.
/// Thread-safety: GUI thread only.
class MarkingMenuInstance
{
public:
    MarkingMenuInstance();
    ~MarkingMenuInstance();
    MarkingMenuInstance(const MarkingMenuInstance &) = delete;
    MarkingMenuInstance &operator=(const MarkingMenuInstance &) = delete;

    /// Each setter changes an existing item only when its state differs.
    void SetItemVisible(const QString &sName, bool bVisible);
    void SetItemEnabled(const QString &sName, bool bEnabled);
    void SetItemCheckable(const QString &sName, bool bCheckable);
    /// Only on a checkable item.
    void SetItemChecked(const QString &sName, bool bChecked);
    /// False for a name no item has.
    bool IsItemVisible(const QString &sName) const;
    bool IsItemEnabled(const QString &sName) const;
    bool IsItemCheckable(const QString &sName) const;
    bool IsItemChecked(const QString &sName) const;
    /// The names of all items in creation order.
    QStringList ItemNames() const;

    /// Adds an item at run time below the parent: "OverflowMenu" is the root's overflow list;
    /// below a radial submenu the position is "overflow", "dontCare" (the first free place) or
    /// a place name; below a linear submenu the item is appended. Answers whether the menu
    /// holds the item afterwards (an occupied place answers true without adding).
    bool AddItem(const QString &sParent, const QString &sName, const QString &sLabel, const QString &sPosition);

    /// The root menu handed to the library's pop-up.
    Radialcmd::MarkingMenu *Root() const { return m_pRoot; }
    /// The item with the name, or null.
    Radialcmd::Item *FindItem(const QString &sName) const;
    /// The place of a position name, matched without regard to case; −1 for any other text.
    static Radialcmd::Position PositionNamed(const QString &sName);
    /// Gives a newly made item the next tag and the name as its value, and records it.
    void Register(Radialcmd::Item &cItem, const QString &sName);

private:
    Radialcmd::MarkingMenu *m_pRoot;
    QMap<int, QString> m_aTags;
    int m_iNextTag = 1;
};

} // namespace GUI
