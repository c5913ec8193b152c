/*
 * Provides a base whose SetGeometries does nothing but report the missing override, so a derived
 * class must override it before it is called.
 */
#include "ReplaceGeometryOperation.h"

namespace kalvex {

ReplaceGeometryOperation::ReplaceGeometryOperation() = default;
ReplaceGeometryOperation::~ReplaceGeometryOperation() = default;

void ReplaceGeometryOperation::SetGeometries(Geometry *, Geometry *)
{
    ThrowNotOverridden("kalvex::ReplaceGeometryOperation::SetGeometries");
}

} // namespace kalvex
