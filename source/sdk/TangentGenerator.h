#pragma once
/// \file TangentGenerator.h
/// Tangent frames of a mesh's surface.

#include "Base.h"
#include "TreeNode.h"
#include "Vector.h"

namespace kalvex {

/// Tangent frames at the corners of a mesh's faces and conversions between tangent and
/// object space. A mesh's generator is its child, found or created with
/// `TreeNode::ChildByClass` and the creation flag. Every operation raises "Pure virtual
/// function %1 is not overriden in derived class %2" in this base.
/// Thread-safety: GUI thread only.
class TangentGenerator : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(TangentGenerator)

public:
    TangentGenerator();
    ~TangentGenerator() override;

    virtual Vector ConvertToTangent(unsigned iIndex, const Vector &cV) const; // slot 15
    virtual Vector ConvertToObject(unsigned iIndex, const Vector &cV) const;  // slot 16
    /// The tangent frame at a corner of a face.
    virtual Base LocalBase(unsigned iFace, unsigned iCorner);      // slot 17
    virtual void SetNormalization(bool bOn);                       // slot 18
};

} // namespace kalvex
