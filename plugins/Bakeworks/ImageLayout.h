#pragma once
// The layout that visits the texel centres of the targets' UV tiles.

#include "Layout.h"

namespace kalvex {

/// Thread-safety: GUI thread only.
class ImageLayout : public Layout
{
    KALVEX_DECLARE_CLASS(ImageLayout)
};

} // namespace kalvex
