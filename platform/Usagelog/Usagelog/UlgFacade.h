#pragma once
// The facade of the usage-data library: the opt-in dialog of the usage-data programme and
// the waypoints of user actions. This system takes part in no usage-data programme: the
// dialog shows nothing and no waypoint is kept or sent.

#include <QtCore/QString>

class QWidget;

namespace orvt::Usagelog {

class UlgFacade
{
public:
    /// The programme's opt-in dialog over the parent; shows nothing.
    static void DisplayOptInDialog(QWidget *pParent, bool bFlag);
    /// A waypoint with one state and one attribute; dropped.
    static void SendWaypoint(const QString &sWaypoint, const QString &sState, const QString &sAttribute,
                             const QString &sValue);
};

} // namespace orvt::Usagelog
