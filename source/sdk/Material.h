#pragma once
/// \file Material.h
/// The surface description that geometries refer to.

#include "TreeNode.h"

namespace kalvex {

/// The interface of materials. A geometry refers to one material (and optionally to an
/// override) without owning it; a change of the material's content reaches the geometry as a
/// content event of its material attribute. The shading itself belongs to the renderer's
/// implementations of this interface.
/// Thread-safety: GUI thread only.
class Material : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(Material)

public:
    Material();
    ~Material() override;
};

extern template class AttributePointer<Material>;

} // namespace kalvex
