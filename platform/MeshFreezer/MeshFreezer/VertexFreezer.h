#pragma once
// The freezer of the program: the weights of a freeze become the mesh's own freeze values.

#include "ClassDesc.h"
#include "MeshFreezer.h"

namespace kalvex {

/// Writes one freeze weight per vertex into the mesh (0 free, 1 fully frozen).
/// Thread-safety: GUI thread only.
class VertexFreezer : public MeshFreezer
{
    KALVEX_DECLARE_CLASS(VertexFreezer)

public:
    VertexFreezer();
    ~VertexFreezer() override;

    /// Nothing for a null mesh; a store shorter than the vertex count is refused by the mesh.
    void Freeze(Mesh *pMesh, Store<float> aAmounts, bool bFlag) override;
};

} // namespace kalvex
