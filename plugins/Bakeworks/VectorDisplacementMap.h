#pragma once
// The component that turns the offset to the source into a vector-displacement texel.

#include "DisplacementMap.h"

namespace kalvex {

/// The displacement map as a vector map, "space" 0 by default. Enabling it switches the
/// extraction to the subdivision locator: a vector map needs the target's and the source's
/// shared base topology.
/// Thread-safety: as `Component`.
class VectorDisplacementMap : public DisplacementMap
{
    KALVEX_DECLARE_CLASS(VectorDisplacementMap)

public:
    VectorDisplacementMap();
    ~VectorDisplacementMap() override;

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    struct DataInfo DataInfo() const override;
    /// Marks the layer's channel (or the layer) with the vector space and encoding, then
    /// names the channel as the displacement map does.
    void SetupPaintLayer(TexturePool *pLayer) const override;
};

} // namespace kalvex
