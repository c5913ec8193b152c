#pragma once
/// \file ReplaceGeometryOperation.h
/// The undoable replacement of one scene geometry by another.

#include "Operation.h"

namespace kalvex {

class Geometry;

/// The interface of the operation that, when executed through `Kernel::DoOperation`, puts
/// the new geometry in the place of the existing one. The working class is registered by the
/// framework's operations; this base raises "Pure virtual function %1 is not overriden in
/// derived class %2" (code 4) from `SetGeometries`.
/// Thread-safety: GUI thread only.
class ReplaceGeometryOperation : public Operation
{
    KALVEX_DECLARE_CLASS(ReplaceGeometryOperation)

public:
    ReplaceGeometryOperation();
    ~ReplaceGeometryOperation() override;

    /// The geometry to replace, then the geometry that takes its place.
    virtual void SetGeometries(Geometry *pExisting, Geometry *pNew); // slot 17
};

} // namespace kalvex
