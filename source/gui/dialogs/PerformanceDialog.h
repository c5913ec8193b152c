#pragma once
// A live window over the framework's named scope timers: the tree of the timers that ran
// inside one root timer, with each timer's run count, its share of its top timer's time and
// its time, refreshed on every frame of the 3D view; after each refresh every timer is reset,
// so the figures are those of one frame.

#include "EventGate.h"
#include "Node.h"
#include "Store.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>

namespace GUI {

/// Shows itself on construction. Closing it deletes it, and from then on it neither refreshes
/// nor resets the timers. Every window on a frame gate resets all timers after its own
/// refresh, so a second window on the same gate shows the figures already reset.
/// Thread-safety: GUI thread only, like the timers and the frame gate.
class PerformanceDialog : public QDialog, public virtual kalvex::Node
{
    Q_OBJECT

public:
    /// Follows the last timer record of that name; `source` is the gate whose firing starts a
    /// refresh. Raises "Timer not found" (code 4) when no record has the name, and then no
    /// window is made.
    PerformanceDialog(const QString &sTimerName, kalvex::EventGate &cSource, QWidget *pParent);
    ~PerformanceDialog() override;

    /// Makes one tree item per timer record: each below its parent's item, the root's item
    /// the only top-level one; then refreshes.
    void Rebuild();
    /// Writes every record's count, rate and time into its item.
    void Refresh();

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    const QTreeWidget &Tree() const { return m_cTree; }
    /// The item of the record of that index, or null before the first build.
    QTreeWidgetItem *Item(uint32_t iRecord) const;
    int32_t RootRecord() const { return m_iRoot; }

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    /// Deletes the items that are not in the tree (their records' parents looped or were
    /// outside the root); the tree deletes its own.
    void DeleteDetachedItems();

    QTreeWidget m_cTree{this}; ///< placed directly in the window, no layout
    kalvex::EventGate m_cFrameEvent{this, QStringLiteral("frameevent")};
    kalvex::Store<QTreeWidgetItem *> m_aItems{"performanceitems"}; ///< one per timer record, same index
    int32_t m_iRoot = -1;
};

} // namespace GUI
