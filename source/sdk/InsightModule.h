#pragma once
/// \file InsightModule.h
/// The usage-data module: user actions for the usage-data programme and its opt-in dialog.

#include <QtCore/QString>

namespace kalvex {

/// Hands user actions (menu entries, tool switches) to the usage-data programme. Actions are
/// sent only while usage reporting runs; this system never starts it, so nothing is ever
/// sent over the network. One instance, made on first use; tests may install their own.
/// Thread-safety: GUI thread only.
class InsightModule
{
public:
    InsightModule();
    virtual ~InsightModule();
    InsightModule(const InsightModule &) = delete;
    InsightModule &operator=(const InsightModule &) = delete;

    /// The installed module, else the one made on first use.
    static InsightModule &Instance();
    /// Makes the object the instance (null: the built-in one again) and returns the previous
    /// installation. The object must outlive its installation.
    static InsightModule *Install(InsightModule *pModule);

    /// Sends the usage waypoint "Kalvex.Action" (state "Kalvex.Action.Info", attribute
    /// "Kalvex.Action.Name" = the text) while usage reporting runs and the text is not empty.
    virtual void ReportAction(const QString &sAction);
    /// Shows the usage-data programme's opt-in dialog of the usage library.
    virtual void DisplayOptInDialog(bool bFlag);
    /// Counts a mouse click of the user; does nothing until usage reporting is built.
    virtual void ReportMouseClick();
    /// Shows the opt-in dialog when the user has not yet decided (bStartup: as at start-up);
    /// does nothing until usage reporting is built.
    virtual void ShowOptInDialog(bool bStartup);
    /// Looks at how the previous session ended; does nothing until usage reporting is built.
    virtual void CheckPreviousClose();
};

} // namespace kalvex
