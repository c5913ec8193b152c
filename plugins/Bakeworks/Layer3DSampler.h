#pragma once
// The sampler that copies one source sculpt layer into a new sculpt layer of the target.

#include "AttributeSampler.h"

#include <cstdint>
#include <vector>

namespace kalvex {

class LayerMeshData;
class SubdivisionLevel;

/// Interpolates the source layer's offsets and masks at the located point (on the level where
/// the layer has its data, reached from the working level by sub-face arithmetic) into a new
/// target layer of the same name, transparency and visibility, on the target level that
/// matches the source layer's level. For a visible source layer the target positions are
/// corrected afterwards by mask × offset × transparency, so that the shape with the layer
/// shown stays the transferred one.
class Layer3DSampler : public AttributeSampler
{
public:
    Layer3DSampler(AttributeTransfer &cTransfer, SubdivisionLevel *pSourceLevel, LayerMeshData *pSourceLayer)
        : AttributeSampler(cTransfer), m_pSourceLevel(pSourceLevel), m_pSourceLayer(pSourceLayer)
    {
    }

    void Sample(const SurfacePoint &cPoint, unsigned iVertex) override;
    /// Raises "Layers on non-quad levels not supported yet", "No subdivision levels on target
    /// mesh" and "Could not create sculpt layer".
    void Preprocess() override;
    void Finish() override;

private:
    SubdivisionLevel *m_pSourceLevel;
    LayerMeshData *m_pSourceLayer;
    SubdivisionLevel *m_pTargetLevel = nullptr;
    LayerMeshData *m_pTargetLayer = nullptr;
    struct Entry
    {
        Vector m_cOffset;
        float m_fMask = 0.0f;
        bool m_bSampled = false;
    };
    std::vector<Entry> m_aEntries; ///< 1 per vertex of the target level
};

} // namespace kalvex
