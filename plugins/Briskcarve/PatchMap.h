#pragma once
// The neighbourhood table of a mesh level: for every face, the faces that share a vertex
// with it.

#include "AdjacentVertexEnumerator.h"
#include "Store.h"
#include "TreeNode.h"

#include <cstdint>

namespace kalvex {

/// A child node of a mesh level. Linking it under the level fills ten entries per face:
/// entry face × 10 + j is a face index or 0xFFFFFFFF for none. For each face the used
/// entries come first, all distinct, the face itself first, then the faces that the ring
/// walks around its four corners meet, in that order; a face with more than ten such faces
/// keeps the first ten. An empty map (count 0) is one to rebuild.
/// Thread-safety: GUI thread only; the filled table may be read from any thread.
class PatchMap : public TreeNode, public AdjacentVertexEnumerator
{
    KALVEX_DECLARE_CLASS(PatchMap)

public:
    static constexpr unsigned s_iEntriesPerFace = 10;
    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;
    /// Streams of this version or older hold only the tree node part.
    static constexpr int s_iFirstStreamVersionWithMap = 328;

    PatchMap();
    ~PatchMap() override;

    /// Refills the table for a mesh parent; throws "Wrong parrent for PatchMap class" for
    /// any other parent. Below a level of triangles, or when the table cannot be sized, it
    /// stays empty.
    void OnLinked(const TreeNode *pPreviousParent) override;
    /// The tree node part, then (streams newer than version 328) the entry count and the
    /// entries. A count the stream cannot hold is reported as corruption and leaves the map
    /// empty.
    void Serialize(Stream &cStream) override;
    /// Adds the face to the current face's list unless it is there or the list is full.
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;
    /// Adds the face to one face's ten entries unless it is there or they are full.
    static void AddEntry(uint32_t *pEntries, uint32_t iFace);
    /// Levels of fewer faces fill their table on the calling thread.
    static constexpr int s_iParallelFaces = 16384;

    unsigned EntryCount() const { return m_aFaceNeighbours.ItemCount(); }
    /// Entry j (0 to 9) of the face.
    uint32_t Neighbour(unsigned iFace, unsigned j) const { return m_aFaceNeighbours[iFace * s_iEntriesPerFace + j]; }

    /// Ten entries per face of the parent level.
    Store<uint32_t> m_aFaceNeighbours;
    unsigned m_iCurrentFace = 0;
};

} // namespace kalvex
