#pragma once
/// \file Operation.h
/// The base of every undoable change that the framework or a plug-in makes to the scene.

#include "Node.h"

namespace kalvex {

/// An operation performs its change and turns itself into its own inverse. `Kernel::DoOperation`
/// executes it and records it by class name in the undo buffer; undo recreates it from the
/// record, executes it again (reversing the change) and records it for redo. Derived classes
/// must store their whole inverse state with `Serialize`.
class Operation : public virtual Node
{
    KALVEX_DECLARE_CLASS(Operation)

public:
    Operation();
    ~Operation() override;

    /// Performs the change and becomes the inverse; true when something was done and the
    /// operation is to be recorded. The base does nothing and returns false.
    virtual bool ExecuteAndInvert(); // slot 16
};

} // namespace kalvex
