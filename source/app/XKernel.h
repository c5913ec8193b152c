#pragma once
// The concrete kernel: the one object behind kalvex::Kernel(), a static of the framework
// library built right after the kernel's class registration, before any other code runs.
// Its construction touches nothing that start-up makes later (main window, scene,
// preferences). GUI thread only.

#include "Kernel.h"

namespace kalvex {

class XKernel : public Kernel
{
public:
    XKernel();
    ~XKernel() override;

    /// Releases the framework's rebuildable caches when `m_eMemoryTaskBegin` fires.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
};

namespace detail {
/// The process-wide kernel, defined with the class registrations.
extern XKernel s_cKernel;
} // namespace detail

} // namespace kalvex
