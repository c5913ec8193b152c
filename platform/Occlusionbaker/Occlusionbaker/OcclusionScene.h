#pragma once
// The source meshes' triangles in one ray-tracing scene, for the occlusion component's
// "anything on this segment?" queries.

#include "Vector.h"

#include <memory>
#include <vector>

namespace kalvex {

class Mesh;
class Transformation;

/// The triangles of every source in world space, in one Embree scene: a quad c0 c1 c2 c3 as
/// c0-c1-c3 and c2-c3-c1, the split the pickers test, its front the side the corners turn
/// counter-clockwise about.
/// The sources are copied when the object is made; the scene is built then or, with
/// `Build::Later`, by `Commit` on any one thread, while the thread that made it goes on.
/// Thread-safety: `Occluded` may run on any number of threads at once once the scene is built;
/// `Holds` may run beside `Commit`.
class OcclusionScene
{
public:
    struct Source
    {
        const Mesh *m_pMesh = nullptr;
        const Transformation *m_pPlacement = nullptr; ///< none: the mesh's space is the world
    };

    enum class Build
    {
        Now,
        Later
    };

    /// Copies the sources' faces and, with `Build::Now`, builds the scene over them on up to
    /// iThreads threads (0: as many as the machine has); with bBothSides false a face hides
    /// only what lies beyond its front. Throws an `Error` when the ray tracer cannot be started
    /// or its memory runs out.
    OcclusionScene(const std::vector<Source> &aSources, bool bBothSides, unsigned iThreads, Build eBuild = Build::Now);
    ~OcclusionScene();
    OcclusionScene(const OcclusionScene &) = delete;
    OcclusionScene &operator=(const OcclusionScene &) = delete;

    /// Builds the scene of a `Build::Later` object, once; throws as the constructor does.
    void Commit();
    /// Whether the scene was made from these sources, in this order and with this side rule,
    /// and every position and corner it copied is still, bit for bit, what they hold now.
    bool Holds(const std::vector<Source> &aSources, bool bBothSides) const;
    /// Whether a face lies on the segment cFrom–cTo, ends included.
    bool Occluded(const Vector &cFrom, const Vector &cTo) const;
    /// The triangles in the scene.
    size_t TriangleCount() const { return m_iTriangles; }

private:
    struct Device;
    /// What one source's geometry copied: the scene's own buffers.
    struct Copy
    {
        const Mesh *m_pMesh;
        bool m_bQuads;
        size_t m_iVertices;
        size_t m_iFaces;
        const float *m_pPositions;
        const unsigned *m_pCorners;
    };
    std::unique_ptr<Device> m_pDevice;
    bool m_bBothSides;
    std::vector<Source> m_aSources;
    std::vector<Copy> m_aCopies; ///< the sources with faces, in order
    size_t m_iTriangles = 0;
};

} // namespace kalvex
