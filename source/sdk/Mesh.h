#pragma once
/// \file Mesh.h
/// A polygon mesh: faces with vertices and texture coordinates.

#include "AxisAlignedBoundingBox.h"
#include "EventGate.h"
#include "MeshUnlocker.h"
#include "Store.h"
#include "TC.h"
#include "Topology.h"
#include "Vertex.h"

#include <cstring>

namespace kalvex {

class AdjacentVertexEnumerator;
class FaceEnumerator;
class Geometry;
class LayerMeshData;
class MeshChange;
class Material;
class MeshRenderer;
class VertexEnumerator;

/// A `Topology` with vertices: one 24-byte `Vertex` per vertex and a store of texture
/// coordinates indexed by the topology's TC indices. Sculpt kernels, normals, subdivision,
/// picking, undo and serialisation read and write the records directly through the inline,
/// unchecked accessors below (assertions in debug builds only).
///
/// Invariants kept by the callers: every vertex index of the topology is below the vertex
/// count; every TC index is below the TC count when the topology has TC indices.
///
/// The virtual operations continue the slot table of `Topology` (slots 13 to 55). Most base
/// bodies raise "Pure virtual function %1 is not overriden in derived class %2": the concrete
/// mesh `XMesh` supplies them; the factory creates concrete meshes.
/// Thread-safety: no locks. Parallel loops may write distinct vertices; resizing, the mask
/// and freeze setters and the change gate belong to the GUI thread.
class Mesh : public Topology
{
public:
    ~Mesh() override;

    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: one initialised mesh for a count below 2, otherwise an array.
    static Node *CreateInstances(unsigned iCount);

    unsigned VertexCount() const { return m_iVertexCount; }
    unsigned TCCount() const { return m_aTC.ItemCount(); }
    /// The topology has TC indices and there are texture coordinates.
    bool HasTC() const { return (FaceComponents() & compTCI) != 0 && m_aTC.ItemCount() != 0; }

    Vertex *VertexArray() { return m_aVertices.Items(); }
    const Vertex *VertexArray() const { return m_aVertices.Items(); }
    Vertex &VertexData(unsigned i) { return Record(i); }
    const Vertex &VertexData(unsigned i) const { return Record(i); }
    Vector &VertexPosition(unsigned i) { return Record(i).Position(); }
    const Vector &VertexPosition(unsigned i) const { return Record(i).Position(); }
    void SetVertexPosition(unsigned i, const Vector &p) { Record(i).Position() = p; }
    void AddVertexPosition(unsigned i, const Vector &d) { Record(i).Position() += d; }

    Vector VertexNormal(unsigned i) const { return Record(i).Normal(); }
    /// Stores trunc(component × 32767).
    void SetVertexNormal(unsigned i, const Vector &n) { Record(i).SetNormal(n); }
    /// Four integers as the fast sculpt kernels leave them: nx, ny and nz take the low 16 bits
    /// of the fourth, third and second integer; the first is ignored.
    void SetVertexNormal(unsigned i, const int32_t *pQuad)
    {
        Vertex &cVertex = Record(i);
        cVertex.nx = int16_t(pQuad[3]);
        cVertex.ny = int16_t(pQuad[2]);
        cVertex.nz = int16_t(pQuad[1]);
    }
    /// Writes the 32-bit normal index over nx and ny.
    void SetVertexNormal(unsigned i, uint32_t iNormalIndex) { std::memcpy(&Record(i).nx, &iNormalIndex, sizeof(iNormalIndex)); }
    /// nx, ny, nz.
    int16_t *VertexNormalArray(unsigned i) { return &Record(i).nx; }
    const int16_t *VertexNormalArray(unsigned i) const { return &Record(i).nx; }
    /// The 64 bits from nx to the state word.
    uint64_t VertexNormalValue(unsigned i) const
    {
        uint64_t iValue;
        std::memcpy(&iValue, &Record(i).nx, sizeof(iValue));
        return iValue;
    }
    /// The 32 bits of nx and ny.
    uint32_t VertexNormalIndex(unsigned i) const
    {
        uint32_t iValue;
        std::memcpy(&iValue, &Record(i).nx, sizeof(iValue));
        return iValue;
    }

    uint32_t VertexStrokeID(unsigned i) const { return Record(i).m_iStrokeID; }
    /// The stroke word is bookkeeping, not content: it may be written on a const mesh.
    void SetVertexStrokeID(unsigned i, uint32_t iStrokeID) const { const_cast<Mesh *>(this)->Record(i).m_iStrokeID = iStrokeID; }
    float VertexFreeze(unsigned i) const { return Record(i).Freeze(); }
    float VertexMask(unsigned i) const { return Record(i).Mask(); }
    /// Writes the mask (clamped into 0..1) and, on the concrete mesh, tells its renderers
    /// that the state of the vertex, reached through the face, changed.
    void SetVertexMask(unsigned iVertex, unsigned iFace, float fValue);

    TC &VertexTC(unsigned t) { return CoordinateAt(t); }
    const TC &VertexTC(unsigned t) const { return CoordinateAt(t); }

    Vector &QuadVertexPosition(unsigned f, unsigned k) { return VertexPosition(QuadIndex(f, k)); }
    const Vector &QuadVertexPosition(unsigned f, unsigned k) const { return VertexPosition(QuadIndex(f, k)); }
    Vector &TriangleVertexPosition(unsigned f, unsigned k) { return VertexPosition(TriangleIndex(f, k)); }
    const Vector &TriangleVertexPosition(unsigned f, unsigned k) const { return VertexPosition(TriangleIndex(f, k)); }
    TC &QuadVertexTC(unsigned f, unsigned k) { return VertexTC(QuadTCI(f, k)); }
    const TC &QuadVertexTC(unsigned f, unsigned k) const { return VertexTC(QuadTCI(f, k)); }
    TC &TriangleVertexTC(unsigned f, unsigned k) { return VertexTC(TriangleTCI(f, k)); }
    const TC &TriangleVertexTC(unsigned f, unsigned k) const { return VertexTC(TriangleTCI(f, k)); }
    Vector QuadVertexNormal(unsigned f, unsigned k) const { return VertexNormal(QuadIndex(f, k)); }
    Vector TriangleVertexNormal(unsigned f, unsigned k) const { return VertexNormal(TriangleIndex(f, k)); }
    float QuadVertexFreeze(unsigned f, unsigned k) const { return VertexFreeze(QuadIndex(f, k)); }
    float TriangleVertexFreeze(unsigned f, unsigned k) const { return VertexFreeze(TriangleIndex(f, k)); }
    int16_t *QuadVertexNormalArray(unsigned f, unsigned k) { return VertexNormalArray(QuadIndex(f, k)); }
    const int16_t *QuadVertexNormalArray(unsigned f, unsigned k) const { return VertexNormalArray(QuadIndex(f, k)); }
    int16_t *TriangleVertexNormalArray(unsigned f, unsigned k) { return VertexNormalArray(TriangleIndex(f, k)); }
    const int16_t *TriangleVertexNormalArray(unsigned f, unsigned k) const { return VertexNormalArray(TriangleIndex(f, k)); }
    uint64_t QuadVertexNormalValue(unsigned f, unsigned k) const { return VertexNormalValue(QuadIndex(f, k)); }
    uint64_t TriangleVertexNormalValue(unsigned f, unsigned k) const { return VertexNormalValue(TriangleIndex(f, k)); }

    /// Multiplies every vertex normal component by component by the factors and normalises
    /// it again (a normal that becomes zero is stored as (0, 1, 0)).
    void ScaleNormals(const Vector &cFactors);

    /// Sets the vertex count. 0 releases the vertex memory; a lower count keeps the capacity;
    /// a higher one reallocates to exactly n, keeping the records up to the old capacity, the
    /// rest zero. When the store cannot grow the shared out-of-memory error is raised and the
    /// count stays.
    void SetVertexCount(unsigned n);
    /// `SetVertexCount` for a caller that writes every record (`VertexData`) before anything
    /// reads one: a higher count reallocates without keeping the records, and a large store
    /// gets no initial values, so that its pages are first touched by the caller's writes.
    void SetVertexCountForOverwrite(unsigned n);
    /// `SetTCCount` for a caller that writes every coordinate (`VertexTC`) before anything
    /// reads one: a higher count reallocates without keeping the coordinates, and a large
    /// store gets no initial values. Then `SetTCCount` of the count.
    void SetTCCountForOverwrite(unsigned n);

    /// Opens a change record on the mesh (owned by the caller). Null when the mesh is not a
    /// concrete mesh, which has no restore buffer, or when the record cannot be allocated.
    MeshChange *StartChange();
    /// Walks the ring of vertices joined to the vertex by an edge, starting in the face, and
    /// reports each neighbour once with the face that holds the edge (at most 17). Sets the
    /// enumerator's border flag when an open edge is met. Returns the number of calls; 0 when
    /// the vertex is no corner of the face.
    unsigned EnumerateAdjacentVertices(AdjacentVertexEnumerator *pEnumerator, unsigned iVertex, unsigned iFace) const;
    /// Selects (or with bSelected false deselects) the listed faces. The result is that of
    /// `SetFaceSelected(f, bSelected, true, false)` for each face in list order: counts,
    /// interface calls, face states, vertex flags (a corner of a deselected face stays
    /// selected while another face around it is) and renderer notices alike. The concrete
    /// mesh changes the faces first and then the flags of their corners in one pass, in
    /// parallel for long lists, which is what a selector should call for many faces. Faces
    /// at or beyond the face count are skipped.
    void SetFacesSelected(const Store<unsigned int> &aFaces, bool bSelected);

    using Topology::CopyTo;

    virtual kalvex::Geometry *Geometry() const;                                          // slot 13
    virtual MeshRenderer *Renderer(float fLODLevel);                                     // slot 14
    /// Copies the topology, then the vertex and TC stores up to their capacity, and the
    /// vertex count. When a target store cannot grow the target loses its faces, its counts
    /// stay within what it holds, and the shared out-of-memory error is raised.
    virtual void CopyTo(Mesh *pTarget) const;                                            // slot 15
    virtual kalvex::Material *Material() const;                                          // slot 16
    virtual kalvex::Material *MaterialOverride() const;                                  // slot 17
    /// 0 or a lower count keeps the capacity; a higher one reallocates to exactly n, new
    /// coordinates (0, 0). The shared out-of-memory error when it cannot grow, count unchanged.
    virtual void SetTCCount(unsigned n);                                                 // slot 18
    virtual unsigned PtexcanvasStatus() const;                                           // slot 19
    virtual void SetPtexcanvasStatus(unsigned iStatus);                                  // slot 20
    /// The position before the open change moved the vertex; the base has no change record
    /// and answers the current position.
    virtual const Vector &VertexOriginalPosition(unsigned iVertex) const;               // slot 21
    virtual unsigned FrozenVertexCount() const;                                          // slot 22
    virtual AxisAlignedBoundingBox BoundingBox();                                        // slot 23
    virtual AxisAlignedBoundingBox TCBoundingBox();                                      // slot 24
    virtual void SetVertexFreeze(unsigned iVertex, unsigned iFace, float fValue);        // slot 25
    virtual void SetFreezeValues(Store<float> &aValues);                                 // slot 26
    virtual void MarkVertex(unsigned iVertex);                                           // slot 27
    virtual bool IsVertexMarked(unsigned iVertex);                                       // slot 28
    virtual void ClearVertexMarks();                                                     // slot 29
    /// The vertex's index in the file it came from; the base keeps none and answers 0.
    virtual unsigned VertexExternalIndex(unsigned iVertex) const;                        // slot 30
    virtual void SetVertexExternalIndex(unsigned iVertex, unsigned iValue);              // slot 31
    virtual void EnumerateFaces(unsigned iStartFace, FaceEnumerator *pEnumerator, bool bMirror); // slot 32
    virtual void EnumerateNearestFaces(unsigned iStartFace, FaceEnumerator *pEnumerator); // slot 33
    virtual void EnumerateVertices(unsigned iStartFace, VertexEnumerator *pEnumerator);  // slot 34
    virtual int MeshVersion() const;                                                     // slot 35
    virtual void SmoothTextureCoordinates(float fStrength);                              // slot 36
    virtual void RecalculateNormals(bool bForce);                                        // slot 37
    /// Rebuilds the adjacency of a concrete mesh; does nothing for any other mesh.
    virtual void RecalculateAdjacency(bool bForce);                                      // slot 38
    virtual unsigned CollectionID() const;                                               // slot 39
    virtual void IncreaseCollectionID();                                                 // slot 40
    virtual bool IsSelected();                                                           // slot 41
    virtual void SetSelected(bool bSelected);                                            // slot 42
    virtual LayerMeshData *AddLayer();                                                   // slot 43
    virtual void RemoveLayer(LayerMeshData *pLayer);                                     // slot 44
    virtual LayerMeshData *ActiveLayer() const;                                          // slot 45
    virtual bool IsActiveLevel() const;                                                  // slot 46
    virtual bool Lock(MeshUnlocker *pUnlocker);                                          // slot 47
    virtual bool Unlock();                                                               // slot 48
    virtual bool IsLocked();                                                             // slot 49
    virtual bool IsNSided();                                                             // slot 50
    virtual bool HasExpandedTCs() const;                                                 // slot 51
    virtual void CreateExpandedTCs();                                                    // slot 52
    virtual TC &ExpandedTC(unsigned iIndex);                                             // slot 53
    virtual bool SupportsTangentMirror() const;                                          // slot 54
    virtual unsigned TangentMirroredFaceIndex(unsigned iFace) const;                     // slot 55

protected:
    /// Finishing a change record fires the "modified" gate.
    friend class MeshChange;

    /// An empty quad mesh.
    Mesh();
    /// An empty mesh of the face type: no faces, no vertices, no texture coordinates.
    explicit Mesh(FaceType eType);

    Vertex &Record(unsigned i)
    {
        assert(i < m_aVertices.Capacity());
        return m_aVertices[i];
    }
    const Vertex &Record(unsigned i) const
    {
        assert(i < m_aVertices.Capacity());
        return m_aVertices[i];
    }
    TC &CoordinateAt(unsigned t)
    {
        assert(t < m_aTC.Capacity());
        return m_aTC[t];
    }
    const TC &CoordinateAt(unsigned t) const
    {
        assert(t < m_aTC.Capacity());
        return m_aTC[t];
    }

    Store<TC> m_aTC;            ///< the texture coordinates, indexed by the TC indices
    /// Fires when a change record finishes; nodes that follow the mesh connect to it. Hidden.
    EventGate m_eModified;
    Store<Vertex> m_aVertices;  ///< 1 per vertex
    uint32_t m_iVertexCount;    ///< equals the vertex store's item count
};

extern template class Array<Vertex>;
extern template class Store<Vertex>;
extern template class Array<TC>;
extern template class Store<TC>;

} // namespace kalvex
