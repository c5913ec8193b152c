#include "brush/Operations/UndoRecordHooksInstall.h"

#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/OperationFactory.h"
#include "brush/Operations/VertexOperation.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/UndoRecordHooks.h"

namespace kalvex::detail {
namespace {

static_assert(int(CurvePointChange::Add) == Operations::CurveOperation::AddPoint);
static_assert(int(CurvePointChange::Remove) == Operations::CurveOperation::RemovePoint);
static_assert(int(CurvePointChange::Move) == Operations::CurveOperation::MovePoint);

void StoreCurvePointOperation(NURBSCurve *pCurve, CurvePointChange eChange, int iIndex, const Vector &cPosition)
{
    Operations::CurveOperation cOperation(pCurve, int(eChange));
    cOperation.m_iIndex = iIndex;
    cOperation.m_cPosition = cPosition;
    // Executed and recorded; the redo history is cleared first.
    InterfaceServices::Current().StoreOperation(&cOperation, true, false, true);
}

} // namespace

void InstallUndoRecordHooks()
{
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    s_cUndoRecordHooks.m_pStoreCurvePointChange = &StoreCurvePointOperation;
    s_cUndoRecordHooks.m_pAddVertex = [](Operations::VertexOperation &cOperation, unsigned iVertex, const Vector &cValue,
                                         unsigned iFace) { cOperation.AddVertex(iVertex, cValue, iFace); };
    s_cUndoRecordHooks.m_pSetPositionsFlag = [](Operations::VertexOperation &cOperation, bool bPositions) {
        cOperation.SetPositionsFlag(bPositions);
    };
}

} // namespace kalvex::detail
