#pragma once
/// \file OctreeSelector.h
/// The base of the framework's own selectors.

#include "Selector.h"

#include <cstdint>

namespace kalvex {
class AxisAlignedBoundingBox;
}

/// The framework's selectors live in this scope, apart from the reader of the legacy octree
/// block of old mesh records (`kalvex::detail::Octree`).
namespace kalvex::Octree {

/// A selector that touches nothing: the base of the segment and frustum selectors, with two
/// hooks that a traversal may call around its walk. Both integers are 0 after construction.
/// Thread-safety: a value; GUI thread.
class Selector : public kalvex::Selector
{
    KALVEX_DECLARE_CLASS(Selector)

public:
    Selector();
    ~Selector() override;

    /// Untouched, whatever the box.
    EState IsTouchedBy(const AxisAlignedBoundingBox &cBox) const override;
    /// Called before and after a traversal asks about its boxes; empty here.
    virtual void BeginTraversal();
    virtual void EndTraversal();

    int32_t m_aReserved[2] = {0, 0};
};

} // namespace kalvex::Octree
