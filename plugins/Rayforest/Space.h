#pragma once
// The abstract search space over the elements of one mesh.

#include "Vector.h"

#include <cstdint>

namespace kalvex::rayforest {

/// A set of elements with a bounding structure that answers two questions about points.
/// Thread-safety: both questions are read-only and may be asked from several threads at once.
class Space
{
public:
    Space() = default;
    Space(const Space &) = delete;
    Space &operator=(const Space &) = delete;
    virtual ~Space() = default;

    /// True when the point lies farther than fDistance from everything the space holds.
    virtual bool IsOutside(const Vector &cPoint, float fDistance) const = 0; // slot 0
    /// The radius of the sphere around everything the space holds.
    virtual float Radius() const = 0;                                         // slot 1

    uint32_t ElementCount() const { return m_iElementCount; }

protected:
    uint32_t m_iElementCount = 0;
};

} // namespace kalvex::rayforest
