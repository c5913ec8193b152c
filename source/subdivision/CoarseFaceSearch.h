#pragma once
// The search for the coarse faces of unsubdivision: every four faces of a quad level around a
// common face point become one coarse quad whose corners are the fine vertices opposite that
// face point.
//
// The coarse faces are found from seed vertices: a vertex that is a coarse corner still owed
// faces has, around it, an odd number of faces left (or an odd initial count and faces left),
// while edge and face points never have. Each vertex's value holds its initial face count in
// the upper 16 bits and what is left in the lower 16 bits (plus 0x8000 for an odd initial
// count), so the seed test is one look at the lower half. The search for the next seed from
// a vertex onwards (cyclically) runs on a set of the qualifying vertices, kept as the counts
// change, so it finds what a walk over the vertices would find without walking them.
//
// Faces around a vertex live in four flat per-vertex lists (no general adjacency): each coarse
// face is then found by a constant amount of work around its face point. The consumed mark of
// a fine face is its active bit.
// Thread-safety: GUI thread only.

#include "Store.h"
#include "subdivision/LevelProgress.h"
#include "subdivision/QuadSeedSet.h"

#include <array>
#include <cstdint>

class XSubdivisionLevel;

namespace kalvex::detail {

/// Why the coarse level could not be built.
enum class UnsubdivideFailure
{
    None,
    Extraordinary, ///< a vertex with more than four faces
    NotSubdivided, ///< no seed, a child not found, or another count of coarse corners than the level calls for
    OutOfMemory
};

class CoarseFaceSearch
{
public:
    CoarseFaceSearch(XSubdivisionLevel &cFine, XSubdivisionLevel &cCoarse) : m_cFine(cFine), m_cCoarse(cCoarse) {}

    /// Clears the fine faces' active bits and writes the iNewFaces faces of the coarse level
    /// (sized for them) as fine vertex numbers, in the order they are found, corner 0 the seed;
    /// faces found are marked active again.
    UnsubdivideFailure Run(uint32_t iNewFaces, LevelProgress &cProgress);
    /// The coarse level's vertices (the chosen fine vertices, once each, in ascending order)
    /// with their positions, its corners renumbered to them, and its counts: iNewVertices
    /// vertices and iBorderEdges border edges. Refused when another count of vertices was
    /// chosen. When the fine level numbers its faces as children of the coarse ones, the
    /// coarse faces first take the numbers and corner order that make the two levels agree.
    UnsubdivideFailure FillCoarseLevel(int64_t iNewVertices, uint32_t iBorderEdges);

private:
    /// Gives the coarse faces the numbers and corner order of the fine level's parents, when
    /// the fine level numbers its faces as children (child c of face p is face 4p + c, the
    /// coarse corner at its own corner (0, 1, 3, 2)[c]); otherwise nothing changes.
    void PlaceInChildOrder();
    /// A fine face is consumed once it is a child of a coarse face.
    bool IsConsumed(uint32_t f) const;
    /// A coarse corner still owed faces: an odd count left, or an odd initial count and faces left.
    bool IsSeed(uint32_t v) const;
    /// Lowers the count of faces left around v, keeping the seed set in step.
    void LowerRemaining(uint32_t v);
    bool IsFaceOf(uint32_t v, uint32_t f) const;
    /// The corner of the fine face at the vertex; 4 when it has none there.
    unsigned CornerOf(uint32_t f, uint32_t v) const;

    XSubdivisionLevel &m_cFine;
    XSubdivisionLevel &m_cCoarse;
    Store<unsigned int> m_aValues{"subdiv unsubdividefaces vertices"}; ///< 1 per fine vertex
    std::array<Store<unsigned int>, 4> m_aFaceLists;                  ///< the k-th face of each fine vertex
    Store<unsigned int> m_aChosen{"subdiv unsubdividefaces new"};       ///< 4 per new face
    Store<unsigned int> m_aChildren{"unknown"};                         ///< 4 per new face
    QuadSeedSet m_cSeeds;
};

} // namespace kalvex::detail
