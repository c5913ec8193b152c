/*
 * Composes an animation node's value from its chain of layers, and runs that composition
 * backwards. EvaluateLayerStack walks the chain and folds each layer into a running value through
 * ComposeLayerValue, which chooses a sum, product, matrix or quaternion by layer type.
 * SolveLayerValue composes the layers on either side of this one, inverts both parts with
 * InvertLayerValue and takes them off a wanted value. Composing and inverting must therefore agree
 * on type and operand order.
 */
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "animation/KFCurveEulerContinuity.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The 3×3 rotation of Euler angles in degrees (X, Y, Z).
KPqxMatrix LayerCompositionRotation(const double *pAngles)
{
    KPqxMatrix lMatrix;
    KPqxMatrix::SetEulerXYZ(lMatrix, pAngles[0], pAngles[1], pAngles[2]);
    return lMatrix;
}

} // namespace

// pOut may be the same buffer as either input: the loops read an index before writing it, and the
// rotation and quaternion cases finish their product in a local first. The other methods here rely
// on this to work in place.
void KFCurveNode::ComposeLayerValue(double *pOut, const double *pAccumulated, const double *pLayerValue) const
{
    const int lCount = std::max(GetValueCount(), 1);
    switch (GetLayerType()) {
    case eLayerUndefined:
    case eLayerAdditive:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = pAccumulated[i] + pLayerValue[i];
        return;
    case eLayerMultiplicative:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = pAccumulated[i] * pLayerValue[i];
        return;
    case eLayerRotation: {
        // The layer's matrix is the left factor and the accumulated one the right. Rotations do
        // not commute, and SolveLayerValue chooses its sides to fit this order.
        const KPqxMatrix lProduct =
            KPqxMatrix::Product(LayerCompositionRotation(pLayerValue), LayerCompositionRotation(pAccumulated));
        KPqxMatrix::GetEulerAnglesXYZ(pOut, lProduct);
        return;
    }
    case eLayerQuaternion: {
        KPqxQuaternion lResult;
        KPqxQuaternion::Product(lResult, KPqxQuaternion(pAccumulated[0], pAccumulated[1], pAccumulated[2], pAccumulated[3]),
                                KPqxQuaternion(pLayerValue[0], pLayerValue[1], pLayerValue[2], pLayerValue[3]));
        for (int i = 0; i < 4; ++i)
            pOut[i] = lResult[i];
        return;
    }
    default:
        // No layer type: the accumulated value stands.
        if (pOut != pAccumulated)
            for (int i = 0; i < lCount; ++i)
                pOut[i] = pAccumulated[i];
        return;
    }
}

void KFCurveNode::InvertLayerValue(double *pOut, const double *pValue) const
{
    const int lCount = std::max(GetValueCount(), 1);
    switch (GetLayerType()) {
    case eLayerUndefined:
    case eLayerAdditive:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = -pValue[i];
        return;
    case eLayerMultiplicative:
        for (int i = 0; i < lCount; ++i)
            pOut[i] = 1.0 / pValue[i];
        return;
    case eLayerRotation: {
        KPqxMatrix lTransposed;
        KPqxMatrix::Transpose3x3(lTransposed, LayerCompositionRotation(pValue));
        KPqxMatrix::GetEulerAnglesXYZ(pOut, lTransposed);
        return;
    }
    case eLayerQuaternion:
        // The conjugate equals the inverse only for a unit quaternion.
        pOut[0] = -pValue[0];
        pOut[1] = -pValue[1];
        pOut[2] = -pValue[2];
        pOut[3] = pValue[3];
        return;
    default:
        if (pOut != pValue)
            for (int i = 0; i < lCount; ++i)
                pOut[i] = pValue[i];
        return;
    }
}

// pValues is input as well as output: layers are composed onto what it holds, so the caller has to
// seed it.
void KFCurveNode::EvaluateLayerStack(double *pValues, KTime pTime, const std::vector<int> *pLayerIds,
                                     size_t pListPosition, int *pKeyHint)
{
    size_t lPosition = pListPosition;
    for (KFCurveNode *lNode = this; lNode; lNode = lNode->GetNextLayer()) {
        // The position only moves forward, so ids must ascend in the list as along the chain. With
        // ids {0, 2} and layers 0, 1, 2, 3, layer 1 is skipped, layer 2 is composed, and layer 3
        // ends the walk because the list is used up.
        if (pLayerIds) {
            while (lPosition < pLayerIds->size() && (*pLayerIds)[lPosition] < lNode->GetLayerId())
                ++lPosition;
            if (lPosition >= pLayerIds->size())
                return;
            if ((*pLayerIds)[lPosition] != lNode->GetLayerId())
                continue;
        }
        std::vector<double> lLayer(size_t(std::max(lNode->ValueBufferSize(), 4)), 0.0);
        lNode->EvaluateLayer(lLayer.data(), pTime, lNode->GetLayerId(), pKeyHint);
        lNode->ComposeLayerValue(pValues, pValues, lLayer.data());
    }
}

void KFCurveNode::SolveLayerValue(double *pOut, const double *pWanted, KTime pTime,
                                  const std::vector<KFCurveNode *> &pBelow, const std::vector<KFCurveNode *> &pAbove,
                                  const double *pPrevious) const
{
    const size_t lSize = size_t(std::max(ValueBufferSize(), 4));
    // The composition of a list of layers from the identity, each by its own type.
    const auto lCompose = [&](const std::vector<KFCurveNode *> &pLayers, std::vector<double> &pResult) {
        std::fill(pResult.begin(), pResult.end(), 0.0);
        GetNeutralValues(pResult.data());
        for (KFCurveNode *lLayer : pLayers) {
            std::vector<double> lValue(std::max(lSize, size_t(std::max(lLayer->ValueBufferSize(), 4))), 0.0);
            lLayer->EvaluateLayer(lValue.data(), pTime, lLayer->GetLayerId());
            lLayer->ComposeLayerValue(pResult.data(), pResult.data(), lValue.data());
        }
    };
    std::vector<double> lResult(pWanted, pWanted + std::max(GetValueCount(), GetLayerType() == eLayerQuaternion ? 4 : 1));
    lResult.resize(lSize, 0.0);
    std::vector<double> lPart(lSize), lInverse(lSize);
    // Additive example: wanted 10 with 3 below and 2 above gives -3 + 10 = 7 here, then 7 - 2 = 5
    // in the next step. The inverse stands on the accumulated side here and on the layer side
    // there, which keeps the order right for rotations.
    if (!pBelow.empty()) {
        lCompose(pBelow, lPart);
        InvertLayerValue(lInverse.data(), lPart.data());
        ComposeLayerValue(lResult.data(), lInverse.data(), lResult.data());
    }
    if (!pAbove.empty()) {
        lCompose(pAbove, lPart);
        InvertLayerValue(lInverse.data(), lPart.data());
        ComposeLayerValue(lResult.data(), lResult.data(), lInverse.data());
    }
    // Without a previous sample the angles taken from the matrix stand as they are.
    if (GetLayerType() == eLayerRotation && pPrevious && GetRotationOrder() != 12)
        KFCurveClosestEquivalentEulerByOrder(GetRotationOrder(), lResult.data(), lResult.data(), pPrevious);
    std::copy(lResult.begin(), lResult.begin() + std::max(GetValueCount(), GetLayerType() == eLayerQuaternion ? 4 : 1),
              pOut);
}

} // namespace pqxsdk_2012_0
