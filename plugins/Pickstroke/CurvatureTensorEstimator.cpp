/*
 * Builds a 3×3 tensor from the faces around one mesh corner and reads the normal, the curvature
 * directions and their values from its eigenvectors. The constructor fixes centre and radius, the
 * mesh's flood fill calls Tester to fill the face list, and Estimate sums over the edges of the
 * listed faces and passes the matrix to jacobi. The fill must therefore run before Estimate; with
 * an empty list the tensor stays zero. The matrices given to jacobi count from 1, so their row and
 * column 0 go unused.
 */
#include "CurvatureTensorEstimator.h"

#include "Error.h"
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kalvex {

namespace {

// Adjacency values from this one up mean an edge without a neighbour; lower ones pack a face and
// one of its edges.
constexpr unsigned s_iNoNeighbour = 0x80000000u;

/// Heron's formula in single precision.
float TriangleArea(const Vector &a, const Vector &b, const Vector &c)
{
    const float x = (b - a).Length(), y = (c - b).Length(), z = (a - c).Length();
    const float m = (x + y + z) / 2.0f;
    return std::sqrt(m * (m - x) * (m - y) * (m - z));
}

const Vector &Corner(const Mesh &cMesh, bool bQuads, unsigned f, unsigned k)
{
    return bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k);
}

} // namespace

CurvatureTensorEstimator::CurvatureTensorEstimator(Mesh *pMesh, unsigned iFace, unsigned iCorner,
                                                   const AxisAlignedBoundingBox &cBox)
    : m_pMesh(pMesh), m_fRadius((cBox.low - cBox.high).Length() / 100.0f), m_cCentre(0.0f, 0.0f, 0.0f)
{
    // A null mesh or a face out of range leaves the centre at the origin. The corner is not
    // checked, so it must be below 3 on triangles and 4 on quads.
    if (pMesh && iFace < pMesh->FaceCount())
        m_cCentre = Corner(*pMesh, pMesh->Type() == Topology::typeQuad, iFace, iCorner);
}

CurvatureTensorEstimator::~CurvatureTensorEstimator() = default;

void CurvatureTensorEstimator::Operator(Mesh *, unsigned)
{
}

bool CurvatureTensorEstimator::Tester(Mesh *pMesh, unsigned iFace)
{
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    Vector cSum(0.0f, 0.0f, 0.0f);
    for (unsigned k = 0; k < iCorners; ++k)
        cSum += Corner(*pMesh, bQuads, iFace, k);
    const Vector d = cSum / iCorners - m_cCentre;
    // The centre is a corner while the distance is taken to the centroid, so even the face the
    // fill starts from is refused when it is large against the radius.
    if (d.LengthSquare() > m_fRadius * m_fRadius)
        return false;
    // A face the list cannot take is still crossed.
    m_aFaces.Add(iFace);
    return true;
}

double CurvatureTensorEstimator::GatheredArea() const
{
    const bool bQuads = m_pMesh->Type() == Topology::typeQuad;
    double fArea = 0.0;
    for (unsigned f : m_aFaces)
    {
        const Vector &p0 = Corner(*m_pMesh, bQuads, f, 0);
        const Vector &p1 = Corner(*m_pMesh, bQuads, f, 1);
        const Vector &p2 = Corner(*m_pMesh, bQuads, f, 2);
        fArea += TriangleArea(p0, p1, p2);
        if (bQuads)
            fArea += TriangleArea(Corner(*m_pMesh, bQuads, f, 3), p1, p2);
    }
    return fArea;
}

void CurvatureTensorEstimator::Estimate(Vector &outNormal, Vector &outMinDirection, Vector &outMaxDirection,
                                        double &outMin, double &outMax, double &outNormalValue) const
{
    float T[3][3] = {};
    const double fArea = m_pMesh ? GatheredArea() : 0.0;
    // A NaN area, which Heron's formula gives when rounding turns its product negative, fails the
    // first test just as zero does; the tensor then stays zero.
    if (fArea > 0.0 && std::isfinite(fArea))
    {
        Mesh &cMesh = *m_pMesh;
        const bool bQuads = cMesh.Type() == Topology::typeQuad;
        const unsigned iCorners = bQuads ? 4 : 3;
        for (unsigned f : m_aFaces)
        {
            const Vector n = cMesh.FaceNormal(f).Normalized();
            for (unsigned k = 0; k < iCorners; ++k)
            {
                const unsigned iLink = bQuads ? cMesh.QuadAdjacency(f, k) : cMesh.TriangleAdjacency(f, k);
                if (iLink >= s_iNoNeighbour)
                    continue;
                // On triangles a link of 17 is face 5, edge 2; on quads it is face 4, edge 1.
                const unsigned g = iLink / iCorners;
                const unsigned r = iLink % iCorners;
                if (g >= cMesh.FaceCount())
                    continue;
                const Vector &e0 = Corner(cMesh, bQuads, f, k);
                const Vector &e1 = Corner(cMesh, bQuads, f, (k + 1) % iCorners);
                // Edge r joins corners r and r + 1, so corner r + 2 lies off the shared edge and
                // shows to which side the neighbour bends.
                const Vector &q = Corner(cMesh, bQuads, g, (r + 2) % iCorners);
                // Rounding can push the dot product of two unit normals just past 1, where acos
                // would return NaN.
                const double fCos = std::clamp(double(cMesh.FaceNormal(g).Normalized() | n), -1.0, 1.0);
                const double fBeta = std::acos(fCos);
                // A neighbour corner below this face's plane marks a convex edge, which counts as
                // positive.
                const double fSign = ((q - (e0 + e1) * 0.5f) | n) < 0.0f ? 1.0 : -1.0;
                const Vector cEdge = e1 - e0;
                const double fLength = cEdge.Length();
                const Vector e = cEdge.Normalized();
                const float fWeight = float(fSign * fBeta * fLength);
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        T[i][j] += fWeight * (e[i] * e[j]);
            }
        }
        // An edge between two gathered faces was added from both sides, hence the 2. A convex edge
        // of length 2 and angle 0.5 adds 1.0 twice; over an area of 4 that leaves 2.0 / 8 = 0.25.
        const float fScale = float(1.0 / (2.0 * fArea));
        for (auto &aRow : T)
            for (float &t : aRow)
                t *= fScale;
    }

    double a[4][4] = {}, v[4][4] = {}, d[4] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i + 1][j + 1] = double(T[i][j]);
    int iRotations = 0;
    jacobi(a, 3, d, v, iRotations);
    auto fColumn = [&v](int c) { return Vector(float(v[1][c]), float(v[2][c]), float(v[3][c])); };
    outNormal = fColumn(1);
    // Directions and values are paired crosswise. The tensor records the direction along each
    // edge, while the surface bends across it: on a cylinder the large eigenvalue belongs to the
    // axis, the direction of least curvature.
    outMinDirection = fColumn(3);
    outMaxDirection = fColumn(2);
    outMin = d[2];
    outMax = d[3];
    outNormalValue = d[1];
}

double *CurvatureTensorEstimator::vector_double(long iLow, long iHigh)
{
    // One spare element; the pointer is offset so that index iLow is the first one used.
    const long iCount = iHigh - iLow + 2;
    double *p = nullptr;
    if (iHigh >= iLow && iCount > 0 && uint64_t(iCount) <= std::numeric_limits<size_t>::max() / sizeof(double) / 2)
        p = static_cast<double *>(std::malloc(size_t(iCount) * sizeof(double)));
    if (!p)
        throw (new Error(QString(), Error::ecGeneral, "CurvatureTensorEstimator::vector_double", __FILE__, __LINE__))
            ->Format(QStringLiteral("allocation failure in vector()"));
    // For 1 to 3, four doubles are allocated and p itself is returned. free_vector_double undoes
    // the offset, so it needs the same iLow.
    return p + 1 - iLow;
}

void CurvatureTensorEstimator::free_vector_double(double *pVector, long iLow, long)
{
    std::free(pVector + iLow - 1);
}

void CurvatureTensorEstimator::jacobi(double a[4][4], int n, double d[4], double v[4][4], int &outRotations)
{
    double *b = vector_double(1, n);
    double *z = nullptr;
    try
    {
        z = vector_double(1, n);
    }
    catch (...)
    {
        free_vector_double(b, 1, n);
        throw;
    }
    for (int p = 1; p <= n; ++p)
    {
        for (int q = 1; q <= n; ++q)
            v[p][q] = 0.0;
        v[p][p] = 1.0;
        b[p] = d[p] = a[p][p];
        z[p] = 0.0;
    }
    outRotations = 0;
    auto fRotate = [](double &x, double &y, double s, double tau) {
        const double g = x, h = y;
        x = g - s * (h + g * tau);
        y = h + s * (g - h * tau);
    };
    // Each eigenvalue moves together with its column of v; −5, 1, 3 becomes 1, 3, −5.
    auto fSort = [&]() {
        for (int j = 1; j < n; ++j)
            for (int k = j + 1; k <= n; ++k)
                if (std::fabs(d[j]) > std::fabs(d[k]))
                {
                    std::swap(d[j], d[k]);
                    for (int i = 1; i <= n; ++i)
                        std::swap(v[i][j], v[i][k]);
                }
    };
    for (int i = 1; i <= 50; ++i)
    {
        double sm = 0.0;
        for (int p = 1; p < n; ++p)
            for (int q = p + 1; q <= n; ++q)
                sm += std::fabs(a[p][q]);
        if (sm == 0.0)
        {
            free_vector_double(z, 1, n);
            free_vector_double(b, 1, n);
            fSort();
            return;
        }
        // The first three sweeps rotate only the larger elements; for n = 3 and a sum of 9 the
        // limit is 0.2.
        const double fThreshold = i < 4 ? 0.2 * sm / double(n * n) : 0.0;
        for (int p = 1; p < n; ++p)
            for (int q = p + 1; q <= n; ++q)
            {
                const double g = 100.0 * std::fabs(a[p][q]);
                if (i > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q]))
                {
                    a[p][q] = 0.0;
                    continue;
                }
                // Also keeps zero away from the division by a[p][q] below.
                if (!(std::fabs(a[p][q]) > fThreshold))
                    continue;
                double h = d[q] - d[p];
                double t;
                if (std::fabs(h) + g == std::fabs(h))
                    t = a[p][q] / h;
                else
                {
                    const double theta = 0.5 * h / a[p][q];
                    // Taking the smaller root keeps the rotation within 45 degrees. With both
                    // diagonal values 2 and a[p][q] = 1, theta is 0 and t is 1, giving 1 and 3.
                    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                    if (theta < 0.0)
                        t = -t;
                }
                const double c = 1.0 / std::sqrt(1.0 + t * t);
                const double s = t * c;
                const double tau = s / (1.0 + c);
                h = t * a[p][q];
                z[p] -= h;
                z[q] += h;
                d[p] -= h;
                d[q] += h;
                a[p][q] = 0.0;
                // These three loops cover the rows and columns p and q within the upper triangle;
                // the lower one is never read.
                for (int j = 1; j < p; ++j)
                    fRotate(a[j][p], a[j][q], s, tau);
                for (int j = p + 1; j < q; ++j)
                    fRotate(a[p][j], a[j][q], s, tau);
                for (int j = q + 1; j <= n; ++j)
                    fRotate(a[p][j], a[q][j], s, tau);
                for (int j = 1; j <= n; ++j)
                    fRotate(v[j][p], v[j][q], s, tau);
                ++outRotations;
            }
        for (int p = 1; p <= n; ++p)
        {
            // Rebuilding d from the sweep's starting values and the summed changes keeps rounding
            // errors from piling up.
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0.0;
        }
    }
    free_vector_double(z, 1, n);
    free_vector_double(b, 1, n);
}

} // namespace kalvex
