// The controller's selection list, its active geometry and the paint layer that painting
// goes to (the active layer of a texture channel of the active geometry's material).
#include "interaction/GUIInterface.h"

#include "Geometry.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"
#include "interaction/InterfaceWidgets.h"

namespace GUI {
namespace {

/// The texture channels of the geometry's material; empty without geometry or material.
QList<kalvex::TexturePool *> TextureChannels(const kalvex::Geometry *pGeometry)
{
    QList<kalvex::TexturePool *> aChannels;
    const kalvex::Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
    if (!pMaterial)
        return aChannels;
    // Empty texture slots are skipped, so a position in the list need not equal the material's
    // texture index.
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (kalvex::TexturePool *pChannel = pMaterial->Texture(i))
            aChannels.append(pChannel);
    return aChannels;
}

} // namespace

// A null geometry with bSelect false clears the whole selection; with bSelect true it does
// nothing. Deselecting leaves the active geometry as it is.
void Interface::SelectGeometry(kalvex::Geometry *pGeometry, bool bSelect, bool bMakeActive)
{
    if (!pGeometry)
    {
        if (!bSelect)
            m_aSelection.clear();
        return;
    }
    if (!bSelect)
        m_aSelection.removeAll(pGeometry);
    else if (!m_aSelection.contains(pGeometry))
    {
        // Only a newly added geometry can become active here; for one already in the list
        // bMakeActive has no effect.
        m_aSelection.append(pGeometry);
        if (bMakeActive)
            SetActiveGeometry(pGeometry);
    }
    // The scene list and the view redraw the selection on the content change.
    pGeometry->ContentChanged();
}

void Interface::SetActiveGeometry(kalvex::Geometry *pGeometry)
{
    if (pGeometry == m_pActiveGeometry)
        return;
    // Stored before the widgets are refreshed, so one that asks for ActiveGeometry() meanwhile
    // gets the new geometry.
    m_pActiveGeometry = pGeometry;
    InterfaceWidgets &cWidgets = Widgets();
    cWidgets.SetLayerListGeometry(pGeometry);
    cWidgets.RefreshLayerDialogs(0);
    cWidgets.RefreshLayerDialogs(1);
}

kalvex::Geometry *Interface::ActiveGeometry() const
{
    return m_pActiveGeometry;
}

QList<kalvex::Geometry *> Interface::SelectedGeometries() const
{
    return m_aSelection;
}

void Interface::ClearCurrentNodeAndSelection()
{
    // Both are dropped without touching the geometries themselves, and the layer widgets are not
    // refreshed from here.
    m_aSelection.clear();
    m_pActiveGeometry = nullptr;
}

kalvex::Layer *Interface::ActivePaintLayer() const
{
    for (kalvex::TexturePool *pChannel : TextureChannels(m_pActiveGeometry))
    {
        const auto *pContainer = dynamic_cast<const kalvex::LayerContainer *>(pChannel);
        if (!pContainer)
            continue;
        // An active base layer counts as no paint layer. If the first channel is on its base layer
        // and the second on another layer, the second channel's layer is the result.
        if (kalvex::Layer *pActive = pContainer->ActiveLayer(); pActive != pContainer->BaseLayer())
            return pActive;
    }
    return nullptr;
}

void Interface::SetActivePaintLayer(kalvex::Layer *pLayer)
{
    // Each channel goes back to its base layer first. Otherwise a layer left active in an earlier
    // channel would be found by ActivePaintLayer before the new one. A null pLayer stops at this
    // reset.
    for (kalvex::TexturePool *pChannel : TextureChannels(m_pActiveGeometry))
        if (auto *pContainer = dynamic_cast<kalvex::LayerContainer *>(pChannel))
            pContainer->SetActiveLayer(pContainer->BaseLayer());
    if (pLayer)
        if (kalvex::LayerContainer *pContainer = pLayer->Container())
            pContainer->SetActiveLayer(pLayer);
}

kalvex::TexturePool *Interface::PaintLayerByName(const QString &sLayer, const QString &sChannel) const
{
    for (kalvex::TexturePool *pChannel : TextureChannels(m_pActiveGeometry))
    {
        // The first channel with the name decides: if it holds no layers, or none called sLayer,
        // the result is null and later channels are not tried.
        if (pChannel->Name() != sChannel)
            continue;
        const auto *pContainer = dynamic_cast<const kalvex::LayerContainer *>(pChannel);
        if (!pContainer)
            return nullptr;
        for (unsigned i = 0; i < pContainer->LayerCount(); ++i)
        {
            kalvex::Layer *pLayer = pContainer->Layer(i);
            // The cast selects the Name() of Node. The result is null if the layer found is not a
            // TexturePool as well.
            if (pLayer && static_cast<const kalvex::Node *>(pLayer)->Name() == sLayer)
                return dynamic_cast<kalvex::TexturePool *>(pLayer);
        }
        return nullptr;
    }
    return nullptr;
}

void Interface::ActivateLayerSystem(int iLayerSystem)
{
    InterfaceWidgets &cWidgets = Widgets();
    // A negative current system is left alone; this call only switches from one non-negative
    // system to a different one.
    if (cWidgets.LayerDialogSystem() >= 0 && cWidgets.LayerDialogSystem() != iLayerSystem)
        cWidgets.SetLayerDialogSystem(iLayerSystem);
}

} // namespace GUI
