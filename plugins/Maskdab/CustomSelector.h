#pragma once
// The mesh selector that makes every face selection of the framework an undoable step.

#include "MeshSelector.h"

namespace kalvex {

/// Runs each selection request through a temporary selection brush, so that it is undone and
/// redone exactly like a brush stroke. It keeps no state between calls.
/// Thread-safety: GUI thread only.
class CustomSelector : public MeshSelector
{
    KALVEX_DECLARE_CLASS(CustomSelector)

public:
    CustomSelector();
    ~CustomSelector() override;

    /// Selects (bSelect) or deselects the listed faces of the mesh as one undoable step;
    /// bKeep joins the step to the one recorded before it. Indices at or past the mesh's face
    /// count are left out, with one log line per call. Redraws and fires the kernel's
    /// selection-change gate.
    void Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool bKeep) override;
};

} // namespace kalvex
