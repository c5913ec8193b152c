#pragma once
// A posing tool's brush class.

#include "BrushOperation.h"

namespace kalvex {

/// The brush class of the tool "Move Pivot": the tool can be chosen, and a stroke with it changes
/// nothing.
/// Thread-safety: GUI thread only.
class PivotManipulator : public BrushOperation
{
    KALVEX_DECLARE_CLASS(PivotManipulator)

public:
    PivotManipulator();
    ~PivotManipulator() override;
};

} // namespace kalvex
