#pragma once
/// \file KPqxAsfSceneSkeleton.h
/// An ASF skeleton made from a scene's node tree for writing: one bone per node below the
/// exported root (named "root" in the file), each bone's axis and vector from its node's
/// pre-rotation and its children's rotation offsets, a dummy bone "<child>Dummy" in front of
/// children whose offsets differ, and no leaf bones of no length unless they are animated.

namespace pqxsdk_2012_0 {

class KPqxAsfBone;
class KPqxAsfSkeleton;
class KPqxNode;
class KPqxVector4;

/// Fills the new skeleton from the root node down; always true.
bool BuildSkeletonFromScene(KPqxAsfSkeleton *pSkeleton, KPqxNode *pRootNode, bool pTranslationChannels,
                            const KPqxVector4 &pScale);
/// The bones of the node's children below the node's bone, down the whole tree; the scale
/// multiplies the nodes' local scalings on the way down.
void Skeletonize(KPqxNode *pNode, KPqxAsfBone *pBone, bool pTranslationChannels, const KPqxVector4 &pScale);
/// The bone's axis from the pre-rotation after its parent's axis, and its vector, direction and
/// length from the offset o scaled by s. The length is in units of 2.54 over the length unit.
void BoneGeometry(KPqxAsfBone *pBone, const KPqxVector4 &o, const KPqxVector4 &pPreRotation, const KPqxVector4 &s,
                  double pLengthUnit = 1.0);
/// Removes the leaves of no length that are not animated, then does the same below the rest.
void RemoveEndBones(KPqxAsfBone *pBone);
/// A bone whose node has a post-rotation is printed without limits; bones and nodes are paired
/// by their place among the children, a dummy bone standing for the bone below it.
void MarkPostRotation(KPqxAsfBone *pBone, KPqxNode *pNode);

} // namespace pqxsdk_2012_0
