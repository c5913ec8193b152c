#pragma once
// OpenSubdiv's uniform Catmull-Clark refinement of a mesh by one level (boundary "edge and
// corner"), with the interpolation of its positions, on one thread: the peer that the level
// benchmarks set a new level beside. The mesh is taken from a level or from plain arrays
// before the timing starts, so that the figures hold OpenSubdiv's own work only.
// Only for programs built with KALVEX_HAVE_OPENSUBDIV.

#include "BenchSupport.h"
#include "Vector.h"
#include "mesh/XMesh.h"

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace kalvex::bench {

struct OsdPoint
{
    float x, y, z;
    void Clear() { x = y = z = 0; }
    void AddWithWeight(const OsdPoint &p, float w)
    {
        x += p.x * w;
        y += p.y * w;
        z += p.z * w;
    }
};

/// A mesh as OpenSubdiv's topology descriptor takes it.
struct OsdMesh
{
    std::vector<int> m_aSizes;   ///< corners per face
    std::vector<int> m_aCorners; ///< the faces' vertices, face after face
    std::vector<OsdPoint> m_aPoints;
};

/// The faces and positions of a level: its polygons where it holds them, else its quads or
/// triangles.
inline OsdMesh OsdMeshOf(const XMesh &cLevel)
{
    OsdMesh m;
    const unsigned iPolygons = cLevel.m_aGenericFaces.ItemCount();
    if (cLevel.Type() == Topology::typeTriangle && iPolygons != 0)
        for (unsigned p = 0; p < iPolygons; ++p)
        {
            const GenericFace &cFace = cLevel.m_aGenericFaces[p];
            m.m_aSizes.push_back(int(cFace.CornerCount()));
            for (unsigned k = 0; k < cFace.CornerCount(); ++k)
                m.m_aCorners.push_back(int(cFace.m_aCorners[k]));
        }
    else
    {
        const unsigned b = cLevel.SideCount();
        m.m_aSizes.assign(cLevel.FaceCount(), int(b));
        m.m_aCorners.reserve(size_t(b) * cLevel.FaceCount());
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < b; ++k)
                m.m_aCorners.push_back(int(b == 4 ? cLevel.QuadIndex(f, k) : cLevel.TriangleIndex(f, k)));
    }
    m.m_aPoints.resize(cLevel.VertexCount());
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
    {
        const Vector &p = cLevel.VertexPosition(v);
        m.m_aPoints[v] = {p.x, p.y, p.z};
    }
    return m;
}

/// The mesh's refiner, refined to level 1.
inline std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> OsdRefineOnce(const OsdMesh &m)
{
    using namespace OpenSubdiv;
    Far::TopologyDescriptor cDescriptor;
    cDescriptor.numVertices = int(m.m_aPoints.size());
    cDescriptor.numFaces = int(m.m_aSizes.size());
    cDescriptor.numVertsPerFace = m.m_aSizes.data();
    cDescriptor.vertIndicesPerFace = m.m_aCorners.data();
    Sdc::Options cOptions;
    cOptions.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    std::unique_ptr<Far::TopologyRefiner> pRefiner(Factory::Create(cDescriptor, Factory::Options(Sdc::SCHEME_CATMARK, cOptions)));
    pRefiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
    return pRefiner;
}

struct OsdFigures
{
    double m_fTotal = 0, m_fInterpolate = 0, m_fPeak = 0;
};

/// Seconds of the refinement to level 1 plus the interpolation of the positions, of the
/// interpolation alone, and the peak resident growth over both.
inline OsdFigures OsdRefineAndInterpolate(const OsdMesh &m)
{
    using namespace OpenSubdiv;
    OsdFigures cFigures;
    PeakGrowth cPeak;
    cPeak.Start();
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<Far::TopologyRefiner> pRefiner = OsdRefineOnce(m);
    std::vector<OsdPoint> aTarget(size_t(pRefiner->GetLevel(1).GetNumVertices()));
    const auto t1 = std::chrono::steady_clock::now();
    const OsdPoint *pSource = m.m_aPoints.data();
    OsdPoint *pTarget = aTarget.data();
    Far::PrimvarRefiner(*pRefiner).Interpolate(1, pSource, pTarget);
    cFigures.m_fInterpolate = SecondsSince(t1);
    cFigures.m_fTotal = SecondsSince(t0);
    cFigures.m_fPeak = cPeak.Growth();
    benchmark::DoNotOptimize(aTarget.data());
    return cFigures;
}

} // namespace kalvex::bench
