#pragma once
// The kernel's way to the stencil of the scene's active camera ("stenciltouse").

namespace kalvex::detail {

/// Installs the look-up through which the kernel reaches the active camera's stencil.
void InstallStencilKernelLink();

} // namespace kalvex::detail
