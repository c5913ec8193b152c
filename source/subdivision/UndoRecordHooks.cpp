/*
 * Forwards undo recording calls through a table of function pointers, each tested first so that a
 * call with no hook installed does nothing.
 */
#include "subdivision/UndoRecordHooks.h"

namespace kalvex::detail {

// Constant initialization makes the pointers null before any dynamic initializer runs, so hooks
// installed at load cannot be overwritten by a later construction.
constinit UndoRecordHooks s_cUndoRecordHooks;

void StoreCurvePointChange(NURBSCurve *pCurve, CurvePointChange eChange, int iIndex, const Vector &cPosition)
{
    if (s_cUndoRecordHooks.m_pStoreCurvePointChange)
        s_cUndoRecordHooks.m_pStoreCurvePointChange(pCurve, eChange, iIndex, cPosition);
}

void AddVertex(Operations::VertexOperation &cOperation, unsigned iVertex, const Vector &cValue, unsigned iFace)
{
    if (s_cUndoRecordHooks.m_pAddVertex)
        s_cUndoRecordHooks.m_pAddVertex(cOperation, iVertex, cValue, iFace);
}

void SetPositionsFlag(Operations::VertexOperation &cOperation, bool bPositions)
{
    if (s_cUndoRecordHooks.m_pSetPositionsFlag)
        s_cUndoRecordHooks.m_pSetPositionsFlag(cOperation, bPositions);
}

} // namespace kalvex::detail
