#pragma once
// The base of the framework's own undo records. It is declared beside the undo buffer that
// stores and recreates them (objectmodel/OperationBuffer.h); the brush, mesh and interaction
// code derive the concrete records from it.

#include "Node.h"

namespace Operations {

/// An internal undo record, recreated by the undo buffer from its type code. Executing a
/// record performs its change and keeps what reverts it, so one record serves undo and redo.
/// A creator that already applied the change marks the record, so its first execution stores
/// it without doing anything. Records have no class descriptor of their own.
class Operation : public virtual kalvex::Node
{
public:
    Operation() = default;
    ~Operation() override = default;

    /// The base returns the already-applied mark and clears it.
    virtual bool ExecuteAndInvert() // slot 16
    {
        const bool bApplied = m_bApplied;
        m_bApplied = false;
        return bApplied;
    }
    /// The code from which the undo buffer's factory recreates the record; 0 in the base.
    virtual int TypeCode() const { return 0; } // slot 17

    void SetApplied(bool bApplied) { m_bApplied = bApplied; }
    bool Applied() const { return m_bApplied; }

private:
    bool m_bApplied = false;
};

} // namespace Operations
