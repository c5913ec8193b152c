#pragma once
// The sampler that carries the source surface's positions onto the target.

#include "AttributeSampler.h"

#include "Matrix.h"

#include <cstdint>
#include <vector>

namespace kalvex {

class LayerMeshData;
class SubdivisionLevel;
class SurfaceSmoother;

/// Reads the source's highest level (or its limit surface) at the located point, refining the
/// located face of the working level by sub-face arithmetic, and moves the target vertex there;
/// with "Transfer Base as Sculpt Layer" the differences go into a new sculpt layer
/// "Transferred Details" instead.
class LevelSampler : public AttributeSampler
{
public:
    LevelSampler(AttributeTransfer &cTransfer, bool bBaseAsLayer) : AttributeSampler(cTransfer), m_bBaseAsLayer(bBaseAsLayer) {}

    void Sample(const SurfacePoint &cPoint, unsigned iVertex) override;
    void Preprocess() override;
    void Finish() override;

    /// The target-local position of the source surface at the point of the working level.
    Vector SourcePosition(const SurfacePoint &cPoint) const;

private:
    bool m_bBaseAsLayer;
    LayerMeshData *m_pTargetLayer = nullptr;
    SubdivisionLevel *m_pTargetLevel = nullptr;
    Matrix m_cTransform;
    SubdivisionLevel *m_pSamplingLevel = nullptr;
    unsigned m_iLevelDifference = 0;
    uint32_t m_iFacesPerFace = 1;
    SurfaceSmoother *m_pSmoother = nullptr;
    std::vector<Vector> m_aOffsets;  ///< 1 per target vertex, with a target layer
    std::vector<uint8_t> m_aSampled; ///< 1 per target vertex, with a target layer
};

} // namespace kalvex
