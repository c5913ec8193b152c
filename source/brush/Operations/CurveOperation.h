#pragma once
// The undoable changes of a scene curve: the curve itself in the scene, and its points.

#include "Vector.h"
#include "objectmodel/InternalOperation.h"

namespace kalvex {
class NURBSCurve;
}

namespace Operations {

/// One change of a curve. Executing it performs the change and turns it into its inverse
/// kind, so that executing it again undoes it: remove curve ↔ add curve, add point ↔ remove
/// point, move point ↔ move point back. The stroke along the curve (kind 5) is not done here.
/// Every execution ends with a redraw of the 3D view.
/// Thread-safety: GUI thread only.
class CurveOperation : public Operation
{
public:
    enum Kind
    {
        RemoveCurve = 1,      ///< takes the curve out of the scene
        AddCurve = 2,         ///< puts the curve into the scene with a new editor and its properties
        AddPoint = 3,         ///< inserts the position at the index (−1: appends)
        RemovePoint = 4,      ///< removes the point at the index, keeping its position
        StrokeAlongCurve = 5, ///< a brush stroke along the curve
        MovePoint = 6         ///< moves the point (and its closed-curve twin) to the position
    };

    CurveOperation(kalvex::NURBSCurve *pCurve, int iKind);
    ~CurveOperation() override;

    /// False, changing nothing, for a point index that the curve does not have.
    bool ExecuteAndInvert() override;

    kalvex::NURBSCurve *m_pCurve;
    int m_iKind;
    int m_iIndex = -1;
    kalvex::Vector m_cPosition;

private:
    bool Execute();
};

} // namespace Operations
