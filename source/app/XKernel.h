#pragma once
// The concrete kernel: the one object behind kalvex::Kernel(), a static of the framework
// library built right after the kernel's class registration, before any other code runs.
// Its construction touches nothing that start-up makes later (main window, scene,
// preferences). GUI thread only.

#include "AttributeInstance.h"
#include "Kernel.h"

namespace kalvex {

class XKernel : public Kernel
{
public:
    XKernel();
    ~XKernel() override;

    /// Releases the framework's rebuildable caches when `m_eMemoryTaskBegin` fires, selects
    /// the stencil named by "stenciltouse" and switches the hotkeys of the Mesh menu with
    /// "meshmenuhotkeyhandler". Events other than value changes are ignored.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

    /// Folder of test and benchmark output, with a trailing slash; no effect of its own.
    AttributeInstance<QString> m_sTestFolder;
    /// The stencil image to use by name; "%Tile" anywhere in it switches tiling on, "OFF"
    /// turns the stencil off.
    AttributeInstance<QString> m_sStencilToUse;
    /// Whether the hotkeys of the Mesh menu's commands and of "Delete faces" are enabled.
    AttributeInstance<bool> m_bMeshMenuHotkeyHandler;

private:
    void SelectStencil(const QString &sText);
    void EnableMeshMenuHotkeys(bool bEnabled);
};

namespace detail {
/// The process-wide kernel, defined with the class registrations.
extern XKernel s_cKernel;
} // namespace detail

} // namespace kalvex
