#pragma once
// How the kernel reaches the stencil of the scene's active camera when the kernel attribute
// "stenciltouse" changes: its placement is reset and its tiling switched on. The rendering
// code installs the look-up once cameras carry stencils; until then there is no stencil and
// only the selection by name runs. Thread-safety: GUI thread only.

namespace kalvex::detail {

class CameraStencilLink
{
public:
    virtual ~CameraStencilLink() = default;
    /// Resets the stencil's transformation matrix to the identity.
    virtual void ResetMatrix() = 0;
    /// Sets the stencil's boolean attribute "Use Tiles".
    virtual void SetUseTiles(bool bOn) = 0;
};

/// The active camera's stencil, or null.
using CameraStencilLookup = CameraStencilLink *(*)();
/// Installs the look-up (null: none) and returns the one installed before.
CameraStencilLookup SetCameraStencilLookup(CameraStencilLookup pLookup);
CameraStencilLink *ActiveCameraStencil();

} // namespace kalvex::detail
