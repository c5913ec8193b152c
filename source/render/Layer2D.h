#pragma once
// The layer half of a screen layer.

#include "mesh/XLayer.h"

#include <QtGui/QImage>

namespace kalvex {

/// A framework layer with a picture member (null as built; nothing fills it). It has no
/// class of its own: it reports the "XLayer" class, whose layer operations and record it keeps.
/// Thread-safety: GUI thread only.
class Layer2D : public XLayer
{
public:
    Layer2D() = default;
    ~Layer2D() override;

    /// The "XLayer" class.
    const kalvex::ClassDesc *RuntimeClass() const override;

    QImage m_cImage;
};

} // namespace kalvex
