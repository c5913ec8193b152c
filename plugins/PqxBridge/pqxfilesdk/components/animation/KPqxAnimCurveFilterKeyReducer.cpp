/*
 * Refits a curve with fewer keys by working on temporary curves in the same scene and writing the
 * result back to the source as the last step. The array form adds an optional key synchronisation
 * over the whole group after each curve has been reduced. Node, object and stack calls pass
 * through the base class and come back to that array form, so key sync applies to them as well.
 */
#include "animation/KPqxAnimCurveFilterKeyReducer.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveFilterKeyReducer.h"
#include "animation/KPqxAnimCurveFilterKeySync.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cAnimKeyReducerMessages[] = {"No key", "Left unchanged"};

/// A temporary animation curve of the scene copied from the source; destroyed with the scope.
struct AnimKeyReducerTemporary
{
    KPqxAnimCurve *mCurve = nullptr;
    AnimKeyReducerTemporary(KPqxScene *pScene, const char *pName, KPqxAnimCurve &pSource, bool pWithKeys)
    {
        mCurve = KPqxScene::CreateAnimCurve(pScene, pName);
        // A curve without keys storage behind it is of no use here, so it is destroyed at once and
        // mCurve stays null. Callers then need a single test to cover both ways of failing.
        if (mCurve && !mCurve->GetKFCurve()) {
            mCurve->Destroy();
            mCurve = nullptr;
        }
        if (mCurve)
            mCurve->CopyFrom(pSource, pWithKeys);
    }
    ~AnimKeyReducerTemporary()
    {
        if (mCurve)
            mCurve->Destroy();
    }
    // The scope owns the curve, and a copied holder would destroy the same curve twice.
    AnimKeyReducerTemporary(const AnimKeyReducerTemporary &) = delete;
    AnimKeyReducerTemporary &operator=(const AnimKeyReducerTemporary &) = delete;
};

} // namespace

KPqxAnimCurveFilterKeyReducer::KPqxAnimCurveFilterKeyReducer()
{
    SetErrorStringTable(cAnimKeyReducerMessages, int(std::size(cAnimKeyReducerMessages)));
    Reset();
}

const char *KPqxAnimCurveFilterKeyReducer::GetName() const
{
    return "Bezier Fit/Key Reducer";
}

bool KPqxAnimCurveFilterKeyReducer::ApplyToCurve(KPqxAnimCurve &pCurve)
{
    KFCurve *lSource = pCurve.GetKFCurve();
    if (!lSource)
        return false;
    KTime lStart, lStop;
    // The helper settles the span to fit from the curve and the interval, and reports its refusals
    // through this filter's error holder.
    if (!KFCurveKeyReducerSpan(*lSource, mStart, mStop, lStart, lStop, mError))
        return false;
    KPqxScene *lScene = pCurve.GetScene();
    if (!lScene)
        return false;
    // The working curve starts without keys, to be filled by the fit.
    AnimKeyReducerTemporary lWorking(lScene, "temp", pCurve, false);
    if (!lWorking.mCurve)
        return false;
    KFCurveFitKeys(*lSource, *lWorking.mCurve->GetKFCurve(), lStart, lStop, mPrecision, true);
    // The merge rewrites the source curve, so the original keys are kept in a full copy for it to
    // read. Failure here still leaves the source untouched, since this test precedes the merge.
    AnimKeyReducerTemporary lCopy(lScene, "temp1", pCurve, true);
    if (!lCopy.mCurve)
        return false;
    KFCurveMergeFittedKeys(*lCopy.mCurve->GetKFCurve(), *lWorking.mCurve->GetKFCurve(), *lSource);
    return true;
}

bool KPqxAnimCurveFilterKeyReducer::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    if (!pCurves || pCount <= 0)
        return false;
    const bool lKeySync = mKeySync;
    // The setting is off while the single curves are processed and is restored before returning,
    // so callers see it unchanged.
    mKeySync = false;
    bool lResult = KPqxAnimCurveFilter::ApplyToCurveArray(pCurves, pCount);
    // Synchronising comes after the reduction because each curve is reduced on its own and may
    // lose keys that the others retain. The same interval is handed over so that both passes work
    // on the same times.
    if (lKeySync && pCount > 1) {
        KPqxAnimCurveFilterKeySync lSync;
        lSync.SetStartTime(mStart);
        lSync.SetStopTime(mStop);
        lResult = lSync.ApplyToCurveArray(pCurves, pCount);
    }
    mKeySync = lKeySync;
    return lResult;
}

bool KPqxAnimCurveFilterKeyReducer::ApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    return KPqxAnimCurveFilter::ApplyToCurveNode(pNode);
}

bool KPqxAnimCurveFilterKeyReducer::ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack)
{
    return KPqxAnimCurveFilter::ApplyToObject(pObject, pStack);
}

bool KPqxAnimCurveFilterKeyReducer::ApplyToAnimStack(KPqxAnimStack *pStack)
{
    return KPqxAnimCurveFilter::ApplyToAnimStack(pStack);
}

void KPqxAnimCurveFilterKeyReducer::Reset()
{
    KPqxAnimCurveFilter::Reset();
    mKeySync = false;
    // Keep these values equal to the member initialisers in the class, which describe the same
    // defaults.
    mPrecision = 1.0;
}

} // namespace pqxsdk_2012_0
