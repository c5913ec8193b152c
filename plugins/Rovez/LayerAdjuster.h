#pragma once
// Turning a level's sculpt-layer offsets with the surface when a pose is made permanent, and
// expressing them in frames of their vertices and back.

#include "Matrix.h"
#include "Store.h"
#include "Vector.h"

#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

class Base;
class LayerMeshData;
class SubdivisionLevel;

/// Built for one mesh level: it holds the level's data of every sculpt layer of its geometry
/// and turns the offsets one vertex has in them (`TransformVertex`). Apart from that it can
/// express every layer offset of the level in a frame of its vertex (the vertex normal and the
/// directions to two neighbours) and, after the vertices moved, back in the new frames, so that
/// the offsets follow the surface (`ConvertToRelative`, then `ConvertToAbsolute`).
/// Thread-safety: GUI thread only.
class LayerAdjuster
{
public:
    /// Two vertex indices; NONE stands for no vertex.
    struct UIntPair
    {
        static constexpr uint32_t NONE = 0xFFFFFFFFu;
        uint32_t first = NONE;
        uint32_t second = NONE;
    };

    /// Collects the level's data of each layer of its geometry, in layer order; none for a
    /// level without geometry.
    explicit LayerAdjuster(SubdivisionLevel *pLevel);
    ~LayerAdjuster();
    LayerAdjuster(const LayerAdjuster &) = delete;
    LayerAdjuster &operator=(const LayerAdjuster &) = delete;

    /// Turns the vertex's offset in every layer by the matrix as a direction, writing it back
    /// (and moving the vertex with it) only when it changed. Layers without an offset for the
    /// vertex are left alone, and so is a result that is not finite.
    void TransformVertex(unsigned iVertex, const Matrix &cM) const;

    /// Every layer offset of the level in its vertex's frame (normal, then the directions to
    /// the vertex's two neighbours). A vertex without neighbours, or whose frame is flat, keeps
    /// its offset; such vertices stay marked for `ConvertToAbsolute`. Raises "Invalid mesh
    /// data" for a level without geometry.
    void ConvertToRelative();
    /// Every offset back from the frames built anew from the current positions and the
    /// neighbours found before. Raises "Invalid mesh data" without geometry and "Invalid
    /// state" without a `ConvertToRelative` for the same vertex count, changing nothing.
    void ConvertToAbsolute();

    /// Per vertex, the previous and next corner of the first face (in face order) that uses
    /// it; NONE for a vertex of no face. Raises "Out of memory" when the store cannot grow.
    void BuildVertexAdjacency();
    /// Per vertex, the unit sum of the normals of its faces (the polygon's mean normal for each
    /// triangle of a split polygon), scaled by the inverse squared scale of the geometry's
    /// placement; (0, 1, 0) for a zero sum. Raises "Out of memory" when the store cannot grow.
    void BuildFloatNormals();

    bool IsEmpty() const { return m_aLayers.isEmpty(); }
    const Store<UIntPair> &Adjacency() const { return m_aAdjacency; }
    const Store<Vector> &Normals() const { return m_aNormals; }

private:
    /// The frame of the vertex from the normals and the current positions; false when the
    /// vertex has no neighbours or, with bSolid, when a direction is zero or the frame flat.
    bool Frame(unsigned iVertex, Base &outFrame, bool bSolid) const;

    SubdivisionLevel *m_pLevel;
    Store<UIntPair> m_aAdjacency{"unknown"}; ///< 1 per vertex
    Store<Vector> m_aNormals{"unknown"};     ///< 1 per vertex
    QVector<LayerMeshData *> m_aLayers;
    /// 1 per layer: the record after the last one `TransformVertex` found.
    mutable QVector<unsigned> m_aNextRecord;
    /// 1 per vertex while the adjacency is held: the vertex kept its offset in ConvertToRelative.
    QVector<bool> m_aKept;
};

} // namespace kalvex
