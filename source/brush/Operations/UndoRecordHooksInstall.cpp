/*
 * Connects mesh and subdivision code to the undo records through function pointers.
 * InstallUndoRecordHooks fills two shared hook tables and registers the operation factory;
 * afterwards a call through a hook builds the matching operation and passes it to StoreOperation,
 * adds to an existing vertex operation, or runs a vertex collection. The installation has to come
 * before the first use of these hooks.
 */
#include "brush/Operations/UndoRecordHooksInstall.h"

#include "MeshChange.h"
#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/OperationFactory.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "brush/Operations/VertexCollector.h"
#include "brush/Operations/VertexEnumeratorWrapper.h"
#include "brush/Operations/VertexOperation.h"
#include "mesh/LayerLevel.h"
#include "mesh/MeshOperationHooks.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/UndoRecordHooks.h"

#include <memory>

namespace kalvex::detail {
namespace {

// The functions below cast these enums straight to the operations' kinds, so a value changed on
// one side alone stops the build instead of recording the wrong kind.
static_assert(int(CurvePointChange::Add) == Operations::CurveOperation::AddPoint);
static_assert(int(CurvePointChange::Remove) == Operations::CurveOperation::RemovePoint);
static_assert(int(CurvePointChange::Move) == Operations::CurveOperation::MovePoint);
static_assert(int(SculptLayerChange::Insert) == Operations::SculptLayerOperation::kindInsert);
static_assert(int(SculptLayerChange::Select) == Operations::SculptLayerOperation::kindSelect);

void StoreCurvePointOperation(NURBSCurve *pCurve, CurvePointChange eChange, int iIndex, const Vector &cPosition)
{
    // A local object, so StoreOperation must be done with the pointer by the time it returns.
    Operations::CurveOperation cOperation(pCurve, int(eChange));
    cOperation.m_iIndex = iIndex;
    cOperation.m_cPosition = cPosition;
    // Executed and recorded; the redo history is cleared first.
    InterfaceServices::Current().StoreOperation(&cOperation, true, false, true);
}

void StoreMeshChangeOperation(MeshChange &cChange, bool bChained)
{
    XMesh *pMesh = dynamic_cast<XMesh *>(cChange.ChangedMesh());
    Operations::VertexOperation cOperation(pMesh, dynamic_cast<::LayerLevel *>(pMesh->ActiveLayer()));
    const unsigned iCount = cChange.RecordCount();
    for (unsigned i = 0; i < iCount; ++i)
    {
        const MeshChange::VertexChange &cRecord = cChange.Record(i);
        cOperation.AddVertex(cRecord.m_iVertex, cRecord.Position(), cRecord.m_iFace);
    }
    // The final argument is false here, whereas the other two store functions pass true; chaining
    // is left to the caller.
    InterfaceServices::Current().StoreOperation(&cOperation, true, bChained, false);
}

void StoreSculptLayerOperation(XGeometry *pGeometry, SculptLayerChange eChange, Layer3D *pLayer, bool bChained)
{
    // The float literal picks the constructor that takes a transparency; an int 1 would fit the
    // float and the bool overload equally well and not compile.
    auto pOperation = std::make_unique<Operations::SculptLayerOperation>(pGeometry, int(eChange), pLayer, 1.0f);
    InterfaceServices::Current().StoreOperation(pOperation.get(), true, bChained, true);
}

// The vertex collection weighs each vertex through the caller's enumerator.
void EnumerateVertexCollection(XMesh *pMesh, unsigned iStartFace, VertexEnumerator *pEnumerator)
{
    // The wrapper lives only as long as this call, so the collection must not keep its address.
    VertexEnumeratorWrapper cWrapper(pEnumerator, pMesh);
    Operations::VertexCollector::Collect(pMesh, iStartFace, &cWrapper);
}

} // namespace

void InstallUndoRecordHooks()
{
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    s_cUndoRecordHooks.m_pStoreCurvePointChange = &StoreCurvePointOperation;
    // Captures nothing, so it can convert to a plain function pointer; it passes the value and
    // face in the order AddVertex expects.
    s_cUndoRecordHooks.m_pAddVertex = [](Operations::VertexOperation &cOperation, unsigned iVertex, const Vector &cValue,
                                         unsigned iFace) { cOperation.AddVertex(iVertex, cValue, iFace); };
    s_cUndoRecordHooks.m_pSetPositionsFlag = [](Operations::VertexOperation &cOperation, bool bPositions) {
        cOperation.SetPositionsFlag(bPositions);
    };
    s_cMeshOperationHooks.m_pStoreMeshChange = &StoreMeshChangeOperation;
    s_cMeshOperationHooks.m_pStoreSculptLayerChange = &StoreSculptLayerOperation;
    s_cMeshOperationHooks.m_pEnumerateVertices = &EnumerateVertexCollection;
}

} // namespace kalvex::detail
