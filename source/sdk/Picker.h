#pragma once
/// \file Picker.h
/// Ray picking on one mesh.

#include "TreeNode.h"
#include "Vector.h"

namespace kalvex {

class Mesh;
class SurfacePoint;

/// Finds where a ray meets one mesh. A plug-in supplies it; the framework creates none.
/// Both operations raise "Pure virtual function %1 is not overriden in derived class %2" in
/// this base.
/// Thread-safety: GUI thread only.
class Picker : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(Picker)

public:
    Picker();
    ~Picker() override;

    virtual void SetMesh(Mesh *pMesh);                                                            // slot 15
    /// The meaning of the flag and the number is agreed between the plug-in and its callers.
    virtual bool Pick(const Vector &cStart, const Vector &cDirection, bool bFlag, SurfacePoint &outResult,
                      float fValue);                                                              // slot 16
};

} // namespace kalvex
