// What the two pages of the layer panel list: every rebuild empties one model and fills it
// again from the scene, selects the active layer's row and enables the page's buttons.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"
#include "Layer.h"
#include "Preferences.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/LayerView.h"
#include "mesh/Layer3D.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtWidgets/QComboBox>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QToolButton>

#include <vector>

namespace GUI {
namespace {

using LayerPanel::ShowLayerMask;

/// Size, bits and storage of a paint layer, read from the text of its texture format
/// "<size,colour,background,bits,format>"; missing fields and fields that are no number read
/// as 0 and empty text.
struct TextureFormatText
{
    unsigned m_iSize = 0;
    unsigned m_iBits = 0;
    QString m_sFormat;
};

// The brackets are removed and the rest is split at the commas, so "<2048,white,black,8,tif>"
// gives size 2048, bits 8 and storage "tif". The two colour fields in between are passed over.
TextureFormatText ReadTextureFormat(QString sName)
{
    TextureFormatText c;
    // A name without "<" is no format description, so the caller gets zeros and empty text instead
    // of numbers picked out of an ordinary name.
    if (!sName.contains(QLatin1Char('<')))
        return c;
    sName.remove(QLatin1Char('<'));
    sName.remove(QLatin1Char('>'));
    const QStringList aFields = sName.split(QLatin1Char(','));
    // value() yields an empty string past the end of the list and toUInt() yields 0 for text that
    // is no number, so a short or odd description needs no length check.
    c.m_iSize = aFields.value(0).trimmed().toUInt();
    c.m_iBits = aFields.value(3).trimmed().toUInt();
    c.m_sFormat = aFields.value(4);
    return c;
}

} // namespace

// The walk starts at the layer itself and climbs through its parents, so a layer nested under
// another one, such as a mask, can still find its channel through an ancestor. A null layer, or a
// chain where no container is a texture pool, gives nullptr.
kalvex::TexturePool *CombinedLayerDialog::ChannelOf(const kalvex::Layer *pLayer)
{
    for (const kalvex::TreeNode *p = pLayer; p; p = p->Parent())
        if (const auto *pAsLayer = dynamic_cast<const kalvex::Layer *>(p))
            if (auto *pChannel = dynamic_cast<kalvex::TexturePool *>(pAsLayer->Container()))
                return pChannel;
    return nullptr;
}

// The mode number belongs to the layer and its name to the mixer of the channel above it; when
// either is missing the result is empty text. RebuildPaintModel also uses this name as the key
// that finds the entry of the mode box.
QString CombinedLayerDialog::BlendModeNameOf(const kalvex::Layer *pLayer)
{
    const auto *pPool = dynamic_cast<const kalvex::TexturePool *>(pLayer);
    const kalvex::TexturePool *pChannel = ChannelOf(pLayer);
    kalvex::TextureMixer *pMixer = pChannel ? pChannel->Mixer() : nullptr;
    return pPool && pMixer ? pMixer->BlendModeName(pPool->BlendMode()) : QString();
}

namespace {

/// The layer's masks: its children that are texture pools used as masks, in child order.
std::vector<kalvex::Layer *> MasksOf(const kalvex::Layer *pLayer)
{
    std::vector<kalvex::Layer *> aMasks;
    for (kalvex::TreeNode *p = pLayer->FirstChild(); p; p = p->NextSibling())
    {
        auto *pPool = dynamic_cast<kalvex::TexturePool *>(p);
        auto *pMask = dynamic_cast<kalvex::Layer *>(p);
        // Both casts of the child are needed: the pool answers for the usage, the layer pointer is
        // what the caller puts in its row. Children that are only one of the two are passed over.
        if (pPool && pMask && int(pPool->Usage()) == 1)
            aMasks.push_back(pMask);
    }
    return aMasks;
}

/// The stack's layers bottom first. A flat stack is walked along its links once; one whose
/// enumeration differs from that walk (layers with children) is read by index.
std::vector<kalvex::Layer *> LayersOf(const kalvex::LayerContainer &cStack, unsigned iCount)
{
    std::vector<kalvex::Layer *> aLayers;
    aLayers.reserve(iCount);
    // The size test ends the walk even if the chain holds more layers than iCount. An empty stack
    // never asks for layer 0.
    for (kalvex::Layer *p = iCount ? cStack.Layer(0) : nullptr; p && aLayers.size() < iCount; p = p->Next())
    {
        if (p->Children())
            break;
        aLayers.push_back(p);
    }
    // With a count of 3 and children on the second layer, the walk stops holding one layer. 1 is
    // not 3, so the list is emptied and read again as indexes 0, 1 and 2.
    if (aLayers.size() == iCount)
        return aLayers;
    aLayers.clear();
    // Entries read by index are stored unchecked, so the list can hold null pointers;
    // RebuildSculptModel tests each one before it makes a row.
    for (unsigned n = 0; n < iCount; ++n)
        aLayers.push_back(cStack.Layer(n));
    return aLayers;
}

QModelIndex AppendRow(LayerModel *pModel, const QModelIndex &cParent)
{
    // The row count before the insertion is the number of the new row. Rows are only ever added at
    // the end here, so the numbers of rows made earlier, which callers keep as parents, do not
    // shift.
    const int iRow = pModel->rowCount(cParent);
    pModel->insertRow(iRow, cParent);
    return pModel->index(iRow, 0, cParent);
}

void SetCell(LayerModel *pModel, const QModelIndex &cRow, int iColumn, const QVariant &cValue)
{
    pModel->setData(pModel->index(cRow.row(), iColumn, cRow.parent()), cValue, Qt::EditRole);
}

/// Columns 4 to 9 of a paint layer or mask row, in the order 4, 5, 7, 6, 9.
void FillPaintColumns(LayerModel *pModel, const QModelIndex &cRow, kalvex::Layer *pLayer)
{
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(pLayer);
    kalvex::TexturePool *pChannel = CombinedLayerDialog::ChannelOf(pLayer);
    SetCell(pModel, cRow, 4, CombinedLayerDialog::BlendModeNameOf(pLayer));
    SetCell(pModel, cRow, 5, pChannel ? pChannel->Name() : QString());
    // The size and bits in the pool's name are only a first answer. If the first tile exists, its
    // real values replace them: a name that says 2048 and 8 over a 1024 wide, 16 bit tile shows
    // 1024 and 16. The storage text still comes from the name.
    TextureFormatText cFormat = ReadTextureFormat(pPool ? pPool->Name() : QString());
    if (pPool && pPool->TileCount() > 0)
        if (const kalvex::Texture *pTile = pPool->Tile(0u))
        {
            cFormat.m_iSize = pTile->Width();
            cFormat.m_iBits = pTile->BitDepth();
        }
    SetCell(pModel, cRow, 7, cFormat.m_iBits);
    SetCell(pModel, cRow, 6, cFormat.m_iSize);
    SetCell(pModel, cRow, 9, cFormat.m_sFormat);
}

} // namespace

// Also serves as the base of a paint layer row, so what is set here holds for both pages unless
// AddPaintLayerRow overwrites it afterwards.
QModelIndex CombinedLayerDialog::AddSculptLayerRow(LayerModel *model, const QModelIndex &parent, kalvex::Layer *pLayer)
{
    const QModelIndex cRow = AppendRow(model, parent);
    model->setData(cRow, pLayer->Name(), Qt::DisplayRole);
    model->setData(cRow, int(KindLayer), Qt::UserRole);
    model->setData(cRow, QStringLiteral("Icons/object_sculptLayer.png"), Qt::DecorationRole);
    model->setLayer(cRow, pLayer);
    SetCell(model, cRow, 2, pLayer->Visible());
    SetCell(model, cRow, 1, pLayer->Locked());
    // The column holds percent while the layer holds a fraction, so 0.25 is shown as 25.
    SetCell(model, cRow, 3, pLayer->Transparency() * 100.0f);
    // Only a Layer3D has a locked level. On a paint row column 4 holds the blend mode name
    // instead, written later by FillPaintColumns.
    if (const auto *pSculptLayer = dynamic_cast<const Layer3D *>(pLayer))
        SetCell(model, cRow, 4, int(pSculptLayer->LockedLevelIndex()));
    return cRow;
}

// The row gets neither a layer nor a channel attached; its kind in Qt::UserRole is what marks it
// as the geometry.
QModelIndex CombinedLayerDialog::AddGeometryRow(LayerModel *model, const QModelIndex &parent, kalvex::Geometry *pGeometry)
{
    const QModelIndex cRow = AppendRow(model, parent);
    model->setData(cRow, pGeometry->Name(), Qt::DisplayRole);
    model->setData(cRow, int(KindGeometry), Qt::UserRole);
    model->setData(cRow, QStringLiteral("Icons/object_XGeometry.png"), Qt::DecorationRole);
    SetCell(model, cRow, 2, pGeometry->Visible());
    SetCell(model, cRow, 1, pGeometry->Locked());
    return cRow;
}

QModelIndex CombinedLayerDialog::AddChannelRow(LayerModel *model, const QModelIndex &parent, kalvex::TexturePool *pChannel)
{
    const QModelIndex cRow = AppendRow(model, parent);
    model->setData(cRow, pChannel->Name(), Qt::DisplayRole);
    model->setData(cRow, int(KindChannel), Qt::UserRole);
    model->setData(cRow, QStringLiteral("Icons/triOpen.png"), Qt::DecorationRole);
    // Visibility and lock belong to the tree node, not to the pool. A channel that is no tree node
    // is listed as hidden and unlocked.
    const auto *pNode = dynamic_cast<const kalvex::TreeNode *>(pChannel);
    SetCell(model, cRow, 2, pNode && pNode->Visible());
    model->setChannel(cRow, pChannel);
    SetCell(model, cRow, 1, pNode && pNode->Locked());
    return cRow;
}

QModelIndex CombinedLayerDialog::AddPaintLayerRow(LayerModel *model, const QModelIndex &parent, kalvex::Layer *pLayer)
{
    const QModelIndex cRow = AddSculptLayerRow(model, parent, pLayer);
    model->setData(cRow, QStringLiteral("Icons/object_paintLayer.png"), Qt::DecorationRole);
    // This has to follow the sculpt row's filling, because both write column 4 and the blend mode
    // must be the value that stays.
    FillPaintColumns(model, cRow, pLayer);
    return cRow;
}

QModelIndex CombinedLayerDialog::AddMaskRow(LayerModel *model, const QModelIndex &parent, kalvex::Layer *pMask)
{
    const QModelIndex cRow = AppendRow(model, parent);
    // A mask is attached as a layer like any other, which lets FindVisibilityIndex find its row by
    // the layer pointer.
    model->setLayer(cRow, pMask);
    model->setData(cRow, int(KindMask), Qt::UserRole);
    model->setData(cRow, QStringLiteral("Icons/object_paintLayerMask.png"), Qt::DecorationRole);
    model->setData(cRow, pMask->Name(), Qt::DisplayRole);
    SetCell(model, cRow, 2, pMask->Visible());
    SetCell(model, cRow, 1, pMask->Locked());
    SetCell(model, cRow, 3, pMask->Transparency() * 100.0f);
    FillPaintColumns(model, cRow, pMask);
    return cRow;
}

void CombinedLayerDialog::SelectRow(LayerView *pView, const QModelIndex &cIndex)
{
    QItemSelectionModel *pSelection = pView->selectionModel();
    // Select adds the whole row without clearing what is selected already. The current index is
    // then moved with NoUpdate, so that the second call leaves the selection as the first one made
    // it.
    pSelection->select(cIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pSelection->setCurrentIndex(cIndex, QItemSelectionModel::NoUpdate);
    pView->setFocus(Qt::OtherFocusReason);
}

// 1 rebuilds the paint page and any other value the sculpt page. Filling and selecting rows can
// send signals that lead back here; the flag makes such a nested call return at once, so a half
// filled model is not emptied under the running loop.
void CombinedLayerDialog::RebuildModel(int system)
{
    if (rebuilding)
        return;
    rebuilding = true;
    {
        // Without the blocker, setChecked() would send the button's signals as if the user had
        // pressed it.
        const QSignalBlocker cBlock(sculptMaskButton);
        sculptMaskButton->setChecked(ShowLayerMask());
    }
    if (system == 1)
        RebuildPaintModel();
    else
        RebuildSculptModel();
    // SelectRow gives the focus to the view, so the main window gets it back only after the rows
    // are built.
    if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
        pWindow->setFocus(Qt::OtherFocusReason);
    rebuilding = false;
}

void CombinedLayerDialog::RebuildPaintModel()
{
    // Which rows were open, by the name they were listed under, so that the new rows open the
    // same way; a row renamed since comes back closed.
    QHash<QString, bool> aChannelOpen, aLayerOpen;
    // The open state has to be read before ClearModel removes the rows. Entries are keyed by name,
    // so of two rows with the same name the one read last decides for both.
    for (int r = 0; r < paintModel->rowCount(); ++r)
    {
        const QModelIndex cTop = paintModel->index(r, 0);
        if (paintModel->channel(cTop))
            aChannelOpen.insert(paintModel->data(cTop).toString(),
                                paintModel->rowCount(cTop) > 0 && paintView->isExpanded(cTop));
        for (int c = 0; c < paintModel->rowCount(cTop); ++c)
        {
            const QModelIndex cChild = paintModel->index(c, 0, cTop);
            if (paintModel->layer(cChild))
                aLayerOpen.insert(paintModel->data(cChild).toString(),
                                  paintModel->rowCount(cChild) > 0 && paintView->isExpanded(cChild));
        }
    }
    ClearModel(1);

    const kalvex::detail::InterfaceServices &cInterface = kalvex::detail::InterfaceServices::Current();
    kalvex::Geometry *pGeometry = cInterface.ActiveGeometry();
    newPaintLayerButton->setEnabled(pGeometry != nullptr);
    material = pGeometry ? pGeometry->Material() : nullptr;
    paintChannel = nullptr;
    // The buttons start disabled and are enabled again as matching rows turn up, so the early
    // return for a missing material leaves them off.
    deletePaintLayerButton->setEnabled(false);
    modeBox->setEnabled(false);
    newPaintLayerMaskButton->setEnabled(false);
    kalvex::Material *pMaterial = material.Value();
    if (!pMaterial)
        return;

    const kalvex::Layer *pActive = cInterface.ActivePaintLayer();
    for (unsigned t = 0; t < pMaterial->TextureCount(); ++t)
    {
        kalvex::TexturePool *pTexture = pMaterial->Texture(t);
        if (auto *pStack = dynamic_cast<kalvex::LayerContainer *>(pTexture))
        {
            // The channel is noted before its layers are counted, so a stack with a single layer
            // is still remembered although it gets no row.
            Channel(t) = pTexture;
            if (pStack->LayerCount() < 2)
                continue;
            const QModelIndex cChannelRow = AddChannelRow(paintModel, QModelIndex(), pTexture);
            // Layer 0 gets no row. Counting down puts the top layer first: a stack of 4 lists 3,
            // 2, 1. The test for fewer than 2 layers above also keeps the unsigned LayerCount() -
            // 1 from wrapping round on an empty stack.
            for (unsigned k = pStack->LayerCount() - 1; k >= 1; --k)
            {
                kalvex::Layer *pLayer = pStack->Layer(k);
                if (!pLayer)
                    continue;
                const QModelIndex cLayerRow = AddPaintLayerRow(paintModel, cChannelRow, pLayer);
                if (pLayer == pActive)
                {
                    deletePaintLayerButton->setEnabled(true);
                    modeBox->setEnabled(true);
                    SelectRow(paintView, cLayerRow);
                    // The box is only following the scene here; blocking its signals keeps this
                    // from looking like a mode chosen by the user. findData() gives -1 for an
                    // unknown name, which leaves the box without a current entry.
                    const QSignalBlocker cBlock(modeBox);
                    modeBox->setCurrentIndex(modeBox->findData(BlendModeNameOf(pLayer), Qt::UserRole,
                                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
                    paintChannel = pStack;
                }
                // One listed layer is enough to enable this button, whether or not it is the
                // active one.
                newPaintLayerMaskButton->setEnabled(true);
                const std::vector<kalvex::Layer *> aMasks = MasksOf(pLayer);
                for (auto it = aMasks.rbegin(); it != aMasks.rend(); ++it)
                {
                    const QModelIndex cMaskRow = AddMaskRow(paintModel, cLayerRow, *it);
                    // Masks are compared by ID, layers above by pointer. An active mask enables
                    // deletion but leaves the mode box as it was.
                    if (pActive && pActive->ID() == (*it)->ID())
                    {
                        SelectRow(paintView, cMaskRow);
                        paintChannel = pStack;
                        deletePaintLayerButton->setEnabled(true);
                    }
                }
                paintView->setExpanded(cLayerRow, aLayerOpen.value(pLayer->Name(), false));
                // A layer held in a solo state shows 2 in its visibility cell, in place of the
                // plain true or false that AddSculptLayerRow wrote.
                for (const SoloState *pState : std::as_const(soloStates))
                    if (pState->m_pLayer == pLayer)
                        paintModel->setData(cLayerRow.siblingAtColumn(2), 2, Qt::EditRole);
            }
            // The remembered state may close the channel that holds the selected row, so the loop
            // that opens the parents of selected rows has to come after it.
            paintView->setExpanded(cChannelRow, aChannelOpen.value(pTexture->Name(), false));
        }
        // A selected row is never hidden under a closed parent.
        for (const QModelIndex &cSelected : paintView->selectionModel()->selectedRows())
            for (QModelIndex p = cSelected.parent(); p.isValid(); p = p.parent())
                paintView->setExpanded(p, true);
    }
}

void CombinedLayerDialog::RebuildSculptModel()
{
    ClearModel(0);
    geometry = kalvex::detail::InterfaceServices::Current().ActiveGeometry();
    kalvex::Geometry *pGeometry = geometry.Value();
    LayerPanel::TakeBackLockWarning(pGeometry);
    if (!pGeometry)
    {
        newSculptLayerButton->setEnabled(false);
        return;
    }
    newSculptLayerButton->setEnabled(true);
    auto *pStack = dynamic_cast<kalvex::LayerContainer *>(pGeometry);
    // No active layer means that the geometry itself is being worked on; the end of the method
    // then selects the geometry's row and disables the layer buttons.
    const kalvex::Layer *pActive = pStack ? pStack->ActiveLayer() : nullptr;
    const std::vector<kalvex::Layer *> aLayers =
        pStack ? LayersOf(*pStack, pGeometry->LayerCount()) : std::vector<kalvex::Layer *>();
    // The list is bottom first and the view is top first, hence the reverse walk. The geometry's
    // row is added after the loop and so stands below all layers.
    for (auto it = aLayers.rbegin(); it != aLayers.rend(); ++it)
    {
        kalvex::Layer *pLayer = *it;
        if (!pLayer)
            continue;
        const QModelIndex cRow = AddSculptLayerRow(sculptModel, QModelIndex(), pLayer);
        if (pLayer == pActive)
        {
            deleteSculptLayerButton->setEnabled(true);
            sculptMaskButton->setEnabled(true);
            const QSignalBlocker cBlock(sculptMaskButton);
            sculptMaskButton->setChecked(ShowLayerMask());
            SelectRow(sculptView, cRow);
        }
    }
    const QModelIndex cGeometryRow = AddGeometryRow(sculptModel, QModelIndex(), pGeometry);
    if (!pActive)
    {
        deleteSculptLayerButton->setEnabled(false);
        sculptMaskButton->setEnabled(false);
        SelectRow(sculptView, cGeometryRow);
    }
}

// Looks at the second and third level of the model, where the paint page keeps its layers and
// masks. Top rows are not compared, so a layer listed there gives an invalid index. The result
// points at column 2, the visibility cell.
QModelIndex CombinedLayerDialog::FindVisibilityIndex(const LayerModel *model, const kalvex::Layer *layer)
{
    // Rows may carry no layer, and a null argument would match the first of them.
    if (!layer)
        return QModelIndex();
    for (int r = 0; r < model->rowCount(); ++r)
    {
        const QModelIndex cTop = model->index(r, 0);
        for (int c = 0; c < model->rowCount(cTop); ++c)
        {
            const QModelIndex cChild = model->index(c, 0, cTop);
            if (model->layer(cChild) == layer)
                return cChild.siblingAtColumn(2);
            for (int m = 0; m < model->rowCount(cChild); ++m)
            {
                const QModelIndex cGrandChild = model->index(m, 0, cChild);
                if (model->layer(cGrandChild) == layer)
                    return cGrandChild.siblingAtColumn(2);
            }
        }
    }
    return QModelIndex();
}

} // namespace GUI
