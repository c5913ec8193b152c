/*
 * Runs the curve library's constant-run reduction on the keys behind animation curves. A single
 * curve is reduced between the key indices that the base class derives from the interval. For a
 * curve node, the tolerance is first worked out from the node's mirror and swapped into
 * mValueTolerance, then the base class walks the curves back into ApplyToCurve.
 */
#include "animation/KPqxAnimCurveFilterConstantKeyReducer.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// The error holder is bound to this table, which must outlive the filter, hence its static
// storage.
const char *const cAnimConstantKeyReducerMessages[] = {"No key", "Left unchanged"};

bool AnimConstantKeyNodeHasKeys(KPqxAnimCurveNode &pNode)
{
    for (int i = 0; i < pNode.GetChannelsCount(); ++i)
        for (int j = 0; j < pNode.GetCurveCount(i); ++j)
            if (KPqxAnimCurve *lCurve = pNode.GetCurve(i, j); lCurve && lCurve->GetKeyCount() > 0)
                return true;
    return false;
}

} // namespace

KPqxAnimCurveFilterConstantKeyReducer::KPqxAnimCurveFilterConstantKeyReducer()
{
    SetErrorStringTable(cAnimConstantKeyReducerMessages, int(std::size(cAnimConstantKeyReducerMessages)));
    // Inside a constructor the virtual call resolves to this class's own Reset, so the reduction
    // settings are set up too.
    Reset();
}

const char *KPqxAnimCurveFilterConstantKeyReducer::GetName() const
{
    return "Constant Key Reducer";
}

bool KPqxAnimCurveFilterConstantKeyReducer::ApplyToCurve(KPqxAnimCurve &pCurve)
{
    KFCurve *lCurve = pCurve.GetKFCurve();
    // With keys known to exist, GetStartKey and GetStopKey below cannot answer −1.
    if (!lCurve || pCurve.GetKeyCount() == 0) {
        mError.SetLastErrorWithText(0, "Constant Key Reducer, No key to be filtered.");
        return false;
    }
    KFCurveReduceConstantKeys(*lCurve, GetStartKey(pCurve), GetStopKey(pCurve), ReductionOptions(false, false));
    return true;
}

bool KPqxAnimCurveFilterConstantKeyReducer::ApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    if (!AnimConstantKeyNodeHasKeys(pNode) || pNode.GetQuaternionInterpolation() != 0)
        return false;
    // The mirror existed before when the node holds it already; only a mirror made here is
    // released again.
    const bool lHadMirror = pNode.GetKFCurveNode(true) != nullptr;
    KFCurveNode *lMirror = pNode.GetKFCurveNode();
    if (!lMirror)
        return false;
    // Both answers are read before the mirror is released, because lMirror must not be used
    // afterwards.
    const bool lConstantOnly = lMirror->HasOnlyInterpolation(KFCurveKeyAttribute::eInterpolationConstant, false);
    const double lTolerance = ChannelTolerance(*lMirror);
    if (!lHadMirror)
        pNode.ReleaseKFCurveNode();
    if (lConstantOnly)
        return false;
    const double lSaved = mValueTolerance;
    // The array walk passes nothing but curves, so the node's tolerance has to travel through the
    // member. The caller's setting is put back afterwards and is not altered by filtering a node.
    mValueTolerance = lTolerance;
    const bool lResult = KPqxAnimCurveFilter::ApplyToCurveNode(pNode);
    mValueTolerance = lSaved;
    return lResult;
}

void KPqxAnimCurveFilterConstantKeyReducer::Reset()
{
    KPqxAnimCurveFilter::Reset();
    ResetSettings(true);
}

} // namespace pqxsdk_2012_0
