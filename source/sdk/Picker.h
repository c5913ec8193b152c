#pragma once
/// \file Picker.h
/// Ray picking on one mesh.

#include "TreeNode.h"
#include "Vector.h"

namespace kalvex {

class Mesh;
class SurfacePoint;

/// Finds where a ray meets one mesh, and the face nearest to a point. A plug-in supplies it;
/// the framework creates none. Every operation raises "Pure virtual function %1 is not
/// overriden in derived class %2" in this base.
/// Thread-safety: GUI thread only, except `Pick` and `PickNearest` in pickers that allow
/// several threads to query one picker at once (the picking plug-in's does).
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
    /// The face of the mesh nearest to the point (the mesh's local space) whose squared
    /// distance (`NearestFacePoint`) is at most fLimit; on equal distance the lower face index.
    /// Writes the mesh, the face and the face coordinates (u, v, 0) into outPoint and the
    /// squared distance into outDistanceSquared; false, writing nothing, when no face is that near.
    virtual bool PickNearest(const Vector &cPoint, float fLimit, SurfacePoint &outPoint,
                             float &outDistanceSquared);                                          // slot 17
    /// Readies the picker for the mesh as it is now: like `SetMesh`, except that a picker
    /// may keep what it built when the mesh has not changed since. This base calls `SetMesh`.
    virtual void RefreshMesh(Mesh *pMesh);                                                        // slot 18
};

} // namespace kalvex
