/*
 * Ties one geometry to the skeleton that poses it and hands out the skeleton's joint
 * transformations converted into the geometry's space. Linking under a geometry finds its
 * placement and starts following its active level; OnNodeEvent then reacts to changes of both. A
 * changed placement leads to UpdateTransformationStatus, which computes the matrices, dual
 * quaternions and status that AsMatrix, AsDualQuaternion and Type read. The skeleton's
 * m_aSkeletonGeometries is shared state: its first entry is the geometry that moves the others
 * along, the destructor has its geometry detached from it, and CheckValidity expects the geometry
 * to be listed there.
 */
#include "SkeletonReference.h"

#include "Error.h"
#include "FollowAttribute.h"
#include "Stream.h"
#include "Geometry.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "OperationState.h"
#include "PosingOperation.h"
#include "Skeleton.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

namespace kalvex {

int SkeletonReference::s_iNextNumber = 0;

namespace {

[[noreturn]] void ThrowInvalidReference(const QString &sText)
{
    throw (new Error(QString(), Error::ecGeneral, "SkeletonReference::CheckValidity", __FILE__, __LINE__))->Format(sText);
}

} // namespace

SkeletonReference::SkeletonReference()
    : m_pSkeleton(this, QStringLiteral("Skeleton")), m_pPlacement(this, QString()), m_pActiveLevel(this, QString())
{
    m_mSkeletonToMesh.SetIdentity();
    m_mMeshToSkeleton.SetIdentity();
    m_mPreviousPlacement.SetIdentity();
    SetStringID(QStringLiteral("SkeletonReference_%1").arg(s_iNextNumber++));
}

SkeletonReference::SkeletonReference(const SkeletonReference &cOther)
    : Node(), TreeNode(), TransformationPalette(), m_pSkeleton(this, QStringLiteral("Skeleton")),
      m_pPlacement(this, QString()), m_pActiveLevel(this, QString())
{
    *this = cOther;
}

// The place in the tree is not copied: a copy has the other's m_pGeometry and identifier without
// being that geometry's child, and the destructor relies on this to leave the posing alone.
SkeletonReference &SkeletonReference::operator=(const SkeletonReference &cOther)
{
    if (this == &cOther)
        return *this;
    SetStringID(cOther.StringID());
    m_iLastModifiedLevelIndex = cOther.m_iLastModifiedLevelIndex;
    m_pSkeleton = cOther.m_pSkeleton;
    m_pSkeleton.SetName(cOther.m_pSkeleton.Name());
    m_pPlacement = cOther.m_pPlacement;
    m_pPlacement.SetName(cOther.m_pPlacement.Name());
    m_pActiveLevel = cOther.m_pActiveLevel;
    m_pActiveLevel.SetName(cOther.m_pActiveLevel.Name());
    m_pGeometry = cOther.m_pGeometry;
    m_iTransformationStatus = cOther.m_iTransformationStatus;
    m_mSkeletonToMesh = cOther.m_mSkeletonToMesh;
    m_mMeshToSkeleton = cOther.m_mMeshToSkeleton;
    m_mPreviousPlacement = cOther.m_mPreviousPlacement;
    m_cSkeletonToMesh = cOther.m_cSkeletonToMesh;
    m_cMeshToSkeleton = cOther.m_cMeshToSkeleton;
    return *this;
}

SkeletonReference::~SkeletonReference()
{
    Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton || !m_pGeometry || Parent() || IsSceneDestroying())
        return;
    // Only the reference its geometry lost: a copy, or a geometry no longer posed, changes nothing.
    if (!pSkeleton->m_aSkeletonGeometries.contains(m_pGeometry) ||
        m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u))
        return;
    // A destructor is noexcept by default, so an Error leaving it would end the process; it is
    // reported instead.
    try
    {
        if (IsOperationRunning())
        {
            // Inside another step (a geometry's removal, or its replay): the change belongs to
            // that step, and the skeleton stays.
            PosingOperation::DetachMesh(*pSkeleton, m_pGeometry);
            return;
        }
        // The list is known to contain m_pGeometry here, so a size of 1 means that the skeleton
        // serves no other geometry.
        if (pSkeleton->m_aSkeletonGeometries.size() == 1)
            PosingOperation::DoDeleteSkeleton(pSkeleton, this, false);
        else
            PosingOperation::DoDetachMesh(pSkeleton, m_pGeometry, this, false);
    }
    catch (Error *pError)
    {
        pError->Report(QStringLiteral("Removing a posed geometry"));
    }
}

void SkeletonReference::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_pActiveLevel && eType == etValueChanged)
    {
        SubdivisionLevel *pLevel = m_pActiveLevel.Value();
        if (!pLevel || !Parent() || pLevel->Parent() != Parent())
            return;
        pLevel->ChildByClass(MeshBoneData::StaticClass(), true);
        // Selecting the same joint again colours the new level's vertices. It also makes this
        // skeleton the active one.
        if (Skeleton *pSkeleton = m_pSkeleton.Value(); pSkeleton && pSkeleton->m_pSelectedBone)
            pSkeleton->SelectBone(pSkeleton->m_pSelectedBone, pSkeleton->m_bMirrorColoring);
        return;
    }
    if (&cAttribute == &m_pPlacement && eType == etContentChanged)
    {
        Skeleton *pSkeleton = m_pSkeleton.Value();
        Transformation *pPlacement = m_pPlacement.Value();
        // Only the first geometry leads. If each one passed its movement on, a single move could
        // come back from the others and be applied again.
        if (pSkeleton && pPlacement && m_pGeometry && !pSkeleton->m_aSkeletonGeometries.isEmpty() &&
            pSkeleton->m_aSkeletonGeometries.first() == m_pGeometry)
        {
            const Matrix cCurrent = pPlacement->LocalToWorldMatrix();
            Matrix cChange = m_mPreviousPlacement;
            cChange.Invert();
            // The change in world space: going from a shift of 2 to a shift of 5 gives a shift of
            // 3, which takes a skeleton at 10 to 13.
            cChange = cChange * cCurrent;
            // Stored before the other nodes are moved, so that an event for this placement
            // arriving meanwhile finds no change left to pass on.
            m_mPreviousPlacement = cCurrent;
            if (Transformation *pSkeletonPlacement = pSkeleton->TransformationNode())
                pSkeletonPlacement->SetLocalToWorldMatrix(pSkeletonPlacement->LocalToWorldMatrix() * cChange);
            for (qsizetype i = 1; i < pSkeleton->m_aSkeletonGeometries.size(); ++i)
            {
                const Geometry *pOther = pSkeleton->m_aSkeletonGeometries[i];
                if (auto *pOtherPlacement = pOther ? dynamic_cast<Transformation *>(pOther->Parent()) : nullptr)
                    pOtherPlacement->SetLocalToWorldMatrix(pOtherPlacement->LocalToWorldMatrix() * cChange);
            }
        }
        if (pSkeleton && pPlacement)
            UpdateTransformationStatus();
    }
}

int SkeletonReference::TransformationCount() const
{
    const Skeleton *pSkeleton = m_pSkeleton.Value();
    return pSkeleton ? pSkeleton->TransformationCount() : 0;
}

// Dual quaternions cannot carry scale or shear, so status 2 forces matrices even when the
// skeleton's own kind is another.
TransformationPalette::TransformationType SkeletonReference::Type() const
{
    const Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton || m_iTransformationStatus == 2)
        return ttMatrix;
    return pSkeleton->Type();
}

Matrix SkeletonReference::AsMatrix(int iIndex) const
{
    const Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton)
        return Matrix().SetIdentity();
    // Applied from left to right: into the skeleton's space, the joint's transformation, and back.
    // If skeleton to mesh is a shift of 4 and the joint scales by 2, a mesh x of 1 becomes -3,
    // then -6, then -2, while x = 4, the skeleton's origin, stays put.
    return m_mMeshToSkeleton * pSkeleton->AsMatrix(iIndex) * m_mSkeletonToMesh;
}

DualQuaternion SkeletonReference::AsDualQuaternion(int iIndex) const
{
    const Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton)
        return DualQuaternion();
    // The same three steps as in AsMatrix, written in reverse because here the right factor
    // applies first. With status 2 the outer factors keep their last rigid values, so the result
    // is meaningful only while Type does not answer ttMatrix.
    return m_cSkeletonToMesh * pSkeleton->AsDualQuaternion(iIndex) * m_cMeshToSkeleton;
}

// Nothing is cleared when the reference is taken out of its geometry: the destructor still needs
// m_pSkeleton and m_pGeometry to end the posing.
void SkeletonReference::OnLinked(const TreeNode *pPreviousParent)
{
    TransformationPalette::OnLinked(pPreviousParent);
    Geometry *pGeometry = dynamic_cast<Geometry *>(Parent());
    if (!pGeometry)
        return;
    m_pPlacement = dynamic_cast<Transformation *>(pGeometry->Parent());
    detail::FollowAttribute(m_pActiveLevel, pGeometry->m_pActiveLevel);
}

void SkeletonReference::UpdateTransformationStatus()
{
    const Skeleton *pSkeleton = m_pSkeleton.Value();
    const Transformation *pPlacement = m_pPlacement.Value();
    const Transformation *pSkeletonPlacement = pSkeleton ? pSkeleton->TransformationNode() : nullptr;
    if (!pPlacement || !pSkeletonPlacement)
        return;
    // Skeleton space to world, then world to the geometry's space. If either placement is missing,
    // the earlier values stay as they are.
    const Matrix cM = pSkeletonPlacement->LocalToWorldMatrix() * pPlacement->WorldToLocalMatrix();
    m_mSkeletonToMesh = cM;
    m_mMeshToSkeleton = cM;
    m_mMeshToSkeleton.Invert();
    if (cM.IsRigid())
    {
        m_cSkeletonToMesh = DualQuaternion(cM);
        m_cMeshToSkeleton = m_cSkeletonToMesh;
        m_cMeshToSkeleton.Invert();
        m_iTransformationStatus = 1;
    }
    else
        m_iTransformationStatus = 2;
}

// Serves both loading and storing, so the order of the lines is the stored format. Data of version
// 2 lacks the matrices and status, which then keep the values they had before loading. The active
// level is not stored; after loading it is taken from the geometry again, once TreeNode has read
// its part.
void SkeletonReference::Serialize(Stream &cStream)
{
    const int iVersion = cStream.ClassVersion(&s_cMyClass);
    if (iVersion >= 2)
    {
        cStream == m_iLastModifiedLevelIndex;
        m_pPlacement.Serialize(cStream);
        m_pSkeleton.Serialize(cStream);
        cStream == m_pGeometry;
    }
    if (iVersion >= 3)
    {
        cStream == m_iTransformationStatus;
        cStream == m_mMeshToSkeleton;
        cStream == m_mSkeletonToMesh;
        cStream == m_mPreviousPlacement;
        cStream == m_cMeshToSkeleton;
        cStream == m_cSkeletonToMesh;
    }
    TreeNode::Serialize(cStream);
    if (!cStream.IsStoring())
        if (Geometry *pGeometry = dynamic_cast<Geometry *>(Parent()))
            detail::FollowAttribute(m_pActiveLevel, pGeometry->m_pActiveLevel);
}

void SkeletonReference::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
    const Skeleton *pSkeleton = m_pSkeleton.Value();
    if (!pSkeleton)
        ThrowInvalidReference(QStringLiteral("SkeletonReference with no skeleton"));
    const Geometry *pGeometry = dynamic_cast<const Geometry *>(Parent());
    if (!pGeometry)
        ThrowInvalidReference(QStringLiteral("Bad parent"));
    bool bListed = false;
    for (const Geometry *pListed : pSkeleton->m_aSkeletonGeometries)
        bListed = bListed || (pListed && pListed->ID() == pGeometry->ID());
    if (!bListed)
        ThrowInvalidReference(QStringLiteral("Can't find geometry in skeleton"));
    // Counts by asking for child 0, 1, 2 and so on until none comes back. This reference is itself
    // a child of the geometry, so a second one makes the count 2 and raises the error.
    unsigned iReferences = 0;
    while (pGeometry->ChildByClass(StaticClass(), iReferences))
        ++iReferences;
    if (iReferences != 1)
        ThrowInvalidReference(QStringLiteral("Found more than one skeleton reference"));
}

} // namespace kalvex
