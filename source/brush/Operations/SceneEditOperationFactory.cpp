/*
 * Turns a stored type code into a new default-constructed record whose contents are still to be
 * filled in. The switch uses the constants of the record classes themselves, so two of these
 * classes sharing a code would not compile.
 */
#include "brush/Operations/SceneEditOperationFactory.h"

#include "brush/Operations/DeleteFaceOperation.h"
#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/HideObjectOperation.h"
#include "brush/Operations/LockObjectOperation.h"
#include "brush/Operations/SelectAllOperation.h"
#include "brush/Operations/TransformationOperation.h"

namespace Operations {

Operation *CreateSceneEditOperation(int iTypeCode)
{
    switch (iTypeCode)
    {
    case HideObjectOperation::s_iTypeCode:
        return new HideObjectOperation;
    case HideFaceOperation::s_iTypeCode:
        return new HideFaceOperation;
    case DeleteFaceOperation::s_iTypeCode:
        return new DeleteFaceOperation;
    case LockObjectOperation::s_iTypeCode:
        return new LockObjectOperation;
    case TransformationOperation::s_iTypeCode:
        return new TransformationOperation;
    case SelectAllOperation::s_iTypeCode:
        return new SelectAllOperation;
    // An unknown code is no error here: null leaves the caller free to decide what to do with it.
    default:
        return nullptr;
    }
}

} // namespace Operations
