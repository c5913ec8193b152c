#pragma once
// Executing operations into the undo and redo buffers, and replaying one undo or redo step.
// The interaction controller owns the two buffers and calls these; GUI thread only.

#include <functional>

namespace Operations {
class Operation;
}

namespace kalvex {
class Operation;
class OperationBuffer;
} // namespace kalvex

namespace kalvex::detail {

struct UndoBuffers
{
    OperationBuffer *m_pUndo = nullptr;
    OperationBuffer *m_pRedo = nullptr;

    /// The redo buffer for the undo buffer and the other way round.
    OperationBuffer *Other(const OperationBuffer *pBuffer) const { return pBuffer == m_pUndo ? m_pRedo : m_pUndo; }
};

/// Clears the other buffer when asked; executes the operation when asked; pushes it onto the
/// target when it was not to be executed or reported a change. A push that could not be
/// written (a short write, a reference that cannot be stored) empties both buffers, since
/// the history would no longer match the scene; a raised error is passed on after that.
/// Marks the scene modified in every case. True when the operation was pushed.
bool StoreOperation(UndoBuffers &cBuffers, kalvex::Operation *pOperation, OperationBuffer &cTarget, bool bClearOther,
                    bool bJoined, bool bExecute);
bool StoreOperation(UndoBuffers &cBuffers, Operations::Operation *pOperation, OperationBuffer &cTarget, bool bClearOther,
                    bool bJoined, bool bExecute);

/// One undo (from the undo buffer) or redo (from the redo buffer) step: pops records until
/// the step's first record has been handled, executes each into the other buffer, then
/// fires the kernel's undo/redo gate.
void ReplayOperations(UndoBuffers &cBuffers, OperationBuffer &cSource);

/// Where "the scene is modified" goes; until set, nowhere.
void SetSceneModifiedHook(std::function<void(bool)> fHook);
/// While set, emptying the undo buffer by undo does not mark the scene unmodified: the
/// interface's flag of a scene changed outside the undo history.
void SetKeepSceneModified(bool bKeep);

} // namespace kalvex::detail
