#pragma once
// One built marking menu: its items by name, with their labels, check marks, visibility and
// the compass position or submenu that holds them. Built from a template of the marking-menu
// manager for one showing, owned by the caller.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace GUI {

/// Thread-safety: GUI thread only.
class MarkingMenuInstance
{
public:
    /// What an item opens: nothing, a marking submenu (compass positions and an overflow
    /// list) or a plain submenu (a list).
    enum class Submenu
    {
        None,
        Marking,
        Plain
    };

    struct Item
    {
        QString m_sName;     ///< the value the menu returns when the item is chosen
        QString m_sLabel;
        QString m_sParent;   ///< empty for the top level, "OverflowMenu" for its overflow list
        QString m_sPosition; ///< a compass position, "overflow" or empty in a plain list
        Submenu m_eSubmenu = Submenu::None;
        bool m_bCheckable = false;
        bool m_bChecked = false;
        bool m_bVisible = true;
    };

    /// Appends an item as a template describes it; no position checks.
    void AppendItem(const Item &cItem) { m_aItems.append(cItem); }

    /// Adds an item below the parent: "OverflowMenu" is the menu's own overflow list;
    /// otherwise the parent must exist and open a submenu. In a marking submenu the position
    /// is "overflow", "dontCare" (the first free compass position) or a compass position that
    /// must be free; in a plain submenu the item is appended. False (with a log line where a
    /// position is missing) when nothing was added.
    bool AddItem(const QString &sParent, const QString &sName, const QString &sLabel, const QString &sPosition);

    QStringList ItemNames() const;
    bool IsItemCheckable(const QString &sName) const;
    bool IsItemChecked(const QString &sName) const;
    /// Sets the check mark of a checkable item.
    void SetItemChecked(const QString &sName, bool bChecked);
    void SetItemVisible(const QString &sName, bool bVisible);
    const QList<Item> &Items() const { return m_aItems; }
    /// The first item of the name, or null.
    const Item *FindItem(const QString &sName) const;

private:
    Item *Find(const QString &sName);

    QList<Item> m_aItems;
};

} // namespace GUI
