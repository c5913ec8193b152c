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

/// The four children of a quad meet at its centre point, one corner each, linked by their
/// sibling sides alone: forward from child k's corner there the walk reaches child
/// m_aNext[k]. Read from the derived adjacency itself; m_bValid false if it ever differs.
struct CentreRing
{
    unsigned m_aCorner[4] = {};
    unsigned m_aNext[4] = {};
    bool m_bValid = true;
};

CentreRing MakeCentreRing()
{
    CentreRing cRing;
    for (unsigned k = 0; k < 4; ++k)
        for (unsigned j = 0; j < 4; ++j)
            if (s_aQuadUV[k][j][0] == 0.5f && s_aQuadUV[k][j][1] == 0.5f)
                cRing.m_aCorner[k] = j;
    const auto fNoParent = [](uint32_t, uint32_t) { return LevelUVCorners::s_iNone; };
    for (unsigned k = 0; k < 4; ++k)
    {
        const uint32_t a = detail::LevelChildren::DerivedQuadAdjacency(k, cRing.m_aCorner[k], fNoParent);
        const unsigned m = a / 4, c = (a % 4 + 1) % 4;
        cRing.m_bValid = cRing.m_bValid && a != LevelUVCorners::s_iNone && m < 4 && m != k && c == cRing.m_aCorner[m];
        cRing.m_aNext[k] = m < 4 ? m : k;
    }
    // One ring through all four.
    unsigned m = 0;
    for (unsigned iStep = 1; iStep < 4; ++iStep)
    {
        m = cRing.m_aNext[m];
        cRing.m_bValid = cRing.m_bValid && m != 0;
    }
    cRing.m_bValid = cRing.m_bValid && cRing.m_aNext[m] == 0;
    return cRing;
}

/// Made at the first transfer, not while the library loads.
const CentreRing &TheCentreRing()
{
    static const CentreRing s_cRing = MakeCentreRing();
    return s_cRing;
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
    /// iFirst: the first face whose corners get coordinates; pHeld: 1 per corner of those
    /// faces, whether it held a coordinate before the transfer, or null when none did.
    /// bDerived: the fine level's adjacency is the one derived from the quads below.
    SharedCornerWalk(const LevelUVCorners &cFine, const LevelUVCorners &cBelow, const Store<TC> &aExisting,
                     const XSubdivisionLevel &cBelowLevel, unsigned iFirst, const unsigned char *pHeld, bool bDerived)
        : m_cFine(cFine), m_cBelow(cBelow), m_aExisting(aExisting), m_cBelowLevel(cBelowLevel), m_iFirst(iFirst), m_pHeld(pHeld),
          m_cRing(TheCentreRing()), m_bCentreRings(bDerived && iFirst == 0 && !pHeld && cBelow.Sides() == 4 && m_cRing.m_bValid)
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

    /// The corner (4 × face + corner) to take the coordinate from, or s_iNone when (i, j)
    /// gets a new one. The corner's own value is computed when a comparison first needs it.
    uint32_t Find(unsigned i, unsigned j) const
    {
        // Side values of faces from 2^29 on read as borders: those walk as ever.
        if (m_bCentreRings && j == m_cRing.m_aCorner[i % 4] && (i | 3) < m_cFine.FaceCount() && (i | 3) < 0x20000000u)
            return FindAtCentre(i, j);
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

    static constexpr uint32_t s_iNone = LevelUVCorners::s_iNone;

private:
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
        const uint32_t iVertex = m_cFine.Vertex(i, j);
        const unsigned iParentFirst = i & ~3u, k = i % 4;
        for (unsigned m = m_cRing.m_aNext[k]; m != k; m = m_cRing.m_aNext[m])
        {
            const unsigned g = iParentFirst + m, c = m_cRing.m_aCorner[m];
            if (m_cFine.Vertex(g, c) != iVertex)
                return s_iNone;
            if (m < k)
                return 4 * g + c;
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
    const CentreRing &m_cRing;
    bool m_bCentreRings; ///< `FindAtCentre` answers for centre corners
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
    // corners at a parent's centre find their partners in the siblings' fixed ring, and the
    // partners wait in the corners' own index store.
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
    const SharedCornerWalk cWalk(cFine, cBelow, m_aTC, *pBelow, iFirst, pHeld, bDerived);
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
#pragma omp parallel for schedule(static) if (bParallel)
    for (int b = 0; b < iBlocks; ++b)
    {
        const unsigned iEnd = 4 * std::min(iNewFaces, unsigned(b + 1) * iBlockFaces);
        uint32_t t = iCreated + uint32_t(aBlockFirst[size_t(b)]);
        for (unsigned c = 4 * unsigned(b) * iBlockFaces; c < iEnd; ++c)
            if (IsMaker(c))
            {
                m_aTC[t] = cWalk.Value(iFirst + c / 4, c % 4);
                SetQuadTCI(iFirst + c / 4, c % 4, t++);
            }
    }
    if (bInPlace)
    {
        // Every maker holds its index now. A chain of partners ends at one; a corner on the
        // way that another thread already resolved holds that same index.
        const int iAll = int(iCorners);
#pragma omp parallel for schedule(static) if (bParallel)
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
