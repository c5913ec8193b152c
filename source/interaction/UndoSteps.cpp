#include "interaction/UndoSteps.h"

#include "interaction/UndoViewRefresh.h"

#include "Kernel.h"
#include "Operation.h"
#include "OperationState.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/InternalOperation.h"
#include "objectmodel/OperationBuffer.h"

namespace kalvex::detail {
namespace {

/// Operations executing and steps replaying, outermost first.
int s_iOperationDepth = 0;

/// Raises the depth for its lifetime.
class OperationDepthMark
{
public:
    OperationDepthMark() { ++s_iOperationDepth; }
    ~OperationDepthMark() { --s_iOperationDepth; }
    OperationDepthMark(const OperationDepthMark &) = delete;
    OperationDepthMark &operator=(const OperationDepthMark &) = delete;
};

std::function<void(bool)> &SceneModifiedHook()
{
    static std::function<void(bool)> s_fHook;
    return s_fHook;
}

void MarkSceneModified(bool bModified)
{
    if (SceneModifiedHook())
        SceneModifiedHook()(bModified);
}

/// A change the history no longer holds: undoing everything does not lead back to the state
/// the scene was last saved in.
void KeepSceneModified()
{
    InterfaceServices::Current().SetSceneChanged(true);
}

template <class T>
bool StoreAny(UndoBuffers &cBuffers, T *pOperation, OperationBuffer &cTarget, bool bClearOther, bool bJoined, bool bExecute)
{
    if (bClearOther)
        if (OperationBuffer *pOther = cBuffers.Other(&cTarget))
            pOther->Clear();
    bool bStored = false;
    bool bChanged = !bExecute;
    if (pOperation && bExecute)
    {
        // What the operation's change sets off belongs to this step and records nothing itself.
        const OperationDepthMark cRunning;
        bChanged = pOperation->ExecuteAndInvert();
    }
    if (pOperation && bChanged)
    {
        try
        {
            bStored = cTarget.Store(pOperation, bJoined);
        }
        catch (Error *)
        {
            cBuffers.m_pUndo->Clear();
            cBuffers.m_pRedo->Clear();
            KeepSceneModified();
            MarkSceneModified(true);
            throw;
        }
        // A step the undo buffer could not store is lost alone: the steps before it still
        // undo, but undoing them no longer leads back to where the history began. A lost redo
        // step would make the ones below it apply to the wrong state, so the redo list goes.
        if (!bStored && &cTarget == cBuffers.m_pUndo)
            KeepSceneModified();
        if (!bStored && cTarget.HasFile() && &cTarget == cBuffers.m_pRedo)
            cBuffers.m_pRedo->Clear();
    }
    MarkSceneModified(true);
    return bStored;
}

} // namespace

bool StoreOperation(UndoBuffers &cBuffers, kalvex::Operation *pOperation, OperationBuffer &cTarget, bool bClearOther, bool bJoined,
                    bool bExecute)
{
    return StoreAny(cBuffers, pOperation, cTarget, bClearOther, bJoined, bExecute);
}

bool StoreOperation(UndoBuffers &cBuffers, Operations::Operation *pOperation, OperationBuffer &cTarget, bool bClearOther,
                    bool bJoined, bool bExecute)
{
    return StoreAny(cBuffers, pOperation, cTarget, bClearOther, bJoined, bExecute);
}

void ReplayOperations(UndoBuffers &cBuffers, OperationBuffer &cSource)
{
    OperationBuffer *pTarget = cBuffers.Other(&cSource);
    if (&cSource == cBuffers.m_pRedo && !cSource.IsEmpty())
        MarkSceneModified(true);
    bool bFirst = true;
    bool bReplayed = false;
    const OperationDepthMark cReplaying;
    for (;;)
    {
        bool bJoined = false;
        Node *pNode = cSource.Pop(bJoined);
        if (!pNode)
            break;
        bReplayed = true;
        if (auto *pPublic = dynamic_cast<kalvex::Operation *>(pNode))
            StoreOperation(cBuffers, pPublic, *pTarget, false, !bFirst, true);
        else if (auto *pInternal = dynamic_cast<Operations::Operation *>(pNode))
            StoreOperation(cBuffers, pInternal, *pTarget, false, !bFirst, true);
        bFirst = false;
        delete pNode;
        if (!bJoined)
            break;
    }
    // Undoing the last step leads back to where the history began; an undo with nothing to
    // undo changes nothing, the mark included. A change the history cannot undo (a
    // subdivision, an import) keeps the scene modified.
    if (bReplayed && &cSource == cBuffers.m_pUndo && cSource.IsEmpty() && !InterfaceServices::Current().IsSceneChanged())
        MarkSceneModified(false);
    if (bReplayed)
        RefreshViewAfterReplay();
    Kernel()->m_eUndoRedo.Trigger();
}

void SetSceneModifiedHook(std::function<void(bool)> fHook)
{
    SceneModifiedHook() = std::move(fHook);
}

void SetKeepSceneModified(bool bKeep)
{
    InterfaceServices::Current().SetSceneChanged(bKeep);
}

} // namespace kalvex::detail

bool kalvex::IsOperationRunning()
{
    return kalvex::detail::s_iOperationDepth > 0;
}
