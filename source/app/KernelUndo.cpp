// The kernel's side of the undo history: dropping it, and the scene's dirty flag that every
// recorded or replayed step sets.
#include "Kernel.h"

#include "Scene.h"
#include "app/SceneModifiedLink.h"
#include "objectmodel/OperationBuffer.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/XScene.h"

namespace kalvex {

void Kernel::FlushUndoQueue()
{
    detail::InterfaceServices::Current().ClearUndoHistory();
}

bool Kernel::IsUndoHistoryEmpty() const
{
    detail::InterfaceServices &cServices = detail::InterfaceServices::Current();
    const OperationBuffer *pUndo = cServices.UndoBuffer();
    const OperationBuffer *pRedo = cServices.RedoBuffer();
    return (!pUndo || pUndo->IsEmpty()) && (!pRedo || pRedo->IsEmpty());
}

void detail::SetCurrentSceneDirty(bool bDirty)
{
    if (auto *pOwn = dynamic_cast<XScene *>(Kernel()->Scene()))
        pOwn->SetDirtyFromHistory(bDirty);
    else if (kalvex::Scene *pScene = Kernel()->Scene())
        pScene->SetDirty(bDirty);
}

} // namespace kalvex
