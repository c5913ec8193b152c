#include "TargetLocation.h"

#include "Geometry.h"
#include "Matrix.h"
#include "Mesh.h"
#include "PolygonQuads.h"
#include "Store.h"
#include "SubdivisionLevel.h"
#include "SurfaceSmoother.h"
#include "TC.h"
#include "Topology.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kalvex {
namespace {

/// Border crossings allowed after one fill: enough for a texel just beyond a face, bounded
/// so that a point far outside the mesh cannot walk on.
constexpr int s_iMaxCrossings = 10;

/// Secant steps on the limit surface per fill.
constexpr int s_iSmoothSteps = 4;

/// Room for the corners of one polygon: on the stack for up to 16 corners per set, on the
/// heap only beyond.
class CornerStore
{
public:
    CornerStore(unsigned iCorners, unsigned iSets)
    {
        const unsigned n = iCorners * iSets;
        if (n > s_iLocal)
        {
            m_pHeap = std::make_unique<Vector[]>(n);
            m_pItems = m_pHeap.get();
        }
    }
    CornerStore(const CornerStore &) = delete;
    CornerStore &operator=(const CornerStore &) = delete;

    Vector *Items() { return m_pItems; }

private:
    static constexpr unsigned s_iLocal = 32;
    Vector m_aLocal[s_iLocal];
    std::unique_ptr<Vector[]> m_pHeap;
    Vector *m_pItems = m_aLocal;
};

/// Corner j of the regular polygon of c corners: (sin jα, cos jα, 0), α = 2π / c taken as
/// float and the angle j·α computed in float.
void SetRegularCorners(unsigned c, Vector *R)
{
    const float fAlpha = float(6.283185308 / double(c));
    for (unsigned j = 0; j < c; ++j)
    {
        const float fAngle = float(j) * fAlpha;
        R[j] = Vector(std::sin(fAngle), std::cos(fAngle), 0.0f);
    }
}

/// The regular polygons of up to 16 corners, made once: entry c holds the c corners.
constexpr unsigned s_iTabledCorners = 16;
const std::array<std::array<Vector, s_iTabledCorners>, s_iTabledCorners + 1> &RegularCorners()
{
    static const auto s_aTable = [] {
        std::array<std::array<Vector, s_iTabledCorners>, s_iTabledCorners + 1> aTable;
        for (unsigned c = 3; c <= s_iTabledCorners; ++c)
            SetRegularCorners(c, aTable[c].data());
        return aTable;
    }();
    return s_aTable;
}

Vector AsVector(const TC &c)
{
    return Vector(c.u, c.v, 0.0f);
}

bool IsFinite(const Vector &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// The fan triangle (corners 0, j + 1, j + 2 of the planar polygon aCorners) holding the
/// planar point: the one whose outside measure max(−b, a + b − 1, −a) is smallest, strictly
/// below 1.0, the earlier one on ties. False when none qualifies.
bool FindFanTriangle(const Vector *aCorners, unsigned iCorners, const Vector &cPoint, unsigned &outTriangle, float &outA,
                     float &outB)
{
    float fBest = 1.0f;
    bool bFound = false;
    const Vector cOffset = cPoint - aCorners[0];
    for (unsigned j = 0; j + 2 < iCorners; ++j)
    {
        Vector q = cOffset;
        q.Relocate2D(aCorners[j + 1] - aCorners[0], aCorners[j + 2] - aCorners[0]);
        const float fOutside = std::max({-q.y, q.x + q.y - 1.0f, -q.x});
        if (fOutside < fBest)
        {
            fBest = fOutside;
            outTriangle = j;
            outA = q.x;
            outB = q.y;
            bFound = true;
        }
    }
    return bFound;
}

} // namespace

TargetLocation::TargetLocation() = default;

TargetLocation::TargetLocation(kalvex::Mesh *pMesh, unsigned iVertex, unsigned iFace) : SurfacePoint(pMesh, iVertex, iFace)
{
}

void TargetLocation::Fill(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV, float fWeight)
{
    m_fWeight = fWeight;
    SurfacePoint::Fill(pMesh, iFace, fU, fV);
}

void TargetLocation::FillAndWalk(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV, float fWeight)
{
    Fill(pMesh, iFace, fU, fV, fWeight);
    for (int i = 0; i < s_iMaxCrossings && RefineFaceIndex(); ++i)
    {
    }
}

bool TargetLocation::RefineFaceIndex()
{
    if (!m_pMesh || m_pMesh->Type() != Topology::typeQuad)
        return false;
    const double u = m_cFaceCoordinates.x, v = m_cFaceCoordinates.y;
    const double d = std::max({-v, u - 1.0, v - 1.0, -u});
    // On the border counts as inside; so do coordinates that are not numbers.
    if (!(d > 0.0))
        return false;
    // The side crossed; when the point lies beyond two sides by the same amount, the later
    // test wins.
    unsigned e = 0;
    if (d == u - 1.0)
        e = 1;
    if (d == v - 1.0)
        e = 2;
    if (d == -u)
        e = 3;
    const unsigned r = m_pMesh->QuadAdjacency(m_iFace, e);
    if (r >= Topology::s_iNoNeighbour)
        return false;

    // Across the side, then into the neighbour's frame by how far its side number is turned
    // from ours (the two low bits of r are the neighbour's side on the shared edge).
    static constexpr double s_aShiftU[4] = {0.0, -1.0, 0.0, 1.0};
    static constexpr double s_aShiftV[4] = {1.0, 0.0, -1.0, 0.0};
    const float fU = float(u + s_aShiftU[e]);
    const float fV = float(v + s_aShiftV[e]);
    float a = fU, b = fV;
    switch ((e - r) & 3u)
    {
    case 0:
        a = 1.0f - fU;
        b = 1.0f - fV;
        break;
    case 1:
        a = 1.0f - fV;
        b = fU;
        break;
    case 2:
        break;
    default:
        a = fV;
        b = 1.0f - fU;
        break;
    }
    Fill(m_pMesh, r >> 2, a, b, 1.0f);
    return true;
}

float TargetLocation::RefineFaceCoordinates(const SurfaceSmoother *pSmoother, float fU, float fV)
{
    if (!m_pMesh || m_pMesh->Type() != Topology::typeQuad || !pSmoother)
        return 0.0f;
    const unsigned f = m_iFace;
    const float x = m_cFaceCoordinates.x, y = m_cFaceCoordinates.y;
    const Vector T0 = pSmoother->SmoothTextureCoordinate(f, x, y);
    const Vector cError(fU - T0.x, fV - T0.y, -T0.z);
    const float e = cError.Length();
    if (e == 0.0f)
        return 0.0f;
    // The probe distance: the error measured in face widths of texture space. An edge of no
    // length in texture space gives no scale.
    const TC &c0 = m_pMesh->QuadVertexTC(f, 0), &c1 = m_pMesh->QuadVertexTC(f, 1);
    const double l = std::hypot(double(c0.u) - double(c1.u), double(c0.v) - double(c1.v));
    if (!(l >= 1e-12))
        return 0.0f;
    const double o = double(e) / l;
    const Vector D1 = pSmoother->SmoothTextureCoordinate(f, double(x) + o, double(y)) - T0;
    const Vector D2 = pSmoother->SmoothTextureCoordinate(f, double(x), double(y) + o) - T0;
    if ((D1.x == 0.0f && D1.y == 0.0f) || (D2.x == 0.0f && D2.y == 0.0f))
        return 0.0f;

    // q·D1 + r·D2 = the error, solved with the 2 × 2 system in the corner of a 4 × 4 matrix
    // (points are rows: the first row is D1, the second D2).
    Matrix cSystem;
    cSystem.SetIdentity();
    cSystem(0, 0) = D1.x;
    cSystem(0, 1) = D1.y;
    cSystem(1, 0) = D2.x;
    cSystem(1, 1) = D2.y;
    cSystem.Invert();
    const Vector qr = cSystem.Transform(cError, 1.0f);
    // A singular system gives infinities or NaN, which fail these tests too.
    if (!(qr.x > -1000.0f && qr.x < 1000.0f && qr.y > -1000.0f && qr.y < 1000.0f))
        return 0.0f;

    Fill(m_pMesh, f, float(double(x) + double(qr.x) * o), float(double(y) + double(qr.y) * o), 1.0f);
    RefineFaceIndex();
    const Vector T1 = pSmoother->SmoothTextureCoordinate(m_iFace, m_cFaceCoordinates.x, m_cFaceCoordinates.y);
    return (Vector(fU, fV, 0.0f) - T1).Length() / e;
}

void TargetLocation::FillUsingUV(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV, const SurfaceSmoother *pSmoother,
                                 float fWeight)
{
    // Without texture coordinates there is nothing to find the point by.
    if (!pMesh || iFace >= pMesh->FaceCount() || !pMesh->HasTC())
        return;
    const Vector cUV(fU, fV, 0.0f);

    if (pMesh->Type() == Topology::typeQuad)
    {
        // Relocate2DQuad takes the corners as (0, 0), (1, 0), (0, 1), (1, 1): t0, t1, t3, t2.
        Vector st = cUV;
        if (!st.Relocate2DQuad(AsVector(pMesh->QuadVertexTC(iFace, 0)), AsVector(pMesh->QuadVertexTC(iFace, 1)),
                               AsVector(pMesh->QuadVertexTC(iFace, 3)), AsVector(pMesh->QuadVertexTC(iFace, 2))) ||
            !IsFinite(st))
            st = Vector(0.0f, 0.0f, 0.0f);
        m_iUVFace = int32_t(iFace);
        m_aUVFaceCoordinates[0] = st.x;
        m_aUVFaceCoordinates[1] = st.y;
        if (!pSmoother)
        {
            FillAndWalk(pMesh, iFace, st.x, st.y, fWeight);
            return;
        }
        FillOnLimitSurface(pMesh, iFace, st, fU, fV, pSmoother, fWeight);
        return;
    }

    // The polygon's first (real) triangle and its corner count.
    unsigned p = iFace;
    while (pMesh->IsFakeTriangle(p))
    {
        if (p == 0)
            return;
        --p;
    }
    unsigned c = 3;
    while (pMesh->IsFakeTriangle(p + c - 2))
        ++c;

    if (c == 3)
    {
        const Vector t0 = AsVector(pMesh->TriangleVertexTC(iFace, 0));
        Vector ab = cUV - t0;
        ab.Relocate2D(AsVector(pMesh->TriangleVertexTC(iFace, 1)) - t0, AsVector(pMesh->TriangleVertexTC(iFace, 2)) - t0);
        FillAndWalk(pMesh, iFace, ab.x, ab.y, fWeight);
        return;
    }

    // The polygon's corners in texture space, then the corners of the regular polygon of as
    // many corners that stands for it.
    CornerStore cStore(c, 2);
    Vector *P = cStore.Items();
    Vector *R = P + c;
    P[0] = AsVector(pMesh->TriangleVertexTC(p, 0));
    P[1] = AsVector(pMesh->TriangleVertexTC(p, 1));
    Vector cCentre = P[0] + P[1];
    for (unsigned j = 0; j + 2 < c; ++j)
    {
        P[j + 2] = AsVector(pMesh->TriangleVertexTC(p + j, 2));
        cCentre += P[j + 2];
    }
    cCentre = cCentre * (1.0f / float(c));

    // The polygon splits into c quads, quad h spanned by corner h, the midpoints of its two
    // edges and the centre; the quad in which (u, v) lies nearest the middle wins.
    unsigned h = 0;
    float s = 0.0f, t = 0.0f;
    detail::NearestCornerQuad(
        P, c, cCentre, cUV,
        [](Vector &p, const Vector &a, const Vector &b, const Vector &q, const Vector &d) { p.Relocate2DQuad(a, b, q, d); }, h,
        s, t);

    // The same place in the same quad of the regular polygon (its centre the origin).
    if (c <= s_iTabledCorners)
        std::copy_n(RegularCorners()[c].begin(), c, R);
    else
        SetRegularCorners(c, R);
    const Vector &Rh = R[h];
    const Vector B = Rh + ((Rh + R[(h + 1) % c]) / 2.0f - Rh) * s;
    const Vector D = ((Rh + R[(h + c - 1) % c]) / 2.0f) * (1.0f - s);
    const Vector G = B + (D - B) * t;

    unsigned j = 0;
    float a = 0.0f, b = 0.0f;
    if (FindFanTriangle(R, c, G, j, a, b))
        FillAndWalk(pMesh, p + j, a, b, fWeight);
    else
        FillAndWalk(pMesh, iFace, 0.0f, 0.0f, fWeight);
}

void TargetLocation::FillOnLimitSurface(kalvex::Mesh *pMesh, unsigned iFace, const Vector &st, float fU, float fV,
                                        const SurfaceSmoother *pSmoother, float fWeight)
{
    // The smoother must belong to the highest level of the mesh's own geometry.
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pSmoother->Parent());
    auto *pMeshLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
    if (!pLevel || !pMeshLevel || !pLevel->Geometry() || pLevel->Geometry() != pMesh->Geometry() ||
        pLevel->Geometry()->LevelCount() != pLevel->Index() + 1 || pLevel->Index() < pMeshLevel->Index())
        return;

    // The cell of the finer level that holds (s, t); a point left of or below the face stays in
    // the first column or row (it is outside the face either way, and the walk finds it).
    const unsigned n = pLevel->Index() - pMeshLevel->Index();
    const unsigned N = 1u << n;
    auto Cell = [N](float fCoordinate) {
        const float fScaled = fCoordinate * float(N);
        if (!(fScaled > 0.0f))
            return 0u;
        return std::min(unsigned(fScaled), N - 1);
    };
    const unsigned x = Cell(st.x), y = Cell(st.y);
    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(n);
    TargetLocation cFine;
    cFine.Fill(pLevel, N * N * iFace + aTable[x + N * y], st.x * float(N) - float(x), st.y * float(N) - float(y), 1.0f);
    if (!cFine.Mesh())
        return;
    for (int i = 0; i < s_iSmoothSteps; ++i)
        cFine.RefineFaceCoordinates(pSmoother, fU, fV);

    // Back down to the mesh: each level halves the coordinates and adds the quarter's offset.
    unsigned f = cFine.FaceIndex();
    float a = cFine.FaceCoordinates().x, b = cFine.FaceCoordinates().y;
    for (unsigned i = 0; i < n; ++i)
    {
        a /= 2.0f;
        b /= 2.0f;
        if ((f & 1u) != 0)
            a += 0.5f;
        if ((f & 2u) != 0)
            b += 0.5f;
        f >>= 2;
    }
    FillAndWalk(pMesh, f, a, b, fWeight);
}

void TargetLocation::FillNSided(kalvex::Mesh *pMesh, unsigned iFace, const Vector &cPosition, float fWeight)
{
    if (!pMesh || pMesh->Type() != Topology::typeTriangle || iFace >= pMesh->FaceCount() || pMesh->IsFakeTriangle(iFace))
        return;
    unsigned c = 3;
    while (pMesh->IsFakeTriangle(iFace + c - 2))
        ++c;

    // The corners in the plane of the first triangle, on axes that need not be of unit length.
    const Vector &K0 = pMesh->TriangleVertexPosition(iFace, 0);
    const Vector A1 = K0 - pMesh->TriangleVertexPosition(iFace, 1);
    const Vector A2 = A1 & pMesh->FaceNormal(iFace);
    auto Planar = [&](const Vector &K) { return Vector(K | A1, K | A2, 0.0f); };
    CornerStore cStore(c, 1);
    Vector *Q = cStore.Items();
    Q[0] = Planar(K0);
    Q[1] = Planar(pMesh->TriangleVertexPosition(iFace, 1));
    for (unsigned j = 0; j + 2 < c; ++j)
        Q[j + 2] = Planar(pMesh->TriangleVertexPosition(iFace + j, 2));

    unsigned j = 0;
    float a = 0.0f, b = 0.0f;
    if (FindFanTriangle(Q, c, Planar(cPosition), j, a, b))
        Fill(pMesh, iFace + j, a, b, fWeight);
    else
        Fill(pMesh, iFace, 0.0f, 0.0f, fWeight);
}

} // namespace kalvex
