#pragma once
/// \file SurfaceSmoother.h
/// Evaluation of the smoothed surface of a mesh.

#include "Base.h"
#include "TreeNode.h"
#include "Vector.h"

namespace kalvex {

/// Position, normal, texture coordinate and tangent frame of the smoothed (limit) surface
/// at face coordinates (u, v) of a face. A mesh's smoother is its child, found or created
/// with `TreeNode::ChildByClass` and the creation flag. Every operation raises "Pure virtual
/// function %1 is not overriden in derived class %2" in this base.
/// Thread-safety: GUI thread only.
class SurfaceSmoother : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(SurfaceSmoother)

public:
    SurfaceSmoother();
    ~SurfaceSmoother() override;

    virtual Vector SmoothPosition(unsigned iFace, double dU, double dV) const;          // slot 15
    virtual Vector SmoothNormal(unsigned iFace, double dU, double dV) const;            // slot 16
    virtual Vector SmoothTextureCoordinate(unsigned iFace, double dU, double dV) const; // slot 17
    virtual Base SmoothTangent(unsigned iFace, double dU, double dV) const;             // slot 18
};

} // namespace kalvex
