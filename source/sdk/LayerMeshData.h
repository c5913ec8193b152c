#pragma once
/// \file LayerMeshData.h
/// One sculpt layer's per-vertex offsets on one mesh.

#include "TreeNode.h"
#include "Vector.h"

#include <QtCore/QString>

namespace kalvex {

class Mesh;

/// The offsets that one sculpt layer adds to the vertices of one mesh (a subdivision level),
/// through which brushes, undo records and plug-ins read and write them.
///
/// Records are named by a layer vertex index: 0 to VertexCount − 1 name the finished
/// records, kept in ascending order of mesh vertex; a value with the sign bit set names a
/// pending record, the t-th made since the last `FinishChanges` being −(t + 1) (the bitwise
/// complement of t). All bits set means "not found". `FinishChanges` merges the pending
/// records into the finished ones, which renumbers them: a pending index is valid only until
/// then, a finished one until records are merged in front of it.
///
/// This base holds no data. `VertexCount` answers 0, `MeshVertexIndex` 0 and
/// `FinishChanges` false here, and `Name` and `SetName` use the node's own name; every other
/// operation raises "Pure virtual function %1 is not overriden in derived class %2" unless the
/// implementation (the framework's is the sculpt layer's level data) supplies it.
/// Thread-safety: GUI thread only; a brush's parallel loops must not make records.
class LayerMeshData : public TreeNode
{
    KALVEX_DECLARE_CLASS(LayerMeshData)

public:
    LayerMeshData();
    ~LayerMeshData() override;

    /// Sets the owning layer's name.
    void SetName(const QString &sName) override;

    // The layer's name deliberately hides the node's class-dependent overload: a call
    // without arguments must reach the layer, and both visible would make it ambiguous.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    /// The owning layer's name.
    virtual QString Name() const;                                                          // slot 15
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    /// The mesh whose vertices the offsets move.
    virtual kalvex::Mesh *Mesh() const;                                                    // slot 16
    /// Changes the owning layer's transparency, moving the mesh.
    virtual void SetTransparency(float fTransparency);                                     // slot 17
    virtual float Transparency() const;                                                    // slot 18
    /// The finished record of the mesh vertex; with bCreate a new pending record for it when
    /// there is none (pending records are not searched). All bits set when not found.
    virtual unsigned LayerVertexIndex(unsigned iMeshVertex, bool bCreate);                 // slot 19
    /// iCount finished records of offset 0, mask 1 and no vertex.
    virtual void SetVertexCount(unsigned iCount);                                          // slot 20
    /// The number of finished records.
    virtual unsigned VertexCount() const;                                                  // slot 21
    /// The mesh vertex of a finished record.
    virtual unsigned MeshVertexIndex(unsigned iIndex) const;                               // slot 22
    /// Assigns the vertex and the mask to a record that has no offset yet.
    virtual void SetVertexData(unsigned iLayerIndex, unsigned iMeshVertex, float fMask);   // slot 23
    /// Stores the record's offset and, with bApply on a visible layer, moves the mesh vertex
    /// by the change; answers the previous offset.
    virtual Vector SetVertexDelta(unsigned iLayerIndex, unsigned iMeshVertex, const Vector &vDelta, bool bApply); // slot 24
    virtual void SetVertexMask(unsigned iLayerIndex, float fMask);                         // slot 25
    virtual float VertexMask(unsigned iLayerIndex);                                        // slot 26
    virtual Vector VertexDelta(unsigned iLayerIndex);                                      // slot 27
    /// Merges the pending records into the finished ones; false when that failed.
    virtual bool FinishChanges();                                                          // slot 28
};

} // namespace kalvex
