// Rotation nodes evaluated through quaternions: the rotations at the keys around the time are
// made relative to the earlier key, blended on the sphere (or along a tangent-aware cubic) and
// turned back into Euler angles in the node's rotation order, so that the curves take the short
// way between two keys.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveQuaternionMath.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "core/math/KPqxRotationOrder.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace Q = KFCurveQuaternionMath;

namespace {

/// Auto parameters past this add an overshoot of `kRotationOvershoot` per (this)².
constexpr double kRotationOvershootStart = 500.0;
constexpr double kRotationOvershoot = 1000.0;
constexpr double kRotationAutoNear = 1e-5;
/// A constant key that holds the next key's value.
constexpr uint32_t kRotationConstantNext = 0x100;

/// The segment of the X channel's keys around a time.
struct RotationSegment
{
    KFCurve *mCurves[3] = {};
    int mI = 0, mJ = 0;
    /// The Y and Z channels' own floor and ceiling key indices.
    int mFloor[3] = {}, mCeil[3] = {};
    double mU = 0.0;
    KTime mPrev, mTI, mTJ, mNext;
    bool mHasPrev = false, mHasNext = false;
    double Seconds(KTime a, KTime b) const { return (b - a).ToSeconds(); }
};

/// The three channel curves when the node has them and X has two keys or more.
bool RotationChannelCurves(const KFCurveNode &pNode, KFCurve *pCurves[3])
{
    for (int c = 0; c < 3; ++c) {
        const KFCurveNode *lChannel = pNode.GetChild(c);
        pCurves[c] = lChannel ? lChannel->GetCurve() : nullptr;
        if (!pCurves[c])
            return false;
    }
    return pCurves[0]->GetKeyCount() >= 2;
}

/// False on a key or outside the keys: the channels are then read directly.
bool FindRotationSegment(const KFCurveNode &pNode, KTime pTime, int *pKeyHint, RotationSegment &s)
{
    if (!RotationChannelCurves(pNode, s.mCurves))
        return false;
    double lIndex[3];
    for (int c = 0; c < 3; ++c) {
        int lHint = pKeyHint ? *pKeyHint : 0;
        lIndex[c] = s.mCurves[c]->FindKeyWithExtrapolation(pTime, &lHint);
        s.mFloor[c] = int(std::floor(lIndex[c]));
        s.mCeil[c] = int(std::ceil(lIndex[c]));
    }
    const int n = s.mCurves[0]->GetKeyCount();
    s.mI = s.mFloor[0];
    s.mJ = s.mCeil[0];
    if (s.mI == s.mJ || s.mI < 0 || s.mJ >= n)
        return false;
    const KFCurve &x = *s.mCurves[0];
    s.mTI = x.GetKeyTime(s.mI);
    s.mTJ = x.GetKeyTime(s.mJ);
    s.mHasPrev = s.mI - 1 >= 0;
    s.mHasNext = s.mJ + 1 < n;
    s.mPrev = s.mHasPrev ? x.GetKeyTime(s.mI - 1) : s.mTI - (s.mTJ - s.mTI);
    s.mNext = s.mHasNext ? x.GetKeyTime(s.mJ + 1) : s.mTJ + (s.mTJ - s.mTI);
    s.mU = lIndex[0] - s.mI;
    return true;
}

void RotationAnglesAt(const RotationSegment &s, KTime pTime, int pHint, double pAngles[3])
{
    for (int c = 0; c < 3; ++c) {
        int lHint = pHint < 0 ? 0 : pHint;
        pAngles[c] = double(s.mCurves[c]->Evaluate(pTime, &lHint));
    }
}

KPqxQuaternion QuaternionOfMatrix(const KPqxMatrix &pMatrix)
{
    KPqxQuaternion q;
    q.SetFromMatrix(pMatrix);
    return q;
}

/// The relative rotation as Euler angles of the node's order: q · key i.
void RotationResultAngles(const KFCurveNode &pNode, const KPqxQuaternion &q, const KPqxMatrix &pKeyI, double *pOut)
{
    KPqxMatrix lRotation;
    lRotation.SetQuaternion(q);
    KPqxMatrix::Multiply3x3(lRotation, pKeyI, lRotation);
    KPqxRotationOrder(pNode.GetRotationOrder()).MatrixToEuler(lRotation, pOut);
}

/// The rotations at the four times (key hints i − 1, i, j, j + 1) relative to the one at the
/// second: R · Riᵀ; Ri itself goes to the key-i matrix.
void RelativeKeyRotations(const KFCurveNode &pNode, const RotationSegment &s, const KTime pTimes[4], int pI, int pJ,
                          KPqxMatrix r[4], KPqxMatrix &pKeyI)
{
    const KPqxRotationOrder lOrder(pNode.GetRotationOrder());
    const int lHints[4] = {pI - 1, pI, pJ, pJ + 1};
    for (int k = 0; k < 4; ++k) {
        double lAngles[3];
        RotationAnglesAt(s, pTimes[k], lHints[k], lAngles);
        lOrder.EulerToMatrix(lAngles, r[k]);
    }
    pKeyI = r[1];
    for (int k = 0; k < 4; ++k)
        KPqxMatrix::MultiplyByTransposed3x3(r[k], pKeyI, r[k]);
}

/// The key quaternions of the tangent-aware cubic: as the spherical ones, but a missing key
/// before i mirrors key j about key i, and a missing key after j continues j's rotation.
void TangentKeyQuaternions(const KFCurveNode &pNode, const RotationSegment &s, KPqxQuaternion q[4],
                           KPqxMatrix &pKeyI)
{
    const KTime lTimes[4] = {s.mPrev, s.mTI, s.mTJ, s.mNext};
    KPqxMatrix r[4];
    RelativeKeyRotations(pNode, s, lTimes, s.mI, s.mJ, r, pKeyI);
    if (!s.mHasPrev)
        KPqxMatrix::Transpose3x3(r[0], r[2]);
    if (!s.mHasNext)
        KPqxMatrix::Multiply3x3(r[3], r[2], r[2]);
    for (int k = 0; k < 4; ++k)
        q[k] = QuaternionOfMatrix(r[k]);
    for (int k = 1; k < 4; ++k)
        Q::AlignHemisphere(q[k - 1], q[k]);
}

/// The derivative an auto parameter gives on one side, between the slope the side leans to
/// at +100 (near) and the other (far), with the overshoot beyond ±500 away from their mean.
double RotationAutoDerivative(double pAuto, double pNear, double pFar, bool pUp)
{
    if (std::fabs(pAuto - 100.0) < kRotationAutoNear)
        return pNear;
    if (std::fabs(pAuto + 100.0) < kRotationAutoNear)
        return pFar;
    double lDerivative = ((100.0 + pAuto) * pNear + (100.0 - pAuto) * pFar) / 200.0;
    if (pAuto > kRotationOvershootStart) {
        const double lOver = (pAuto - kRotationOvershootStart) / kRotationOvershootStart;
        lDerivative += (pUp ? kRotationOvershoot : -kRotationOvershoot) * lOver * lOver;
    } else if (pAuto < -kRotationOvershootStart) {
        const double lOver = (pAuto + kRotationOvershootStart) / -kRotationOvershootStart;
        lDerivative += (pUp ? -kRotationOvershoot : kRotationOvershoot) * lOver * lOver;
    }
    return std::isfinite(lDerivative) ? lDerivative : 0.0;
}

KPqxQuaternion Difference(const KPqxQuaternion &a, const KPqxQuaternion &b, double pSeconds)
{
    KPqxQuaternion v(b[0] - a[0], b[1] - a[1], b[2] - a[2], b[3] - a[3]);
    return pSeconds > 0.0 ? v * (1.0 / pSeconds) : v;
}

KPqxQuaternion Sum(const KPqxQuaternion &a, double wa, const KPqxQuaternion &b, double wb)
{
    return KPqxQuaternion(wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2], wa * a[3] + wb * b[3]);
}

void TcbOf(const KFCurve &pCurve, int pKey, double &t, double &c, double &b)
{
    t = pCurve.GetKeyDataFloat(pKey, 0);
    c = pCurve.GetKeyDataFloat(pKey, 1);
    b = pCurve.GetKeyRawData(pKey, 2);
}

/// A control point given by the channels' own Bezier handles, relative to key i.
KPqxQuaternion HandleControlPoint(const RotationSegment &s, bool pOutgoing, const KPqxMatrix &pKeyI)
{
    const int lKey = pOutgoing ? s.mI : s.mJ;
    const KTime lKeyTime = pOutgoing ? s.mTI : s.mTJ;
    const KTime lThird((s.mTJ - s.mTI).Get() / 3);
    double lAngles[3];
    for (int c = 0; c < 3; ++c) {
        const KFCurve &lCurve = *s.mCurves[c];
        const int lIndex = c == 0 ? lKey : (pOutgoing ? s.mFloor[c] : s.mCeil[c]);
        if (c == 0 || (lIndex >= 0 && lIndex < lCurve.GetKeyCount() && lCurve.GetKeyTime(lIndex) == lKeyTime)) {
            lAngles[c] = pOutgoing ? lCurve.GetKeyRightBezierValue(lIndex) : lCurve.GetKeyLeftBezierValue(lIndex);
        } else {
            int lHint = 0;
            lAngles[c] = s.mCurves[c]->Evaluate(pOutgoing ? s.mTI + lThird : s.mTJ - lThird, &lHint);
        }
    }
    KPqxMatrix lHandle;
    lHandle.SetEulerXYZ(KPqxVector4(lAngles[0], lAngles[1], lAngles[2], 0.0));
    KPqxMatrix::MultiplyByTransposed3x3(lHandle, pKeyI, lHandle);
    return QuaternionOfMatrix(lHandle);
}

/// The four auto parameters of one side: the channels' own, the W component their mean.
void AutoParametersOf(const RotationSegment &s, bool pOutgoing, bool pClamped, double a[4])
{
    const KFCurve &x = *s.mCurves[0];
    const int lKey = pOutgoing ? s.mI : s.mJ;
    const KTime lKeyTime = pOutgoing ? s.mTI : s.mTJ;
    a[0] = pOutgoing ? x.GetKeyRightAuto(lKey, pClamped) : x.GetKeyLeftAuto(lKey, pClamped);
    for (int c = 1; c < 3; ++c) {
        const KFCurve &lCurve = *s.mCurves[c];
        const int lIndex = pOutgoing ? s.mFloor[c] : s.mCeil[c];
        const bool lUsable = pOutgoing ? lIndex > 0 : lIndex >= 0 && lIndex < lCurve.GetKeyCount() - 1;
        if (lUsable && lCurve.GetKeyTime(lIndex) == lKeyTime)
            a[c] = pOutgoing ? lCurve.GetKeyRightAuto(lIndex, pClamped) : lCurve.GetKeyLeftAuto(lIndex, pClamped);
        else
            a[c] = pOutgoing ? 0.0 : a[0];
    }
    a[3] = (a[0] + a[1] + a[2]) / 3.0;
}

/// The cubic control points of the tangent-aware interpolation, relative to key i.
void TangentControlPoints(const RotationSegment &s, const KPqxQuaternion q[4], const KPqxMatrix &pKeyI,
                          bool pClampedAuto, KPqxQuaternion p[4])
{
    const KFCurve &x = *s.mCurves[0];
    const double lDtPrev = s.Seconds(s.mPrev, s.mTI), lDt = s.Seconds(s.mTI, s.mTJ);
    const double lDtNext = s.Seconds(s.mTJ, s.mNext);
    const KPqxQuaternion vPrev = Difference(q[0], q[1], lDtPrev), v = Difference(q[1], q[2], lDt);
    const KPqxQuaternion vNext = Difference(q[2], q[3], lDtNext);
    p[0] = q[1];
    p[3] = q[2];

    const uint32_t lOutMode = x.GetKeyTangentMode(s.mI);
    if (lOutMode == KFCurveKeyAttribute::eTangentTcb) {
        double t, c, b;
        TcbOf(x, s.mI, t, c, b);
        const KPqxQuaternion w = lDtPrev > 0.0 ? vPrev * ((1 + c) * (1 + b)) : v * ((1 - c) * (1 - b));
        const KPqxQuaternion lOut = Sum(v, (1 - c) * (1 - b), w, 1.0) * ((1 - t) / 2);
        p[1] = Sum(q[1], 1.0, lOut, lDt / 3.0);
    } else if (!(lOutMode & KFCurveKeyAttribute::eTangentAuto)) {
        p[1] = HandleControlPoint(s, true, pKeyI);
    } else {
        double a[4];
        AutoParametersOf(s, true, pClampedAuto, a);
        KPqxQuaternion lOut;
        for (int k = 0; k < 4; ++k)
            lOut[k] = RotationAutoDerivative(a[k], v[k], vPrev[k], v[k] >= vPrev[k]);
        p[1] = Sum(q[1], 1.0, lOut, lDt / 3.0);
    }

    const uint32_t lInMode = x.GetKeyTangentMode(s.mJ);
    if (lInMode == KFCurveKeyAttribute::eTangentTcb) {
        double t, c, b;
        TcbOf(x, s.mJ, t, c, b);
        const KPqxQuaternion w = lDtNext > 0.0 ? vNext * ((1 + c) * (1 - b)) : v * ((1 - c) * (1 + b));
        const KPqxQuaternion lIn = Sum(v, (1 - c) * (1 + b), w, 1.0) * ((1 - t) / 2);
        p[2] = Sum(q[2], 1.0, lIn, -lDt / 3.0);
    } else if (!(lInMode & KFCurveKeyAttribute::eTangentAuto)) {
        p[2] = HandleControlPoint(s, false, pKeyI);
    } else {
        double a[4];
        AutoParametersOf(s, false, pClampedAuto, a);
        KPqxQuaternion lIn;
        for (int k = 0; k < 4; ++k)
            lIn[k] = RotationAutoDerivative(a[k], v[k], vNext[k], v[k] > vNext[k]);
        p[2] = Sum(q[2], 1.0, lIn, -lDt / 3.0);
    }
}

/// The aligned chain of control points: each in the hemisphere of the one before, the last
/// negated when the third points away from it.
void AlignControlPoints(KPqxQuaternion p[4])
{
    Q::AlignHemisphere(p[0], p[1]);
    Q::AlignHemisphere(p[1], p[2]);
    Q::AlignHemisphere(p[2], p[3]);
}

} // namespace

bool KFCurveNode::GetKeyQuaternions(int pI, int pJ, KTime pPrevTime, KTime pITime, KTime pJTime, KTime pNextTime,
                                    KPqxQuaternion &pPrev, KPqxQuaternion &pQI, KPqxQuaternion &pQJ,
                                    KPqxQuaternion &pNext, KPqxMatrix &pReference)
{
    RotationSegment s;
    if (!RotationChannelCurves(*this, s.mCurves))
        return false;
    const KTime lTimes[4] = {pPrevTime, pITime, pJTime, pNextTime};
    KPqxMatrix r[4];
    RelativeKeyRotations(*this, s, lTimes, pI, pJ, r, pReference);
    KPqxQuaternion *q[4] = {&pPrev, &pQI, &pQJ, &pNext};
    for (int k = 0; k < 4; ++k)
        *q[k] = QuaternionOfMatrix(r[k]);
    for (int k = 1; k < 4; ++k)
        Q::AlignHemisphere(*q[k - 1], *q[k]);
    return true;
}

double *KFCurveNode::EvaluateRotation(double *pValues, KTime pTime, int *pKeyHint, bool pUseCache)
{
    RotationSegment s;
    if (mQuaternionInterpolation == 0 || !FindRotationSegment(*this, pTime, pKeyHint, s))
        return EvaluateChannels(pValues, pTime, pKeyHint, pUseCache);

    const KFCurve &x = *s.mCurves[0];
    const uint32_t lInterpolation = x.GetKeyInterpolation(s.mI);
    KPqxQuaternion q;
    KPqxMatrix lKeyI;
    if (mQuaternionInterpolation == 1) {
        if (lInterpolation != KFCurveKeyAttribute::eInterpolationLinear &&
            lInterpolation != KFCurveKeyAttribute::eInterpolationCubic)
            return EvaluateChannels(pValues, pTime, pKeyHint, pUseCache);
        KPqxQuaternion k[4];
        TangentKeyQuaternions(*this, s, k, lKeyI);
        if (lInterpolation == KFCurveKeyAttribute::eInterpolationLinear) {
            Q::Lerp(q.mData, k[1].mData, k[2].mData, s.mU, 4);
        } else {
            KPqxQuaternion p[4];
            TangentControlPoints(s, k, lKeyI, true, p);
            AlignControlPoints(p);
            Q::BezierLerp(q.mData, p[0].mData, p[1].mData, p[2].mData, p[3].mData, s.mU, 4);
        }
    } else {
        KPqxQuaternion qPrev, qI, qJ, qNext;
        GetKeyQuaternions(s.mI, s.mJ, s.mPrev, s.mTI, s.mTJ, s.mNext, qPrev, qI, qJ, qNext, lKeyI);
        const bool lHeld = mQuaternionInterpolation == 4 && lInterpolation == KFCurveKeyAttribute::eInterpolationConstant;
        if (lHeld) {
            q = (x.GetKeyTangentMode(s.mI) & kRotationConstantNext) ? qJ : qI;
        } else if (mQuaternionInterpolation == 2) {
            q = Q::Slerp(qI, qJ, s.mU);
        } else {
            const KPqxQuaternion b1 = Q::Slerp(qI, Q::Normalize(Sum(Q::Reflect(qI, qPrev), 1.0, qJ, 1.0)), 1.0 / 3.0);
            const KPqxQuaternion aJ = Q::Normalize(Sum(Q::Reflect(qJ, qI), 1.0, qNext, 1.0));
            const KPqxQuaternion b2 = Q::Slerp(qJ, Q::Reflect(qJ, aJ), 1.0 / 3.0);
            q = Q::BezierSlerp(qI, b1, b2, qJ, s.mU);
        }
    }

    // A quaternion that vanished in the blend gives no rotation: the channels blend linearly.
    if (Q::Dot(q, q) == 0.0)
        return EvaluateChannels(pValues, pTime, pKeyHint, pUseCache);
    RotationResultAngles(*this, q, lKeyI, pValues);
    if (pUseCache) {
        for (int c = 0; c < 3; ++c) {
            KFCurveNode *lChannel = GetChild(c);
            lChannel->GetCurve()->ClearCandidate();
            if (mLayerId == 0) {
                lChannel->SetCacheState(eCacheValid);
                lChannel->SetCacheTime(pTime);
                double lCached[kCacheSize] = {pValues[c], 0.0, 0.0, 0.0};
                lChannel->SetCacheValues(lCached);
            }
        }
    }
    return pValues + 3;
}

bool KFCurveNode::GetQuaternionBezierPoints(KTime pTime, KPqxQuaternion &p0, KPqxQuaternion &p1, KPqxQuaternion &p2,
                                            KPqxQuaternion &p3)
{
    RotationSegment s;
    if (mQuaternionInterpolation == 0 || !FindRotationSegment(*this, pTime, nullptr, s))
        return false;
    KPqxQuaternion k[4], p[4];
    KPqxMatrix lKeyI;
    TangentKeyQuaternions(*this, s, k, lKeyI);
    switch (s.mCurves[0]->GetKeyInterpolation(s.mI)) {
    case KFCurveKeyAttribute::eInterpolationCubic:
        TangentControlPoints(s, k, lKeyI, false, p);
        break;
    case KFCurveKeyAttribute::eInterpolationLinear:
        p[0] = k[1];
        p[3] = k[2];
        p[1] = Sum(p[0], 1.0, Sum(p[3], 1.0, p[0], -1.0), 1.0 / 3.0);
        p[2] = Sum(p[0], 1.0, Sum(p[3], 1.0, p[0], -1.0), 2.0 / 3.0);
        break;
    case KFCurveKeyAttribute::eInterpolationConstant:
        p[0] = p[2] = k[1];
        p[1] = p[3] = k[2];
        break;
    default:
        return false;
    }
    AlignControlPoints(p);
    const KPqxQuaternion lKeyRotation = QuaternionOfMatrix(lKeyI);
    KPqxQuaternion *lOut[4] = {&p0, &p1, &p2, &p3};
    for (int i = 0; i < 4; ++i)
        KPqxQuaternion::Product(*lOut[i], lKeyRotation, p[i]);
    return true;
}

} // namespace pqxsdk_2012_0
