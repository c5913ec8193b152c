/*
 * Works out where a left and a right eye camera sit, and their film offsets, from the settings of
 * one rig camera. A row table and a matching handle list define the stereo properties. Left and
 * right results come from shared helpers, with the side given as -1.0 or 1.0 to mirror shift and
 * turn. Nothing is cached, so each call reads the properties afresh. Both eyes must be set before
 * ConnectProperties can link them, whereas the local matrices need no eye.
 */
#include "scene/KPqxCameraStereo.h"

#include "scene/KPqxNode.h"
#include "scene/KPqxPropertyRows.h"

#include <array>
#include <cmath>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const uint32_t s_uStereoAnimatable = KPqxProperty::eAnimatable;

// The position is the enum value, from 0 for eNone to 3 for eParallel, so the order must stay that
// of EStereoType. The null ends the list.
const char *const s_aStereoModes[] = {"None", "Converged", "Off-axis", "Parallel", nullptr};

const KPqxPropertyRow s_aStereoRows[] = {
    {"Stereo", &DTEnum, {0}, 0, s_aStereoModes},
    {"InteraxialSeparation", &DTNumber, {0.0}, s_uStereoAnimatable, nullptr},
    {"ZeroParallax", &DTNumber, {0.0}, s_uStereoAnimatable, nullptr},
    {"ToeInAdjust", &DTNumber, {0.0}, s_uStereoAnimatable, nullptr},
    {"FilmOffsetRightCam", &DTNumber, {0.0}, s_uStereoAnimatable, nullptr},
    {"FilmOffsetLeftCam", &DTNumber, {0.0}, s_uStereoAnimatable, nullptr},
    {"RightCamera", &DTObject, {0}, 0, nullptr},
    {"LeftCamera", &DTObject, {0}, 0, nullptr},
    {"PrecompFileName", &DTKString, {0}, 0, nullptr},
    {"RelativePrecompFileName", &DTKString, {0}, 0, nullptr},
};
constexpr int s_nStereoRows = static_cast<int>(std::size(s_aStereoRows));

// Handles and rows pair up by position, so a row added or moved in s_aStereoRows needs the same
// change here. A missing handle would still compile, as std::array fills the rest with null
// pointers.
std::array<KPqxProperty *, s_nStereoRows> StereoHandles(KPqxCameraStereo &pRig)
{
    return {&pRig.Stereo,      &pRig.InteraxialSeparation, &pRig.ZeroParallax,    &pRig.ToeInAdjust,
            &pRig.FilmOffsetRightCam, &pRig.FilmOffsetLeftCam, &pRig.RightCamera, &pRig.LeftCamera,
            &pRig.PrecompFileName, &pRig.RelativePrecompFileName};
}

/// The film width in millimetres per inch of film offset.
const double s_dFilmUnit = 50.8;
const double s_dDegreesPerRadian = 57.29577951308232;

/// The camera properties an eye takes from the rig, in the order they are connected.
KPqxProperty KPqxCamera::*const s_aFollowed[] = {&KPqxCamera::FocalLength, &KPqxCamera::FarPlane,
                                                 &KPqxCamera::NearPlane,   &KPqxCamera::FilmWidth,
                                                 &KPqxCamera::FilmHeight,  &KPqxCamera::FilmSqueezeRatio};

double RigValue(const KPqxProperty &pProperty)
{
    return pProperty.Get<double>(ePqxDouble);
}

} // namespace

KPqxCameraStereo::KPqxCameraStereo(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxCameraStereo::~KPqxCameraStereo() = default;

KStringList KPqxCameraStereo::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("CameraStereo");
    return lFlags;
}

bool KPqxCameraStereo::ConstructProperties(bool pForceSet)
{
    KPqxDefinePropertyRows(this, StereoHandles(*this).data(), s_aStereoRows, s_nStereoRows, pForceSet);
    return KPqxCamera::ConstructProperties(pForceSet);
}

bool KPqxCameraStereo::SetRightCamera(KPqxCamera *pCamera)
{
    return pCamera && RightCamera.ConnectSrcObject(pCamera, 0);
}

bool KPqxCameraStereo::SetLeftCamera(KPqxCamera *pCamera)
{
    return pCamera && LeftCamera.ConnectSrcObject(pCamera, 0);
}

KPqxCamera *KPqxCameraStereo::GetRightCamera() const
{
    return RightCamera.GetSrcObject<KPqxCamera>(0);
}

KPqxCamera *KPqxCameraStereo::GetLeftCamera() const
{
    return LeftCamera.GetSrcObject<KPqxCamera>(0);
}

bool KPqxCameraStereo::ConnectProperties()
{
    KPqxCamera *lLeft = GetLeftCamera();
    KPqxCamera *lRight = GetRightCamera();
    if (!lLeft || !lRight)
        return false;
    // One member pointer serves both ends because the rig is itself a KPqxCamera: it picks the
    // eye's property to be driven and the rig's as its source.
    for (KPqxCamera *lEye : {lLeft, lRight})
        for (KPqxProperty KPqxCamera::*lProperty : s_aFollowed)
            (lEye->*lProperty).ConnectSrcProperty(this->*lProperty);
    return true;
}

double KPqxCameraStereo::ComputeFilmOffset(const KPqxCamera *pEye, const KPqxProperty &pOffset, double pSide) const
{
    if (!pEye)
        return 0.0;
    switch (Stereo.Get()) {
    case eNone:
    case eParallel:
        return 0.0;
    case eConverged:
        return RigValue(pOffset);
    case eOffAxis: {
        // A zero parallax would give an infinite offset: the eye then keeps its own setting.
        const double lZeroParallax = RigValue(ZeroParallax);
        // With focal length 50.8, separation 6 and zero parallax 100 the shift is 0.06. If both
        // offset settings are 0, the left eye gets 0.06 and the right eye -0.06.
        const double lShift = lZeroParallax == 0.0 ? 0.0
                                                   : RigValue(FocalLength) * RigValue(InteraxialSeparation) /
                                                         (lZeroParallax * s_dFilmUnit);
        return RigValue(pOffset) - pSide * lShift;
    }
    default:
        // Stereo holds a plain int, so a number outside the enum can arrive here. Only this case
        // reads a value from the eye instead of the rig.
        return RigValue(pEye->FilmOffsetX);
    }
}

double KPqxCameraStereo::ComputeLeftFilmOffset() const
{
    return ComputeFilmOffset(GetLeftCamera(), FilmOffsetLeftCam, -1.0);
}

double KPqxCameraStereo::ComputeRightFilmOffset() const
{
    return ComputeFilmOffset(GetRightCamera(), FilmOffsetRightCam, 1.0);
}

// None leaves the eye on the rig without a turn; Parallel gets the sideways shift but ignores the
// toe-in.
KPqxAffineMatrix KPqxCameraStereo::ComputeLocalMatrix(double pSide) const
{
    KPqxVector4 lTranslation(0.0, 0.0, 0.0, 0.0);
    KPqxVector4 lRotation(0.0, 0.0, 0.0, 0.0);
    const KPqxVector4 lScaling(1.0, 1.0, 1.0, 0.0);
    const int lMode = Stereo.Get();
    const double lSeparation = RigValue(InteraxialSeparation);
    const double lToeIn = RigValue(ToeInAdjust);
    if (lMode != eNone)
        lTranslation[0] = lSeparation * 0.5 * pSide;
    if (lMode == eOffAxis) {
        lRotation[1] = lToeIn * pSide;
    } else if (lMode == eConverged) {
        // No separation converges at no angle (rather than the atan of 0 / 0 at zero parallax).
        const double lAngle = lSeparation == 0.0
                                  ? 0.0
                                  : std::atan(lSeparation / (RigValue(ZeroParallax) * 2.0)) * s_dDegreesPerRadian;
        // Separation 6 and zero parallax 3 give atan(6 / 6), or 45 degrees; a toe-in of 2 then
        // turns the left eye by -47 and the right by 47.
        lRotation[1] = (lAngle + lToeIn) * pSide;
    }
    return KPqxAffineMatrix(lTranslation, lRotation, lScaling);
}

KPqxAffineMatrix KPqxCameraStereo::GetLeftCameraLocalMatrix() const
{
    return ComputeLocalMatrix(-1.0);
}

KPqxAffineMatrix KPqxCameraStereo::GetRightCameraLocalMatrix() const
{
    return ComputeLocalMatrix(1.0);
}

KPqxAffineMatrix KPqxCameraStereo::ComputeGlobalMatrix(const KPqxAffineMatrix &pLocal) const
{
    // Without a node the identity is returned and pLocal is dropped, so the eye's shift and turn
    // are missing from the result.
    KPqxNode *lNode = GetNode(0);
    if (!lNode)
        return KPqxAffineMatrix();
    return lNode->EvaluateGlobalTransform(KTime(0), KPqxNode::eSourcePivot) * pLocal;
}

KPqxAffineMatrix KPqxCameraStereo::GetLeftCameraGlobalMatrix() const
{
    return ComputeGlobalMatrix(GetLeftCameraLocalMatrix());
}

KPqxAffineMatrix KPqxCameraStereo::GetRightCameraGlobalMatrix() const
{
    return ComputeGlobalMatrix(GetRightCameraLocalMatrix());
}

} // namespace pqxsdk_2012_0
