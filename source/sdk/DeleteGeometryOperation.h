#pragma once
/// \file DeleteGeometryOperation.h
/// The undoable removal of geometries from the scene.

#include "Operation.h"

namespace kalvex {

class Geometry;

/// The interface of the operation that, when executed through `Kernel::DoOperation`, takes
/// the marked geometries out of the scene; undo brings them back. The working class is
/// registered by the framework's operations; `Kernel::CreateClassInstance` with this class
/// gives it. This base raises "Pure virtual function %1 is not overriden in derived class %2"
/// (code 4) from `MarkForDeletion`.
/// Thread-safety: GUI thread only.
class DeleteGeometryOperation : public Operation
{
    KALVEX_DECLARE_CLASS(DeleteGeometryOperation)

public:
    DeleteGeometryOperation();
    ~DeleteGeometryOperation() override;

    /// Adds the geometry to those the next execution removes.
    virtual void MarkForDeletion(Geometry *pGeometry); // slot 17
};

} // namespace kalvex
