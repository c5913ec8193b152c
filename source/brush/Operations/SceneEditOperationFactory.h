#pragma once
// The empty scene-edit undo records by type code, for the undo buffer's factory.

namespace Operations {

class Operation;

/// A new, empty record of the type code: hide object (9), hide face (10), delete face (11),
/// lock object (15), transformation (20) or select all (29); null for any other code. The
/// caller owns the record.
Operation *CreateSceneEditOperation(int iTypeCode);

} // namespace Operations
