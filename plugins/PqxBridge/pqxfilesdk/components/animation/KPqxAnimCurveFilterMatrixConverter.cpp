/*
 * Converts nine translation, rotation and scaling curves together from one transform setup to
 * another. Both public routes, a bare array of curves and three curve nodes, end in Convert, which
 * has the library compute into temporary curves and destroys them afterwards. The node route also
 * creates curves for channels that lack one, reads and writes the channel values, and can unroll,
 * resample and reduce the result. Its cleanup steps depend on order, because curves it has
 * collected may be destroyed at the end.
 */
#include "animation/KPqxAnimCurveFilterMatrixConverter.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurveFilterConstantKeyReducer.h"
#include "animation/KPqxAnimCurveFilterResample.h"
#include "animation/KPqxAnimCurveFilterUnroll.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"

#include <iterator>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

const char *const cConverterMessages[] = {
    "No key", "Left unchanged", "Invalid Apply method.  Use KFCurveFilterMatrixConverter::Apply(KFCurveNode&, bool)",
    "Missing at least a transform KFCurve.  pCurveNode must possess T(x, y, z), R(x, y, z), S(x, y, z) KFCurves"};

const char *const cTemporaryNames[3] = {"tmpDestT", "tmpDestR", "tmpDestS"};

/// The channel's value as a double; the fallback when it cannot be read.
double ChannelValue(const KPqxAnimCurveNode &pNode, int pChannel, double pFallback)
{
    const KPqxProperty lChannel = pNode.GetChannel(pChannel);
    return lChannel.IsValid() ? lChannel.Get<double>(ePqxDouble) : pFallback;
}

} // namespace

KPqxAnimCurveFilterMatrixConverter::KPqxAnimCurveFilterMatrixConverter()
{
    SetErrorStringTable(cConverterMessages, int(std::size(cConverterMessages)));
    Reset();
}

const char *KPqxAnimCurveFilterMatrixConverter::GetName() const
{
    return "FCurve Matrix Converter";
}

bool KPqxAnimCurveFilterMatrixConverter::NeedsApplyToCurve(KPqxAnimCurve &)
{
    return false;
}

bool KPqxAnimCurveFilterMatrixConverter::NeedsApplyToObject(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterMatrixConverter::NeedsApplyToAnimStack(KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterMatrixConverter::ApplyToCurve(KPqxAnimCurve &)
{
    return false;
}

bool KPqxAnimCurveFilterMatrixConverter::ApplyToObject(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterMatrixConverter::ApplyToAnimStack(KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterMatrixConverter::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    // This form has no static channel values to offer, so it starts from zero translation and
    // rotation and unit scaling, and the values handed back are dropped.
    KPqxVector4 lTranslation(0, 0, 0, 0), lRotation(0, 0, 0, 0), lScaling(1, 1, 1, 0);
    return ApplyToCurveArray(pCurves, pCount, lTranslation, lRotation, lScaling);
}

bool KPqxAnimCurveFilterMatrixConverter::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount,
                                                           KPqxVector4 &pTranslation, KPqxVector4 &pRotation,
                                                           KPqxVector4 &pScaling)
{
    // The order is fixed as translation, rotation, scaling, each x, y, z. Index 5 is therefore
    // rotation z: 5 / 3 = 1 and 5 % 3 = 2.
    if (pCount != 9 || !pCurves) {
        mError.SetLastErrorWithText(eMissingCurve, "Matrix Converter, You need 9 curves.");
        return false;
    }
    for (int i = 0; i < 9; ++i)
        if (!pCurves[i] || !pCurves[i]->GetKFCurve()) {
            mError.SetLastErrorWithText(eMissingCurve, "MatrixConverter, Missing curve.");
            return false;
        }
    // Working on copies leaves the caller's three vectors unchanged when the conversion fails.
    KPqxVector4 lValues[3] = {pTranslation, pRotation, pScaling};
    if (!Convert(pCurves, lValues, false))
        return false;
    pTranslation = lValues[0];
    pRotation = lValues[1];
    pScaling = lValues[2];
    return true;
}

bool KPqxAnimCurveFilterMatrixConverter::Convert(KPqxAnimCurve *const pCurves[9], KPqxVector4 pValues[3],
                                                 bool pInvertDestination)
{
    // All nine pointers must be non-null with a curve of keys behind each; both callers count the
    // curves first, and no null test is made here.
    KFCurve *lCurves[9];
    for (int i = 0; i < 9; ++i)
        lCurves[i] = pCurves[i]->GetKFCurve();
    // The check comes before the destination is inverted, so this early return has nothing to
    // undo.
    if (!CheckConversion(lCurves, mStart, mStop, mError))
        return false;
    if (pInvertDestination)
        InvertDestination();
    KPqxScene *lScene = pCurves[0]->GetScene();
    KPqxAnimCurve *lTemporaries[9] = {};
    KFCurve *lTemporaryCurves[9] = {};
    bool lMade = true;
    for (int i = 0; i < 9; ++i) {
        const char *lName = cTemporaryNames[i / 3];
        // Without a scene the temporary is created through the first curve's manager instead.
        lTemporaries[i] = lScene ? KPqxScene::CreateAnimCurve(lScene, lName)
                                 : KPqxAnimCurve::Create(pCurves[0]->GetPqxSdkManager(), lName);
        if (lTemporaries[i]) {
            lTemporaries[i]->CopyFrom(*pCurves[i], false);
            lTemporaryCurves[i] = lTemporaries[i]->GetKFCurve();
        }
        // One failure makes the whole set unusable, but the loop runs on; the slots are zeroed
        // beforehand, so the cleanup can tell which temporaries exist.
        lMade = lMade && lTemporaryCurves[i];
    }
    if (lMade) {
        RotationSampler lSampler;
        // With a rotation node set, angles are sampled by evaluating the node as a whole instead
        // of reading three separate curves. Otherwise the sampler stays empty.
        if (KPqxAnimCurveNode *lNode = mRotationCurveNode)
            lSampler = [lNode](KTime pTime, double pAngles[3]) {
                // The buffer has one slot for each channel and never fewer than three, so reading
                // three angles stays in bounds even for a node with fewer channels.
                std::vector<double> lValues(size_t(lNode->GetChannelsCount() > 3 ? lNode->GetChannelsCount() : 3));
                lNode->Evaluate(lValues.data(), pTime);
                for (int c = 0; c < 3; ++c)
                    pAngles[c] = lValues[size_t(c)];
            };
        ConvertCurves(lCurves, lTemporaryCurves, mStart, mStop, pValues, false, lSampler);
    } else {
        mError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, Out of memory.");
    }
    // The second call undoes the first, on the failure path as well, so the filter's destination
    // settings survive for the next use.
    if (pInvertDestination)
        InvertDestination();
    for (KPqxAnimCurve *lTemporary : lTemporaries)
        if (lTemporary)
            lTemporary->Destroy();
    return lMade;
}

bool KPqxAnimCurveFilterMatrixConverter::NeedsApplyToTransformCurveNodes(KPqxAnimCurveNode *pTranslation,
                                                                         KPqxAnimCurveNode *pRotation,
                                                                         KPqxAnimCurveNode *pScaling)
{
    return pTranslation && pRotation && pScaling;
}

bool KPqxAnimCurveFilterMatrixConverter::ApplyToTransformCurveNodes(KPqxAnimCurveNode *pTranslation,
                                                                    KPqxAnimCurveNode *pRotation,
                                                                    KPqxAnimCurveNode *pScaling)
{
    // A missing node ends it before any channel gets a curve.
    if (!pTranslation || !pRotation || !pScaling)
        return false;
    KPqxAnimCurveNode *const lNodes[3] = {pTranslation, pRotation, pScaling};
    KPqxArray<KPqxAnimCurve *> lCurves, lMadeHere;
    for (KPqxAnimCurveNode *lNode : lNodes) {
        for (int c = 0; c < lNode->GetChannelsCount(); ++c) {
            KPqxAnimCurve *lCurve = lNode->GetCurve(c);
            // Curves created here are remembered separately, so that a refusal can remove them
            // without touching curves the node already had.
            if (!lCurve && (lCurve = lNode->CreateCurve(c)) != nullptr)
                lMadeHere.Add(lCurve);
            if (lCurve)
                lCurves.Add(lCurve);
        }
    }
    // Curves made for channels that had none go again when nothing may change.
    const auto DropMadeHere = [&] {
        for (KPqxAnimCurveNode *lNode : lNodes)
            for (int c = 0; c < lNode->GetChannelsCount(); ++c)
                for (int k = lNode->GetCurveCount(c) - 1; k >= 0; --k) {
                    KPqxAnimCurve *lCurve = lNode->GetCurve(c, k);
                    if (lMadeHere.Find(lCurve) >= 0) {
                        lNode->DisconnectCurve(lCurve, c);
                        lCurve->Destroy();
                    }
                }
    };
    // The count must be exact: a rotation node with four usable channels would give ten curves and
    // be refused, because the i / 3 and i % 3 indexing would no longer fit.
    if (lCurves.GetCount() != 9) {
        DropMadeHere();
        mError.SetLastErrorWithText(eMissingCurve, "MatrixConverter, Missing curve.");
        return false;
    }

    bool lResult = false;
    // Finding nothing to convert makes the answer false but does not end the call: the unroll, the
    // constant key reduction and the removal of empty curves below still run.
    if (IsNothingToConvert()) {
        mError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, No key were changed by filter.");
    } else {
        KPqxVector4 lValues[3];
        // Indices 0 to 5 are translation and rotation and fall back to 0; 6 to 8 are scaling and
        // fall back to 1, the neutral scale.
        for (int i = 0; i < 9; ++i)
            lValues[i / 3][i % 3] = ChannelValue(*lNodes[i / 3], i % 3, i < 6 ? 0.0 : 1.0);
        // The node is lent to Convert for this one call when it uses a quaternion mode. It is
        // cleared before the result is tested, so no pointer to the caller's node is left behind
        // on failure.
        mRotationCurveNode = pRotation->GetQuaternionInterpolation() != 0 ? pRotation : nullptr;
        lResult = Convert(lCurves.GetArray(), lValues, true);
        mRotationCurveNode = nullptr;
        if (!lResult) {
            DropMadeHere();
            return false;
        }
        // The channels' own values are updated along with the keys, so that they match the
        // converted transform.
        for (int i = 0; i < 9; ++i)
            lNodes[i / 3]->SetChannelValue(i % 3, lValues[i / 3][i % 3]);
    }

    if (GetApplyUnroll()) {
        if (KFCurveNode *lMirror = pRotation->GetKFCurveNode()) {
            // After a conversion the angles are in the destination rotation order, so the order is
            // set before the unroll works on them.
            lMirror->SetRotationOrder(GetDestinationRotationOrder());
            pRotation->ReleaseKFCurveNode();
        }
        KPqxAnimCurveFilterUnroll lUnroll;
        lUnroll.SetResetFlippedTangents(true);
        lUnroll.ApplyToCurveNode(*pRotation);
        // Resampling follows the unroll and takes its period and alignment from this filter. The
        // answers of both steps are ignored; the result stays that of the conversion.
        KPqxAnimCurveFilterResample lResample;
        lResample.SetKeepKeyKinds(true);
        lResample.SetPeriod(GetResamplingPeriod());
        lResample.SetAlignToPeriod(GetAlignToPeriod());
        lResample.ApplyToCurveNode(*pRotation);
    }
    if (GetApplyConstantKeyReducer())
        KPqxAnimCurveFilterConstantKeyReducer().ApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());

    for (KPqxAnimCurveNode *lNode : lNodes)
        for (int c = 0; c < lNode->GetChannelsCount(); ++c)
            for (int k = lNode->GetCurveCount(c) - 1; k >= 0; --k) {
                KPqxAnimCurve *lCurve = lNode->GetCurve(c, k);
                // Any curve without keys goes, whether it was made here or was on the node before.
                // This also clears curves created for empty channels when there was nothing to
                // convert.
                if (lCurve && lCurve->GetKeyCount() == 0) {
                    lNode->DisconnectCurve(lCurve, c);
                    lCurve->Destroy();
                }
            }
    return lResult;
}

void KPqxAnimCurveFilterMatrixConverter::Reset()
{
    KPqxAnimCurveFilter::Reset();
    ResetConversion();
    mRotationCurveNode = nullptr;
}

} // namespace pqxsdk_2012_0
