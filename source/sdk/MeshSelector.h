#pragma once
/// \file MeshSelector.h
/// Selecting faces of a mesh.

#include "Node.h"
#include "Store.h"

namespace kalvex {

class Mesh;

/// Selects or deselects faces of a mesh. The framework creates the preferred selector
/// (`CreateInstance`) for each use and deletes it afterwards. `Select` raises "Pure virtual
/// function %1 is not overriden in derived class %2" in this base.
/// Thread-safety: GUI thread only.
class MeshSelector : public virtual Node
{
    KALVEX_DECLARE_CLASS(MeshSelector)

public:
    MeshSelector();
    ~MeshSelector() override;

    /// Selects (or with bSelect false deselects) the faces; bKeep tells whether the mesh's
    /// current selection is kept besides the change.
    virtual void Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool bKeep); // slot 16

    /// A new object of the preferred selector class; the caller deletes it. Null when the
    /// preferred class does not derive from this one.
    static MeshSelector *CreateInstance();
};

} // namespace kalvex
