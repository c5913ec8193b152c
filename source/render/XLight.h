#pragma once
// The framework's light node.

#include "Light.h"
#include "foundation/XGroupNode.h"

namespace kalvex {

/// The light that the scene keeps in its light list. One light object has one node, one tree
/// node and one group node: the group-node part is shared with `XGroupNode`, whose storing and
/// naming the light keeps.
/// Thread-safety: GUI thread only.
class XLight : public Light, public virtual XGroupNode
{
    KALVEX_DECLARE_CLASS(XLight)

public:
    XLight();
    ~XLight() override;
};

} // namespace kalvex
