#include "LimitCage.h"

#include "Mesh.h"
#include "TC.h"
#include "Topology.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvex::detail {
namespace {

constexpr uint32_t s_iNone = LimitCage::s_iNone;
/// Local refinements of an irregular face before its sub-face is blended bilinearly: the
/// sub-face is then 1/1024 of the face, far below any tolerance of the surface's users.
constexpr int s_iMaxDepth = 10;

/// The uniform cubic B-spline basis and its derivative at t.
void BSplineBasis(double t, double *pB, double *pD)
{
    const double s = 1.0 - t, t2 = t * t, t3 = t2 * t;
    pB[0] = s * s * s / 6.0;
    pB[1] = (3.0 * t3 - 6.0 * t2 + 4.0) / 6.0;
    pB[2] = (-3.0 * t3 + 3.0 * t2 + 3.0 * t + 1.0) / 6.0;
    pB[3] = t3 / 6.0;
    pD[0] = -s * s / 2.0;
    pD[1] = (3.0 * t2 - 4.0 * t) / 2.0;
    pD[2] = (-3.0 * t2 + 2.0 * t + 1.0) / 2.0;
    pD[3] = t2 / 2.0;
}

/// The patch of a 4 × 4 grid (entry 4·row + column; u along the columns, v along the rows);
/// the derivatives stay zero unless asked for.
LimitSample BSplinePatch(const Vector *G, double u, double v, bool bDerivatives = true)
{
    double Bu[4], Du[4], Bv[4], Dv[4];
    BSplineBasis(u, Bu, Du);
    BSplineBasis(v, Bv, Dv);
    double P[3] = {0, 0, 0}, PU[3] = {0, 0, 0}, PV[3] = {0, 0, 0};
    if (!bDerivatives)
    {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
            {
                const Vector &g = G[4 * j + i];
                const double w = Bu[i] * Bv[j];
                P[0] += w * g.x;
                P[1] += w * g.y;
                P[2] += w * g.z;
            }
        return {Vector(float(P[0]), float(P[1]), float(P[2])), Vector(), Vector()};
    }
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            const Vector &g = G[4 * j + i];
            const double w = Bu[i] * Bv[j], wu = Du[i] * Bv[j], wv = Bu[i] * Dv[j];
            for (int c = 0; c < 3; ++c)
            {
                P[c] += w * g[c];
                PU[c] += wu * g[c];
                PV[c] += wv * g[c];
            }
        }
    return {Vector(float(P[0]), float(P[1]), float(P[2])), Vector(float(PU[0]), float(PU[1]), float(PU[2])),
            Vector(float(PV[0]), float(PV[1]), float(PV[2]))};
}

/// The 4 × 4 control points of a regular face of any cage-like source (Corner, Neighbour and
/// Point as `LimitCage` has them). The face's corners sit at grid (1, 1), (2, 1), (2, 2),
/// (1, 2); the points beyond side k come from the neighbour across it, the diagonal at corner
/// k from the neighbour of that neighbour. Points beyond a border are mirrored through the
/// border row (2·border − inner), which makes the border a cubic B-spline curve that ends in
/// the corner of a single face. False when a point cannot be had.
template <class Source>
bool GatherGrid(const Source &cSource, uint32_t f, Vector *G)
{
    bool aKnown[16] = {};
    auto Set = [&](const int *pAt, const Vector &p) {
        G[4 * pAt[1] + pAt[0]] = p;
        aKnown[4 * pAt[1] + pAt[0]] = true;
    };
    static constexpr int s_aCorner[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    static constexpr int s_aOutOfStart[4][2] = {{1, 0}, {3, 1}, {2, 3}, {0, 2}};
    static constexpr int s_aOutOfEnd[4][2] = {{2, 0}, {3, 2}, {1, 3}, {0, 1}};
    static constexpr int s_aDiagonal[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    for (unsigned k = 0; k < 4; ++k)
        Set(s_aCorner[k], cSource.Point(cSource.Corner(f, k)));
    bool aBorder[4] = {};
    for (unsigned k = 0; k < 4; ++k)
    {
        // Across side k (corner k to k + 1): the neighbour runs it the other way, from its
        // corner s (our k + 1) to s + 1 (our k).
        const uint32_t r = cSource.Neighbour(f, k);
        if (r == s_iNone)
        {
            aBorder[k] = true;
            continue;
        }
        const uint32_t g = r >> 2, s = r & 3u;
        Set(s_aOutOfStart[k], cSource.Point(cSource.Corner(g, (s + 2) & 3u)));
        Set(s_aOutOfEnd[k], cSource.Point(cSource.Corner(g, (s + 3) & 3u)));
        const uint32_t q = cSource.Neighbour(g, (s + 1) & 3u);
        if (q == s_iNone)
            continue;
        Set(s_aDiagonal[k], cSource.Point(cSource.Corner(q >> 2, ((q & 3u) + 3) & 3u)));
    }
    // The rows and columns beyond a border, mirrored whole through the border row: rows
    // first (sides 0 and 2), then columns (sides 3 and 1), which also reach the corner where
    // two borders meet.
    auto Mirror = [&](int i, int j, int i1, int j1, int i2, int j2) {
        G[4 * j + i] = G[4 * j1 + i1] * 2.0f - G[4 * j2 + i2];
        aKnown[4 * j + i] = aKnown[4 * j1 + i1] && aKnown[4 * j2 + i2];
    };
    for (int i = 0; i < 4; ++i)
    {
        if (aBorder[0])
            Mirror(i, 0, i, 1, i, 2);
        if (aBorder[2])
            Mirror(i, 3, i, 2, i, 1);
    }
    for (int j = 0; j < 4; ++j)
    {
        if (aBorder[3])
            Mirror(0, j, 1, j, 2, j);
        if (aBorder[1])
            Mirror(3, j, 2, j, 1, j);
    }
    return std::all_of(aKnown, aKnown + 16, [](bool b) { return b; });
}

/// Whether a vertex of that kind and face count is regular for the B-spline patch.
bool IsRegularVertex(LimitKind eKind, unsigned iFaces)
{
    return (eKind == LimitKind::Interior && iFaces == 4) || (eKind == LimitKind::Border && iFaces == 2) ||
           (eKind == LimitKind::Corner && iFaces == 1);
}

/// A small piece of the cage around one face (the tracked face): every face that shares a
/// vertex with it. Only the tracked face's corners are complete (all their faces present);
/// one refinement followed by `Crop` keeps that true for the tracked face's child.
struct LocalPatch
{
    std::vector<Vector> m_aPoints;
    std::vector<LimitKind> m_aKinds;
    std::vector<std::array<uint32_t, 4>> m_aQuads;
    std::vector<uint8_t> m_aBorders; ///< 1 per quad: bit k set when side k is a border of the cage
    uint32_t m_iFace = 0;
    bool m_bLinearBorders = false;

    uint32_t Corner(uint32_t f, unsigned k) const { return m_aQuads[f][k]; }
    Vector Point(uint32_t i) const { return m_aPoints[i]; }
    uint32_t Neighbour(uint32_t f, unsigned k) const
    {
        if ((m_aBorders[f] >> k) & 1u)
            return s_iNone;
        const uint32_t a = m_aQuads[f][k], b = m_aQuads[f][(k + 1) & 3u];
        for (uint32_t g = 0; g < m_aQuads.size(); ++g)
            for (unsigned s = 0; s < 4; ++s)
                if (m_aQuads[g][s] == b && m_aQuads[g][(s + 1) & 3u] == a)
                    return 4 * g + s;
        return s_iNone;
    }
    unsigned FacesAt(uint32_t v) const
    {
        unsigned n = 0;
        for (const auto &q : m_aQuads)
            n += (q[0] == v) + (q[1] == v) + (q[2] == v) + (q[3] == v);
        return n;
    }
    bool TrackedIsRegular() const
    {
        for (unsigned k = 0; k < 4; ++k)
            if (!IsRegularVertex(m_aKinds[m_aQuads[m_iFace][k]], FacesAt(m_aQuads[m_iFace][k])))
                return false;
        return true;
    }

    /// The limit position of a complete vertex.
    Vector Limit(uint32_t v) const
    {
        const Vector &P = m_aPoints[v];
        if (m_aKinds[v] == LimitKind::Corner || m_aKinds[v] == LimitKind::Incomplete)
            return P;
        Vector cEdges, cDiagonals, cBorder;
        unsigned n = 0, iBorder = 0;
        for (uint32_t f = 0; f < m_aQuads.size(); ++f)
            for (unsigned m = 0; m < 4; ++m)
            {
                if (m_aQuads[f][m] != v)
                    continue;
                ++n;
                const uint32_t a = m_aQuads[f][(m + 1) & 3u], b = m_aQuads[f][(m + 3) & 3u];
                cEdges += m_aPoints[a] + m_aPoints[b];
                cDiagonals += m_aPoints[m_aQuads[f][(m + 2) & 3u]];
                if ((m_aBorders[f] >> m) & 1u)
                {
                    cBorder += m_aPoints[a];
                    ++iBorder;
                }
                if ((m_aBorders[f] >> ((m + 3) & 3u)) & 1u)
                {
                    cBorder += m_aPoints[b];
                    ++iBorder;
                }
            }
        if (m_aKinds[v] == LimitKind::Border)
            return iBorder == 2 ? (P * 4.0f + cBorder) / 6.0f : P;
        // Each edge neighbour was met from both faces of its edge.
        const float fN = float(n);
        return (P * (fN * fN) + cEdges * 2.0f + cDiagonals) / (fN * (fN + 5.0f));
    }
};

/// The working memory of local refinement, one per thread, so that after its first use an
/// evaluation allocates nothing.
struct Scratch
{
    LocalPatch m_aPatches[2];
    std::vector<std::pair<uint64_t, uint32_t>> m_aSides;
    std::vector<uint32_t> m_aEdgeOfSide, m_aNew, m_aFaces, m_aGlobal;
    std::vector<Vector> m_aCentres;
};

Scratch &ThreadScratch()
{
    thread_local Scratch s_cScratch;
    return s_cScratch;
}

/// One Catmull-Clark step of the whole patch into outPatch; the tracked face becomes its
/// child at corner iChild (children keep the parent's orientation: child k holds corner k).
void Refine(const LocalPatch &cPatch, unsigned iChild, LocalPatch &outPatch, Scratch &cScratch)
{
    const uint32_t nV = uint32_t(cPatch.m_aPoints.size()), nF = uint32_t(cPatch.m_aQuads.size());
    // Edges: the sides sorted by their two ends, a side and its partner next to each other.
    auto &aSides = cScratch.m_aSides;
    aSides.clear();
    for (uint32_t f = 0; f < nF; ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t a = cPatch.m_aQuads[f][k], b = cPatch.m_aQuads[f][(k + 1) & 3u];
            aSides.push_back({(uint64_t(std::min(a, b)) << 32) | std::max(a, b), 4 * f + k});
        }
    std::sort(aSides.begin(), aSides.end());
    auto &aEdgeOfSide = cScratch.m_aEdgeOfSide;
    aEdgeOfSide.assign(4 * nF, 0);
    outPatch.m_aPoints.assign(nV + nF, Vector());
    outPatch.m_aKinds.assign(nV + nF, LimitKind::Interior);
    outPatch.m_bLinearBorders = cPatch.m_bLinearBorders;

    auto &aCentres = cScratch.m_aCentres;
    aCentres.assign(nF, Vector());
    for (uint32_t f = 0; f < nF; ++f)
    {
        const auto &q = cPatch.m_aQuads[f];
        aCentres[f] = (cPatch.m_aPoints[q[0]] + cPatch.m_aPoints[q[1]] + cPatch.m_aPoints[q[2]] + cPatch.m_aPoints[q[3]]) * 0.25f;
        outPatch.m_aPoints[nV + f] = aCentres[f];
    }
    for (size_t i = 0; i < aSides.size();)
    {
        size_t j = i + 1;
        while (j < aSides.size() && aSides[j].first == aSides[i].first)
            ++j;
        const uint32_t e = uint32_t(outPatch.m_aPoints.size());
        const uint32_t iSide = aSides[i].second;
        const uint32_t f = iSide >> 2, k = iSide & 3u;
        const Vector &A = cPatch.m_aPoints[cPatch.m_aQuads[f][k]];
        const Vector &B = cPatch.m_aPoints[cPatch.m_aQuads[f][(k + 1) & 3u]];
        const bool bBorder = ((cPatch.m_aBorders[f] >> k) & 1u) != 0;
        if (bBorder)
        {
            outPatch.m_aPoints.push_back((A + B) * 0.5f);
            outPatch.m_aKinds.push_back(cPatch.m_bLinearBorders ? LimitKind::Corner : LimitKind::Border);
        }
        else if (j - i == 2)
        {
            outPatch.m_aPoints.push_back((A + B + aCentres[f] + aCentres[aSides[i + 1].second >> 2]) * 0.25f);
            outPatch.m_aKinds.push_back(LimitKind::Interior);
        }
        else
        {
            outPatch.m_aPoints.push_back((A + B) * 0.5f);
            outPatch.m_aKinds.push_back(LimitKind::Incomplete);
        }
        for (size_t m = i; m < j; ++m)
            aEdgeOfSide[aSides[m].second] = e;
        i = j;
    }

    // Vertex points of the complete vertices.
    for (uint32_t v = 0; v < nV; ++v)
    {
        const LimitKind eKind = cPatch.m_aKinds[v];
        const Vector &P = cPatch.m_aPoints[v];
        outPatch.m_aKinds[v] = eKind;
        if (eKind != LimitKind::Interior && eKind != LimitKind::Border)
        {
            outPatch.m_aPoints[v] = P;
            continue;
        }
        Vector cFaces, cNeighbours, cBorder;
        unsigned n = 0, iBorder = 0;
        for (uint32_t f = 0; f < nF; ++f)
            for (unsigned m = 0; m < 4; ++m)
            {
                if (cPatch.m_aQuads[f][m] != v)
                    continue;
                ++n;
                const Vector &a = cPatch.m_aPoints[cPatch.m_aQuads[f][(m + 1) & 3u]];
                const Vector &b = cPatch.m_aPoints[cPatch.m_aQuads[f][(m + 3) & 3u]];
                cFaces += aCentres[f];
                cNeighbours += a + b;
                if ((cPatch.m_aBorders[f] >> m) & 1u)
                {
                    cBorder += a;
                    ++iBorder;
                }
                if ((cPatch.m_aBorders[f] >> ((m + 3) & 3u)) & 1u)
                {
                    cBorder += b;
                    ++iBorder;
                }
            }
        if (eKind == LimitKind::Border)
        {
            outPatch.m_aPoints[v] = iBorder == 2 ? P * 0.75f + cBorder * 0.125f : P;
            continue;
        }
        // (Q + 2R + (n − 3)·P) / n, Q the mean face point, R the mean edge midpoint (each
        // edge neighbour was met from both faces of its edge).
        const float fN = float(n);
        const Vector Q = cFaces / fN;
        const Vector R = (P + cNeighbours / (2.0f * fN)) * 0.5f;
        outPatch.m_aPoints[v] = (Q + R * 2.0f + P * (fN - 3.0f)) / fN;
    }

    // Children in the parent's orientation; their border sides lie on the parent's.
    outPatch.m_aQuads.clear();
    outPatch.m_aBorders.clear();
    for (uint32_t f = 0; f < nF; ++f)
    {
        const auto &q = cPatch.m_aQuads[f];
        const uint32_t c = nV + f;
        const uint32_t e0 = aEdgeOfSide[4 * f], e1 = aEdgeOfSide[4 * f + 1], e2 = aEdgeOfSide[4 * f + 2],
                       e3 = aEdgeOfSide[4 * f + 3];
        const uint8_t b = cPatch.m_aBorders[f];
        outPatch.m_aQuads.push_back({q[0], e0, c, e3});
        outPatch.m_aBorders.push_back(uint8_t((b & 1u) | (b & 8u)));
        outPatch.m_aQuads.push_back({e0, q[1], e1, c});
        outPatch.m_aBorders.push_back(uint8_t((b & 1u) | (b & 2u)));
        outPatch.m_aQuads.push_back({c, e1, q[2], e2});
        outPatch.m_aBorders.push_back(uint8_t((b & 2u) | (b & 4u)));
        outPatch.m_aQuads.push_back({e3, c, e2, q[3]});
        outPatch.m_aBorders.push_back(uint8_t((b & 4u) | (b & 8u)));
    }
    outPatch.m_iFace = 4 * cPatch.m_iFace + iChild;
}

/// Keeps the faces that share a vertex with the tracked face; only the tracked face's
/// corners stay complete, every other vertex is marked incomplete.
void Crop(const LocalPatch &cPatch, LocalPatch &outPatch, Scratch &cScratch)
{
    const auto &cTracked = cPatch.m_aQuads[cPatch.m_iFace];
    auto Touches = [&](const std::array<uint32_t, 4> &q) {
        for (uint32_t a : q)
            for (uint32_t b : cTracked)
                if (a == b)
                    return true;
        return false;
    };
    auto &aNew = cScratch.m_aNew;
    aNew.assign(cPatch.m_aPoints.size(), s_iNone);
    outPatch.m_aPoints.clear();
    outPatch.m_aKinds.clear();
    outPatch.m_aQuads.clear();
    outPatch.m_aBorders.clear();
    outPatch.m_bLinearBorders = cPatch.m_bLinearBorders;
    for (uint32_t f = 0; f < cPatch.m_aQuads.size(); ++f)
    {
        if (!Touches(cPatch.m_aQuads[f]))
            continue;
        std::array<uint32_t, 4> q;
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t v = cPatch.m_aQuads[f][k];
            if (aNew[v] == s_iNone)
            {
                aNew[v] = uint32_t(outPatch.m_aPoints.size());
                outPatch.m_aPoints.push_back(cPatch.m_aPoints[v]);
                const bool bCorner = std::find(cTracked.begin(), cTracked.end(), v) != cTracked.end();
                outPatch.m_aKinds.push_back(bCorner ? cPatch.m_aKinds[v] : LimitKind::Incomplete);
            }
            q[k] = aNew[v];
        }
        if (f == cPatch.m_iFace)
            outPatch.m_iFace = uint32_t(outPatch.m_aQuads.size());
        outPatch.m_aQuads.push_back(q);
        outPatch.m_aBorders.push_back(cPatch.m_aBorders[f]);
    }
}

/// The faces around corner k of face f, walking across the sides at that vertex both ways
/// until the walk returns or meets a border.
void FacesAround(const LimitCage &cCage, uint32_t f, unsigned k, std::vector<uint32_t> &aFaces)
{
    auto Add = [&](uint32_t g) {
        if (std::find(aFaces.begin(), aFaces.end(), g) == aFaces.end())
            aFaces.push_back(g);
    };
    Add(f);
    uint32_t g = f;
    unsigned m = k;
    bool bBorder = false;
    for (int i = 0; i < 65536; ++i)
    {
        const uint32_t r = cCage.Neighbour(g, m);
        if (r == s_iNone)
        {
            bBorder = true;
            break;
        }
        g = r >> 2;
        m = ((r & 3u) + 1) & 3u;
        if (g == f)
            break;
        Add(g);
    }
    if (!bBorder)
        return;
    g = f;
    m = k;
    for (int i = 0; i < 65536; ++i)
    {
        const uint32_t r = cCage.Neighbour(g, (m + 3) & 3u);
        if (r == s_iNone || (r >> 2) == f)
            break;
        g = r >> 2;
        m = r & 3u;
        Add(g);
    }
}

/// The patch of the cage's faces around face f.
void BuildPatch(const LimitCage &cCage, uint32_t f, LocalPatch &outPatch, Scratch &cScratch)
{
    auto &aFaces = cScratch.m_aFaces;
    aFaces.clear();
    for (unsigned k = 0; k < 4; ++k)
        FacesAround(cCage, f, k, aFaces);
    auto &aGlobal = cScratch.m_aGlobal;
    aGlobal.clear();
    outPatch.m_aPoints.clear();
    outPatch.m_aKinds.clear();
    outPatch.m_aQuads.clear();
    outPatch.m_aBorders.clear();
    outPatch.m_bLinearBorders = cCage.LinearBorders();
    for (uint32_t g : aFaces)
    {
        std::array<uint32_t, 4> q;
        uint8_t iBorders = 0;
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t v = cCage.Corner(g, k);
            auto it = std::find(aGlobal.begin(), aGlobal.end(), v);
            if (it == aGlobal.end())
            {
                aGlobal.push_back(v);
                outPatch.m_aPoints.push_back(cCage.Point(v));
                bool bCorner = false;
                for (unsigned c = 0; c < 4; ++c)
                    bCorner = bCorner || cCage.Corner(f, c) == v;
                outPatch.m_aKinds.push_back(bCorner ? cCage.Kind(v) : LimitKind::Incomplete);
                it = aGlobal.end() - 1;
            }
            q[k] = uint32_t(it - aGlobal.begin());
            if (cCage.Neighbour(g, k) == s_iNone)
                iBorders = uint8_t(iBorders | (1u << k));
        }
        if (g == f)
            outPatch.m_iFace = uint32_t(outPatch.m_aQuads.size());
        outPatch.m_aQuads.push_back(q);
        outPatch.m_aBorders.push_back(iBorders);
    }
}

/// The limit at (u, v) in [0, 1]² of a face that is not regular.
LimitSample EvaluateIrregular(const LimitCage &cCage, uint32_t f, double u, double v)
{
    Scratch &cScratch = ThreadScratch();
    LocalPatch *pPatch = &cScratch.m_aPatches[0], *pSpare = &cScratch.m_aPatches[1];
    BuildPatch(cCage, f, *pPatch, cScratch);
    double fScale = 1.0;
    Vector G[16];
    for (int iDepth = 0;; ++iDepth)
    {
        if (pPatch->TrackedIsRegular() && GatherGrid(*pPatch, pPatch->m_iFace, G))
        {
            LimitSample cSample = BSplinePatch(G, u, v);
            cSample.m_cDU = cSample.m_cDU * float(fScale);
            cSample.m_cDV = cSample.m_cDV * float(fScale);
            return cSample;
        }
        if (iDepth == s_iMaxDepth)
        {
            // The sub-face is tiny: its corners' limits blended bilinearly.
            const auto &q = pPatch->m_aQuads[pPatch->m_iFace];
            const Vector L0 = pPatch->Limit(q[0]), L1 = pPatch->Limit(q[1]), L2 = pPatch->Limit(q[2]),
                         L3 = pPatch->Limit(q[3]);
            const float a = float(u), b = float(v);
            const Vector A = L0 + (L1 - L0) * a, B = L3 + (L2 - L3) * a;
            const Vector dA = L1 - L0, dB = L2 - L3;
            return {A + (B - A) * b, (dA + (dB - dA) * b) * float(fScale), (B - A) * float(fScale)};
        }
        const unsigned iRight = u >= 0.5 ? 1 : 0, iUp = v >= 0.5 ? 1 : 0;
        static constexpr unsigned s_aChild[2][2] = {{0, 3}, {1, 2}}; // [right][up]
        Refine(*pPatch, s_aChild[iRight][iUp], *pSpare, cScratch);
        Crop(*pSpare, *pPatch, cScratch);
        u = 2.0 * u - double(iRight);
        v = 2.0 * v - double(iUp);
        fScale *= 2.0;
    }
}

} // namespace

LimitCage::LimitCage(const Mesh &cMesh, bool bTextureCoordinates) : m_pMesh(&cMesh), m_bTextureCoordinates(bTextureCoordinates)
{
    const uint32_t iCount = bTextureCoordinates ? cMesh.TCCount() : cMesh.VertexCount();
    m_aKinds.assign(iCount, LimitKind::Interior);
    m_aFaceCounts.assign(iCount, 0);
    std::vector<uint8_t> aBorderSides(iCount, 0);
    for (uint32_t f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t v = Corner(f, k);
            if (v >= iCount)
                continue;
            if (m_aFaceCounts[v] != 0xFFFF)
                ++m_aFaceCounts[v];
            if (Neighbour(f, k) != s_iNone)
                continue;
            const uint32_t w = Corner(f, (k + 1) & 3u);
            for (uint32_t x : {v, w})
                if (x < iCount && aBorderSides[x] < 255)
                    ++aBorderSides[x];
        }
    for (uint32_t v = 0; v < iCount; ++v)
    {
        if (aBorderSides[v] == 0)
            continue;
        // Texture borders stay linear: their vertices are held like corners.
        if (aBorderSides[v] == 2 && m_aFaceCounts[v] > 1 && !bTextureCoordinates)
            m_aKinds[v] = LimitKind::Border;
        else
            m_aKinds[v] = LimitKind::Corner;
    }
}

uint32_t LimitCage::Corner(uint32_t iFace, unsigned iCorner) const
{
    return m_bTextureCoordinates ? m_pMesh->QuadTCI(iFace, iCorner) : m_pMesh->QuadIndex(iFace, iCorner);
}

uint32_t LimitCage::Neighbour(uint32_t iFace, unsigned iSide) const
{
    const uint32_t r = m_pMesh->QuadAdjacency(iFace, iSide);
    if (r >= Topology::s_iNoNeighbour || (r >> 2) >= m_pMesh->FaceCount())
        return s_iNone;
    if (!m_bTextureCoordinates)
        return r;
    // Across a texture seam the two faces use other coordinates: a border of this cage.
    const uint32_t g = r >> 2, s = r & 3u;
    if (m_pMesh->QuadTCI(g, s) != m_pMesh->QuadTCI(iFace, (iSide + 1) & 3u) ||
        m_pMesh->QuadTCI(g, (s + 1) & 3u) != m_pMesh->QuadTCI(iFace, iSide))
        return s_iNone;
    return r;
}

Vector LimitCage::Point(uint32_t iIndex) const
{
    if (m_bTextureCoordinates)
    {
        const TC &c = m_pMesh->VertexTC(iIndex);
        return Vector(c.u, c.v, 0.0f);
    }
    return m_pMesh->VertexPosition(iIndex);
}

bool LimitCage::IsRegular(uint32_t iFace) const
{
    for (unsigned k = 0; k < 4; ++k)
    {
        const uint32_t v = Corner(iFace, k);
        if (!IsRegularVertex(m_aKinds[v], m_aFaceCounts[v]))
            return false;
    }
    return true;
}

LimitSample LimitCage::Evaluate(uint32_t iFace, double dU, double dV, bool bDerivatives) const
{
    if (IsRegular(iFace))
    {
        Vector G[16];
        if (GatherGrid(*this, iFace, G))
            return BSplinePatch(G, dU, dV, bDerivatives);
    }
    // Local refinement needs a point of the face; beyond it the value goes on along the
    // derivatives at the nearest point of the face.
    const double u = std::clamp(std::isfinite(dU) ? dU : 0.0, 0.0, 1.0);
    const double v = std::clamp(std::isfinite(dV) ? dV : 0.0, 0.0, 1.0);
    LimitSample cSample = EvaluateIrregular(*this, iFace, u, v);
    if (u != dU || v != dV)
        cSample.m_cPoint = cSample.m_cPoint + cSample.m_cDU * float(dU - u) + cSample.m_cDV * float(dV - v);
    return cSample;
}

} // namespace kalvex::detail
