#pragma once
// The undo record of locking and unlocking whole geometries.

#include "brush/Operations/ObjectStateOperation.h"

namespace Operations {

/// Locks or unlocks geometries against editing; each record holds the state its geometry is
/// to take. The renderers of each geometry's active level learn of the change; every
/// execution redraws the view, rebuilds the object list, refreshes the layer lists and shows
/// the "Geometry" properties in the open properties panels.
/// Thread-safety: GUI thread only.
class LockObjectOperation : public ObjectStateOperation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 15;

    LockObjectOperation();
    ~LockObjectOperation() override;

    /// Always true.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }

protected:
    bool CurrentState(const kalvex::XGeometry &cGeometry) const override;
    void SetState(kalvex::XGeometry &cGeometry, bool bState) override;
};

} // namespace Operations
