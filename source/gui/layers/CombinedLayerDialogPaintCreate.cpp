// The panel's creation of paint layers as a played script asks for it: the layer made in the
// named channel beside its active layer, with the texture description as its file name,
// without a dialog or an undo step; the name and the video memory are not checked.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"
#include "gui/layers/LayerPanelSupport.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

namespace GUI {
namespace {

constexpr int s_iMaxScriptedLayerSize = 8192;

} // namespace

QString CombinedLayerDialog::NewLayerTextureDescription(int size, int bits, const QString &format)
{
    return QStringLiteral("<%1,black,transparent,%2,%3>").arg(size).arg(bits).arg(format);
}

kalvex::Layer *CombinedLayerDialog::CreatePaintLayer(const QString &name, int bits, int size, const QString &channelName,
                                                     const QString &format)
{
    // Size and depth come from a script line: a size the texture pool cannot make is refused,
    // and a depth it does not know is read as 8 bits, as the pool reads it.
    if (size <= 0 || size > s_iMaxScriptedLayerSize)
    {
        kalvex::Kernel()->Log(QStringLiteral("newpaintlayer: the size %1 is not between 1 and %2; no layer made\n")
                                  .arg(size)
                                  .arg(s_iMaxScriptedLayerSize));
        return nullptr;
    }
    if (bits != 8 && bits != 16 && bits != 32)
        bits = 8;
    const QString sDescription = NewLayerTextureDescription(size, bits, format);
    if (kalvex::Material *pMaterial = material.Value())
        for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        {
            kalvex::TexturePool *pPool = pMaterial->Texture(i);
            if (pPool && pPool->Name() == channelName)
                paintChannel = dynamic_cast<kalvex::LayerContainer *>(pPool);
        }
    kalvex::LayerContainer *pChannel = paintChannel.Value();
    if (!pChannel)
        return nullptr;
    kalvex::Layer *pLayer = pChannel->CreateLayer();
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(pLayer);
    if (!pPool)
        return pLayer;
    kalvex::detail::InterfaceServices &cInterface = LayerPanel::PanelServices();
    if (kalvex::Layer *pActive = cInterface.ActivePaintLayer(); pActive && pActive->Container() == pChannel)
        pChannel->MoveLayer(pLayer, pActive, false);
    pPool->SetFileName(sDescription);
    pLayer->SetName(name);
    cInterface.SetActivePaintLayer(pLayer);
    auto *pContainerPool = dynamic_cast<kalvex::TexturePool *>(pLayer->Container());
    if (pContainerPool && pContainerPool->RenderMode() != 1)
        pContainerPool->SetRenderMode(1);
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    kalvex::Kernel()->Redraw();
    pPool->SetDirty(true);
    if (pContainerPool)
        pContainerPool->SetDirty(true);
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    RefreshAll(1);
    return pLayer;
}

} // namespace GUI
