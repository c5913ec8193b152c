// The built-in undo and redo histories of the interface services: two operation buffers in
// the application's temporary folder, made once the preferences name that folder.
#include "objectmodel/InterfaceServices.h"

#include "Kernel.h"
#include "Operation.h"
#include "Preferences.h"
#include "Scene.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InternalOperation.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/InstanceSuffix.h"

namespace kalvex::detail {

bool InterfaceServices::StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute)
{
    OperationBuffer *pUndo = UndoBuffer();
    OperationBuffer *pRedo = RedoBuffer();
    if (!pUndo || !pRedo)
    {
        if (pOperation && bExecute)
            pOperation->ExecuteAndInvert();
        return false;
    }
    UndoBuffers cBuffers{pUndo, pRedo};
    return detail::StoreOperation(cBuffers, pOperation, *pUndo, bClearOther, bChained, bExecute);
}

bool InterfaceServices::DoOperation(kalvex::Operation *pOperation, bool bJoined)
{
    OperationBuffer *pUndo = UndoBuffer();
    OperationBuffer *pRedo = RedoBuffer();
    if (!pUndo || !pRedo)
    {
        if (pOperation)
            pOperation->ExecuteAndInvert();
        return false;
    }
    UndoBuffers cBuffers{pUndo, pRedo};
    return detail::StoreOperation(cBuffers, pOperation, *pUndo, true, bJoined, true);
}

OperationBuffer *InterfaceServices::UndoBuffer()
{
    if (!m_pUndo)
    {
        const Preferences *pPreferences = Kernel()->Preferences();
        const QString sFolder = pPreferences ? pPreferences->temppath.Value() : QString();
        if (sFolder.isEmpty())
            return nullptr;
        // A buffer whose file could not be made stores nothing; it is kept all the same, so
        // that the failure is logged once and not retried on every step.
        m_pUndo = new OperationBuffer(QStringLiteral("%1/undo%2.tmp").arg(sFolder, InstanceSuffix()));
        m_pRedo = new OperationBuffer(QStringLiteral("%1/redo%2.tmp").arg(sFolder, InstanceSuffix()));
    }
    return m_pUndo;
}

OperationBuffer *InterfaceServices::RedoBuffer()
{
    return UndoBuffer() ? m_pRedo : nullptr;
}

void InterfaceServices::ClearUndoHistory()
{
    // The steps that go may hold changes not yet saved: undo can no longer take the scene
    // back to its saved state.
    if (const Scene *pScene = Kernel()->Scene(); pScene && pScene->Dirty())
        SetSceneChanged(true);
    if (OperationBuffer *pRedo = RedoBuffer())
        pRedo->Clear();
    if (OperationBuffer *pUndo = UndoBuffer())
        pUndo->Clear();
}

} // namespace kalvex::detail
