// The vertex normals of the concrete mesh: each face's unit normal is added into a sum per
// vertex, in face order, and every sum is normalised once and packed into its vertex. Fan
// triangles of one polygon share one polygon normal, and an unevenly scaled object gets the
// normals of its scaled surface.
//
// Small meshes take one serial pass over the faces. Its sums need 12 bytes per vertex: for
// vertices just made (a new level), whose records hold nothing but their positions yet, a
// mesh of some 175,000 vertices and more keeps them in the records' own last 12 bytes (the
// stroke word, the normal and the state word, zero again but for the normal at the end)
// instead of a table of their own, with the same additions in the same order. Large ones add
// the face normals per vertex range (mesh/CornerBuckets.h), in parallel: every vertex is
// summed by one thread, in
// the same face order as the serial pass, so the normals are bit for bit the same for any
// number of threads. The face normals are computed once, in parallel, into a per-face array;
// each bucket's sums live in a small buffer of its thread. Quad meshes of more than one slab
// of corners (the largest levels) are summed over ranges of faces instead
// (mesh/FaceRangeNormals.h), which computes each face's normal once and reads the corners
// twice (fresh records, as in the serial pass, hold their own sums there); where their face
// order is too scattered for that, they are summed in slabs of vertices, so that the
// grouped corners of one slab at a time are held, and each corner
// computes its face's normal (no per-face array beside the grouping). The parallel
// pass takes its scratch (face normals, grouped corners, sums) from the kept kernel scratch
// (mesh/KernelScratch.h): normals are recomputed after every stroke, and touching fresh
// memory would cost more than the pass itself. For the same reason a mesh of one slab takes
// the grouping of its corners again from the last call, when it still fits: grouping reads
// and writes more memory than the sums.
#include "mesh/XMesh.h"

#include "Block.h"
#include "Error.h"
#include "LogFile.h"
#include "Vertex.h"
#include "objectmodel/ApplicationServices.h"
#include "mesh/CornerBuckets.h"
#include "mesh/FaceRangeNormals.h"
#include "mesh/KernelScratch.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/QuadNormal.h"
#include "mesh/StoreGrowth.h"

#include <QtCore/QCoreApplication>

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

using namespace kalvex;

namespace {

/// Faces and vertices between two progress steps.
constexpr unsigned s_iProgressEvery = 16;
/// Corners of one slab of the parallel pass: the grouped corners take 4 bytes each.
constexpr uint64_t s_iSlabCorners = uint64_t(4) << 20;

Vector UnitQuadNormal(const XMesh &cMesh, unsigned f)
{
    return detail::UnitQuadNormal(cMesh.QuadVertexPosition(f, 0), cMesh.QuadVertexPosition(f, 1),
                                  cMesh.QuadVertexPosition(f, 2), cMesh.QuadVertexPosition(f, 3));
}

Vector UnitTriangleNormal(const XMesh &cMesh, unsigned f)
{
    const Vector &p0 = cMesh.TriangleVertexPosition(f, 0);
    const Vector &p1 = cMesh.TriangleVertexPosition(f, 1);
    const Vector &p2 = cMesh.TriangleVertexPosition(f, 2);
    Vector n = (p1 - p0) & (p2 - p0);
    return n.Normalize();
}

/// The normal each triangle gives its corners: the mean of the nonzero unit normals of the
/// polygon the triangle starts (itself and the fake triangles after it).
Vector PolygonNormal(const XMesh &cMesh, unsigned f)
{
    Vector cSum;
    unsigned iCount = 0;
    for (unsigned g = f; g == f || cMesh.IsFakeTriangle(g); ++g)
    {
        const Vector n = UnitTriangleNormal(cMesh, g);
        if (n.LengthSquare() > 0.0f)
        {
            cSum += n;
            ++iCount;
        }
    }
    if (iCount > 0)
        cSum /= float(iCount);
    return cSum;
}

/// The serial sums in a table of their own, one vector per vertex.
struct TableNormalSums
{
    Vector *m_pSums;
    void Add(unsigned v, const Vector &n) { m_pSums[v] += n; }
    Vector Take(unsigned v) const { return m_pSums[v]; }
};

using detail::RecordNormalSums;

/// The serial pass: each face's normal added to its corners' sums in face order, then every
/// sum scaled, normalised and packed into its vertex.
template <class Sums>
void SumNormalsSerially(XMesh &cMesh, Sums &cSums, const Vector &cFactor)
{
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    const unsigned iFaceCount = cMesh.FaceCount();
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals..."), iFaceCount / s_iProgressEvery,
                            iFaceCount / s_iProgressEvery / 100);
    if (cMesh.Type() != Topology::typeTriangle)
    {
        for (unsigned f = 0; f < iFaceCount; ++f)
        {
            if (f % s_iProgressEvery == 0)
                cServices.ProgressAdd();
            const Vector n = UnitQuadNormal(cMesh, f);
            for (unsigned k = 0; k < 4; ++k)
                cSums.Add(cMesh.QuadIndex(f, k), n);
        }
    }
    else
    {
        // The fake triangles after an ordinary one continue its polygon: the whole polygon
        // gets the mean of its triangles' normals, so a flat n-gon is shaded as one face.
        Vector cPolygonNormal;
        for (unsigned f = 0; f < iFaceCount; ++f)
        {
            if (f % s_iProgressEvery == 0)
                cServices.ProgressAdd();
            if (!cMesh.IsFakeTriangle(f))
                cPolygonNormal = PolygonNormal(cMesh, f);
            for (unsigned k = 0; k < 3; ++k)
                cSums.Add(cMesh.TriangleIndex(f, k), cPolygonNormal);
        }
    }
    cServices.ProgressEnd();

    const unsigned iVertexCount = cMesh.VertexCount();
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals (2)..."),
                            iVertexCount / s_iProgressEvery, iVertexCount / s_iProgressEvery / 100);
    for (unsigned v = 0; v < iVertexCount; ++v)
    {
        if (v % s_iProgressEvery == 0)
            cServices.ProgressAdd();
        Vector n = cSums.Take(v) * cFactor;
        cMesh.SetVertexNormal(v, n.Normalize());
    }
    cServices.ProgressEnd();
}

} // namespace

void XMesh::RecalculateNormals(bool)
{
    ComputeNormals(false);
}

void XMesh::RecalculateFreshNormals()
{
    ComputeNormals(true);
}

void XMesh::ComputeNormals(bool bFresh)
{
    // The normals of the scaled surface: 1 / s² per axis.
    const Vector cFactor = detail::NormalScaleFactor(this);

    const uint64_t iCorners = uint64_t(SideCount()) * FaceCount();
    if (!detail::CornerBuckets::Worthwhile(iCorners) || !RecalculateNormalsParallel(cFactor, bFresh))
    {
        // Only a table of the size of a large block is worth sparing; smaller ones come from
        // the ordinary heap.
        if (bFresh && Block::IsLargeBlock(int64_t(VertexCount()) * int64_t(sizeof(Vector))))
        {
            RecordNormalSums cSums{m_aVertices.Items()};
            SumNormalsSerially(*this, cSums, cFactor);
        }
        else
        {
            Store<Vector> aSums("mesh normalcalc");
            if (!detail::GrowStore(aSums, VertexCount(), false))
            {
                utils::LogFile::Log(QStringLiteral("Calculate normals failed.\n"));
                return;
            }
            TableNormalSums cSums{aSums.Items()};
            SumNormalsSerially(*this, cSums, cFactor);
        }
    }
    m_bNormalsValid = true;
}

bool XMesh::RecalculateNormalsParallel(const Vector &cFactor, bool bFresh)
{
    const unsigned iFaceCount = FaceCount();
    const unsigned iSides = SideCount();
    const unsigned iVertexCount = VertexCount();
    const uint64_t iCorners = uint64_t(iSides) * iFaceCount;
    const unsigned iSlabs = unsigned((iCorners + s_iSlabCorners - 1) / s_iSlabCorners);
    const bool bQuads = Type() != typeTriangle;
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    if (bQuads && iSlabs > 1)
    {
        // Quads beyond one slab: sums over face ranges, unless their face order is scattered.
        cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals..."), 1, 1);
        const bool bDone =
            detail::FaceRangeNormals::Compute(m_aIndices.Items(), iFaceCount, m_aVertices.Items(), iVertexCount, cFactor, bFresh);
        cServices.ProgressAdd();
        cServices.ProgressEnd();
        if (bDone)
            return true;
    }
    detail::KernelScratchLease cScratch(this);
    // Chunks of faces taken by the threads as they come: a thread the system holds back
    // delays the pass by one chunk, not by a whole share.
    constexpr unsigned iChunk = 4096;

    // Each face's normal once, in parallel; triangles share their polygon's normal. With
    // one slab the normals ride along with the grouping's first reading of the corners. Quads
    // in several slabs (the largest meshes) keep no per-face array: each corner computes its
    // face's normal where it is added, the same function of the same four positions, so the
    // same bits, and the array (12 bytes per face) is not held beside the grouping.
    const bool bFaceNormalsKept = !bQuads || iSlabs == 1;
    if (bFaceNormalsKept && !detail::EnsureItems(cScratch->m_aFaceNormals, iFaceCount))
        return false;
    Vector *pNormals = bFaceNormalsKept ? cScratch->m_aFaceNormals.Items() : nullptr;
    // Fake triangles before the first ordinary one belong to no polygon: they add nothing.
    unsigned iLeading = 0;
    if (!bQuads)
        while (iLeading < iFaceCount && IsFakeTriangle(iLeading))
            pNormals[iLeading++] = Vector();
    const std::function<void(uint32_t, uint32_t)> fFaceNormals = [&](uint32_t iBegin, uint32_t iEnd) {
        if (bQuads)
            for (unsigned f = iBegin / 4; f < iEnd / 4; ++f)
                pNormals[f] = UnitQuadNormal(*this, f);
        else
            // Each polygon's first triangle writes the normal of all its triangles.
            for (unsigned f = std::max(iBegin / 3, iLeading); f < iEnd / 3; ++f)
            {
                if (IsFakeTriangle(f))
                    continue;
                const Vector n = PolygonNormal(*this, f);
                for (unsigned g = f; g == f || IsFakeTriangle(g); ++g)
                    pNormals[g] = n;
            }
    };
    detail::CornerBuckets &cBuckets = cScratch->m_cBuckets;
    // Normals follow every stroke on the same faces: a single slab's grouping left from the
    // last call is taken again when it covers these corners, checked corner by corner as the
    // sums read it (mesh/CornerBuckets.h), and made anew when a corner has left its bucket.
    bool bReused = iSlabs == 1 && cBuckets.Covers(uint32_t(iCorners), 0, iVertexCount);
    if ((iSlabs > 1 || bReused) && bFaceNormalsKept)
    {
        const int iBlocks = int((iFaceCount + iChunk - 1) / iChunk);
#pragma omp parallel for schedule(dynamic, 1)
        for (int i = 0; i < iBlocks; ++i)
            fFaceNormals(uint32_t(i) * iChunk * iSides, std::min(uint32_t(i + 1) * iChunk, iFaceCount) * iSides);
    }
    // With one slab and no grouping to take, the face normals ride along with its making.
    const std::function<void(uint32_t, uint32_t)> *pAlongside = iSlabs == 1 && !bReused ? &fFaceNormals : nullptr;
    const Vector *pFaceNormals = pNormals;

    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating normals..."), iSlabs, 1);
    const uint32_t *pIndices = m_aIndices.Items();
    for (unsigned iSlab = 0; iSlab < iSlabs; ++iSlab)
    {
        const uint32_t iFirst = uint32_t(uint64_t(iVertexCount) * iSlab / iSlabs);
        const uint32_t iEnd = uint32_t(uint64_t(iVertexCount) * (iSlab + 1) / iSlabs);
        for (;;)
        {
            if (!bReused && !cBuckets.Build(pIndices, uint32_t(iCorners), iFirst, iEnd, iSides, pAlongside))
            {
                cServices.ProgressEnd();
                return false;
            }
            pAlongside = nullptr;
            // The sums of one bucket at a time, in a buffer of each thread (a cache line apart).
            const uint32_t iStride = (cBuckets.BucketVertices() + 7) & ~uint32_t(7);
            const unsigned iThreads = unsigned(std::max(1, omp_get_max_threads()));
            if (!detail::EnsureItems(cScratch->m_aSums, uint32_t(uint64_t(iStride) * iThreads)))
            {
                cServices.ProgressEnd();
                return false;
            }
            Vector *pAllSums = cScratch->m_aSums.Items();
            const int iBuckets = int(cBuckets.BucketCount());
            bool bStray = false;
#pragma omp parallel num_threads(iThreads) reduction(|| : bStray)
            {
                Vector *pSums = pAllSums + size_t(iStride) * unsigned(omp_get_thread_num());
#pragma omp for schedule(dynamic, 1)
                for (int b = 0; b < iBuckets; ++b)
                {
                    const uint32_t iBegin = cBuckets.FirstVertex(unsigned(b)), iSpan = cBuckets.EndVertex(unsigned(b)) - iBegin;
                    std::fill(pSums, pSums + iSpan, Vector());
                    const uint32_t *pEnd = cBuckets.End(unsigned(b));
                    // Unsigned: a vertex below the bucket wraps round and fails the test too.
                    auto Add = [&](const Vector &n, uint32_t c) {
                        const uint32_t v = pIndices[c] - iBegin;
                        if (v >= iSpan)
                            return false;
                        pSums[v] += n;
                        return true;
                    };
                    bool bFits = true;
                    if (!bFaceNormalsKept)
                    {
                        // A face's corners in one bucket follow each other: its normal is
                        // computed once for them.
                        uint32_t iFace = ~uint32_t(0);
                        Vector cNormal;
                        for (const uint32_t *p = cBuckets.Begin(unsigned(b)); p != pEnd && bFits; ++p)
                        {
                            if (*p / 4 != iFace)
                            {
                                iFace = *p / 4;
                                cNormal = UnitQuadNormal(*this, iFace);
                            }
                            bFits = Add(cNormal, *p);
                        }
                    }
                    else if (bQuads)
                        for (const uint32_t *p = cBuckets.Begin(unsigned(b)); p != pEnd && bFits; ++p)
                            bFits = Add(pFaceNormals[*p / 4], *p);
                    else
                        for (const uint32_t *p = cBuckets.Begin(unsigned(b)); p != pEnd && bFits; ++p)
                            bFits = Add(pFaceNormals[*p / 3], *p);
                    if (!bFits)
                    {
                        bStray = true;
                        continue;
                    }
                    for (uint32_t v = 0; v < iSpan; ++v)
                    {
                        Vector n = pSums[v] * cFactor;
                        SetVertexNormal(iBegin + v, n.Normalize());
                    }
                }
            }
            if (!bStray)
                break;
            // Only a grouping taken from the last call can be stale; a stray in a fresh one
            // would be a fault of the grouping, and the serial pass takes over.
            if (!bReused)
            {
                cServices.ProgressEnd();
                return false;
            }
            bReused = false;
        }
        cServices.ProgressAdd();
    }
    cServices.ProgressEnd();
    return true;
}
