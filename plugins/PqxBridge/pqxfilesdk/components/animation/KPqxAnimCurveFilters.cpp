#include "animation/KPqxAnimCurveFilters.h"

#include "animation/KPqxAnimCurves.h"
#include "core/math/KPqxRotationOrder.h"
#include "system/KPqxAffineMatrixCompose.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const cConverterErrors[] = {
    "No key", "Left unchanged", "Invalid Apply method.  Use KFCurveFilterMatrixConverter::Apply(KFCurveNode&, bool)",
    "Missing at least a transform KFCurve.  pCurveNode must possess T(x, y, z), R(x, y, z), S(x, y, z) KFCurves"};

} // namespace

KPqxAnimCurveFilterMatrixConverter::KPqxAnimCurveFilterMatrixConverter()
    : mError(cConverterErrors, int(std::size(cConverterErrors)))
{
    for (bool &lIdentity : mIdentity)
        lIdentity = true;
}

void KPqxAnimCurveFilterMatrixConverter::SetSourceMatrix(int pSlot, const KPqxAffineMatrix &pMatrix)
{
    if (pSlot < 0 || pSlot >= eSlotCount)
        return;
    mSource[pSlot] = pMatrix;
    mIdentity[pSlot] = pMatrix.Compare(KPqxAffineMatrix(), 1e-6) == 0;
    mAllIdentity = mAllIdentity && mIdentity[pSlot];
}

const KPqxAffineMatrix &KPqxAnimCurveFilterMatrixConverter::GetSourceMatrix(int pSlot) const
{
    static const KPqxAffineMatrix sIdentity;
    return pSlot >= 0 && pSlot < eSlotCount ? mSource[pSlot] : sIdentity;
}

bool KPqxAnimCurveFilterMatrixConverter::IsSourceIdentity(int pSlot) const
{
    return pSlot < 0 || pSlot >= eSlotCount || mIdentity[pSlot];
}

KPqxAffineMatrix KPqxAnimCurveFilterMatrixConverter::ComposeSourceTransform(const KPqxVector4 &pTranslation,
                                                                            const KPqxVector4 &pRotation,
                                                                            const KPqxVector4 &pScaling) const
{
    KPqxAffineMatrix lT, lR, lS;
    for (int c = 0; c < 3; ++c) {
        lT.At(3, c) = pTranslation[c];
        lS.At(c, c) = pScaling[c];
    }
    const double lAngles[3] = {pRotation[0], pRotation[1], pRotation[2]};
    KPqxRotationOrder(mSourceOrder).EulerToMatrix(lAngles, lR);

    KPqxAffineMatrix lChain;
    const auto Step = [&](int pSlot, bool pInverse = false) {
        if (!mIdentity[pSlot])
            lChain =
                KPqxAffineMatrixThen(lChain, pInverse ? KPqxAffineMatrixInverted(mSource[pSlot]) : mSource[pSlot]);
    };
    Step(eLocal);
    Step(eScalingPivot, true);
    Step(ePostScaling);
    lChain = KPqxAffineMatrixThen(lChain, lS);
    Step(ePreScaling);
    Step(eScalingPivot);
    Step(eRotationPivot, true);
    Step(ePostRotation);
    lChain = KPqxAffineMatrixThen(lChain, lR);
    Step(ePreRotation);
    Step(eRotationPivot);
    if (!mIdentity[eOffset]) {
        // The offset turned as the rotation block turns it: only the translation counts.
        KPqxAffineMatrix lOffset = !mIdentity[ePreRotation]        ? mSource[ePreRotation]
                                   : !mIdentity[eOffsetPreRotation] ? mSource[eOffsetPreRotation]
                                                                    : KPqxAffineMatrix();
        lOffset = KPqxAffineMatrixThen(lR, lOffset);
        if (!mIdentity[ePostRotation])
            lOffset = KPqxAffineMatrixThen(mSource[ePostRotation], lOffset);
        else if (!mIdentity[eOffsetPostRotation])
            lOffset = KPqxAffineMatrixThen(mSource[eOffsetPostRotation], lOffset);
        lOffset = KPqxAffineMatrixThen(mSource[eOffset], lOffset);
        KPqxAffineMatrix lTranslation;
        for (int c = 0; c < 3; ++c)
            lTranslation.At(3, c) = lOffset.Get(3, c);
        lChain = KPqxAffineMatrixThen(lChain, lTranslation);
    }
    Step(ePostTranslation);
    lChain = KPqxAffineMatrixThen(lChain, lT);
    Step(ePreTranslation);
    Step(eGlobal);
    return lChain;
}

void KPqxAnimCurveFilterMatrixConverter::Decompose(const KPqxAffineMatrix &pTransform, KPqxVector4 &outTranslation,
                                                   KPqxVector4 &outRotation, KPqxVector4 &outScaling) const
{
    outScaling = pTransform.ComputeScaling();
    KPqxAffineMatrix lUnscaled;
    for (int c = 0; c < 3; ++c)
        lUnscaled.At(c, c) = outScaling[c] != 0.0 ? 1.0 / outScaling[c] : 0.0;
    lUnscaled = KPqxAffineMatrixThen(lUnscaled, pTransform);
    outRotation = lUnscaled.GetEulerAnglesNormalized();
    if (mDestinationOrder != 0) {
        KPqxMatrix lRotation;
        lRotation.SetEulerXYZ(outRotation);
        double lAngles[3];
        KPqxRotationOrder(mDestinationOrder).MatrixToEuler(lRotation, lAngles);
        outRotation = KPqxVector4(lAngles[0], lAngles[1], lAngles[2], 0.0);
    }
    outTranslation = KPqxVector4(pTransform.Get(3, 0), pTransform.Get(3, 1), pTransform.Get(3, 2), 0.0);
}

bool KPqxAnimCurveFilterMatrixConverter::ApplyToTransformCurveNodes(KPqxAnimCurveNode *pTranslation,
                                                                    KPqxAnimCurveNode *pRotation,
                                                                    KPqxAnimCurveNode *pScaling)
{
    if (mAllIdentity && !mForceApply && mSourceOrder == mDestinationOrder) {
        mError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, No key were changed by filter.");
        return false;
    }
    if (!pTranslation || !pRotation || !pScaling) {
        mError.SetLastErrorWithText(eMissingCurve, "MatrixConverter, Missing curve.");
        return false;
    }
    const KPqxAffineMatrix lTransform =
        ComposeSourceTransform(KPqxGetTransformChannels(*pTranslation), KPqxGetTransformChannels(*pRotation),
                               KPqxGetTransformChannels(*pScaling));
    KPqxVector4 lTranslation, lRotation, lScaling;
    Decompose(lTransform, lTranslation, lRotation, lScaling);
    KPqxSetTransformChannels(*pTranslation, lTranslation);
    KPqxSetTransformChannels(*pRotation, lRotation);
    KPqxSetTransformChannels(*pScaling, lScaling);
    return true;
}

KPqxVector4 KPqxGetTransformChannels(const KPqxAnimCurveNode &pNode)
{
    KPqxVector4 lValues(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        lValues[i] = pNode.GetChannel(i).Get<double>(ePqxDouble);
    return lValues;
}

void KPqxSetTransformChannels(KPqxAnimCurveNode &pNode, const KPqxVector4 &pValues)
{
    for (int i = 0; i < 3; ++i)
        pNode.SetChannelValue(i, pValues[i]);
}

} // namespace pqxsdk_2012_0
