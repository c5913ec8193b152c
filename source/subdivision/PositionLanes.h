#pragma once
// Three coordinates in the lanes of one 16-byte register, the fourth lane zero: the rules'
// hot passes do their arithmetic on these instead of on `Vector`, one instruction per
// operation instead of two or three. Lane by lane the operations are the same IEEE single
// precision operations `Vector` performs, in the same order, so the results are bit for bit
// those of the `Vector` expressions they replace (no fused multiply-add: the build targets
// plain SSE2; the zero lane never holds a denormal that could slow the others).
// Thread-safety: values.

#include "Vector.h"

#include <cstdint>
#include <cstring>

namespace kalvex::detail {

using Lanes = float __attribute__((vector_size(16)));

/// The vector in the first three lanes.
inline Lanes ToLanes(const Vector &v)
{
    const Lanes r = {v.x, v.y, v.z, 0.0f};
    return r;
}

/// The vector at p, where 4 more bytes after it may be read (a position at the start of a
/// larger record): one 16-byte load, the fourth lane cleared.
inline Lanes ToLanesPadded(const void *p)
{
    using Bits = uint32_t __attribute__((vector_size(16)));
    Bits b;
    std::memcpy(&b, p, sizeof(b));
    const Bits cMask = {~0u, ~0u, ~0u, 0u};
    b &= cMask;
    Lanes r;
    std::memcpy(&r, &b, sizeof(r));
    return r;
}

/// The first three lanes written to v.
inline void StoreLanes(Vector &v, const Lanes &l)
{
    std::memcpy(static_cast<void *>(&v), &l, sizeof(Vector));
}

/// The vector in the first three lanes.
inline Vector ToVector(const Lanes &l)
{
    return Vector(l[0], l[1], l[2]);
}

/// Four floats at p as lanes, and back: a table of sums kept in lanes (four floats per entry).
inline Lanes LoadLanes(const float *p)
{
    Lanes r;
    std::memcpy(&r, p, sizeof(r));
    return r;
}
inline void StoreLanes(float *p, const Lanes &l)
{
    std::memcpy(p, &l, sizeof(l));
}

} // namespace kalvex::detail
