/*
 * Moves a joint's pivot to where its node sits in the scene, taking the node's global transform
 * from the scene's evaluator and narrowing the result to float.
 */
#include "SkeletonNodeImporter.h"

#include "PqxImportData.h"

#include "Rovez/Bone.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

namespace kalvex {

void SkeletonNodeImporter::SetJointPivot(pqxsdk_2012_0::KPqxNode *pNode, Bone *pJoint, PqxImportData &cData)
{
    using namespace pqxsdk_2012_0;
    KPqxAnimEvaluator *pEvaluator = cData.m_pPqxScene ? cData.m_pPqxScene->GetEvaluator() : nullptr;
    if (!pNode || !pJoint || !pEvaluator)
        return;
    const KPqxAffineMatrix &cGlobal = pEvaluator->GetNodeGlobalTransform(pNode, KTime(KTime::kInfinite), 0, false, false);
    // Transforming the origin leaves only the translation: a node at (3, 0, 2) gives that pivot
    // however it is rotated or scaled.
    const KPqxVector4 cOrigin = cGlobal.MultT(KPqxVector4(0.0, 0.0, 0.0, 1.0));
    pJoint->SetPivot(Vector(float(cOrigin[0]), float(cOrigin[1]), float(cOrigin[2])));
}

} // namespace kalvex
