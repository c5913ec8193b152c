// Converting a scene from one axis system to another: the top-level nodes take the rotation
// (their translation and its animation permuted and signed, their pre-rotation and rotation
// offset turned, their translation limits mapped), while cameras' up vectors, skin clusters
// and global pose entries are turned wherever they are.
#include "geometry/KPqxAxisSystem.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxQuaternion.h"
#include "geometry/KPqxSceneConversionSteps.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeCollector.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// v·M over x, y, z (the rotation part only); w stays.
KPqxVector4 RotateByAxisMatrix(const KPqxVector4 &v, const KPqxMatrix &pMatrix)
{
    KPqxVector4 lResult(0.0, 0.0, 0.0, v[3]);
    for (int c = 0; c < 3; ++c)
        lResult[c] = v[0] * pMatrix.Get(0, c) + v[1] * pMatrix.Get(1, c) + v[2] * pMatrix.Get(2, c);
    return lResult;
}

/// Target axis j takes the translation limits of source axis i: the same bounds for sign +1,
/// swapped and negated for −1; the enabled flags of the minimum and the maximum move along.
void MapTranslationLimits(KPqxNode &pNode, const int pSourceAxis[3], const int pSign[3])
{
    KPqxLimits &lLimits = pNode.GetLimits().GetTranslationLimits();
    KPqxLimitsHelper lHelper(pNode.GetLimits());
    const KPqxVector4 lMin = lHelper.GetMin(KPqxLimitsHelper::eTranslation);
    const KPqxVector4 lMax = lHelper.GetMax(KPqxLimitsHelper::eTranslation);
    bool lMinOn[3], lMaxOn[3];
    lLimits.GetMinActive(lMinOn[0], lMinOn[1], lMinOn[2]);
    lLimits.GetMaxActive(lMaxOn[0], lMaxOn[1], lMaxOn[2]);
    // Starting from the old vectors carries their fourth component through, as the loop writes the
    // first three only.
    KPqxVector4 lNewMin = lMin, lNewMax = lMax;
    bool lNewMinOn[3], lNewMaxOn[3];
    for (int j = 0; j < 3; ++j) {
        const int i = pSourceAxis[j];
        const bool lSame = pSign[j] > 0;
        // Negating a range reverses its order: bounds 2 and 5 under sign −1 become −5 and −2, so
        // the new minimum has to come from the old maximum.
        lNewMin[j] = lSame ? lMin[i] : -lMax[i];
        lNewMax[j] = lSame ? lMax[i] : -lMin[i];
        lNewMinOn[j] = lMinOn[i];
        lNewMaxOn[j] = lMaxOn[i];
    }
    lHelper.SetMin(KPqxLimitsHelper::eTranslation, lNewMin);
    lHelper.SetMax(KPqxLimitsHelper::eTranslation, lNewMax);
    lLimits.SetMinActive(lNewMinOn[0], lNewMinOn[1], lNewMinOn[2]);
    lLimits.SetMaxActive(lNewMaxOn[0], lNewMaxOn[1], lNewMaxOn[2]);
}

} // namespace

void KPqxAxisSystem::NegateCurve(KPqxAnimCurve *pCurve, double pFactor)
{
    // Only the sign of the factor counts, its size is ignored: −3 flips the keys just as −1 does.
    if (pFactor < 0.0)
        KPqxMultiplyCurveKeyValues(pCurve, -1.0f);
}

void KPqxAxisSystem::ConvertChildren(KPqxNode *pRoot, const KPqxAxisSystem &pSource) const
{
    KPqxAffineMatrix lMatrix;
    // Equal systems leave before any work. The matrix call also acts as the validity check that
    // ConvertTopLevel needs before it builds its axis mapping.
    if (!pRoot || pSource == *this || !GetConversionMatrixFrom(pSource, lMatrix))
        return;
    ConvertTopLevel(pRoot, pSource, lMatrix);
    ConvertSubtree(pRoot, lMatrix);
}

// Turns only the nodes directly below the root, because deeper nodes hold their transforms
// relative to a parent and follow it. The caller must have checked both systems, and pMatrix must
// be the conversion from pSource to this one, since the mapping and the matrix are used side by
// side on the same node.
void KPqxAxisSystem::ConvertTopLevel(KPqxNode *pRoot, const KPqxAxisSystem &pSource,
                                     const KPqxAffineMatrix &pMatrix) const
{
    const AxisMapping lMapping = GetMappingFrom(pSource);
    KPqxNodeCollector lCollector;
    lCollector.Collect(pRoot, KPqxNodeCollector::eChildren);

    // Translation animation: channel values permuted and signed, each channel's first curve
    // moved to the channel it now drives and negated where the sign is.
    const KPqxArray<KPqxAnimCurveNode *> &lCurveNodes = lCollector.GetTranslationCurveNodes();
    for (int n = 0; n < lCurveNodes.GetCount(); ++n) {
        KPqxAnimCurveNode *lCurveNode = lCurveNodes[n];
        // The mapping can name any of the three axes, so a curve node with fewer channels cannot
        // be permuted and is left as it is.
        if (lCurveNode->GetChannelsCount() < 3)
            continue;
        double lValues[3];
        KPqxAnimCurve *lCurves[3];
        // Values and curves are all read before anything is written. Writing in place would lose a
        // source: with Y and Z exchanged, setting channel 1 would destroy the value channel 2
        // still needs.
        for (int i = 0; i < 3; ++i) {
            lValues[i] = lCurveNode->GetChannel(i).Get<double>(ePqxDouble);
            lCurves[i] = lCurveNode->GetChannelCurve(i);
        }
        for (int j = 0; j < 3; ++j)
            lCurveNode->SetChannelValue(j, lValues[lMapping.mSourceAxis[j]] * lMapping.mSign[j]);
        // Every curve is taken off before the first is put back, otherwise a channel could for a
        // while hold both its old curve and the one moved to it.
        for (int i = 0; i < 3; ++i)
            if (lCurves[i])
                lCurveNode->GetChannel(i).DisconnectSrcObject(lCurves[i]);
        // A target channel whose source had no curve stays without one and keeps the constant
        // value set above.
        for (int j = 0; j < 3; ++j)
            if (KPqxAnimCurve *lCurve = lCurves[lMapping.mSourceAxis[j]]) {
                lCurveNode->GetChannel(j).ConnectSrcObject(lCurve);
                NegateCurve(lCurve, lMapping.mSign[j]);
            }
    }

    const KPqxArray<KPqxNode *> &lNodes = lCollector.GetNodes();
    for (int n = 0; n < lNodes.GetCount(); ++n) {
        KPqxNode &lNode = *lNodes[n];
        const pqxDouble3 t = lNode.LclTranslation.Get();
        pqxDouble3 lTurned{};
        // From eZUp to eYUp a translation of (1, 2, 3) becomes (1, 3, −2). The permutation gives
        // the exact numbers, with no rounding from a matrix product.
        for (int j = 0; j < 3; ++j)
            lTurned[j] = t[lMapping.mSourceAxis[j]] * lMapping.mSign[j];
        lNode.LclTranslation.Set(lTurned);

        // The node's frame turns by M through its pre-rotation, and its rotation offset so
        // that the rotation pivot stays where it is.
        lNode.SetRotationActive(true);
        KPqxMatrix lPre;
        const KPqxVector4 &lAngles = lNode.GetPreRotation(ePqxSourcePivot);
        KPqxMatrix::SetEulerXYZ(lPre, lAngles[0], lAngles[1], lAngles[2]);
        KPqxQuaternion lQuaternion;
        // The turn is multiplied into the pre-rotation, so the node's own LclRotation, and curves
        // that drive it, need no change here.
        lQuaternion.SetFromMatrix(KPqxMatrix::Product(lPre, pMatrix));
        KPqxMatrix lRotation;
        lRotation.SetQuaternion(lQuaternion);
        lNode.SetPreRotation(ePqxSourcePivot, lRotation.GetEulerAngles());
        const KPqxVector4 lOffset = lNode.GetRotationOffset(ePqxSourcePivot);
        const KPqxVector4 lPivot = lNode.GetRotationPivot(ePqxSourcePivot);
        // Solves new offset + pivot = (offset + pivot)·M for the new offset, with the pivot itself
        // left unchanged. From eZUp to eYUp, offset (0, 0, 0) and pivot (0, 0, 2) give (0, 2, 0) −
        // (0, 0, 2) = (0, 2, −2).
        KPqxVector4 lNewOffset = RotateByAxisMatrix(lOffset, pMatrix) + RotateByAxisMatrix(lPivot, pMatrix);
        for (int i = 0; i < 3; ++i)
            lNewOffset[i] -= lPivot[i];
        lNode.SetRotationOffset(ePqxSourcePivot, lNewOffset);

        MapTranslationLimits(lNode, lMapping.mSourceAxis, lMapping.mSign);
    }
}

// Handles the data that does not follow a turned parent and so has to be visited at every depth.
// It needs only the matrix, which lets both ways of converting a scene share it; node transforms
// are not changed in this pass.
void KPqxAxisSystem::ConvertSubtree(KPqxNode *pRoot, const KPqxAffineMatrix &pMatrix)
{
    KPqxNodeCollector lCollector;
    lCollector.Collect(pRoot, KPqxNodeCollector::eDescendants);
    const KPqxArray<KPqxNode *> &lNodes = lCollector.GetNodes();
    for (int n = 0; n < lNodes.GetCount(); ++n) {
        KPqxNode &lNode = *lNodes[n];
        if (KPqxCamera *lCamera = lNode.GetCamera()) {
            const pqxDouble3 u = lCamera->UpVector.Get<pqxDouble3>(ePqxDouble3);
            const KPqxVector4 lUp = RotateByAxisMatrix(KPqxVector4(u[0], u[1], u[2], 0.0), pMatrix);
            const pqxDouble3 lValue{{lUp[0], lUp[1], lUp[2]}};
            lCamera->UpVector.Set(&lValue, ePqxDouble3);
        }
        // Runs for each collected node, whether or not it carries a camera.
        KPqxTransformSkinClusters(lNode, KPqxMatrix(), pMatrix);
    }
}

void KPqxAxisSystem::ConvertScene(KPqxScene *pScene) const
{
    KPqxGlobalSettings *lSettings = pScene ? pScene->GetGlobalSettings() : nullptr;
    if (!lSettings)
        return;
    const KPqxAxisSystem lSource = lSettings->GetAxisSystem();
    KPqxAffineMatrix lMatrix;
    if (lSource == *this || !GetConversionMatrixFrom(lSource, lMatrix))
        return;
    // ConvertChildren works out the matrix again for itself; the one computed here is for the pose
    // entries, which do not hang below the root node.
    ConvertChildren(pScene->GetRootNode(), lSource);
    KPqxMultiplyPoseEntries(*pScene, lMatrix, false);
    // Storing the new system comes last and marks the scene as converted: a repeated call finds
    // equal systems and returns instead of turning everything twice.
    lSettings->SetAxisSystem(*this);
}

void KPqxAxisSystem::ConvertScene(KPqxScene *pScene, KPqxNode *pRoot) const
{
    KPqxGlobalSettings *lSettings = pScene ? pScene->GetGlobalSettings() : nullptr;
    // The name is matched anywhere and with case, so "MyPqx_Root2" passes and "pqx_root" does not.
    // A node that fails the test leaves the scene and its settings untouched.
    if (!lSettings || !pRoot || !std::strstr(pRoot->GetName(), "Pqx_Root"))
        return;
    const KPqxAxisSystem lSource = lSettings->GetAxisSystem();
    KPqxAffineMatrix lMatrix;
    if (lSource == *this || !GetConversionMatrixFrom(lSource, lMatrix))
        return;
    const KPqxVector4 lAngles = lMatrix.GetR();
    // The angles replace the node's rotation rather than being combined with it. From eZUp to eYUp
    // this is a quarter turn about X. Nodes below inherit it, which is why ConvertTopLevel is not
    // called here: it would turn them a second time.
    pRoot->LclRotation.Set(pqxDouble3{{lAngles[0], lAngles[1], lAngles[2]}});
    ConvertSubtree(pRoot, lMatrix);
    KPqxMultiplyPoseEntries(*pScene, lMatrix, false);
    lSettings->SetAxisSystem(*this);
}

} // namespace pqxsdk_2012_0
