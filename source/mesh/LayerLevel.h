#pragma once
// One sculpt layer's vertex offsets on one subdivision level: the framework's implementation
// of kalvex::LayerMeshData.

#include "LayerMeshData.h"
#include "LayerVertexData.h"
#include "Store.h"

#include <cstdint>

namespace kalvex {
class Stream;
namespace General {
class Map;
} // namespace General
} // namespace kalvex

class Layer3D;
class XSubdivisionLevel;

/// The offsets of one sculpt layer on one level, as compact 20-byte records for the vertices
/// the layer has touched (an untouched layer costs nothing per vertex). Two record sets:
/// - finished records, ascending by mesh vertex, searched by bisection and walked in step
///   with the level's vertices by every whole-level pass (apply, mask display, merges);
/// - pending records, appended unsorted while a change (a stroke, a merge, a transfer) is in
///   progress, and merged into the finished ones by `FinishChanges`.
/// A layer vertex index names a finished record (0 to record count − 1) or, with the sign
/// bit set, the t-th pending record as ~t; all bits set is "not found".
///
/// The entry belongs to its layer's list of level data and owns the entries after it:
/// deleting the head deletes the list. The layer's transparency is copied here; it is the
/// factor with which the offsets reach the level's vertices.
/// Thread-safety: GUI thread only. The whole-level passes run serially: they tell the
/// level's renderers of the change, and renderers belong to the GUI thread.
class LayerLevel : public kalvex::LayerMeshData
{
    KALVEX_DECLARE_CLASS(LayerLevel)

public:
    /// One record: offset, mask (1 when made), mesh vertex (all bits set when unassigned).
    using VertexData = kalvex::LayerVertexData;

    /// No level, no layer, no records, no next entry.
    LayerLevel();
    /// Deletes the entries after this one, one at a time.
    ~LayerLevel() override;

    // TreeNode: the owning layer's visibility.
    bool Visible() const override;
    void SetVisible(bool bVisible) override;

    // LayerMeshData.
    void SetName(const QString &sName) override;
    QString Name() const override;
    /// The level, null without one.
    kalvex::Mesh *Mesh() const override;
    /// The owning layer's `ChangeTransparency`, with the mesh updated and no forcing.
    void SetTransparency(float fTransparency) override;
    float Transparency() const override;
    /// Bisection over the finished records; with bCreate a new pending record (offset 0,
    /// mask 1) when the vertex has no finished one. Raises the shared out-of-memory error
    /// when the pending records cannot grow: no answer could say so, as every negative value
    /// names a pending record.
    unsigned LayerVertexIndex(unsigned iMeshVertex, bool bCreate) override;
    /// Lowering the count keeps the array and the offsets; raising it makes a new array of
    /// zero offsets (the shared out-of-memory error when refused). Either way every record
    /// then has mask 1 and no vertex. Pending records stay.
    void SetVertexCount(unsigned iCount) override;
    unsigned VertexCount() const override;
    unsigned MeshVertexIndex(unsigned iIndex) const override;
    /// Gives a record the vertex and mask; a finished record only while its offset is zero.
    void SetVertexData(unsigned iLayerIndex, unsigned iMeshVertex, float fMask) override;
    /// Raises "Vertex index is out of range" for a vertex the level lacks, and an error for a
    /// layer index that names no record, before anything changes. Otherwise stores the offset
    /// and, with bApply on a visible layer, moves the vertex by the change times transparency
    /// × mask. The caller passes the matching pair: the record's own vertex is not compared.
    kalvex::Vector SetVertexDelta(unsigned iLayerIndex, unsigned iMeshVertex, const kalvex::Vector &vDelta,
                                  bool bApply) override;
    void SetVertexMask(unsigned iLayerIndex, float fMask) override;
    float VertexMask(unsigned iLayerIndex) override;
    kalvex::Vector VertexDelta(unsigned iLayerIndex) override;
    /// Sorts the pending records by vertex and merges them into the finished ones (a pending
    /// record goes first among equal vertices; duplicates stay), then logs the new count.
    /// When memory for the merge is refused, the pending records are dropped, their offsets
    /// are taken back off the level, and the answer is false.
    bool FinishChanges() override;

    /// The record that the layer vertex index names, or null.
    VertexData *Record(unsigned iLayerIndex);
    /// Adds factor × mask × offset of the finished records to the level's vertices (the first
    /// record of a vertex, as a walk in step with the vertices meets it), stamps them with
    /// the level's applied stroke mark, tells every renderer that all positions changed and
    /// counts one change of the mesh.
    void ApplyToLevel(float fFactor);
    /// Writes each vertex's record mask (1 without a record) into the level's vertex masks,
    /// telling the renderers but not counting a change of the mesh.
    void ShowMaskOnLevel();
    /// Fills the map with (vertex, finished record or −1) for every vertex of the level and
    /// marks it sorted by vertex. False when the map cannot hold the pairs (it is left empty).
    bool VertexRecordTable(kalvex::General::Map &cMap) const;

    /// Next entry, level and layer (from stream version 503), the record count, the
    /// transparency (from 66), then the records: counted from 102, before that as many as the
    /// record count. Pending records are not stored. A record count that differs from the
    /// array's, or more records than the stream holds, is reported as corruption, with the
    /// entry left as it was.
    void Serialize(kalvex::Stream &cStream) override;
    /// After the tree-node check: once in the layer's list, the lock on the same geometry,
    /// and (with a level) the counts and every record's vertex within the level.
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    // Members in their fixed order.
    LayerLevel *m_pNext = nullptr;             ///< next entry of the layer's list; owned
    XSubdivisionLevel *m_pLevel = nullptr;     ///< the level whose vertices the offsets move
    Layer3D *m_pLayer = nullptr;               ///< the owning sculpt layer
    float m_fTransparency = 1.0f;              ///< the layer's transparency, as applied here
    kalvex::Store<VertexData> m_aRecords;      ///< "layer data": finished, ascending by vertex
    kalvex::Store<VertexData> m_aPending;      ///< "temporary layer data": in creation order
    uint32_t m_iRecordCount = 0;               ///< equals the finished records' count

private:
    /// Takes the pending records' offsets back off a visible layer's level and empties them.
    void DropPending();
};

namespace kalvex {
extern template class Array<LayerVertexData>;
extern template class Store<LayerVertexData>;
} // namespace kalvex
