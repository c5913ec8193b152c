/*
 * Converts the nine translation, rotation and scaling curves of a node together, through temporary
 * curves. The node form collects the curves, checks them, inverts the destination set around the
 * conversion, and can then unroll and resample the rotation and reduce constant keys. The array
 * form does only the check and the conversion. Both share Convert, which expects nine non-null
 * curves.
 */
#include "animation/KFCurveFilterMatrixConverter.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveFilterResample.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KFCurveNode.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cMatrixConverterMessages[] = {
    "No key", "Left unchanged", "Invalid Apply method.  Use KFCurveFilterMatrixConverter::Apply(KFCurveNode&, bool)",
    "Missing at least a transform KFCurve.  pCurveNode must possess T(x, y, z), R(x, y, z), S(x, y, z) KFCurves"};

} // namespace

KFCurveFilterMatrixConverter::KFCurveFilterMatrixConverter()
    : KFCurveFilter("FCurve Matrix Converter", cMatrixConverterMessages, int(std::size(cMatrixConverterMessages)))
{
    Reset();
}

bool KFCurveFilterMatrixConverter::Apply(KFCurve &)
{
    mError.SetLastErrorWithText(eInvalidApplyMethod, "MatrixConverter, invalid apply method.");
    return false;
}

bool KFCurveFilterMatrixConverter::Convert(KFCurve *const pCurves[9])
{
    // Starts as nulls, and the loop does not stop at a failure: lMade turns false and stays so,
    // and the conversion is skipped. The temporaries are handed to Destroy on both paths.
    KFCurve *lTemporaries[9] = {};
    bool lMade = true;
    for (int i = 0; i < 9; ++i) {
        lTemporaries[i] = KFCurve::Create();
        if (lTemporaries[i])
            lTemporaries[i]->CopyFrom(*pCurves[i], false);
        lMade = lMade && lTemporaries[i];
    }
    if (lMade) {
        KPqxVector4 lValues[3];
        // Sorts the nine defaults into one vector per transform: curve 5 goes to lValues[1][2],
        // the Z of the rotation.
        for (int i = 0; i < 9; ++i)
            lValues[i / 3][i % 3] = pCurves[i]->GetDefaultValue();
        ConvertCurves(pCurves, lTemporaries, mStart, mStop, lValues, true, nullptr);
    } else {
        mError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, Out of memory.");
    }
    for (KFCurve *lTemporary : lTemporaries)
        KFCurve::Destroy(lTemporary);
    return lMade;
}

bool KFCurveFilterMatrixConverter::Apply(KFCurve **pCurves, int pCount)
{
    if (pCount != 9 || !pCurves) {
        mError.SetLastErrorWithText(eMissingCurve, "Matrix Converter, You need 9 curves.");
        return false;
    }
    for (int i = 0; i < 9; ++i)
        if (!pCurves[i]) {
            mError.SetLastErrorWithText(eMissingCurve, "MatrixConverter, Missing curve.");
            return false;
        }
    // The check comes first, so curves it refuses never reach Convert.
    return CheckConversion(pCurves, mStart, mStop, mError) && Convert(pCurves);
}

bool KFCurveFilterMatrixConverter::Apply(KFCurveNode &pNode, bool)
{
    bool lResult = false;
    // With nothing to convert the answer stays false, but the passes below still run if they are
    // switched on.
    if (IsNothingToConvert()) {
        mError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, No key were changed by filter.");
    } else {
        KFCurve *lCurves[9] = {};
        // Fills the array in the order Convert relies on: translation at 0, rotation at 3, scaling
        // at 6.
        if (!pNode.GetTRSCurves(&lCurves[0], &lCurves[3], &lCurves[6])) {
            mError.SetLastErrorWithText(eMissingCurve, "MatrixConverter, Missing curve.");
            return false;
        }
        // Checked before the destination set is inverted, which a flat matrix would spoil.
        if (!CheckConversion(lCurves, mStart, mStop, mError))
            return false;
        InvertDestination();
        lResult = Convert(lCurves);
        // Undoes the inversion before the result is looked at, so that a failed conversion also
        // leaves the destination set as it was. An early return between the two calls would leave
        // it inverted.
        InvertDestination();
        // A conversion that could not run changed nothing: no pass follows.
        if (!lResult)
            return false;
    }
    if (GetApplyUnroll())
        if (KFCurveNode *lRotation = pNode.FindRecursive("R")) {
            // The node gets the destination order before the unroll and the resampling are given
            // it.
            lRotation->SetRotationOrder(GetDestinationRotationOrder());
            KFCurveFilterUnroll().Apply(*lRotation, true);
            KFCurveFilterResample lResample;
            lResample.SetKeepKeyKinds(true);
            lResample.SetPeriod(GetResamplingPeriod());
            lResample.SetAlignToPeriod(GetAlignToPeriod());
            lResample.Apply(*lRotation, true);
        }
    // Comes after the resampling so that it also sees the keys written there, and covers the whole
    // node, not just the rotation.
    if (GetApplyConstantKeyReducer())
        KFCurveFilterConstantKeyReducer().Apply(pNode, true);
    // Last, after the passes that can change the curves.
    pNode.ResetCache(0, true);
    return lResult;
}

void KFCurveFilterMatrixConverter::Reset()
{
    KFCurveFilter::Reset();
    ResetConversion();
}

} // namespace pqxsdk_2012_0
