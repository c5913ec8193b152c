#pragma once
// A dock frame of the main window: a dock widget holding one tab panel.

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDockWidget>

namespace GUI {

/// A dock widget whose object name and window title are its title, holding a tab panel
/// named "tab", at least 20 × 20, with an empty title bar. Docked it can be neither closed,
/// moved nor floated; floating it can be all three. Widgets added to it are recorded by key.
/// Thread-safety: GUI thread only.
class Frame : public QDockWidget
{
    Q_OBJECT

public:
    Frame(QWidget *pParent, const QString &sTitle);
    ~Frame() override;

    /// Adds the widget as a scrolled tab with the title to the panel and records it under the
    /// key, replacing an earlier entry of the key.
    void AddWidget(QWidget *pWidget, const QString &sKey, const QString &sTitle);
    /// The widget recorded under the key; null for a key never recorded (which is recorded
    /// from then on) and for a widget that has gone with its tab.
    QWidget *Widget(const QString &sKey);

protected slots:
    void TopLevelChanged(bool bFloating);

private:
    /// Guarded: closing or moving tabs deletes or moves the widgets.
    QMap<QString, QPointer<QWidget>> m_aWidgets;
};

} // namespace GUI
