/*
 * Turns a type code into a new record that the caller receives as a plain pointer; codes without a
 * case go on to the scene edit factory.
 */
#include "brush/Operations/OperationFactory.h"

#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/SceneEditOperationFactory.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "brush/Operations/VertexOperation.h"

namespace Operations {

Operation *CreateOperation(int iTypeCode)
{
    // Case labels must be distinct constants, so two classes sharing a code here would not
    // compile.
    switch (iTypeCode)
    {
    case SculptLayerOperation::s_iTypeCode:
        return new SculptLayerOperation();
    case VertexOperation::s_iTypeCode:
        return new VertexOperation();
    case CurveOperation::s_iTypeCode:
        return new CurveOperation(nullptr, CurveOperation::StrokeAlongCurve);
    case PaintLayerOperation::s_iTypeCode:
        return new PaintLayerOperation();
    default:
        return CreateSceneEditOperation(iTypeCode);
    }
}

} // namespace Operations
