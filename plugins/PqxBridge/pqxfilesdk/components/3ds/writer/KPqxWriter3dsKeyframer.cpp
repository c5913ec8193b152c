// The 3DS writer's lights, cameras and keyframer nodes: the light and camera records from the
// attributes, and for every written node a keyframer record whose tracks hold one key a frame,
// sampled from the node's curves (or its static values) in the file's axes.
#include "3ds/writer/KPqxWriter3ds.h"

#include "3ds/KPqx3dsFrameTime.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsSettings.h"
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// Which of the five spline parameters a written key carries: tension, continuity and bias.
constexpr uint16_t cKeyframerKeyFlags3ds = 7;
/// Components below this count as zero for scales and rotation keys.
constexpr double cKeyframerZero3ds = 1e-5;
/// Where a spotlight without target node looks: ahead along its own −Y, in the SDK's axes.
constexpr double cTargetDistance3ds = -10.0;
constexpr const char *cDummyParentPrefix3ds = "$$$DUMMY.";
constexpr size_t cParentNameLimit3ds = 20;
constexpr size_t cNodeNameLimit3ds = 10;

/// One sampled channel: the curve underneath when the channel is animated and has keys, else
/// its static value at every frame.
struct Channel3ds
{
    KFCurve *mCurve = nullptr;
    double mStatic = 0.0;
    /// The key the last evaluation found, where the next frame's search starts.
    mutable int mHint = 0;

    double At(KTime pTime) const { return mCurve ? double(mCurve->Evaluate(pTime, &mHint)) : mStatic; }
};

KTime FrameTime3ds(uint32_t pFrame)
{
    return KPqx3dsFrameTime(int32_t(pFrame));
}

/// The channels "X", "Y" and "Z" of a vector property; curves only from the layer, when given.
void VectorChannels3ds(const KPqxProperty &pProperty, KPqxAnimLayer *pLayer, Channel3ds (&outChannels)[3])
{
    pqxDouble3 lStatic{{0.0, 0.0, 0.0}};
    pProperty.Get(&lStatic, ePqxDouble3);
    static const char *const cChannels[3] = {"X", "Y", "Z"};
    const KString lName = pProperty.GetName();
    for (int c = 0; c < 3; ++c) {
        outChannels[c] = Channel3ds{nullptr, lStatic[c]};
        KPqxAnimCurve *lCurve = pLayer ? pProperty.GetCurve(pLayer, lName.BufferConst(), cChannels[c]) : nullptr;
        KFCurve *lKeys = lCurve ? lCurve->GetKFCurve() : nullptr;
        if (lKeys && lKeys->GetKeyCount() > 0)
            outChannels[c].mCurve = lKeys;
    }
}

Channel3ds NumberChannel3ds(const KPqxProperty &pProperty, KPqxAnimLayer *pLayer)
{
    Channel3ds lChannel;
    pProperty.Get(&lChannel.mStatic, ePqxDouble);
    KPqxAnimCurve *lCurve = pLayer ? pProperty.GetCurve<KPqxAnimCurve>(pLayer) : nullptr;
    KFCurve *lKeys = lCurve ? lCurve->GetKFCurve() : nullptr;
    if (lKeys && lKeys->GetKeyCount() > 0)
        lChannel.mCurve = lKeys;
    return lChannel;
}

/// Gives key i frame i, flags 7 and spline parameters 0.
void NumberKeys3ds(Tk3dsTrack &pTrack)
{
    for (uint32_t i = 0; i < pTrack.mHeader.mKeyCount; ++i)
        pTrack.mKeys[i] = Tk3dsKeyHeader{i, cKeyframerKeyFlags3ds, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

void SamplePositionKeys3ds(const Channel3ds (&pChannels)[3], Tk3dsTrack &pTrack)
{
    NumberKeys3ds(pTrack);
    Tk3dsPoint *lValues = static_cast<Tk3dsPoint *>(pTrack.mValues);
    for (uint32_t i = 0; lValues && i < pTrack.mHeader.mKeyCount; ++i) {
        const KTime lTime = FrameTime3ds(i);
        lValues[i] = {float(pChannels[0].At(lTime)), float(-pChannels[2].At(lTime)), float(pChannels[1].At(lTime))};
    }
}

void SampleScaleKeys3ds(const Channel3ds (&pChannels)[3], Tk3dsTrack &pTrack)
{
    NumberKeys3ds(pTrack);
    Tk3dsPoint *lValues = static_cast<Tk3dsPoint *>(pTrack.mValues);
    for (uint32_t i = 0; lValues && i < pTrack.mHeader.mKeyCount; ++i) {
        const KTime lTime = FrameTime3ds(i);
        const double x = pChannels[0].At(lTime), y = pChannels[1].At(lTime), z = pChannels[2].At(lTime);
        // A scale of nothing would make the object vanish for good; it is written as none.
        if (std::fabs(x) < cKeyframerZero3ds && std::fabs(y) < cKeyframerZero3ds && std::fabs(z) < cKeyframerZero3ds)
            lValues[i] = {1.0f, 1.0f, 1.0f};
        else
            lValues[i] = {float(x), float(z), float(y)};
    }
}

void SampleColorKeys3ds(const Channel3ds (&pChannels)[3], Tk3dsTrack &pTrack)
{
    NumberKeys3ds(pTrack);
    Tk3dsColorF *lValues = static_cast<Tk3dsColorF *>(pTrack.mValues);
    for (uint32_t i = 0; lValues && i < pTrack.mHeader.mKeyCount; ++i) {
        const KTime lTime = FrameTime3ds(i);
        lValues[i] = {float(pChannels[0].At(lTime)), float(pChannels[1].At(lTime)), float(pChannels[2].At(lTime))};
    }
}

void SampleValueKeys3ds(const Channel3ds &pChannel, Tk3dsTrack &pTrack)
{
    NumberKeys3ds(pTrack);
    float *lValues = static_cast<float *>(pTrack.mValues);
    for (uint32_t i = 0; lValues && i < pTrack.mHeader.mKeyCount; ++i)
        lValues[i] = float(pChannel.At(FrameTime3ds(i)));
}

/// The turn from the previous rotation to this one: this one times the inverse of the previous,
/// whose rows are orthogonal. Each entry is computed as the affine matrices' orthogonal inverse
/// and product compute it, without their translation rows; a row of squared length exactly 1
/// skips its division, which would give the same value.
void RelativeRotation3ds(double outRelative[3][3], const double pRotation[3][3], const double pPrevious[3][3])
{
    double lInverse[3][3];
    for (int c = 0; c < 3; ++c) {
        const double lSquare = pPrevious[c][0] * pPrevious[c][0] + pPrevious[c][1] * pPrevious[c][1] +
                               pPrevious[c][2] * pPrevious[c][2];
        for (int r = 0; r < 3; ++r)
            lInverse[r][c] = lSquare == 1.0 ? pPrevious[c][r] : pPrevious[c][r] / lSquare;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            outRelative[r][c] = lInverse[r][0] * pRotation[0][c] + lInverse[r][1] * pRotation[1][c] +
                                lInverse[r][2] * pRotation[2][c];
}

/// Each key turns from the previous frame's rotation to this frame's, as an angle about an axis
/// in the file's axes; no turn is (0, −1, 0, 0).
void SampleRotationKeys3ds(const Channel3ds (&pChannels)[3], Tk3dsTrack &pTrack)
{
    NumberKeys3ds(pTrack);
    Tk3dsRotation *lValues = static_cast<Tk3dsRotation *>(pTrack.mValues);
    // The rotations are kept as their 3×3 rows alone.
    double lPrevious[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    for (uint32_t i = 0; lValues && i < pTrack.mHeader.mKeyCount; ++i) {
        const KTime lTime = FrameTime3ds(i);
        // The matrices are pure rotations: the quaternion comes straight from the relative
        // matrix, without a round trip through Euler angles.
        double lRotation[3][3];
        KPqxMatrix::EulerXYZ3(KPqxVector4(pChannels[0].At(lTime), pChannels[1].At(lTime), pChannels[2].At(lTime), 0.0),
                              lRotation);
        double lRelative[3][3];
        RelativeRotation3ds(lRelative, lRotation, lPrevious);
        std::memcpy(lPrevious, lRotation, sizeof lPrevious);
        KPqxQuaternion q;
        q.SetFromRows(lRelative);
        double lAxis[3] = {q[0], q[1], q[2]};
        const double lLength = std::sqrt(lAxis[0] * lAxis[0] + lAxis[1] * lAxis[1] + lAxis[2] * lAxis[2]);
        for (double &a : lAxis)
            a = lLength > 0.0 ? a / lLength : 0.0;
        const double lAngle = -2.0 * std::acos(std::clamp(q[3], -1.0, 1.0));
        Tk3dsRotation lKey{float(lAngle), float(lAxis[0]), float(-lAxis[2]), float(lAxis[1])};
        if (std::fabs(lKey.mAngle) < cKeyframerZero3ds && std::fabs(lKey.mX) < cKeyframerZero3ds &&
            std::fabs(lKey.mY) < cKeyframerZero3ds && std::fabs(lKey.mZ) < cKeyframerZero3ds)
            lKey = {0.0f, -1.0f, 0.0f, 0.0f};
        lValues[i] = lKey;
    }
}

/// The target a spotlight or camera without target node looks at, frame by frame: ten units
/// along the node's rotated −Y from its translation, as position keys.
void SampleAheadKeys3ds(const Channel3ds (&pTranslation)[3], const Channel3ds (&pRotation)[3], Tk3dsTrack &pTrack)
{
    NumberKeys3ds(pTrack);
    Tk3dsPoint *lValues = static_cast<Tk3dsPoint *>(pTrack.mValues);
    for (uint32_t i = 0; lValues && i < pTrack.mHeader.mKeyCount; ++i) {
        const KTime lTime = FrameTime3ds(i);
        KPqxAffineMatrix lRotation;
        lRotation.SetR(KPqxVector4(pRotation[0].At(lTime), pRotation[1].At(lTime), pRotation[2].At(lTime)));
        double lTarget[3];
        for (int c = 0; c < 3; ++c)
            lTarget[c] = pTranslation[c].At(lTime) + cTargetDistance3ds * lRotation.Get(1, c);
        lValues[i] = {float(lTarget[0]), float(-lTarget[2]), float(lTarget[1])};
    }
}

/// The field of view the file's horizontal lens shows for a vertical one of v degrees.
double HorizontalFieldOfView3ds(const KPqxCamera &pCamera, double pVertical)
{
    double lWidth = 0.0, lHeight = 0.0, lSqueeze = 1.0;
    pCamera.FilmWidth.Get(&lWidth, ePqxDouble);
    pCamera.FilmHeight.Get(&lHeight, ePqxDouble);
    pCamera.FilmSqueezeRatio.Get(&lSqueeze, ePqxDouble);
    const double lRatio = lHeight != 0.0 ? lWidth / lHeight * lSqueeze : lSqueeze;
    const double lHalf = pVertical / 2.0 * M_PI / 180.0;
    return 2.0 * std::atan(lRatio * std::tan(lHalf)) * 180.0 / M_PI;
}

bool NameBegins3ds(const char *pName, const char *pPrefix)
{
    return pName && std::strncmp(pName, pPrefix, std::strlen(pPrefix)) == 0;
}

} // namespace

uint32_t KPqxWriter3ds::NodeKeyCount(KPqxNode &pNode) const
{
    if (!mAnimation)
        return 1;
    KTime lStart(0), lStop(0);
    pNode.GetAnimationInterval(lStart, lStop, mAnimStack);
    // A stop before frame 0 still leaves the key at frame 0.
    const int64_t lLast = std::clamp<int64_t>(lStop.GetFrame(kPqx3dsFrameTimeMode), 0,
                                              std::numeric_limits<int32_t>::max() - 1);
    return uint32_t(lLast + 1);
}

std::string KPqxWriter3ds::ParentReference(const KPqxNode &pNode) const
{
    const KPqxNode *lParent = pNode.GetParent();
    if (!lParent || (lParent == mRootNode && !mOptions.mReferenceNode))
        return "";
    const std::string lName = lParent->GetName();
    // The scale root is not written: its children hang from the root's dummy, which the file
    // has with ReferenceNode only. The reference is the dummy's name as written, so that the
    // toolkit finds it when it numbers the nodes.
    if (NameBegins3ds(lName.c_str(), cScaleRootPrefix))
        return mOptions.mReferenceNode && mRootNode
                   ? cDummyParentPrefix3ds + std::string(mRootNode->GetName()).substr(0, cNodeNameLimit3ds)
                   : "";
    const KPqxNodeAttribute *lAttribute = lParent->GetNodeAttribute();
    const int lType = lAttribute ? lAttribute->GetAttributeType() : KPqxNodeAttribute::eUnknown;
    if (lType == KPqxNodeAttribute::eMesh || lType == KPqxNodeAttribute::eNurb || lType == KPqxNodeAttribute::ePatch ||
        lType == KPqxNodeAttribute::eLight || lType == KPqxNodeAttribute::eCamera)
        return lName.substr(0, cParentNameLimit3ds);
    return cDummyParentPrefix3ds + lName.substr(0, cNodeNameLimit3ds);
}

Tk3dsLight *KPqxWriter3ds::WriteOmniLight(KPqxLight &pLight, const KPqxVector4 &pTranslation, const char *pName)
{
    Tk3dsLight *lRecord = nullptr;
    Tk3dsInitLight(&lRecord);
    if (lRecord)
        FillLightRecord(*lRecord, pLight, pTranslation, pName);
    return lRecord;
}

Tk3dsLight *KPqxWriter3ds::WriteSpotLight(KPqxLight &pLight, const KPqxVector4 &pTranslation, const char *pName)
{
    Tk3dsLight *lRecord = nullptr;
    Tk3dsInitSpotlight(&lRecord);
    if (!lRecord)
        return nullptr;
    FillLightRecord(*lRecord, pLight, pTranslation, pName);
    if (lRecord->mSpot)
        lRecord->mSpot->mHotspot = float(pLight.ConeAngle.Get());
    return lRecord;
}

void KPqxWriter3ds::FillLightRecord(Tk3dsLight &ioRecord, KPqxLight &pLight, const KPqxVector4 &pTranslation,
                                    const char *pName)
{
    Tk3dsCopyFixedName(ioRecord.mName, kTk3dsObjectNameSize, std::string(pName).substr(0, cNodeNameLimit3ds).c_str());
    ioRecord.mPosition = {float(pTranslation[0]), float(-pTranslation[2]), float(pTranslation[1])};
    Channel3ds lColor[3];
    VectorChannels3ds(pLight.Color, mAnimLayer, lColor);
    ioRecord.mColor = {float(lColor[0].At(KTime(0))), float(lColor[1].At(KTime(0))), float(lColor[2].At(KTime(0)))};
    ioRecord.mMultiplier = float(pLight.Intensity.Get() / 100.0);
}

Tk3dsCamera *KPqxWriter3ds::WriteCamera(KPqxCamera &pCamera, const KPqxVector4 &pTranslation, const char *pName,
                                         const KPqxNode *pTarget)
{
    Tk3dsCamera *lRecord = nullptr;
    Tk3dsInitCamera(&lRecord);
    if (!lRecord)
        return nullptr;
    Tk3dsCopyFixedName(lRecord->mName, kTk3dsObjectNameSize, std::string(pName).substr(0, cNodeNameLimit3ds).c_str());
    lRecord->mPosition = {float(pTranslation[0]), float(-pTranslation[2]), float(pTranslation[1])};
    if (pTarget) {
        const pqxDouble3 lAt = pTarget->LclTranslation.Get();
        lRecord->mTarget = {float(lAt[0]), float(-lAt[2]), float(lAt[1])};
    }
    // Each camera carries the scene's background as the file's solid background.
    Tk3dsBackground *lBackground = nullptr;
    Tk3dsInitBackground(&lBackground);
    if (lBackground) {
        pqxDouble3 lColor{{0.0, 0.0, 0.0}};
        pCamera.BackgroundColor.Get(&lColor, ePqxDouble3);
        lBackground->mSolidColor = {float(lColor[0]), float(lColor[1]), float(lColor[2])};
        lBackground->mKind = kTk3dsNoBackground;
        Tk3dsPutBackground(mDatabase, lBackground);
        Tk3dsReleaseBackground(&lBackground);
    }
    return lRecord;
}

void KPqxWriter3ds::FillMotionHeader(KPqxNode &pNode, char *outName, char *outParentName, Tk3dsTrack &pPosition) const
{
    Tk3dsCopyFixedName(outName, kTk3dsMotionNameSize, std::string(pNode.GetName()).substr(0, cNodeNameLimit3ds).c_str());
    Tk3dsCopyFixedName(outParentName, kTk3dsMotionParentNameSize, ParentReference(pNode).c_str());
    Channel3ds lChannels[3];
    VectorChannels3ds(pNode.LclTranslation, mAnimLayer, lChannels);
    SamplePositionKeys3ds(lChannels, pPosition);
}

Tk3dsObjectMotion *KPqxWriter3ds::WriteObjectNode(KPqxNode &pNode)
{
    const uint32_t lKeys = NodeKeyCount(pNode);
    Tk3dsObjectMotion *lRecord = nullptr;
    Tk3dsInitObjectMotion(&lRecord, lKeys, lKeys, lKeys, 0, 0);
    if (!lRecord)
        return nullptr;
    KPqxAnimLayer *lLayer = mAnimLayer;
    Channel3ds lChannels[3];
    FillMotionHeader(pNode, lRecord->mName, lRecord->mParentName, lRecord->mPosition);
    VectorChannels3ds(pNode.LclRotation, lLayer, lChannels);
    SampleRotationKeys3ds(lChannels, lRecord->mRotation);
    VectorChannels3ds(pNode.LclScaling, lLayer, lChannels);
    SampleScaleKeys3ds(lChannels, lRecord->mScale);
    return lRecord;
}

Tk3dsOmniMotion *KPqxWriter3ds::WriteOmniNode(KPqxNode &pNode)
{
    KPqxLight *lLight = pNode.GetLight();
    const uint32_t lKeys = NodeKeyCount(pNode);
    Tk3dsOmniMotion *lRecord = nullptr;
    Tk3dsInitOmniMotion(&lRecord, lKeys, lKeys);
    if (!lRecord || !lLight)
        return lRecord;
    KPqxAnimLayer *lLayer = mAnimLayer;
    Channel3ds lChannels[3];
    FillMotionHeader(pNode, lRecord->mName, lRecord->mParentName, lRecord->mPosition);
    VectorChannels3ds(lLight->Color, lLayer, lChannels);
    SampleColorKeys3ds(lChannels, lRecord->mColor);
    return lRecord;
}

void KPqxWriter3ds::SampleTargetKeys(KPqxNode &pNode, Tk3dsTrack &pTrack) const
{
    KPqxAnimLayer *lLayer = mAnimLayer;
    Channel3ds lTranslation[3];
    if (KPqxNode *lTarget = pNode.GetTarget()) {
        VectorChannels3ds(lTarget->LclTranslation, lLayer, lTranslation);
        SamplePositionKeys3ds(lTranslation, pTrack);
        return;
    }
    Channel3ds lRotation[3];
    VectorChannels3ds(pNode.LclTranslation, lLayer, lTranslation);
    VectorChannels3ds(pNode.LclRotation, lLayer, lRotation);
    SampleAheadKeys3ds(lTranslation, lRotation, pTrack);
}

Tk3dsSpotlightMotion *KPqxWriter3ds::WriteSpotNode(KPqxNode &pNode)
{
    KPqxLight *lLight = pNode.GetLight();
    const uint32_t lKeys = NodeKeyCount(pNode);
    Tk3dsSpotlightMotion *lRecord = nullptr;
    Tk3dsInitSpotlightMotion(&lRecord, lKeys, lKeys, lKeys, lKeys, 1, lKeys);
    if (!lRecord || !lLight)
        return lRecord;
    KPqxAnimLayer *lLayer = mAnimLayer;
    Channel3ds lChannels[3];
    FillMotionHeader(pNode, lRecord->mName, lRecord->mParentName, lRecord->mPosition);
    VectorChannels3ds(lLight->Color, lLayer, lChannels);
    SampleColorKeys3ds(lChannels, lRecord->mColor);
    const Channel3ds lCone = NumberChannel3ds(lLight->ConeAngle, lLayer);
    SampleValueKeys3ds(lCone, lRecord->mHotspot);
    SampleValueKeys3ds(lCone, lRecord->mFalloff);
    SampleValueKeys3ds(Channel3ds{}, lRecord->mRoll);
    SampleTargetKeys(pNode, lRecord->mTargetPosition);
    return lRecord;
}

Tk3dsCameraMotion *KPqxWriter3ds::WriteCameraNode(KPqxNode &pNode)
{
    KPqxCamera *lCamera = pNode.GetCamera();
    const uint32_t lKeys = NodeKeyCount(pNode);
    KPqxAnimLayer *lLayer = mAnimLayer;
    // An animated field of view is converted on a copy of its curve, the scene's keeps its values.
    Channel3ds lFieldOfView = lCamera ? NumberChannel3ds(lCamera->FieldOfView, lLayer) : Channel3ds{};
    KFCurve *lConverted = nullptr;
    if (lCamera && lFieldOfView.mCurve) {
        lConverted = KFCurve::Create();
        if (lConverted) {
            lConverted->CopyFrom(*lFieldOfView.mCurve);
            lConverted->BeginKeyModify();
            for (int k = 0; k < lConverted->GetKeyCount(); ++k)
                lConverted->SetKeyValue(k, float(HorizontalFieldOfView3ds(*lCamera, lConverted->GetKeyValue(k))));
            lConverted->EndKeyModify();
        }
        lFieldOfView.mCurve = lConverted;
    }
    if (lCamera && !lFieldOfView.mCurve) {
        switch (lCamera->GetApertureMode()) {
        case KPqxCamera::eVertical:
            lFieldOfView.mStatic = HorizontalFieldOfView3ds(*lCamera, lFieldOfView.mStatic);
            break;
        case KPqxCamera::eFocalLength: {
            double lFocalLength = 0.0;
            lCamera->FocalLength.Get(&lFocalLength, ePqxDouble);
            lFieldOfView.mStatic = lCamera->ComputeFieldOfView(lFocalLength);
            break;
        }
        case KPqxCamera::eHorizAndVert:
            lCamera->FieldOfViewX.Get(&lFieldOfView.mStatic, ePqxDouble);
            break;
        default:
            break;
        }
    }
    const uint32_t lFieldOfViewKeys = lFieldOfView.mCurve ? lKeys : 1;
    Tk3dsCameraMotion *lRecord = nullptr;
    Tk3dsInitCameraMotion(&lRecord, lKeys, lFieldOfViewKeys, lKeys, lKeys);
    if (lRecord && lCamera) {
        FillMotionHeader(pNode, lRecord->mName, lRecord->mParentName, lRecord->mPosition);
        SampleValueKeys3ds(lFieldOfView, lRecord->mFov);
        SampleValueKeys3ds(NumberChannel3ds(lCamera->Roll, lLayer), lRecord->mRoll);
        SampleTargetKeys(pNode, lRecord->mTargetPosition);
    }
    KFCurve::Destroy(lConverted);
    return lRecord;
}

bool KPqxWriter3ds::WriteDummyNode(KPqxNode &pNode)
{
    // A node that only serves as a light's or camera's target goes into that one's target track.
    for (int i = 0; i < pNode.RootProperty.GetDstPropertyCount(); ++i)
        if (pNode.RootProperty.GetDstProperty(i).GetName() == KString("LookAtProperty"))
            return true;
    if ((!pNode.GetParent() && !mOptions.mReferenceNode) || NameBegins3ds(pNode.GetName(), cScaleRootPrefix))
        return true;
    Tk3dsObjectMotion *lRecord = WriteObjectNode(pNode);
    if (lRecord) {
        Tk3dsCopyFixedName(lRecord->mName, kTk3dsMotionNameSize, kTk3dsDummyObjectName);
        Tk3dsCopyFixedName(lRecord->mInstanceName, kTk3dsMotionInstanceNameSize,
                           std::string(pNode.GetName()).substr(0, cNodeNameLimit3ds).c_str());
        lRecord->mBoundMin = {-0.5f, -0.5f, -0.5f};
        lRecord->mBoundMax = {0.5f, 0.5f, 0.5f};
        if (!Tk3dsErrorPending())
            Tk3dsPutObjectMotionTakingTracks(mDatabase, lRecord);
    }
    Tk3dsReleaseObjectMotion(&lRecord);
    return !Tk3dsErrorPending();
}

bool KPqxWriter3ds::WriteLightNode(KPqxNode &pNode, KPqxLight &pLight)
{
    const int lType = pLight.LightType.Get();
    if (lType != 0 && lType != 2)
        return true; // directional lights have no 3DS record
    KPqxVector4 lTranslation, lRotation, lScaling;
    NodeTransform(pNode, lTranslation, lRotation, lScaling);
    Tk3dsLight *lLight = lType == 0 ? WriteOmniLight(pLight, lTranslation, pNode.GetName())
                                    : WriteSpotLight(pLight, lTranslation, pNode.GetName());
    if (lLight && !Tk3dsErrorPending())
        lType == 0 ? Tk3dsPutOmniLight(mDatabase, lLight) : Tk3dsPutSpotlight(mDatabase, lLight);
    Tk3dsReleaseLight(&lLight);
    if (Tk3dsErrorPending())
        return false;
    if (lType == 0) {
        Tk3dsOmniMotion *lMotion = WriteOmniNode(pNode);
        if (lMotion && !Tk3dsErrorPending())
            Tk3dsPutOmniMotion(mDatabase, lMotion);
        Tk3dsReleaseOmniMotion(&lMotion);
    } else {
        Tk3dsSpotlightMotion *lMotion = WriteSpotNode(pNode);
        if (lMotion && !Tk3dsErrorPending())
            Tk3dsPutSpotlightMotion(mDatabase, lMotion);
        Tk3dsReleaseSpotlightMotion(&lMotion);
    }
    return !Tk3dsErrorPending();
}

bool KPqxWriter3ds::WriteCameraNodes(KPqxNode &pNode, KPqxCamera &pCamera)
{
    KPqxVector4 lTranslation, lRotation, lScaling;
    NodeTransform(pNode, lTranslation, lRotation, lScaling);
    Tk3dsCamera *lRecord = WriteCamera(pCamera, lTranslation, pNode.GetName(), pNode.GetTarget());
    if (lRecord && !Tk3dsErrorPending())
        Tk3dsPutCamera(mDatabase, lRecord);
    Tk3dsReleaseCamera(&lRecord);
    if (Tk3dsErrorPending())
        return false;
    Tk3dsCameraMotion *lMotion = WriteCameraNode(pNode);
    if (lMotion && !Tk3dsErrorPending())
        Tk3dsPutCameraMotion(mDatabase, lMotion);
    Tk3dsReleaseCameraMotion(&lMotion);
    return !Tk3dsErrorPending();
}

} // namespace pqxsdk_2012_0
