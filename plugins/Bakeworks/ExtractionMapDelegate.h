#pragma once
// The item delegate of the extraction dialog's map list: every map's enable check box.

#include <QtWidgets/QItemDelegate>

/// The editor is a check box whose toggling commits its value at once; the value moves
/// between the box's checked state and the item's edit-role value, a bool.
/// Thread-safety: GUI thread only.
class ExtractionMapDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    QWidget *createEditor(QWidget *pParent, const QStyleOptionViewItem &cOption,
                          const QModelIndex &cIndex) const override;

public slots:
    void emitCommitData();
};
