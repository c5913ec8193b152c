// A skeleton hierarchy of an imported scene as a skeleton of the posing plug-in.
#include "SkeletonNodeImporter.h"

#include "PqxImportData.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Transformation.h"

#include "Rovez/Bone.h"
#include "Rovez/Skeleton.h"

#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <deque>
#include <memory>

namespace kalvex {
namespace {

/// The nodes of the subtree, the root included, whatever they hold.
int PqxSubtreeNodeCount(pqxsdk_2012_0::KPqxNode *pRoot)
{
    // Breadth-first walk: the children of the front node are queued before it is popped. Nodes
    // without a skeleton and effectors count too, so the result can be higher than the number of
    // joints that ImportChildJoints later makes.
    std::deque<pqxsdk_2012_0::KPqxNode *> aQueue{pRoot};
    int iCount = 0;
    while (!aQueue.empty())
    {
        pqxsdk_2012_0::KPqxNode *pFront = aQueue.front();
        for (int i = 0; i < pFront->GetChildCount(); ++i)
            aQueue.push_back(pFront->GetChild(i));
        aQueue.pop_front();
        ++iCount;
    }
    return iCount;
}

// Walks the process-wide node list and counts exact matches of the runtime class, so objects of
// derived classes are not included. When the class is not registered the loop never runs and the
// count is 0.
int ProcessSkeletonCount()
{
    const ClassDesc *pSkeletonClass = ClassDesc::ByName(QStringLiteral("Skeleton"));
    int iCount = 0;
    for (Node *pNode = Node::First(); pNode && pSkeletonClass; pNode = pNode->Next())
        iCount += pNode->RuntimeClass() == pSkeletonClass ? 1 : 0;
    return iCount;
}

/// The node's joint in the skeleton's table, at the node's origin.
void PlaceJoint(pqxsdk_2012_0::KPqxNode *pNode, Bone &cJoint, Skeleton &cSkeleton, PqxImportData &cData)
{
    cJoint.SetSkeleton(&cSkeleton, -1);
    SkeletonNodeImporter::SetJointPivot(pNode, &cJoint, cData);
}

} // namespace

Node *SkeletonNodeImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    using namespace pqxsdk_2012_0;
    auto *pNode = KPqxCast<KPqxNode>(pSource);
    KPqxSkeleton *pAttribute = pNode ? pNode->GetSkeleton() : nullptr;
    if (!pAttribute || !pAttribute->IsSkeletonRoot())
        return nullptr;
    // The size is checked before any node is created, so a refused skeleton leaves nothing to
    // undo. A subtree of 255 nodes passes, one of 256 is refused.
    const int iCount = PqxSubtreeNodeCount(pNode);
    if (iCount > s_iMaxJoints)
    {
        cData.m_bImportJoints = false;
        cData.Report(QCoreApplication::translate(
                         "PqxImporter", "Error: The skeleton rooted at joint %1 has too many joints. The maximum number of "
                                        "joints Kalvex supports is %2, and this skeleton has %3 joints. This skeleton "
                                        "cannot be imported.")
                         .arg(QString::fromUtf8(pNode->GetName()))
                         .arg(s_iMaxJoints)
                         .arg(iCount));
        return nullptr;
    }
    // Fetched ahead of the skeleton and placement, so that a missing root joint ends the import
    // before either exists.
    Bone *pRoot = cData.JointBone(pAttribute);
    if (!pRoot)
        return nullptr;
    // The count is taken before the new skeleton is created, so it does not include itself: with
    // two skeletons present the name is "Skeleton_2".
    const QString sName = QStringLiteral("Skeleton_%1").arg(ProcessSkeletonCount());
    auto *pSkeleton = dynamic_cast<Skeleton *>(Kernel()->CreateClassInstance(Skeleton::StaticClass()));
    auto *pPlacement = dynamic_cast<Transformation *>(Kernel()->CreateClassInstance(Transformation::StaticClass()));
    // Until the two objects are linked each has its own owner, so if only one of them could be
    // made it is freed on the early return.
    std::unique_ptr<Node> pOwnedSkeleton(pSkeleton), pOwnedPlacement(pPlacement);
    if (!pSkeleton || !pPlacement)
        return nullptr;
    pSkeleton->SetName(sName);
    pPlacement->AddChild(pSkeleton, false);
    // The placement now holds the skeleton as its child; keeping this owner as well would delete
    // the skeleton twice.
    pOwnedSkeleton.release();
    // From here on the joints the joint importers keep hang below the placement, so it is
    // never freed here: a joint refused by a full table would otherwise leave them dangling.
    pOwnedPlacement.release();
    // The root joint is attached and placed before the recursion, which keeps the same order at
    // each level: a parent is in the skeleton before its children.
    pSkeleton->AddChild(pRoot, false);
    PlaceJoint(pNode, *pRoot, *pSkeleton, cData);
    ImportChildJoints(pNode, pRoot, pSkeleton, cData);
    return pPlacement;
}

void SkeletonNodeImporter::ImportChildJoints(pqxsdk_2012_0::KPqxNode *pNode, Bone *pParent, Skeleton *pSkeleton,
                                             PqxImportData &cData)
{
    using namespace pqxsdk_2012_0;
    // The recursion ends at nodes without children, and its depth is bounded because Create has
    // already limited the subtree to s_iMaxJoints nodes.
    for (int i = 0; i < pNode->GetChildCount(); ++i)
    {
        KPqxNode *pChild = pNode->GetChild(i);
        KPqxSkeleton *pAttribute = pChild->GetSkeleton();
        if (!pAttribute || pAttribute->GetSkeletonType() == KPqxSkeleton::eEffector)
            continue;
        Bone *pJoint = cData.JointBone(pAttribute);
        // Without a joint there is no parent to hang the descendants on, so this branch is dropped
        // whole while its siblings go on.
        if (!pJoint)
            continue;
        pParent->AddChild(pJoint, false);
        PlaceJoint(pChild, *pJoint, *pSkeleton, cData);
        ImportChildJoints(pChild, pJoint, pSkeleton, cData);
    }
}

} // namespace kalvex
