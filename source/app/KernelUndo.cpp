// The kernel's side of the undo history: dropping it, and the scene's dirty flag that every
// recorded or replayed step sets.
#include "Kernel.h"

#include "Scene.h"
#include "app/SceneModifiedLink.h"
#include "objectmodel/InterfaceServices.h"

namespace kalvex {

void Kernel::FlushUndoQueue()
{
    detail::InterfaceServices::Current().ClearUndoHistory();
}

void detail::SetCurrentSceneDirty(bool bDirty)
{
    if (kalvex::Scene *pScene = Kernel()->Scene())
        pScene->SetDirty(bDirty);
}

} // namespace kalvex
