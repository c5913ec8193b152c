/*
 * Updates and reads process-wide render counters, so these figures do not depend on the Statistics
 * object used.
 */
#include "Statistics.h"

#include "render/RenderCounters.h"

namespace kalvex {

namespace detail {
constinit RenderCounters s_cRenderCounters;
} // namespace detail

Statistics &Statistics::operator=(const Statistics &)
{
    // Assignment deliberately copies nothing.
    return *this;
}

void Statistics::AddRenderedPolygonCount(unsigned iCount)
{
    detail::s_cRenderCounters.m_iRenderedPolygons += iCount;
}

int Statistics::FrameCount() const
{
    // Keeps the low 32 bits: 2147483648 reads as -2147483648.
    return int(int32_t(uint32_t(detail::s_cRenderCounters.m_iFrames)));
}

} // namespace kalvex
