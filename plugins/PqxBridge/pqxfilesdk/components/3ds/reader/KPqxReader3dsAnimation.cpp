// The 3DS reader's keyframer tracks: each track gives its property a static value from its
// first key and, with the Animation option, curves of TCB keys in the layer. Track contents come
// from the file: frames out of order and values that are no numbers are left out.
#include "3ds/reader/KPqxReader3ds.h"

#include "3ds/KPqx3dsFrameTime.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecords.h"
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

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cUnrollPrecision3ds = 0.25;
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

/// Writes the keys of the track the curves take, in order and without gaps: a key whose frame,
/// read as signed, does not come after the last frame taken, or whose value the converter
/// refuses (it answers false for a value that is no number), is left out. The buffers are sized once and the keys written in one bracket.
template <size_t N, typename Converter>
void WriteTrackKeys3ds(const TrackCurves3ds<N> &pCurves, const Tk3dsTrack &pTrack, Converter &&pConvert)
{
    const uint32_t lCount = pTrack.mHeader.mKeyCount;
    if (lCount > uint32_t(std::numeric_limits<int32_t>::max() / 2))
        return;
    std::array<KFCurve *, N> lKeys{};
    for (size_t c = 0; c < N; ++c) {
        lKeys[c] = pCurves[c]->GetKFCurve();
        if (!lKeys[c])
            return;
    }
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
        const KTime lTime = KPqx3dsFrameTime(int32_t(lFrame));
        lLastFrame = lFrame;
        const float lTension = FlaggedKeyField3ds(lKey, kTk3dsKeyTension, lKey.mTension);
        const float lContinuity = FlaggedKeyField3ds(lKey, kTk3dsKeyContinuity, lKey.mContinuity);
        const float lBias = FlaggedKeyField3ds(lKey, kTk3dsKeyBias, lKey.mBias);
        // The index appended is a key of the curve: its TCB parameters go straight to it.
        for (size_t c = 0; c < N; ++c) {
            const int lIndex = lKeys[c]->AppendKeyFast(lTime, float(lValue[c]));
            if (lIndex >= 0)
                lKeys[c]->SetKeyTcb(lIndex, lTime, float(lValue[c]), lTension, lContinuity, lBias);
        }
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
    const auto lFinite = [](const Tk3dsRotation &r) {
        return std::isfinite(r.mAngle) && std::isfinite(r.mX) && std::isfinite(r.mY) && std::isfinite(r.mZ);
    };
    // The static value is the first key's rotation alone; the curves hold the rotations
    // accumulated over the keys taken.
    std::array<double, 3> lStatic{0.0, 0.0, 0.0};
    if (pTrack.mHeader.mKeyCount > 0 && lValues && lFinite(lValues[0]))
        lStatic = EulerOf3ds(KeyRotation3ds(lValues[0]));
    const pqxDouble3 lValue{{lStatic[0], lStatic[1], lStatic[2]}};
    pNode->LclRotation.Set(lValue);

    const TrackTarget3ds lTarget{mOptions.mAnimation ? mAnimLayer : nullptr, mOptions.mFilter};
    TrackCurves3ds<3> lCurves{};
    if (!lTarget.mLayer || pTrack.mHeader.mKeyCount == 0 || !lValues ||
        !VectorCurves3ds(pNode->LclRotation, lTarget.mLayer, lCurves))
        return true;
    KPqxQuaternion lAccumulated(0.0, 0.0, 0.0, 1.0);
    // Tracks of a steady turn repeat one key: its rotation is made once for the run.
    const Tk3dsRotation *lLastKey = nullptr;
    KPqxQuaternion lKeyRotation;
    WriteTrackKeys3ds(lCurves, pTrack, [&](uint32_t i, std::array<double, 3> &outValue) {
        if (!lFinite(lValues[i]))
            return false;
        if (!lLastKey || std::memcmp(lLastKey, &lValues[i], sizeof(Tk3dsRotation)) != 0) {
            lKeyRotation = KeyRotation3ds(lValues[i]);
            lLastKey = &lValues[i];
        }
        KPqxQuaternion lNext;
        KPqxQuaternion::Product(lNext, lKeyRotation, lAccumulated);
        lNext = lNext.Normalized();
        outValue = EulerOf3ds(lNext);
        if (!AllFinite3ds(outValue))
            return false;
        lAccumulated = lNext;
        return true;
    });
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
