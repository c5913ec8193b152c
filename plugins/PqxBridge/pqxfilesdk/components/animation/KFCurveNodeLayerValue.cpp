// The layers of a chain gathered around one of them, and the inverse of the blend: the values
// one layer must hold so that the chain gives the wanted values.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "core/math/KPqxRotationOrder.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The unblended values of one layer node, in a buffer large enough for any layout of it.
std::vector<double> LayerNodeValues(KFCurveNode *pLayer, KTime pTime)
{
    std::vector<double> lValues(size_t(pLayer->ValueBufferSize()), 0.0);
    pLayer->EvaluateLayer(lValues.data(), pTime, pLayer->GetLayerId());
    return lValues;
}

/// The node's own value and channels as the blend sees them.
int BlendedCountOf(const KFCurveNode *pNode, const KFCurveNode *pLayer)
{
    const int lOwn = pNode->GetCurve() ? 1 : 0;
    return lOwn + std::min(pNode->GetChildCount(), pLayer->GetChildCount());
}

/// The values of every layer of the chain other than the id added (or multiplied) in.
void AccumulateOtherLayers(KFCurveNode *pNode, double *pValues, KTime pTime, int pLayerId, bool pMultiply)
{
    for (KFCurveNode *lLayer = pNode; lLayer; lLayer = lLayer->GetNextLayer()) {
        if (lLayer->GetLayerId() == pLayerId)
            continue;
        const std::vector<double> lValues = LayerNodeValues(lLayer, pTime);
        for (int i = 0, n = BlendedCountOf(pNode, lLayer); i < n; ++i)
            pValues[i] = pMultiply ? pValues[i] * lValues[size_t(i)] : pValues[i] + lValues[size_t(i)];
    }
}

} // namespace

void KFCurveNode::AccumulateAdditive(double *pValues, KTime pTime, int pLayerId)
{
    AccumulateOtherLayers(this, pValues, pTime, pLayerId, false);
}

void KFCurveNode::AccumulateMultiplicative(double *pValues, KTime pTime, int pLayerId)
{
    AccumulateOtherLayers(this, pValues, pTime, pLayerId, true);
}

void KFCurveNode::AccumulateRotationBefore(KPqxMatrix &pMatrix, KTime pTime, int pLayerId)
{
    for (KFCurveNode *lLayer = this; lLayer && lLayer->mLayerId < pLayerId; lLayer = lLayer->mNextLayer) {
        KPqxMatrix lRotation;
        AnglesToMatrix(LayerNodeValues(lLayer, pTime).data(), lRotation);
        KPqxMatrix::Multiply3x3(pMatrix, pMatrix, lRotation);
    }
}

void KFCurveNode::AccumulateRotationAfter(KPqxMatrix &pMatrix, KTime pTime, int pLayerId)
{
    for (KFCurveNode *lLayer = this; lLayer; lLayer = lLayer->mNextLayer) {
        if (lLayer->mLayerId <= pLayerId)
            continue;
        KPqxMatrix lRotation;
        AnglesToMatrix(LayerNodeValues(lLayer, pTime).data(), lRotation);
        KPqxMatrix::Multiply3x3(pMatrix, pMatrix, lRotation);
    }
}

void KFCurveNode::AccumulateQuaternionBefore(KPqxQuaternion &q, KTime pTime, int pLayerId)
{
    for (KFCurveNode *lLayer = this; lLayer && lLayer->mLayerId < pLayerId; lLayer = lLayer->mNextLayer) {
        const std::vector<double> v = LayerNodeValues(lLayer, pTime);
        KPqxQuaternion::Product(q, q, KPqxQuaternion(v[0], v[1], v[2], v[3]));
    }
}

void KFCurveNode::AccumulateQuaternionAfter(KPqxQuaternion &q, KTime pTime, int pLayerId)
{
    // The chain blends as q0 ⊗ (q1 ⊗ (… ⊗ qk)): the layers after the id multiply on the right,
    // in chain order, for the inverse to undo them.
    for (KFCurveNode *lLayer = this; lLayer; lLayer = lLayer->mNextLayer) {
        if (lLayer->mLayerId <= pLayerId)
            continue;
        const std::vector<double> v = LayerNodeValues(lLayer, pTime);
        KPqxQuaternion::Product(q, q, KPqxQuaternion(v[0], v[1], v[2], v[3]));
    }
}

void KFCurveNode::ComputeLayerValue(double *pValues, const double *pWanted, KTime pTime, int pLayerId, int *pKeyHint)
{
    const int lId = EffectiveLayerId(pLayerId);
    const int lCount = (mCurve ? 1 : 0) + GetChildCount();
    std::vector<double> lBase(size_t(ValueBufferSize()), 0.0);
    double *lChannels = lBase.data() + (mCurve ? 1 : 0);
    if (mCurve)
        lBase[0] = NeutralValue(0);
    GetNeutralValues(lChannels);
    switch (mLayerType) {
    case eLayerUndefined:
    case eLayerAdditive:
        AccumulateAdditive(lBase.data(), pTime, lId);
        for (int i = 0; i < lCount; ++i)
            pValues[i] = pWanted[i] - lBase[size_t(i)];
        break;
    case eLayerMultiplicative:
        AccumulateMultiplicative(lBase.data(), pTime, lId);
        // A zero base admits no factor: the neutral one keeps the curves finite.
        for (int i = 0; i < lCount; ++i)
            pValues[i] = lBase[size_t(i)] == 0.0 ? 1.0 : pWanted[i] / lBase[size_t(i)];
        break;
    case eLayerRotation: {
        KPqxMatrix lWanted, lAfter, lBefore;
        AnglesToMatrix(pWanted, lWanted);
        AccumulateRotationAfter(lAfter, pTime, lId);
        AccumulateRotationBefore(lBefore, pTime, lId);
        // The chain is After · layer · Before: the layer is Afterᵀ · Wanted · Beforeᵀ.
        KPqxMatrix lLayer;
        KPqxMatrix::MultiplyByTransposed3x3(lLayer, lBefore, lWanted);
        KPqxMatrix lAfterT;
        KPqxMatrix::Transpose3x3(lAfterT, lAfter);
        KPqxMatrix::Multiply3x3(lLayer, lLayer, lAfterT);
        KPqxRotationOrder(mRotationOrder).MatrixToEuler(lLayer, pValues);
        break;
    }
    case eLayerQuaternion: {
        KPqxQuaternion q(pWanted[0], pWanted[1], pWanted[2], pWanted[3]);
        std::vector<double> lCurrent(size_t(ValueBufferSize()), 0.0);
        EvaluateCurves(lCurrent.data(), pTime, pKeyHint);
        if (q[0] * lCurrent[0] + q[1] * lCurrent[1] + q[2] * lCurrent[2] + q[3] * lCurrent[3] < 0.0)
            q = q * -1.0;
        KPqxQuaternion lBefore(0, 0, 0, 1), lAfter(0, 0, 0, 1);
        AccumulateQuaternionBefore(lBefore, pTime, lId);
        AccumulateQuaternionAfter(lAfter, pTime, lId);
        KPqxQuaternion lResult;
        KPqxQuaternion::Product(lResult, q, lAfter.Conjugate());
        KPqxQuaternion::Product(lResult, lBefore.Conjugate(), lResult);
        for (int i = 0; i < 4; ++i)
            pValues[i] = lResult[i];
        break;
    }
    default:
        std::copy(pWanted, pWanted + lCount, pValues);
        break;
    }
}

} // namespace pqxsdk_2012_0
