/*
 * Adapts the curve library's key synchronisation to animation curves. The array forms unwrap the
 * curves into a vector and pass it to the library together with the error holder, and the apply
 * form also passes the interval. The single-curve forms do no work, since synchronising needs a
 * group.
 */
#include "animation/KPqxAnimCurveFilterKeySync.h"

#include "animation/KFCurveFilterKeySync.h"
#include "animation/KPqxAnimCurves.h"

#include <iterator>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

const char *const cAnimKeySyncMessages[] = {"No key", "Left unchanged", "Multiple key count", "Unsynched keys",
                                            "Too many curves"};

/// The curves of keys behind the animation curves; false when a curve is null or has none.
bool AnimKeySyncCurves(KPqxAnimCurve **pCurves, int pCount, std::vector<KFCurve *> &pOutCurves)
{
    // A null array skips the loop and gives an empty list with the answer true, whatever pCount
    // says.
    for (int i = 0; pCurves && i < pCount; ++i) {
        KFCurve *lCurve = pCurves[i] ? pCurves[i]->GetKFCurve() : nullptr;
        if (!lCurve)
            return false;
        pOutCurves.push_back(lCurve);
    }
    return true;
}

} // namespace

KPqxAnimCurveFilterKeySync::KPqxAnimCurveFilterKeySync()
{
    // No Reset is needed here: the base constructor has already opened the interval and this
    // constructor sets nothing else.
    SetErrorStringTable(cAnimKeySyncMessages, int(std::size(cAnimKeySyncMessages)));
}

const char *KPqxAnimCurveFilterKeySync::GetName() const
{
    return "FCurve Key Synchronizer";
}

bool KPqxAnimCurveFilterKeySync::NeedsApplyToCurve(KPqxAnimCurve &)
{
    return false;
}

bool KPqxAnimCurveFilterKeySync::ApplyToCurve(KPqxAnimCurve &)
{
    return true;
}

bool KPqxAnimCurveFilterKeySync::NeedsApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    std::vector<KFCurve *> lCurves;
    return AnimKeySyncCurves(pCurves, pCount, lCurves) &&
           KFCurveKeySyncNeeded(lCurves.data(), int(lCurves.size()), mError);
}

bool KPqxAnimCurveFilterKeySync::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    std::vector<KFCurve *> lCurves;
    if (!AnimKeySyncCurves(pCurves, pCount, lCurves))
        lCurves.clear();
    return KFCurveKeySyncApply(lCurves.data(), int(lCurves.size()), mStart, mStop, mError);
}

} // namespace pqxsdk_2012_0
