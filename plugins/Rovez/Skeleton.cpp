/*
 * Holds the joints of a skeleton in numbered slots, the geometries they move and the saved poses,
 * and hands out the joints' transformations as matrices, dual quaternions or a weighted blend. A
 * geometry is tied to its skeleton by a SkeletonReference child, which ByMesh finds or creates.
 * Kernel changes and the skeleton's own commands arrive as attribute events in OnNodeEvent, which
 * switches the active skeleton, selects a joint, runs pose commands or deletes the skeleton. The
 * active skeleton and the joint display are static and shared by all skeletons. Serialize reads
 * older versions by leaving out the blocks they lack.
 */
#include "Skeleton.h"

#include "Displayer.h"
#include "Error.h"
#include "FollowAttribute.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "MeshBoneData.h"
#include "Pose.h"
#include "Scene.h"
#include "SkeletonBlend.h"
#include "SkeletonReference.h"
#include "StreamCounts.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

namespace kalvex {

// Not owned, and null while no skeleton is active. The constructor and the kernel's link set it,
// the destructor clears it.
Skeleton *Skeleton::s_pActiveSkeleton = nullptr;
// Null while there is no joint display; code that uses it has to test for that.
Displayer *Skeleton::s_pDisplayer = nullptr;

namespace {

// Throws a pointer to an Error made on the heap, so it must be caught as a pointer. CheckValidity
// relies on this never returning: it uses the tested pointers right after the call.
[[noreturn]] void ThrowInvalidSkeleton(const QString &sText)
{
    throw (new Error(QString(), Error::ecGeneral, "Skeleton::CheckValidity", __FILE__, __LINE__))->Format(sText);
}

} // namespace

Skeleton::Skeleton()
    : Node(QString(), QString()), kalvex::Bone(nullptr, -1), m_cSelectionLink(this, QString()),
      m_eSaveNewPose(this, QStringLiteral("Save New Pose As...")), m_eGoToPose(this, QStringLiteral("Go to Pose:")),
      m_eUpdatePose(this, QStringLiteral("Update Pose")), m_eDeletePose(this, QStringLiteral("Delete Pose")),
      m_eRenamePose(this, QStringLiteral("Rename Pose")), m_eDeleteThis(this, QStringLiteral("deletethis")),
      m_sCommandLink(this, QStringLiteral("nextcommand")), m_cSkeletonLinkWatch(this, QString())
{
    // A skeleton is a joint of its own, so it names itself as the skeleton it belongs to.
    SetSkeleton(this, -1);
    SetName(QStringLiteral("Skeleton"));
    // With no poses yet, this puts the placeholder into the list.
    RebuildPoseList();
    SetUpAttributes();
    m_pSelectedBone = nullptr;
    // The kernel's link names the active skeleton too, so that setting it to this skeleton
    // later, while it holds this one, leaves this one active.
    s_pActiveSkeleton = this;
    Kernel()->m_pActiveSkeleton.SetValue(this, Attribute::tfSilent);
}

// Unlike the default constructor, a copy does not become the active skeleton. The attributes are
// made and connected for the copy itself; the values then come from the assignment.
Skeleton::Skeleton(const Skeleton &cOther)
    : Node(), TreeNode(), kalvex::Bone(cOther), TransformationPalette(), m_cSelectionLink(this, QString()),
      m_eSaveNewPose(this, QStringLiteral("Save New Pose As...")), m_eGoToPose(this, QStringLiteral("Go to Pose:")),
      m_eUpdatePose(this, QStringLiteral("Update Pose")), m_eDeletePose(this, QStringLiteral("Delete Pose")),
      m_eRenamePose(this, QStringLiteral("Rename Pose")), m_eDeleteThis(this, QStringLiteral("deletethis")),
      m_sCommandLink(this, QStringLiteral("nextcommand")), m_cSkeletonLinkWatch(this, QString())
{
    SetUpAttributes();
    *this = cOther;
}

Skeleton &Skeleton::operator=(const Skeleton &cOther)
{
    // Needed for more than speed: DeletePoses below would delete the very poses that are to be
    // copied.
    if (this == &cOther)
        return *this;
    kalvex::Bone::operator=(cOther);
    m_bNormalizeWeights = cOther.m_bNormalizeWeights;
    // Joints, geometries and the selected joint are taken over as pointers, so both skeletons name
    // the same objects. The poses are copied one by one instead, because each skeleton deletes its
    // own.
    m_aBones = cOther.m_aBones;
    m_aSkeletonGeometries = cOther.m_aSkeletonGeometries;
    m_pSelectedBone = cOther.m_pSelectedBone;
    DeletePoses();
    for (const Pose *pPose : std::as_const(cOther.m_aPoses))
    {
        auto *pCopy = new Pose();
        pCopy->m_aMatrices = pPose->m_aMatrices;
        pCopy->SetName(pPose->Name());
        m_aPoses.append(pCopy);
    }
    m_eGoToPose = cOther.m_eGoToPose;
    m_bPosingActive = cOther.m_bPosingActive;
    m_bMirrorColoring = cOther.m_bMirrorColoring;
    return *this;
}

Skeleton::~Skeleton()
{
    DeletePoses();
    // Keeps ByMesh from linking a geometry to a deleted skeleton. Another skeleton that has become
    // active in the meantime is left alone.
    if (s_pActiveSkeleton == this)
        s_pActiveSkeleton = nullptr;
}

// Called by both constructors. It gives the commands their translated names and connects the links
// through which OnNodeEvent hears of kernel changes; without it a skeleton would miss selections
// and activation.
void Skeleton::SetUpAttributes()
{
    m_eSaveNewPose.SetName(tr("Save New Pose As..."));
    m_eGoToPose.SetName(tr("Go to Pose:"));
    m_eUpdatePose.SetName(tr("Update Pose"));
    m_eDeletePose.SetName(tr("Delete Pose"));
    m_eRenamePose.SetName(tr("Rename Pose"));
    class Kernel *pKernel = Kernel();
    m_sCommandLink.Connect(pKernel->m_sNextCommand);
    m_sCommandLink.SetVisible(false);
    detail::FollowAttribute(m_cSelectionLink, pKernel->m_pSelectedNode);
    m_cSelectionLink.SetVisible(false);
    m_eDeleteThis.SetVisible(false);
    m_cSkeletonLinkWatch.Connect(pKernel->m_pActiveSkeleton);
    m_cSkeletonLinkWatch.SetVisible(false);
}

// The skeleton owns its poses. The list shown in m_eGoToPose is not touched, so the caller has to
// bring it up to date.
void Skeleton::DeletePoses()
{
    qDeleteAll(m_aPoses);
    m_aPoses.clear();
}

// Item i is pose i, in the order of m_aPoses. Without poses the list still has one item, the
// placeholder, so a value of 0 does not prove that a pose exists.
void Skeleton::RebuildPoseList()
{
    m_eGoToPose.Clear();
    if (m_aPoses.isEmpty())
        m_eGoToPose.AddItem(tr("- No Poses Saved -"));
    for (const Pose *pPose : std::as_const(m_aPoses))
        m_eGoToPose.AddItem(pPose->Name());
    m_eGoToPose = 0;
}

Skeleton *Skeleton::ByMesh(const Mesh *pMesh, bool bCreate)
{
    Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    if (!pGeometry)
        return nullptr;
    // An existing reference decides the result, even if its skeleton is null; nothing is created
    // then, whatever bCreate says. The 0u asks for the first child of the class, while the call
    // with true further down asks for one to be made.
    if (auto *pReference = dynamic_cast<SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u)))
        return pReference->m_pSkeleton.Value();
    Scene *pScene = Kernel()->Scene();
    if (!bCreate || !pScene)
        return nullptr;

    // The active skeleton is used if there is one, so several geometries can share it. Only a
    // newly made skeleton is moved to the geometry's placement; an active one stays where it is.
    kalvex::Transformation *pPlacement = pGeometry->Transformation();
    Skeleton *pSkeleton = s_pActiveSkeleton;
    if (!pSkeleton)
    {
        auto *pNode = dynamic_cast<kalvex::Transformation *>(Kernel()->CreateClassInstance(kalvex::Transformation::StaticClass()));
        pSkeleton = new Skeleton();
        pScene->AddChild(pNode);
        pNode->AddChild(pSkeleton);
        if (pPlacement)
            pNode->SetLocalToWorldMatrix(pPlacement->LocalToWorldMatrix());
    }
    // Without a reference the skeleton is still returned, but the geometry is not linked to it.
    auto *pReference = dynamic_cast<SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), true));
    if (!pReference)
        return pSkeleton;
    pReference->m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    if (pPlacement)
        pReference->m_mPreviousPlacement = pPlacement->LocalToWorldMatrix();
    // Runs after the skeleton and the previous placement are set, so that it can work with both.
    pReference->UpdateTransformationStatus();
    // No test for duplicates is needed for a geometry with a reference, as that case returned at
    // the top.
    pSkeleton->m_aSkeletonGeometries.append(pGeometry);
    pReference->m_pGeometry = pGeometry;
    return pSkeleton;
}

// Null for an index past the end as well as for an empty slot. The index type limits what can be
// reached here to slots 0 to 255.
kalvex::Bone *Skeleton::Bone(unsigned char iIndex) const
{
    return iIndex < m_aBones.size() ? m_aBones[iIndex] : nullptr;
}

// Null if the skeleton does not hang directly below a placement node.
kalvex::Transformation *Skeleton::TransformationNode() const
{
    return dynamic_cast<kalvex::Transformation *>(Parent());
}

// Reports no transformations while posing is off, although the joints are still there. BoneCount
// gives the number of slots in either case.
int Skeleton::TransformationCount() const
{
    return m_bPosingActive ? BoneCount() : 0;
}

// A single joint in matrix mode makes the whole palette one of matrices: with 20 joints of which
// one is in that mode, the result is ttMatrix. Dual quaternions are reported only if no joint
// needs a matrix.
TransformationPalette::TransformationType Skeleton::Type() const
{
    for (const kalvex::Bone *pBone : m_aBones)
        if (pBone && pBone->m_iTransformationMode == tmMatrix)
            return ttMatrix;
    return ttDualQuaternion;
}

// An empty slot or an index out of range gives the identity, so a vertex naming such a joint is
// not moved by it.
Matrix Skeleton::AsMatrix(int iIndex) const
{
    const kalvex::Bone *pBone = iIndex >= 0 && iIndex < m_aBones.size() ? m_aBones[iIndex] : nullptr;
    return pBone ? pBone->Transformation() : Matrix().SetIdentity();
}

DualQuaternion Skeleton::AsDualQuaternion(int iIndex) const
{
    const kalvex::Bone *pBone = iIndex >= 0 && iIndex < m_aBones.size() ? m_aBones[iIndex] : nullptr;
    return pBone ? pBone->m_cRigidTransformation : DualQuaternion();
}

Matrix Skeleton::BlendTransformation(const uint8_t aBones[4], const float aWeights[4]) const
{
    return detail::PaletteBlend(*this).Blend(aBones, aWeights);
}

// One joint's share of a moved point; the shares of a vertex are meant to be added up. With
// weights 0.75 and 0.25 and moved positions at x = 4 and x = 8, they are 3 and 2, together x = 5.
// A missing joint adds nothing.
Vector Skeleton::BoneEffect(const Vector &cPoint, unsigned char iIndex, float fWeight) const
{
    const kalvex::Bone *pBone = Bone(iIndex);
    return pBone ? pBone->TransformToLive(cPoint) * fWeight : Vector();
}

void Skeleton::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_cSkeletonLinkWatch)
    {
        const Attribute *pLink = m_cSkeletonLinkWatch.Source();
        // Converted to Node first, so that both sides of the comparison are the same base: a class
        // with several bases can have a different address for each.
        const Node *pSelf = this;
        // Reacts only when the link names this skeleton. When it names another one, that
        // skeleton's own handler takes over the static pointer.
        if (eType == etValueChanged && pLink && pLink->PointerValue() == pSelf)
            s_pActiveSkeleton = this;
        return;
    }
    if (&cAttribute == &m_cSelectionLink && eType == etValueChanged)
    {
        // Each skeleton hears of every selection, so a joint of another skeleton, or a node that
        // is no joint, is ignored here.
        const auto *pBone = dynamic_cast<const kalvex::Bone *>(m_cSelectionLink.Value());
        if (pBone && pBone->m_pSkeleton == this)
            DoSelectBone(this, pBone->m_iIndex, false, false);
        return;
    }
    // A true result means the event was a pose command and is dealt with.
    if (OnPoseEvent(cAttribute, eType))
        return;
    if (&cAttribute == &m_eDeleteThis && eType == etDeferred)
    {
        // The skeleton is gone after this: nothing of it may be touched afterwards.
        const bool bFinalized = DoFinalize(this, false);
        DoDelete(this, nullptr, bFinalized);
        return;
    }
    Node::OnNodeEvent(cAttribute, eType);
}

void Skeleton::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    const int iVersion = cStream.ClassVersion(&s_cMyClass);
    // The order of all blocks is the stored format, and reading follows the same path as writing.
    // A new value needs a higher version and its own test, so that older data can still be read.
    detail::SerializeNodeList(cStream, m_aBones);

    if (bStoring)
    {
        cStream << int32_t(m_aPoses.size());
        for (Pose *pPose : std::as_const(m_aPoses))
            pPose->Serialize(cStream);
    }
    else
    {
        const int32_t iPoses = detail::ReadCount(cStream);
        // Each pose holds at least its matrix count and the length of its name.
        cStream.RequireBytes(uint64_t(iPoses) * 8);
        // The old poses are dropped only after the count has been checked against the bytes left.
        // For 1000 poses at least 8000 bytes are required.
        DeletePoses();
        for (int32_t i = 0; i < iPoses; ++i)
        {
            // Added to the list before it is read, so the pose is already owned if reading it
            // fails halfway.
            m_aPoses.append(new Pose());
            m_aPoses.last()->Serialize(cStream);
        }
        RebuildPoseList();
    }

    if (iVersion >= 2)
    {
        detail::SerializeNodeList(cStream, m_aSkeletonGeometries);
        // The joint display's switch and the mesh joints are being created on; while there is
        // no display they are stored as off and none, and read past.
        bool bDisplayActive = s_pDisplayer && s_pDisplayer->m_bActive;
        cStream == bDisplayActive;
        if (bStoring)
            cStream.WritePointer(s_pDisplayer ? s_pDisplayer->m_pLoopMesh[0].Value() : nullptr);
        else
        {
            // Read even without a display, because the bytes must be consumed for the following
            // blocks to line up.
            Node *pMesh = cStream.ReadPointer();
            if (s_pDisplayer)
            {
                s_pDisplayer->m_bActive = bDisplayActive;
                // A node that is not a mesh becomes null here.
                s_pDisplayer->m_pLoopMesh[0].SetValue(dynamic_cast<Mesh *>(pMesh), Attribute::tfSilent);
            }
        }
    }
    if (iVersion >= 3)
    {
        cStream == m_pSelectedBone;
        cStream == m_bPosingActive;
    }
    if (iVersion >= 4)
    {
        // Works on the list that RebuildPoseList has just filled. A stored choice outside it, such
        // as 4 with three items, is ignored and the first item stays chosen.
        int32_t iChosen = m_eGoToPose.Value();
        cStream == iChosen;
        if (!bStoring && iChosen >= 0 && unsigned(iChosen) < m_eGoToPose.ItemCount())
            m_eGoToPose = iChosen;
    }
    if (iVersion >= 5)
        cStream == m_bMirrorColoring;
    // The joint part comes last, behind all version blocks, and is read for every version.
    kalvex::Bone::Serialize(cStream);
}

// Checks the links in both directions and throws at the first one that is broken. Each listed
// geometry must have a reference to this skeleton, and joint data on any of its levels must name
// this skeleton too.
void Skeleton::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
    for (const Geometry *pGeometry : m_aSkeletonGeometries)
    {
        if (!pGeometry)
            ThrowInvalidSkeleton(QStringLiteral("Corrupt skeleton geometry array"));
        const auto *pReference =
            dynamic_cast<const SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u));
        if (!pReference)
            ThrowInvalidSkeleton(QStringLiteral("Geometry has bad skeleton reference"));
        const Skeleton *pLinked = pReference->m_pSkeleton.Value();
        if (!pLinked)
            ThrowInvalidSkeleton(QStringLiteral("SkeletonReference has no skeleton"));
        if (pLinked->ID() != ID())
            ThrowInvalidSkeleton(QStringLiteral("SkeletonReference refers to wrong skeleton"));
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
        {
            const SubdivisionLevel *pLevel = pGeometry->Level(l);
            const auto *pData =
                pLevel ? dynamic_cast<const MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u)) : nullptr;
            // A level without joint data is valid.
            if (!pData)
                continue;
            if (!pData->m_pSkeleton)
                ThrowInvalidSkeleton(QStringLiteral("MeshBoneData has no skeleton"));
            if (pData->m_pSkeleton->ID() != ID())
                ThrowInvalidSkeleton(QStringLiteral("MeshBoneData refers to wrong skeleton"));
        }
    }
    // Empty slots are allowed among the joints, unlike in the geometry list above.
    for (const kalvex::Bone *pBone : m_aBones)
        if (pBone && !pBone->m_pSkeleton)
            ThrowInvalidSkeleton(QStringLiteral("Invalid skeleton in bone in skeleton"));
}

} // namespace kalvex
