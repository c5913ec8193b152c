/*
 * Fills a map with the colour of one paint layer or layer mask, read from the materials of the
 * source models. The attributes name a channel, a layer and a mask; choosing a channel copies its
 * name into the attribute that the lookup compares. Prepare must run before points are processed:
 * it resolves the choice per source material and stores one sampler for each in a map shared by
 * the later steps. ProcessSurfacePoint then goes from the point's mesh to its material, finds the
 * sampler and reads it at the point's texture coordinate.
 */
#include "Tintcarry/TintcarryComponent.h"

#include "Tintcarry/PaintLayerCache.h"
#include "Tintcarry/TintcarryUI.h"

#include "Bakeworks/Bakeworks.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "TexturePool.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

ClassDesc Tintcarry::s_cMyClass(Component::StaticClass(), Component::StaticClass(), QStringLiteral("Tintcarry"),
                                QStringLiteral("tintcarry"), &Tintcarry::CreateInstances, 0, 0);

namespace {

// Zero alpha marks texels with nothing to carry; the same value serves as the default and as the
// answer for a material without a cache.
constexpr Data s_cTransparent{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

Tintcarry::Tintcarry()
{
    m_sChannelName.SetVisible(false);
    SetName(QCoreApplication::translate("Tintcarry", "Tint Carry"));
    LoadTemplate(QString(), false);
}

Tintcarry::~Tintcarry()
{
    // The map owns its caches, so a pointer obtained from Cache is valid only as long as this
    // component lives.
    for (auto &cEntry : m_aCaches)
        delete cEntry.second;
}

void Tintcarry::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // The range check keeps an unset or outdated index from reading past the list; the previous
    // channel name then stays in force.
    if (&cAttribute == &m_iChannel && eType == etValueChanged && m_iChannel.Value() >= 0 &&
        unsigned(m_iChannel.Value()) < m_iChannel.ItemCount())
        m_sChannelName.SetValue(m_iChannel.Item(unsigned(m_iChannel.Value())), 0);
}

struct Component::DataInfo Tintcarry::DataInfo() const
{
    struct Component::DataInfo cInfo = Component::DataInfo();
    // Must match the four values ProcessSurfacePoint returns; the rest of the description comes
    // from the base class.
    cInfo.m_iChannelCount = 4;
    return cInfo;
}

TexturePool *Tintcarry::ChosenLayer(Material &cMaterial) const
{
    TexturePool *pChosen = nullptr;
    for (unsigned t = 0; t < cMaterial.TextureCount(); ++t)
    {
        TexturePool *pChannel = cMaterial.Texture(t);
        if (!pChannel || pChannel->Name() != m_sChannelName.Value())
            continue;
        auto *pLayers = dynamic_cast<LayerContainer *>(pChannel);
        const int iLayer = m_iLayerIndex.Value();
        // Valid indices run from 0 to the layer count minus one: with three layers, 2 is accepted
        // and 3 skips this channel.
        if (!pLayers || iLayer < 0 || unsigned(iLayer) >= pLayers->LayerCount())
            continue;
        kalvex::Layer *pLayerNode = pLayers->Layer(unsigned(iLayer));
        auto *pLayer = dynamic_cast<TexturePool *>(pLayerNode);
        if (!pLayer)
            continue;
        // A later channel of the name replaces what an earlier one gave.
        const int iMask = m_iLayerMaskIndex.Value();
        // Below -1 nothing is chosen. A mask index without a matching mask does not fall back to
        // the layer itself.
        if (iMask == -1)
            pChosen = pLayer;
        else if (iMask >= 0)
            if (auto *pMask = dynamic_cast<TexturePool *>(pLayerNode->ChildByClass(kalvex::Layer::StaticClass(), unsigned(iMask))))
                pChosen = pMask;
    }
    return pChosen;
}

int Tintcarry::Prepare()
{
    if (!m_pExtraction || m_pExtraction->SourceCount() == 0)
        return 0;
    for (unsigned s = 0; s < m_pExtraction->SourceCount(); ++s)
    {
        SubdivisionLevel *pLevel = m_pExtraction->Source(s);
        if (!pLevel)
            continue;
        // Sampling needs a texture coordinate at each source point, so a source without them stops
        // the run here instead of failing later.
        if (!pLevel->HasTC())
        {
            auto *pError = new Error(QString(), Error::ecGeneral, "Tintcarry::Prepare", "Tintcarry", __LINE__);
            pError->Format(QCoreApplication::translate("Tintcarry", "Source mesh has no texture coordinates"));
            throw pError;
        }
        Geometry *pGeometry = pLevel->Geometry();
        Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
        // Sources sharing a material share one cache, and skipping known materials keeps an owned
        // pointer from being overwritten. A material without the layer is not recorded, so each
        // further source using it is looked up and logged again.
        if (!pMaterial || m_aCaches.count(pMaterial))
            continue;
        if (TexturePool *pLayer = ChosenLayer(*pMaterial))
            m_aCaches[pMaterial] = new PaintLayerCache(pLayer);
        else
            Kernel()->Log(QStringLiteral("Tint Carry: the material \"%1\" has no layer %2 (mask %3) in its channel \"%4\"; "
                                         "its texels stay transparent")
                              .arg(pMaterial->Name())
                              .arg(m_iLayerIndex.Value())
                              .arg(m_iLayerMaskIndex.Value())
                              .arg(m_sChannelName.Value()));
    }
    return 0;
}

const PaintLayerCache *Tintcarry::Cache(const Material *pMaterial) const
{
    const auto it = m_aCaches.find(pMaterial);
    return it == m_aCaches.end() ? nullptr : it->second;
}

Data Tintcarry::ProcessSurfacePoint(const TargetLocation &, const SurfacePoint &cSource)
{
    const Mesh *pMesh = cSource.Mesh();
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    const PaintLayerCache *pCache = Cache(pGeometry ? pGeometry->Material() : nullptr);
    // Prepare never stores a null material, so a point without mesh, geometry or material also
    // ends here.
    if (!pCache)
        return s_cTransparent;
    const TC cTC = cSource.TextureCoordinate();
    const Color c = pCache->Sample(cTC.u, cTC.v);
    return Data{c.r, c.g, c.b, c.a};
}

::ComponentUI *Tintcarry::UserInterface()
{
    return new TintcarryUI(this);
}

unsigned Tintcarry::ConfigurationCount() const
{
    return Kernel()->IsTestModeOn() ? 1u : 0u;
}

Data Tintcarry::DefaultData() const
{
    return s_cTransparent;
}

} // namespace kalvex
