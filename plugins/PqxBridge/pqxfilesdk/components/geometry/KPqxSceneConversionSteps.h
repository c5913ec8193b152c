#pragma once
/// \file KPqxSceneConversionSteps.h
/// Steps the unit and axis conversions of a scene share: key value scaling of an animation
/// curve and the rewriting of a skin cluster's bind matrices.

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxMatrix;
class KPqxNode;
class KPqxScene;

/// Multiplies the value of every key of the curve by the factor (in single precision) and
/// scales its tangents with it, inside one key-modification bracket; a curve without keys has
/// its default value multiplied instead; nothing for a null curve.
void KPqxMultiplyCurveKeyValues(KPqxAnimCurve *pCurve, float pFactor);

/// For every cluster of every skin of the node's geometry, each bind matrix the cluster keeps
/// (its transform and its transform link) becomes before·matrix·after. Clusters keep no
/// associate-model matrix yet; once they do, it belongs here too.
void KPqxTransformSkinClusters(KPqxNode &pNode, const KPqxMatrix &pBefore, const KPqxMatrix &pAfter);

/// Every global entry of every pose of the scene, visited from the last to the first, is taken
/// out and added again for its node as the global entry matrix·after. With the flag, so is a
/// local entry of a node whose parent is the scene's root node (its local matrix is its global
/// one); other local entries stay.
void KPqxMultiplyPoseEntries(KPqxScene &pScene, const KPqxMatrix &pAfter, bool pTopLevelLocalEntries);

} // namespace pqxsdk_2012_0
