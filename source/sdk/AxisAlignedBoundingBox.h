#pragma once
/// \file AxisAlignedBoundingBox.h
/// The bounding volume of meshes, geometries, layers, octree cells and selections.

#include "Vector.h"

#include <type_traits>

namespace kalvex {

class Matrix;
class Stream;

/// The minimum corner low and the maximum corner high. The box is empty while low.x > high.x
/// (only x decides); the canonical empty box has low (0, 0, 0) and high (−1, −1, −1). A box
/// holding one point has low = high. Corner i (0 to 7) takes x from high when bit 0 of i is
/// set, y when bit 1 is set and z when bit 2 is set, from low otherwise. Only `Extend` and
/// `IsEmpty` recognise emptiness: every other operation works on the stored coordinates.
/// The fields may be set directly.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class AxisAlignedBoundingBox
{
public:
    Vector low;
    Vector high;

    /// The canonical empty box.
    AxisAlignedBoundingBox() : low(0.0f, 0.0f, 0.0f), high(-1.0f, -1.0f, -1.0f) {}
    /// The given corners, unchecked.
    AxisAlignedBoundingBox(const Vector &cLow, const Vector &cHigh) : low(cLow), high(cHigh) {}
    /// The cube of half-size fRadius about the centre.
    AxisAlignedBoundingBox(const Vector &cCenter, float fRadius)
        : low(cCenter.x - fRadius, cCenter.y - fRadius, cCenter.z - fRadius),
          high(cCenter.x + fRadius, cCenter.y + fRadius, cCenter.z + fRadius)
    {
    }
    AxisAlignedBoundingBox(const AxisAlignedBoundingBox &) = default;
    AxisAlignedBoundingBox &operator=(const AxisAlignedBoundingBox &) = default;

    /// Makes this the canonical empty box.
    void Reset() { *this = AxisAlignedBoundingBox(); }

    bool operator==(const AxisAlignedBoundingBox &cB) const { return low == cB.low && high == cB.high; }
    bool operator!=(const AxisAlignedBoundingBox &cB) const { return !(*this == cB); }

    bool IsEmpty() const { return low.x > high.x; }
    /// Extents; negative for an empty box.
    float XSize() const { return high.x - low.x; }
    float YSize() const { return high.y - low.y; }
    float ZSize() const { return high.z - low.z; }
    /// The largest extent (−1 for the canonical empty box).
    float Size() const;
    /// The product of the extents, without an emptiness test (−1 for the canonical empty box).
    float Volume() const { return XSize() * YSize() * ZSize(); }
    Vector Center() const { return (low + high) * 0.5f; }
    /// Corner i, numbered by the bits of i as described above.
    Vector operator[](int i) const
    {
        return Vector((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
    }

    /// Grows the box to hold p; an empty box becomes the single point p.
    void Extend(const Vector &cP);
    /// Grows the box to hold b; an empty b changes nothing.
    void Extend(const AxisAlignedBoundingBox &cB);
    /// `Extend` with each of b's eight corners in corner order, b not tested for emptiness.
    AxisAlignedBoundingBox &operator+=(const AxisAlignedBoundingBox &cB);
    /// All six coordinates times fF.
    AxisAlignedBoundingBox operator*(float fF) const { return AxisAlignedBoundingBox(low * fF, high * fF); }

    /// This lies within b, boundaries included.
    bool IsPartOf(const AxisAlignedBoundingBox &cB) const;
    /// low ≤ p ≤ high on every axis, boundaries included.
    bool IsContaining(const Vector &cP) const;
    /// Both corners of b are contained.
    bool IsContaining(const AxisAlignedBoundingBox &cB) const { return IsContaining(cB.low) && IsContaining(cB.high); }
    /// Overlap with positive depth on all three axes: boxes that only share a face, an edge
    /// or a corner do not touch.
    bool IsTouching(const AxisAlignedBoundingBox &cB) const;
    /// Whether the segment p0–p1 meets the box. outT receives the fraction along the segment
    /// of the first face crossing: 0 when p0 is inside, 1 when there is none.
    bool IsTouching(const Vector &cP0, const Vector &cP1, float &outT) const;

    /// The bounds of the eight corners transformed as points by m (row vectors, w = 1).
    void Transform(const Matrix &cM);

    /// Writes or reads low and high (24 bytes); files older than 218 hold a flag byte first,
    /// and there an all-zero box reads as the canonical empty box.
    void Serialize(Stream &cStream);
};

static_assert(std::is_trivially_copyable_v<AxisAlignedBoundingBox> && sizeof(AxisAlignedBoundingBox) == 6 * sizeof(float),
              "AxisAlignedBoundingBox is stored and copied as six raw floats");

} // namespace kalvex
