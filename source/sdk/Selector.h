#pragma once
/// \file Selector.h
/// The spatial selection test that spatial structures ask about their boxes.

#include "Node.h"

namespace kalvex {

class AxisAlignedBoundingBox;

/// Tells whether a bounding box meets a selection shape; traversals skip the contents of
/// untouched boxes. Derived classes supply IsTouchedBy.
class Selector : public virtual Node
{
    KALVEX_DECLARE_CLASS(Selector)

public:
    enum EState
    {
        eUntouched = 1, ///< the box lies outside the shape
        eTouched = 2    ///< the box meets the shape
    };

    Selector();
    ~Selector() override;

    virtual EState IsTouchedBy(const AxisAlignedBoundingBox &cBox) const;
};

} // namespace kalvex
