#pragma once
/// \file KPqxSceneConversionSteps.h
/// Steps the unit and axis conversions of a scene share: key value scaling of an animation
/// curve and the rewriting of a skin cluster's bind matrices.

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxCluster;
class KPqxMatrix;

/// Multiplies the value of every key of the curve by the factor (in single precision), inside
/// one key-modification bracket; nothing for a null curve or a curve without keys. The
/// curve's key operations reach key values only: the keys' tangent derivatives stay as they
/// are until the curve offers a way to scale them.
void KPqxMultiplyCurveKeyValues(KPqxAnimCurve *pCurve, float pFactor);

/// Each bind matrix the cluster keeps (its transform and its transform link) becomes
/// before·matrix·after. Clusters keep no associate-model matrix yet; once they do, it belongs
/// here too.
void KPqxTransformClusterMatrices(KPqxCluster &pCluster, const KPqxMatrix &pBefore, const KPqxMatrix &pAfter);

} // namespace pqxsdk_2012_0
