/*
 * Finds the group's transformation by casting its parent, so both accessors return null when the
 * parent is missing or of another type.
 */
#include "GroupNode.h"

#include "Transformation.h"
#include "foundation/XTransformation.h"

namespace kalvex {

GroupNode::GroupNode()
{
    LoadTemplate(QString(), false);
}

GroupNode::~GroupNode() = default;

kalvex::Transformation *GroupNode::Transformation() const
{
    return dynamic_cast<kalvex::Transformation *>(Parent());
}

XTransformation *GroupNode::TransformationImpl() const
{
    return dynamic_cast<XTransformation *>(Parent());
}

} // namespace kalvex
