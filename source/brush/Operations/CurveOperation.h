#pragma once
// The undoable changes of a scene curve: the curve itself in the scene, its points, and a
// brush stroke along it.

#include "Vector.h"
#include "objectmodel/InternalOperation.h"

#include <vector>

namespace kalvex {
class NURBSCurve;
}

namespace Operations {

/// One change of a curve. Executing it performs the change and turns it into its inverse
/// kind, so that executing it again undoes it: remove curve ↔ add curve, add point ↔ remove
/// point, move point ↔ move point back. The stroke along the curve (kind 5) stays what it is;
/// the brush's own undo steps hold its result. Every execution but the stroke ends with a
/// redraw of the 3D view.
/// A curve taken out of the scene lives on only in the stored record: once a removal record
/// has been written, the record owns the curve and deletes it with itself; reading such a
/// record makes the curve again.
/// Thread-safety: GUI thread only.
class CurveOperation : public Operation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 19;
    /// The intervals of a stroke along a curve in benchmark runs, which ask nothing.
    static constexpr int s_iBenchmarkIntervals = 12;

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
    /// Deletes the curve when the record owns it.
    ~CurveOperation() override;

    /// True when done; nothing happens, and the answer is true, without a curve. False,
    /// changing nothing, for a point index that the curve does not have, and for a stroke
    /// whose options were cancelled.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// [kind: int32], for kinds 3, 4 and 6 [index: int32][position: 3 floats]; then, except
    /// for kind 5, [curve index in the scene: int32] (−1: not in the scene) and, for kind 2,
    /// the curve itself. Reading index −1 into a record without curve makes a new curve.
    void Serialize(kalvex::Stream &cStream) override;

    /// The curve parameters at which a stroke along the curve places its dabs: n + 1 at equal
    /// chord lengths (both ends included), or stepping the parameter by the last knot / n
    /// from the start (the degree on a closed curve), n being the intervals (at least 2).
    static std::vector<float> DabParameters(kalvex::NURBSCurve &cCurve, int iIntervals, bool bChordSpacing);

    kalvex::NURBSCurve *m_pCurve;
    int m_iKind;
    int m_iIndex = -1;
    kalvex::Vector m_cPosition;
    int m_iIntervalCount = s_iBenchmarkIntervals;
    bool m_bChordSpacing = false;

private:
    bool Execute();
    bool StrokeAlong();

    bool m_bOwnsCurve = false;
};

} // namespace Operations
