#pragma once
// The event start-up posts to the application object once the event loop runs: it shows the
// usage-data opt-in dialog and checks how the previous session ended.

#include <QtCore/QEvent>

namespace kalvex {

class InsightDlgShowEvent : public QEvent
{
public:
    static constexpr QEvent::Type s_eType = QEvent::Type(2101);
    InsightDlgShowEvent() : QEvent(s_eType) {}
};

} // namespace kalvex
