#pragma once
/// \file TintcarryComponent.h
/// The map component that carries the colour of one paint layer (or one of its masks) from
/// the source models to the target models' texture layout.

#include "Bakeworks/Component.h"

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"

#include <map>

namespace kalvex {

class Material;
class PaintLayerCache;

/// "channel" lists the channels a caller offers (choosing one sets the hidden "channelname"
/// the layer is looked up by), "layerindex" the layer in it, "layermaskindex" −1 for the
/// layer itself or the index of its mask. `Prepare` caches the layer of every source
/// material once; a later run reuses the cache of a material it has seen. Texels on a
/// material without the layer, or outside its tiles, are transparent black, so that they
/// cover nothing in the target. Offered in the extraction dialog only in test mode.
/// Thread-safety: as `Component`; `ProcessSurfacePoint` only reads the caches.
class Tintcarry : public Component
{
    KALVEX_DECLARE_CLASS(Tintcarry)

public:
    Tintcarry();
    ~Tintcarry() override;

    /// A choice of "channel" with its change event sets "channelname".
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Four channels: red, green, blue, alpha.
    struct DataInfo DataInfo() const override;
    /// Caches the chosen layer of every source's material. Raises "Source mesh has no texture
    /// coordinates" for a source without them (caches made for earlier sources stay).
    int Prepare() override;
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource) override;
    ::ComponentUI *UserInterface() override;
    /// 1 in test mode, else 0.
    unsigned ConfigurationCount() const override;
    /// Transparent black.
    Data DefaultData() const override;

    /// The cache of the material, or null.
    const PaintLayerCache *Cache(const Material *pMaterial) const;

    AttributeEnumeration m_iChannel{this, QStringLiteral("channel")};
    AttributeInstance<int> m_iLayerIndex{this, QStringLiteral("layerindex"), 1};
    AttributeInstance<QString> m_sChannelName{this, QStringLiteral("channelname"), QStringLiteral("Diffuse")};
    AttributeInstance<int> m_iLayerMaskIndex{this, QStringLiteral("layermaskindex"), -1};

private:
    /// The layer (or mask) the attributes choose in the material, or null.
    TexturePool *ChosenLayer(Material &cMaterial) const;

    std::map<const Material *, PaintLayerCache *> m_aCaches;
};

} // namespace kalvex
