/*
 * Refines a mesh once with OpenSubdiv in the constructor and keeps the refiner and the positions
 * of both levels behind m_pData. The point queries ask level 0 which level 1 vertex came from a
 * given vertex, face or edge, then read its position; the manifold queries need level 0 alone.
 * Without KALVEX_HAVE_OPENSUBDIV a second set of definitions returns default values, so a caller
 * checks Available() before relying on a result.
 */
#include "OpenSubdivReference.h"

#ifdef KALVEX_HAVE_OPENSUBDIV
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

#include <stdexcept>

namespace kalvex::test {

#ifdef KALVEX_HAVE_OPENSUBDIV
using namespace OpenSubdiv;

namespace {
// PrimvarRefiner is a template that builds a new point by calling Clear() and then AddWithWeight()
// per contributing point, so these names and signatures must stay.
struct OsdPoint
{
    float x = 0, y = 0, z = 0;
    void Clear() { x = y = z = 0; }
    void AddWithWeight(const OsdPoint &p, float w)
    {
        x += p.x * w;
        y += p.y * w;
        z += p.z * w;
    }
};
} // namespace

struct OpenSubdivReference::Data
{
    std::unique_ptr<Far::TopologyRefiner> m_pRefiner;
    std::vector<OsdPoint> m_aPoints; // level 0, then level 1
    int m_iBase = 0;
    // Takes a level 1 vertex number and skips the level 0 points. For a cube, with 8 vertices
    // below, vertex 5 is m_aPoints[13].
    Vector At(int i) const
    {
        const OsdPoint &p = m_aPoints[size_t(m_iBase + i)];
        return Vector(p.x, p.y, p.z);
    }
};

OpenSubdivReference::OpenSubdivReference(const PlainMesh &cMesh) : m_pData(std::make_unique<Data>())
{
    // The descriptor keeps bare pointers into these arrays, so they must live unchanged until
    // Create has returned.
    std::vector<int> aSizes, aCorners;
    for (const auto &aFace : cMesh.m_aFaces)
    {
        aSizes.push_back(int(aFace.size()));
        for (uint32_t v : aFace)
            aCorners.push_back(int(v));
    }
    Far::TopologyDescriptor cDescriptor;
    cDescriptor.numVertices = int(cMesh.m_aPositions.size());
    cDescriptor.numFaces = int(aSizes.size());
    cDescriptor.numVertsPerFace = aSizes.data();
    cDescriptor.vertIndicesPerFace = aCorners.data();
    Sdc::Options cOptions;
    cOptions.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    m_pData->m_pRefiner.reset(Factory::Create(cDescriptor, Factory::Options(Sdc::SCHEME_CATMARK, cOptions)));
    if (!m_pData->m_pRefiner)
        throw std::runtime_error("OpenSubdiv refused the mesh");
    m_pData->m_pRefiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
    const int iBase = m_pData->m_pRefiner->GetLevel(0).GetNumVertices();
    // Sized for both levels before the pointers below are taken, since a later resize could move
    // the array. A cube needs 8 + 26 = 34 points.
    m_pData->m_aPoints.resize(size_t(iBase + m_pData->m_pRefiner->GetLevel(1).GetNumVertices()));
    for (int i = 0; i < iBase; ++i)
    {
        const Vector &p = cMesh.m_aPositions[size_t(i)];
        m_pData->m_aPoints[size_t(i)] = {p.x, p.y, p.z};
    }
    Far::PrimvarRefiner cPrimvar(*m_pData->m_pRefiner);
    OsdPoint *pSource = m_pData->m_aPoints.data();
    OsdPoint *pDestination = pSource + iBase;
    cPrimvar.Interpolate(1, pSource, pDestination);
    m_pData->m_iBase = iBase;
}

OpenSubdivReference::~OpenSubdivReference() = default;

bool OpenSubdivReference::Available() { return true; }

Vector OpenSubdivReference::VertexPoint(uint32_t v) const
{
    // Level 1 is numbered by OpenSubdiv, so the child is looked up, not computed from v.
    return m_pData->At(m_pData->m_pRefiner->GetLevel(0).GetVertexChildVertex(int(v)));
}

Vector OpenSubdivReference::FacePoint(uint32_t f) const
{
    return m_pData->At(m_pData->m_pRefiner->GetLevel(0).GetFaceChildVertex(int(f)));
}

// The two vertices must be joined by an edge, in either order.
Vector OpenSubdivReference::EdgePoint(uint32_t a, uint32_t b) const
{
    const Far::TopologyLevel &cLevel = m_pData->m_pRefiner->GetLevel(0);
    return m_pData->At(cLevel.GetEdgeChildVertex(cLevel.FindEdge(int(a), int(b))));
}

unsigned OpenSubdivReference::VertexCount() const
{
    return unsigned(m_pData->m_pRefiner->GetLevel(1).GetNumVertices());
}

bool OpenSubdivReference::IsVertexManifold(uint32_t v) const
{
    return !m_pData->m_pRefiner->GetLevel(0).IsVertexNonManifold(int(v));
}

bool OpenSubdivReference::IsEdgeManifold(uint32_t a, uint32_t b) const
{
    const Far::TopologyLevel &cLevel = m_pData->m_pRefiner->GetLevel(0);
    const int e = cLevel.FindEdge(int(a), int(b));
    // FindEdge gives a negative index when no edge joins the two, so that is tested before e is
    // used.
    return e >= 0 && !cLevel.IsEdgeNonManifold(e);
}

#else

// The destructor of unique_ptr needs a complete type, hence this empty one; m_pData stays null
// here.
struct OpenSubdivReference::Data
{
};

OpenSubdivReference::OpenSubdivReference(const PlainMesh &) {}
OpenSubdivReference::~OpenSubdivReference() = default;
bool OpenSubdivReference::Available() { return false; }
Vector OpenSubdivReference::VertexPoint(uint32_t) const { return Vector(); }
Vector OpenSubdivReference::FacePoint(uint32_t) const { return Vector(); }
Vector OpenSubdivReference::EdgePoint(uint32_t, uint32_t) const { return Vector(); }
unsigned OpenSubdivReference::VertexCount() const { return 0; }
bool OpenSubdivReference::IsVertexManifold(uint32_t) const { return false; }
bool OpenSubdivReference::IsEdgeManifold(uint32_t, uint32_t) const { return false; }

#endif

} // namespace kalvex::test
