#pragma once
// The importer of a node holding a skeleton of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

class Bone;
class Skeleton;

/// Turns the root node of a skeleton hierarchy into a new transformation holding one skeleton
/// of the posing plug-in, with one joint per skeleton node below it.
class SkeletonNodeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxNode>
{
public:
    /// The most nodes, the root's whole subtree counted, that one skeleton may have: joint
    /// indices are stored in one byte.
    static constexpr int s_iMaxJoints = 255;

    /// A transformation at its initial placement under which a new skeleton "Skeleton_<n>" (n
    /// the number of skeletons the process already has) holds the root node's joint, and below
    /// it the joints of the node's descendants as `ImportChildJoints` makes them, each at its
    /// node's origin in the scene. Null for anything but a node whose skeleton is a root; null
    /// with an error, and joints switched off for the rest of the import, for a subtree of more
    /// than `s_iMaxJoints` nodes.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
    /// Below the parent joint, in child order, the joint of each child node holding a
    /// skeleton, and recursively its own children's; a child without skeleton or whose
    /// skeleton is of kind 3 (effector) is left out with its whole subtree.
    static void ImportChildJoints(pqxsdk_2012_0::KPqxNode *pNode, Bone *pParent, Skeleton *pSkeleton,
                                  PqxImportData &cData);
    /// Places the joint's pivot at the node's origin in the scene: the node's global transform
    /// from the scene's evaluator at infinite time, in the source pivot set, applied to the
    /// point (0, 0, 0). Nothing without a node, a joint or an evaluator.
    static void SetJointPivot(pqxsdk_2012_0::KPqxNode *pNode, Bone *pJoint, PqxImportData &cData);
};

} // namespace kalvex
