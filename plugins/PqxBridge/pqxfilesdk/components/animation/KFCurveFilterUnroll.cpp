#include "animation/KFCurveFilterUnroll.h"

#include "animation/KFCurveNode.h"
#include "animation/KFCurveSettings.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cUnrollMessages[] = {"No key", "Left unchanged", "Need rotation curvenode", "Unexepected"};

const char *const cUnrollRotationOnly = "Unroll Filter, Works only on rotation CurveNodes.";
const char *const cUnrollUnavailable = "Unroll Filter, Unrolling is not available. No key were changed by filter.";

} // namespace

KFCurveFilterUnroll::KFCurveFilterUnroll()
    : KFCurveFilter("Unroll Filter", cUnrollMessages, int(std::size(cUnrollMessages)))
{
    Reset();
}

bool KFCurveFilterUnroll::Apply(KFCurve &)
{
    mError.SetLastErrorWithText(2, cUnrollRotationOnly);
    return false;
}

bool KFCurveFilterUnroll::Apply(KFCurve **, int pCount)
{
    if (pCount != 3) {
        mError.SetLastErrorWithText(2, cUnrollRotationOnly);
        return false;
    }
    mError.SetLastErrorWithText(1, cUnrollUnavailable);
    return false;
}

bool KFCurveFilterUnroll::Apply(KFCurveNode &pNode, bool)
{
    bool lRotation = pNode.GetLayerType() == 2 && pNode.GetChildCount() == 3;
    for (const char *lChannel : {"X", "Y", "Z"}) {
        const KFCurveNode *lFound = pNode.FindRecursive(lChannel);
        lRotation = lRotation && (!lFound || lFound->GetCurve());
    }
    if (!lRotation) {
        mError.SetLastErrorWithText(2, cUnrollRotationOnly);
        return false;
    }
    mError.SetLastErrorWithText(1, cUnrollUnavailable);
    return false;
}

void KFCurveFilterUnroll::Reset()
{
    KFCurveFilter::Reset();
    mPrecision = GetUnrollPrecision();
    mCheckPathQuality = GetUnrollPathTest();
    mRotationOrder = 0;
}

} // namespace pqxsdk_2012_0
