#pragma once
// A tray window: a named collection of items (stamps, stencils, camera bookmarks) that
// outlives scenes.

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

namespace GUI {

class TrayItem;

/// Its object name is the name it was made with ("unknown_tray" for a null name). The
/// application keeps every tray in one list, oldest first. A tray owns its items, in the
/// order they were added.
/// Thread-safety: GUI thread only.
class MTray : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(GUI::MTray)

public:
    MTray(QWidget *pParent, const QString &sName, const QString &sType);
    ~MTray() override;

    /// Every open tray, oldest first.
    static const QList<MTray *> &Trays();
    /// Takes every item with the scene flag out of every tray and deletes it.
    static void RemoveSceneItems();

    const QString &Type() const { return m_sType; }
    const QList<TrayItem *> &Items() const { return m_aItems; }
    /// Adds and owns the item; refuses (false, with a warning box, the item stays the caller's)
    /// one whose name an item of the tray has already.
    bool AddItem(TrayItem *pItem);
    /// Takes the item out of the tray and deletes it; nothing for an item of another tray.
    void RemoveItem(TrayItem *pItem);

private:
    QString m_sType;
    QList<TrayItem *> m_aItems;
};

} // namespace GUI
