#pragma once
// The undo record of showing and hiding whole geometries.

#include "brush/Operations/ObjectStateOperation.h"

namespace Operations {

/// Shows or hides geometries; each record holds the visibility its geometry is to take.
/// Every execution redraws the view and rebuilds the object list.
/// Thread-safety: GUI thread only.
class HideObjectOperation : public ObjectStateOperation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 9;

    HideObjectOperation();
    ~HideObjectOperation() override;

    /// Always true.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }

protected:
    bool CurrentState(const kalvex::XGeometry &cGeometry) const override;
    void SetState(kalvex::XGeometry &cGeometry, bool bState) override;
};

} // namespace Operations
