#pragma once
// The concrete mesh: the one class behind every `kalvex::Mesh` the system creates, and the
// base of the subdivision levels. It keeps the derived data of a mesh (adjacency, normals,
// bounding boxes, expanded texture coordinates) with valid flags, the mesh's renderers, the
// per-stroke restore buffer and the buffers of the undoable operations.
//
// The members are public: the mesh algorithms (change records, enumeration, normals,
// serialisation, subdivision, undo operations) work on them directly, in hot loops.
// Thread-safety: GUI thread, apart from the parallel loops inside the mesh algorithms; the
// restore buffer has one thread-safe add guarded by a process-wide critical section.

#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "AxisAlignedBoundingBox.h"
#include "GenericFace.h"
#include "Mesh.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "PickHit.h"
#include "Store.h"
#include "TC.h"
#include "Vector.h"

#include "mesh/FaceRun.h"

#include <QtCore/QVector>

#include <atomic>
#include <cstdint>

namespace kalvex {
class Geometry;
class LayerMeshData;
class Matrix;
class MeshUnlocker;
class Stream;
} // namespace kalvex

/// The state of one vertex before the open change moved it (the restore buffer's record);
/// change records hand it out as `kalvex::MeshChange::VertexChange`.
using StoredVertexInfo = kalvex::MeshChange::VertexChange;
static_assert(sizeof(StoredVertexInfo) == 40);

/// One vertex of an undoable vertex operation: position or sculpt-layer delta.
struct ModifiedVertexInfo
{
    uint32_t m_iVertex;
    uint32_t m_iFace; ///< a face that contains the vertex
    float x, y, z;
};
static_assert(sizeof(ModifiedVertexInfo) == 20);

/// One face of an undoable selection change.
struct SelectedFaceInfo
{
    uint32_t m_iFace;
    uint8_t m_iFlag;
    uint8_t m_aReserved[3];
};
static_assert(sizeof(SelectedFaceInfo) == 8);

/// One face of an undoable visibility change.
struct FaceVisibilityInfo
{
    uint32_t m_iFace;
    uint8_t m_iFlag;
    uint8_t m_aReserved[3];
};
static_assert(sizeof(FaceVisibilityInfo) == 8);

/// One vertex of an undoable mask change.
struct MaskedVertexInfo
{
    uint32_t m_iVertex;
    float m_fMask;
};
static_assert(sizeof(MaskedVertexInfo) == 8);

class XMesh : public virtual kalvex::Mesh
{
    KALVEX_DECLARE_CLASS(XMesh)

public:
    /// An empty quad mesh.
    XMesh();
    /// A mesh sized for the faces, vertices and texture coordinates, quads or triangles; the
    /// third argument is not used. Throws the shared out-of-memory error after undoing the
    /// partial sizing.
    XMesh(unsigned iFaceCount, unsigned iVertexCount, unsigned iUnused, unsigned iTCCount, bool bQuads);
    ~XMesh() override;

    // Own virtual operations.
    /// Bytes: vertex count × 24 + face count × 32 + recorded TC count × 8.
    virtual uint64_t MemoryEstimate() const;
    /// The geometry this mesh belongs to; a plain mesh has none.
    virtual kalvex::Geometry *OwningGeometry() const;
    /// Whether the mesh carries a topological axis of its own; only subdivision levels do.
    virtual bool HasTopologicalAxis() const;
    /// Whether mirroring in tangent space is available, filling the tangent-mirror table when
    /// it can; a plain mesh has no way to fill it and answers false.
    virtual bool PrepareTangentMirror();

    // Node.
    void Serialize(kalvex::Stream &cStream) override;
    /// The tree-node links, then the external vertex index table.
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    // Topology.
    using kalvex::Mesh::CopyTo;
    kalvex::Vector FaceNormal(unsigned iFace) override;
    void SetFakeTriangleCount(unsigned iCount) override;
    void SetFaceSelected(unsigned iFace, bool bSelected, bool bUpdateVertices, bool bForceVertices) override;
    /// Gives every visible face whose selection differs from bSelected that selection, in face
    /// order, with the same effects as SetFaceSelected(f, bSelected, true, true) face by face
    /// (counts, interface, vertex flags, renderer notices), and appends the faces it changed
    /// to aChanged, in order, as runs of consecutive faces. One pass over the stores for
    /// whole-mesh selection; renderers must not resize the mesh while they are notified.
    void SetVisibleFacesSelected(bool bSelected, QVector<FaceRun> &aChanged);
    /// `Mesh::SetFacesSelected` on this mesh: the listed faces' counts, interface calls and
    /// states in list order, then the flags of their corners in one pass and the renderer
    /// notices in the order face-by-face selection gives them. Renderers must not resize the
    /// mesh while they are notified.
    void SelectListedFaces(const kalvex::Store<unsigned int> &aFaces, bool bSelected);
    unsigned SelectedFaceCount() const override;
    bool HasTShape() const override;
    void SetHasTShape(bool bHasTShape) override;

    // Mesh.
    kalvex::Geometry *Geometry() const override;
    kalvex::MeshRenderer *Renderer(float fLODLevel) override;
    void CopyTo(kalvex::Mesh *pTarget) const override;
    kalvex::Material *Material() const override;
    kalvex::Material *MaterialOverride() const override;
    void SetTCCount(unsigned n) override;
    unsigned PtexcanvasStatus() const override;
    void SetPtexcanvasStatus(unsigned iStatus) override;
    const kalvex::Vector &VertexOriginalPosition(unsigned iVertex) const override;
    unsigned FrozenVertexCount() const override;
    kalvex::AxisAlignedBoundingBox BoundingBox() override;
    kalvex::AxisAlignedBoundingBox TCBoundingBox() override;
    void SetVertexFreeze(unsigned iVertex, unsigned iFace, float fValue) override;
    /// Throws (code 4) before changing anything when the store holds fewer entries than
    /// there are vertices.
    void SetFreezeValues(kalvex::Store<float> &aValues) override;
    void MarkVertex(unsigned iVertex) override;
    bool IsVertexMarked(unsigned iVertex) override;
    void ClearVertexMarks() override;
    unsigned VertexExternalIndex(unsigned iVertex) const override;
    /// Grows a table shorter than the vertex count to it; a vertex not below the vertex count
    /// is refused (code 4); a table that cannot grow is not written.
    void SetVertexExternalIndex(unsigned iVertex, unsigned iValue) override;
    void EnumerateFaces(unsigned iStartFace, kalvex::FaceEnumerator *pEnumerator, bool bMirror) override;
    void EnumerateNearestFaces(unsigned iStartFace, kalvex::FaceEnumerator *pEnumerator) override;
    int MeshVersion() const override;
    void SmoothTextureCoordinates(float fStrength) override;
    void RecalculateNormals(bool bForce) override;
    /// `RecalculateNormals` for vertices just made, whose records hold their positions and
    /// zeros only (no stroke mark, normal or state) and which no renderer reads yet: where the
    /// serial pass runs on a large mesh its sums go in the records' last 12 bytes instead of a
    /// table of their own (the same additions in the same order, so the same normals).
    void RecalculateFreshNormals();
    unsigned CollectionID() const override;
    void IncreaseCollectionID() override;
    bool IsSelected() override;
    void SetSelected(bool bSelected) override;
    kalvex::LayerMeshData *ActiveLayer() const override;
    bool IsActiveLevel() const override;
    bool Lock(kalvex::MeshUnlocker *pUnlocker) override;
    bool Unlock() override;
    bool IsLocked() override;
    bool IsNSided() override;
    bool HasExpandedTCs() const override;
    void CreateExpandedTCs() override;
    kalvex::TC &ExpandedTC(unsigned iIndex) override;
    bool SupportsTangentMirror() const override;
    unsigned TangentMirroredFaceIndex(unsigned iFace) const override;

    // Vertex change notifications.
    /// Every renderer's `OnVertexPositionChange`, then the mesh version + 1.
    void NotifyVertexPositionChange(unsigned iVertex, unsigned iFace);
    /// Every renderer's `OnVertexStateChange`, then the mesh version + 1.
    void NotifyVertexStateChange(unsigned iVertex, unsigned iFace);
    void SetVertexPositionAndNotify(unsigned iVertex, unsigned iFace, const kalvex::Vector &cPosition);
    /// Writes the mask and tells the renderers, leaving the mesh version.
    void SetVertexMaskQuiet(unsigned iVertex, unsigned iFace, float fMask);

    // Adjacency.
    /// Builds the adjacency of every face side from the vertex indices, unless it is valid
    /// and bForce is false. Counts open edges and reports sides linked one way only
    /// (t-shapes). A vertex index not below the vertex count stops the build with an error
    /// (code 4) naming the face, nothing changed.
    void BuildAdjacency(bool bForce);

    // N-sided polygons.
    /// Builds the polygon list from the fans of the faces, one record per polygon with its
    /// corners, neighbours and TC indices. Does nothing when the generic-face count is 0; a
    /// polygon of more than 16 sides, or a numbering that disagrees with the generic-face
    /// count, leaves the list empty.
    void ConvertToGenericMesh();

    // Bounding boxes and scaling.
    /// Recomputes the cached box from the face corners when it is empty or bForce.
    const kalvex::AxisAlignedBoundingBox &UpdateBoundingBox(bool bForce);
    /// Every position times the factor, then the box recomputed.
    void Scale(float fFactor);

    // Texture-coordinate bounds and guarded lookups.
    /// The exact box of the texture coordinates, recomputed when empty or bForce.
    const kalvex::AxisAlignedBoundingBox &TCBox(bool bForce);
    /// The box widened to whole tiles, recomputed when empty or bForce.
    const kalvex::AxisAlignedBoundingBox &IntegerTCBox(bool bForce);
    /// Computes both boxes from the recorded TC count; false (and the unit boxes) when the
    /// coordinates span less than 0.0001 in u or v.
    bool CalculateTCBounds();
    /// The coordinate at the corner; raises "Mesh has no texture coordinates" or "Invalid
    /// texture coordinate index" (code 4) instead of reading outside the arrays.
    kalvex::TC &FaceVertexTC(unsigned iFace, unsigned iCorner);
    /// Replaces the texture coordinates with the store's items (the store is left empty);
    /// the recorded TC count becomes their count and the expanded TCs are invalid. Nothing
    /// is allocated, so a caller that sized the store first cannot fail half way.
    void TakeTCs(kalvex::Store<kalvex::TC> &aCoordinates);

    // Topological symmetry (the table is read here, set up by the subdivision code).
    unsigned MirroredCornerVertex(unsigned iFace, unsigned iCorner, unsigned &outFace, unsigned &outCorner) const;
    void CornerFrame(unsigned iFace, unsigned iCorner, kalvex::Vector &outNormal, kalvex::Vector &outPrevious,
                     kalvex::Vector &outNext, bool bNormalize) const;
    kalvex::Vector ToCornerSpace(const kalvex::Vector &cVector, unsigned iFace, unsigned iCorner, bool bSwap) const;
    kalvex::Vector FromCornerSpace(const kalvex::Vector &cVector, unsigned iFace, unsigned iCorner, bool bSwap) const;
    kalvex::Matrix CornerTransformRigid(unsigned iFaceA, unsigned iCornerB, unsigned iFaceC, unsigned iCornerD) const;
    kalvex::Matrix CornerTransformAffine(unsigned iFaceA, unsigned iCornerB, unsigned iFaceC, unsigned iCornerD) const;
    kalvex::Matrix TangentMirrorMatrix(unsigned iFace, bool bRigid) const;
    /// The point that corresponds across the topological symmetry to a point picked on this
    /// mesh, as a hit on the mirror face (pass -1); the empty hit when the face has no usable
    /// mirror. The output may be the input record.
    kalvex::PickHit &MirrorHit(kalvex::PickHit &outHit, const kalvex::PickHit &cHit);

    // Change records and marks.
    /// The record of the open change that belongs to the vertex, or null.
    StoredVertexInfo *ChangeRecord(unsigned iVertex) const
    {
        const uint32_t iIndex = VertexStrokeID(iVertex);
        if (iIndex >= m_iRecordsInUse)
            return nullptr;
        StoredVertexInfo &cRecord = const_cast<StoredVertexInfo &>(m_aRestoreBuffer[iIndex]);
        return cRecord.m_iVertex == iVertex ? &cRecord : nullptr;
    }
    /// Where the vertex's mark lives: its stroke word, or while an open change holds the
    /// vertex's record index there, the stroke word saved in that record.
    uint32_t &MarkSlot(unsigned iVertex)
    {
        if (StoredVertexInfo *pRecord = ChangeRecord(iVertex))
            return pRecord->m_iStrokeID;
        return VertexData(iVertex).m_iStrokeID;
    }
    /// Advances the collection ID; when it would wrap to 0, clears every face and vertex mark
    /// and starts again at 1, so stale marks never match.
    void AdvanceCollectionID();
    /// The vertex's record of the open change, made when missing (outMade true), from any
    /// thread: all callers of all meshes pass one critical section. Null, with
    /// `s_bRestoreOutOfMemory` set, when the buffer cannot grow; the next made record clears
    /// the flag. A record pointer stays valid until the buffer grows again.
    StoredVertexInfo *AddChangeThreadSafe(unsigned iVertex, unsigned iFace, bool &outMade);
    /// Ends the open change: every recorded vertex gets its stroke word back (in record
    /// order), a content change is reported when there were records, and the counts of
    /// records and saved layer positions return to 0. The buffer keeps its room.
    void EndChange();
    /// Set when the thread-safe add could not grow a restore buffer; the face enumeration
    /// then stops and tells the user. Shared by all meshes.
    static std::atomic<bool> s_bRestoreOutOfMemory;

    /// While on, mesh destruction is logged; benchmark runs switch it off.
    static bool s_bDetailedLogging;

    // Members in their fixed order.
    kalvex::Store<unsigned int> m_aSymmetry;     ///< 1 per face when set up: bit 31 the half, mirror face × sides + corner
    int32_t m_iMeshVersion;                      ///< + 1 per vertex position or state notification
    bool m_bHasTShape;
    uint32_t m_iRecordedTCCount;                 ///< the count given to the last SetTCCount
    uint32_t m_iOpenEdgeCount;
    uint32_t m_iGenericFaceCount;                ///< polygons: face count minus fake triangles
    uint32_t m_iRecordedVertexCount;             ///< set by the subdivision code
    uint32_t m_iRecordedFaceCount;
    bool m_bAdjacencyValid;
    bool m_bNormalsValid;
    kalvex::Store<kalvex::TC> m_aExpandedTCs;    ///< "mesh expanded TCs"
    kalvex::Store<kalvex::MeshRenderer *> m_aRenderers; ///< notified in list order
    kalvex::AttributePointer<kalvex::MeshRenderer> m_pWireSubdRenderer; ///< hidden
    kalvex::AttributePointer<kalvex::MeshRenderer> m_pWireBaseRenderer; ///< hidden
    kalvex::Store<kalvex::TC> m_aUnsmoothedTCs;
    kalvex::Store<kalvex::GenericFace> m_aGenericFaces; ///< the polygon list, 1 per polygon
    uint32_t m_iCollectionID;                    ///< marks of the enumerations belong to one ID
    kalvex::Store<int> m_aFaceIndexTable;        ///< kept by the subdivision code
    uint32_t m_iHiddenFaceCount;
    uint32_t m_iRecordsInUse;                    ///< restore records of the open change
    uint32_t m_iSavedLayerPositions;             ///< saved layer positions of the open change
    kalvex::Store<StoredVertexInfo> m_aRestoreBuffer; ///< room for 250 records from the start
    kalvex::Store<kalvex::Vector> m_aRestoreLayerBuffer;
    kalvex::Store<ModifiedVertexInfo> m_aModifiedVertices;
    kalvex::Store<SelectedFaceInfo> m_aSelectedFaces;
    kalvex::Store<FaceVisibilityInfo> m_aFaceVisibility;
    kalvex::Store<MaskedVertexInfo> m_aMaskedVertices;
    kalvex::LayerMeshData *m_pActiveLayer;
    bool m_bExpandedTCs;
    float m_fExpandedTCParameter;                ///< the bleed distance of the expanded TCs; −1 none
    uint32_t m_iSelectedFaceCount;
    kalvex::AxisAlignedBoundingBox m_cBoundingBox;
    kalvex::AxisAlignedBoundingBox m_cTCBoundingBox;
    kalvex::AxisAlignedBoundingBox m_cIntegerTCBoundingBox;
    bool m_bLocked;
    kalvex::MeshUnlocker *m_pUnlocker;
    uint32_t m_iFrozenVertexCount;               ///< vertices with a freeze above 0
    kalvex::Store<unsigned int> m_aExternalIndices; ///< the vertex indices of the source file
    kalvex::AttributeInstance<bool> m_bOverlappingTextures; ///< "overlappingtextures"
    uint32_t m_iPtexcanvasStatus;                ///< 0 to 2
    kalvex::AttributeInstance<bool> m_bPtexUVLayout; ///< "isptexuvlayout"
    /// The identifier of the next sculpt stroke, stored per vertex by brushes; not streamed.
    uint32_t m_iStrokeCounter = 1;

private:
    /// Builds the members with their initial values; bHideFlags hides the two bool attributes.
    XMesh(FaceType eType, bool bHideFlags);
    /// The members' initial values again, after the sized constructor sized the mesh.
    void ResetDerivedState();
    /// The attribute set-up both constructors share.
    void SetUpAttributes(bool bHideFlags);
    /// Whether the enumerations may read m_aAdjacency directly instead of through the
    /// virtual adjacency reads: the reads are not overridden and the array is complete.
    bool DirectAdjacency() const;
    /// The vertex normals from the face normals, in one serial pass or in parallel per vertex
    /// range (same result), for both entries; bFresh: the records may hold the serial sums.
    void ComputeNormals(bool bFresh);
    /// The parallel pass; false when it cannot get its memory. bFresh: as for ComputeNormals
    /// (the face ranges then sum in the records).
    bool RecalculateNormalsParallel(const kalvex::Vector &cFactor, bool bFresh);

    /// Reads and writes the stream record (XMeshSerialize.cpp).
    class StreamRecord;
};
