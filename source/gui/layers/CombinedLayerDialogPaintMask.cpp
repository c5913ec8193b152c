// The paint page's new layer mask: a transparent mask of the active texture's tile size under
// the active layer (beside the active mask), inserted and selected in one undo step.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"
#include "Layer.h"
#include "Texture.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "objectmodel/ApplicationServices.h"

namespace GUI {
namespace {

using Operations::PaintLayerOperation;

using LayerPanel::Status;

/// The last child layer of the layer; null when it has none.
kalvex::Layer *LastChildLayer(const kalvex::Layer &cLayer)
{
    kalvex::Layer *pLast = nullptr;
    for (unsigned i = 0;; ++i)
    {
        auto *pChild = dynamic_cast<kalvex::Layer *>(cLayer.ChildByClass(kalvex::Layer::StaticClass(), i));
        if (!pChild)
            return pLast;
        pLast = pChild;
    }
}

} // namespace

void CombinedLayerDialog::OnNewLayerMaskPaint()
{
    kalvex::Kernel()->Log(QStringLiteral("CombinedLayerDialog::OnNewLayerMask\n"));
    if (kalvex::detail::ApplicationServices::Current().IsModeOn(kalvex::detail::RunMode::Benchmark))
        return;
    RefreshAll(1);
    kalvex::Material *pMaterial = material.Value();
    if (!pMaterial)
        return;
    UnsoloPaintLayers(currentModel, false);
    if (!paintChannel.Value() && pMaterial->TextureCount() > 0)
        paintChannel = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(0));
    if (!paintChannel.Value())
    {
        Status(tr("This material has no paintable texture channels."), kalvex::Kernel::stError);
        return;
    }
    QString sName;
    for (int n = 1; sName.isEmpty(); ++n)
        if (const QString sTry = QStringLiteral("Mask %1").arg(n); !currentModel->hasLayerNamed(sTry, QModelIndex()))
            sName = sTry;

    // The scene's active paint layer is the interface's, and the pool its tiles live in is
    // the active texture.
    kalvex::Layer *pActive = LayerPanel::PanelServices().ActivePaintLayer();
    auto *pTexture = dynamic_cast<kalvex::TexturePool *>(pActive);
    if (!pActive || !pTexture || pTexture->TileCount() == 0)
        return;
    kalvex::Layer *pParent = pActive;
    kalvex::Layer *pAnchor = nullptr;
    if (auto *pActiveParent = dynamic_cast<kalvex::Layer *>(pActive->Parent()))
    {
        pParent = pActiveParent;
        pAnchor = pActive;
    }
    else
        pAnchor = LastChildLayer(*pActive);
    paintChannel = pParent->Container();

    const kalvex::Texture *pTile = pTexture->Tile(0u);
    const int iSize = pTile ? int(pTile->Width()) : 0;
    if (!ConfirmNewLayerMemory(static_cast<unsigned long long>(iSize) * static_cast<unsigned long long>(iSize) * 8ULL))
        return;
    PaintLayerOperation cInsert(pMaterial, paintChannel.Value(), pAnchor, sName,
                                NewLayerTextureDescription(iSize, 8, QStringLiteral("png")), pParent);
    if (!StoreNewLayer(cInsert))
        return;
    RefreshAll(1);
    cInsert.m_pLayer->SetTransparency(1.0f);
    kalvex::Kernel()->Redraw();
}

} // namespace GUI
