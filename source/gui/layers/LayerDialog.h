#pragma once
// The frame of the layer panel: a menu button and a tab bar of layer systems above a stack
// of pages, one per system.

#include <QtCore/QMap>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QGridLayout;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;

/// One tab per layer system ("Sculpt", "Paint"), each with its id as tab data and its page
/// in the stack. Showing a system makes its tab current and, when it has a page, shows the
/// page and emits `systemChanged` with the id. A press on the menu button opens the context
/// menu of the current page's child "view" (through its slot `showMenu(QPoint)`).
/// Thread-safety: GUI thread only.
class LayerDialog : public QWidget
{
    Q_OBJECT

public:
    explicit LayerDialog(QWidget *pParent = nullptr);
    ~LayerDialog() override;

    /// Adds a tab with the title and the id; a page that is not null joins the stack. The
    /// first system added becomes current and is shown; later ones leave the current one.
    void addSystem(const QString &sTitle, const QVariant &cId, QWidget *pPage);

signals:
    void systemChanged(QVariant id);

public slots:
    /// Shows the system of tab i (nothing when i names no tab).
    void switchToSystem(int i);
    /// Shows the first system with the id; nothing when no tab carries it.
    void switchToSystem(QVariant name);

protected:
    /// Consumes mouse presses on the menu button and opens the current page's menu instead.
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;

private:
    /// The form "LayerDialog".
    void BuildForm();

    QGridLayout *gridLayout = nullptr;
    QGridLayout *gridLayout1 = nullptr;
    QToolButton *menuButton = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QTabBar *tabBar = nullptr;
    /// The page of each tab by tab index; null when the system has none.
    QMap<int, QWidget *> pages;
};
