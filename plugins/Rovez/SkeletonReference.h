#pragma once
// The link of a posed geometry to its skeleton.

#include "AttributePointer.h"
#include "DualQuaternion.h"
#include "Matrix.h"
#include "Skeleton.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"
#include "TransformationPalette.h"

#include <cstdint>

namespace kalvex {

class CgProgram;
class Geometry;

/// The one child of a posed geometry that ties it to its `Skeleton` and offers the skeleton's
/// joint transformations in the geometry's own space. It follows the geometry's placement
/// (the geometry's parent) and its active level, and keeps the matrices between the
/// skeleton's space and the geometry's. It owns none of the nodes it refers to. Its link to
/// the skeleton is the attribute "Skeleton", through which code that does not link the
/// posing plug-in reaches the skeleton.
/// Thread-safety: GUI thread only.
class SkeletonReference : public TransformationPalette
{
    KALVEX_DECLARE_CLASS(SkeletonReference)

public:
    /// Empty links, identity values, and the string identifier "SkeletonReference_<n>" with n
    /// counting the references made in this process from 0.
    SkeletonReference();
    /// Copies every member, the identifier and the links with their values.
    SkeletonReference(const SkeletonReference &cOther);
    SkeletonReference &operator=(const SkeletonReference &cOther);
    /// A reference destroyed after it was taken out of the scene takes its geometry out of
    /// posing: the skeleton is deleted when it served this geometry alone, else the geometry
    /// is detached from it (both through the posing operation). While an operation or undo
    /// step runs, the detachment happens directly and nothing is recorded; while the scene
    /// itself goes, nothing happens.
    ~SkeletonReference() override;

    /// The skeleton's count; 0 without a skeleton.
    int TransformationCount() const override;
    /// Matrices without a skeleton or while the placement is not rigid; else the skeleton's kind.
    TransformationType Type() const override;
    /// The skeleton's transformation of the slot carried into the geometry's space.
    Matrix AsMatrix(int iIndex) const override;
    DualQuaternion AsDualQuaternion(int iIndex) const override;
    /// Binds the skinning vertex program of the palette's kind with the palette and
    /// "mTransformation" (the placement's local-to-world matrix times the active camera's,
    /// the identity without a placement). The first call of any reference builds both
    /// programs; a program that could not be built (logged once when built) binds nothing, so
    /// the geometry is drawn unposed.
    void SetupVertexProcessing() override;
    /// Takes the vertex stage out of use, whichever skinning program holds it.
    void RestoreVertexProcessing() override;

    /// Under a geometry: follows the geometry's placement node and its active level.
    void OnLinked(const TreeNode *pPreviousParent) override;
    /// A newly active level of the geometry gets its joint weights and the selected joint's
    /// colours. A moved placement recomputes the matrices; when this is the skeleton's first
    /// geometry, the skeleton and its other geometries are moved by the same change first.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void Serialize(Stream &cStream) override;
    /// Raises "SkeletonReference with no skeleton", "Bad parent", "Can't find geometry in
    /// skeleton" or "Found more than one skeleton reference".
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    int LastModifiedLevelIndex() const { return m_iLastModifiedLevelIndex; }
    void SetLastModifiedLevelIndex(int iIndex) { m_iLastModifiedLevelIndex = iIndex; }
    /// Recomputes the matrices between the skeleton's placement and the geometry's, their dual
    /// quaternions while rigid, and the status. Needs the skeleton and the placement.
    void UpdateTransformationStatus();

    int32_t m_iLastModifiedLevelIndex = -1;       ///< the level whose weights changed last
    AttributePointer<Skeleton> m_pSkeleton;       ///< "Skeleton"
    AttributePointer<Transformation> m_pPlacement; ///< the geometry's parent
    AttributePointer<SubdivisionLevel> m_pActiveLevel; ///< follows the geometry's "Active Level"
    Geometry *m_pGeometry = nullptr;              ///< set by Skeleton::ByMesh; not owned
    int32_t m_iTransformationStatus = 1;          ///< 1 rigid, 2 not; the identity is rigid
    Matrix m_mSkeletonToMesh;
    Matrix m_mMeshToSkeleton;
    Matrix m_mPreviousPlacement;                  ///< the placement's local-to-world as last seen
    DualQuaternion m_cSkeletonToMesh;             ///< kept while the placement is rigid
    DualQuaternion m_cMeshToSkeleton;

    /// The number the next reference's identifier carries.
    static int s_iNextNumber;
    /// The two skinning programs, shared by all references, built by the first
    /// `SetupVertexProcessing` and kept until the process ends.
    static CgProgram *s_pMatrixShader;
    static CgProgram *s_pDualQuaternionShader;
};

} // namespace kalvex
