/*
 * Answers whether a straight segment between two world-space points meets the source meshes, using
 * an Embree scene of triangles copied from them. The constructor fills the buffers and either
 * builds the scene at once or leaves that to Commit, which must have finished before Occluded is
 * called. Pointers into the same buffers stay in m_aCopies, so that Holds can compare them with
 * the meshes as they are now and tell whether an earlier copy still serves.
 */
#include "Occlusionbaker/OcclusionScene.h"

#include "Error.h"
#include "Mesh.h"
#include "Transformation.h"

#include <embree3/rtcore.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <cstring>
#include <thread>

namespace kalvex {

namespace {

// Never returns, so a caller must first release any handle that no destructor looks after. Out of
// memory is reported as the application's allocation error, other codes as an Error thrown by
// pointer.
[[noreturn]] void ThrowSceneError(RTCError eError, uint32_t iLine)
{
    if (eError == RTC_ERROR_OUT_OF_MEMORY)
        Error::ThrowBadAlloc();
    Error *pError = new Error(QString(), Error::ecGeneral, "OcclusionScene::OcclusionScene",
                              "platform/Occlusionbaker/OcclusionScene", iLine);
    pError->Format(QStringLiteral("The occlusion rays' scene could not be built (ray tracer error %1)").arg(int(eError)));
    throw pError;
}

/// Rejects the hits that meet a triangle from behind: there the ray runs along the geometry
/// normal, which points out of the triangle's front.
void KeepFrontHits(const RTCFilterFunctionNArguments *pArguments)
{
    for (unsigned i = 0; i < pArguments->N; ++i)
    {
        // Entries already at 0 are inactive, and their ray and hit data must not be read.
        if (pArguments->valid[i] == 0)
            continue;
        const float fAlong = RTCRayN_dir_x(pArguments->ray, pArguments->N, i) * RTCHitN_Ng_x(pArguments->hit, pArguments->N, i) +
                             RTCRayN_dir_y(pArguments->ray, pArguments->N, i) * RTCHitN_Ng_y(pArguments->hit, pArguments->N, i) +
                             RTCRayN_dir_z(pArguments->ray, pArguments->N, i) * RTCHitN_Ng_z(pArguments->hit, pArguments->N, i);
        // A ray going down (0, 0, -1) onto a normal (0, 0, 1) gives -1 and keeps its hit; from
        // below it gives +1, and the 0 written here makes Embree drop the hit and search on. The
        // negated test also drops zero and NaN.
        if (!(fAlong < 0.0f))
            pArguments->valid[i] = 0;
    }
}

/// Vertex v of the source in world space.
Vector WorldCorner(const OcclusionScene::Source &s, size_t v)
{
    const Vector &cLocal = s.m_pMesh->VertexPosition(unsigned(v));
    return s.m_pPlacement ? s.m_pPlacement->TransformToWorld(cLocal, 1.0f) : cLocal;
}

/// The corners of face f as the scene's triangles: a quad c0 c1 c2 c3 as c0-c1-c3 and c2-c3-c1.
void FaceTriangles(const Mesh &cMesh, bool bQuads, size_t f, unsigned *pOut)
{
    const unsigned i = unsigned(f);
    if (!bQuads)
    {
        for (unsigned k = 0; k < 3; ++k)
            pOut[k] = cMesh.TriangleIndex(i, k);
        return;
    }
    const unsigned c0 = cMesh.QuadIndex(i, 0), c1 = cMesh.QuadIndex(i, 1), c2 = cMesh.QuadIndex(i, 2), c3 = cMesh.QuadIndex(i, 3);
    // Both triangles share the diagonal c1-c3 and run round the quad in the same sense, so
    // KeepFrontHits sees one front for both. Corners 8 9 10 11 become 8 9 11 and 10 11 9. A quad
    // fills six entries of pOut, a triangle three.
    pOut[0] = c0, pOut[1] = c1, pOut[2] = c3, pOut[3] = c2, pOut[4] = c3, pOut[5] = c1;
}

} // namespace

// Owns the Embree handles. Either may still be null when the constructor throws partway, hence the
// tests; the scene goes before the device it was made from.
struct OcclusionScene::Device
{
    RTCDevice m_pDevice = nullptr;
    RTCScene m_pScene = nullptr;

    ~Device()
    {
        if (m_pScene)
            rtcReleaseScene(m_pScene);
        if (m_pDevice)
            rtcReleaseDevice(m_pDevice);
    }
};

OcclusionScene::OcclusionScene(const std::vector<Source> &aSources, bool bBothSides, unsigned iThreads, Build eBuild)
    : m_pDevice(std::make_unique<Device>()), m_bBothSides(bBothSides)
{
    // hardware_concurrency may answer 0 when the count is unknown, so at least one thread is asked
    // for.
    if (iThreads == 0)
        iThreads = std::max(1u, std::thread::hardware_concurrency());
    const QByteArray sConfig = QByteArrayLiteral("threads=") + QByteArray::number(iThreads);
    m_pDevice->m_pDevice = rtcNewDevice(sConfig.constData());
    // With no device to ask, Embree reports the failed creation through a null device.
    if (!m_pDevice->m_pDevice)
        ThrowSceneError(rtcGetDeviceError(nullptr), __LINE__);
    RTCDevice pDevice = m_pDevice->m_pDevice;
    m_pDevice->m_pScene = rtcNewScene(pDevice);
    if (!m_pDevice->m_pScene)
        ThrowSceneError(rtcGetDeviceError(pDevice), __LINE__);

    // The full list is kept, including the sources skipped below, because Holds compares it entry
    // by entry; m_aCopies receives only meshes with faces and vertices.
    m_aSources = aSources;
    for (const Source &s : aSources)
    {
        const Mesh *pMesh = s.m_pMesh;
        if (!pMesh || pMesh->FaceCount() == 0 || pMesh->VertexCount() == 0)
            continue;
        const bool bQuads = pMesh->Type() == Topology::typeQuad;
        const size_t iFaces = pMesh->FaceCount(), iVertices = pMesh->VertexCount();
        // 100 quads make 200 triangles, or 600 corner indices.
        const size_t iTriangles = bQuads ? 2 * iFaces : iFaces;
        RTCGeometry pGeometry = rtcNewGeometry(pDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto *pPositions = static_cast<float *>(
            rtcSetNewGeometryBuffer(pGeometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), iVertices));
        auto *pCorners = static_cast<unsigned *>(
            rtcSetNewGeometryBuffer(pGeometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), iTriangles));
        if (!pPositions || !pCorners)
        {
            // Not attached to the scene yet, so the geometry would outlive the throw if it were
            // not released here.
            rtcReleaseGeometry(pGeometry);
            ThrowSceneError(rtcGetDeviceError(pDevice), __LINE__);
        }
#pragma omp parallel for schedule(static) if (iVertices > 65536)
        // Each pass writes only its own three floats, so the threads need no lock; small meshes
        // stay on one thread.
        for (size_t v = 0; v < iVertices; ++v)
        {
            const Vector c = WorldCorner(s, v);
            pPositions[3 * v] = c.x, pPositions[3 * v + 1] = c.y, pPositions[3 * v + 2] = c.z;
        }
        const size_t iStep = bQuads ? 6 : 3;
#pragma omp parallel for schedule(static) if (iFaces > 65536)
        for (size_t f = 0; f < iFaces; ++f)
            FaceTriangles(*pMesh, bQuads, f, pCorners + iStep * f);
        if (!bBothSides)
            rtcSetGeometryOccludedFilterFunction(pGeometry, KeepFrontHits);
        rtcCommitGeometry(pGeometry);
        rtcAttachGeometry(m_pDevice->m_pScene, pGeometry);
        // The scene holds its own reference after the attach. The buffers therefore live as long
        // as the scene, which keeps the pointers stored in m_aCopies valid.
        rtcReleaseGeometry(pGeometry);
        m_aCopies.push_back({pMesh, bQuads, iVertices, iFaces, pPositions, pCorners});
        m_iTriangles += iTriangles;
    }
    if (eBuild == Build::Now)
        Commit();
}

void OcclusionScene::Commit()
{
    // The commit returns no status, so failure is read from the device afterwards.
    rtcCommitScene(m_pDevice->m_pScene);
    if (const RTCError eError = rtcGetDeviceError(m_pDevice->m_pDevice); eError != RTC_ERROR_NONE)
        ThrowSceneError(eError, __LINE__);
}

bool OcclusionScene::Holds(const std::vector<Source> &aSources, bool bBothSides) const
{
    if (bBothSides != m_bBothSides || aSources.size() != m_aSources.size())
        return false;
    // Counts copies apart from sources, as empty meshes have none: with sources A, empty, B, the
    // mesh B is source 2 but copy 1.
    size_t iCopy = 0;
    for (size_t i = 0; i < aSources.size(); ++i)
    {
        const Source &s = aSources[i];
        if (s.m_pMesh != m_aSources[i].m_pMesh || s.m_pPlacement != m_aSources[i].m_pPlacement)
            return false;
        const Mesh *pMesh = s.m_pMesh;
        // Must stay the same test as in the constructor, or sources and copies fall out of step.
        if (!pMesh || pMesh->FaceCount() == 0 || pMesh->VertexCount() == 0)
            continue;
        // A mesh that was empty when the copy was made and has faces now can run past the last
        // copy.
        if (iCopy == m_aCopies.size())
            return false;
        const Copy &c = m_aCopies[iCopy++];
        const bool bQuads = pMesh->Type() == Topology::typeQuad;
        if (c.m_pMesh != pMesh || c.m_bQuads != bQuads || c.m_iVertices != pMesh->VertexCount() ||
            c.m_iFaces != pMesh->FaceCount())
            return false;
        // Bit for bit: the copy is what a build from the sources now would take.
        bool bSame = true;
        const auto iVertices = int64_t(c.m_iVertices), iFaces = int64_t(c.m_iFaces);
#pragma omp parallel for schedule(static) reduction(&& : bSame) if (iVertices > 65536)
        for (int64_t v = 0; v < iVertices; ++v)
        {
            const Vector p = WorldCorner(s, size_t(v));
            // Stricter than comparing floats: 0 and -0 differ, while a NaN equals the same NaN. It
            // relies on Vector beginning with x, y and z as consecutive floats.
            bSame = bSame && std::memcmp(&p, c.m_pPositions + 3 * v, 3 * sizeof(float)) == 0;
        }
        const size_t iStep = bQuads ? 6 : 3;
#pragma omp parallel for schedule(static) reduction(&& : bSame) if (iFaces > 65536)
        for (int64_t f = 0; f < iFaces; ++f)
        {
            unsigned aCorners[6];
            FaceTriangles(*pMesh, bQuads, size_t(f), aCorners);
            bSame = bSame && std::equal(aCorners, aCorners + iStep, c.m_pCorners + iStep * size_t(f));
        }
        if (!bSame)
            return false;
    }
    // A copy left over means that a source has become empty since.
    return iCopy == m_aCopies.size();
}

// Defined here, where Device is a complete type, as deleting it through its unique_ptr requires.
OcclusionScene::~OcclusionScene() = default;

bool OcclusionScene::Occluded(const Vector &cFrom, const Vector &cTo) const
{
    RTCIntersectContext cContext;
    rtcInitIntersectContext(&cContext);
    // The segment as the ray from cFrom along cTo − cFrom over parameters 0 to 1.
    RTCRay r;
    r.org_x = cFrom.x, r.org_y = cFrom.y, r.org_z = cFrom.z;
    // Left unnormalized so that the parameter 1 falls on cTo: from z = 0 to z = 10, a triangle at
    // z = 4 is met at 0.4, and one at z = 12 would lie at 1.2, out of range.
    r.dir_x = cTo.x - cFrom.x, r.dir_y = cTo.y - cFrom.y, r.dir_z = cTo.z - cFrom.z;
    // Nothing is skipped near the start, so a caller that starts on a surface must move cFrom off
    // it first, as AOBakerComponent does with its offset.
    r.tnear = 0.0f;
    r.tfar = 1.0f;
    r.time = 0.0f;
    r.mask = 0xFFFFFFFFu;
    r.id = 0;
    r.flags = 0;
    rtcOccluded1(m_pDevice->m_pScene, &cContext, &r);
    // Embree marks an occluded ray by setting its far end to −∞.
    return r.tfar < 0.0f;
}

} // namespace kalvex
