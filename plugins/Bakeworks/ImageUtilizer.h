#pragma once
// The utilizer that writes a component's values into image files, one per UV tile.

#include "Utilizer.h"

namespace kalvex {

/// Thread-safety: as `Utilizer`.
class ImageUtilizer : public Utilizer
{
    KALVEX_DECLARE_CLASS(ImageUtilizer)

public:
    /// A new `ImageLayout`, which the caller owns.
    kalvex::Layout *CreateLayout() override;
};

} // namespace kalvex
