#pragma once
// The process-wide render counters behind `kalvex::Statistics`: the mesh renderer adds the
// polygons it draws, the 3D view counts its frames and derives each frame's polygons from
// the total, and the main window logs the total at exit. Zero at load, never reset.
// Thread-safety: GUI thread only.

#include <cstdint>

namespace kalvex::detail {

struct RenderCounters
{
    uint64_t m_iRenderedPolygons = 0;
    uint64_t m_iFrames = 0;
};

extern constinit RenderCounters s_cRenderCounters;

} // namespace kalvex::detail
