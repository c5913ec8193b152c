#pragma once
// Tabs whose pages are scroll areas around one content widget, found and chosen by the
// content's object name: the convention of every tab panel of the main window.

#include <QtCore/QString>

class QObject;
class QScrollArea;
class QTabWidget;
class QWidget;

namespace GUI {

/// A new scroll area without parent around the content (may be null): no minimum size, no
/// frame, a resizable widget, no focus, and neither it (when it has content) nor its viewport
/// fills its background, so the content's own background shows.
QScrollArea *WrapInScrollArea(QWidget *pContent);
/// Appends the content, wrapped in a scroll area, as a tab with the title.
void AddScrolledTab(QTabWidget *pTabs, QWidget *pContent, const QString &sTitle);
/// The content of the page: the scroll area's widget; null for a page added directly.
QWidget *TabContent(QWidget *pPage);
/// The object name of the current tab's content; "" when the page has no content.
QString CurrentTabName(const QTabWidget *pTabs);
/// Makes current the first tab whose content is named exactly so; nothing when none is.
void SelectTabByName(QTabWidget *pTabs, const QString &sName);
/// The same on the tab panel "tab" among the owner's descendants; "" and nothing without one.
QString PanelCurrentTabName(const QObject *pOwner);
void PanelSelectTab(const QObject *pOwner, const QString &sName);

} // namespace GUI
