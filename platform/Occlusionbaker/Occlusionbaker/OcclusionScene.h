#pragma once
// The source meshes' triangles in one ray-tracing scene, for the occlusion component's
// "anything on this segment?" queries.

#include "Vector.h"

#include <memory>
#include <vector>

namespace kalvex {

class Mesh;
class Transformation;

/// The triangles of every source in world space, in one Embree scene built when the object is
/// made: a quad c0 c1 c2 c3 as c0-c1-c3 and c2-c3-c1, the split the pickers test, its front the
/// side the corners turn counter-clockwise about.
/// Thread-safety: `Occluded` may run on any number of threads at once.
class OcclusionScene
{
public:
    struct Source
    {
        const Mesh *m_pMesh = nullptr;
        const Transformation *m_pPlacement = nullptr; ///< none: the mesh's space is the world
    };

    /// Builds the scene over the sources' faces on up to iThreads threads (0: as many as the
    /// machine has); with bBothSides false a face hides only what lies beyond its front. Throws
    /// an `Error` when the ray tracer cannot be started or its memory runs out.
    OcclusionScene(const std::vector<Source> &aSources, bool bBothSides, unsigned iThreads);
    ~OcclusionScene();
    OcclusionScene(const OcclusionScene &) = delete;
    OcclusionScene &operator=(const OcclusionScene &) = delete;

    /// Whether a face lies on the segment cFrom–cTo, ends included.
    bool Occluded(const Vector &cFrom, const Vector &cTo) const;
    /// The triangles in the scene.
    size_t TriangleCount() const { return m_iTriangles; }

private:
    struct Device;
    std::unique_ptr<Device> m_pDevice;
    size_t m_iTriangles = 0;
};

} // namespace kalvex
