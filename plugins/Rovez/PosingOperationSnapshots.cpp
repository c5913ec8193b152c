// The posing operation's kinds that change a skeleton as a whole: making the live pose
// permanent and taking it back, deleting a skeleton and rebuilding it, and taking a geometry
// out of a skeleton and putting it back. Geometries and references are found again by their
// identifiers: the nodes may have been deleted and made anew between two steps.
#include "PosingOperation.h"

#include "Kernel.h"
#include "LayerMeshData.h"
#include "PosingLookups.h"
#include "Scene.h"
#include "Transformation.h"

#include <QtCore/QHash>

namespace kalvex {

namespace detail {

// Prefers the reference that is a child of the geometry now. The identifier comes in when there is
// no such child, as when the reference has already left its geometry but still exists as a node.
// Returns null when neither way finds one, and the callers here then skip the geometry or stop the
// step.
SkeletonReference *FindReference(const Geometry &cGeometry, const QString &sReferenceID)
{
    if (SkeletonReference *pReference = ReferenceChild(cGeometry))
        return pReference;
    // Without an identifier there is nothing to search by, so the walk over the nodes is skipped.
    if (sReferenceID.isEmpty())
        return nullptr;
    // Walks the whole node list, because a reference without a parent cannot be reached through
    // the scene's tree.
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (auto *pReference = dynamic_cast<SkeletonReference *>(pNode); pReference && pReference->StringID() == sReferenceID)
            return pReference;
    return nullptr;
}

// Returns the first geometry of the scene with this identifier. The null test sits in the loop
// condition, so without a scene the loop ends at once and the result is null. Callers must expect
// null, since a geometry may have been deleted between two steps.
Geometry *SceneGeometry(const QString &sID)
{
    const Scene *pScene = Kernel()->Scene();
    for (unsigned i = 0; pScene && i < pScene->GeometryCount(); ++i)
        if (Geometry *pGeometry = pScene->Geometry(i); pGeometry && pGeometry->StringID() == sID)
            return pGeometry;
    return nullptr;
}

// Replaces the joint data of one level with the recorded one. The record holds one joint slot per
// vertex, so it fits only a level with the same vertex count: a record of 500 slots is refused by
// a level of 642 vertices. A null pReference is allowed and just leaves out the handling of the
// last modified level.
bool PutLevelWeights(SubdivisionLevel &cLevel, const LevelRecord &cRecord, Skeleton &cSkeleton,
                     SkeletonReference *pReference)
{
    // Tested before anything is deleted, so a refused record leaves the level's present joint data
    // in place.
    if (cRecord.m_aJointSlots.size() != qsizetype(cLevel.VertexCount()))
        return false;
    cLevel.DeleteChildByClass(MeshBoneData::StaticClass());
    auto *pData = new MeshBoneData();
    // The skeleton is set before the data becomes a child of the level, so it is already known
    // while linking runs.
    pData->m_pSkeleton = &cSkeleton;
    // Linking carries weights from the last modified level; none is named while it links.
    const int iModified = pReference ? pReference->LastModifiedLevelIndex() : -1;
    if (pReference)
        pReference->SetLastModifiedLevelIndex(-1);
    cLevel.AddChild(pData, false);
    // Puts back the index that was hidden for the linking, so the reference names the same level
    // as before the call.
    if (pReference)
        pReference->SetLastModifiedLevelIndex(iModified);
    // Filled in after AddChild, so that the recorded arrays replace whatever linking may have put
    // there.
    pData->m_aVertexData = cRecord.m_aJointSlots;
    pData->m_aColors = cRecord.m_aColors;
    pData->m_aParentWeights = cRecord.m_aParentWeightEntries;
    cLevel.ContentChanged();
    return true;
}

} // namespace detail

namespace {

using detail::JointAt;
using detail::LevelWeights;

// Copies the part of a joint that baking changes and undo must bring back. ApplyState is its
// mirror image: a value added here has to be added there, in JointState and in the stream code as
// well, or it is lost on undo or after loading.
JointState StateOf(const Bone &cBone)
{
    JointState s;
    s.m_qTransformation = cBone.m_cRigidTransformation;
    s.m_mTransformation = cBone.m_mLive;
    s.m_mAccumulated = cBone.m_mAccumulated;
    s.m_vPivot = cBone.m_vPivot;
    s.m_iTransformKind = cBone.m_iTransformationMode;
    return s;
}

// Writes back what StateOf took. Index, name, parent, partner and geometry list are not part of
// the state; RestoreSkeletonAndInvert sets those itself.
void ApplyState(Bone &cBone, const JointState &s)
{
    cBone.m_cRigidTransformation = s.m_qTransformation;
    cBone.m_mLive = s.m_mTransformation;
    cBone.m_mAccumulated = s.m_mAccumulated;
    cBone.m_vPivot = s.m_vPivot;
    cBone.m_iTransformationMode = s.m_iTransformKind;
}

// Absolute positions, indexed by mesh vertex. They can be put back only while the mesh has the
// same vertex count, which UnbakePoseAndInvert tests before it uses them.
QVector<Vector> Positions(const Mesh &cMesh)
{
    QVector<Vector> aPositions(qsizetype(cMesh.VertexCount()));
    for (unsigned k = 0; k < cMesh.VertexCount(); ++k)
        aPositions[k] = cMesh.VertexPosition(k);
    return aPositions;
}

/// The layer vertex of every mesh vertex the layer holds.
QHash<unsigned, unsigned> LayerVertices(LayerMeshData &cLayer)
{
    QHash<unsigned, unsigned> aMap;
    aMap.reserve(qsizetype(cLayer.VertexCount()));
    // QHash::insert replaces an existing entry, so if two layer vertices named the same mesh
    // vertex, the later one would be kept.
    for (unsigned l = 0; l < cLayer.VertexCount(); ++l)
        aMap.insert(cLayer.MeshVertexIndex(l), l);
    return aMap;
}

/// The stored mesh vertices become the layer vertices they have now; a vertex the layer no
/// longer holds gets one, so that no two stored offsets land on the same layer vertex.
void ToLayerVertices(LayerMeshData &cLayer, QVector<uint32_t> &aIndices)
{
    // Example: the stored mesh vertices are 7 and 12, and the layer holds vertex 7 as its entry 0
    // but not 12. An entry is made for 12; if that becomes entry 2, the list ends as 0 and 2.
    QHash<unsigned, unsigned> aMap = LayerVertices(cLayer);
    bool bCreated = false;
    for (const uint32_t v : std::as_const(aIndices))
        if (!aMap.contains(v))
        {
            cLayer.LayerVertexIndex(v, true);
            bCreated = true;
        }
    if (bCreated)
    {
        // The first map lacks the entries just made. It is built again after FinishChanges, so
        // that it shows the numbering the layer ends up with.
        cLayer.FinishChanges();
        aMap = LayerVertices(cLayer);
    }
    for (uint32_t &v : aIndices)
        v = aMap.value(v, 0u);
}

/// Takes the joint data of every level of the geometry into a record (removing it) together
/// with the reference's values; the reference is deleted unless it is already leaving (out
/// of its geometry, being destroyed by its owner).
MeshRecord TakeGeometry(Geometry &cGeometry, SkeletonReference &cReference, const QString &sReferenceID)
{
    // All values are copied out before the reference may be deleted at the end, so a caller must
    // not use cReference after this call.
    MeshRecord cRecord;
    for (unsigned i = 0; i < cGeometry.LevelCount(); ++i)
    {
        SubdivisionLevel *pLevel = cGeometry.Level(i);
        MeshBoneData *pData = LevelWeights(pLevel);
        if (!pData)
            continue;
        // Levels without joint data are left out, so a record's position in the list says nothing
        // about its level. That is why the level's index is stored with it: data on levels 0 and 2
        // gives two records, with indices 0 and 2. The arrays are copied before the data is
        // deleted below.
        cRecord.m_aLevels.append({pData->m_aVertexData, pData->m_aColors, pData->m_aParentWeights, int32_t(i)});
        pLevel->RemoveChild(pData);
        delete pData;
        pLevel->ContentChanged();
    }
    cRecord.m_sName = cGeometry.StringID();
    cRecord.m_iLastModifiedLevel = -1;
    cRecord.m_iReferenceKind = cReference.m_iTransformationStatus;
    cRecord.m_mReference = cReference.m_mSkeletonToMesh;
    cRecord.m_mReferenceInverse = cReference.m_mMeshToSkeleton;
    cRecord.m_qReference = cReference.m_cSkeletonToMesh;
    cRecord.m_qReferenceInverse = cReference.m_cMeshToSkeleton;
    if (sReferenceID.isEmpty() || cReference.Parent())
    {
        // Its skeleton is being taken apart here: the reference leaves without posing steps.
        cReference.m_pSkeleton.SetValue(nullptr, Attribute::tfSilent);
        // Taken out of its parent first, so that the geometry does not keep a pointer to a deleted
        // child.
        if (TreeNode *pParent = cReference.Parent())
            pParent->RemoveChild(&cReference);
        delete &cReference;
    }
    return cRecord;
}

/// The geometry's reference and joint data made anew from the record, for the skeleton.
void PutGeometry(Geometry &cGeometry, const MeshRecord &cRecord, Skeleton &cSkeleton)
{
    // An old reference and old joint data are cleared away first, so the geometry ends with one
    // reference and with no weights but those of the record. The old reference's link is emptied
    // silently, as in TakeGeometry.
    if (SkeletonReference *pOld = detail::ReferenceChild(cGeometry))
    {
        pOld->m_pSkeleton.SetValue(nullptr, Attribute::tfSilent);
        cGeometry.RemoveChild(pOld);
        delete pOld;
    }
    for (unsigned i = 0; i < cGeometry.LevelCount(); ++i)
        if (SubdivisionLevel *pLevel = cGeometry.Level(i))
            pLevel->DeleteChildByClass(MeshBoneData::StaticClass());

    // Skeleton and geometry are set before AddChild, so the reference is complete when it enters
    // the tree. The recorded matrices follow after it, so that they have the last word.
    auto *pReference = new SkeletonReference();
    pReference->m_pSkeleton.SetValue(&cSkeleton, Attribute::tfSilent);
    pReference->m_pGeometry = &cGeometry;
    cGeometry.AddChild(pReference, false);
    pReference->m_iTransformationStatus = cRecord.m_iReferenceKind;
    pReference->m_mSkeletonToMesh = cRecord.m_mReference;
    pReference->m_mMeshToSkeleton = cRecord.m_mReferenceInverse;
    pReference->m_cSkeletonToMesh = cRecord.m_qReference;
    pReference->m_cMeshToSkeleton = cRecord.m_qReferenceInverse;
    // The previous placement is not in the record. It is taken from where the geometry stands now,
    // so a move made in the meantime is not seen later as a new change of placement.
    if (const Transformation *pPlacement = pReference->m_pPlacement.Value())
        pReference->m_mPreviousPlacement = pPlacement->LocalToWorldMatrix();

    // A negative level, or one the geometry does not have now, is passed over silently. A level
    // with another vertex count is logged, and the remaining levels are still restored.
    for (const LevelRecord &cLevel : cRecord.m_aLevels)
        if (SubdivisionLevel *pLevel = cLevel.m_iLevel >= 0 ? cGeometry.Level(unsigned(cLevel.m_iLevel)) : nullptr;
            pLevel && !detail::PutLevelWeights(*pLevel, cLevel, cSkeleton, pReference))
            Kernel()->Log(QStringLiteral("PosingOperation: level %1 of %2 has another vertex count; its joint weights are not restored\n")
                              .arg(cLevel.m_iLevel)
                              .arg(cRecord.m_sName));
    // Ends with no level named as last modified, matching the -1 that TakeGeometry writes into the
    // record.
    pReference->SetLastModifiedLevelIndex(-1);
}

} // namespace

// The order matters: shapes and joint states are recorded while the pose is still live, then
// Finalize makes it permanent, and only then are the stored vertex numbers translated to the layer
// as Finalize left it. The operation then turns into its own inverse by changing its type, so
// running it again undoes the step.
bool PosingOperation::BakePoseAndInvert(Skeleton &cSkeleton)
{
    m_aMeshShapes.clear();
    for (const Geometry *pGeometry : std::as_const(cSkeleton.m_aSkeletonGeometries))
    {
        // Geometries without an active level have no shape to record and are skipped.
        SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        if (!pLevel)
            continue;
        MeshShape cShape;
        cShape.m_pMesh = pLevel;
        if (LayerMeshData *pLayer = pLevel->ActiveLayer())
        {
            // With an active layer, offsets are kept instead of positions, each with the mesh
            // vertex it belongs to. A layer holding mesh vertices 5, 9 and 2 gives three offsets
            // and the indices 5, 9, 2. These are mesh vertices until ToLayerVertices turns them
            // into layer vertices after Finalize.
            cShape.m_aValues.resize(qsizetype(pLayer->VertexCount()));
            cShape.m_aIndices.resize(qsizetype(pLayer->VertexCount()));
            for (unsigned k = 0; k < pLayer->VertexCount(); ++k)
            {
                cShape.m_aValues[k] = pLayer->VertexDelta(k);
                cShape.m_aIndices[k] = pLayer->MeshVertexIndex(k);
            }
        }
        else
        {
            // Without a layer the other levels follow the active one: they are kept too.
            for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
                if (SubdivisionLevel *pOther = pGeometry->Level(l); pOther && pOther != pLevel)
                    m_aMeshShapes.append(MeshShape{pOther, Positions(*pOther), {}});
            // The index list stays empty here, which marks the values as positions of all vertices
            // in order.
            cShape.m_aValues = Positions(*pLevel);
        }
        m_aMeshShapes.append(std::move(cShape));
    }
    // One state per slot, empty slots included, so that state i belongs to joint i when the pose
    // is taken back.
    m_aJointStates = QVector<JointState>(cSkeleton.BoneCount());
    for (int i = 0; i < cSkeleton.BoneCount(); ++i)
        if (const kalvex::Bone *pBone = cSkeleton.m_aBones[i])
            m_aJointStates[i] = StateOf(*pBone);

    cSkeleton.Finalize();

    // Shapes recorded without a layer have no active layer as a rule and an empty index list in
    // any case, so nothing is translated for them.
    for (MeshShape &cShape : m_aMeshShapes)
        if (LayerMeshData *pLayer = cShape.m_pMesh->ActiveLayer())
            ToLayerVertices(*pLayer, cShape.m_aIndices);
    m_eType = typeUnbakePose;
    return true;
}

// Puts back the shapes first and the joint states after them, then drops both lists, since the
// next bake records them anew. A mesh whose reference was read back as null is skipped, and the
// others are still restored.
bool PosingOperation::UnbakePoseAndInvert(Skeleton &cSkeleton)
{
    for (const MeshShape &cShape : std::as_const(m_aMeshShapes))
    {
        Mesh *pMesh = cShape.m_pMesh;
        if (!pMesh)
            continue;
        if (LayerMeshData *pLayer = pMesh->ActiveLayer())
        {
            // Positions recorded without a layer have no indices. If a layer is active now, the
            // sizes differ and the shape is left alone instead of being read as offsets.
            if (cShape.m_aIndices.size() != cShape.m_aValues.size())
                continue;
            // All layer vertices are reset before the recorded offsets go in, because baking may
            // have added some that the record does not name. With five layer vertices and recorded
            // indices 0, 1 and 4, vertices 2 and 3 keep the reset value.
            for (unsigned k = 0; k < pLayer->VertexCount(); ++k)
                pLayer->SetVertexDelta(k, pLayer->MeshVertexIndex(k), Vector(), true);
            // An index beyond the layer's present size is ignored, so a record from a larger layer
            // cannot write past its end.
            for (qsizetype a = 0; a < cShape.m_aIndices.size(); ++a)
                if (const unsigned k = cShape.m_aIndices[a]; k < pLayer->VertexCount())
                    pLayer->SetVertexDelta(k, pLayer->MeshVertexIndex(k), cShape.m_aValues[a], true);
        }
        else if (cShape.m_aValues.size() == qsizetype(pMesh->VertexCount()))
        {
            for (unsigned k = 0; k < pMesh->VertexCount(); ++k)
                pMesh->SetVertexPosition(k, cShape.m_aValues[k]);
        }
        pMesh->ContentChanged();
        // The joint data depends on the mesh's shape as well, so it is told of the change
        // separately.
        if (MeshBoneData *pData = LevelWeights(pMesh))
            pData->ContentChanged();
        pMesh->RecalculateNormals(false);
    }
    // Bounded by both lists, as joints may have been added or removed since the bake. Joints
    // without a recorded state keep the one they have.
    for (int i = 0; i < cSkeleton.BoneCount() && i < m_aJointStates.size(); ++i)
        if (kalvex::Bone *pBone = cSkeleton.m_aBones[i])
            ApplyState(*pBone, m_aJointStates[i]);
    m_aMeshShapes.clear();
    m_aJointStates.clear();
    // While this is off, Skeleton::TransformationCount reports 0 transformations, so the restored
    // pose would not be offered to the meshes.
    cSkeleton.m_bPosingActive = true;
    Kernel()->Redraw();
    m_eType = typeBakePose;
    return true;
}

// Records the geometries first, since that also removes their joint data and references, then the
// skeleton's own values and joints, and deletes the nodes last. The caller's cSkeleton is gone
// when this returns.
bool PosingOperation::DeleteSkeletonAndInvert(Skeleton &cSkeleton)
{
    m_cSnapshot = SkeletonSnapshot();
    // A copy of the list, so the loop does not depend on the skeleton's own list staying unchanged
    // while references are deleted.
    const QVector<Geometry *> aGeometries = cSkeleton.m_aSkeletonGeometries;
    for (Geometry *pGeometry : aGeometries)
    {
        if (!pGeometry)
            continue;
        if (SkeletonReference *pReference = detail::FindReference(*pGeometry, m_sReferenceID))
            m_cSnapshot.m_aMeshes.append(TakeGeometry(*pGeometry, *pReference, m_sReferenceID));
    }
    m_cSnapshot.m_sName = cSkeleton.StringID();
    m_cSnapshot.m_bFlagA = cSkeleton.m_bPosingActive;
    m_cSnapshot.m_bFlagB = cSkeleton.m_bMirrorColoring;
    Transformation *pPlacement = cSkeleton.TransformationNode();
    // The world matrix is kept, because the restored placement node becomes a direct child of the
    // scene whatever its parent was before.
    m_cSnapshot.m_mPlacement = pPlacement ? pPlacement->LocalToWorldMatrix() : Matrix().SetIdentity();
    m_cSnapshot.m_iSelectedJoint = cSkeleton.m_pSelectedBone ? cSkeleton.m_pSelectedBone->m_iIndex : -1;
    m_cSnapshot.m_aJoints = QVector<JointRecord>(cSkeleton.BoneCount());
    for (int i = 0; i < cSkeleton.BoneCount(); ++i)
    {
        JointRecord &cJoint = m_cSnapshot.m_aJoints[i];
        const kalvex::Bone *pBone = cSkeleton.m_aBones[i];
        if (!pBone)
        {
            // The slot is kept and marked vacant, so the joints behind it keep their indices,
            // which the stored vertex weights refer to.
            cJoint.m_bVacant = true;
            continue;
        }
        // The cast assigns just the JointState part of the record; the remaining fields are filled
        // in one by one below.
        static_cast<JointState &>(cJoint) = StateOf(*pBone);
        cJoint.m_iPartner = pBone->m_iMirrorIndex;
        // A null entry is stored as an empty identifier and becomes null again on restoring, so
        // the list keeps its length and order.
        for (const Geometry *pGeometry : pBone->m_aGeometries)
            cJoint.m_aGeometries.append(pGeometry ? pGeometry->StringID() : QString());
        cJoint.m_bEmpty = pBone->m_bEmpty;
        const auto *pParent = dynamic_cast<const kalvex::Bone *>(pBone->Parent());
        // Slot 0 is the skeleton itself, so 0 stands both for a joint directly below it and for
        // one whose parent is no joint.
        cJoint.m_iParent = pParent && i > 0 ? pParent->m_iIndex : 0;
        cJoint.m_sName = pBone->Name();
    }
    // The operation's link is emptied before the node is deleted, so it does not point at a
    // deleted skeleton.
    m_pSkeleton.SetValue(nullptr, Attribute::tfSilent);
    cSkeleton.m_aSkeletonGeometries.clear();
    // If the skeleton has a placement node, that node is removed and deleted in its stead;
    // restoring makes a new pair of both.
    TreeNode *pNode = pPlacement ? static_cast<TreeNode *>(pPlacement) : &cSkeleton;
    if (TreeNode *pParent = pNode->Parent())
        pParent->RemoveChild(pNode);
    delete pNode;
    Kernel()->Redraw();
    Kernel()->RefreshUI();
    m_eType = typeRestoreSkeleton;
    return true;
}

// Builds placement and skeleton, then geometries, then joints, and hangs the joints below their
// parents last. The early returns come before anything is added to the scene and leave type and
// snapshot unchanged.
bool PosingOperation::RestoreSkeletonAndInvert()
{
    Scene *pScene = Kernel()->Scene();
    // A snapshot always holds the skeleton's own slot; one without is no snapshot.
    if (!pScene || m_cSnapshot.m_aJoints.isEmpty())
        return false;
    auto *pPlacement = dynamic_cast<Transformation *>(Kernel()->CreateClassInstance(Transformation::StaticClass()));
    if (!pPlacement)
        return false;
    auto *pSkeleton = new Skeleton();
    pScene->AddChild(pPlacement, false);
    pPlacement->AddChild(pSkeleton, false);
    pSkeleton->SetStringID(m_cSnapshot.m_sName);
    pSkeleton->m_bPosingActive = m_cSnapshot.m_bFlagA;
    pSkeleton->m_bMirrorColoring = m_cSnapshot.m_bFlagB;
    pPlacement->SetLocalToWorldMatrix(m_cSnapshot.m_mPlacement);

    // One slot per recorded geometry. A geometry that is not found leaves its slot null, so slot m
    // still belongs to record m.
    pSkeleton->m_aSkeletonGeometries = QVector<Geometry *>(m_cSnapshot.m_aMeshes.size(), nullptr);
    for (qsizetype m = 0; m < m_cSnapshot.m_aMeshes.size(); ++m)
        if (Geometry *pGeometry = detail::SceneGeometry(m_cSnapshot.m_aMeshes[m].m_sName))
        {
            pSkeleton->m_aSkeletonGeometries[m] = pGeometry;
            PutGeometry(*pGeometry, m_cSnapshot.m_aMeshes[m], *pSkeleton);
        }

    const QVector<JointRecord> &aJoints = m_cSnapshot.m_aJoints;
    pSkeleton->m_aBones = QVector<kalvex::Bone *>(aJoints.size(), nullptr);
    for (qsizetype i = 0; i < aJoints.size(); ++i)
    {
        const JointRecord &cJoint = aJoints[i];
        // Slot 0 is exempt, because the skeleton itself exists already and has to fill it even if
        // the record calls it vacant.
        if (i > 0 && cJoint.m_bVacant)
            continue;
        kalvex::Bone *pBone = i == 0 ? pSkeleton : new kalvex::Bone(nullptr, -1);
        pBone->m_pSkeleton = pSkeleton;
        pBone->SetName(cJoint.m_sName);
        ApplyState(*pBone, cJoint);
        pBone->m_iIndex = int32_t(i);
        pBone->m_iMirrorIndex = cJoint.m_iPartner;
        pBone->m_aGeometries.clear();
        for (const QString &sID : cJoint.m_aGeometries)
            pBone->m_aGeometries.append(sID.isEmpty() ? nullptr : detail::SceneGeometry(sID));
        pBone->m_bEmpty = cJoint.m_bEmpty;
        pSkeleton->m_aBones[i] = pBone;
    }
    if (m_cSnapshot.m_iSelectedJoint >= 0)
        pSkeleton->m_pSelectedBone = JointAt(*pSkeleton, m_cSnapshot.m_iSelectedJoint);
    // Parents are set in a second pass, because a joint may have a parent with a higher index:
    // joint 1 below joint 3 can be attached only once joint 3 exists.
    for (qsizetype i = 1; i < aJoints.size(); ++i)
        if (kalvex::Bone *pBone = pSkeleton->m_aBones[i])
        {
            // A parent that names the joint itself or no joint (a damaged record) is the skeleton.
            kalvex::Bone *pParent = aJoints[i].m_iParent != i ? JointAt(*pSkeleton, aJoints[i].m_iParent) : nullptr;
            (pParent ? pParent : pSkeleton)->AddChild(pBone, false);
        }
    // aJoints refers into the snapshot, so it must not be cleared before the last use above.
    m_cSnapshot = SkeletonSnapshot();
    m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    Kernel()->Redraw();
    Kernel()->RefreshUI();
    m_eType = typeDeleteSkeleton;
    return true;
}

bool PosingOperation::DetachMeshAndInvert(Skeleton &cSkeleton)
{
    // Everything is looked up before anything changes: a step that stops leaves the skeleton as it was.
    QVector<Geometry *> &aGeometries = cSkeleton.m_aSkeletonGeometries;
    qsizetype iEntry = -1;
    // Stops at the first match. Null entries are passed over.
    for (qsizetype i = 0; i < aGeometries.size() && iEntry < 0; ++i)
        if (aGeometries[i] && aGeometries[i]->StringID() == m_sMeshID)
            iEntry = i;
    if (iEntry < 0)
        return false;
    Geometry *pGeometry = aGeometries[iEntry];
    SkeletonReference *pReference = detail::FindReference(*pGeometry, m_sReferenceID);
    if (!pReference)
        return false;
    // aGeometries is the skeleton's own list, not a copy, so this already detaches the geometry.
    // The pointer was fetched before, as the index is no longer valid afterwards.
    aGeometries.remove(iEntry);
    // The snapshot holds exactly one mesh record after this, which ReattachMeshAndInvert requires.
    // pReference may be deleted by the call.
    m_cSnapshot.m_aMeshes = {TakeGeometry(*pGeometry, *pReference, m_sReferenceID)};
    for (kalvex::Bone *pBone : std::as_const(cSkeleton.m_aBones))
        if (pBone)
            pBone->RemoveGeometry(pGeometry);
    Kernel()->Redraw();
    m_eType = typeReattachMesh;
    return true;
}

// Refuses when the geometry is gone, when the snapshot does not hold exactly one record, or when
// the geometry is already in the skeleton's list, which would enter it twice. Nothing has changed
// in these cases. The geometry is added at the end of the list, whatever its place was before.
bool PosingOperation::ReattachMeshAndInvert(Skeleton &cSkeleton)
{
    Geometry *pGeometry = detail::SceneGeometry(m_sMeshID);
    if (!pGeometry || m_cSnapshot.m_aMeshes.size() != 1 || cSkeleton.m_aSkeletonGeometries.contains(pGeometry))
        return false;
    cSkeleton.m_aSkeletonGeometries.append(pGeometry);
    PutGeometry(*pGeometry, m_cSnapshot.m_aMeshes.first(), cSkeleton);
    if (SkeletonReference *pReference = detail::ReferenceChild(*pGeometry))
        pReference->m_pSkeleton = m_pSkeleton;
    // Joints that list the geometry already are left out, so that none holds it twice.
    for (kalvex::Bone *pBone : std::as_const(cSkeleton.m_aBones))
        if (pBone && !pBone->IsGeometryContained(pGeometry))
            pBone->AddGeometry(pGeometry);
    m_cSnapshot.m_aMeshes.clear();
    Kernel()->Redraw();
    m_eType = typeDetachMesh;
    return true;
}

} // namespace kalvex
