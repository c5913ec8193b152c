#pragma once
// Turning a level's sculpt-layer offsets with the surface when a pose is made permanent.

#include "Matrix.h"

#include <QtCore/QVector>

namespace kalvex {

class LayerMeshData;
class SubdivisionLevel;

/// Built for one mesh level, it holds the level's data of every sculpt layer of its geometry
/// and turns the offsets one vertex has in them.
/// Thread-safety: GUI thread only.
class LayerAdjuster
{
public:
    /// Collects the level's data of each layer of its geometry, in layer order; none for a
    /// level without geometry.
    explicit LayerAdjuster(SubdivisionLevel *pLevel);

    /// Turns the vertex's offset in every layer by the matrix as a direction, writing it back
    /// only when it changed. Layers without an offset for the vertex are left alone.
    void TransformVertex(unsigned iVertex, const Matrix &cM) const;

    bool IsEmpty() const { return m_aLayers.isEmpty(); }

private:
    QVector<LayerMeshData *> m_aLayers;
};

} // namespace kalvex
