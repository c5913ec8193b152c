#pragma once
// The event that puts a dragged tray item back into its list's order.

#include <QtCore/QEvent>

namespace GUI {

class TrayItem;

/// Sent, not posted, to a tray's item list when a dragged button's drag came to nothing or
/// ended on the button itself. The type number is shared with the folder-scan thread's
/// thumbnail event, so a receiver checks the class as well as the type.
class DragItemIgnoreEvent : public QEvent
{
public:
    static constexpr QEvent::Type s_eType = QEvent::Type(QEvent::User + 100);

    explicit DragItemIgnoreEvent(TrayItem *pItem) : QEvent(s_eType), m_pItem(pItem) {}

    TrayItem *Item() const { return m_pItem; }

private:
    TrayItem *m_pItem;
};

} // namespace GUI
