#pragma once
// A posing tool's brush class.

#include "BrushOperation.h"

namespace kalvex {

/// The brush class of the tool "Pose": the tool can be chosen, and a stroke with it changes
/// nothing.
/// Thread-safety: GUI thread only.
class BoneManipulator : public BrushOperation
{
    KALVEX_DECLARE_CLASS(BoneManipulator)

public:
    BoneManipulator();
    ~BoneManipulator() override;
};

} // namespace kalvex
