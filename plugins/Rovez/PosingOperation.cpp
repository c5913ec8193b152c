/*
 * Starts the undoable posing changes and dispatches them by kind. A Do function fills a local
 * operation with the inputs of its kind and passes it to Run, which sets the skeleton and the kind
 * and gives it to the kernel. ExecuteAndInvert then picks the handler from m_eType, both for the
 * first run and for undo and redo. DetachMesh stands apart: it changes the skeleton directly and
 * records nothing.
 */
#include "PosingOperation.h"

#include "Displayer.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "Pose.h"
#include "SkeletonReference.h"
#include "SubdivisionLevel.h"

namespace kalvex {

namespace {

// Goes through all levels, not just the active one, because each level can hold joint data of its
// own.
void DeleteLevelWeights(const Geometry &cGeometry)
{
    for (unsigned l = 0; l < cGeometry.LevelCount(); ++l)
        if (SubdivisionLevel *pLevel = cGeometry.Level(l))
            pLevel->DeleteChildByClass(MeshBoneData::StaticClass());
}

} // namespace

PosingOperation::PosingOperation() : m_pSkeleton(this, QStringLiteral("skeleton")) {}

PosingOperation::~PosingOperation()
{
    delete m_pPose;
}

bool PosingOperation::ExecuteAndInvert()
{
    Skeleton *pSkeleton = m_pSkeleton.Value();
    // Creating a joint and restoring a skeleton may start without one; their handlers take no
    // skeleton argument. For the other kinds this check is what allows the dereferences below. It
    // also comes before the switch, so a wrong kind raises its error only when a skeleton is set.
    if (!pSkeleton && m_eType != typeCreateJoint && m_eType != typeRestoreSkeleton)
        return false;
    switch (m_eType)
    {
    case typeTransformJoint:
        return TransformJointAndInvert(*pSkeleton);
    case typeSelectJoint:
        return SelectJointAndInvert(*pSkeleton);
    case typeMovePivot:
        return MovePivotAndInvert(*pSkeleton);
    case typeDeleteJoint:
        return DeleteBoneAndInvert(*pSkeleton);
    case typeCreateJoint:
        return CreateJointAndInvert();
    case typeBakePose:
        return BakePoseAndInvert(*pSkeleton);
    case typeUnbakePose:
        return UnbakePoseAndInvert(*pSkeleton);
    case typeDeleteSkeleton:
        return DeleteSkeletonAndInvert(*pSkeleton);
    case typeRestoreSkeleton:
        return RestoreSkeletonAndInvert();
    case typeDetachMesh:
        return DetachMeshAndInvert(*pSkeleton);
    case typeReattachMesh:
        return ReattachMeshAndInvert(*pSkeleton);
    case typeCommitWeights:
        return CommitWeightsAndInvert(*pSkeleton);
    case typeRevertWeights:
        return RevertWeightsAndInvert(*pSkeleton);
    case typeNormalizeWeights:
        return NormalizeWeightsAndInvert(*pSkeleton);
    case typeDeletePose:
        return DeletePoseAndInvert(*pSkeleton);
    case typeReinsertPose:
        return ReinsertPoseAndInvert(*pSkeleton);
    case typeRemoveLevelWeights:
        return RemoveLevelWeightsAndInvert();
    case typeRestoreLevelWeights:
        return RestoreLevelWeightsAndInvert(*pSkeleton);
    default:
        throw (new Error(QString(), Error::ecGeneral, "PosingOperation::ExecuteAndInvert", "PosingOperation", __LINE__))
            ->Format(QStringLiteral("Wrong posing operation type."));
    }
}

// The undo history keeps the operation's stream form, which is why callers can pass a local object
// that ends with their own scope. Inputs of the kind have to be filled in before this call.
bool PosingOperation::Run(PosingOperation &cOperation, Skeleton *pSkeleton, int32_t eType, bool bGrouped)
{
    cOperation.m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    cOperation.m_eType = eType;
    return Kernel()->DoOperation(&cOperation, bGrouped);
}

void PosingOperation::DoTransformJoint(Skeleton *pSkeleton, int iJoint, const Matrix &cMatrix, bool bAlreadyApplied,
                                       bool bGrouped)
{
    // There is no null check here: without a skeleton ExecuteAndInvert answers false and nothing
    // changes.
    PosingOperation cOperation;
    cOperation.m_iJoint = iJoint;
    cOperation.m_mTransformation = cMatrix;
    cOperation.m_bApplied = bAlreadyApplied;
    Run(cOperation, pSkeleton, typeTransformJoint, bGrouped);
}

void PosingOperation::DoMovePivot(Skeleton *pSkeleton, int iJoint, const Vector &cNewPivot, const Vector &cOldPivot,
                                  bool bGrouped)
{
    PosingOperation cOperation;
    cOperation.m_iJoint = iJoint;
    cOperation.m_vPivot = cNewPivot;
    // The caller supplies the old pivot because a drag has already moved the joint, so it could no
    // longer be read from there.
    cOperation.m_vOldPivot = cOldPivot;
    Run(cOperation, pSkeleton, typeMovePivot, bGrouped);
}

void PosingOperation::DoSelectJoint(Skeleton *pSkeleton, int iJoint, bool bGrouped, bool bWithPartner)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    cOperation.m_iJoint = iJoint;
    // Deselecting, with 0 or -1, needs no look-up and leaves the partner at -1. A positive index
    // must name a used slot: joint 12 in a table of 10 returns without an undo step.
    if (iJoint > 0)
    {
        const kalvex::Bone *pBone = iJoint < pSkeleton->BoneCount() ? pSkeleton->m_aBones[iJoint] : nullptr;
        if (!pBone)
            return;
        cOperation.m_iPartner = bWithPartner ? pBone->m_iMirrorIndex : -1;
    }
    // The display's state is stored with the operation, so it is at hand when the step is
    // executed.
    cOperation.m_bPartnerColoring = Skeleton::s_pDisplayer && Skeleton::s_pDisplayer->m_bMirror;
    Run(cOperation, pSkeleton, typeSelectJoint, bGrouped);
}

bool PosingOperation::DoBakePose(Skeleton *pSkeleton, bool bGrouped)
{
    // A table of one slot holds just the skeleton, which has no joint to bake.
    if (!pSkeleton || pSkeleton->BoneCount() <= 1 || !pSkeleton->IsPosed())
        return false;
    PosingOperation cOperation;
    Run(cOperation, pSkeleton, typeBakePose, bGrouped);
    // True tells that there was a pose to bake; the answer of Run is not passed on.
    return true;
}

void PosingOperation::DoDeleteSkeleton(Skeleton *pSkeleton, Node *pReference, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    if (pReference)
        cOperation.m_sReferenceID = pReference->StringID();
    Run(cOperation, pSkeleton, typeDeleteSkeleton, bGrouped);
}

void PosingOperation::DoDetachMesh(Skeleton *pSkeleton, Node *pMesh, Node *pReference, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    // Both nodes are optional; a null one leaves its identifier empty.
    if (pMesh)
        cOperation.m_sMeshID = pMesh->StringID();
    if (pReference)
        cOperation.m_sReferenceID = pReference->StringID();
    Run(cOperation, pSkeleton, typeDetachMesh, bGrouped);
}

void PosingOperation::DoCommitWeights(Skeleton *pSkeleton, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    Run(cOperation, pSkeleton, typeCommitWeights, bGrouped);
}

void PosingOperation::DoNormalizeWeights(Skeleton *pSkeleton, bool bGrouped)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    Run(cOperation, pSkeleton, typeNormalizeWeights, bGrouped);
}

void PosingOperation::DoDeletePose(Skeleton *pSkeleton, int iPose)
{
    if (!pSkeleton)
        return;
    PosingOperation cOperation;
    cOperation.m_iPose = iPose;
    Run(cOperation, pSkeleton, typeDeletePose, false);
}

// Takes the geometry out of the lists without deleting it, but its levels' joint weights are
// deleted and not kept. An operation calling this must have saved whatever its inverse needs
// beforehand.
void PosingOperation::DetachMesh(Skeleton &cSkeleton, Geometry *pGeometry)
{
    if (!pGeometry)
        return;
    cSkeleton.m_aSkeletonGeometries.removeAll(pGeometry);
    // The const view keeps the range loop from detaching, and so copying, a shared joint table.
    for (kalvex::Bone *pBone : std::as_const(cSkeleton.m_aBones))
        if (pBone)
            pBone->m_aGeometries.removeAll(pGeometry);
    DeleteLevelWeights(*pGeometry);
}

} // namespace kalvex
