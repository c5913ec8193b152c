/*
 * Turns a fine quad level back into a coarser one by gathering fine faces in fours around a shared
 * point and making each group's outer corners one coarse quad. Run lists and counts the faces
 * around every fine vertex, then builds one group at a time from a seed vertex; each group lowers
 * the counts at its outer corners, which makes or unmakes seeds for the next. FillCoarseLevel must
 * follow a successful Run on the same object, since it reads the counts, lists and choices left
 * there. Coarse quads hold fine vertex numbers until its renumbering, so a failure in either step
 * can leave the coarse level half built.
 */
#include "subdivision/CoarseFaceSearch.h"

#include "mesh/StoreGrowth.h"
#include "subdivision/LevelChildren.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>

namespace kalvex::detail {

namespace {

constexpr uint32_t s_iNoFineFace = 0xFFFFFFFFu;
constexpr uint32_t s_iNoFineVertex = 0xFFFFFFFFu;
// Sits above any count of faces left (at most 4), so decrements leave it in place.
constexpr uint32_t s_iOddMark = 0x8000u;

} // namespace

bool CoarseFaceSearch::IsConsumed(uint32_t f) const
{
    return m_cFine.IsFaceActive(f);
}

bool CoarseFaceSearch::IsSeed(uint32_t v) const
{
    // An initial count of 4 runs 4, 3, 2, 1, 0 and qualifies at 3 and 1. An initial count of 3
    // runs 0x8003, 0x8002, 0x8001, 0x8000 and qualifies until nothing is left.
    const uint32_t iLow = m_aValues[v] & 0xFFFFu;
    return (iLow & 1u) != 0 || iLow > s_iOddMark;
}

void CoarseFaceSearch::LowerRemaining(uint32_t v)
{
    // Without this stop, a decrement at zero would borrow from the odd mark or from the initial
    // count in the upper half.
    if ((m_aValues[v] & 0x7FFFu) == 0)
        return;
    --m_aValues[v];
    if (IsSeed(v))
        m_cSeeds.Insert(v);
    else
        m_cSeeds.Erase(v);
}

bool CoarseFaceSearch::IsFaceOf(uint32_t v, uint32_t f) const
{
    for (unsigned k = 0; k < 4; ++k)
        if (m_aFaceLists[k][v] == f)
            return true;
    return false;
}

unsigned CoarseFaceSearch::CornerOf(uint32_t f, uint32_t v) const
{
    for (unsigned k = 0; k < 4; ++k)
        if (m_cFine.QuadIndex(f, k) == v)
            return k;
    return 4;
}

UnsubdivideFailure CoarseFaceSearch::Run(uint32_t iNewFaces, LevelProgress &cProgress)
{
    const uint32_t iVertices = m_cFine.VertexCount();
    const uint32_t iFaces = m_cFine.FaceCount();
    if (!GrowStore(m_aValues, iVertices, false) || !GrowStore(m_aChosen, 4 * iNewFaces, false) ||
        !GrowStore(m_aChildren, 4 * iNewFaces, false) || !m_cSeeds.Reset(iVertices))
        return UnsubdivideFailure::OutOfMemory;
    for (Store<unsigned int> &aList : m_aFaceLists)
    {
        if (!GrowStore(aList, iVertices, false))
            return UnsubdivideFailure::OutOfMemory;
        std::fill(aList.begin(), aList.end(), s_iNoFineFace);
    }
    // The counts must start at zero because the loop below also uses them as the next free slot in
    // the face lists.
    std::fill(m_aValues.begin(), m_aValues.end(), 0u);

    // Faces around each vertex; the consumed mark (the active bit) is cleared on the way.
    for (uint32_t j = 0; j < iFaces; ++j)
    {
        m_cFine.SetFaceActive(j, false);
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t v = m_cFine.QuadIndex(j, k);
            if (v >= iVertices)
                return UnsubdivideFailure::NotSubdivided;
            // The four lists are full, so a fifth face has no slot.
            if (m_aValues[v] >= 4)
                return UnsubdivideFailure::Extraordinary;
            m_aFaceLists[m_aValues[v]][v] = j;
            ++m_aValues[v];
        }
    }
    for (uint32_t v = 0; v < iVertices; ++v)
    {
        const uint32_t n = m_aValues[v];
        // Multiplying by 65537 copies n into both halves: n = 3 gives 0x00030003, and the odd mark
        // makes it 0x00038003.
        m_aValues[v] = n * 65537u + ((n & 1u) ? s_iOddMark : 0u);
        if (IsSeed(v))
            m_cSeeds.Insert(v);
    }

    uint32_t iCursor = 0;
    for (uint32_t l = 0; l < iNewFaces; ++l)
    {
        // The seed: the next qualifying vertex that still has a face to give.
        uint32_t iSeed = s_iNoFineVertex, w = s_iNoFineFace;
        // Each pass either finds a free face or removes a seed from the set, so the loop ends.
        for (;;)
        {
            iSeed = m_cSeeds.NextFrom(iCursor);
            if (iSeed == QuadSeedSet::s_iNone)
                return UnsubdivideFailure::NotSubdivided;
            for (unsigned k = 0; k < 4 && w == s_iNoFineFace; ++k)
            {
                const uint32_t f = m_aFaceLists[k][iSeed];
                if (f != s_iNoFineFace && !IsConsumed(f))
                    w = f;
            }
            if (w != s_iNoFineFace)
                break;
            // Every face of this seed is taken, and stays so: it can never give a face again.
            m_cSeeds.Erase(iSeed);
            iCursor = iSeed + 1 < iVertices ? iSeed + 1 : 0;
        }

        const unsigned D = CornerOf(w, iSeed);
        // In a child quad the face point lies diagonally across from the coarse corner.
        const uint32_t G = m_cFine.QuadIndex(w, (D + 2) % 4);
        // O is the edge point that follows the seed in w's corner order. Starting the walk across
        // it gives the coarse quad the same winding as w.
        const uint32_t O = m_cFine.QuadIndex(w, (D + 1) % 4);
        uint32_t aChild[4] = {w, s_iNoFineFace, s_iNoFineFace, s_iNoFineFace};
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t f = m_aFaceLists[k][G];
            if (f != s_iNoFineFace && f != w && !IsConsumed(f) && CornerOf(f, O) < 4)
                aChild[1] = f;
        }
        // The last two children are reached by stepping from neighbour to neighbour around G;
        // excluding the child before last keeps the walk from turning back.
        for (unsigned i = 2; i < 4 && aChild[i - 1] != s_iNoFineFace; ++i)
            for (unsigned k = 0; k < 4 && aChild[i] == s_iNoFineFace; ++k)
            {
                const uint32_t iAdjacent = m_cFine.QuadAdjacency(aChild[i - 1], k);
                if (iAdjacent == s_iNoFineFace || (iAdjacent & LevelChildren::s_iBorderBit) || iAdjacent / 4 >= iFaces)
                    continue;
                // An adjacency value holds the neighbouring face times four plus a remainder below
                // four, so 22 names face 5.
                const uint32_t f = iAdjacent / 4;
                if (f != aChild[i - 2] && IsFaceOf(G, f))
                    aChild[i] = f;
            }
        // Four distinct children that are still free, or this is no subdivision result.
        for (unsigned i = 0; i < 4; ++i)
        {
            // The first child needs no consumed test, as it was picked for being free and nothing
            // has been marked since.
            if (aChild[i] == s_iNoFineFace || (i > 0 && IsConsumed(aChild[i])))
                return UnsubdivideFailure::NotSubdivided;
            for (unsigned j = 0; j < i; ++j)
                if (aChild[j] == aChild[i])
                    return UnsubdivideFailure::NotSubdivided;
        }

        for (unsigned i = 0; i < 4; ++i)
        {
            const unsigned iCornerOfG = CornerOf(aChild[i], G);
            if (iCornerOfG > 3)
                return UnsubdivideFailure::NotSubdivided;
            const uint32_t v = m_cFine.QuadIndex(aChild[i], (iCornerOfG + 2) % 4);
            if (IsFaceOf(v, aChild[i]))
            {
                m_cFine.SetFaceActive(aChild[i], true);
                // Only the corner opposite G is lowered; edge and face points keep their initial
                // counts and so their seed state.
                LowerRemaining(v);
            }
            m_aChosen[4 * l + i] = v;
            m_aChildren[4 * l + i] = aChild[i];
            m_cCoarse.SetQuadIndex(l, i, v);
        }
        m_cCoarse.SetFaceSelected(l, false, false, false);
        if (m_cCoarse.FaceComponents() & Topology::compFaceID)
            m_cCoarse.SetFaceID(l, 0);
        cProgress.Step();
        // Corner 0 is the seed just used, so the search stays on it while it still qualifies and
        // otherwise moves on to higher numbers.
        iCursor = m_cCoarse.QuadIndex(l, 0);
    }
    return UnsubdivideFailure::None;
}

// Compares fine vertex numbers, so it must run before the coarse corners are renumbered. The new
// order is staged in aPlaced, and any mismatch or failed allocation returns with the coarse faces
// untouched. Only corners are moved, since Run gives every coarse face the same flags; m_aChildren
// stays in search order.
void CoarseFaceSearch::PlaceInChildOrder()
{
    const uint32_t c = m_cCoarse.FaceCount();
    Store<unsigned int> aPlaced("unknown");
    if (!GrowStore(aPlaced, 4 * c, false))
        return;
    Store<unsigned char> aTaken("unknown");
    if (!GrowStore(aTaken, c, false))
        return;
    std::fill(aTaken.begin(), aTaken.end(), static_cast<unsigned char>(0));
    for (uint32_t l = 0; l < c; ++l)
    {
        const uint32_t p = m_aChildren[4 * l] / 4;
        // With c faces and c distinct parents below c, every entry of aPlaced gets written.
        if (p >= c || aTaken[p])
            return;
        aTaken[p] = 1;
        // The corner k of the parent that the first child sits at.
        const unsigned iFirstCorner = LevelChildren::s_aQuadCornerChild[m_aChildren[4 * l] % 4];
        // If the first child is 4p + 2, it sits at corner 3, so the corners run 3, 0, 1, 2 and the
        // children must be 4p + 2, 4p, 4p + 1, 4p + 3. The table serves in both directions because
        // it is its own inverse.
        for (unsigned i = 0; i < 4; ++i)
        {
            const unsigned k = (iFirstCorner + i) % 4;
            const uint32_t iChild = m_aChildren[4 * l + i];
            if (iChild != 4 * p + LevelChildren::s_aQuadCornerChild[k] ||
                m_cFine.QuadIndex(iChild, k) != m_cCoarse.QuadIndex(l, i))
                return;
            aPlaced[4 * p + k] = m_cCoarse.QuadIndex(l, i);
        }
    }
    for (uint32_t p = 0; p < c; ++p)
        for (unsigned k = 0; k < 4; ++k)
            m_cCoarse.SetQuadIndex(p, k, aPlaced[4 * p + k]);
}

UnsubdivideFailure CoarseFaceSearch::FillCoarseLevel(int64_t iNewVertices, uint32_t iBorderEdges)
{
    const uint32_t c = m_cCoarse.FaceCount();
    const uint32_t iFineVertices = m_cFine.VertexCount();
    Store<unsigned int> aCreated("subdiv unsubdividefaces created");
    if (!GrowStore(aCreated, iFineVertices, false))
        return UnsubdivideFailure::OutOfMemory;
    std::fill(aCreated.begin(), aCreated.end(), s_iNoFineVertex);
    // Zero is only a mark here; the pass below replaces it with the number. Chosen vertices 7, 2,
    // 7, 5 become 2 → 0, 5 → 1, 7 → 2.
    for (unsigned v : m_aChosen)
        aCreated[v] = 0;
    uint32_t iCreated = 0;
    for (uint32_t v = 0; v < iFineVertices; ++v)
        if (aCreated[v] != s_iNoFineVertex)
            aCreated[v] = iCreated++;
    if (int64_t(iCreated) != iNewVertices)
        return UnsubdivideFailure::NotSubdivided;

    PlaceInChildOrder();
    m_cCoarse.m_iVertexBound = 0;
    m_cCoarse.SetVertexCount(uint32_t(iNewVertices));
    for (uint32_t v = 0; v < iFineVertices; ++v)
        if (aCreated[v] != s_iNoFineVertex)
        {
            m_cCoarse.SetVertexPosition(aCreated[v], m_cFine.VertexPosition(v));
            ++m_cCoarse.m_iVertexBound;
        }
    for (uint32_t l = 0; l < c; ++l)
        for (unsigned k = 0; k < 4; ++k)
            m_cCoarse.SetQuadIndex(l, k, aCreated[m_cCoarse.QuadIndex(l, k)]);

    m_cCoarse.m_iStrokeCounter = 1;
    m_cCoarse.m_iAppliedStrokeMark = 1;
    m_cCoarse.m_iRecordedTCCount = 0;
    m_cCoarse.m_iOpenEdgeCount = iBorderEdges;
    m_cCoarse.m_iRecordedFaceCount = c;
    m_cCoarse.m_iRecordedVertexCount = uint32_t(iNewVertices);
    m_cCoarse.m_aSymmetry.Clear();

    // A coarse corner with four faces moves from its fine position P to
    // 2·(P − Σ over its faces (opposite corner / 16 + each other corner / 32)).
    for (uint32_t m = 0; m < iFineVertices; ++m)
    {
        // The initial count is tested, not what is left. Four means all four list slots are
        // filled; other corners keep the fine position copied above.
        if (aCreated[m] == s_iNoFineVertex || (m_aValues[m] >> 16) != 4)
            continue;
        // Reads come from the fine level only, so corners already moved don't influence later
        // ones.
        Vector P = m_cFine.VertexPosition(m);
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t f = m_aFaceLists[k][m];
            unsigned iCorner = 0;
            while (iCorner < 4 && m_cFine.QuadIndex(f, iCorner) != m)
                ++iCorner;
            // The weights sum to one: 2·(1 − 4·(1/16 + 2/32)) = 1, so shifting the whole mesh
            // shifts the result equally.
            P -= m_cFine.QuadVertexPosition(f, (iCorner + 2) % 4) * 0.0625f;
            P -= m_cFine.QuadVertexPosition(f, (iCorner + 1) % 4) * 0.03125f;
            P -= m_cFine.QuadVertexPosition(f, (iCorner + 3) % 4) * 0.03125f;
        }
        m_cCoarse.SetVertexPosition(aCreated[m], P * 2.0f);
    }
    return UnsubdivideFailure::None;
}


} // namespace kalvex::detail
