#pragma once
/// \file GroupNode.h
/// A scene object that has a place in space.

#include "TreeNode.h"

namespace kalvex {

class Transformation;
class XTransformation;

/// The interface of placed objects (geometries, cameras, lights, curves). A group node sits
/// below the transformation node that holds its placement: scene → transformation → group
/// node → the object's own children. The two behave as one object; the transformation
/// shows the group node's name. A group node holds no data of its own.
/// Thread-safety: GUI thread only.
class GroupNode : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(GroupNode)

public:
    GroupNode();
    ~GroupNode() override;

    /// The tree parent when it is a transformation node, else null.
    kalvex::Transformation *Transformation() const;
    /// The same parent as the framework's own transformation class, else null.
    XTransformation *TransformationImpl() const;
};

} // namespace kalvex
