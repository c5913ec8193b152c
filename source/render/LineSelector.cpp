/*
 * Tests octree boxes against a stored line segment, whose ends come from the constructor or a
 * later SetSegment.
 */
#include "LineSelector.h"

#include "AxisAlignedBoundingBox.h"

namespace kalvex::Octree {

LineSelector::LineSelector()
{
}

LineSelector::LineSelector(const Vector &cStart, const Vector &cEnd) : m_cStart(cStart), m_cEnd(cEnd)
{
}

LineSelector::~LineSelector() = default;

LineSelector::EState LineSelector::IsTouchedBy(const AxisAlignedBoundingBox &cBox) const
{
    // Only the yes-or-no answer is used; the entry value is dropped.
    float fEntry = 0.0f;
    return cBox.IsTouching(m_cStart, m_cEnd, fEntry) ? eTouched : eUntouched;
}

void LineSelector::SetSegment(const Vector &cStart, const Vector &cEnd)
{
    m_cStart = cStart;
    m_cEnd = cEnd;
}

} // namespace kalvex::Octree
