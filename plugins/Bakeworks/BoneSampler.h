#pragma once
// The sampler that carries per-vertex joint weights from the source onto the target.

#include "AttributeSampler.h"

#include <cstdint>
#include <vector>

namespace kalvex {

class VertexDataProvider;

/// Interpolates the source's joint weights at the located point: the joints of the face's
/// corners are gathered, the four heaviest kept, each one's corner weights interpolated and
/// the weights normalised to add up to 1. The target gets a new binding to the source's
/// skeleton and new weights on its highest level; its former binding and weights are removed
/// only when the weights are written, after the loop.
/// The joint-weight data is found by its class name "MeshBoneData" and read and written
/// through the vertex-data operations: component 0 four 16-bit joints, component 1 four
/// float weights, a weight of 0 ending a vertex's list.
class BoneSampler : public AttributeSampler
{
public:
    using AttributeSampler::AttributeSampler;

    void Sample(const SurfacePoint &cPoint, unsigned iVertex) override;
    /// Raises "No source joint weights found", "No transform palette", "No skeleton
    /// attribute" and "No skeleton".
    void Preprocess() override;
    void Finish() override;

    /// Up to four joints and their weights, non-negative and adding up to 1.
    struct Weights
    {
        uint16_t m_aJoints[4] = {};
        float m_aWeights[4] = {};
        uint8_t m_iCount = 0;
    };
    /// The weights at (u, v) of a quad whose corners carry the given weights (each corner's list
    /// ends at its first weight 0); none (count 0) when no corner has a weight.
    static Weights Interpolate(const Weights (&aCorners)[4], float fU, float fV);

private:
    /// The corners' records of a face of the source data.
    Weights CornerWeights(unsigned iVertex) const;

    VertexDataProvider *m_pSourceData = nullptr;
    Node *m_pSkeleton = nullptr;
    std::vector<Weights> m_aWeights; ///< 1 per vertex of the target's highest level
};

} // namespace kalvex
