#pragma once
/// \file TransformationPalette.h
/// A palette of transformations that a vertex processor applies per vertex.

#include "DualQuaternion.h"
#include "Matrix.h"
#include "TreeNode.h"

namespace kalvex {

/// A set of indexed transformations, such as the joints of a skeleton, handed to a vertex
/// processor (the mesh renderer) as matrices or dual quaternions. The framework defines only
/// the interface: counting, the kind and the two forms of a transformation raise "Pure
/// virtual function %1 is not overriden in derived class %2" unless a derived class supplies
/// them. Thread-safety: GUI thread only.
class TransformationPalette : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(TransformationPalette)

public:
    /// The form in which the renderer applies the palette's transformations.
    enum TransformationType
    {
        ttMatrix = 0,        ///< blend the matrices of `AsMatrix`
        ttDualQuaternion = 1 ///< blend the rigid motions of `AsDualQuaternion`
    };

    TransformationPalette();
    ~TransformationPalette() override;

    virtual int TransformationCount() const;                   // slot 0
    virtual TransformationType Type() const;                   // slot 1
    virtual Matrix AsMatrix(int iIndex) const;                 // slot 2
    virtual DualQuaternion AsDualQuaternion(int iIndex) const; // slot 3
    /// Prepares the vertex processor before drawing; the base does nothing.
    virtual void SetupVertexProcessing();                      // slot 4
    /// Undoes `SetupVertexProcessing`; the base does nothing.
    virtual void RestoreVertexProcessing();                    // slot 5
};

} // namespace kalvex
