#pragma once
// The base of the per-vertex samplers of a detail transfer, and the sub-face arithmetic they share.

#include "Vector.h"

#include <cstdint>

namespace kalvex {

class AttributeTransfer;
class SurfacePoint;

/// Turns a located source point into a value on one target vertex. A transfer makes its
/// samplers, prepares them, samples from its parallel vertex loop and finishes them.
///
/// A sample is kept per target vertex (each loop iteration writes only its own vertex's slot)
/// and `Finish` commits what was kept in vertex order, so that results do not depend on the
/// number of threads and a failed run leaves the target as it was.
/// Thread-safety: `Preprocess` and `Finish` on the GUI thread; `Sample` on any number of
/// threads at once, for different target vertices.
class AttributeSampler
{
public:
    explicit AttributeSampler(AttributeTransfer &cTransfer) : m_cTransfer(cTransfer) {}
    AttributeSampler(const AttributeSampler &) = delete;
    AttributeSampler &operator=(const AttributeSampler &) = delete;
    virtual ~AttributeSampler() = default;

    virtual void Sample(const SurfacePoint &cPoint, unsigned iVertex);
    virtual void Preprocess();
    virtual void Finish();

    /// Where face coordinates (u, v) of a quad fall among the 4ⁿ faces n subdivision steps
    /// make of it: the sub-face's offset k (F × 4ⁿ + k) and the coordinates inside it. A
    /// coordinate on a cell border belongs to the lower cell, where it is 1.
    struct SubFace
    {
        uint32_t m_iFace;
        float m_fU, m_fV;
    };
    static SubFace FaceCoordinatesToSubFace(float fU, float fV, unsigned n);
    /// The face n levels coarser that holds sub-face iFace, and the coordinates in it.
    static SubFace SubFaceToParentFace(uint32_t iFace, float fU, float fV, unsigned n);
    /// The quad's corner values c0 … c3 interpolated at (u, v).
    template <class T>
    static T Bilinear(const T &c0, const T &c1, const T &c2, const T &c3, float fU, float fV)
    {
        const T x = c0 + (c1 - c0) * fU;
        const T y = c3 + (c2 - c3) * fU;
        return x + (y - x) * fV;
    }

protected:
    AttributeTransfer &m_cTransfer;
};

} // namespace kalvex
