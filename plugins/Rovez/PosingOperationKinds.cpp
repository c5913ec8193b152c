// The posing operation's kinds that work on one joint, on the weights of the skeleton's meshes
// and on the saved poses. Each performs its change and leaves the operation as its inverse.
#include "PosingOperation.h"

#include "Geometry.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "Pose.h"
#include "PosingLookups.h"
#include "SubdivisionLevel.h"
#include "ViewPort.h"

#include <cmath>
#include <utility>

namespace kalvex {

namespace {

using detail::ActiveWeights;
using detail::JointAt;

// Performs joint transformation, selection, pivot, weight and pose changes, each leaving in the
// operation what the next run needs to reverse it. Transforming, selecting, moving a pivot and
// normalising keep their type and only exchange the stored values, so running them twice leads
// back. Committing and reverting weights, like deleting and reinserting a pose, switch m_eType to
// each other. A return of false means that there was nothing to do or that the stored data does
// not fit the skeleton.
bool IsFinite(const Matrix &m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(static_cast<const float *>(m)[i]))
            return false;
    return true;
}

/// A stored factor that cannot be undone by its reciprocal (0, infinite, NaN) counts as 1.
float UsableFactor(float fFactor)
{
    return std::isfinite(fFactor) && fFactor != 0.0f ? fFactor : 1.0f;
}

} // namespace

bool PosingOperation::TransformJointAndInvert(Skeleton &cSkeleton)
{
    kalvex::Bone *pBone = JointAt(cSkeleton, m_iJoint);
    if (!pBone)
        return false;
    // Inverts a copy, so the stored matrix survives if the check below rejects it.
    const Matrix mInverse = Matrix(m_mTransformation).Invert();
    if (!IsFinite(m_mTransformation) || !IsFinite(mInverse))
    {
        // Only a damaged record holds such a matrix: it stays as it is and changes nothing.
        Kernel()->Log(QStringLiteral("PosingOperation: joint %1 keeps its transformation, the stored matrix cannot be inverted\n")
                          .arg(m_iJoint));
        return true;
    }
    // When m_bApplied is set the joint already carries the transformation, so this run only
    // prepares the inverse; clearing the flag makes the later runs apply theirs.
    if (!m_bApplied)
        pBone->AddTransformation(m_mTransformation);
    m_bApplied = false;
    m_mTransformation = mInverse;
    Kernel()->Redraw();
    return true;
}

// Exchanges the stored selection with the current one, which has to be read before SelectBone
// replaces it.
bool PosingOperation::SelectJointAndInvert(Skeleton &cSkeleton)
{
    if (m_iJoint >= cSkeleton.BoneCount())
        return false;
    // A free slot selects none; the root is never selected here.
    kalvex::Bone *pBone = m_iJoint > 0 ? cSkeleton.m_aBones[m_iJoint] : nullptr;
    const kalvex::Bone *pPrevious = cSkeleton.m_pSelectedBone;
    const bool bPreviousColoring = cSkeleton.m_bMirrorColoring;
    cSkeleton.SelectBone(pBone, m_bPartnerColoring);
    // With no earlier selection this becomes -1, which the next run turns into selecting none.
    m_iJoint = pPrevious ? pPrevious->m_iIndex : -1;
    m_iPartner = pPrevious && pPrevious->m_iMirrorIndex >= 1 ? pPrevious->m_iMirrorIndex : -1;
    m_bPartnerColoring = bPreviousColoring;
    return true;
}

bool PosingOperation::MovePivotAndInvert(Skeleton &cSkeleton)
{
    kalvex::Bone *pBone = JointAt(cSkeleton, m_iJoint);
    if (!pBone)
        return false;
    pBone->m_vPivot = m_vPivot;
    // The swap makes the next run write the former pivot; m_vOldPivot must therefore hold it
    // before the first run.
    std::swap(m_vPivot, m_vOldPivot);
    if (ViewPort *pView = Kernel()->ViewPort())
        pView->Redraw(ViewPort::RedrawNow, 0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

bool PosingOperation::CommitWeightsAndInvert(Skeleton &cSkeleton)
{
    const QVector<Geometry *> &aGeometries = cSkeleton.m_aSkeletonGeometries;
    // The records run parallel to the skeleton's geometries; one without joint data keeps its
    // place, so that reverting finds the others by the same index.
    m_aPaintedWeights.resize(aGeometries.size());
    bool bChanged = false;
    for (qsizetype i = 0; i < aGeometries.size(); ++i)
    {
        MeshBoneData *pData = ActiveWeights(aGeometries[i]);
        if (!pData)
            continue;
        MeshBoneData::PaintedWeights &cRecord = m_aPaintedWeights[i];
        pData->FinalizePaintedWeightsAndInvert(cRecord, false);
        pData->ContentChanged();
        bChanged = bChanged || !cRecord.m_aSaved.isEmpty() || !cRecord.m_aChanges[0].isEmpty() ||
                   !cRecord.m_aChanges[1].isEmpty();
    }
    Kernel()->Redraw();
    // With nothing painted on any geometry there is no change to undo, and the type stays as it
    // was.
    if (!bChanged)
        return false;
    m_eType = typeRevertWeights;
    return true;
}

bool PosingOperation::RevertWeightsAndInvert(Skeleton &cSkeleton)
{
    const QVector<Geometry *> &aGeometries = cSkeleton.m_aSkeletonGeometries;
    // Records are matched by position alone, so another number of geometries makes them unusable.
    if (m_aPaintedWeights.size() != aGeometries.size())
        return false;
    for (qsizetype i = 0; i < aGeometries.size(); ++i)
        if (MeshBoneData *pData = ActiveWeights(aGeometries[i]))
        {
            // The same record is handed back to be inverted, which leaves it ready for the next
            // commit.
            pData->FinalizePaintedWeightsAndInvert(m_aPaintedWeights[i], true);
            pData->ContentChanged();
        }
    m_eType = typeCommitWeights;
    Kernel()->Redraw();
    return true;
}

// The first run, known by the empty list, normalises and stores one factor per vertex; later runs
// multiply by the factor and store its reciprocal.
bool PosingOperation::NormalizeWeightsAndInvert(Skeleton &cSkeleton)
{
    const bool bFirst = m_aJointWeights.isEmpty();
    for (Geometry *pGeometry : std::as_const(cSkeleton.m_aSkeletonGeometries))
    {
        if (!pGeometry)
            continue;
        SubdivisionLevel *pLevel = pGeometry->ActiveLevel();
        MeshBoneData *pData = ActiveWeights(pGeometry);
        if (bFirst)
        {
            MeshWeights cFactors;
            cFactors.m_pMesh = pLevel;
            cFactors.m_aWeights.resize(pLevel ? qsizetype(pLevel->VertexCount()) : 0);
            for (qsizetype v = 0; pData && v < cFactors.m_aWeights.size(); ++v)
            {
                float *w = v < pData->m_aVertexData.size() ? pData->m_aVertexData[v].m_aWeights : nullptr;
                // The stored value is the factor that brings the old weights back; a vertex
                // without joint data gets 1, which changes nothing.
                cFactors.m_aWeights[v] = w ? MeshBoneData::Normalize(w[0], w[1], w[2], w[3]) : 1.0f;
            }
            m_aJointWeights.append(cFactors);
        }
        else if (pData)
        {
            for (MeshWeights &cFactors : m_aJointWeights)
            {
                // Entries are found by mesh, not by position: if another level has become active
                // since, none matches and its weights stay untouched.
                if (!cFactors.m_pMesh || cFactors.m_pMesh != pLevel)
                    continue;
                const qsizetype n = std::min(cFactors.m_aWeights.size(), pData->m_aVertexData.size());
                for (qsizetype v = 0; v < n; ++v)
                {
                    const float fFactor = UsableFactor(cFactors.m_aWeights[v]);
                    for (float &w : pData->m_aVertexData[v].m_aWeights)
                        w *= fFactor;
                    // A factor of 2 turns 0.5 into 1.0 and is stored as 0.5, which takes the
                    // weight back to 0.5 on the next run.
                    cFactors.m_aWeights[v] = 1.0f / fFactor;
                }
                break;
            }
        }
        if (pData)
            pData->ContentChanged();
        if (cSkeleton.m_pSelectedBone && cSkeleton.m_pSelectedBone->m_iIndex != 0)
            cSkeleton.SelectBone(cSkeleton.m_pSelectedBone, false);
    }
    return true;
}

bool PosingOperation::DeletePoseAndInvert(Skeleton &cSkeleton)
{
    AttributeEnumeration &cList = cSkeleton.m_eGoToPose;
    // Checked against both lists, since the name list holds a placeholder when no pose is saved:
    // index 0 is then valid there but not in m_aPoses.
    if (m_iPose < 0 || m_iPose >= cSkeleton.m_aPoses.size() || unsigned(m_iPose) >= cList.ItemCount())
        return false;
    m_sPoseName = cList.Item(unsigned(m_iPose));
    // The names are copied out first because the list is cleared and filled again without the
    // deleted one.
    QStringList aItems;
    for (unsigned i = 0; i < cList.ItemCount(); ++i)
        aItems << cList.Item(i);
    cList.Clear();
    for (qsizetype i = 0; i < aItems.size(); ++i)
        if (i != m_iPose)
            cList = int(cList.AddItem(aItems[i]));
    // The operation owns the pose it holds, so an earlier one is freed before takeAt passes it the
    // next.
    delete m_pPose;
    m_pPose = cSkeleton.m_aPoses.takeAt(m_iPose);
    if (cList.ItemCount() > 0)
    {
        cList = 0;
        cSkeleton.RecallPose(0);
    }
    else
        cList = int(cList.AddItem(Skeleton::tr("- No Poses Saved -")));
    m_eType = typeReinsertPose;
    return true;
}

bool PosingOperation::ReinsertPoseAndInvert(Skeleton &cSkeleton)
{
    if (!m_pPose)
        return false;
    AttributeEnumeration &cList = cSkeleton.m_eGoToPose;
    // Without poses the list contains only the placeholder, which must go before the real name is
    // added.
    if (cSkeleton.m_aPoses.isEmpty())
        cList.Clear();
    // The pose returns at the end, not at its old place: pose 1 of 4 comes back as 3. The index is
    // updated so that the next deletion finds it.
    m_iPose = int32_t(cSkeleton.m_aPoses.size());
    // Ownership passes to the skeleton; the pointer is nulled so that a later deletion does not
    // free the same pose again.
    cSkeleton.m_aPoses.append(std::exchange(m_pPose, nullptr));
    cList.AddItem(m_sPoseName);
    cSkeleton.RecallPose(m_iPose);
    cList = m_iPose;
    m_eType = typeDeletePose;
    return true;
}

} // namespace kalvex
