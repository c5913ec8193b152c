#include "animation/KFCurveFilterGimbleKiller.h"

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

bool KFCurveFilterGimbleKiller::Apply(KFCurveNode &, bool)
{
    mError.SetLastErrorWithText(1, cGimbleKillerUnavailable);
    return false;
}

void KFCurveFilterGimbleKiller::Reset()
{
    KFCurveFilter::Reset();
    mKeySync = true;
}

} // namespace pqxsdk_2012_0
