/*
 * Rewrites the three Euler curves of a rotation node so that successive keys stay close in angle.
 * The node form of Apply does the work: it can synchronise the keys first, then walks the keys of
 * X, moves each set of angles next to the last one written (unless the order is spheric) and
 * inserts keys while the step is too large. The results go to separate output curves, which are
 * put into a clone of the node and brought back with Replace over the filter's interval. The array
 * form wraps its curves in a temporary node and calls the node form.
 */
#include "animation/KFCurveFilterGimbleKiller.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveFilterKeySync.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "core/math/KPqxRotationOrder.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// The order matches the codes the Apply methods report: 0 for no key, 2 for the wrong curves, 3
// for the wrong kind of node.
const char *const cGimbleKillerMessages[] = {"No key", "Left unchanged", "Not 3 curve", "Not rotation node"};

/// Successive keys further apart than this (squared degrees) get keys in between,
constexpr double kGimbalLargestStep = 75.0;
/// unless they are closer in time than this (seconds).
constexpr double kGimbalSmallestGap = 0.0008333333333333334;
/// The output curves grow by this many keys at a time.
constexpr int kGimbalKeyGrowth = 250;
constexpr uint32_t kGimbalTangentMode = 0x2100;

// No root is taken, so the limit it is compared with is squared too. A change of 8 degrees on one
// axis gives 64 and passes; 5 degrees on all three gives 75, which already reaches the limit.
double GimbalSquaredStep(const double a[3], const double b[3])
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

/// The value of the curve at key n when it has a key at that time, else its value there.
double GimbalChannelValue(KFCurve &pCurve, int n, KTime pTime)
{
    // Synchronised curves share their key indices, so index n is tried first. The time must match
    // as well, because with key sync off key n of Y or Z can lie elsewhere; the curve is then
    // evaluated.
    if (n < pCurve.GetKeyCount() && pCurve.GetKeyTime(n) == pTime)
        return pCurve.GetKeyValue(n);
    int lHint = 0;
    return pCurve.Evaluate(pTime, &lHint);
}

/// Appends a cubic auto key with zero derivatives to each output curve, growing their storage.
void WriteGimbalKey(KFCurve *const pOut[3], KTime pTime, const double pValues[3])
{
    for (int c = 0; c < 3; ++c) {
        // A full curve with room for 100 keys goes to 350 before the next key is added.
        if (pOut[c]->GetKeyCount() >= pOut[c]->GetKeyCapacity())
            pOut[c]->ReserveKeys(pOut[c]->GetKeyCapacity() + kGimbalKeyGrowth);
        KFCurveKeyRecord lKey;
        lKey.Set(pTime, float(pValues[c]), KFCurveKeyAttribute::eInterpolationCubic, kGimbalTangentMode, 0.0f, 0.0f,
                 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
        pOut[c]->AddKey(pTime, lKey);
    }
}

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

bool KFCurveFilterGimbleKiller::Apply(KFCurve **pCurves, int pCount)
{
    if (pCount != 3 || !pCurves || !pCurves[0] || !pCurves[1] || !pCurves[2]) {
        mError.SetLastErrorWithText(2, "Need 3 KFCurve to apply a gimble killer filter.");
        return false;
    }
    KFCurveNode *lNode = KFCurveNewRotationNode(pCurves);
    if (!lNode)
        return false;
    const bool lDone = Apply(*lNode, false);
    KFCurveReleaseRotationNode(lNode);
    return lDone;
}

bool KFCurveFilterGimbleKiller::Apply(KFCurveNode &pNode, bool)
{
    if (pNode.GetChildCount() != 3) {
        mError.SetLastErrorWithText(2, "Gimble Killer. ioCurveNode does not have 3 childs.");
        return false;
    }
    if (pNode.GetLayerType() != KFCurveNode::eLayerRotation) {
        mError.SetLastErrorWithText(3, "Gimble Killer. Not a Rotation node!");
        return false;
    }
    // The channels named "X", "Y" and "Z", or the three children in order when none has the name.
    KFCurve *lCurves[3];
    const char *const lNames[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 3; ++c) {
        const KFCurveNode *lChannel = pNode.FindRecursive(lNames[c]);
        lCurves[c] = (lChannel ? lChannel : pNode.GetChild(c))->GetCurve();
    }
    // Only X must have keys, because its keys set the times of the whole walk. Y and Z must exist
    // but may be empty: they are then evaluated at the times of X.
    if (!lCurves[0] || lCurves[0]->GetKeyCount() == 0) {
        mError.SetLastErrorID(0);
        return false;
    }
    if (!lCurves[1] || !lCurves[2]) {
        mError.SetLastErrorID(2);
        return false;
    }
    // Has to run before the keys of X are counted, so that times keyed only on Y or Z become keys
    // of X. With key sync off the walk does not stop at such times.
    if (mKeySync) {
        KFCurveFilterKeySync lSync;
        lSync.SetStartTime(mStart);
        lSync.SetStopTime(mStop);
        if (lSync.NeedsApply(lCurves, 3))
            lSync.Apply(lCurves, 3);
    }

    const int lOrder = pNode.GetRotationOrder();
    const KPqxRotationOrder lRotationOrder(lOrder);
    const bool lEuler = lOrder != KPqxRotationOrder::eSpheric;
    KFCurve &x = *lCurves[0];
    // The walk goes on to the last key of X whatever mStop is; the interval is handed to Replace
    // at the end.
    const int lFirst = GetStartKey(x), lSourceCount = x.GetKeyCount();
    KFCurve *lOut[3] = {};
    for (int c = 0; c < 3; ++c) {
        lOut[c] = KFCurve::Create();
        if (!lOut[c]) {
            for (KFCurve *lMade : lOut)
                KFCurve::Destroy(lMade);
            return false;
        }
        // The output starts without keys, and the source curves stay as they are because the walk
        // still reads them.
        lOut[c]->CopyFrom(*lCurves[c], false);
        lOut[c]->ReserveKeys(lSourceCount);
        lOut[c]->BeginKeyModify();
    }

    const KTime lFirstTime = x.GetKeyTime(lFirst);
    double lPrevious[3];
    for (int c = 0; c < 3; ++c)
        lPrevious[c] = GimbalChannelValue(*lCurves[c], lFirst, lFirstTime);
    WriteGimbalKey(lOut, lFirstTime, lPrevious);
    double o = lFirstTime.ToSeconds();
    int lInserted = 0;
    for (int e = lFirst + 1; e < lSourceCount; ++e) {
        const KTime lKeyTime = x.GetKeyTime(e);
        const double t = lKeyTime.ToSeconds();
        double lCurrent[3];
        for (int c = 0; c < 3; ++c)
            lCurrent[c] = GimbalChannelValue(*lCurves[c], e, lKeyTime);
        KPqxMatrix lTarget;
        lRotationOrder.EulerToMatrix(lCurrent, lTarget);
        // Picks the angles for the same orientation that lie nearest to the last written key.
        // After 170 degrees a key at −170 becomes 190, a step of 20 instead of 340. Its square,
        // 400, is still over the limit, so keys are inserted next.
        if (lEuler) {
            double lNearest[3];
            KFCurveClosestEquivalentEulerByOrder(lOrder, lNearest, lCurrent, lPrevious);
            std::copy(lNearest, lNearest + 3, lCurrent);
        }
        // Each inserted key becomes the new previous key and moves o forward, so the next round
        // splits only the time that is left. The cap counts the insertions of the whole walk, not
        // those between two keys.
        while (GimbalSquaredStep(lCurrent, lPrevious) >= kGimbalLargestStep && t - o >= kGimbalSmallestGap &&
               lInserted < mMaxInsertedKeys) {
            KPqxMatrix lFrom;
            lRotationOrder.EulerToMatrix(lPrevious, lFrom);
            // The rotation that takes the previous orientation to the target one.
            KPqxMatrix lRelative;
            KPqxMatrix::MultiplyByTransposed3x3(lRelative, lFrom, lTarget);
            KPqxQuaternion q;
            q.SetFromMatrix(lRelative);
            double g = 0.5, h = 0.0, lCandidate[3];
            // Halves the fraction g until the candidate is close enough in angle or too close in
            // time: with o at 0 s and t at 1 s the tries fall at 0.5, 0.25 and 0.125 s. The time
            // test guarantees an end, and the candidate it stops on is used even if its step is
            // still large.
            for (;;) {
                KPqxMatrix lPartial;
                // Blends the identity (0, 0, 0, 1) with q component by component: g = 0 would give
                // no turn, g = 1 the whole of it.
                lPartial.SetQuaternion(KPqxQuaternion(q[0] * g, q[1] * g, q[2] * g, q[3] * g + (1.0 - g)));
                KPqxMatrix::Multiply3x3(lPartial, lFrom, lPartial);
                double lAngles[3];
                lRotationOrder.MatrixToEuler(lPartial, lAngles);
                KFCurveClosestEquivalentEulerByOrder(lOrder, lCandidate, lAngles, lPrevious);
                h = (1.0 - g) * o + g * t;
                if (GimbalSquaredStep(lCandidate, lPrevious) < kGimbalLargestStep || h - o < kGimbalSmallestGap)
                    break;
                g *= 0.5;
            }
            KTime lInsertTime;
            lInsertTime.SetSeconds(h);
            WriteGimbalKey(lOut, lInsertTime, lCandidate);
            std::copy(lCandidate, lCandidate + 3, lPrevious);
            o = h;
            ++lInserted;
        }
        WriteGimbalKey(lOut, lKeyTime, lCurrent);
        std::copy(lCurrent, lCurrent + 3, lPrevious);
        o = t;
    }

    KFCurveNode *lCopy = pNode.Clone(false, false, false, -1);
    // Closes the modification on the output curves before the paths part, whether they are
    // destroyed or handed over.
    for (int c = 0; c < 3; ++c)
        lOut[c]->EndKeyModify();
    if (!lCopy) {
        for (KFCurve *lMade : lOut)
            KFCurve::Destroy(lMade);
        return false;
    }
    // From here on the output curves are no longer destroyed one by one; only the clone is, once
    // Replace has read it.
    for (int c = 0; c < 3; ++c)
        lCopy->GetChild(c)->ReplaceCurve(lOut[c]);
    pNode.Replace(lCopy, mStart, mStop, false, true);
    KFCurveNodeDestroy(lCopy);
    return true;
}

void KFCurveFilterGimbleKiller::Reset()
{
    KFCurveFilter::Reset();
    mKeySync = true;
}

} // namespace pqxsdk_2012_0
