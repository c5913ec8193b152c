#pragma once
// The tab widget of the main window's centre, of the dock frames and of the trays.

#include <QtCore/QString>
#include <QtWidgets/QTabWidget>

namespace GUI {

/// A tab widget named "tab" whose pages are found by the object name of the widget inside
/// them, and which opens windows of the registered window types as tabs.
/// Thread-safety: GUI thread only.
class TabPanel : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabPanel(QWidget *pParent = nullptr, const QString &sName = QStringLiteral("tab"));
    ~TabPanel() override;

    /// Makes the page whose widget has the object name current; false when none has it.
    bool SetCurrentByName(const QString &sName);
    /// The page widget with the object name, or null.
    QWidget *FindPage(const QString &sName) const;
    /// Adds a window of the registered type as a tab with the title; null (and no tab) when
    /// the type is not registered or made no window.
    QWidget *AddWindow(const QString &sKind, const QString &sTitle);
};

} // namespace GUI
