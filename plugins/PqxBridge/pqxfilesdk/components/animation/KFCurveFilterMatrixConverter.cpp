#include "animation/KFCurveFilterMatrixConverter.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cMatrixConverterMessages[] = {
    "No key", "Left unchanged", "Invalid Apply method.  Use KFCurveFilterMatrixConverter::Apply(KFCurveNode&, bool)",
    "Missing at least a transform KFCurve.  pCurveNode must possess T(x, y, z), R(x, y, z), S(x, y, z) KFCurves"};

const char *const cConversionUnavailable =
    "MatrixConverter, Matrix conversion is not available. No key were changed by filter.";

} // namespace

KFCurveFilterMatrixSet::KFCurveFilterMatrixSet()
{
    MarkIdentity();
}

bool KFCurveFilterMatrixSet::Set(int pSlot, const KPqxAffineMatrix &pMatrix)
{
    if (pSlot < 0 || pSlot >= kMatrixCount)
        return false;
    mMatrices[pSlot] = pMatrix;
    mIdentity[pSlot] = pMatrix.Compare(KPqxAffineMatrix(), 1e-6) == 0;
    if (!mIdentity[pSlot])
        mAllIdentity = false;
    return !mIdentity[pSlot];
}

const KPqxAffineMatrix &KFCurveFilterMatrixSet::Get(int pSlot) const
{
    static const KPqxAffineMatrix sIdentity;
    return pSlot >= 0 && pSlot < kMatrixCount ? mMatrices[pSlot] : sIdentity;
}

bool KFCurveFilterMatrixSet::IsIdentity(int pSlot) const
{
    return pSlot < 0 || pSlot >= kMatrixCount || mIdentity[pSlot];
}

void KFCurveFilterMatrixSet::MarkIdentity()
{
    for (bool &lIdentity : mIdentity)
        lIdentity = true;
    mAllIdentity = true;
}

bool KFCurveFilterMatrixSet::Equals(const KFCurveFilterMatrixSet &pOther) const
{
    for (int i = 0; i < kMatrixCount; ++i)
        if (mMatrices[i].Compare(pOther.mMatrices[i], 1e-6) != 0)
            return false;
    return true;
}

KFCurveFilterMatrixConverter::KFCurveFilterMatrixConverter()
    : KFCurveFilter("FCurve Matrix Converter", cMatrixConverterMessages, int(std::size(cMatrixConverterMessages)))
{
    Reset();
}

bool KFCurveFilterMatrixConverter::Apply(KFCurve &)
{
    mError.SetLastErrorWithText(2, "MatrixConverter, invalid apply method.");
    return false;
}

bool KFCurveFilterMatrixConverter::Apply(KFCurve **, int pCount)
{
    if (pCount != 9) {
        mError.SetLastErrorWithText(3, "Matrix Converter, You need 9 curves.");
        return false;
    }
    mError.SetLastErrorWithText(1, cConversionUnavailable);
    return false;
}

bool KFCurveFilterMatrixConverter::Apply(KFCurveNode &pNode, bool)
{
    if (mSource.Equals(mDestination) && !mForceApply && mSourceOrder == mDestinationOrder) {
        mError.SetLastErrorWithText(1, "MatrixConverter, No key were changed by filter.");
        return false;
    }
    KFCurve *lTranslation[3], *lRotation[3], *lScaling[3];
    if (!pNode.GetTRSCurves(lTranslation, lRotation, lScaling)) {
        mError.SetLastErrorWithText(3, "MatrixConverter, Missing curve.");
        return false;
    }
    mError.SetLastErrorWithText(1, cConversionUnavailable);
    return false;
}

void KFCurveFilterMatrixConverter::Reset()
{
    KFCurveFilter::Reset();
    mAlignToPeriod = true;
    mApplyUnroll = true;
    mApplyConstantKeyReducer = true;
    mLastKeyAtStop = true;
    mReplaceTranslation = true;
    mSource.MarkIdentity();
    mDestination.MarkIdentity();
}

} // namespace pqxsdk_2012_0
