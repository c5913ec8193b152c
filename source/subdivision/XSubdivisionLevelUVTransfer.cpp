// Texture coordinates of a finer level taken from the level below: every new corner gets the
// coordinate at its place in its parent face (bilinear in a quad, barycentric in a triangle,
// corners, edge midpoints and the mean in a polygon), corners at one vertex share one
// coordinate where the values are bit-identical and no seam below separates them, and
// `RecreateUVs` rebuilds a level's coordinates from scratch. The smoothing stage is
// XSubdivisionLevelUVSmoothing.cpp.
//
// The quad transfer numbers its new coordinates in face order and appends them to the level's
// coordinates in one growth; it runs on the threads and gives the same indices for any count.
#include "subdivision/XSubdivisionLevel.h"

#include "mesh/StoreGrowth.h"
#include "subdivision/LevelBelow.h"
#include "subdivision/LevelChildren.h"
#include "subdivision/LevelUVCorners.h"
#include "subdivision/SubdivisionSettings.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

using namespace kalvex;
using detail::LevelUVCorners;
using detail::SubdivisionSettings;

namespace {

/// (u, v) of corner k of child c inside its parent: quads, then triangles.
constexpr float s_aQuadUV[4][4][2] = {{{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}},
                                      {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}},
                                      {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}},
                                      {{0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}}};
constexpr float s_fThird = 1.0f / 3.0f;
constexpr float s_aTriangleUV[3][4][2] = {{{0.0f, 0.0f}, {0.5f, 0.0f}, {s_fThird, s_fThird}, {0.0f, 0.5f}},
                                          {{0.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {s_fThird, s_fThird}},
                                          {{0.0f, 0.5f}, {s_fThird, s_fThird}, {0.5f, 0.5f}, {0.0f, 1.0f}}};

/// ((1 − u)·T0 + u·T1)·(1 − v) + ((1 − u)·T3 + u·T2)·v, in this order: the two parents of
/// an edge point then give it the same bits.
TC Bilinear(const TC *T, float u, float v)
{
    const float a = 1.0f - u, b = 1.0f - v;
    return (T[0] * a + T[1] * u) * b + (T[3] * a + T[2] * u) * v;
}

/// (1 − u − v)·T0 + u·T1 + v·T2.
TC Barycentric(const TC *T, float u, float v)
{
    return T[0] * (1.0f - u - v) + T[1] * u + T[2] * v;
}

bool SameBits(const TC &a, const TC &b)
{
    return std::memcmp(&a, &b, sizeof(TC)) == 0;
}

/// Where the corners of the children of quads meet, read from the derived adjacency itself
/// (m_bValid false if it ever differs from what is listed here):
/// - the four children meet at the parent's centre point, one corner each, linked by their
///   sibling sides alone: forward from child k's corner there the walk reaches child
///   m_aNext[k];
/// - two children meet at the edge point of parent side e: forward from the corner of the
///   child at the side's start (m_aEdgeStart[e], as 4 × child + corner) the walk reaches the
///   corner of the child at its end, and from there it crosses the side to the neighbour's
///   child at the start of the neighbour's side, then to the one at its end and back;
/// - one child lies at each parent corner k, with its corner k there: forward across that
///   corner's side the walk reaches the neighbour's child at the neighbour's corner (t + 1)
///   mod 4, backward across the other side the one at its corner t (t the neighbour's side).
struct ChildRings
{
    enum Kind : unsigned char { kindCentre, kindEdge, kindCorner };
    Kind m_aKind[16] = {};             ///< per 4 × child + corner
    unsigned char m_aSide[16] = {};    ///< for an edge corner: the parent side
    bool m_aAtStart[16] = {};          ///< for an edge corner: at the start child of the side
    unsigned m_aCorner[4] = {};        ///< each child's corner at the centre
    unsigned m_aNext[4] = {};
    unsigned m_aEdgeStart[4] = {}, m_aEdgeEnd[4] = {};
    bool m_bValid = true;
};

/// One step of the walk of `SharedCornerWalk::FindWalking` over the adjacency a level
/// derives from its parents fParents(parent, side): the corner (4 × face + corner) reached,
/// or s_iNone at a border.
template <class ParentSides>
uint32_t DerivedStep(uint32_t iCorner, bool bForward, const ParentSides &fParents)
{
    const uint32_t f = iCorner / 4, c = iCorner % 4;
    const uint32_t a = detail::LevelChildren::DerivedQuadAdjacency(f, bForward ? c : (c + 3) % 4, fParents);
    if (a == LevelUVCorners::s_iNone)
        return a;
    return 4 * (a / 4) + (bForward ? (a % 4 + 1) % 4 : a % 4);
}

ChildRings MakeChildRings()
{
    using detail::LevelChildren;
    ChildRings cRings;
    bool &bValid = cRings.m_bValid;
    for (unsigned k = 0; k < 4; ++k)
        for (unsigned j = 0; j < 4; ++j)
        {
            const float u = s_aQuadUV[k][j][0], v = s_aQuadUV[k][j][1];
            const unsigned c = 4 * k + j;
            if (u == 0.5f && v == 0.5f)
            {
                cRings.m_aKind[c] = ChildRings::kindCentre;
                cRings.m_aCorner[k] = j;
            }
            else if (u == 0.5f || v == 0.5f)
            {
                cRings.m_aKind[c] = ChildRings::kindEdge;
                cRings.m_aSide[c] = v == 0.0f ? 0 : u == 1.0f ? 1 : v == 1.0f ? 2 : 3;
            }
            else
            {
                cRings.m_aKind[c] = ChildRings::kindCorner;
                // Parent corner j lies at (0, 0), (1, 0), (1, 1), (0, 1).
                bValid = bValid && LevelChildren::s_aQuadCornerChild[j] == k && u == (j == 1 || j == 2 ? 1.0f : 0.0f) &&
                         v == (j >= 2 ? 1.0f : 0.0f);
            }
        }
    const uint32_t iNone = LevelUVCorners::s_iNone;
    const auto fNoParent = [](uint32_t, uint32_t) { return LevelUVCorners::s_iNone; };
    for (unsigned k = 0; k < 4; ++k)
    {
        const uint32_t a = DerivedStep(4 * k + cRings.m_aCorner[k], true, fNoParent);
        const unsigned m = a / 4;
        bValid = bValid && a != iNone && m < 4 && m != k && a % 4 == cRings.m_aCorner[m];
        cRings.m_aNext[k] = m < 4 ? m : k;
    }
    // One ring through all four.
    unsigned m = 0;
    for (unsigned iStep = 1; iStep < 4; ++iStep)
    {
        m = cRings.m_aNext[m];
        bValid = bValid && m != 0;
    }
    bValid = bValid && cRings.m_aNext[m] == 0;

    // Edge points: the two corners on each side, the one whose forward step reaches the other
    // is the start. Then every pairing of parent 0's side e with parent 1's side t, and a
    // border there.
    for (unsigned e = 0; e < 4; ++e)
    {
        unsigned aOnSide[2], iOnSide = 0;
        for (unsigned c = 0; c < 16; ++c)
            if (cRings.m_aKind[c] == ChildRings::kindEdge && cRings.m_aSide[c] == e && iOnSide < 2)
                aOnSide[iOnSide++] = c;
        bValid = bValid && iOnSide == 2;
        const bool bFirst = DerivedStep(aOnSide[0], true, fNoParent) == aOnSide[1];
        cRings.m_aEdgeStart[e] = bFirst ? aOnSide[0] : aOnSide[1];
        cRings.m_aEdgeEnd[e] = bFirst ? aOnSide[1] : aOnSide[0];
        cRings.m_aAtStart[cRings.m_aEdgeStart[e]] = true;
    }
    for (unsigned e = 0; e < 4 && bValid; ++e)
    {
        const uint32_t S = cRings.m_aEdgeStart[e], E = cRings.m_aEdgeEnd[e];
        const auto fBorder = [e](uint32_t p, uint32_t s) {
            return p == 0 && s == e ? LevelChildren::s_iBorderBit : LevelUVCorners::s_iNone;
        };
        bValid = bValid && DerivedStep(S, true, fBorder) == E && DerivedStep(E, true, fBorder) == iNone &&
                 DerivedStep(S, false, fBorder) == iNone && DerivedStep(E, false, fBorder) == S;
        for (unsigned t = 0; t < 4; ++t)
        {
            const auto fPair = [e, t](uint32_t p, uint32_t s) {
                return p == 0 && s == e ? 4 + t : p == 1 && s == t ? e : LevelUVCorners::s_iNone;
            };
            const uint32_t qS = 16 + cRings.m_aEdgeStart[t], qE = 16 + cRings.m_aEdgeEnd[t];
            bValid = bValid && DerivedStep(S, true, fPair) == E && DerivedStep(E, true, fPair) == qS &&
                     DerivedStep(qS, true, fPair) == qE && DerivedStep(qE, true, fPair) == S &&
                     DerivedStep(S, false, fPair) == qE && DerivedStep(qE, false, fPair) == qS &&
                     DerivedStep(qS, false, fPair) == E && DerivedStep(E, false, fPair) == S;
        }
    }
    // Parent corners.
    for (unsigned k = 0; k < 4 && bValid; ++k)
    {
        const uint32_t C = 4 * LevelChildren::s_aQuadCornerChild[k] + k;
        for (unsigned t = 0; t < 4; ++t)
        {
            const unsigned iAfter = (k + 3) % 4, c = (t + 1) % 4;
            const auto fForward = [k, t](uint32_t p, uint32_t s) {
                return p == 0 && s == k ? 4 + t : LevelUVCorners::s_iNone;
            };
            const auto fBackward = [iAfter, t](uint32_t p, uint32_t s) {
                return p == 0 && s == iAfter ? 4 + t : LevelUVCorners::s_iNone;
            };
            bValid = bValid && DerivedStep(C, true, fForward) == 16 + 4 * LevelChildren::s_aQuadCornerChild[c] + c &&
                     DerivedStep(C, false, fBackward) == 16 + 4 * LevelChildren::s_aQuadCornerChild[t] + t;
        }
    }
    return cRings;
}

/// Made at the first transfer, not while the library loads.
const ChildRings &TheChildRings()
{
    static const ChildRings s_cRings = MakeChildRings();
    return s_cRings;
}

/// Whether an index reads as −(n + 1), the form earlier versions of the transfer gave their
/// new coordinate n while they ran; a corner that held one before a transfer is renumbered as
/// those versions did.
bool IsListIndex(uint32_t t)
{
    return int32_t(t) < 0 && t != XSubdivisionLevel::s_iUnassignedTC;
}

/// Finds the corner whose coordinate corner (i, j) of a quad level takes, by walking around
/// its vertex: across side j and on at the neighbour's corner at the vertex, and from a border
/// back at (i, j) the other way round; a corner of another vertex ends the walk. Corners are
/// given their coordinates in face order, so when (i, j) has its turn the corners holding one
/// are those that held one before the transfer and the new corners before it: the search needs
/// no other corner's result and runs on any thread. A reached coordinate is shared when its
/// value has the same bits and either both faces have one parent or the parents' indices
/// below agree at the corners of the same number.
class SharedCornerWalk
{
public:
    /// The plain arrays the rings of a new level read: the parents' sides (4 per face below,
    /// null when the fine level does not derive its adjacency from them), their coordinate
    /// indices and coordinates, and the fine level's corner vertices.
    struct RingArrays
    {
        const uint32_t *m_pParentSides = nullptr;
        const uint32_t *m_pParentTCI = nullptr;
        const TC *m_pParentTC = nullptr;
        const uint32_t *m_pCorners = nullptr;
    };

    /// iFirst: the first face whose corners get coordinates; pHeld: 1 per corner of those
    /// faces, whether it held a coordinate before the transfer, or null when none did.
    SharedCornerWalk(const LevelUVCorners &cFine, const LevelUVCorners &cBelow, const Store<TC> &aExisting,
                     const XSubdivisionLevel &cBelowLevel, unsigned iFirst, const unsigned char *pHeld,
                     const RingArrays &cArrays)
        : m_cFine(cFine), m_cBelow(cBelow), m_aExisting(aExisting), m_cBelowLevel(cBelowLevel), m_iFirst(iFirst), m_pHeld(pHeld),
          m_cArrays(cArrays), m_cRings(TheChildRings()),
          m_bRings(cArrays.m_pParentSides && cArrays.m_pParentTCI && cArrays.m_pParentTC && cArrays.m_pCorners &&
                   iFirst == 0 && !pHeld && cBelow.Sides() == 4 && m_cRings.m_bValid),
          m_iRingFaces(std::min(cFine.FaceCount(), 0x20000000u))
    {
    }

    /// The value a new corner (i, j) takes at its place in its parent.
    TC Value(unsigned i, unsigned j) const
    {
        const unsigned s = m_cBelow.Sides();
        const unsigned iParent = LevelUVCorners::Over(i - m_iFirst, s), iChild = LevelUVCorners::Within(i - m_iFirst, s);
        TC aParent[4];
        for (unsigned k = 0; k < s; ++k)
            aParent[k] = m_cBelowLevel.VertexTC(m_cBelow.TCI(iParent, k));
        return s == 4 ? Bilinear(aParent, s_aQuadUV[iChild][j][0], s_aQuadUV[iChild][j][1])
                      : Barycentric(aParent, s_aTriangleUV[iChild][j][0], s_aTriangleUV[iChild][j][1]);
    }

    /// `Value`, read from the plain arrays where the rings answer for (i, j).
    TC NewValue(unsigned i, unsigned j) const
    {
        return m_bRings && (i | 3) < m_iRingFaces ? RingValue(i, j) : Value(i, j);
    }

    /// The corner (4 × face + corner) to take the coordinate from, or s_iNone when (i, j)
    /// gets a new one. The corner's own value is computed when a comparison first needs it.
    uint32_t Find(unsigned i, unsigned j) const
    {
        // On a new level the corners of a parent's children meet in rings known from the
        // parent's sides alone. Side values of faces from 2^29 on read as borders: those walk
        // as ever.
        if (m_bRings && (i | 3) < m_iRingFaces)
        {
            const ChildRings::Kind eKind = m_cRings.m_aKind[4 * (i % 4) + j];
            if (eKind == ChildRings::kindCentre)
                return FindAtCentre(i, j);
            return eKind == ChildRings::kindEdge ? FindAtEdge(i, j) : FindAtParentCorner(i, j);
        }
        return FindWalking(i, j);
    }

    static constexpr uint32_t s_iNone = LevelUVCorners::s_iNone;

private:
    static constexpr unsigned s_iMetCorners = 16;
    static constexpr uint32_t s_iAsItComes = 0xFFFFFFFEu;

    /// `Find` by walking the fine level's adjacency.
    uint32_t FindWalking(unsigned i, unsigned j) const
    {
        LazyValue cValue{*this, i, j};
        const auto fStep = [this](uint32_t iCorner, bool bForward) {
            const unsigned f = iCorner / 4, c = iCorner % 4;
            const uint32_t iAcross = m_cFine.Across(f, bForward ? c : (c + 3) % 4);
            if (iAcross == LevelUVCorners::s_iNone)
                return s_iNone;
            return 4 * (iAcross / 4) + (bForward ? (iAcross % 4 + 1) % 4 : iAcross % 4);
        };
        return WalkAround(
            i, j, fStep, [&](uint32_t g) { return Shares(i, j, g / 4, g % 4, cValue); },
            [&](const uint32_t *pMet, unsigned iMet) { return AllAtVertex(i, j, pMet, iMet); },
            &SharedCornerWalk::FindCheckingEachStep);
    }

    /// The walk round the vertex of corner (i, j) in both directions, fStep(corner, forward)
    /// giving the next corner (4 × face + corner), s_iNone at a border or s_iAsItComes where
    /// the adjacency is to be walked as it comes (pAsItComes, also for a ring longer than any
    /// well-formed one). The walk meets corners of its vertex until it reaches one of another
    /// vertex, where it ends without a partner; the vertices of the corners met are read
    /// (fAtVertex) only once a partner (fShares) or a border is reached, since most of the
    /// corners met lie later in face order, and a walk that closes without a partner needs
    /// none of them.
    template <class Step, class SharesWith, class AtVertex>
    uint32_t WalkAround(unsigned i, unsigned j, const Step &fStep, const SharesWith &fShares, const AtVertex &fAtVertex,
                        uint32_t (SharedCornerWalk::*pAsItComes)(unsigned, unsigned) const) const
    {
        const uint32_t iStart = 4 * i + j;
        uint32_t aMet[s_iMetCorners];
        for (int iDirection = 0; iDirection < 2; ++iDirection)
        {
            uint32_t iCorner = iStart;
            unsigned iMet = 0;
            for (;;)
            {
                iCorner = fStep(iCorner, iDirection == 0);
                if (iCorner == s_iNone)
                    break;
                if (iCorner == s_iAsItComes)
                    return (this->*pAsItComes)(i, j);
                if (iCorner == iStart)
                    return s_iNone;
                if (iMet == s_iMetCorners)
                    return (this->*pAsItComes)(i, j);
                aMet[iMet++] = iCorner;
                if (fShares(iCorner))
                    return fAtVertex(aMet, iMet) ? iCorner : s_iNone;
            }
            // The walk turns back at a border only when every corner on the way shares the vertex.
            if (!fAtVertex(aMet, iMet))
                return s_iNone;
        }
        return s_iNone;
    }

    /// The value of a new corner, computed at the first read.
    class LazyValue
    {
    public:
        LazyValue(const SharedCornerWalk &cWalk, unsigned i, unsigned j) : m_cWalk(cWalk), m_i(i), m_j(j) {}
        const TC &Get()
        {
            if (!m_bKnown)
                m_cValue = m_cWalk.Value(m_i, m_j);
            m_bKnown = true;
            return m_cValue;
        }
        /// For a corner of a ring: the same value, read from the plain arrays.
        const TC &GetInRing()
        {
            if (!m_bKnown)
                m_cValue = m_cWalk.RingValue(m_i, m_j);
            m_bKnown = true;
            return m_cValue;
        }
        unsigned Face() const { return m_i; }
        unsigned Corner() const { return m_j; }

    private:
        const SharedCornerWalk &m_cWalk;
        unsigned m_i, m_j;
        bool m_bKnown = false;
        TC m_cValue;
    };

    /// Whether new corners (i, j) and (g, c) lie at one place of one parent: their values are
    /// then one computation on the same coordinates, with the same bits.
    bool SamePlace(unsigned i, unsigned j, unsigned g, unsigned c) const
    {
        const unsigned s = m_cBelow.Sides();
        if (LevelUVCorners::Over(i - m_iFirst, s) != LevelUVCorners::Over(g - m_iFirst, s))
            return false;
        const unsigned a = LevelUVCorners::Within(i - m_iFirst, s), b = LevelUVCorners::Within(g - m_iFirst, s);
        const float *A = s == 4 ? s_aQuadUV[a][j] : s_aTriangleUV[a][j];
        const float *B = s == 4 ? s_aQuadUV[b][c] : s_aTriangleUV[b][c];
        return A[0] == B[0] && A[1] == B[1];
    }

    /// `Find` for the corner of a child at its parent's centre, all corners new: the walk
    /// meets the siblings in their fixed ring, and an earlier sibling there has the same
    /// value (same parent, same place), so the first earlier one reached is the partner.
    uint32_t FindAtCentre(unsigned i, unsigned j) const
    {
        const uint32_t *pCorners = m_cArrays.m_pCorners;
        const uint32_t iVertex = pCorners[4 * uint64_t(i) + j];
        const unsigned iParentFirst = i & ~3u, k = i % 4;
        for (unsigned m = m_cRings.m_aNext[k]; m != k; m = m_cRings.m_aNext[m])
        {
            const unsigned g = iParentFirst + m, c = m_cRings.m_aCorner[m];
            if (pCorners[4 * uint64_t(g) + c] != iVertex)
                return s_iNone;
            if (m < k)
                return 4 * g + c;
        }
        return s_iNone;
    }

    /// `Find` for the corner of a child at an edge point of its parent, all corners new: the
    /// ring there holds the sibling on the same side and, across it, the two children on the
    /// neighbour's side, in the order the walk meets them. A neighbour's side that does not
    /// name the side back, or one out of range, is walked as it comes.
    uint32_t FindAtEdge(unsigned i, unsigned j) const
    {
        const uint32_t p = i / 4, iFirstChild = i & ~3u;
        const unsigned c = 4 * (i % 4) + j, e = m_cRings.m_aSide[c];
        const bool bStart = m_cRings.m_aAtStart[c];
        const uint32_t iStart = 4 * iFirstChild + m_cRings.m_aEdgeStart[e];
        const uint32_t iEnd = 4 * iFirstChild + m_cRings.m_aEdgeEnd[e];
        const uint32_t n = m_cArrays.m_pParentSides[4 * uint64_t(p) + e];
        uint32_t aMet[3];
        unsigned iMet = 0;
        if (detail::LevelChildren::IsBorder(n))
            // Forward from the start the walk meets the end, then the border; from the end
            // it meets the border at once, then the start backward.
            aMet[iMet++] = bStart ? iEnd : iStart;
        else
        {
            const uint32_t q = n / 4, t = n % 4;
            if (q == p || 4 * uint64_t(q) + 3 >= m_iRingFaces || m_cArrays.m_pParentSides[n] != 4 * p + e)
                return FindWalking(i, j);
            const uint32_t qStart = 16 * q + m_cRings.m_aEdgeStart[t], qEnd = 16 * q + m_cRings.m_aEdgeEnd[t];
            if (bStart)
                aMet[iMet++] = iEnd;
            aMet[iMet++] = qStart;
            aMet[iMet++] = qEnd;
            if (!bStart)
                aMet[iMet++] = iStart;
        }
        LazyValue cValue{*this, i, j};
        for (unsigned m = 0; m < iMet; ++m)
            if (RingShares(i, j, aMet[m] / 4, aMet[m] % 4, cValue))
                return AllAtRingVertex(i, j, aMet, m + 1) ? aMet[m] : s_iNone;
        return s_iNone;
    }

    /// `Find` for the corner of a child at a corner of its parent, all corners new: the walk
    /// goes round the parent's vertex, one child per parent face, so it steps over the
    /// parents' sides. A side out of range is walked as it comes.
    uint32_t FindAtParentCorner(unsigned i, unsigned j) const
    {
        LazyValue cValue{*this, i, j};
        const auto fStep = [this](uint32_t iCorner, bool bForward) {
            const uint32_t g = iCorner / 16, k = iCorner % 4;
            const uint32_t n = m_cArrays.m_pParentSides[4 * uint64_t(g) + (bForward ? k : (k + 3) % 4)];
            if (detail::LevelChildren::IsBorder(n))
                return s_iNone;
            if (4 * uint64_t(n / 4) + 3 >= m_iRingFaces)
                return s_iAsItComes;
            const uint32_t c = bForward ? (n % 4 + 1) % 4 : n % 4;
            return 4 * (n & ~3u) + 4 * detail::LevelChildren::s_aQuadCornerChild[c] + c;
        };
        return WalkAround(
            i, j, fStep, [&](uint32_t g) { return RingShares(i, j, g / 4, g % 4, cValue); },
            [&](const uint32_t *pMet, unsigned iMet) { return AllAtRingVertex(i, j, pMet, iMet); },
            &SharedCornerWalk::FindWalking);
    }

    /// `Value` of a new corner of a ring (the same computation on the same coordinates).
    TC RingValue(unsigned i, unsigned j) const
    {
        const uint32_t *T = m_cArrays.m_pParentTCI + 4 * uint64_t(i / 4);
        const TC *pTC = m_cArrays.m_pParentTC;
        const TC aParent[4] = {pTC[T[0]], pTC[T[1]], pTC[T[2]], pTC[T[3]]};
        return Bilinear(aParent, s_aQuadUV[i % 4][j][0], s_aQuadUV[i % 4][j][1]);
    }

    /// `Shares` for two corners of a ring (all corners new, both parents below).
    bool RingShares(unsigned i, unsigned j, unsigned g, unsigned c, LazyValue &cValue) const
    {
        if (!(g < i || (g == i && c < j)))
            return false;
        if (i / 4 != g / 4)
            return m_cArrays.m_pParentTCI[4 * uint64_t(i / 4) + j] == m_cArrays.m_pParentTCI[4 * uint64_t(g / 4) + c] &&
                   SameBits(RingValue(g, c), cValue.GetInRing());
        return SamePlace(i, j, g, c) || SameBits(RingValue(g, c), cValue.GetInRing());
    }

    /// Whether the corners of a ring met (4 × face + corner) all lie at the vertex of (i, j).
    bool AllAtRingVertex(unsigned i, unsigned j, const uint32_t *pMet, unsigned iMet) const
    {
        const uint32_t iVertex = m_cArrays.m_pCorners[4 * uint64_t(i) + j];
        for (unsigned m = 0; m < iMet; ++m)
            if (m_cArrays.m_pCorners[pMet[m]] != iVertex)
                return false;
        return true;
    }

    /// Whether the corners met (4 × face + corner) all lie at the vertex of (i, j).
    bool AllAtVertex(unsigned i, unsigned j, const uint32_t *pMet, unsigned iMet) const
    {
        const uint32_t iVertex = m_cFine.Vertex(i, j);
        for (unsigned m = 0; m < iMet; ++m)
            if (m_cFine.Vertex(pMet[m] / 4, pMet[m] % 4) != iVertex)
                return false;
        return true;
    }

    /// `Find` with each corner's vertex read as it is met, for any length of walk.
    uint32_t FindCheckingEachStep(unsigned i, unsigned j) const
    {
        LazyValue cValue{*this, i, j};
        const uint32_t iVertex = m_cFine.Vertex(i, j);
        // A well-formed ring visits every corner once; the bound only stops a walk in
        // adjacency that does not pair up.
        const uint64_t iLimit = 4 * uint64_t(m_cFine.FaceCount()) + 4;
        bool bClosed = false;
        for (int iDirection = 0; iDirection < 2 && !bClosed; ++iDirection)
        {
            unsigned f = i, c = j;
            for (uint64_t iStep = 0; iStep < iLimit; ++iStep)
            {
                // Forward: cross the side leaving the corner, continue at the neighbour's
                // corner (s' + 1) mod 4; backward: cross the side ending at it, continue at s'.
                const uint32_t iAcross = m_cFine.Across(f, iDirection == 0 ? c : (c + 3) % 4);
                if (iAcross == LevelUVCorners::s_iNone)
                    break;
                f = iAcross / 4;
                c = iDirection == 0 ? (iAcross % 4 + 1) % 4 : iAcross % 4;
                if (f == i && c == j)
                {
                    bClosed = true;
                    break;
                }
                if (m_cFine.Vertex(f, c) != iVertex)
                    return s_iNone;
                if (Shares(i, j, f, c, cValue))
                    return 4 * f + c;
            }
        }
        return s_iNone;
    }

    /// Whether corner (g, c) is a new corner.
    bool IsNew(unsigned g, unsigned c) const
    {
        return g >= m_iFirst && (!m_pHeld || !m_pHeld[4 * uint64_t(g - m_iFirst) + c]);
    }

    /// Whether corner (g, c), a new one before (i, j) or one that held a coordinate, has a
    /// coordinate with the bits of the value of (i, j).
    bool HoldsSameValue(unsigned g, unsigned c, bool bNew, LazyValue &cValue) const
    {
        if (bNew)
            // A new corner before (i, j) took a value with the bits of its own, new or shared.
            return SamePlace(cValue.Face(), cValue.Corner(), g, c) || SameBits(Value(g, c), cValue.Get());
        const uint32_t t = m_cFine.TCI(g, c);
        // The list indices of the transfer never appear before it.
        if (t == XSubdivisionLevel::s_iUnassignedTC || IsListIndex(t) || t >= m_aExisting.ItemCount())
            return false;
        return SameBits(m_aExisting[t], cValue.Get());
    }

    /// Whether (i, j) takes the coordinate of (g, c): the cheap tests first, the values last.
    bool Shares(unsigned i, unsigned j, unsigned g, unsigned c, LazyValue &cValue) const
    {
        // A new corner after (i, j) holds no coordinate yet when (i, j) has its turn.
        const bool bNew = IsNew(g, c);
        if (bNew && !(g < i || (g == i && c < j)))
            return false;
        const unsigned s = m_cBelow.Sides();
        const unsigned p = LevelUVCorners::Over(i, s), q = LevelUVCorners::Over(g, s);
        if (p != q)
        {
            if (p >= m_cBelow.FaceCount() || q >= m_cBelow.FaceCount())
                return false;
            // Child corner 3 of a triangle's child lies on the parent's corner 2 or on a side
            // ending there: corner numbers are read below as at most s − 1.
            if (m_cBelow.TCI(p, std::min(j, s - 1)) != m_cBelow.TCI(q, std::min(c, s - 1)))
                return false;
        }
        return HoldsSameValue(g, c, bNew, cValue);
    }

    const LevelUVCorners &m_cFine;
    const LevelUVCorners &m_cBelow;
    const Store<TC> &m_aExisting;
    const XSubdivisionLevel &m_cBelowLevel;
    unsigned m_iFirst;
    const unsigned char *m_pHeld;
    const RingArrays m_cArrays;
    const ChildRings &m_cRings;
    bool m_bRings;         ///< the rings answer for the corners of faces below m_iRingFaces
    unsigned m_iRingFaces;
};

} // namespace

bool XSubdivisionLevel::UpdateTextureCoordinates(unsigned iFirst)
{
    return TransferTextureCoordinates(iFirst, false);
}

bool XSubdivisionLevel::TransferTextureCoordinates(unsigned iFirst, bool bAllWaiting)
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow || Type() != typeQuad || !(FaceComponents() & compTCI) || !pBelow->HasTC())
        return false;
    if (iFirst > FaceCount() || m_iRecordedTCCount != TCCount())
        return false;
    if (pBelow->IsPolygonLevel())
        return TransferTCsFromPolygons(*pBelow);
    const unsigned s = pBelow->SideCount();
    // Every new face must have a parent below: refused before anything changes.
    if (uint64_t(FaceCount() - iFirst) > uint64_t(s) * pBelow->FaceCount())
        return false;

    // The fine level's adjacency is walked for every corner: computed from the parents' sides
    // when the level derives it, else one flat array read directly.
    detail::ParentAdjacency cParents;
    detail::FlatAdjacency cFlat;
    const bool bDerived = cParents.Build(*this);
    const bool bFlat = !bDerived && cFlat.Build(*this, nullptr);
    const LevelUVCorners cFine(*this, bDerived ? cParents.Adjacency(*this)
                                               : detail::LevelAdjacency(*this, bFlat ? cFlat.Items() : nullptr));
    const LevelUVCorners cBelow(*pBelow);
    if (!cBelow.IndicesBelow(pBelow->TCCount()))
        return false;

    // Every corner's result is the same whatever thread computes it. First which corners held
    // a coordinate before and, for each new corner, the corner it shares with
    // (`SharedCornerWalk`), found earlier in face order; then the corners that share with none
    // take new coordinates, numbered in face order (counted per block of faces, then numbered
    // from each block's first number); last every other new corner follows its partners to
    // the corner that holds or made their coordinate and takes its index. On a new level the
    // corners find their partners in the rings the parents' sides give (the siblings' fixed
    // ring at a parent's centre, the two sides' children at an edge point, the parents round
    // a vertex below), and the partners wait in the corners' own index store.
    const int iFaces = int(FaceCount()), iBegin = int(iFirst);
    const unsigned iNewFaces = FaceCount() - iFirst;
    const uint64_t iCorners = 4 * uint64_t(iNewFaces);
    const bool bParallel = iNewFaces >= detail::LevelChildren::s_iParallelFaces;
    constexpr uint32_t iNone = SharedCornerWalk::s_iNone;
    // Faces just made hold no coordinate yet: their corners are not read for it, and their
    // indices hold each corner's partner until its index is known (a partner lies earlier, so
    // a corner number below 2^31 with the top bit set), or s_iNone for a corner that makes its
    // coordinate.
    const bool bInPlace = bAllWaiting && iFirst == 0 && iCorners < 0x7FFFFFFFu;
    constexpr uint32_t iLinkBit = 0x80000000u;
    uint32_t *pIndices = m_aTCI.Items();
    Store<unsigned char> aHeld("subdiv newtc");
    Store<uint32_t> aPartners("subdiv newtc");
    if (iCorners > 0xFFFFFFFFu || (!bAllWaiting && !detail::GrowStoreForOverwrite(aHeld, uint32_t(iCorners))) ||
        (!bInPlace && !detail::GrowStoreForOverwrite(aPartners, uint32_t(iCorners))))
        return DropTextureCoordinates();
    const unsigned char *pHeld = bAllWaiting ? nullptr : aHeld.Items();
    if (!bAllWaiting)
    {
#pragma omp parallel for schedule(static) if (bParallel)
        for (int i = iBegin; i < iFaces; ++i)
            for (unsigned j = 0; j < 4; ++j)
                aHeld[4 * unsigned(i - iBegin) + j] = QuadTCI(unsigned(i), j) != s_iUnassignedTC ? 1 : 0;
    }
    const auto IsHeld = [pHeld](unsigned c) { return pHeld && pHeld[c] != 0; };
    SharedCornerWalk::RingArrays cRingArrays;
    if (bDerived)
        cRingArrays = {cParents.Sides(), pBelow->m_aTCI.Items(), pBelow->m_aTC.Items(), m_aIndices.Items()};
    const SharedCornerWalk cWalk(cFine, cBelow, m_aTC, *pBelow, iFirst, pHeld, cRingArrays);
    // The walk runs per block of faces and counts the block's makers on the way.
    constexpr unsigned iBlockFaces = 4096;
    const int iBlocks = int((iNewFaces + iBlockFaces - 1) / iBlockFaces);
    std::vector<uint64_t> aBlockFirst(size_t(iBlocks) + 1, 0);
#pragma omp parallel for schedule(dynamic, 1) if (bParallel)
    for (int b = 0; b < iBlocks; ++b)
    {
        const unsigned iEnd = std::min(iNewFaces, unsigned(b + 1) * iBlockFaces);
        uint64_t iMade = 0;
        for (unsigned f = unsigned(b) * iBlockFaces; f < iEnd; ++f)
            for (unsigned j = 0; j < 4; ++j)
            {
                const unsigned c = 4 * f + j;
                const uint32_t r = IsHeld(c) ? iNone : cWalk.Find(iFirst + f, j);
                if (bInPlace)
                    pIndices[c] = r == iNone ? iNone : iLinkBit | r;
                else
                    aPartners[c] = r;
                iMade += !IsHeld(c) && r == iNone ? 1 : 0;
            }
        aBlockFirst[size_t(b) + 1] = iMade;
    }
    const auto IsMaker = [&](unsigned c) { return bInPlace ? pIndices[c] == iNone : !IsHeld(c) && aPartners[c] == iNone; };
    for (int b = 0; b < iBlocks; ++b)
        aBlockFirst[size_t(b) + 1] += aBlockFirst[size_t(b)];
    const uint32_t iCreated = m_iRecordedTCCount;
    if (uint64_t(iCreated) + aBlockFirst[size_t(iBlocks)] >= s_iUnassignedTC)
        return DropTextureCoordinates();
    const uint32_t iNew = uint32_t(aBlockFirst[size_t(iBlocks)]);
    // A new level's coordinates are all written below: they need no first values.
    const bool bGrown = bAllWaiting && iCreated == 0 ? detail::GrowStoreForOverwrite(m_aTC, iNew)
                                                     : detail::GrowStore(m_aTC, iCreated + iNew, true);
    if (!bGrown)
        return DropTextureCoordinates();
    // Blocks are numbered from their own first numbers, so any thread may take any block. In
    // place, a corner whose partner lies earlier in its own block takes the partner's index
    // once the partner has its own: only this thread writes the block, in corner order.
#pragma omp parallel for schedule(dynamic, 1) if (bParallel)
    for (int b = 0; b < iBlocks; ++b)
    {
        const unsigned iBlockFirst = 4 * unsigned(b) * iBlockFaces;
        const unsigned iEnd = 4 * std::min(iNewFaces, unsigned(b + 1) * iBlockFaces);
        uint32_t t = iCreated + uint32_t(aBlockFirst[size_t(b)]);
        for (unsigned c = iBlockFirst; c < iEnd; ++c)
            if (IsMaker(c))
            {
                m_aTC[t] = cWalk.NewValue(iFirst + c / 4, c % 4);
                SetQuadTCI(iFirst + c / 4, c % 4, t++);
            }
            else if (bInPlace)
            {
                const uint32_t r = pIndices[c] & ~iLinkBit;
                if (r >= iBlockFirst && (pIndices[r] & iLinkBit) == 0)
                    pIndices[c] = pIndices[r];
            }
    }
    if (bInPlace)
    {
        // Every maker holds its index now. A chain of partners ends at one; a corner on the
        // way that another thread already resolved holds that same index.
        const int iAll = int(iCorners);
#pragma omp parallel for schedule(dynamic, 65536) if (bParallel)
        for (int c = 0; c < iAll; ++c)
        {
            uint32_t t = std::atomic_ref<uint32_t>(pIndices[c]).load(std::memory_order_relaxed);
            if ((t & iLinkBit) == 0)
                continue;
            do
                t = std::atomic_ref<uint32_t>(pIndices[t & ~iLinkBit]).load(std::memory_order_relaxed);
            while (t & iLinkBit);
            std::atomic_ref<uint32_t>(pIndices[c]).store(t, std::memory_order_relaxed);
        }
    }
    else
    {
#pragma omp parallel for schedule(static) if (bParallel)
        for (int i = iBegin; i < iFaces; ++i)
            for (unsigned j = 0; j < 4; ++j)
            {
                const unsigned c = 4 * unsigned(i - iBegin) + j;
                if (IsHeld(c))
                {
                    // An index that reads as a transfer's own is taken as one, as it always was.
                    if (const uint32_t t = QuadTCI(unsigned(i), j); IsListIndex(t))
                        SetQuadTCI(unsigned(i), j, iCreated + ~t);
                    continue;
                }
                uint32_t r = aPartners[c];
                if (r == iNone)
                    continue;
                // Partners lie earlier in face order, so the chain ends at a corner that held its
                // coordinate or made it (whose index no pass changes any more).
                while (r / 4 >= iFirst && !IsHeld(r - 4 * iFirst) && aPartners[r - 4 * iFirst] != iNone)
                    r = aPartners[r - 4 * iFirst];
                SetQuadTCI(unsigned(i), j, QuadTCI(r / 4, r % 4));
            }
    }
    m_iRecordedTCCount = iCreated + iNew;
    m_bExpandedTCs = false;
    SubdivisionSettings::Log(QStringLiteral(" Updated texture coordinates (%1 new item)\n").arg(iNew));
    if (SubdivisionSettings::SmoothUVs())
        CalculateCCUVs();
    return true;
}

bool XSubdivisionLevel::TransferTCsFromPolygons(const XSubdivisionLevel &cBelow)
{
    const Store<GenericFace> &aPolygons = cBelow.m_aGenericFaces;
    const unsigned iPolygons = aPolygons.ItemCount();
    const uint32_t iBelowTCs = cBelow.TCCount();
    // The children must be this level's faces, and every polygon needs its corner indices.
    uint64_t iChildren = 0;
    for (unsigned p = 0; p < iPolygons; ++p)
    {
        const GenericFace &cPolygon = aPolygons[p];
        if (cPolygon.m_aTCIndices.ItemCount() != cPolygon.CornerCount())
            return false;
        for (uint32_t t : cPolygon.m_aTCIndices)
            if (t >= iBelowTCs)
                return false;
        iChildren += cPolygon.CornerCount();
    }
    if (iChildren != FaceCount() || uint64_t(iBelowTCs) + iPolygons > 0x7FFFFFFFu)
        return false;

    // The coordinates below keep their indices, the centres follow them, and the edge
    // midpoints are appended.
    Store<unsigned int> aEdges("unknown"); // 1 per child: the edge coordinate of its parent side
    if (!detail::GrowStore(aEdges, uint32_t(iChildren), false) || !detail::GrowStore(m_aTC, iBelowTCs + iPolygons, false))
        return DropTextureCoordinates();
    std::fill(aEdges.begin(), aEdges.end(), LevelUVCorners::s_iNone);
    std::copy(cBelow.m_aTC.begin(), cBelow.m_aTC.begin() + iBelowTCs, m_aTC.begin());

    Store<unsigned int> aFirstChild("xsubdiv nextlevelmap"); // 1 per polygon
    if (!detail::GrowStore(aFirstChild, iPolygons, false))
        return DropTextureCoordinates();
    for (unsigned p = 0, b = 0; p < iPolygons; b += aPolygons[p].CornerCount(), ++p)
        aFirstChild[p] = b;
    for (unsigned p = 0; p < iPolygons; ++p)
    {
        const GenericFace &cPolygon = aPolygons[p];
        const unsigned n = cPolygon.CornerCount(), b = aFirstChild[p];
        const uint32_t *T = cPolygon.m_aTCIndices.Items();
        const uint32_t iCentre = iBelowTCs + p;
        TC cSum;
        for (unsigned k = 0; k < n; ++k)
            cSum += m_aTC[T[k]];
        m_aTC[iCentre] = cSum / float(n);
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned kNext = (k + 1) % n;
            SetQuadTCI(b + k, 0, T[k]);
            SetQuadTCI(b + k, 2, iCentre);
            uint32_t g = aEdges[b + k];
            if (g == LevelUVCorners::s_iNone)
            {
                const TC cMidpoint = (m_aTC[T[k]] + m_aTC[T[kNext]]) / 2.0f;
                g = m_aTC.Add(cMidpoint);
                if (g == ~uint32_t(0))
                    return DropTextureCoordinates();
                // The neighbour's child on the same side takes it when the indices match.
                const uint32_t iNeighbour = cPolygon.m_aNeighbours[k];
                if (iNeighbour != GenericFace::s_iNoNeighbour)
                {
                    const uint32_t q = GenericFace::NeighbourPolygon(iNeighbour), a = GenericFace::NeighbourSide(iNeighbour);
                    if (q < iPolygons && a < aPolygons[q].CornerCount())
                    {
                        const uint32_t *Q = aPolygons[q].m_aTCIndices.Items();
                        const unsigned nq = aPolygons[q].CornerCount();
                        if (T[k] == Q[a] || (T[kNext] == Q[a] && T[k] == Q[(a + 1) % nq]))
                            aEdges[aFirstChild[q] + a] = g;
                    }
                }
            }
            SetQuadTCI(b + k, 1, g);
            SetQuadTCI(b + kNext, 3, g);
        }
    }
    m_iRecordedTCCount = TCCount();
    m_bExpandedTCs = false;
    if (SubdivisionSettings::SmoothUVs())
        CalculateCCUVs();
    return true;
}

bool XSubdivisionLevel::AddTCIndices()
{
    if (FaceComponents() & compTCI)
        return true;
    // Every caller writes every corner's index before one is read: the store is sized for
    // overwriting (a block an earlier array gave back, no pages cleared for it), and the
    // component then takes it as it is.
    const uint64_t iCorners = uint64_t(SideCount()) * FaceCount();
    if (iCorners <= 0xFFFFFFFFu && !detail::GrowStoreForOverwrite(m_aTCI, uint32_t(iCorners)))
        return false;
    try
    {
        XMesh::AddFaceComponent(compTCI);
    }
    catch (Error *pError)
    {
        // The topology raises only its shortage here; the caller reports it.
        pError->Discard();
        return false;
    }
    return true;
}

bool XSubdivisionLevel::DropTextureCoordinates()
{
    SubdivisionSettings::Log(QStringLiteral(" Cannot allocate texture coordinate array.\n"));
    RemoveFaceComponent(compTCI);
    m_aTC.Clear();
    m_iRecordedTCCount = 0;
    m_bExpandedTCs = false;
    return false;
}

void XSubdivisionLevel::RecreateUVs(bool bRelease)
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow || Type() != typeQuad || HasTC())
        return;
    if (bRelease)
    {
        m_aTC.Clear();
        m_iRecordedTCCount = 0;
    }
    SubdivisionSettings::Log(QStringLiteral("Recreating UVs\n"));
    if (!pBelow->HasTC())
    {
        pBelow->RecreateUVs(false);
        if (!pBelow->HasTC())
            return;
    }
    m_iRecordedTCCount = 0;
    m_aTC.SetItemCount(0);
    if (!AddTCIndices())
    {
        DropTextureCoordinates();
        return;
    }
    for (unsigned f = 0; f < FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            SetQuadTCI(f, k, s_iUnassignedTC);
    UpdateTextureCoordinates(0);
}
