#pragma once
// Meshes for the ray picker's tests and benchmark (noisy spheres, wavy grids, soups of large
// random faces), written straight into concrete meshes without side links, which picking
// does not read; random segments; and the brute-force pick that the tests take as the truth:
// the picker's own face and triangle test run over every face, in face order.

#include "DblVector.h"
#include "Vector.h"
#include "mesh/XMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace kalvex::test {

/// Positions and the corners of faces that are all quads or all triangles.
struct PickFaceList
{
    std::vector<Vector> m_aPositions;
    std::vector<uint32_t> m_aCorners; ///< 4 or 3 per face
    bool m_bQuads = true;

    unsigned FaceCount() const { return unsigned(m_aCorners.size() / (m_bQuads ? 4 : 3)); }
    void AddFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        if (m_bQuads)
        {
            m_aCorners.insert(m_aCorners.end(), {a, b, c, d});
            return;
        }
        // The quad's two triangles c0-c1-c3 and c2-c3-c1, as the picker splits a quad.
        m_aCorners.insert(m_aCorners.end(), {a, b, d, c, d, b});
    }
};

inline std::unique_ptr<XMesh> MakePickMesh(const PickFaceList &cList)
{
    auto pMesh = std::make_unique<XMesh>(cList.FaceCount(), unsigned(cList.m_aPositions.size()), 0u, 0u, cList.m_bQuads);
    for (unsigned v = 0; v < cList.m_aPositions.size(); ++v)
        pMesh->SetVertexPosition(v, cList.m_aPositions[v]);
    const unsigned n = cList.m_bQuads ? 4 : 3;
    for (unsigned f = 0; f < cList.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            if (cList.m_bQuads)
                pMesh->SetQuadIndex(f, k, cList.m_aCorners[n * f + k]);
            else
                pMesh->SetTriangleIndex(f, k, cList.m_aCorners[n * f + k]);
        }
    return pMesh;
}

/// A sphere of iAround × iAlong cells (open at the poles), each radius moved by up to ±fNoise
/// of the radius; faces point outwards. Triangle lists have two faces per cell.
inline PickFaceList NoisySphere(unsigned iAround, unsigned iAlong, float fRadius, float fNoise, bool bQuads, unsigned iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> cNoise(-fNoise, fNoise);
    PickFaceList cList;
    cList.m_bQuads = bQuads;
    const float fPi = 3.14159265f;
    for (unsigned j = 0; j <= iAlong; ++j)
        for (unsigned i = 0; i < iAround; ++i)
        {
            const float fTheta = fPi * (0.02f + 0.96f * float(j) / float(iAlong));
            const float fPhi = 2.0f * fPi * float(i) / float(iAround);
            const float r = fRadius * (1.0f + cNoise(cRandom));
            cList.m_aPositions.push_back(Vector(r * std::sin(fTheta) * std::cos(fPhi), r * std::sin(fTheta) * std::sin(fPhi),
                                                r * std::cos(fTheta)));
        }
    auto V = [&](unsigned i, unsigned j) { return uint32_t(j * iAround + i % iAround); };
    for (unsigned j = 0; j < iAlong; ++j)
        for (unsigned i = 0; i < iAround; ++i)
            cList.AddFace(V(i, j), V(i, j + 1), V(i + 1, j + 1), V(i + 1, j));
    return cList;
}

/// iCells × iCells cells of size fStep over a wavy surface of height fHeight, jittered;
/// faces point up (+z).
inline PickFaceList WavyGrid(unsigned iCells, float fStep, float fHeight, bool bQuads, unsigned iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> cJitter(-0.2f * fStep, 0.2f * fStep);
    PickFaceList cList;
    cList.m_bQuads = bQuads;
    for (unsigned y = 0; y <= iCells; ++y)
        for (unsigned x = 0; x <= iCells; ++x)
        {
            const float u = float(x) / float(iCells), v = float(y) / float(iCells);
            cList.m_aPositions.push_back(Vector(float(x) * fStep + cJitter(cRandom), float(y) * fStep + cJitter(cRandom),
                                                fHeight * std::sin(6.0f * u) * std::cos(5.0f * v) + cJitter(cRandom)));
        }
    const unsigned p = iCells + 1;
    for (unsigned y = 0; y < iCells; ++y)
        for (unsigned x = 0; x < iCells; ++x)
        {
            const uint32_t v = y * p + x;
            cList.AddFace(v, v + 1, v + 1 + p, v + p);
        }
    return cList;
}

/// iFaces faces whose corners lie anywhere in the cube [0, fExtent]³: large, crossing each
/// other, facing every way.
inline PickFaceList FaceSoup(unsigned iFaces, float fExtent, bool bQuads, unsigned iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> cCoordinate(0.0f, fExtent);
    PickFaceList cList;
    cList.m_bQuads = bQuads;
    const unsigned n = bQuads ? 4 : 3;
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            cList.m_aCorners.push_back(uint32_t(cList.m_aPositions.size()));
            cList.m_aPositions.push_back(Vector(cCoordinate(cRandom), cCoordinate(cRandom), cCoordinate(cRandom)));
        }
    return cList;
}

/// A segment between two points drawn from the box cLow–cHigh.
struct PickSegment
{
    Vector m_cFrom;
    Vector m_cTo;
};

inline std::vector<PickSegment> RandomSegments(unsigned iCount, const Vector &cLow, const Vector &cHigh, unsigned iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> c(0.0f, 1.0f);
    auto fPoint = [&] {
        const float x = c(cRandom), y = c(cRandom), z = c(cRandom);
        return Vector(cLow.x + x * (cHigh.x - cLow.x), cLow.y + y * (cHigh.y - cLow.y), cLow.z + z * (cHigh.z - cLow.z));
    };
    std::vector<PickSegment> aSegments(iCount);
    for (PickSegment &s : aSegments)
    {
        s.m_cFrom = fPoint();
        s.m_cTo = fPoint();
    }
    return aSegments;
}

/// Every place where a segment meets a face, found by testing every face; the chosen hit is the
/// one nearest to the reference, the first in face order among equally near ones.
struct BruteForcePick
{
    struct Hit
    {
        uint32_t m_iFace;
        float m_fT;
    };
    std::vector<Hit> m_aHits;
    bool m_bHit = false;
    Hit m_cChosen{0, 0.0f};

    BruteForcePick(const Mesh &cMesh, const Vector &cFrom, const Vector &cTo, bool bBothSides, float fReference)
    {
        const bool bQuads = cMesh.Type() == Topology::typeQuad;
        const DblVector cDirection = (DblVector(cTo) - DblVector(cFrom)).Normalize();
        const Vector cLow(std::min(cFrom.x, cTo.x), std::min(cFrom.y, cTo.y), std::min(cFrom.z, cTo.z));
        const Vector cHigh(std::max(cFrom.x, cTo.x), std::max(cFrom.y, cTo.y), std::max(cFrom.z, cTo.z));
        for (uint32_t f = 0; f < cMesh.FaceCount(); ++f)
        {
            const unsigned n = bQuads ? 4 : 3;
            Vector c[4];
            for (unsigned k = 0; k < n; ++k)
                c[k] = bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k);
            bool bOutside = false;
            for (int a = 0; a < 3; ++a)
            {
                bool bLow = true, bHigh = true;
                for (unsigned k = 0; k < n; ++k)
                {
                    bLow = bLow && c[k][a] <= cLow[a];
                    bHigh = bHigh && c[k][a] >= cHigh[a];
                }
                bOutside = bOutside || bLow || bHigh;
            }
            if (bOutside)
                continue;
            auto fTest = [&](const Vector &o, const Vector &e1, const Vector &e2) {
                Triangle(f, o, e1, e2, cFrom, cTo, cDirection, fReference);
            };
            if (bQuads)
            {
                fTest(c[0], c[1] - c[0], c[3] - c[0]);
                fTest(c[2], c[3] - c[2], c[1] - c[2]);
                if (bBothSides)
                {
                    fTest(c[0], c[3] - c[0], c[1] - c[0]);
                    fTest(c[2], c[1] - c[2], c[3] - c[2]);
                }
            }
            else
            {
                fTest(c[0], c[1] - c[0], c[2] - c[0]);
                if (bBothSides)
                    fTest(c[0], c[2] - c[0], c[1] - c[0]);
            }
        }
    }

    /// The front-side test of one triangle: the line must meet it against its normal, and the
    /// segment's ends must lie on different sides of its plane.
    void Triangle(uint32_t f, const DblVector o, const DblVector e1, const DblVector e2, const Vector &cFrom,
                  const Vector &cTo, const DblVector &d, float fReference)
    {
        const DblVector p = d & e2;
        const double fDet = e1 | p;
        const DblVector s = DblVector(cFrom) - o;
        const double u = s | p;
        const DblVector q = s & e1;
        const double v = d | q;
        if (!(u >= 0.0 && u <= fDet && v >= 0.0 && u + v <= fDet))
            return;
        const DblVector n = e1 & e2;
        const double a = (n | DblVector(cFrom)) - (n | o), b = (n | DblVector(cTo)) - (n | o);
        if (!(a * b <= 0.0) || (a == 0.0 && b == 0.0))
            return;
        const float t = float(std::fabs(a) / (std::fabs(a) + std::fabs(b)));
        m_aHits.push_back(Hit{f, t});
        if (!m_bHit || std::fabs(m_cChosen.m_fT - fReference) > std::fabs(t - fReference))
        {
            m_cChosen = Hit{f, t};
            m_bHit = true;
        }
    }

    /// Whether the face has a hit at the parameter (within the tolerance).
    bool HasHit(uint32_t iFace, float fT, float fTolerance) const
    {
        for (const Hit &h : m_aHits)
            if (h.m_iFace == iFace && std::fabs(h.m_fT - fT) <= fTolerance)
                return true;
        return false;
    }
};

} // namespace kalvex::test
