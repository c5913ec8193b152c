#include "animation/KFCurveFilterGimbleKiller.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cGimbleKillerMessages[] = {"No key", "Left unchanged", "Not 3 curve", "Not rotation node"};

const char *const cGimbleKillerUnavailable =
    "Gimble Killer, Gimbal correction is not available. No key were changed by filter.";

} // namespace

KFCurveFilterGimbleKiller::KFCurveFilterGimbleKiller()
    : KFCurveFilter("Gimble Killer", cGimbleKillerMessages, int(std::size(cGimbleKillerMessages)))
{
    Reset();
}

bool KFCurveFilterGimbleKiller::Apply(KFCurve &)
{
    mError.SetLastErrorID(2);
    return false;
}

bool KFCurveFilterGimbleKiller::Apply(KFCurve **, int pCount)
{
    if (pCount != 3) {
        mError.SetLastErrorWithText(2, "Need 3 KFCurve to apply a gimble killer filter.");
        return false;
    }
    mError.SetLastErrorWithText(1, cGimbleKillerUnavailable);
    return false;
}

bool KFCurveFilterGimbleKiller::Apply(KFCurveNode &pNode, bool)
{
    if (pNode.GetChildCount() != 3) {
        mError.SetLastErrorWithText(2, "Gimble Killer. ioCurveNode does not have 3 childs.");
        return false;
    }
    if (pNode.GetLayerType() != 2) {
        mError.SetLastErrorWithText(3, "Gimble Killer. Not a Rotation node!");
        return false;
    }
    const KFCurveNode *lX = pNode.FindRecursive("X");
    if (!lX || !lX->GetCurve() || lX->GetCurve()->GetKeyCount() == 0) {
        mError.SetLastErrorID(0);
        return false;
    }
    mError.SetLastErrorWithText(1, cGimbleKillerUnavailable);
    return false;
}

void KFCurveFilterGimbleKiller::Reset()
{
    KFCurveFilter::Reset();
    mKeySync = true;
}

} // namespace pqxsdk_2012_0
