#pragma once
// A dock frame of the main window: a dock widget holding one tab panel.

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDockWidget>

class QMainWindow;

namespace GUI {

class TabPanel;

/// A dock widget whose object name and window title are its title, holding a tab panel
/// named "tab", at least 20 × 20, with an empty title bar. Tabs are registered by name.
/// Thread-safety: GUI thread only.
class Frame : public QDockWidget
{
    Q_OBJECT

public:
    Frame(QMainWindow *pWindow, const QString &sTitle);
    ~Frame() override;

    /// Adds the widget as a tab with the title and registers it under the name (the index
    /// is not used).
    void AddTab(QWidget *pWidget, const QString &sName, const QString &sTitle, int iIndex = -1);
    /// The widget registered under the name, or null.
    QWidget *FindTab(const QString &sName) const;
    TabPanel *Tabs() const { return m_pTabs; }

private:
    TabPanel *m_pTabs = nullptr;
    QMap<QString, QPointer<QWidget>> m_aTabs;
};

} // namespace GUI
