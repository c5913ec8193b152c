#pragma once
// The undoable changes of the posing plug-in, chosen by kind.

#include "AttributePointer.h"
#include "MeshBoneData.h"
#include "Operation.h"
#include "PosingOperationRecords.h"
#include "Skeleton.h"

#include <QtCore/QString>
#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

class Geometry;
class Mesh;
class Pose;

/// One change to a skeleton, its joints, its poses or the joint data of its meshes. Executing
/// performs the kind and turns the operation into its inverse (another kind, or the same kind
/// with its stored values flipped), keeping exactly what the inverse needs; `Kernel::DoOperation`
/// then stores it in the undo history, and undo and redo read it back and execute it again.
/// The stream form (`Serialize`) is therefore the undo record of every posing change.
///
/// Operations are made only by the static `Do...` entry functions. Kinds that take nodes
/// apart (deleting a skeleton, detaching a geometry) keep what rebuilds them in the snapshot
/// and find geometries and references again by their identifiers.
/// Thread-safety: GUI thread only.
class PosingOperation : public Operation
{
    KALVEX_DECLARE_CLASS(PosingOperation)

public:
    enum Type : int32_t
    {
        typeNone = 0,
        typeDeleteJoint = 1,
        typeCreateJoint = 2,
        typeTransformJoint = 3,   ///< m_mTransformation after joint m_iJoint's live transformation
        typeSelectJoint = 4,      ///< joint m_iJoint (−1 or 0: none) is selected
        typeMovePivot = 5,        ///< joint m_iJoint's rest pivot becomes m_vPivot
        typeBakePose = 6,         ///< the skeleton's live pose made permanent
        typeUnbakePose = 7,
        typeDeleteSkeleton = 8,   ///< the skeleton leaves the scene; m_sReferenceID names a reference going anyway
        typeRestoreSkeleton = 9,
        typeDetachMesh = 10,      ///< the geometry m_sMeshID leaves the skeleton; m_sReferenceID its reference
        typeReattachMesh = 11,
        typeCommitWeights = 12,   ///< the weights painted so far, on the skeleton's geometries
        typeRevertWeights = 13,   ///< the weights as they were before the painting was committed
        typeNormalizeWeights = 14, ///< weights adding up to more than 1 scaled to 1 (or back)
        typeDeletePose = 15,      ///< pose m_iPose leaves the list; the operation keeps it
        typeReinsertPose = 16,    ///< the kept pose returns at the end of the list
        typeRemoveLevelWeights = 17,  ///< every level of geometry m_sMeshID but m_iJoint loses its joint weights
        typeRestoreLevelWeights = 18, ///< the kept levels' joint weights return
        typeLast = typeRestoreLevelWeights
    };

    /// No skeleton, kind 0, no joint and no pose, identity matrices, zero pivots.
    PosingOperation();
    /// Deletes the pose it still holds.
    ~PosingOperation() override;
    PosingOperation(const PosingOperation &) = delete;
    PosingOperation &operator=(const PosingOperation &) = delete;

    /// The 26 fields of the undo record, in their fixed order; every count read back is
    /// checked against the bytes the stream still holds before anything is sized for it.
    void Serialize(Stream &cStream) override;
    /// Performs the kind and becomes its inverse; true when something changed and is to be
    /// recorded. Raises "Wrong posing operation type." for kind 0 and kinds past the last.
    bool ExecuteAndInvert() override;

    /// The entry functions: each builds one operation, runs it through `Kernel::DoOperation`
    /// (grouped: undone together with the step before) and destroys it.
    /// Creates a joint on the mesh's skeleton (never a new skeleton) at the position, given in
    /// the mesh's space, with one weight per vertex of the mesh (none: an empty joint); the
    /// new joint's index, or −1 when none was created (no skeleton, weights of another count).
    static int DoCreateJoint(Mesh *pMesh, const QVector<float> &aWeights, const Vector &cPosition, bool bGrouped);
    /// Deletes the joint (with its mirror partner when asked), giving its weights back to its
    /// parent; a deletion that would leave the skeleton alone deletes the skeleton. Raises
    /// "Delete bone error." for the skeleton itself, an index past the table or a free slot.
    static void DoDeleteJoint(Skeleton *pSkeleton, int iJoint, bool bGrouped, bool bWithPartner);
    /// Applies the matrix after the joint's live transformation, unless the tool already did.
    static void DoTransformJoint(Skeleton *pSkeleton, int iJoint, const Matrix &cMatrix, bool bAlreadyApplied,
                                 bool bGrouped);
    static void DoMovePivot(Skeleton *pSkeleton, int iJoint, const Vector &cNewPivot, const Vector &cOldPivot,
                            bool bGrouped);
    /// Selects the joint (−1 or 0: none); nothing for an index past the table or an empty
    /// slot. The weights are shown with the partner's while the joint display mirrors.
    static void DoSelectJoint(Skeleton *pSkeleton, int iJoint, bool bGrouped, bool bWithPartner);
    /// Makes the live pose permanent when some joint other than the skeleton is posed; false,
    /// and nothing done, otherwise. Undo puts back the positions (or the active sculpt layer's
    /// offsets) and the joints' transformations.
    static bool DoBakePose(Skeleton *pSkeleton, bool bGrouped);
    /// pReference is a skeleton reference going with the skeleton, which is left alone.
    static void DoDeleteSkeleton(Skeleton *pSkeleton, Node *pReference, bool bGrouped);
    static void DoDetachMesh(Skeleton *pSkeleton, Node *pMesh, Node *pReference, bool bGrouped);
    static void DoCommitWeights(Skeleton *pSkeleton, bool bGrouped);
    static void DoNormalizeWeights(Skeleton *pSkeleton, bool bGrouped);
    /// Never grouped.
    static void DoDeletePose(Skeleton *pSkeleton, int iPose);
    /// Every other level of the level's geometry loses its joint weights, undoably; true when
    /// some level held weights and the step was recorded.
    static bool DoRemoveLevelWeights(Mesh *pLevel, bool bGrouped);

    /// The geometry leaves the skeleton's list and its joints' lists, and its levels lose their
    /// joint weights, without a step of its own (inside another operation).
    static void DetachMesh(Skeleton &cSkeleton, Geometry *pGeometry);

    AttributePointer<Skeleton> m_pSkeleton;
    QVector<MeshWeights> m_aJointWeights;  ///< normalising: the factors per mesh
    QVector<MeshWeights> m_aParentWeights;
    QVector<MeshShape> m_aMeshShapes;
    QVector<JointState> m_aJointStates;
    SkeletonSnapshot m_cSnapshot;
    int32_t m_eType = typeNone;
    int32_t m_iJoint = -1;
    int32_t m_iPose = -1;
    QString m_sPoseName;
    Pose *m_pPose = nullptr; ///< owned while the pose is out of the skeleton
    Vector m_vPivot;
    Vector m_vOldPivot;
    Matrix m_mTransformation = Matrix().SetIdentity();
    bool m_bApplied = false;
    int32_t m_iPartner = -1;
    QVector<MeshBoneData::PaintedWeights> m_aPaintedWeights; ///< one per entry of the skeleton's geometry list
    bool m_bPartnerColoring = false;
    QString m_sReferenceID;
    QString m_sMeshID;

private:
    /// Deletes joint m_iJoint and keeps its weights, live pivot, partner and the other levels'
    /// joint data for creating it again.
    bool DeleteBoneAndInvert(Skeleton &cSkeleton);
    /// Creates the joint of the primary weights entry under the deepest joint holding them and
    /// keeps the parent weights it took.
    bool CreateJointAndInvert();
    bool BakePoseAndInvert(Skeleton &cSkeleton);
    bool UnbakePoseAndInvert(Skeleton &cSkeleton);
    bool DeleteSkeletonAndInvert(Skeleton &cSkeleton);
    bool RestoreSkeletonAndInvert();
    bool DetachMeshAndInvert(Skeleton &cSkeleton);
    bool ReattachMeshAndInvert(Skeleton &cSkeleton);
    bool TransformJointAndInvert(Skeleton &cSkeleton);
    bool RemoveLevelWeightsAndInvert();
    bool RestoreLevelWeightsAndInvert(Skeleton &cSkeleton);
    bool SelectJointAndInvert(Skeleton &cSkeleton);
    bool MovePivotAndInvert(Skeleton &cSkeleton);
    bool CommitWeightsAndInvert(Skeleton &cSkeleton);
    bool RevertWeightsAndInvert(Skeleton &cSkeleton);
    bool NormalizeWeightsAndInvert(Skeleton &cSkeleton);
    /// Takes pose m_iPose and its item out; the first pose left is chosen and recalled.
    bool DeletePoseAndInvert(Skeleton &cSkeleton);
    /// Appends the kept pose and its item, recalls and chooses it.
    bool ReinsertPoseAndInvert(Skeleton &cSkeleton);
    /// Runs the operation through the kernel and answers whether it was recorded.
    static bool Run(PosingOperation &cOperation, Skeleton *pSkeleton, int32_t eType, bool bGrouped);
};

} // namespace kalvex
