#pragma once
// A posing tool's brush class.

#include "marquee/MarqueeBrush.h"

namespace kalvex {

/// The brush class of the tool "Weights": the tool can be chosen, and a stroke with it changes
/// nothing.
/// Thread-safety: GUI thread only.
class WeightPainter : public MarqueeBrush
{
    KALVEX_DECLARE_CLASS(WeightPainter)

public:
    WeightPainter();
    ~WeightPainter() override;
};

} // namespace kalvex
