#pragma once
/// \file Statistics.h
/// The render counters of the process, reached through `Kernel::Statistics`.

#include <cstdint>

namespace kalvex {

/// A view of the process-wide render counters: polygons the mesh renderer drew and frames
/// the 3D view drew. It holds no data of its own, so assigning one copies nothing.
/// Thread-safety: GUI thread only; the counters are plain integers.
class Statistics
{
public:
    Statistics() = default;
    Statistics(const Statistics &) = default;
    /// Copies nothing: every object reads the same counters.
    Statistics &operator=(const Statistics &);

    /// Adds to the total of rendered polygons.
    void AddRenderedPolygonCount(unsigned iCount);
    /// The number of drawn frames, as its low 32 bits read as a signed number.
    int FrameCount() const;
};

} // namespace kalvex
