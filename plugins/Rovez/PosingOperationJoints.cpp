// The posing operation's kinds that create and delete joints, each the other's inverse:
// deleting keeps the weights and place needed to create the joint again, creating keeps the
// parent weights it took so that deleting gives them back.
#include "PosingOperation.h"

#include "Kernel.h"
#include "PosingLookups.h"
#include "Transformation.h"

#include <QtCore/QObject>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

using detail::ActiveWeights;
using detail::JointAt;
using detail::LevelWeights;

// Deletes and creates single joints as steps that can be undone. DoCreateJoint and DoDeleteJoint
// check their input, fill a PosingOperation and hand it to Run with a type; DeleteBoneAndInvert
// and CreateJointAndInvert make the change and then switch m_eType to the opposite kind. They
// share the operation's fields: m_aJointWeights and m_vPivot feed the creation, m_aParentWeights
// feeds the deletion, and m_cSnapshot holds the joint data of the levels that are not active.
// Weights have to be read before the joint is detached, since deletion overwrites them.
[[noreturn]] void ThrowDeleteError()
{
    throw (new Error(QString(), Error::ecGeneral, "PosingOperation::DeleteBoneAndInvert", "PosingOperation", __LINE__))
        ->Format(QStringLiteral("Delete bone error."));
}

/// A joint whose geometry list is empty moves every geometry of the skeleton: it gets the
/// skeleton's list, so that a change names its geometries.
void FillEmptyGeometryLists(const Skeleton &cSkeleton)
{
    for (kalvex::Bone *pBone : cSkeleton.m_aBones)
        if (pBone && pBone->m_aGeometries.isEmpty())
            pBone->m_aGeometries = cSkeleton.m_aSkeletonGeometries;
}

/// The stored parent-weight entry of the joint, or null.
MeshBoneData::ParentWeights *ParentEntry(MeshBoneData &cData, uint8_t iBone)
{
    // The result points into the list's own storage, so it holds only until that list changes;
    // DeleteBoneAndInvert also subtracts data() from it to get an index.
    for (MeshBoneData::ParentWeights &cEntry : cData.m_aParentWeights)
        if (cEntry.m_iBone == iBone)
            return &cEntry;
    return nullptr;
}

// Counts the slots that hold a joint, the root's included: a root with one joint gives 2, however
// many freed slots lie between.
int OccupiedSlots(const Skeleton &cSkeleton)
{
    return int(std::count_if(cSkeleton.m_aBones.cbegin(), cSkeleton.m_aBones.cend(), [](const kalvex::Bone *p) { return p; }));
}

} // namespace

// Returns the index of the new joint, or -1 when none was created.
int PosingOperation::DoCreateJoint(Mesh *pMesh, const QVector<float> &aWeights, const Vector &cPosition, bool bGrouped)
{
    if (!pMesh)
        return -1;
    // An empty list passes; any other must hold one weight per vertex, because the weights are
    // later read by vertex index.
    if (!aWeights.isEmpty() && aWeights.size() != qsizetype(pMesh->VertexCount()))
    {
        Kernel()->Log(QStringLiteral("PosingOperation: a joint with %1 weights is not created on a mesh of %2 vertices\n")
                          .arg(aWeights.size())
                          .arg(pMesh->VertexCount()));
        return -1;
    }
    Skeleton *pSkeleton = Skeleton::ByMesh(pMesh, false);
    PosingOperation cOperation;
    cOperation.m_aJointWeights = {MeshWeights{pMesh, aWeights, true}};
    cOperation.m_vPivot = cPosition;
    const TreeNode *pGeometry = pMesh->Parent();
    const auto *pPlacement = pGeometry ? dynamic_cast<const Transformation *>(pGeometry->Parent()) : nullptr;
    // The position comes in the mesh's space. With a placement on both sides it goes through world
    // space into the skeleton's space; otherwise it is used unchanged.
    if (const Transformation *pSkeletonPlacement = pSkeleton ? pSkeleton->TransformationNode() : nullptr; pPlacement && pSkeletonPlacement)
        cOperation.m_vPivot = pSkeletonPlacement->TransformToLocal(pPlacement->TransformToWorld(cPosition, 1.0f), 1.0f);
    // Runs before the joint exists, so the parent weights are set up from values it has not yet
    // touched.
    if (MeshBoneData *pData = LevelWeights(pMesh))
        pData->InitializeSkeletonParentWeights();
    Run(cOperation, pSkeleton, typeCreateJoint, bGrouped);
    // CreateJointAndInvert changes the type only on success, so an unchanged type means that no
    // joint was made.
    return cOperation.m_eType == typeCreateJoint ? -1 : cOperation.m_iJoint;
}

// Deletes one joint, the joint with its mirror partner, or the whole skeleton when only the root
// would remain.
void PosingOperation::DoDeleteJoint(Skeleton *pSkeleton, int iJoint, bool bGrouped, bool bWithPartner)
{
    if (!pSkeleton)
        return;
    class Kernel *pKernel = Kernel();
    pKernel->ProgressStart(QObject::tr("Preparing for bone deletion..."), unsigned(pSkeleton->m_aSkeletonGeometries.size()));
    for (const Geometry *pGeometry : std::as_const(pSkeleton->m_aSkeletonGeometries))
        if (pGeometry)
        {
            // Has to come before the first deletion, which takes the parent's former weights from
            // this data.
            if (MeshBoneData *pData = ActiveWeights(pGeometry))
                pData->InitializeSkeletonParentWeights();
            pKernel->ProgressAdd();
        }
    pKernel->ProgressEnd();

    const int n = OccupiedSlots(*pSkeleton);
    const kalvex::Bone *pBone = iJoint > 0 ? JointAt(*pSkeleton, iJoint) : nullptr;
    // Each joint gets an operation of its own, so deleting a pair calls Run twice.
    const auto fDelete = [&](int iIndex) {
        PosingOperation cOperation;
        cOperation.m_iJoint = iIndex;
        Run(cOperation, pSkeleton, typeDeleteJoint, bGrouped);
    };
    if (bWithPartner && pBone && pBone->m_iMirrorIndex >= 1)
    {
        const int iPartner = pBone->m_iMirrorIndex;
        const bool bPartner = JointAt(*pSkeleton, iPartner) != nullptr;
        // Both cases would leave a bare root: 3 slots are root, joint and partner; 2 slots with a
        // dead partner link are root and joint.
        if ((n == 3 && bPartner) || (n == 2 && !bPartner))
        {
            DoDeleteSkeleton(pSkeleton, nullptr, bGrouped);
            return;
        }
        // A partner link to a slot freed since names no joint to delete.
        if (bPartner)
            fDelete(iPartner);
        // The partner goes first, which clears this joint's link, so this operation stores -1 as
        // partner. Undone in reverse order, this joint returns unlinked, and the partner's
        // creation then restores the link on both sides.
        fDelete(iJoint);
        return;
    }
    if (!bWithPartner && n == 2)
    {
        DoDeleteSkeleton(pSkeleton, nullptr, bGrouped);
        return;
    }
    fDelete(iJoint);
}

// Takes the joint out, gives its weights back to the parent joint and hands its children to that
// parent. The root, a free slot or a joint without a parent joint throws before anything has
// changed.
bool PosingOperation::DeleteBoneAndInvert(Skeleton &cSkeleton)
{
    const int32_t j = m_iJoint;
    kalvex::Bone *pBone = j > 0 ? JointAt(cSkeleton, j) : nullptr;
    auto *pParent = pBone ? dynamic_cast<kalvex::Bone *>(pBone->Parent()) : nullptr;
    if (!pBone || !pParent)
        ThrowDeleteError();
    // Weights name their joints by a single byte, hence the narrowing of both indices.
    const auto iBone = uint8_t(j), iParent = uint8_t(pParent->m_iIndex);

    m_vPivot = pBone->Pivot();
    m_iPartner = pBone->m_iMirrorIndex;
    // The link is cleared on both sides, or the partner would go on naming a freed slot;
    // m_iPartner remembers it for the creation.
    if (kalvex::Bone *pPartner = m_iPartner > 0 ? JointAt(cSkeleton, m_iPartner) : nullptr)
        pPartner->m_iMirrorIndex = -1;
    pBone->m_iMirrorIndex = -1;
    // Needed before the loop below: with an empty geometry list no weights would be recorded, and
    // CreateJointAndInvert refuses an operation without any.
    FillEmptyGeometryLists(cSkeleton);

    m_aJointWeights.clear();
    for (Geometry *pGeometry : std::as_const(pBone->m_aGeometries))
        if (MeshBoneData *pData = ActiveWeights(pGeometry))
        {
            // No entry is marked primary here, so the creation falls back to the first one.
            MeshWeights cWeights{pGeometry->ActiveLevel(), QVector<float>(qsizetype(pData->VertexCount())), false};
            for (unsigned v = 0; v < pData->VertexCount(); ++v)
                cWeights.m_aWeights[v] = pData->VertexWeight(v, iBone, true, true);
            m_aJointWeights.append(std::move(cWeights));
        }

    // Only detaches the joint; the object lives until the delete further down, which keeps the
    // reference to its geometry list valid.
    pParent->RemoveChild(pBone);
    const QVector<Geometry *> &aGeometries = pBone->m_aGeometries;
    for (qsizetype i = 0; i < aGeometries.size(); ++i)
    {
        MeshBoneData *pData = ActiveWeights(aGeometries[i]);
        if (!pData)
            continue;
        // Zeroes the deleted joint at each vertex and sets the parent to its stored weight, rather
        // than adding the two together.
        const auto fGiveBack = [&](const QVector<float> &aWeights) {
            for (unsigned v = 0; v < pData->VertexCount(); ++v)
            {
                pData->SetVertexWeight(v, iBone, 0.0f);
                pData->SetVertexWeight(v, iParent, aWeights[v]);
            }
        };
        // The operation's own parent weights come first, provided there is one list per geometry
        // and this one fits the vertex count. An empty list, as CreateJointAndInvert leaves where
        // no sibling overlapped, falls through to the entry kept in the mesh data.
        MeshBoneData::ParentWeights *pEntry = ParentEntry(*pData, iBone);
        if (m_aParentWeights.size() == aGeometries.size() &&
            m_aParentWeights[i].m_aWeights.size() == qsizetype(pData->VertexCount()))
            fGiveBack(m_aParentWeights[i].m_aWeights);
        else if (pEntry)
        {
            if (pEntry->m_aWeights.size() != qsizetype(pData->VertexCount()))
                continue;
            fGiveBack(pEntry->m_aWeights);
        }
        // The entry goes whichever source was used; it is keyed by joint index, so a later joint
        // in this slot would otherwise find it.
        if (pEntry)
            pData->m_aParentWeights.removeAt(pEntry - pData->m_aParentWeights.data());
    }

    // Asks for the first child each time, so the loop ends only because AddChild moves that child
    // away from the joint.
    while (TreeNode *pChild = pBone->ChildByClass(kalvex::Bone::StaticClass(), 0u))
        pParent->AddChild(pChild, false);
    for (const Geometry *pGeometry : std::as_const(cSkeleton.m_aSkeletonGeometries))
        if (MeshBoneData *pData = ActiveWeights(pGeometry))
        {
            // Comes after the children have moved, so that the parent weights are worked out on
            // the new hierarchy.
            pData->ForgetSubtreeMarks();
            pData->UpdateParentWeights(pParent);
        }
    // The selection must not keep pointing at the joint deleted below.
    if (cSkeleton.m_pSelectedBone == pBone)
        cSkeleton.m_pSelectedBone = nullptr;
    // The slot is emptied, not removed: other joints keep their indices, which weights and mirror
    // links refer to, and m_iJoint still names the place for the creation.
    cSkeleton.m_aBones[j] = nullptr;
    delete pBone;
    m_eType = typeCreateJoint;

    // Only the active level keeps joint data; the others' are kept here, so that creating the
    // joint again puts them back.
    m_cSnapshot.m_aMeshes.clear();
    for (const Geometry *pGeometry : std::as_const(cSkeleton.m_aSkeletonGeometries))
    {
        if (!pGeometry)
            continue;
        MeshRecord cRecord;
        cRecord.m_sName = pGeometry->StringID();
        const SubdivisionLevel *pActive = pGeometry->ActiveLevel();
        for (SubdivisionLevel *pLevel = pGeometry->LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
        {
            MeshBoneData *pData = pLevel != pActive ? LevelWeights(pLevel) : nullptr;
            if (!pData)
                continue;
            cRecord.m_aLevels.append({pData->m_aVertexData, pData->m_aColors, pData->m_aParentWeights, int32_t(pLevel->Index())});
            // The record already holds copies of the three lists, so the data can be detached and
            // deleted.
            pLevel->RemoveChild(pData);
            delete pData;
        }
        if (!cRecord.m_aLevels.isEmpty())
            m_cSnapshot.m_aMeshes.append(std::move(cRecord));
    }
    Kernel()->Redraw();
    Kernel()->RefreshUI();
    return true;
}

// Serves a new joint, with one primary entry, as well as the undoing of a deletion, with one entry
// per geometry. CreateChildBone handles the primary mesh; the loop further down spreads the
// weights over the others.
bool PosingOperation::CreateJointAndInvert()
{
    if (m_aJointWeights.isEmpty())
        return false;
    // Stays 0 when no entry is primary, as after a deletion.
    qsizetype b = 0;
    for (qsizetype m = 0; m < m_aJointWeights.size(); ++m)
        if (m_aJointWeights[m].m_bPrimary)
        {
            b = m;
            break;
        }
    Mesh *pMesh = m_aJointWeights[b].m_pMesh;
    Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton)
        pSkeleton = Skeleton::ByMesh(pMesh, false);
    if (!pMesh || !pSkeleton)
        return false;
    MeshBoneData *pData = LevelWeights(pMesh);
    FillEmptyGeometryLists(*pSkeleton);
    kalvex::Bone *pNew = pSkeleton->CreateChildBone(m_aJointWeights[b].m_aWeights, m_vPivot, pData, m_iJoint);
    if (!pNew)
        return false;
    m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);

    // Keeps one entry per weight list, in the same order, because the deletion compares this count
    // with the joint's geometry count.
    m_aParentWeights = QVector<MeshWeights>(m_aJointWeights.size());
    m_aParentWeights[b].m_pMesh = pMesh;
    // Takes the last entry, so it counts on the new joint's parent weights standing at the end of
    // the list.
    if (pData && !pData->m_aParentWeights.isEmpty())
        m_aParentWeights[b].m_aWeights = pData->m_aParentWeights.last().m_aWeights;
    pNew->m_iMirrorIndex = m_iPartner;
    // The partner lost its link when this joint was deleted: it gets it back.
    if (kalvex::Bone *pPartner = m_iPartner > 0 ? JointAt(*pSkeleton, m_iPartner) : nullptr; pPartner && pPartner->m_iMirrorIndex < 0)
        pPartner->m_iMirrorIndex = pNew->m_iIndex;

    const auto iNew = uint8_t(pNew->m_iIndex);
    if (auto *pParent = dynamic_cast<kalvex::Bone *>(pNew->Parent()))
    {
        const auto iParent = uint8_t(pParent->m_iIndex);
        for (qsizetype m = 0; m < m_aJointWeights.size(); ++m)
        {
            // The primary mesh gives null here and is skipped, since its weights went to
            // CreateChildBone.
            MeshBoneData *pOther = m != b ? LevelWeights(m_aJointWeights[m].m_pMesh) : nullptr;
            const QVector<float> &t = m_aJointWeights[m].m_aWeights;
            if (!pOther || t.isEmpty() || t.size() != qsizetype(pOther->VertexCount()))
                continue;
            m_aParentWeights[m].m_pMesh = m_aJointWeights[m].m_pMesh;
            QVector<uint8_t> aOverlapped;
            // Collects the parent's other child joints that already share vertices with the new
            // weights; they decide which of the two rules below applies.
            for (TreeNode *pChild = pParent->FirstChild(); pChild; pChild = pChild->NextSibling())
                if (const auto *pSibling = dynamic_cast<const kalvex::Bone *>(pChild);
                    pSibling && pSibling != pNew && pSibling->IsOverlappedOf(t, pOther))
                    aOverlapped.append(uint8_t(pSibling->m_iIndex));
            QVector<float> &aStored = m_aParentWeights[m].m_aWeights;
            // Filled only when siblings overlap; otherwise it stays empty and the deletion turns
            // to the mesh data's entry.
            if (!aOverlapped.isEmpty())
                aStored = QVector<float>(t.size(), 0.0f);
            for (unsigned v = 0; v < pOther->VertexCount(); ++v)
            {
                pOther->ValidateVertex(v);
                if (!aOverlapped.isEmpty())
                {
                    if (t[v] > MeshBoneData::s_fNoWeight)
                    {
                        const float a = pOther->VertexWeight(v, iParent, true, true);
                        const float o = pOther->VertexWeight(v, iParent, false, true);
                        // Where both readings of the parent agree, it simply gives up the new
                        // share: 0.8 with a new weight of 0.3 leaves 0.5.
                        if (std::fabs(a - o) < MeshBoneData::s_fNoWeight)
                        {
                            aStored[v] = o;
                            pOther->SetVertexWeight(v, iParent, o - t[v]);
                        }
                        else
                        {
                            // Starts above any possible remainder. Siblings at 0.25 and 0.6 with a
                            // new weight of 0.3 leave 0.75, 0.4 and 0.7, so the parent gets 0.4.
                            float k = 1000.0f;
                            for (const uint8_t s : std::as_const(aOverlapped))
                                k = std::min(k, 1.0f - pOther->VertexWeight(v, s, true, true));
                            k = std::min(k, 1.0f - t[v]);
                            aStored[v] = o;
                            pOther->SetVertexWeight(v, iParent, k);
                        }
                        pOther->SetVertexWeight(v, iNew, t[v]);
                    }
                }
                else
                {
                    const float o = pOther->VertexWeight(v, iParent, false, true);
                    const float s = pOther->VertexWeight(v, iNew, true, true);
                    // The new joint receives only what its present reading s lacks: t 0.7 and s
                    // 0.2 give 0.5, and the parent drops to 0. With s at 0 and the parent at 0.9,
                    // the joint gets 0.7 and the parent keeps 0.2.
                    const float e = std::max(t[v] - s, 0.0f);
                    pOther->SetVertexWeight(v, iNew, e);
                    pOther->SetVertexWeight(v, iParent, s > MeshBoneData::s_fNoWeight ? 0.0f : std::max(o - e, 0.0f));
                }
                pOther->ValidateVertex(v);
            }
        }
    }

    m_aJointWeights.clear();
    for (Geometry *pGeometry : std::as_const(pSkeleton->m_aSkeletonGeometries))
    {
        if (!pGeometry)
            continue;
        if (SkeletonReference *pReference = detail::ReferenceChild(*pGeometry))
            if (const SubdivisionLevel *pActive = pGeometry->ActiveLevel())
                pReference->SetLastModifiedLevelIndex(int(pActive->Index()));
        // The other levels' joint data that deleting the joint took away.
        for (const MeshRecord &cRecord : std::as_const(m_cSnapshot.m_aMeshes))
        {
            if (cRecord.m_sName != pGeometry->StringID())
                continue;
            for (const LevelRecord &cLevel : cRecord.m_aLevels)
            {
                // A level that no longer exists is passed over, and the active one is left alone
                // because its weights were set above.
                SubdivisionLevel *pLevel = cLevel.m_iLevel >= 0 ? pGeometry->Level(unsigned(cLevel.m_iLevel)) : nullptr;
                if (pLevel && pLevel != pGeometry->ActiveLevel())
                    detail::PutLevelWeights(*pLevel, cLevel, *pSkeleton, detail::ReferenceChild(*pGeometry));
            }
        }
    }
    m_cSnapshot.m_aMeshes.clear();
    m_iJoint = pNew->m_iIndex;
    // A count of 2 is taken as the root and this joint, so undoing has to remove the whole
    // skeleton.
    m_eType = pSkeleton->BoneCount() > 2 ? typeDeleteJoint : typeDeleteSkeleton;
    Kernel()->Redraw();
    Kernel()->RefreshUI();
    return true;
}

} // namespace kalvex
