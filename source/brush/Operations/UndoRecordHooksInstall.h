#pragma once
// Installs the entry points through which curve, level and mesh edits below this folder make
// the undo records of curves, vertices and sculpt layers, and walk a mesh's vertex collection.

namespace kalvex::detail {

void InstallUndoRecordHooks();

} // namespace kalvex::detail
