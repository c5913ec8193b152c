#pragma once
// The table of named user functions: every command that a menu entry, a hotkey or a script
// line runs by its untranslated name. A function is either registered here with its handler
// or is a tool action (`kalvex::Action`) of that name; the dispatcher of the interaction
// controller looks here first. The hotkey of a function is the key code of the controller's
// hotkey table.
// Thread-safety: GUI thread only.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <functional>

namespace kalvex::detail {

/// The event kinds the dispatcher passes to a function.
enum FunctionEventKind : int
{
    fekMenuCommand = 5, ///< run the function (menu entry, script line)
    fekOptions = 6      ///< open the function's options
};

struct FunctionRecord
{
    QString m_sName;
    bool m_bEnabled = true;
    /// Runs the function with the event kind; an `Error` it throws passes to the caller.
    std::function<void(int iEventKind)> m_fHandler;
};

class FunctionTable
{
public:
    /// Appends the function; a second record of a name is kept but never found.
    static void Register(const QString &sName, std::function<void(int iEventKind)> fHandler);
    /// Removes every record of the name.
    static void Unregister(const QString &sName);
    /// The first record with exactly that name, or null.
    static FunctionRecord *Find(const QString &sName);
    /// The function's hotkey from the controller's named-function table (the built-in hotkey
    /// table while there is no controller); empty without one or for an unknown name.
    static QKeySequence Hotkey(const QString &sName);
    /// Whether the hotkey table has a function of that name.
    static bool HasHotkeyEntry(const QString &sName);
    static QList<FunctionRecord> &Records();
};

} // namespace kalvex::detail
