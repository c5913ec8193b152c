// The 3DS reader's keyframer tracks: each track gives its property a static value from its
// first key and, with the Animation option, curves of TCB keys in the layer. Track contents come
// from the file: frames out of order and values that are no numbers are left out.
#include "3ds/reader/KPqxReader3ds.h"

#include "3ds/KPqx3dsFrameTime.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecords.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KPqxAnimCurveFilterKeyReducer.h"
#include "animation/KPqxAnimCurveFilterUnroll.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KFCurve.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cUnrollPrecision3ds = 0.25;
/// The unroll filter's rotation order when none is given: Euler XYZ.
constexpr int cUnrollRotationOrder3ds = 0;
constexpr double cReducerPrecision3ds = 1.0;
constexpr double cDefaultConeAngle3ds = 45.0;
constexpr double cDefaultFieldOfView3ds = 45.0;

template <size_t N>
bool AllFinite3ds(const std::array<double, N> &pValues)
{
    for (double lValue : pValues)
        if (!std::isfinite(lValue))
            return false;
    return true;
}

template <typename Value>
const Value *TrackValues3ds(const Tk3dsTrack &pTrack)
{
    return pTrack.mKeys && pTrack.mValues ? static_cast<const Value *>(pTrack.mValues) : nullptr;
}

/// The key's float when its flag bit is set, else 0.
float FlaggedKeyField3ds(const Tk3dsKeyHeader &pKey, uint16_t pFlag, float pValue)
{
    return (pKey.mFlags & pFlag) && std::isfinite(pValue) ? pValue : 0.0f;
}

/// The rotation of a key as the reader's axes see it: by −angle about the axis (x, z, −y); the
/// identity for a zero axis, which has no direction.
KPqxQuaternion KeyRotation3ds(const Tk3dsRotation &pKey)
{
    const double lAxis[3] = {pKey.mX, pKey.mZ, -double(pKey.mY)};
    const double lLength = std::sqrt(lAxis[0] * lAxis[0] + lAxis[1] * lAxis[1] + lAxis[2] * lAxis[2]);
    if (!(lLength > 0.0))
        return KPqxQuaternion(0.0, 0.0, 0.0, 1.0);
    const double lHalf = -double(pKey.mAngle) / 2.0;
    const double lSin = std::sin(lHalf) / lLength;
    return KPqxQuaternion(lAxis[0] * lSin, lAxis[1] * lSin, lAxis[2] * lSin, std::cos(lHalf));
}

/// The Euler angles of the rotation. They come straight from the quaternion's rotation: an
/// identity matrix's scaling is exactly 1, so going through the affine matrix's SetQ would
/// only multiply by it.
std::array<double, 3> EulerOf3ds(const KPqxQuaternion &pRotation)
{
    const KPqxVector4 lAngles = KPqxMatrix::EulerAnglesNormalizedOf(pRotation);
    return {lAngles[0], lAngles[1], lAngles[2]};
}

/// The curves of a track, one per component of its values.
template <size_t N>
using TrackCurves3ds = std::array<KPqxAnimCurve *, N>;

/// The KFCurves of the curves; false when one has none.
template <size_t N>
bool KeyCurves3ds(const TrackCurves3ds<N> &pCurves, std::array<KFCurve *, N> &outKeys)
{
    for (size_t c = 0; c < N; ++c) {
        outKeys[c] = pCurves[c]->GetKFCurve();
        if (!outKeys[c])
            return false;
    }
    return true;
}

/// Appends a TCB key of the track's key at its frame's time to each curve, with the tension,
/// continuity and bias its flags give; the index appended is a key of the curve, so its TCB
/// parameters go straight to it.
template <size_t N, typename Value>
void AppendTcbKey3ds(const std::array<KFCurve *, N> &pKeys, const Tk3dsKeyHeader &pKey, const Value &pValue)
{
    const KTime lTime = KPqx3dsFrameTime(int32_t(pKey.mFrame));
    const float lTension = FlaggedKeyField3ds(pKey, kTk3dsKeyTension, pKey.mTension);
    const float lContinuity = FlaggedKeyField3ds(pKey, kTk3dsKeyContinuity, pKey.mContinuity);
    const float lBias = FlaggedKeyField3ds(pKey, kTk3dsKeyBias, pKey.mBias);
    for (size_t c = 0; c < N; ++c) {
        const int lIndex = pKeys[c]->AppendKeyFast(lTime, float(pValue[c]));
        if (lIndex >= 0)
            pKeys[c]->SetKeyTcb(lIndex, lTime, float(pValue[c]), lTension, lContinuity, lBias);
    }
}

/// Whether the track's key count is one the curves can take.
bool CurvesCanTake3ds(const Tk3dsTrack &pTrack)
{
    return pTrack.mHeader.mKeyCount <= uint32_t(std::numeric_limits<int32_t>::max() / 2);
}

/// Writes the keys of the track the curves take, in order and without gaps: a key whose frame,
/// read as signed, does not come after the last frame taken, or whose value the converter
/// refuses (it answers false for a value that is no number), is left out. The buffers are
/// sized once and the keys written in one bracket.
template <size_t N, typename Converter>
void WriteTrackKeys3ds(const TrackCurves3ds<N> &pCurves, const Tk3dsTrack &pTrack, Converter &&pConvert)
{
    const uint32_t lCount = pTrack.mHeader.mKeyCount;
    std::array<KFCurve *, N> lKeys{};
    if (!CurvesCanTake3ds(pTrack) || !KeyCurves3ds(pCurves, lKeys))
        return;
    for (size_t c = 0; c < N; ++c) {
        pCurves[c]->ReserveKeys(lKeys[c]->GetKeyCount() + int(lCount));
        pCurves[c]->BeginKeyModify();
    }
    int64_t lLastFrame = int64_t(std::numeric_limits<int32_t>::min()) - 1;
    std::array<double, N> lValue{};
    for (uint32_t i = 0; i < lCount; ++i) {
        const Tk3dsKeyHeader &lKey = pTrack.mKeys[i];
        const int64_t lFrame = int32_t(lKey.mFrame);
        if (lFrame <= lLastFrame || !pConvert(i, lValue))
            continue;
        lLastFrame = lFrame;
        AppendTcbKey3ds(lKeys, lKey, lValue);
    }
    for (size_t c = 0; c < N; ++c)
        pCurves[c]->EndKeyModify();
}

/// The curves of the vector property's "X", "Y" and "Z" channels in the layer, made when
/// missing; false when the property cannot hold them.
bool VectorCurves3ds(KPqxProperty &pProperty, KPqxAnimLayer *pLayer, TrackCurves3ds<3> &outCurves)
{
    static const char *const cChannels[3] = {"X", "Y", "Z"};
    if (!pProperty.GetCurveNode(pLayer, true))
        return false;
    for (int c = 0; c < 3; ++c) {
        outCurves[size_t(c)] = pProperty.GetCurve(pLayer, pProperty.GetName().BufferConst(), cChannels[c], true);
        if (!outCurves[size_t(c)])
            return false;
    }
    return true;
}

/// What a track function needs of the reader: the layer the curves go into (null with the
/// Animation option off) and whether the key reducer runs over them.
struct TrackTarget3ds
{
    KPqxAnimLayer *mLayer;
    bool mFilter;
};

/// Sets the static value of the vector property and writes the track's curves; the curves
/// written, or nulls when none were.
template <typename Converter>
TrackCurves3ds<3> ReadVectorTrack3ds(const TrackTarget3ds &pTarget, KPqxProperty &pProperty, const Tk3dsTrack &pTrack,
                                     const std::array<double, 3> &pDefault, Converter &&pConvert)
{
    std::array<double, 3> lStatic = pDefault;
    if (pTrack.mHeader.mKeyCount > 0 && pTrack.mKeys && pTrack.mValues && !pConvert(0, lStatic))
        lStatic = pDefault;
    const pqxDouble3 lValue{{lStatic[0], lStatic[1], lStatic[2]}};
    pProperty.Set(&lValue, ePqxDouble3);
    TrackCurves3ds<3> lCurves{};
    if (!pTarget.mLayer || pTrack.mHeader.mKeyCount == 0 || !pTrack.mKeys || !pTrack.mValues ||
        !VectorCurves3ds(pProperty, pTarget.mLayer, lCurves))
        return TrackCurves3ds<3>{};
    WriteTrackKeys3ds(lCurves, pTrack, pConvert);
    return lCurves;
}

/// The key reducer over the curves of a track, when the Filter option asks for it.
template <size_t N>
void ReduceTrackKeys3ds(const TrackTarget3ds &pTarget, TrackCurves3ds<N> pCurves)
{
    if (!pTarget.mFilter || !pCurves[0])
        return;
    KPqxAnimCurveFilterKeyReducer lReducer;
    lReducer.SetPrecision(cReducerPrecision3ds);
    lReducer.ApplyToCurveArray(pCurves.data(), int(N));
}

/// Sets the single-value property from the track of floats and writes its curve.
void ReadNumberTrack3ds(const TrackTarget3ds &pTarget, KPqxProperty &pProperty, const Tk3dsTrack &pTrack,
                        double pDefault)
{
    const float *lValues = TrackValues3ds<float>(pTrack);
    const auto lConvert = [lValues](uint32_t i, std::array<double, 1> &outValue) {
        outValue[0] = lValues[i];
        return std::isfinite(outValue[0]);
    };
    std::array<double, 1> lStatic{pDefault};
    if (pTrack.mHeader.mKeyCount > 0 && lValues && !lConvert(0, lStatic))
        lStatic[0] = pDefault;
    pProperty.Set(&lStatic[0], ePqxDouble);
    if (!pTarget.mLayer || pTrack.mHeader.mKeyCount == 0 || !lValues || !pProperty.GetCurveNode(pTarget.mLayer, true))
        return;
    const TrackCurves3ds<1> lCurves{pProperty.GetCurve<KPqxAnimCurve>(pTarget.mLayer, true)};
    if (!lCurves[0])
        return;
    WriteTrackKeys3ds(lCurves, pTrack, lConvert);
    ReduceTrackKeys3ds(pTarget, lCurves);
}

/// Whether the key's angle and axis are all numbers.
bool FiniteRotationKey3ds(const Tk3dsRotation &r)
{
    return std::isfinite(r.mAngle) && std::isfinite(r.mX) && std::isfinite(r.mY) && std::isfinite(r.mZ);
}

/// A rotation key taken for the curves: its place in the track and its X, Y, Z angles as the
/// curves store them.
struct TakenRotation3ds
{
    uint32_t mIndex;
    std::array<float, 3> mAngles;
};

/// The rotation keys the curves take, in order: the Euler angles of the rotations accumulated
/// over the keys taken. A key whose frame, read as signed, does not come after the last frame
/// taken, whose fields are no numbers or whose angles come out as none is left out (and adds
/// nothing to the accumulated rotation).
std::vector<TakenRotation3ds> TakeRotationKeys3ds(const Tk3dsTrack &pTrack, const Tk3dsRotation *pValues)
{
    const uint32_t lCount = pTrack.mHeader.mKeyCount;
    std::vector<TakenRotation3ds> lTaken;
    lTaken.reserve(lCount);
    int64_t lLastFrame = int64_t(std::numeric_limits<int32_t>::min()) - 1;
    KPqxQuaternion lAccumulated(0.0, 0.0, 0.0, 1.0);
    // Tracks of a steady turn repeat one key: its rotation is made once for the run.
    const Tk3dsRotation *lLastKey = nullptr;
    KPqxQuaternion lKeyRotation;
    for (uint32_t i = 0; i < lCount; ++i) {
        const int64_t lFrame = int32_t(pTrack.mKeys[i].mFrame);
        if (lFrame <= lLastFrame || !FiniteRotationKey3ds(pValues[i]))
            continue;
        if (!lLastKey || std::memcmp(lLastKey, &pValues[i], sizeof(Tk3dsRotation)) != 0) {
            lKeyRotation = KeyRotation3ds(pValues[i]);
            lLastKey = &pValues[i];
        }
        KPqxQuaternion lNext;
        KPqxQuaternion::Product(lNext, lKeyRotation, lAccumulated);
        lNext = lNext.Normalized();
        const std::array<double, 3> lAngles = EulerOf3ds(lNext);
        if (!AllFinite3ds(lAngles))
            continue;
        lAccumulated = lNext;
        lLastFrame = lFrame;
        lTaken.push_back({i, {float(lAngles[0]), float(lAngles[1]), float(lAngles[2])}});
    }
    return lTaken;
}

/// Whether the path test passes the step for certain, without the rotations' rows: when the
/// new angles equal the previous ones, the step is none (quality 100); when one angle alone
/// changes, the turn between the two rotations is that change (the turns about the other two
/// axes cancel out around it), so for a change of 0.01° to 90° the quality is 1 and the bound the
/// test starts with is above 0.95, with rounding errors far below the room to the precision
/// 0.25 as long as the angles stay within a million degrees. Steady turns about one axis
/// unroll through here.
bool UnrollStepSurelyReaches3ds(const double pPrevious[3], const double pNew[3])
{
    constexpr double cLargestAngle = 1e6;
    constexpr double cSmallestChange = 0.01, cLargestChange = 90.0;
    int lChanged = -1;
    for (int c = 0; c < 3; ++c) {
        if (!(std::fabs(pNew[c]) <= cLargestAngle && std::fabs(pPrevious[c]) <= cLargestAngle))
            return false;
        if (pNew[c] != pPrevious[c]) {
            if (lChanged >= 0)
                return false;
            lChanged = c;
        }
    }
    if (lChanged < 0)
        return true;
    const double lChange = std::fabs(pNew[lChanged] - pPrevious[lChanged]);
    return lChange >= cSmallestChange && lChange <= cLargestChange;
}

/// Unrolls the angles of the keys as the unroll filter (Euler XYZ, precision 0.25, path test)
/// unrolls the curves they go into: each triple becomes its equivalent nearest to the
/// reference, which starts at (0, 0, 0) and follows the new triples whose step passes the path
/// test; a stored angle changes only when the new one differs from it. The reference's rows are
/// made only when a path test needs them.
void UnrollRotationKeys3ds(std::vector<TakenRotation3ds> &ioKeys)
{
    double lPrevious[3] = {0.0, 0.0, 0.0};
    KFCurveRotationRows lPreviousRows;
    bool lPreviousRowsMade = false;
    for (TakenRotation3ds &lKey : ioKeys) {
        const double lCurrent[3] = {lKey.mAngles[0], lKey.mAngles[1], lKey.mAngles[2]};
        double lNew[3];
        KFCurveClosestEquivalentEulerByOrder(cUnrollRotationOrder3ds, lNew, lCurrent, lPrevious);
        for (size_t c = 0; c < 3; ++c)
            if (float(lNew[c]) != lKey.mAngles[c])
                lKey.mAngles[c] = float(lNew[c]);
        if (UnrollStepSurelyReaches3ds(lPrevious, lNew)) {
            std::copy(lNew, lNew + 3, lPrevious);
            lPreviousRowsMade = false;
            continue;
        }
        if (!lPreviousRowsMade) {
            lPreviousRows = KFCurveRotationRowsOf(lPrevious);
            lPreviousRowsMade = true;
        }
        const KFCurveRotationRows lNewRows = KFCurveRotationRowsOf(lNew);
        if (KFCurvePathStepReaches(lPreviousRows, lNewRows, lPrevious, lNew, cUnrollPrecision3ds)) {
            std::copy(lNew, lNew + 3, lPrevious);
            lPreviousRows = lNewRows;
        }
    }
}

} // namespace

bool KPqxReader3ds::ReadPositionTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack)
{
    if (!pNode)
        return true;
    const double lScale = mOptions.mReferenceNode ? 1.0 : mScale;
    const Tk3dsPoint *lValues = TrackValues3ds<Tk3dsPoint>(pTrack);
    const TrackTarget3ds lTarget{mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter};
    ReduceTrackKeys3ds(lTarget, ReadVectorTrack3ds(lTarget, pNode->LclTranslation, pTrack, {0.0, 0.0, 0.0},
                                                   [lValues, lScale](uint32_t i, std::array<double, 3> &outValue) {
                                                       const Tk3dsPoint &p = lValues[i];
                                                       outValue = {p.mX * lScale, p.mZ * lScale, -p.mY * lScale};
                                                       return AllFinite3ds(outValue);
                                                   }));
    return true;
}

bool KPqxReader3ds::ReadRotationTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack)
{
    if (!pNode)
        return true;
    const Tk3dsRotation *lValues = TrackValues3ds<Tk3dsRotation>(pTrack);
    // The static value is the first key's rotation alone; the curves hold the rotations
    // accumulated over the keys taken.
    std::array<double, 3> lStatic{0.0, 0.0, 0.0};
    if (pTrack.mHeader.mKeyCount > 0 && lValues && FiniteRotationKey3ds(lValues[0]))
        lStatic = EulerOf3ds(KeyRotation3ds(lValues[0]));
    const pqxDouble3 lValue{{lStatic[0], lStatic[1], lStatic[2]}};
    pNode->LclRotation.Set(lValue);

    const TrackTarget3ds lTarget{mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter};
    TrackCurves3ds<3> lCurves{};
    std::array<KFCurve *, 3> lKeys{};
    if (!lTarget.mLayer || pTrack.mHeader.mKeyCount == 0 || !lValues ||
        !VectorCurves3ds(pNode->LclRotation, lTarget.mLayer, lCurves))
        return true;
    if (CurvesCanTake3ds(pTrack) && KeyCurves3ds(lCurves, lKeys)) {
        std::vector<TakenRotation3ds> lTaken = TakeRotationKeys3ds(pTrack, lValues);
        // Three distinct curves without keys of their own take keys at the same times only, so
        // the unroll filter would unroll them where they are: the angles are unrolled here
        // before they are written, in a loop over plain numbers, and the filter is not run. Any
        // other curves (and a single key, which the filter leaves as it is) go through the filter.
        const bool lUnrollHere = lTaken.size() >= 2 && lKeys[0] != lKeys[1] && lKeys[0] != lKeys[2] &&
                                 lKeys[1] != lKeys[2] && lKeys[0]->GetKeyCount() == 0 &&
                                 lKeys[1]->GetKeyCount() == 0 && lKeys[2]->GetKeyCount() == 0;
        if (lUnrollHere)
            UnrollRotationKeys3ds(lTaken);
        for (size_t c = 0; c < 3; ++c) {
            lCurves[c]->ReserveKeys(lKeys[c]->GetKeyCount() + int(pTrack.mHeader.mKeyCount));
            lCurves[c]->BeginKeyModify();
        }
        for (const TakenRotation3ds &lKey : lTaken)
            AppendTcbKey3ds(lKeys, pTrack.mKeys[lKey.mIndex], lKey.mAngles);
        for (size_t c = 0; c < 3; ++c)
            lCurves[c]->EndKeyModify();
        if (lUnrollHere) {
            ReduceTrackKeys3ds(lTarget, lCurves);
            return true;
        }
    }
    KPqxAnimCurveFilterUnroll lUnroll;
    lUnroll.SetPrecision(cUnrollPrecision3ds);
    lUnroll.SetCheckPathQuality(true);
    lUnroll.ApplyToCurveArray(lCurves.data(), 3);
    ReduceTrackKeys3ds(lTarget, lCurves);
    return true;
}

bool KPqxReader3ds::ReadScaleTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack)
{
    if (!pNode)
        return true;
    const Tk3dsPoint *lValues = TrackValues3ds<Tk3dsPoint>(pTrack);
    const TrackTarget3ds lTarget{mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter};
    ReduceTrackKeys3ds(lTarget, ReadVectorTrack3ds(lTarget, pNode->LclScaling, pTrack, {1.0, 1.0, 1.0},
                                                   [lValues](uint32_t i, std::array<double, 3> &outValue) {
                                                       const Tk3dsPoint &p = lValues[i];
                                                       outValue = {p.mX, p.mZ, p.mY};
                                                       return AllFinite3ds(outValue);
                                                   }));
    return true;
}

bool KPqxReader3ds::ReadColorTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack)
{
    KPqxNodeAttribute *lHolder = nullptr;
    if (pNode && pNode->GetLight())
        lHolder = pNode->GetLight();
    else if (pNode && pNode->GetMarker())
        lHolder = pNode->GetMarker();
    if (!lHolder)
        return false;
    const Tk3dsColorF *lValues = TrackValues3ds<Tk3dsColorF>(pTrack);
    const TrackTarget3ds lTarget{mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter};
    ReduceTrackKeys3ds(lTarget, ReadVectorTrack3ds(lTarget, lHolder->Color, pTrack, {1.0, 1.0, 1.0},
                                                   [lValues](uint32_t i, std::array<double, 3> &outValue) {
                                                       const Tk3dsColorF &c = lValues[i];
                                                       outValue = {c.mRed, c.mGreen, c.mBlue};
                                                       return AllFinite3ds(outValue);
                                                   }));
    return true;
}

bool KPqxReader3ds::ReadConeAngleTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack)
{
    if (KPqxLight *lLight = pNode ? pNode->GetLight() : nullptr)
        ReadNumberTrack3ds({mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter}, lLight->ConeAngle, pTrack,
                           cDefaultConeAngle3ds);
    return true;
}

bool KPqxReader3ds::ReadFieldOfViewTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack)
{
    if (KPqxCamera *lCamera = pNode ? pNode->GetCamera() : nullptr)
        ReadNumberTrack3ds({mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter}, lCamera->FieldOfView,
                           pTrack, cDefaultFieldOfView3ds);
    return true;
}

bool KPqxReader3ds::ReadRollTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack)
{
    if (KPqxCamera *lCamera = pNode ? pNode->GetCamera() : nullptr)
        ReadNumberTrack3ds({mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter}, lCamera->Roll, pTrack, 0.0);
    return true;
}

void KPqxReader3ds::SetLightIntensity(KPqxNode *pNode, const std::vector<KPqxLight *> &pLights,
                                      const std::vector<Tk3dsLight *> &pRecords)
{
    KPqxLight *lLight = pNode ? pNode->GetLight() : nullptr;
    for (size_t i = 0; lLight && i < pLights.size() && i < pRecords.size(); ++i)
        if (pLights[i] == lLight && std::isfinite(pRecords[i]->mMultiplier)) {
            lLight->Intensity.Set(100.0 * pRecords[i]->mMultiplier);
            return;
        }
}

bool KPqxReader3ds::AnimateObjects()
{
    for (size_t i = 0; i < mObjectNodeRecords.size(); ++i) {
        const Tk3dsObjectMotion &lRecord = *mObjectNodeRecords[i];
        ReadPositionTrack(mObjectNodes[i], lRecord.mPosition);
        ReadRotationTrack(mObjectNodes[i], lRecord.mRotation);
        ReadScaleTrack(mObjectNodes[i], lRecord.mScale);
    }
    return true;
}

bool KPqxReader3ds::AnimateOmniLights()
{
    for (size_t i = 0; i < mOmniNodeRecords.size(); ++i) {
        const Tk3dsOmniMotion &lRecord = *mOmniNodeRecords[i];
        ReadPositionTrack(mOmniNodes[i], lRecord.mPosition);
        ReadColorTrack(mOmniNodes[i], lRecord.mColor);
        SetLightIntensity(mOmniNodes[i], mOmniLights, mOmniLightRecords);
    }
    return true;
}

bool KPqxReader3ds::AnimateSpotLights()
{
    for (size_t i = 0; i < mSpotNodeRecords.size(); ++i) {
        const Tk3dsSpotlightMotion &lRecord = *mSpotNodeRecords[i];
        KPqxNode *lNode = mSpotNodes[i];
        ReadPositionTrack(lNode, lRecord.mPosition);
        ReadColorTrack(lNode, lRecord.mColor);
        ReadConeAngleTrack(lNode, lRecord.mHotspot);
        SetLightIntensity(lNode, mSpotLights, mSpotLightRecords);
        ReadPositionTrack(mSpotTargetNodes[i], lRecord.mTargetPosition);
    }
    return true;
}

bool KPqxReader3ds::AnimateCameras()
{
    for (size_t i = 0; i < mCameraNodeRecords.size(); ++i) {
        const Tk3dsCameraMotion &lRecord = *mCameraNodeRecords[i];
        ReadPositionTrack(mCameraNodes[i], lRecord.mPosition);
        ReadFieldOfViewTrack(mCameraNodes[i], lRecord.mFov);
        ReadRollTrack(mCameraNodes[i], lRecord.mRoll);
        ReadPositionTrack(mCameraTargetNodes[i], lRecord.mTargetPosition);
    }
    return true;
}

} // namespace pqxsdk_2012_0
