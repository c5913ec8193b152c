#pragma once
// The item model behind one tree of the layer panel: sculpt layers, or paint channels with
// their layers and masks.

#include <QtCore/QAbstractItemModel>

#include <memory>

class LayerItem;

namespace kalvex {
class Layer;
class TexturePool;
} // namespace kalvex

/// A tree of `LayerItem` rows that mirrors part of the scene; it never changes the scene
/// itself. System 0 is the paint model (10 columns: "Name", "Locked", "Visible",
/// "Strength", "Mode", "Render As", "Size", "Bits", "Format", "Path"), system 1 the sculpt
/// model (5 columns, column 4 "L" for the locked level). A row's kind (`LayerItemKind`)
/// answers `Qt::UserRole` in every column; children hang under column 0 only. Dragged rows
/// become the layer drag payload; the model decodes no drops.
/// Thread-safety: GUI thread only.
class LayerModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum System
    {
        SystemPaint = 0,
        SystemSculpt = 1,
    };

    /// A model without rows and without parent object.
    explicit LayerModel(int iSystem);
    ~LayerModel() override;

    int system() const { return m_iSystem; }

    QModelIndex index(int iRow, int iColumn, const QModelIndex &cParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &cIndex) const override;
    /// The children of the parent's row; 0 for a parent in another column than 0.
    int rowCount(const QModelIndex &cParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &cParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &cIndex, int iRole = Qt::DisplayRole) const override;
    /// Display and edit roles write the column's value, the decoration role the icon file of
    /// column 0, `Qt::UserRole` the kind; every other role is refused.
    bool setData(const QModelIndex &cIndex, const QVariant &cValue, int iRole = Qt::EditRole) override;
    QVariant headerData(int iSection, Qt::Orientation eOrientation, int iRole = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    /// The layer drag payload of the rows; the caller owns the result.
    QMimeData *mimeData(const QModelIndexList &aIndexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool insertRows(int iRow, int iCount, const QModelIndex &cParent = QModelIndex()) override;
    /// Detaches the rows and everything below them from their layers and channels, then
    /// frees them.
    bool removeRows(int iRow, int iCount, const QModelIndex &cParent = QModelIndex()) override;
    bool removeColumns(int iColumn, int iCount, const QModelIndex &cParent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &cIndex) const override;
    Qt::DropActions supportedDragActions() const override;

    /// Links the row to its scene layer (nothing for an invalid index).
    void setLayer(const QModelIndex &cIndex, kalvex::Layer *pLayer);
    /// The row's scene layer; null for an invalid index.
    kalvex::Layer *layer(const QModelIndex &cIndex) const;
    void setChannel(const QModelIndex &cIndex, kalvex::TexturePool *pChannel);
    kalvex::TexturePool *channel(const QModelIndex &cIndex) const;
    /// Whether the index's row or any row below it (depth first; the top-level rows for an
    /// invalid index) has the name, ignoring case, and a layer link.
    bool hasLayerNamed(const QString &sName, const QModelIndex &cIndex) const;

public slots:
    /// Removes every top-level row; nothing (and no signal) on an empty model.
    void clear();

private:
    /// The row of the index; null for an invalid index or one of another model.
    LayerItem *ItemOf(const QModelIndex &cIndex) const;
    /// The row whose children the parent index lists: its item, or the root.
    LayerItem *ParentRow(const QModelIndex &cParent) const;
    QVariant ValueOf(const LayerItem &cItem, int iColumn) const;
    QVariant DecorationOf(const LayerItem &cItem, const QModelIndex &cIndex) const;
    QVariant ToolTipOf(const LayerItem &cItem) const;
    bool IsSculptLayerEnabled(const LayerItem &cItem) const;
    /// The untranslated header text of the section; empty when the model has no such column.
    QString SectionText(int iSection) const;

    std::unique_ptr<LayerItem> m_pRoot; ///< invisible root row; null until the first top-level insertion
    const int m_iSystem;
};
