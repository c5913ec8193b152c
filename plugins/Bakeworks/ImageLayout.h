#pragma once
// The layout that visits the texel centres of the targets' UV tiles.

#include "Layout.h"

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"

namespace kalvex {

/// "width" and "height" are the map size in texels (2048 when no template sets them);
/// "resolution" names one of the square sizes 256 … 8192 by its item index.
/// Thread-safety: GUI thread only.
class ImageLayout : public Layout
{
    KALVEX_DECLARE_CLASS(ImageLayout)

public:
    AttributeEnumeration m_iResolution{this, QStringLiteral("resolution")};
    AttributeInstance<int> m_iWidth{this, QStringLiteral("width"), 2048};
    AttributeInstance<int> m_iHeight{this, QStringLiteral("height"), 2048};
};

} // namespace kalvex
