#pragma once
// The tab bar of the tab panels, which takes dropped tabs over one of its tabs.

#include <QtWidgets/QTabBar>

class QDropEvent;

namespace GUI {

/// Accepts drags of tabs from this application; a tab dropped over one of its tabs is handed
/// to the owning panel with that tab's index (`receivedDropEvent`). Context menu requests
/// are left to the panel.
/// Thread-safety: GUI thread only.
class TabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TabBar(QWidget *pParent = nullptr);
    ~TabBar() override;

    /// The first tab, in index order, whose rectangle holds the point; -1 when none does.
    int TabIndexAt(const QPoint &cPosition) const;

signals:
    void receivedDropEvent(int iIndex, QDropEvent *pEvent);

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dragMoveEvent(QDragMoveEvent *pEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;
};

/// Whether the drag offers a tab from this application (with a source widget); the drag
/// enter handling of the panel and of its bar.
bool AcceptsTabDrag(const QDropEvent &cEvent);

} // namespace GUI
