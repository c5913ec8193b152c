#pragma once
/// \file KPqxAsfNodes.h
/// Between ASF bones and scene nodes: the node tree a parsed skeleton becomes, the static values
/// and curves a bone gives its node, and what a bone takes from a node when a scene is written.
/// T stands for translation in the rotation offset, R for rotation in the pre-rotation.

namespace pqxsdk_2012_0 {

class KPqxAsfBone;
class KPqxNode;
class KPqxScene;

/// The bone's node with the nodes of all its descendants below it, each a limb node with its
/// pivots (and with limits, its channels' limits); a leaf of some length gets an end node
/// "<bone>_End". The bone's node belongs to the scene but hangs from no parent.
KPqxNode *BuildNode(KPqxAsfBone *pBone, KPqxScene *pScene, const char *pTakeName, bool pLimits, bool pT, bool pR);
/// The node's static local translation and rotation from the bone's base values; the bone's
/// curves, when it has any, replace the node's on its channels in the take and leave the bone.
void ApplyBoneToNode(KPqxAsfBone *pBone, KPqxNode *pNode, const char *pTakeName);
/// The node's source rotation offset, pre- and post-rotation, and its translation, rotation and
/// scaling curve nodes in the first layer of the current animation stack. Nothing for null.
void CopyNodeBase(KPqxAsfBone *pBone, KPqxNode *pNode);

} // namespace pqxsdk_2012_0
