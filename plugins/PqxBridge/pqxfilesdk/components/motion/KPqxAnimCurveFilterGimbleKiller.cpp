/*
 * Rewrites a rotation's curves in working copies and hands the result to
 * `KFCurveReplaceRotationKeys` at the end. `ApplyToCurveNode` first runs `CheckCurveNode`, which
 * collects the curves and stores the node type and rotation order, and then calls
 * `ApplyToCurveArray`, which reads both from the filter. That method walks the keys once in time
 * order, compares each with the last key written, and puts extra keys in between where the step is
 * too large. Calling it directly uses whatever type and order the filter holds at that time.
 */
#include "motion/KPqxAnimCurveFilterGimbleKiller.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurveFilterKeySync.h"
#include "animation/KPqxAnimCurves.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "core/math/KPqxRotationOrder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// Indexed by error number, so the order must match the numbers passed to mError below: 0 for no
// key, 2 for the curve count, 3 for the node type.
const char *const cGimbleMessages[] = {"No key", "Left unchanged", "Not 3 curve", "Not rotation node"};
const char *const cGimbleNotAnimated = "Gimble Killer. Not all channels are animated";
const char *const cGimbleNotRotation = "Gimble Killer. Not a Rotation node!";
const char *const cGimbleTooFewCurves = "Gimble Killer. Not enough animation curves.";

/// Neighbouring keys further apart than this (squared degrees) get keys in between,
constexpr double cGimbleLargestStep = 75.0;
/// unless they are closer in time than this (seconds).
constexpr double cGimbleSmallestGap = 1.0 / 1200.0;
constexpr int cGimbleKeyGrowth = 250;
constexpr uint32_t cGimbleInterpolation = 8;
constexpr uint32_t cGimbleTangentMode = 0x2100;

// Compares the first three values only, and leaves out the square root, which is why the limit is
// in squared degrees. A step of 8 degrees on one axis gives 64 and passes; 9 degrees gives 81 and
// is split.
double GimbleSquaredStep(const double a[3], const double b[3])
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

/// The new curves being written: each key goes to index `mNext` of every curve, the storage
/// growing by a fixed step.
struct GimbleOutput
{
    std::vector<KFCurve *> mCurves;
    int mCapacity = 0;

    // Frees the working curves on every way out of the filter, including the early return when a
    // curve cannot be created.
    ~GimbleOutput()
    {
        for (KFCurve *lCurve : mCurves)
            KFCurve::Destroy(lCurve);
    }
    void Add(KTime pTime, const double *pValues)
    {
        // The first curve stands for all, since each call adds one key to every curve. With room
        // for 10 keys, the eleventh raises the capacity to 260.
        if (mCurves[0]->GetKeyCount() >= mCapacity) {
            mCapacity += cGimbleKeyGrowth;
            for (KFCurve *lCurve : mCurves)
                lCurve->ReserveKeys(mCapacity);
        }
        for (size_t c = 0; c < mCurves.size(); ++c) {
            KFCurveKeyRecord lKey;
            lKey.Set(pTime, float(pValues[c]), cGimbleInterpolation, cGimbleTangentMode, 0.0f, 0.0f, 0, 0.3333f,
                     0.3333f, 0.0f, 0.0f);
            mCurves[c]->AddKey(pTime, lKey);
        }
    }
};

/// Whether the curves hold keys at the same times.
bool GimbleSynchronised(KFCurve *const *pCurves, int pCount)
{
    for (int i = 1; i < pCount; ++i) {
        if (pCurves[i]->GetKeyCount() != pCurves[0]->GetKeyCount())
            return false;
        for (int k = 0; k < pCurves[0]->GetKeyCount(); ++k)
            if (pCurves[i]->GetKeyTime(k) != pCurves[0]->GetKeyTime(k))
                return false;
    }
    return true;
}

} // namespace

KPqxAnimCurveFilterGimbleKiller::KPqxAnimCurveFilterGimbleKiller()
    : mRotationOrder(std::make_unique<int>(0))
{
    SetErrorStringTable(cGimbleMessages, int(std::size(cGimbleMessages)));
    // Leaves the rotation order at the 0 set above, because `Reset` does not touch it.
    Reset();
}

KPqxAnimCurveFilterGimbleKiller::~KPqxAnimCurveFilterGimbleKiller() = default;

const char *KPqxAnimCurveFilterGimbleKiller::GetName() const
{
    return "Gimble Killer";
}

bool KPqxAnimCurveFilterGimbleKiller::NeedsApplyToCurve(KPqxAnimCurve &)
{
    return false;
}

bool KPqxAnimCurveFilterGimbleKiller::NeedsApplyToCurveArray(KPqxAnimCurve **, int pCount)
{
    return pCount == 3;
}

bool KPqxAnimCurveFilterGimbleKiller::NeedsApplyToObject(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterGimbleKiller::NeedsApplyToAnimStack(KPqxAnimStack *)
{
    return false;
}

// Single curves, objects and stacks are not handled: the call returns false, changes nothing and
// records no error.
bool KPqxAnimCurveFilterGimbleKiller::ApplyToCurve(KPqxAnimCurve &)
{
    return false;
}

bool KPqxAnimCurveFilterGimbleKiller::ApplyToObject(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterGimbleKiller::ApplyToAnimStack(KPqxAnimStack *)
{
    return false;
}

void KPqxAnimCurveFilterGimbleKiller::Reset()
{
    KPqxAnimCurveFilter::Reset();
    // With type 0 `ApplyToCurveArray` accepts three curves only; four need a four-curve node to
    // have been checked before.
    mNodeType = 0;
    mKeySync = true;
}

bool KPqxAnimCurveFilterGimbleKiller::CheckCurveNode(KPqxAnimCurveNode &pNode, bool pTakeOrder,
                                                      KPqxAnimCurve **outCurves, int &outCount)
{
    if (!pNode.IsAnimated()) {
        mError.SetLastErrorWithText(0, cGimbleNotAnimated);
        return false;
    }
    KFCurveNode *lMirror = pNode.GetKFCurveNode();
    if (!lMirror)
        return false;
    // Both values are read before the mirror node is released.
    const int lType = lMirror->GetLayerType();
    const int lOrder = lMirror->GetRotationOrder();
    pNode.ReleaseKFCurveNode();
    if (lType != KFCurveNode::eLayerRotation && lType != KFCurveNode::eLayerQuaternion) {
        mError.SetLastErrorWithText(3, cGimbleNotRotation);
        return false;
    }
    // Stored even if the curve count fails below, and also when only `NeedsApplyToCurveNode` asks.
    mNodeType = lType;
    if (pTakeOrder)
        *mRotationOrder = lOrder;
    outCount = 0;
    // Channels without a curve are skipped. The limit of five matches the callers' arrays and is
    // one more than any valid count, so a surplus curve still shows up as a wrong count.
    for (int c = 0; c < pNode.GetChannelsCount() && outCount < 5; ++c)
        if (KPqxAnimCurve *lCurve = pNode.GetCurve(c))
            outCurves[outCount++] = lCurve;
    if (outCount != (lType == KFCurveNode::eLayerQuaternion ? 4 : 3)) {
        mError.SetLastErrorWithText(2, cGimbleTooFewCurves);
        return false;
    }
    return true;
}

bool KPqxAnimCurveFilterGimbleKiller::NeedsApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    KPqxAnimCurve *lCurves[5];
    int lCount = 0;
    // Passes false so that a mere query does not replace the rotation order set on the filter.
    return CheckCurveNode(pNode, false, lCurves, lCount);
}

bool KPqxAnimCurveFilterGimbleKiller::ApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    KPqxAnimCurve *lCurves[5];
    int lCount = 0;
    // The check has to come first: it fills the array and sets the node type that decides whether
    // four curves are allowed.
    return CheckCurveNode(pNode, true, lCurves, lCount) && ApplyToCurveArray(lCurves, lCount);
}

bool KPqxAnimCurveFilterGimbleKiller::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    const bool lFour = mNodeType == KFCurveNode::eLayerQuaternion;
    bool lComplete = pCurves && (pCount == 3 || (lFour && pCount == 4));
    for (int i = 0; lComplete && i < pCount; ++i)
        lComplete = pCurves[i] && pCurves[i]->GetKFCurve();
    if (!lComplete) {
        mError.SetLastErrorWithText(2, cGimbleTooFewCurves);
        return false;
    }
    KFCurve *lInputs[4] = {};
    for (int i = 0; i < pCount; ++i)
        lInputs[i] = pCurves[i]->GetKFCurve();
    if (lInputs[0]->GetKeyCount() == 0) {
        mError.SetLastErrorID(0);
        return false;
    }
    // Key times are taken from the first curve alone, so the others need keys at the same times
    // for their values to belong together.
    if (mKeySync && !GimbleSynchronised(lInputs, pCount)) {
        KPqxAnimCurveFilterKeySync lSync;
        lSync.SetStartTime(mStart);
        lSync.SetStopTime(mStop);
        lSync.ApplyToCurveArray(pCurves, pCount);
    }
    // Every curve is read key by key along the first one: curves of other lengths cannot be.
    for (int i = 1; i < pCount; ++i)
        if (lInputs[i]->GetKeyCount() != lInputs[0]->GetKeyCount()) {
            mError.SetLastErrorWithText(2, cGimbleTooFewCurves);
            return false;
        }

    KFCurve &x = *lInputs[0];
    // Read after the sync, which can change the number of keys.
    const int lCount = x.GetKeyCount();
    // A negative start key is raised to the first key. The walk below runs to the last key even
    // past the stop time; the interval is applied by the final replacement.
    const int lFirst = std::max(GetStartKey(*pCurves[0]), 0);
    const int lOrder = *mRotationOrder;
    // Without an Euler order, angles are converted with order 0 and the search for the closest
    // equivalent triple is skipped.
    const bool lEuler = lOrder != KPqxRotationOrder::eSpheric;
    const KPqxRotationOrder lRotationOrder(lEuler ? lOrder : 0);

    GimbleOutput lOut;
    for (int i = 0; i < pCount; ++i) {
        KFCurve *lCurve = KFCurve::Create();
        if (!lCurve)
            return false;
        lOut.mCurves.push_back(lCurve);
        lCurve->CopyFrom(*lInputs[i], false);
        lCurve->ReserveKeys(lCount);
        lCurve->BeginKeyModify();
    }
    lOut.mCapacity = lCount;
    // The first key keeps its value and takes the attributes of the keys written after it, so
    // that the whole interval interpolates alike.
    double lPrevious[4] = {};
    for (int i = 0; i < pCount; ++i)
        lPrevious[i] = double(lInputs[i]->GetKeyValue(lFirst));
    lOut.Add(x.GetKeyTime(lFirst), lPrevious);
    double lPreviousTime = x.GetKeyTime(lFirst).ToSeconds();
    int lInserted = 0;
    for (int lSource = lFirst + 1; lSource < lCount; ++lSource) {
        const KTime lKeyTime = x.GetKeyTime(lSource);
        const double lTime = lKeyTime.ToSeconds();
        double lCurrent[4] = {};
        for (int i = 0; i < pCount; ++i)
            lCurrent[i] = double(lInputs[i]->GetKeyValue(lSource));
        KPqxMatrix lTarget;
        lRotationOrder.EulerToMatrix(lCurrent, lTarget);
        if (lEuler) {
            double lNearest[3];
            // Example: after 170 degrees on X, a key at -170 with Y and Z at 0 becomes 190, a step
            // of 20 instead of 340. Only three values are replaced; a fourth curve's value stays.
            KFCurveClosestEquivalentEulerByOrder(lOrder, lNearest, lCurrent, lPrevious);
            std::copy(lNearest, lNearest + 3, lCurrent);
        }
        // Each round inserts one key and moves the previous key forward. From X 170 at 0 s to 190
        // at 1 s, the step of 20 (400 squared) gets a key of about 175 at 0.25 s and one of about
        // 182.5 at 0.625 s; the remaining 7.5 (about 56) passes. The time gap and the insertion
        // limit end the loop where the angles do not come closer.
        while (GimbleSquaredStep(lCurrent, lPrevious) >= cGimbleLargestStep &&
               lTime - lPreviousTime >= cGimbleSmallestGap && lInserted < cMaxInsertedKeys) {
            KPqxMatrix lFrom;
            lRotationOrder.EulerToMatrix(lPrevious, lFrom);
            KPqxQuaternion q;
            // The turn that leads from the previous key to the target; fractions of it are applied
            // to the previous rotation below.
            q.SetFromMatrix(KPqxMatrix::RelativeRotation(lFrom, lTarget));
            double s = 0.5, lMidTime = lPreviousTime;
            double lMid[4] = {};
            for (;;) {
                lMidTime = s * lTime + (1.0 - s) * lPreviousTime;
                KPqxMatrix lPartial;
                // Blends the identity (0, 0, 0, 1) with q by s, so 0 would give no turn and 1 the
                // full turn; the same s places the key in time.
                lPartial.SetQuaternion(KPqxQuaternion(s * q[0], s * q[1], s * q[2], s * q[3] + 1.0 - s));
                KPqxMatrix::Multiply3x3(lPartial, lFrom, lPartial);
                double lAngles[3];
                lRotationOrder.MatrixToEuler(lPartial, lAngles);
                if (lEuler)
                    KFCurveClosestEquivalentEulerByOrder(lOrder, lMid, lAngles, lPrevious);
                else
                    std::copy(lAngles, lAngles + 3, lMid);
                // Accepts a step that is still too large once the time gap gets too small, which
                // guarantees an end: for keys 1 s apart, s goes no lower than 1/2048.
                if (GimbleSquaredStep(lMid, lPrevious) < cGimbleLargestStep || lMidTime - lPreviousTime < cGimbleSmallestGap)
                    break;
                s *= 0.5;
            }
            KTime lInsertTime;
            lInsertTime.SetSeconds(lMidTime);
            // A fourth curve follows its own values.
            for (int i = 3; i < pCount; ++i) {
                int lHint = 0;
                lMid[i] = lInputs[i]->Evaluate(lInsertTime, &lHint);
            }
            lOut.Add(lInsertTime, lMid);
            // The inserted key becomes the new starting point, and the next round measures from it
            // to the same target.
            std::copy(lMid, lMid + 4, lPrevious);
            lPreviousTime = lMidTime;
            ++lInserted;
        }
        // Written after the keys inserted before it, which keeps the output in time order.
        lOut.Add(lKeyTime, lCurrent);
        std::copy(lCurrent, lCurrent + 4, lPrevious);
        lPreviousTime = lTime;
    }
    KFCurve *lWorking[4] = {};
    for (int i = 0; i < pCount; ++i) {
        lWorking[i] = lOut.mCurves[size_t(i)];
        // Closes the modification begun when the curve was created, before the keys are read for
        // the replacement.
        lWorking[i]->EndKeyModify();
    }

    // The rewritten keys reach the input curves only here. The working curves are destroyed on
    // return, so nothing may hold on to them.
    KFCurveReplaceRotationKeys(lInputs, lWorking, mNodeType, lOrder, mStart, mStop);
    return true;
}

} // namespace pqxsdk_2012_0
