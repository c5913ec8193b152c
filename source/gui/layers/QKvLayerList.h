#pragma once
// The list widget that shows the layers of one layer stack, one row with editors per layer.

#include "gui/widgets/QKvTreeWidget.h"

class QLayerListDelegate;

/// Five columns, "Name", "Transparency", two untitled button columns and "Lvl" (0 to 4), shown in
/// the order 2, 3, 4, 0, 1: the buttons first, the transparency last. Whole rows are selected,
/// one at a time. The list's `QLayerListDelegate` makes every row's editors; the button columns
/// are square, as wide as a row is high.
/// Thread-safety: GUI thread only.
class QKvLayerList : public QKvTreeWidget
{
    Q_OBJECT

public:
    explicit QKvLayerList(QWidget *pParent = nullptr);
    ~QKvLayerList() override;

    /// The item's index among its parent row's children (among the top-level rows for a
    /// top-level item); -1 for a null item or one that is not in this list.
    int ItemRow(QTreeWidgetItem *pItem) const;

    QLayerListDelegate *Delegate() const { return m_pDelegate; }

public slots:
    /// Called whenever one of the row editors committed its value.
    void slotEditingFinished(QWidget *pEditor);

private:
    QLayerListDelegate *m_pDelegate;
};
