#pragma once
// The importer of a node holding a skeleton of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

class Bone;

/// Turns a node holding a skeleton into a transformation.
class SkeletonNodeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxNode>
{
public:
    /// Places the joint's pivot at the node's origin in the scene: the node's global transform
    /// from the scene's evaluator at infinite time, in the source pivot set, applied to the
    /// point (0, 0, 0). Nothing without a node, a joint or an evaluator.
    static void SetJointPivot(pqxsdk_2012_0::KPqxNode *pNode, Bone *pJoint, PqxImportData &cData);
};

} // namespace kalvex
