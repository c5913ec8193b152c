/*
 * Both members use defaults, and the base MarkForDeletion only calls ThrowNotOverridden, so a
 * usable subclass must override it.
 */
#include "DeleteGeometryOperation.h"

namespace kalvex {

DeleteGeometryOperation::DeleteGeometryOperation() = default;
DeleteGeometryOperation::~DeleteGeometryOperation() = default;

void DeleteGeometryOperation::MarkForDeletion(Geometry *)
{
    ThrowNotOverridden("kalvex::DeleteGeometryOperation::MarkForDeletion");
}

} // namespace kalvex
