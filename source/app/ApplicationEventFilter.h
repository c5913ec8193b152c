#pragma once
// The application object's filter of every event: Escape without modifier keys asks the
// current progress run to cancel, and while the main window is busy (inside a progress
// update's event pass) only paint and update requests of widgets that are not OpenGL
// widgets get through; every other event is dropped. Thread-safety: GUI thread only.

#include <QtCore/QObject>

namespace kalvex::detail {

class ApplicationEventFilter : public QObject
{
public:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;
};

/// Installs one filter on the application object; later calls do nothing.
void InstallApplicationEventFilter();

} // namespace kalvex::detail
