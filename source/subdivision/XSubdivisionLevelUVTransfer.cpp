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
    SharedCornerWalk(const LevelUVCorners &cFine, const LevelUVCorners &cBelow, const Store<TC> &aExisting,
                     const XSubdivisionLevel &cBelowLevel, unsigned iFirst, const unsigned char *pHeld)
        : m_cFine(cFine), m_cBelow(cBelow), m_aExisting(aExisting), m_cBelowLevel(cBelowLevel), m_iFirst(iFirst), m_pHeld(pHeld)
    {
    }

    /// The value a new corner (i, j) takes at its place in its parent.
    TC Value(unsigned i, unsigned j) const
    {
        const unsigned s = m_cBelow.Sides();
        const unsigned iParent = (i - m_iFirst) / s, iChild = (i - m_iFirst) % s;
        TC aParent[4];
        for (unsigned k = 0; k < s; ++k)
            aParent[k] = m_cBelowLevel.VertexTC(m_cBelow.TCI(iParent, k));
        return s == 4 ? Bilinear(aParent, s_aQuadUV[iChild][j][0], s_aQuadUV[iChild][j][1])
                      : Barycentric(aParent, s_aTriangleUV[iChild][j][0], s_aTriangleUV[iChild][j][1]);
    }

    /// The corner (4 × face + corner) to take the coordinate from, or s_iNone when (i, j)
    /// gets a new one.
    uint32_t Find(unsigned i, unsigned j, const TC &cValue) const
    {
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
    /// Whether corner (g, c) holds a coordinate when (i, j) has its turn, and the coordinate's
    /// value has the bits of cValue.
    bool HoldsSameValue(unsigned i, unsigned j, unsigned g, unsigned c, const TC &cValue) const
    {
        const bool bNew = g >= m_iFirst && (!m_pHeld || !m_pHeld[4 * uint64_t(g - m_iFirst) + c]);
        if (bNew)
            // A new corner before (i, j) took a value with the bits of its own, new or shared.
            return (g < i || (g == i && c < j)) && SameBits(Value(g, c), cValue);
        const uint32_t t = m_cFine.TCI(g, c);
        // The list indices of the transfer never appear before it.
        if (t == XSubdivisionLevel::s_iUnassignedTC || IsListIndex(t) || t >= m_aExisting.ItemCount())
            return false;
        return SameBits(m_aExisting[t], cValue);
    }

    bool Shares(unsigned i, unsigned j, unsigned g, unsigned c, const TC &cValue) const
    {
        if (!HoldsSameValue(i, j, g, c, cValue))
            return false;
        const unsigned s = m_cBelow.Sides();
        const unsigned p = i / s, q = g / s;
        if (p == q)
            return true;
        if (p >= m_cBelow.FaceCount() || q >= m_cBelow.FaceCount())
            return false;
        // Child corner 3 of a triangle's child lies on the parent's corner 2 or on a side
        // ending there: corner numbers are read below as at most s − 1.
        return m_cBelow.TCI(p, std::min(j, s - 1)) == m_cBelow.TCI(q, std::min(c, s - 1));
    }

    const LevelUVCorners &m_cFine;
    const LevelUVCorners &m_cBelow;
    const Store<TC> &m_aExisting;
    const XSubdivisionLevel &m_cBelowLevel;
    unsigned m_iFirst;
    const unsigned char *m_pHeld;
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
    // the corner that holds or made their coordinate and takes its index.
    const int iFaces = int(FaceCount()), iBegin = int(iFirst);
    const unsigned iNewFaces = FaceCount() - iFirst;
    const uint64_t iCorners = 4 * uint64_t(iNewFaces);
    const bool bParallel = iNewFaces >= detail::LevelChildren::s_iParallelFaces;
    constexpr uint32_t iNone = SharedCornerWalk::s_iNone;
    // Faces just made hold no coordinate yet: their corners are not read for it.
    Store<unsigned char> aHeld("subdiv newtc");
    Store<uint32_t> aPartners("subdiv newtc");
    if (iCorners > 0xFFFFFFFFu || (!bAllWaiting && !detail::GrowStoreForOverwrite(aHeld, uint32_t(iCorners))) ||
        !detail::GrowStoreForOverwrite(aPartners, uint32_t(iCorners)))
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
    const SharedCornerWalk cWalk(cFine, cBelow, m_aTC, *pBelow, iFirst, pHeld);
#pragma omp parallel for schedule(dynamic, 4096) if (bParallel)
    for (int i = iBegin; i < iFaces; ++i)
        for (unsigned j = 0; j < 4; ++j)
        {
            const unsigned c = 4 * unsigned(i - iBegin) + j;
            aPartners[c] = IsHeld(c) ? iNone : cWalk.Find(unsigned(i), j, cWalk.Value(unsigned(i), j));
        }
    const auto IsMaker = [&](unsigned c) { return !IsHeld(c) && aPartners[c] == iNone; };

    constexpr unsigned iBlockFaces = 4096;
    const int iBlocks = int((iNewFaces + iBlockFaces - 1) / iBlockFaces);
    std::vector<uint64_t> aBlockFirst(size_t(iBlocks) + 1, 0);
#pragma omp parallel for schedule(static) if (bParallel)
    for (int b = 0; b < iBlocks; ++b)
    {
        const unsigned iEnd = 4 * std::min(iNewFaces, unsigned(b + 1) * iBlockFaces);
        uint64_t iMade = 0;
        for (unsigned c = 4 * unsigned(b) * iBlockFaces; c < iEnd; ++c)
            iMade += IsMaker(c) ? 1 : 0;
        aBlockFirst[size_t(b) + 1] = iMade;
    }
    for (int b = 0; b < iBlocks; ++b)
        aBlockFirst[size_t(b) + 1] += aBlockFirst[size_t(b)];
    const uint32_t iCreated = m_iRecordedTCCount;
    if (uint64_t(iCreated) + aBlockFirst[size_t(iBlocks)] >= s_iUnassignedTC)
        return DropTextureCoordinates();
    const uint32_t iNew = uint32_t(aBlockFirst[size_t(iBlocks)]);
    if (!detail::GrowStore(m_aTC, iCreated + iNew, true))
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
