#pragma once
/// \file WindowPlugin.h
/// The base of plug-ins that add a window to the main window.

#include <QtCore/QObject>
#include <QtCore/QString>

class QWidget;

namespace kalvex {

/// A window that a plug-in contributes, as a tab among the main window's views or as a
/// floating window from the window menu. A plug-in creates its object, sets name, title and
/// the window-menu flag, and hands it to `Kernel::RegisterWindowPlugin`; the framework finds
/// it by name and never deletes it, so it must live as long as the main window.
/// `IsAvailable` is asked before every other use; an unavailable plug-in is skipped silently.
/// A `QObject` without a meta-object of its own (no signals or slots).
/// Thread-safety: GUI thread only.
class WindowPlugin : public QObject
{
public:
    /// Name and title empty, not in the window menu.
    WindowPlugin();
    ~WindowPlugin() override;

    /// Called once at the end of the main window's construction.
    virtual void OnStartup() = 0;                                                // slot 11
    /// Called from the main window's destructor.
    virtual void OnShutdown() = 0;                                               // slot 12
    virtual bool IsAvailable() = 0;                                              // slot 13
    /// A new window with the given parent; null means no window.
    virtual QWidget *CreateWidget(QWidget *pParent, const QString &sTitle) = 0;  // slot 14
    /// Kept for the plug-ins' own use; the framework never calls it.
    virtual void Reserved() = 0;                                                 // slot 15
    /// The identifier by which the framework finds the plug-in.
    virtual QString Name() const;                                                // slot 16
    /// Shown in menus and on tabs.
    virtual QString Title() const;                                               // slot 17
    /// Whether the window menu lists the plug-in.
    virtual bool AddToWindowMenu() const;                                        // slot 18

protected:
    QString m_sName;
    QString m_sTitle;
    bool m_bAddToWindowMenu;
};

} // namespace kalvex
