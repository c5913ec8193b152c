#pragma once
// The item delegate of a layer list: the editors in a layer row's columns.

#include <QtWidgets/QItemDelegate>

/// Creates the editor of each column of a layer row: the name's line edit (column 0), the
/// transparency slider (1), the visibility and lock buttons (2, 3) and the level label (4). Every
/// editor hands its value back through `commitData` as soon as the user changes it.
/// Thread-safety: GUI thread only.
class QLayerListDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit QLayerListDelegate(QObject *pParent);

    /// The editor of the index's column, owned by `pParent`; null for a column past the level.
    QWidget *createEditor(QWidget *pParent, const QStyleOptionViewItem &cOption,
                          const QModelIndex &cIndex) const override;

private slots:
    void slotVisibleButtonToggled(bool bChecked);
    void slotLockedButtonToggled(bool bChecked);

private:
    /// Commits the button that sent the toggle.
    void CommitSender();
};
