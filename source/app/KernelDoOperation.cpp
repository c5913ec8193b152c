// The undo entry point of exported operations.
#include "Kernel.h"
#include "Operation.h"
#include "Scene.h"
#include "objectmodel/InterfaceServices.h"

namespace kalvex {

bool Kernel::DoOperation(Operation *pOperation, bool bJoin)
{
    // The interface empties the redo history, executes the operation and records it when it
    // changed something; a raised error passes on to the caller.
    const bool bStored = detail::InterfaceServices::Current().StoreExportedOperation(pOperation, true, bJoin, true);
    if (kalvex::Scene *pScene = Scene())
        pScene->SetDirty(true);
    return bStored;
}

} // namespace kalvex
