#include "brush/Operations/OperationFactory.h"

#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/SceneEditOperationFactory.h"
#include "brush/Operations/VertexOperation.h"

namespace Operations {

Operation *CreateOperation(int iTypeCode)
{
    switch (iTypeCode)
    {
    case VertexOperation::s_iTypeCode:
        return new VertexOperation();
    case CurveOperation::s_iTypeCode:
        return new CurveOperation(nullptr, CurveOperation::StrokeAlongCurve);
    default:
        return CreateSceneEditOperation(iTypeCode);
    }
}

} // namespace Operations
