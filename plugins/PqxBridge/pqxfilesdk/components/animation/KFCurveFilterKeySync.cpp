#include "animation/KFCurveFilterKeySync.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cKeySyncMessages[] = {"No key", "Left unchanged", "Multiple key count", "Unsynched keys",
                                        "Too many curves"};

const char *const cKeySyncUnchanged = "KeySyncFilter, No key were changed by filter.";
const char *const cKeySyncUnavailable =
    "KeySyncFilter, Key synchronisation is not available. No key were changed by filter.";

} // namespace

KFCurveFilterKeySync::KFCurveFilterKeySync()
    : KFCurveFilter("FCurve Key Synchronizer", cKeySyncMessages, int(std::size(cKeySyncMessages)))
{
    Reset();
}

bool KFCurveFilterKeySync::NeedsApply(KFCurve &)
{
    mError.SetLastErrorWithText(1, cKeySyncUnchanged);
    return false;
}

bool KFCurveFilterKeySync::NeedsApply(KFCurve **pCurves, int pCount)
{
    if (!pCurves || pCount < 2)
        return false;
    for (int i = 0; i < pCount; ++i)
        if (!pCurves[i])
            return false;
    const KFCurve &lFirst = *pCurves[0];
    const int lKeys = lFirst.GetKeyCount();
    for (int i = 1; i < pCount; ++i)
        if (pCurves[i]->GetKeyCount() != lKeys) {
            mError.SetLastErrorWithText(2, "KeySyncFilter, Key count is different in the Curves to be filtered.");
            return true;
        }
    if (lKeys == 0)
        return false;
    for (int k = 0; k < lKeys; ++k)
        for (int i = 1; i < pCount; ++i)
            if (pCurves[i]->GetKeyTime(k) != lFirst.GetKeyTime(k)) {
                mError.SetLastErrorWithText(3, "KeySyncFilter, keys are not synchronized.");
                return true;
            }
    return false;
}

bool KFCurveFilterKeySync::NeedsApply(KFCurveNode &pNode, bool)
{
    constexpr int cMostCurves = 20;
    const int lChildren = pNode.GetChildCount();
    if (lChildren > cMostCurves) {
        mError.SetLastErrorWithText(4, "KeySyncFilter, Curve count is too mush. No support above 20 curves..");
        return false;
    }
    KFCurve *lCurves[cMostCurves];
    int lCount = 0;
    for (int i = 0; i < lChildren; ++i)
        if (KFCurve *lCurve = pNode.GetChild(i) ? pNode.GetChild(i)->GetCurve() : nullptr)
            lCurves[lCount++] = lCurve;
    return NeedsApply(lCurves, lCount);
}

bool KFCurveFilterKeySync::Apply(KFCurve &)
{
    mError.SetLastErrorWithText(1, cKeySyncUnchanged);
    return false;
}

bool KFCurveFilterKeySync::Apply(KFCurve **, int pCount)
{
    if (pCount < 2) {
        mError.SetLastErrorWithText(1, cKeySyncUnchanged);
        return false;
    }
    mError.SetLastErrorWithText(1, cKeySyncUnavailable);
    return false;
}

bool KFCurveFilterKeySync::Apply(KFCurveNode &, bool)
{
    mError.SetLastErrorWithText(1, cKeySyncUnavailable);
    return false;
}

} // namespace pqxsdk_2012_0
