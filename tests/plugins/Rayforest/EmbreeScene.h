#pragma once
// One mesh as an Embree triangle scene (quads as the two triangles c0-c1-c3 and c2-c3-c1, the
// picker's own split), for the picker's second oracle and its benchmark.

#include "plugins/Rayforest/PickMeshes.h"

#include <embree3/rtcore.h>

#include <cmath>
#include <stdexcept>

namespace kalvex::test {

class EmbreeScene
{
public:
    struct Hit
    {
        bool m_bHit = false;
        unsigned m_iTriangle = 0;
        float m_fT = 0.0f; ///< fraction of the segment
    };

    /// sConfig is Embree's device configuration ("threads=1" for a single-thread build).
    EmbreeScene(const PickFaceList &cList, const char *pConfig = nullptr)
    {
        m_pDevice = rtcNewDevice(pConfig);
        if (!m_pDevice)
            throw std::runtime_error("no Embree device");
        m_pScene = rtcNewScene(m_pDevice);
        RTCGeometry pGeometry = rtcNewGeometry(m_pDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto *pVertices = static_cast<float *>(rtcSetNewGeometryBuffer(pGeometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                                       3 * sizeof(float), cList.m_aPositions.size()));
        for (size_t v = 0; v < cList.m_aPositions.size(); ++v)
            for (int a = 0; a < 3; ++a)
                pVertices[3 * v + a] = cList.m_aPositions[v][a];
        const size_t iTriangles = cList.m_bQuads ? 2 * size_t(cList.FaceCount()) : size_t(cList.FaceCount());
        auto *pIndices = static_cast<unsigned *>(rtcSetNewGeometryBuffer(pGeometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                         3 * sizeof(unsigned), iTriangles));
        if (cList.m_bQuads)
            for (size_t f = 0; f < cList.FaceCount(); ++f)
            {
                const uint32_t *c = &cList.m_aCorners[4 * f];
                const unsigned aTriangles[6] = {c[0], c[1], c[3], c[2], c[3], c[1]};
                std::copy(aTriangles, aTriangles + 6, pIndices + 6 * f);
            }
        else
            std::copy(cList.m_aCorners.begin(), cList.m_aCorners.end(), pIndices);
        rtcCommitGeometry(pGeometry);
        rtcAttachGeometry(m_pScene, pGeometry);
        rtcReleaseGeometry(pGeometry);
    }
    ~EmbreeScene()
    {
        rtcReleaseScene(m_pScene);
        rtcReleaseDevice(m_pDevice);
    }
    EmbreeScene(const EmbreeScene &) = delete;
    EmbreeScene &operator=(const EmbreeScene &) = delete;

    /// Builds the acceleration structure.
    void Commit() { rtcCommitScene(m_pScene); }

    /// The nearest hit along the segment from either side: tnear 0, tfar its length, the
    /// direction normalised.
    Hit Intersect(const Vector &cFrom, const Vector &cTo) const
    {
        RTCIntersectContext cContext;
        rtcInitIntersectContext(&cContext);
        RTCRayHit r;
        r.ray = Ray(cFrom, cTo);
        r.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        r.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
        const float fLength = r.ray.tfar;
        rtcIntersect1(m_pScene, &cContext, &r);
        Hit cHit;
        cHit.m_bHit = r.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        cHit.m_iTriangle = r.hit.primID;
        cHit.m_fT = r.ray.tfar / fLength;
        return cHit;
    }

    /// Whether anything lies on the segment, from either side (the same ray as `Intersect`).
    bool Occluded(const Vector &cFrom, const Vector &cTo) const
    {
        RTCIntersectContext cContext;
        rtcInitIntersectContext(&cContext);
        RTCRay r = Ray(cFrom, cTo);
        rtcOccluded1(m_pScene, &cContext, &r);
        return r.tfar < 0.0f;
    }

private:
    /// The segment as a ray: tnear 0, tfar its length, the direction normalised.
    static RTCRay Ray(const Vector &cFrom, const Vector &cTo)
    {
        const Vector d = cTo - cFrom;
        const float fLength = d.Length();
        const Vector cDirection = d * (1.0f / fLength);
        RTCRay r;
        r.org_x = cFrom.x;
        r.org_y = cFrom.y;
        r.org_z = cFrom.z;
        r.dir_x = cDirection.x;
        r.dir_y = cDirection.y;
        r.dir_z = cDirection.z;
        r.tnear = 0.0f;
        r.tfar = fLength;
        r.time = 0.0f;
        r.mask = 0xFFFFFFFFu;
        r.id = 0;
        r.flags = 0;
        return r;
    }

    RTCDevice m_pDevice;
    RTCScene m_pScene;
};

} // namespace kalvex::test
