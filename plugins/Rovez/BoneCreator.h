#pragma once
// A posing tool's brush class.

#include "BrushOperation.h"

namespace kalvex {

/// The brush class of the tool "Create Joint": the tool can be chosen, and a stroke with it changes
/// nothing.
/// Thread-safety: GUI thread only.
class BoneCreator : public BrushOperation
{
    KALVEX_DECLARE_CLASS(BoneCreator)

public:
    BoneCreator();
    ~BoneCreator() override;
};

} // namespace kalvex
