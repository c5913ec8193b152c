#pragma once
/// \file KPqxAmcNodes.h
/// Between an ASF skeleton and the scene nodes an AMC file animates: the nodes a read hands the
/// bones' curves to, the nodes a write samples for each bone, and the pivots a write bakes into
/// the animation first. T stands for translation in the rotation offset, R for rotation in the
/// pre-rotation.

namespace pqxsdk_2012_0 {

class KPqxAsfBone;
class KPqxAsfSkeleton;
class KPqxNode;
class KPqxScene;

/// The skeleton's motion onto the nodes below the parent node: when a node named like the root
/// bone hangs there, the bones' curves go to the nodes named like them, bone for bone, and
/// bones without such a node get new nodes; otherwise the whole skeleton is built anew under
/// the parent. Existing nodes keep their pivots and limits.
void AttachMotion(KPqxAsfSkeleton *pSkeleton, KPqxScene *pScene, KPqxNode *pParent, const char *pTakeName,
                  bool pLimits, bool pT, bool pR);
/// The bone's curves onto the parent's direct child of the bone's name when that is a skeleton
/// node, and so on for the bone's children below it; a new node tree from the bone otherwise.
void AttachBone(KPqxAsfBone *pBone, KPqxScene *pScene, KPqxNode *pParent, const char *pTakeName, bool pLimits,
                bool pT, bool pR);
/// Pairs the bones with the nodes of their names below the root node, the root bone with the
/// root node itself; each paired bone takes its node's pivots and curve nodes and, as its parent
/// axis, the axis of the nearest ancestor bone that has a node. Always true.
bool MatchNodes(KPqxAsfSkeleton *pSkeleton, KPqxNode *pRoot);
/// The child bones of the bone, below the node, with the reference bone as their parent axis.
void MatchChildren(KPqxNode *pNode, KPqxAsfBone *pBone, KPqxAsfBone *pReference);
/// Down from the node: the destination pivot set takes the source set's rotation order, rotation
/// offset and pre-rotation, the rotation made active and the set's state 0.
void PrepareDestinationPivots(KPqxNode *pNode);
/// The same from the destination set back into the source set.
void RestoreSourcePivots(KPqxNode *pNode);

} // namespace pqxsdk_2012_0
