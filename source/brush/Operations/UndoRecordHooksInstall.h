#pragma once
// Installs the entry points through which curve and level edits below this folder make the
// undo records of curves and vertices.

namespace kalvex::detail {

void InstallUndoRecordHooks();

} // namespace kalvex::detail
