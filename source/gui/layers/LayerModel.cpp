/*
 * Presents a tree of LayerItem rows to Qt views. Indexes carry a raw pointer to their row's item;
 * ItemOf turns an index back into that item, and methods taking a parent fall back to the
 * invisible root for the top level. insertRows creates blank rows, which setData, setLayer and
 * setChannel then fill, while data, flags and the drag methods read them back. An item lives until
 * removeRows frees it, so an index kept beyond that point must not be used. Whether a sculpt layer
 * is enabled is not stored but read from the scene on every call.
 */
#include "LayerModel.h"

#include "LayerDragPayload.h"
#include "LayerItem.h"
#include "LayerItemKind.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/Layer3D.h"

#include "Geometry.h"
#include "SubdivisionLevel.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

namespace {

// Column counts of the paint and sculpt models. The text table below has s_iPaintColumns entries,
// so raising that count without adding a text would leave a null pointer in the last place;
// ValueOf and setData need a case for the new column too.
constexpr int s_iPaintColumns = 10;
constexpr int s_iSculptColumns = 5;

/// Header texts by column; column 4 differs between the two models.
const char *const s_aColumnTexts[s_iPaintColumns] = {
    QT_TRANSLATE_NOOP("LayerModel", "Name"),      QT_TRANSLATE_NOOP("LayerModel", "Locked"),
    QT_TRANSLATE_NOOP("LayerModel", "Visible"),   QT_TRANSLATE_NOOP("LayerModel", "Strength"),
    QT_TRANSLATE_NOOP("LayerModel", "Mode"),      QT_TRANSLATE_NOOP("LayerModel", "Render As"),
    QT_TRANSLATE_NOOP("LayerModel", "Size"),      QT_TRANSLATE_NOOP("LayerModel", "Bits"),
    QT_TRANSLATE_NOOP("LayerModel", "Format"),    QT_TRANSLATE_NOOP("LayerModel", "Path"),
};
const char *const s_pSculptLevelText = QT_TRANSLATE_NOOP("LayerModel", "L");

/// "dir/name.ext" → "dir/nameDisabled.ext": the picture of a row that cannot be used.
QString DisabledVariant(const QString &sFile)
{
    // baseName stops at the first dot and completeSuffix takes everything after it, so further
    // dots stay behind the inserted word: "Icons/a.b.png" gives "Icons/aDisabled.b.png".
    const QFileInfo cInfo(sFile);
    return cInfo.path() + QLatin1Char('/') + cInfo.baseName() + QStringLiteral("Disabled.") + cInfo.completeSuffix();
}

/// The icon of the picture file; a null icon when the file is missing or unreadable (an icon
/// made from the file name alone would not be null).
QIcon IconOf(const QString &sFile)
{
    const QPixmap cPixmap(sFile);
    return cPixmap.isNull() ? QIcon() : QIcon(cPixmap);
}

/// The picture of column 2: solo, shown or hidden; none for any other value.
QVariant VisibilityPicture(int iVisibility)
{
    switch (iVisibility)
    {
    case 2:
        return QPixmap(QStringLiteral("Icons/soloVisibility.png"));
    case 1:
        return QPixmap(QStringLiteral("Icons/visibilityOn.png"));
    case 0:
        return QPixmap(QStringLiteral("Icons/visibilityOff.png"));
    default:
        return QVariant();
    }
}

/// Strength as the column shows it: one decimal, without a trailing ".0".
QString StrengthText(float fStrength)
{
    // Rounding comes before the cut, so a value that rounds to a whole number loses its decimal as
    // well: 0.5 stays "0.5", 1.0 becomes "1", and 0.96 first becomes "1.0" and then "1".
    QString sText = QString::number(double(fStrength), 'f', 1);
    if (sText.endsWith(QLatin1String(".0")))
        sText.chop(2);
    return sText;
}

/// Nulls the layer links and channels of the row and of every row below it, so that nothing
/// of a row being freed still refers to the scene.
void Detach(LayerItem &cItem)
{
    cItem.layerLink.SetPointerValue(nullptr, true);
    cItem.channel = nullptr;
    for (LayerItem *pChild : cItem.children)
        Detach(*pChild);
}

} // namespace

LayerModel::LayerModel(int iSystem)
    : QAbstractItemModel(nullptr)
    , m_iSystem(iSystem)
{
}

LayerModel::~LayerModel() = default;

LayerItem *LayerModel::ItemOf(const QModelIndex &cIndex) const
{
    // The model is compared before the cast because the internal pointer of another model's index
    // need not point to a LayerItem.
    if (!cIndex.isValid() || cIndex.model() != this)
        return nullptr;
    return static_cast<LayerItem *>(cIndex.internalPointer());
}

LayerItem *LayerModel::ParentRow(const QModelIndex &cParent) const
{
    // An invalid index means the top level. The result is still null as long as no top-level row
    // was ever inserted, so callers have to check it.
    LayerItem *pItem = ItemOf(cParent);
    return pItem ? pItem : m_pRoot.get();
}

QModelIndex LayerModel::index(int iRow, int iColumn, const QModelIndex &cParent) const
{
    if (iColumn < 0 || iColumn >= columnCount(cParent) || iRow < 0)
        return QModelIndex();
    // Children hang under column 0 only.
    if (cParent.isValid() && cParent.column() != 0)
        return QModelIndex();
    const LayerItem *pParent = ParentRow(cParent);
    if (!pParent || iRow >= pParent->children.size())
        return QModelIndex();
    // The cells of a row share one item pointer; the column lives in the index alone.
    return createIndex(iRow, iColumn, pParent->children[iRow]);
}

QModelIndex LayerModel::parent(const QModelIndex &cIndex) const
{
    const LayerItem *pItem = ItemOf(cIndex);
    // Top-level rows hang under the hidden root, which has no index of its own, so they report an
    // invalid parent.
    if (!pItem || !pItem->parent || pItem->parent == m_pRoot.get())
        return QModelIndex();
    LayerItem *pParent = pItem->parent;
    const LayerItem *pGrandparent = pParent->parent;
    // A parent's row number is its position in the grandparent's list, so the third child gets row
    // 2. It is searched for on each call, which takes longer the more siblings there are.
    const int iRow = pGrandparent ? int(pGrandparent->children.indexOf(pParent)) : 0;
    return createIndex(iRow, 0, pParent);
}

int LayerModel::rowCount(const QModelIndex &cParent) const
{
    // Answering 0 here keeps a row's children from appearing again under each of its other cells.
    if (cParent.isValid() && cParent.column() != 0)
        return 0;
    const LayerItem *pParent = ParentRow(cParent);
    return pParent ? int(pParent->children.size()) : 0;
}

int LayerModel::columnCount(const QModelIndex &) const
{
    return m_iSystem == SystemSculpt ? s_iSculptColumns : s_iPaintColumns;
}

// The unformatted value behind a cell. Channel rows carry a name, a lock and a visibility; their
// other columns give an empty QVariant, which a view paints as a blank cell.
QVariant LayerModel::ValueOf(const LayerItem &cItem, int iColumn) const
{
    if (cItem.kind == KindChannel)
    {
        switch (iColumn)
        {
        case 0:
            return cItem.name;
        case 1:
            return cItem.locked;
        case 2:
            return cItem.visibility;
        default:
            return QVariant();
        }
    }
    switch (iColumn)
    {
    case 0:
        return cItem.name;
    case 1:
        return cItem.locked;
    case 2:
        return cItem.visibility;
    case 3:
        return cItem.kind == KindGeometry ? QVariant() : QVariant(cItem.strength);
    case 4:
        // Level -1 marks a sculpt row without a level and leaves the cell blank, whereas level 0
        // is a real value and is shown.
        if (m_iSystem == SystemSculpt)
            return cItem.level == -1 ? QVariant() : QVariant(cItem.level);
        // A mode written only with the edit role (as the panel writes it) still shows.
        return cItem.modeText.isEmpty() ? cItem.blendMode : cItem.modeText;
    case 5:
        return cItem.renderAs;
    case 6:
        return cItem.size;
    case 7:
        return cItem.bits;
    case 8:
        return cItem.format;
    case 9:
        return cItem.path;
    default:
        return QVariant();
    }
}

QVariant LayerModel::DecorationOf(const LayerItem &cItem, const QModelIndex &cIndex) const
{
    switch (cIndex.column())
    {
    case 0:
        if (cItem.kind == KindChannel)
            return QPixmap(cItem.decoration);
        // An empty file name goes straight to IconOf and yields a null icon. Only sculpt layers
        // can lose the enabled flag, so theirs are the rows that reach the disabled picture:
        // "Icons/x.png" turns into "Icons/xDisabled.png".
        if (cItem.decoration.isEmpty() || flags(cIndex).testFlag(Qt::ItemIsEnabled))
            return IconOf(cItem.decoration);
        return IconOf(DisabledVariant(cItem.decoration));
    case 1:
        return cItem.locked ? QVariant(QPixmap(QStringLiteral("Icons/lockSmall.png"))) : QVariant();
    case 2:
        return VisibilityPicture(cItem.visibility);
    default:
        return QVariant();
    }
}

QVariant LayerModel::ToolTipOf(const LayerItem &cItem) const
{
    // Geometry rows show their bare name, layers and masks the longer text built below, and
    // channels no tip.
    if (cItem.kind == KindGeometry)
        return cItem.name;
    if (cItem.kind != KindLayer && cItem.kind != KindMask)
        return QVariant();
    QString sTip = cItem.name;
    if (m_iSystem == SystemSculpt)
    {
        if (cItem.level != -1)
            sTip += tr("<br>Level %1").arg(cItem.level);
        return sTip;
    }
    // One arg call fills both places of %1, so the size "2048" reads "2048x2048 pixels". The line
    // is left out when the path is exactly "ptex"; the comparison respects case, although the path
    // is shown in capitals further down.
    if (cItem.path != QLatin1String("ptex"))
        sTip += tr("<br>%1x%1 pixels").arg(cItem.size);
    sTip += tr("<br>%1 bits per channel").arg(cItem.bits);
    if (!cItem.path.isEmpty())
        sTip += tr("<br>Save as: %1", "Please swap if necessary").arg(cItem.path.toUpper());
    return sTip;
}

QVariant LayerModel::data(const QModelIndex &cIndex, int iRole) const
{
    if (cIndex.row() < 0 || cIndex.column() < 0 || !cIndex.model())
        return QVariant();
    const LayerItem *pItem = ItemOf(cIndex);
    if (!pItem)
        return QVariant();
    switch (iRole)
    {
    // Layers alone get the shortened strength text. A mask's strength goes out as the plain
    // number, and the edit role returns the full value for both, so an editor does not start from
    // a rounded one.
    case Qt::DisplayRole:
        if (pItem->kind == KindLayer && cIndex.column() == 3)
            return StrengthText(pItem->strength);
        return ValueOf(*pItem, cIndex.column());
    case Qt::EditRole:
    case Qt::WhatsThisRole:
    case Qt::AccessibleTextRole:
    case Qt::AccessibleDescriptionRole:
        return ValueOf(*pItem, cIndex.column());
    case Qt::DecorationRole:
        return DecorationOf(*pItem, cIndex);
    case Qt::ToolTipRole:
        return ToolTipOf(*pItem);
    case Qt::UserRole:
        return pItem->kind;
    default:
        return QVariant();
    }
}

// Writes one field of the row and reports that single cell as changed. Values pass through
// QVariant's conversions, so text that is no number arrives as 0 in a numeric column. The item
// flags are not consulted here: a caller that wants to spare disabled rows has to check them
// itself.
bool LayerModel::setData(const QModelIndex &cIndex, const QVariant &cValue, int iRole)
{
    if (cIndex.row() < 0 || cIndex.column() < 0 || cIndex.model() != this)
        return false;
    LayerItem *pItem = ItemOf(cIndex);
    if (!pItem)
    {
        qDebug() << "error setting data: item is null";
        return false;
    }
    switch (iRole)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (cIndex.column())
        {
        case 0:
            pItem->name = cValue.toString();
            break;
        case 1:
            pItem->locked = cValue.toBool();
            break;
        case 2:
            // A channel is shown or hidden, never soloed.
            if (!(pItem->kind == KindChannel && cValue.toInt() == 2))
                pItem->visibility = cValue.toInt();
            break;
        case 3:
            pItem->strength = float(cValue.toDouble());
            break;
        case 4:
            // The paint mode is held in two fields: the display role sets the shown text, the edit
            // role the blend mode. ValueOf prefers the shown text, so once that is set, a later
            // edit-role write does not alter what the cell displays.
            if (m_iSystem == SystemSculpt)
                pItem->level = cValue.toInt();
            else if (iRole == Qt::DisplayRole)
                pItem->modeText = cValue.toString();
            else
                pItem->blendMode = cValue.toString();
            break;
        case 5:
            pItem->renderAs = cValue.toString();
            break;
        case 6:
            pItem->size = cValue.toString();
            break;
        case 7:
            pItem->bits = cValue.toInt();
            break;
        case 8:
            pItem->format = cValue.toString();
            break;
        case 9:
            pItem->path = cValue.toString();
            break;
        default:
            break;
        }
        break;
    case Qt::DecorationRole:
        if (cIndex.column() == 0)
            pItem->decoration = cValue.toString();
        break;
    case Qt::UserRole:
        pItem->kind = cValue.toInt();
        break;
    // A refused role returns before the signal, so views do not repaint for it.
    default:
        return false;
    }
    emit dataChanged(cIndex, cIndex);
    return true;
}

QString LayerModel::SectionText(int iSection) const
{
    // The limit comes from columnCount, so section 7 has a text in the paint model and none in the
    // sculpt model, and the table is never read past its end.
    if (iSection < 0 || iSection >= columnCount())
        return QString();
    if (iSection == 4 && m_iSystem == SystemSculpt)
        return tr(s_pSculptLevelText);
    return tr(s_aColumnTexts[iSection]);
}

QVariant LayerModel::headerData(int iSection, Qt::Orientation eOrientation, int iRole) const
{
    // The user role gives the column's name for lock and visibility too. For display those two
    // return an empty string instead of falling through, because the base class would answer with
    // the section number, such as 2 for section 1.
    if (eOrientation == Qt::Horizontal && (iRole == Qt::UserRole || iRole == Qt::DisplayRole))
    {
        const QString sText = SectionText(iSection);
        if (!sText.isEmpty())
        {
            // The header paints the lock and eye pictures in these two sections.
            if (iRole == Qt::DisplayRole && (iSection == 1 || iSection == 2))
                return QString();
            return sText;
        }
    }
    return QAbstractItemModel::headerData(iSection, eOrientation, iRole);
}

QStringList LayerModel::mimeTypes() const
{
    return {LayerDragPayload::MimeType()};
}

QMimeData *LayerModel::mimeData(const QModelIndexList &aIndexes) const
{
    // The payload gets one entry per index, not per row. This works out for drags because flags
    // permits them from column 0 only, so a dragged row arrives once.
    QList<const LayerItem *> aRows;
    aRows.reserve(aIndexes.size());
    for (const QModelIndex &cIndex : aIndexes)
        aRows.append(ItemOf(cIndex));
    auto *pData = new QMimeData;
    pData->setData(LayerDragPayload::MimeType(), LayerDragPayload::Write(aRows));
    return pData;
}

Qt::DropActions LayerModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions LayerModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

bool LayerModel::insertRows(int iRow, int iCount, const QModelIndex &cParent)
{
    // The rows of a parent hang under its column 0, whatever cell names it.
    const QModelIndex cRowParent = cParent.isValid() ? cParent.siblingAtColumn(0) : cParent;
    // iRow may equal the row count, which appends: with 3 rows, positions 0 to 3 are accepted and
    // 4 is refused.
    if (iRow < 0 || iCount < 1 || iRow > rowCount(cRowParent))
        return false;
    // ItemOf is used instead of ParentRow because the root may not exist yet; the first top-level
    // insertion creates it.
    LayerItem *pParent = ItemOf(cRowParent);
    if (!pParent)
    {
        if (!m_pRoot)
            m_pRoot = std::make_unique<LayerItem>();
        pParent = m_pRoot.get();
    }
    // Views must be told before the child list changes. Both ends of the range are inclusive: iRow
    // 2 with iCount 3 announces rows 2 to 4.
    beginInsertRows(cRowParent, iRow, iRow + iCount - 1);
    for (int i = 0; i < iCount; ++i)
    {
        // New rows start out blank; kind, name and links follow through later calls, so views can
        // briefly see rows without content.
        auto *pItem = new LayerItem;
        pItem->parent = pParent;
        pParent->children.insert(iRow + i, pItem);
    }
    endInsertRows();
    return true;
}

bool LayerModel::removeRows(int iRow, int iCount, const QModelIndex &cParent)
{
    const QModelIndex cRowParent = cParent.isValid() ? cParent.siblingAtColumn(0) : cParent;
    LayerItem *pParent = ParentRow(cRowParent);
    if (iRow < 0 || iCount <= 0 || !pParent || iRow + iCount > rowCount(cRowParent))
        return false;
    // Links are cut through the whole subtree before the first item is freed.
    for (int i = iRow; i < iRow + iCount; ++i)
        Detach(*pParent->children[i]);
    beginRemoveRows(cRowParent, iRow, iRow + iCount - 1);
    // The position stays at iRow because the rows behind move up after each removal. Removing 2
    // rows at 1 takes the old row 1, then the old row 2, which by then sits at 1.
    for (int i = 0; i < iCount; ++i)
        delete pParent->children.takeAt(iRow);
    endRemoveRows();
    return true;
}

bool LayerModel::removeColumns(int, int, const QModelIndex &)
{
    return false;
}

// A layer without a lock is usable at every level; a locked one only while the geometry's active
// level is the very node it is locked to. A row not linked to a Layer3D counts as disabled, and so
// does each row while no geometry is active.
bool LayerModel::IsSculptLayerEnabled(const LayerItem &cItem) const
{
    const auto *pLayer = dynamic_cast<const Layer3D *>(cItem.layerLink.PointerValue());
    const kalvex::Geometry *pGeometry = kalvex::detail::InterfaceServices::Current().ActiveGeometry();
    if (!pLayer || !pGeometry)
        return false;
    const kalvex::Node *pLock = pLayer->m_pLock.Value();
    if (!pLock)
        return true;
    const kalvex::Node *pActive = pGeometry->ActiveLevel();
    return pLock == pActive;
}

Qt::ItemFlags LayerModel::flags(const QModelIndex &cIndex) const
{
    const LayerItem *pItem = ItemOf(cIndex);
    if (!pItem)
        return Qt::NoItemFlags;
    Qt::ItemFlags eFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The answer depends on the active level at the time of the call, so it can change without a
    // model signal; views pick it up when they next ask.
    if (m_iSystem == SystemSculpt && pItem->kind == KindLayer && !IsSculptLayerEnabled(*pItem))
        eFlags = Qt::ItemIsSelectable;
    switch (pItem->kind)
    {
    case KindLayer:
    case KindMask:
        eFlags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        break;
    case KindGeometry:
        // Column 3 is the strength, which a geometry row does not have.
        if (cIndex.column() != 3)
            eFlags |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    if (cIndex.column() != 0)
        eFlags &= ~Qt::ItemIsDragEnabled;
    return eFlags;
}

void LayerModel::setLayer(const QModelIndex &cIndex, kalvex::Layer *pLayer)
{
    if (LayerItem *pItem = ItemOf(cIndex))
        pItem->layerLink.SetPointerValue(pLayer, true);
}

kalvex::Layer *LayerModel::layer(const QModelIndex &cIndex) const
{
    const LayerItem *pItem = ItemOf(cIndex);
    return pItem ? pItem->layerLink.Value() : nullptr;
}

void LayerModel::setChannel(const QModelIndex &cIndex, kalvex::TexturePool *pChannel)
{
    if (LayerItem *pItem = ItemOf(cIndex))
        pItem->channel = pChannel;
}

kalvex::TexturePool *LayerModel::channel(const QModelIndex &cIndex) const
{
    const LayerItem *pItem = ItemOf(cIndex);
    return pItem ? pItem->channel : nullptr;
}

bool LayerModel::hasLayerNamed(const QString &sName, const QModelIndex &cIndex) const
{
    // The comparison reads the edit value of the very cell passed in, which is the name in column
    // 0; the recursion below passes that column. A matching name without a layer link does not
    // count, but the search goes on below it.
    if (cIndex.isValid() && data(cIndex, Qt::EditRole).toString().compare(sName, Qt::CaseInsensitive) == 0 &&
        layer(cIndex))
        return true;
    const QModelIndex cRows = cIndex.isValid() ? cIndex.siblingAtColumn(0) : cIndex;
    for (int i = 0; i < rowCount(cRows); ++i)
        if (hasLayerNamed(sName, index(i, 0, cRows)))
            return true;
    return false;
}

void LayerModel::clear()
{
    // Without a root the row count is 0, and removeRows refuses a zero count before it signals
    // anything. The root itself stays for the next insertion.
    removeRows(0, rowCount(QModelIndex()), QModelIndex());
}
