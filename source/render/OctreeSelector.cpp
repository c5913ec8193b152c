/*
 * Acts as a neutral selector that reports boxes as untouched and ignores traversal start and end.
 */
#include "OctreeSelector.h"

namespace kalvex::Octree {

Selector::Selector()
{
}

Selector::~Selector() = default;

Selector::EState Selector::IsTouchedBy(const AxisAlignedBoundingBox &) const
{
    return eUntouched;
}

void Selector::BeginTraversal()
{
}

void Selector::EndTraversal()
{
}

} // namespace kalvex::Octree
