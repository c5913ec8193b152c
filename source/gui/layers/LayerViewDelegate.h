#pragma once
// The item delegate of the layer trees: how a layer row looks and how it is edited in place.

#include <QtWidgets/QItemDelegate>

/// Paints the cells of a layer row: the lock and eye pictures, the name on a raised panel with
/// the kind's icon, and the plain text of the other columns, greyed for hidden layers; every
/// row is 30 pixels high. Column 0 edits the name in a bold line edit, column 3 the strength in
/// an `OpacityEditor`. A rename is stored only when a listener of `updateItemName` accepts it;
/// strength changes leave as `opacityChanged` and are never written into the model here.
/// Thread-safety: GUI thread only.
class LayerViewDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit LayerViewDelegate(QObject *pParent);

    /// The name band of a name cell of the kind: the panel's columns for layers and masks
    /// (from 5 pixels in, at most 196 pixels wide for layers and 181 for masks), the whole
    /// cell for every other kind. The panel itself spans the band 4 pixels below the cell's
    /// top to 4 above its bottom.
    static QRect NameBand(const QRect &cCell, int iKind);

    void paint(QPainter *pPainter, const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const override;
    QWidget *createEditor(QWidget *pParent, const QStyleOptionViewItem &cOption,
                          const QModelIndex &cIndex) const override;
    /// Column 0 proposes the trimmed name through `updateItemName` and stores it when
    /// accepted; column 3 reports the editor's value.
    void setModelData(QWidget *pEditor, QAbstractItemModel *pModel, const QModelIndex &cIndex) const override;
    void updateEditorGeometry(QWidget *pEditor, const QStyleOptionViewItem &cOption,
                              const QModelIndex &cIndex) const override;

signals:
    /// A rename of the index's row is asked for; set `accepted` to store `proposedName`.
    void updateItemName(const QModelIndex &index, const QString &proposedName, bool &accepted) const;
    void opacityChanged(double dValue) const;

private:
    void PaintPicture(QPainter &cPainter, const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const;
    void PaintName(QPainter &cPainter, const QStyleOptionViewItem &cOption, const QModelIndex &cIndex, int iKind,
                   bool bHidden) const;
    void PaintText(QPainter &cPainter, const QStyleOptionViewItem &cOption, const QModelIndex &cIndex,
                   bool bHidden) const;
};
