#pragma once
/// \file MeshChange.h
/// The record of the vertices one edit of a mesh touches, from which the edit is undone.

#include "Mesh.h"
#include "Node.h"
#include "Store.h"
#include "Vector.h"
#include "Vertex.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kalvex {

/// The open change of a mesh: for every vertex an edit touches, the state the vertex had
/// before the edit. A brush opens one per mesh when a stroke starts (`Mesh::StartChange`),
/// calls `Add` for every vertex before it moves it, reads the state from before the edit with
/// `OriginalPosition` and `OriginalNormal`, and closes it with `Finish`, which stores the undo
/// step. The records live in the concrete mesh's restore buffer, not in this object, which is
/// a light handle: a mesh has at most one open change, and every handle of a mesh shares its
/// buffer and count. The caller deletes the handle after `Finish`.
///
/// Link between vertex and record: while a change is open, the stroke word of a recorded
/// vertex holds its record's index. A vertex has a record exactly when its stroke word is
/// below the record count and that record names the vertex, so stale or unrelated stroke
/// words are harmless and the lookup needs no search.
/// Thread-safety: one thread at a time; the concrete mesh has a separate thread-safe add for
/// parallel loops.
class MeshChange : public virtual Node
{
public:
    /// The state of one vertex before the change: the restore buffer's 40-byte record.
    struct VertexChange
    {
        float x, y, z;           ///< position before the change
        uint32_t m_iStrokeID;    ///< the vertex's stroke word before the change, given back by `Finish`
        int16_t nx, ny, nz;      ///< normal before the change, encoded as in the vertex
        uint16_t m_iState;       ///< freeze, selection and mask word before the change
        float m_fStrokeWeight;   ///< 0 when made; brushes accumulate the vertex's weight here
        uint32_t m_iVertex;
        uint32_t m_iFace;        ///< the face through which the vertex was reached
        uint32_t m_iLayerVertex; ///< the vertex's record in the active sculpt layer, when asked for

        /// Takes the vertex's state before the change; no layer record and no weight yet.
        void Capture(const Vertex &cVertex, uint32_t iVertexIndex, uint32_t iFaceIndex)
        {
            x = cVertex.x;
            y = cVertex.y;
            z = cVertex.z;
            m_iStrokeID = cVertex.m_iStrokeID;
            nx = cVertex.nx;
            ny = cVertex.ny;
            nz = cVertex.nz;
            m_iState = cVertex.m_iState;
            m_fStrokeWeight = 0.0f;
            m_iVertex = iVertexIndex;
            m_iFace = iFaceIndex;
            m_iLayerVertex = s_iNoLayerVertex;
        }

        Vector &Position() { return *reinterpret_cast<Vector *>(&x); }
        const Vector &Position() const { return *reinterpret_cast<const Vector *>(&x); }
        Vector Normal() const
        {
            return Vector(float(nx) * Vertex::s_fNormalFactor, float(ny) * Vertex::s_fNormalFactor, float(nz) * Vertex::s_fNormalFactor);
        }
    };

    /// The layer-vertex field of a record made without the layer.
    static constexpr uint32_t s_iNoLayerVertex = 0xFFFFFFFFu;

    /// Releases the handle only; the records stay in the mesh until `Finish`.
    ~MeshChange() override;

    /// The vertex's record, made from the vertex's current state when it has none. A second
    /// call for the vertex returns the same record, unchanged. With bWithLayer the record also
    /// gets the vertex's record index in the mesh's active sculpt layer (none without an active
    /// layer). When the restore buffer cannot grow, the shared out-of-memory error is raised
    /// and nothing is written.
    VertexChange &Add(unsigned iVertex, unsigned iFace, bool bWithLayer = false)
    {
        if (VertexChange *pRecord = Find(iVertex))
            return *pRecord;
        return Add_uncached(iVertex, iFace, m_pMesh->VertexData(iVertex), bWithLayer);
    }

    /// Whether the vertex has a record in the open change.
    bool HasRecord(unsigned iVertex) const { return Find(iVertex) != nullptr; }

    /// \name Records made in bulk
    /// For a caller that knows which vertices need records and in which order, and fills them
    /// on several threads: `ReserveRecords` makes room for iCount records after the open
    /// change's, `MakeReserved` fills slot i of them from its vertex (each slot once, each
    /// vertex without a record and in one slot only; distinct slots at the same time on
    /// different threads), and `CountReserved` adds them to the change in slot order. Until
    /// then they are not looked up. No layer record is made.
    /// @{
    /// When the restore buffer cannot grow, the shared out-of-memory error is raised and
    /// nothing changes.
    void ReserveRecords(unsigned iCount);
    void MakeReserved(unsigned iSlot, unsigned iVertex, unsigned iFace)
    {
        const uint32_t iRecord = *m_pRecordCount + iSlot;
        Vertex &cVertex = m_pMesh->VertexData(iVertex);
        (*m_pRecords)[iRecord].Capture(cVertex, iVertex, iFace);
        cVertex.m_iStrokeID = iRecord;
    }
    void CountReserved(unsigned iCount) { *m_pRecordCount += iCount; }
    /// @}

    /// The position before the change, or the current position of a vertex without a record.
    const Vector &OriginalPosition(unsigned iVertex) const
    {
        if (const VertexChange *pRecord = Find(iVertex))
            return pRecord->Position();
        return m_pMesh->VertexPosition(iVertex);
    }
    /// The normal before the change, or the current normal of a vertex without a record.
    Vector OriginalNormal(unsigned iVertex) const
    {
        if (const VertexChange *pRecord = Find(iVertex))
            return pRecord->Normal();
        return m_pMesh->VertexNormal(iVertex);
    }

    /// Closes the change. With bRecordUndo one vertex undo step holding every record is
    /// stored (redo cleared, not executed: the mesh already shows the result); bChained makes
    /// undo continue into the step stored before it, so that one stroke over several meshes is
    /// undone at once. Then every recorded vertex gets its stroke word back, the active sculpt
    /// layer finishes its changes and the mesh's "modified" gate fires.
    void Finish(bool bRecordUndo, bool bChained);

    Mesh *ChangedMesh() const { return m_pMesh; }
    /// The number of records of the open change.
    unsigned RecordCount() const { return *m_pRecordCount; }
    VertexChange &Record(unsigned i) { return (*m_pRecords)[i]; }

private:
    friend class Mesh;

    /// Links the handle to the concrete mesh's restore buffer and record count.
    MeshChange(Mesh *pMesh, Store<VertexChange> *pRecords, uint32_t *pRecordCount);

    VertexChange *Find(unsigned iVertex) const
    {
        const uint32_t iIndex = m_pMesh->VertexStrokeID(iVertex);
        if (iIndex >= *m_pRecordCount)
            return nullptr;
        VertexChange &cRecord = (*m_pRecords)[iIndex];
        return cRecord.m_iVertex == iVertex ? &cRecord : nullptr;
    }
    /// Always makes a new record for the vertex from its record.
    VertexChange &Add_uncached(unsigned iVertex, unsigned iFace, Vertex &cRecord, bool bWithLayer);

    Mesh *m_pMesh;
    Store<VertexChange> *m_pRecords;
    uint32_t *m_pRecordCount;
};

static_assert(sizeof(MeshChange::VertexChange) == 40, "restore records are 40 bytes");
static_assert(std::is_trivially_copyable_v<MeshChange::VertexChange>, "restore records are copied as raw bytes");
static_assert(offsetof(MeshChange::VertexChange, m_iStrokeID) == 12 && offsetof(MeshChange::VertexChange, nx) == 16
                  && offsetof(MeshChange::VertexChange, m_fStrokeWeight) == 24 && offsetof(MeshChange::VertexChange, m_iLayerVertex) == 36,
              "the record keeps the vertex's layout from position to state");

} // namespace kalvex
