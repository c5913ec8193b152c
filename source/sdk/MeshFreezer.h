#pragma once
/// \file MeshFreezer.h
/// Freezing parts of a mesh.

#include "Node.h"
#include "Store.h"

namespace kalvex {

class Mesh;

/// Freezes the vertices of a mesh by a per-vertex amount, so that sculpting leaves them
/// (partly) in place. The framework creates the preferred freezer for each freeze and
/// deletes it afterwards. `Freeze` raises "Pure virtual function %1 is not overriden in
/// derived class %2" in this base. Thread-safety: GUI thread only.
class MeshFreezer : public virtual Node
{
    KALVEX_DECLARE_CLASS(MeshFreezer)

public:
    MeshFreezer();
    ~MeshFreezer() override;

    /// Takes over the store of one freeze amount per vertex.
    virtual void Freeze(Mesh *pMesh, Store<float> aAmounts, bool bFlag); // slot 16

    /// A new object of the preferred freezer class; the caller deletes it. Null when the
    /// preferred class does not derive from this one.
    static MeshFreezer *CreateInstance();
};

} // namespace kalvex
