#pragma once
// The factory from which undo recreates the framework's own records by their type code.

namespace Operations {

class Operation;

/// An empty record of the type code, ready to read itself, or null for a code without a
/// record class. The undo buffers use it once it is installed at start-up.
Operation *CreateOperation(int iTypeCode);

} // namespace Operations
