#pragma once
/// \file LineSelector.h
/// The selector of a line segment.

#include "OctreeSelector.h"
#include "Vector.h"

namespace kalvex::Octree {

/// Touches the boxes that the segment from start to end meets, a box holding the start
/// included; a box the segment ends short of is untouched. Both points are zero after
/// default construction.
/// Thread-safety: a value; GUI thread.
class LineSelector : public Selector
{
    KALVEX_DECLARE_CLASS(LineSelector)

public:
    LineSelector();
    LineSelector(const Vector &cStart, const Vector &cEnd);
    ~LineSelector() override;

    EState IsTouchedBy(const AxisAlignedBoundingBox &cBox) const override;
    virtual void SetSegment(const Vector &cStart, const Vector &cEnd);

    Vector m_cStart;
    Vector m_cEnd;
};

} // namespace kalvex::Octree
