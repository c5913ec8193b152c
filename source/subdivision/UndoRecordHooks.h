#pragma once
// The undo records that curve and level edits make belong to the brush folder above this one:
// it installs these entry points at load. Each is a plain function pointer; while unset, no
// curve change is stored and a vertex operation receives nothing.
// Thread-safety: set during start-up, used on the GUI thread.

namespace Operations {
class VertexOperation;
}

namespace kalvex {
class NURBSCurve;
class Vector;
} // namespace kalvex

namespace kalvex::detail {

/// The changes of a curve's points that the curve editor stores, numbered as the curve's undo
/// record numbers its kinds.
enum class CurvePointChange : int
{
    Add = 3,    ///< inserts the position at the index (-1: appends)
    Remove = 4, ///< removes the point at the index
    Move = 6    ///< moves the point (and its closed-curve twin) to the position
};

struct UndoRecordHooks
{
    /// Executes the change as an undoable step and stores it, the redo history cleared.
    void (*m_pStoreCurvePointChange)(NURBSCurve *pCurve, CurvePointChange eChange, int iIndex,
                                     const Vector &cPosition) = nullptr;
    /// Appends (vertex, value, face) to the operation.
    void (*m_pAddVertex)(Operations::VertexOperation &cOperation, unsigned iVertex, const Vector &cValue,
                         unsigned iFace) = nullptr;
    /// Whether the operation's values are positions (true) or final sculpt-layer offsets.
    void (*m_pSetPositionsFlag)(Operations::VertexOperation &cOperation, bool bPositions) = nullptr;
};

extern constinit UndoRecordHooks s_cUndoRecordHooks;

void StoreCurvePointChange(NURBSCurve *pCurve, CurvePointChange eChange, int iIndex, const Vector &cPosition);
void AddVertex(Operations::VertexOperation &cOperation, unsigned iVertex, const Vector &cValue, unsigned iFace);
void SetPositionsFlag(Operations::VertexOperation &cOperation, bool bPositions);

} // namespace kalvex::detail
