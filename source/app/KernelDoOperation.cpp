// The undo entry point of exported operations.
#include "Kernel.h"
#include "Operation.h"
#include "objectmodel/InterfaceServices.h"

namespace kalvex {

bool Kernel::DoOperation(Operation *pOperation, bool bJoin)
{
    // The interface empties the redo history, executes the operation, records it when it
    // changed something and marks the scene modified in any case; a raised error passes on to
    // the caller.
    return detail::InterfaceServices::Current().DoOperation(pOperation, bJoin);
}

} // namespace kalvex
