#pragma once
/// \file Topology.h
/// The faces of a polygon mesh.

#include "Store.h"
#include "TreeNode.h"
#include "Vector.h"

#include <cassert>
#include <cstdint>

namespace kalvex {

/// The faces of a mesh: which vertex and which texture coordinate each face corner uses,
/// which face lies across each face side, one state byte, one scratch byte and one
/// identifier per face. It knows nothing of vertex positions; `Mesh` adds the vertices.
///
/// All faces of a topology have one type, triangles or quads (any non-zero type counts as
/// quads). A polygon of more sides is a run of triangles in a triangle topology: the first is
/// an ordinary triangle, each further one carries the fake-triangle bit.
///
/// Layout: six flat stores. Corner k of face f is entry SideCount × f + k of the index,
/// texture-coordinate-index and adjacency stores. Quad side k runs from corner k to corner
/// (k + 1) mod 4; triangle side k lies opposite corner k. The adjacency of a side is
/// SideCount × g + s, g being the face across it and s the number of the same side in g;
/// a side without neighbour has the top bit set. A store whose component bit is clear is
/// neither allocated nor resized.
///
/// Every mesh algorithm reads faces per corner through the inline accessors below, so they
/// are unchecked (assertions in debug builds only) and, apart from the four adjacency
/// operations, not virtual. Growing a store reallocates to exactly the new size; shrinking
/// only lowers the item count.
/// Thread-safety: no locks. Distinct faces may be written from different threads; resizing
/// needs exclusive access.
class Topology : public virtual TreeNode
{
public:
    /// The face type of all faces.
    enum FaceType : int32_t
    {
        typeTriangle = 0,
        typeQuad = 1
    };

    /// Which per-face stores exist.
    enum FaceComponent : uint32_t
    {
        compIndices = 0x01,   ///< vertex index of every corner
        compAdjacency = 0x02, ///< adjacency of every side
        compTCI = 0x04,       ///< texture-coordinate index of every corner
        compFaceID = 0x10,    ///< one identifier per face
        compState = 0x80      ///< one state byte and one temporary byte per face
    };
    /// The set of a new topology: every store, plus the bit 0x40, which has no store.
    static constexpr uint32_t s_iDefaultComponents = 0xD7;

    /// Bits of the face state byte.
    enum FaceStateBit : unsigned char
    {
        stateSelected = 0x01,
        stateVisible = 0x02,
        stateFakeTriangle = 0x04, ///< continues the polygon of the triangle before it
        stateActive = 0x08,
        stateMapped = 0x10
    };
    /// The state of a face that `SetFaceCount` creates: visible, active, mapped.
    static constexpr unsigned char s_iNewFaceState = stateVisible | stateActive | stateMapped;
    /// Set in the adjacency of a side that has no neighbour.
    static constexpr uint32_t s_iNoNeighbour = 0x80000000u;

    ~Topology() override;

    FaceType Type() const { return m_eType; }
    unsigned SideCount() const { return m_eType == typeTriangle ? 3u : 4u; }
    unsigned FaceCount() const { return m_iFaceCount; }
    uint32_t FaceComponents() const { return m_iComponents; }
    unsigned AdjacencyCount() const { return m_aAdjacency.ItemCount(); }
    /// The faces every present store has room for. Lowering the face count keeps the faces
    /// beyond it, so raising it again within this brings them back.
    unsigned FaceCapacity() const;
    /// Raises the face count to iCount within that room, without reallocating: the faces
    /// kept there come back unchanged (corners, links, states, identifiers). False, nothing
    /// changed, when iCount is below the count or beyond the room.
    bool RestoreFaces(unsigned iCount);

    unsigned QuadIndex(unsigned f, unsigned k) const { return Corner(m_aIndices, 4 * f + k); }
    void SetQuadIndex(unsigned f, unsigned k, unsigned v) { Corner(m_aIndices, 4 * f + k) = v; }
    unsigned TriangleIndex(unsigned f, unsigned k) const { return Corner(m_aIndices, 3 * f + k); }
    void SetTriangleIndex(unsigned f, unsigned k, unsigned v) { Corner(m_aIndices, 3 * f + k) = v; }
    unsigned QuadTCI(unsigned f, unsigned k) const { return Corner(m_aTCI, 4 * f + k); }
    void SetQuadTCI(unsigned f, unsigned k, unsigned v) { Corner(m_aTCI, 4 * f + k) = v; }
    unsigned TriangleTCI(unsigned f, unsigned k) const { return Corner(m_aTCI, 3 * f + k); }
    void SetTriangleTCI(unsigned f, unsigned k, unsigned v) { Corner(m_aTCI, 3 * f + k) = v; }
    /// The adjacency entry 4f + k without a virtual call, for hot loops.
    unsigned QuadAdjacency_ForcedInline(unsigned f, unsigned k) const { return Corner(m_aAdjacency, 4 * f + k); }
    bool HasAdjacentQuad(unsigned f, unsigned k) const { return (QuadAdjacency(f, k) & s_iNoNeighbour) == 0; }
    bool HasAdjacentTriangle(unsigned f, unsigned k) const { return (TriangleAdjacency(f, k) & s_iNoNeighbour) == 0; }

    unsigned char &FaceState(unsigned f) { return PerFace(m_aFaceState, f); }
    unsigned char FaceState(unsigned f) const { return PerFace(m_aFaceState, f); }
    bool IsFaceSelected(unsigned f) const { return (FaceState(f) & stateSelected) != 0; }
    bool IsFaceVisible(unsigned f) const { return (FaceState(f) & stateVisible) != 0; }
    bool IsFaceActive(unsigned f) const { return (FaceState(f) & stateActive) != 0; }
    bool IsFaceMapped(unsigned f) const { return (FaceState(f) & stateMapped) != 0; }
    void SetFaceVisible(unsigned f, bool b) { SetStateBit(f, stateVisible, b); }
    void SetFaceActive(unsigned f, bool b) { SetStateBit(f, stateActive, b); }
    void SetFaceMapped(unsigned f, bool b) { SetStateBit(f, stateMapped, b); }
    /// False for a face at or beyond the face count, so a run may be probed one past its end.
    bool IsFakeTriangle(unsigned f) const { return f < m_iFaceCount && (FaceState(f) & stateFakeTriangle) != 0; }
    /// Does nothing for a face at or beyond the face count.
    void SetFakeTriangle(unsigned f, bool b)
    {
        if (f < m_iFaceCount)
            SetStateBit(f, stateFakeTriangle, b);
    }

    bool IsFaceTemp(unsigned f) const { return PerFace(m_aFaceTempState, f) != 0; }
    void SetFaceTemp(unsigned f, bool b) { PerFace(m_aFaceTempState, f) = b ? 1 : 0; }
    void ClearFaceTempStates();

    unsigned FaceID(unsigned f) const { return PerFace(m_aFaceID, f); }
    void SetFaceID(unsigned f, unsigned v) { PerFace(m_aFaceID, f) = v; }

    /// Sizes every present store for the face count. New faces get the state 0x1A, the
    /// temporary state 0 and the identifier 0; their corners are left for the caller. When a
    /// store cannot grow, every store goes back to the old count and "Not enough memory" is
    /// raised (code 4).
    void SetFaceCount(unsigned iCount);
    /// `SetFaceCount` for a caller that then writes the vertex index of every corner of every
    /// face, old ones included (and with bTCIndices every TC index too), before anything reads
    /// one: those stores are sized without keeping or initialising their items, so that a large
    /// one may take a block an earlier array gave back and its pages are first touched by the
    /// caller's writes. When a store cannot grow, as for `SetFaceCount`, but those indices of
    /// the old faces are not restored.
    void SetFaceCountForOverwrite(unsigned iCount, bool bTCIndices);
    /// Removes every face (capacities stay), then sets the type.
    void SetType(FaceType eType);
    /// Hands the six stores over whole: the target takes type, face count and stores (its own
    /// items are freed), this topology is left without faces. Component bits stay on each side.
    void MoveTo(Topology *pTarget);
    /// Duplicates type, face count and the six stores up to their capacity into the target;
    /// component bits are not copied. When a target store cannot grow, the target loses its
    /// faces and the shared out-of-memory error is raised.
    void CopyTo(Topology *pTarget) const;

    /// The face normal, not normalised.
    virtual Vector FaceNormal(unsigned iFace);                                           // slot 0
    virtual void SetFakeTriangleCount(unsigned iCount);                                  // slot 1
    virtual unsigned QuadAdjacency(unsigned iFace, unsigned iSide) const;                // slot 2
    virtual void SetQuadAdjacency(unsigned iFace, unsigned iSide, unsigned iValue);      // slot 3
    virtual unsigned TriangleAdjacency(unsigned iFace, unsigned iSide) const;            // slot 4
    virtual void SetTriangleAdjacency(unsigned iFace, unsigned iSide, unsigned iValue);  // slot 5
    virtual void SetFaceSelected(unsigned iFace, bool bSelected, bool bUpdateVertices, bool bForceVertices); // slot 6
    virtual unsigned SelectedFaceCount() const;                                          // slot 7
    /// Creates the stores of the bits not yet present, sized for the face count: corner
    /// values are not initialised, states become 0x1A with temporary state 0, identifiers 0.
    /// On failure the new stores are released, the bits stay and "Not enough memory" is raised.
    virtual void AddFaceComponent(FaceComponent eComponents);                            // slot 8
    /// Releases the stores of the bits completely and clears the bits.
    virtual void RemoveFaceComponent(FaceComponent eComponents);                         // slot 9
    /// Sets the adjacency item count, reallocating to exactly that size when it grows (after
    /// emptying the store unless bKeep); false, with the count not raised, when it cannot grow.
    virtual bool SetAdjacencyCount(unsigned iCount, bool bKeep, bool bUnused);           // slot 10
    virtual bool HasTShape() const;                                                      // slot 11
    virtual void SetHasTShape(bool bHasTShape);                                          // slot 12

    /// Streams the face count and the node part (from version 300), the component bits (from
    /// 330) and the face type, raw. Loading does not resize the stores: the mesh's own
    /// serialisation streams them afterwards.
    void Serialize(Stream &cStream) override;

protected:
    /// A topology of the type with no faces and the default components.
    explicit Topology(FaceType eType);
    /// Stores named "unknown"; initialised like a quad topology.
    Topology();

    template <class T>
    static T &Corner(Store<T> &aStore, unsigned iEntry)
    {
        assert(iEntry < aStore.Capacity());
        return aStore[iEntry];
    }
    template <class T>
    static const T &Corner(const Store<T> &aStore, unsigned iEntry)
    {
        assert(iEntry < aStore.Capacity());
        return aStore[iEntry];
    }
    template <class T>
    static T &PerFace(Store<T> &aStore, unsigned f)
    {
        assert(f < aStore.Capacity());
        return aStore[f];
    }
    template <class T>
    static const T &PerFace(const Store<T> &aStore, unsigned f)
    {
        assert(f < aStore.Capacity());
        return aStore[f];
    }
    void SetStateBit(unsigned f, unsigned char iBit, bool b)
    {
        unsigned char &iState = FaceState(f);
        iState = b ? (iState | iBit) : (iState & ~iBit);
    }

    /// `SetFaceCount`, the vertex indices (and with bTCIForOverwrite the TC indices) sized as
    /// for `SetFaceCountForOverwrite` when bIndicesForOverwrite.
    void ResizeFaceStores(unsigned iCount, bool bIndicesForOverwrite, bool bTCIForOverwrite);

    Store<unsigned int> m_aTCI;            ///< SideCount per face
    Store<unsigned int> m_aAdjacency;      ///< SideCount per face
    Store<unsigned int> m_aIndices;        ///< SideCount per face
    Store<unsigned char> m_aFaceState;     ///< 1 per face
    Store<unsigned char> m_aFaceTempState; ///< 1 per face
    Store<unsigned int> m_aFaceID;         ///< 1 per face
    FaceType m_eType;
    uint32_t m_iComponents;
    uint32_t m_iFaceCount;
};

} // namespace kalvex
