// Smoothing of a finer level's texture coordinates: Catmull-Clark rules applied to the UV
// layout of the level below, so that the finer level's layout is the subdivided coarse one.
// It runs after the transfer (XSubdivisionLevelUVTransfer.cpp), which has given every corner
// its coordinate index; only the values change here.
//
// Quads and triangles below, on the control values V of the level below (its own coordinates
// when it keeps none):
// - face point: the mean of the corners (0.25 or 0.33333334 per corner);
// - edge point: each face adds 0.375 × (its two ends) + 0.125 × (the far corners) (quads) or
//   0.41666666 × (its two ends) + 0.16666667 × (the opposite corner) (triangles), the second
//   face halves the sum; an edge point one face reaches is held at the midpoint of its ends;
// - vertex: each face adds 3 × (its two neighbours) + the diagonal (quads) or its two
//   neighbours (triangles); (sum / faces + w·V) / d with (w, d) = (9, 16) for quads and
//   (16, 18) for triangles, the regular-valence weights for every valence by design;
// - UV borders (a mesh border, or a neighbour using another index at the vertex) are held at
//   V, or, in the smooth-borders mode (`KALVEX2009_SUBDIVIDE_SMOOTH_UV` present) on quads,
//   creased: 3/4 of the coarse value + 1/8 of each border neighbour; a coordinate used by one
//   face keeps its coarse value.
// In the default mode the level then takes the limit positions of these control values
// (m²·P + 4 Σ edge neighbours + Σ diagonals) / (m·(m + 5)), border coordinates the control
// value itself; the control values are kept for the next finer level, and the level below
// releases its own.
//
// Set flags travel beside the values, so a held coordinate of exactly (0, 0) is held like any
// other. Counters per coordinate are 16-bit: poles of hundreds of faces are ordinary.
#include "subdivision/XSubdivisionLevel.h"

#include "mesh/StoreGrowth.h"
#include "subdivision/LevelUVCorners.h"
#include "subdivision/SubdivisionSettings.h"

#include <algorithm>

using namespace kalvex;
using detail::LevelUVCorners;
using detail::SubdivisionSettings;

namespace {

constexpr uint32_t s_iNone = LevelUVCorners::s_iNone;

/// A fixed value: the coordinate takes it instead of the rules' result when set.
struct FixedTC
{
    TC m_cValue;
    uint8_t m_iState = 0; ///< 0 never reached, 1 set, 2 released again (an interior edge)
    bool IsSet() const { return m_iState == 1; }
    void Set(const TC &c)
    {
        m_cValue = c;
        m_iState = 1;
    }
};

/// The first child and corner that hold each quad side's edge point, and the other one.
constexpr unsigned s_aQuadEdgeChild[4] = {0, 1, 3, 2}, s_aQuadEdgeCorner[4] = {1, 2, 3, 0};
constexpr unsigned s_aQuadEdgeChild2[4] = {1, 3, 2, 0}, s_aQuadEdgeCorner2[4] = {0, 1, 2, 3};
/// Triangle side k lies between corners k + 1 and k + 2.
constexpr unsigned s_aTriangleEdgeChild[3] = {1, 2, 0}, s_aTriangleEdgeCorner[3] = {2, 0, 1};
constexpr unsigned s_aTriangleEdgeChild2[3] = {2, 0, 1}, s_aTriangleEdgeCorner2[3] = {2, 3, 0};
/// The child and its corner at each corner of the parent.
constexpr unsigned s_aQuadCornerChild[4] = {0, 1, 3, 2}, s_aQuadCornerCorner[4] = {0, 1, 2, 3};
constexpr unsigned s_aTriangleCornerChild[3] = {0, 1, 2}, s_aTriangleCornerCorner[3] = {0, 1, 3};

template <class T>
bool SizeZeroed(Store<T> &aStore, uint32_t iCount)
{
    if (!detail::GrowStore(aStore, iCount, false))
        return false;
    std::fill(aStore.begin(), aStore.end(), T());
    return true;
}

void CountUp(uint16_t &iCounter)
{
    if (iCounter != 0xFFFF)
        ++iCounter;
}

} // namespace

bool XSubdivisionLevel::CalculateCCUVs()
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow || FaceCount() == 0)
        return true;
    if (pBelow->IsPolygonLevel())
        return CalculateCCUVsFromPolygons();
    const unsigned s = pBelow->SideCount();
    const unsigned iBelowFaces = pBelow->FaceCount();
    // Nothing to smooth without coordinates on both levels or without every child.
    if (!HasTC() || !pBelow->HasTC() || m_iRecordedTCCount != TCCount() || uint64_t(s) * iBelowFaces > FaceCount())
        return true;
    const LevelUVCorners cBelow(*pBelow), cFine(*this);
    if (!cBelow.IndicesBelow(pBelow->TCCount()) || !cFine.IndicesBelow(TCCount()))
        return true;
    SubdivisionSettings::Log(QStringLiteral(" Calculating CC UVs on level %1\n").arg(Index(), 0, 10, QLatin1Char(' ')));
    const bool bSmoothBorders = qEnvironmentVariableIsSet("KALVEX2009_SUBDIVIDE_SMOOTH_UV");
    const bool bQuads = s == 4;

    // Every array first, so that a shortage changes nothing.
    const uint32_t iCoarse = pBelow->TCCount(), iFine = TCCount();
    Store<unsigned int> aConversion("tcconv");        // 1 per coarse coordinate: its fine coordinate
    Store<uint16_t> aFaces("facespervertex");         // 1 per coarse coordinate, then 1 per fine one
    Store<uint16_t> aCreases("creasepervertex");      // 1 per coarse coordinate
    Store<TC> aN("unknown");                          // 1 per fine coordinate: the new values
    Store<FixedTC> aX("unknown");                     // 1 per fine coordinate: held values
    Store<uint16_t> aFineFaces("facespervertex");     // 1 per fine coordinate (limit step)
    Store<bool> aBorder("border");                    // 1 per fine coordinate (limit step)
    Store<TC> &aV = pBelow->m_aCalculatedTCs;
    const bool bFillControl = aV.ItemCount() != iCoarse;
    if (!detail::GrowStore(aConversion, iCoarse, false) || !SizeZeroed(aFaces, iCoarse) || !SizeZeroed(aCreases, iCoarse) ||
        !SizeZeroed(aN, iFine) || !SizeZeroed(aX, iFine) ||
        (!bSmoothBorders && (!SizeZeroed(aFineFaces, iFine) || !SizeZeroed(aBorder, iFine))) ||
        (bFillControl && !detail::GrowStore(aV, iCoarse, false)))
        return false;
    std::fill(aConversion.begin(), aConversion.end(), s_iNone);
    // Control values kept below must describe its present coordinates; others are refilled.
    if (bFillControl)
        std::copy(pBelow->m_aTC.begin(), pBelow->m_aTC.begin() + iCoarse, aV.begin());
    const TC *W = pBelow->m_aTC.Items();

    const auto FineTCI = [&](unsigned f, unsigned c, unsigned k) -> uint32_t {
        const uint32_t t = QuadTCI(s * f + c, k);
        return t < iFine ? t : s_iNone;
    };
    const unsigned *pCornerChild = bQuads ? s_aQuadCornerChild : s_aTriangleCornerChild;
    const unsigned *pCornerCorner = bQuads ? s_aQuadCornerCorner : s_aTriangleCornerCorner;
    for (unsigned f = 0; f < iBelowFaces; ++f)
        for (unsigned k = 0; k < s; ++k)
            aConversion[cBelow.TCI(f, k)] = FineTCI(f, pCornerChild[k], pCornerCorner[k]);

    for (unsigned f = 0; f < iBelowFaces; ++f)
    {
        uint32_t t[4];
        TC Vk[4];
        for (unsigned k = 0; k < s; ++k)
        {
            t[k] = cBelow.TCI(f, k);
            Vk[k] = aV[t[k]];
        }
        const auto At = [&](unsigned k) -> const TC & { return Vk[k % s]; };

        // Face point.
        const uint32_t iFace = FineTCI(f, 0, 2);
        if (iFace != s_iNone)
            aN[iFace] = bQuads ? (Vk[0] + Vk[1] + Vk[2] + Vk[3]) * 0.25f : (Vk[0] + Vk[1] + Vk[2]) * 0.33333334f;

        // Edge points.
        for (unsigned k = 0; k < s; ++k)
        {
            uint32_t e;
            TC cContribution, cMidpoint;
            if (bQuads)
            {
                e = FineTCI(f, s_aQuadEdgeChild[k], s_aQuadEdgeCorner[k]);
                if (e == s_iNone)
                    e = FineTCI(f, s_aQuadEdgeChild2[k], s_aQuadEdgeCorner2[k]);
                cContribution = At(k) * 0.375f + At(k + 1) * 0.375f + At(k + 2) * 0.125f + At(k + 3) * 0.125f;
                cMidpoint = (At(k) + At(k + 1)) * 0.5f;
            }
            else
            {
                e = FineTCI(f, s_aTriangleEdgeChild[k], s_aTriangleEdgeCorner[k]);
                if (e == s_iNone)
                    e = FineTCI(f, s_aTriangleEdgeChild2[k], s_aTriangleEdgeCorner2[k]);
                cContribution = At(k) * 0.16666667f + At(k + 1) * 0.41666666f + At(k + 2) * 0.41666666f;
                cMidpoint = (At(k + 1) + At(k + 2)) * 0.5f;
            }
            if (e == s_iNone)
                continue;
            FixedTC &cFixed = aX[e];
            if (cFixed.m_iState == 0)
            {
                aN[e] += cContribution;
                cFixed.Set(cMidpoint);
            }
            else if (cFixed.m_iState == 1)
            {
                aN[e] += cContribution;
                aN[e] *= 0.5f;
                cFixed.m_iState = 2;
            }
        }

        // Vertex contributions and UV borders.
        for (unsigned k = 0; k < s; ++k)
        {
            const uint32_t n = aConversion[t[k]];
            if (n == s_iNone)
                continue;
            if (bQuads)
                aN[n] += At(k + 1) * 3.0f + At(k + 2) + At(k + 3) * 3.0f;
            else
                aN[n] += At(k + 1) + At(k + 2);
            CountUp(aFaces[t[k]]);
            for (unsigned i = 0; i < 2; ++i)
            {
                if (!cBelow.IsSeam(f, k, cBelow.SideAtCorner(k, i)))
                    continue;
                if (bSmoothBorders && bQuads)
                    CountUp(aCreases[t[k]]);
                else
                    aX[n].Set(Vk[k]);
            }
        }
    }

    if (bSmoothBorders && bQuads)
        for (unsigned f = 0; f < iBelowFaces; ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                const uint32_t tk = cBelow.TCI(f, k), n = aConversion[tk];
                if (n == s_iNone)
                    continue;
                if (aFaces[tk] == 1)
                {
                    aX[n].Set(W[tk]);
                    continue;
                }
                if (aCreases[tk] != 2)
                    continue;
                // 3/8 of the coordinate and 1/8 of the border neighbour, per border side.
                TC cSum = aX[n].m_iState == 1 ? aX[n].m_cValue : TC();
                bool bCrease = false;
                if (cBelow.IsSeam(f, k, k))
                {
                    cSum += (W[tk] * 3.0f + W[cBelow.TCI(f, (k + 1) % 4)]) / 8.0f;
                    bCrease = true;
                }
                if (cBelow.IsSeam(f, k, (k + 3) % 4))
                {
                    cSum += (W[tk] * 3.0f + W[cBelow.TCI(f, (k + 3) % 4)]) / 8.0f;
                    bCrease = true;
                }
                if (bCrease)
                    aX[n].Set(cSum);
            }

    for (uint32_t i = 0; i < iFine; ++i)
        if (aX[i].IsSet())
            aN[i] = aX[i].m_cValue;

    const float w = bQuads ? 9.0f : 16.0f, d = bQuads ? 16.0f : 18.0f;
    for (uint32_t T = 0; T < iCoarse; ++T)
    {
        const uint32_t n = aConversion[T];
        if (n == s_iNone || aX[n].IsSet() || aFaces[T] == 0)
            continue;
        aN[n] = (aN[n] / float(aFaces[T]) + aV[T] * w) / d;
    }
    aV.Clear();

    TC *pTC = m_aTC.Items();
    if (bSmoothBorders)
        std::copy(aN.begin(), aN.end(), pTC);
    else
    {
        // Limit positions on this level's own faces.
        for (unsigned f = 0; f < FaceCount(); ++f)
            for (unsigned c = 0; c < 4; ++c)
            {
                const uint32_t p = QuadTCI(f, c);
                CountUp(aFineFaces[p]);
                if (cFine.IsSeam(f, c, c))
                    aBorder[p] = true;
            }
        std::fill(pTC, pTC + iFine, TC());
        for (unsigned f = 0; f < FaceCount(); ++f)
            for (unsigned c = 0; c < 4; ++c)
            {
                const uint32_t p = QuadTCI(f, c);
                const float m = float(aFineFaces[p]);
                pTC[p] += aN[p] * m + aN[QuadTCI(f, (c + 1) % 4)] * 2.0f + aN[QuadTCI(f, (c + 2) % 4)] +
                          aN[QuadTCI(f, (c + 3) % 4)] * 2.0f;
            }
        for (uint32_t p = 0; p < iFine; ++p)
        {
            const float m = float(aFineFaces[p]);
            pTC[p] = aBorder[p] || m == 0.0f ? aN[p] : pTC[p] / (m * (m + 5.0f));
        }
    }
    m_aCalculatedTCs = aN;
    m_bExpandedTCs = false;
    return true;
}

bool XSubdivisionLevel::CalculateCCUVsFromPolygons()
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow || FaceCount() == 0 || !HasTC() || !pBelow->HasTC() || m_iRecordedTCCount != TCCount())
        return true;
    const Store<GenericFace> &aPolygons = pBelow->m_aGenericFaces;
    const unsigned iPolygons = aPolygons.ItemCount();
    const uint32_t iCoarse = pBelow->TCCount(), iFine = TCCount();
    uint64_t iChildren = 0;
    for (unsigned p = 0; p < iPolygons; ++p)
    {
        if (aPolygons[p].m_aTCIndices.ItemCount() != aPolygons[p].CornerCount())
            return true;
        for (uint32_t t : aPolygons[p].m_aTCIndices)
            if (t >= iCoarse)
                return true;
        iChildren += aPolygons[p].CornerCount();
    }
    if (iChildren > FaceCount())
        return true;

    Store<TC> aN("unknown");            // 1 per fine coordinate
    Store<uint16_t> aFaces("unknown");  // 1 per coarse coordinate
    Store<uint16_t> aCreases("unknown"); // 1 per coarse coordinate
    Store<TC> aCentres("unknown");      // 1 per polygon
    Store<unsigned int> aFirst("unknown"); // 1 per polygon: its first child
    if (!SizeZeroed(aN, iFine) || !SizeZeroed(aFaces, iCoarse) || !SizeZeroed(aCreases, iCoarse) ||
        !SizeZeroed(aCentres, iPolygons) || !detail::GrowStore(aFirst, iPolygons, false))
        return false;
    for (unsigned p = 0, b = 0; p < iPolygons; b += aPolygons[p].CornerCount(), ++p)
        aFirst[p] = b;
    const TC *W = pBelow->m_aTC.Items();
    const auto FineTCI = [&](unsigned f, unsigned k) -> uint32_t {
        const uint32_t t = QuadTCI(f, k);
        return t < iFine ? t : s_iNone;
    };
    // The polygon across side k, when it uses the coordinate at one of its corners.
    const auto NeighbourUses = [&](const GenericFace &cPolygon, unsigned k, uint32_t t) {
        const uint32_t iNeighbour = cPolygon.m_aNeighbours[k];
        if (iNeighbour == GenericFace::s_iNoNeighbour || GenericFace::NeighbourPolygon(iNeighbour) >= iPolygons)
            return false;
        const GenericFace &cOther = aPolygons[GenericFace::NeighbourPolygon(iNeighbour)];
        return std::find(cOther.m_aTCIndices.begin(), cOther.m_aTCIndices.end(), t) != cOther.m_aTCIndices.end();
    };

    for (unsigned p = 0; p < iPolygons; ++p)
    {
        const GenericFace &cPolygon = aPolygons[p];
        const unsigned n = cPolygon.CornerCount(), b = aFirst[p];
        const uint32_t *T = cPolygon.m_aTCIndices.Items();
        for (unsigned k = 0; k < n; ++k)
        {
            const uint32_t iCentre = FineTCI(b + k, 2);
            if (iCentre != s_iNone)
                aN[iCentre] += W[T[k]] / float(n);
            CountUp(aFaces[T[k]]);
            if (!NeighbourUses(cPolygon, k, T[k]) || !NeighbourUses(cPolygon, (k + n - 1) % n, T[k]))
                CountUp(aCreases[T[k]]);
        }
        const uint32_t iCentre = FineTCI(b, 2);
        aCentres[p] = iCentre != s_iNone ? aN[iCentre] : TC();
    }

    for (unsigned p = 0; p < iPolygons; ++p)
    {
        const GenericFace &cPolygon = aPolygons[p];
        const unsigned n = cPolygon.CornerCount(), b = aFirst[p];
        const uint32_t *T = cPolygon.m_aTCIndices.Items();
        for (unsigned k = 0; k < n; ++k)
        {
            const uint32_t tk = T[k], tNext = T[(k + 1) % n], tPrevious = T[(k + n - 1) % n];
            const uint32_t iEdge = FineTCI(b + k, 1);
            if (iEdge != s_iNone)
            {
                bool bInterior = false;
                const uint32_t iNeighbour = cPolygon.m_aNeighbours[k];
                uint32_t q = 0;
                if (iNeighbour != GenericFace::s_iNoNeighbour && GenericFace::NeighbourPolygon(iNeighbour) < iPolygons)
                {
                    q = GenericFace::NeighbourPolygon(iNeighbour);
                    const unsigned a = GenericFace::NeighbourSide(iNeighbour), nq = aPolygons[q].CornerCount();
                    const uint32_t *Q = aPolygons[q].m_aTCIndices.Items();
                    bInterior = a < nq && (tk == Q[a] || tk == Q[(a + 1) % nq] || tk == Q[(a + nq - 1) % nq]);
                }
                aN[iEdge] = bInterior ? (W[tk] + W[tNext] + aCentres[p] + aCentres[q]) / 4.0f : (W[tk] + W[tNext]) / 2.0f;
            }
            const uint32_t iVertex = FineTCI(b + k, 0);
            if (iVertex == s_iNone)
                continue;
            const uint16_t m = aFaces[tk];
            if (m <= 1)
                aN[iVertex] = W[tk];
            else if (aCreases[tk] == 2)
            {
                if (!NeighbourUses(cPolygon, k, tk))
                    aN[iVertex] += W[tk] * 0.375f + W[tNext] * 0.125f;
                if (!NeighbourUses(cPolygon, (k + n - 1) % n, tk))
                    aN[iVertex] += W[tk] * 0.375f + W[tPrevious] * 0.125f;
            }
            else
                aN[iVertex] += (W[tk] * float(m - 2) + W[tNext] + aCentres[p]) / float(uint32_t(m) * m);
        }
    }
    std::copy(aN.begin(), aN.end(), m_aTC.begin());
    m_bExpandedTCs = false;
    return true;
}
