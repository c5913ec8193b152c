#include "scene/KPqxCamera.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

namespace {

/// How a row is defined: by the plain rule, as a reference without value, or through the typed
/// member definition.
enum ERowKind { eRowPlain, eRowReference, eRowTyped };

/// One row of the camera's property table. Scalars keep their default in the first value.
struct KPqxCameraRow
{
    KPqxProperty KPqxCamera::*mHandle;
    const char *mName;
    const KPqxDataType *mDataType;
    double mDefault[3];
    uint32_t mFlags;
    bool mHasLimits;
    double mMin;
    double mMax;
    /// Null-terminated entry texts of an enumeration, else null.
    const char *const *mEntries;
    ERowKind mKind;
};

const uint32_t A = KPqxProperty::eAnimatable;
const uint32_t N = 0;

const char *const s_aAspectModes[] = {"Window Size", "Fixed Ratio", "Fixed Resolution", "Fixed Width",
                                      "Fixed Height", nullptr};
const char *const s_aFilmFormats[] = {"Aperture Format",    "16mm Theatrical",    "Super 16mm",
                                      "35mm Academy",       "35mm TV Projection", "35mm Full Aperture",
                                      "35mm 185 Projection", "35mm Anamorphic",   "70mm Projection",
                                      "VistaVision",        "DynaVision",         "IMax",
                                      nullptr};
const char *const s_aRollOrders[] = {"Rotate-Translate", "Translate-Rotate", nullptr};
const char *const s_aApertureModes[] = {"Horizontal And Vertical", "Horizontal", "Vertical", "Focal Length",
                                        nullptr};
const char *const s_aGateFits[] = {"No Fit",   "Vertical Fit", "Horizontal Fit", "Fill Fit",
                                   "Overscan Fit", "Stretch Fit", nullptr};
const char *const s_aCameraFormats[] = {"Custom Format", "D1 NTSC",   "NTSC",      "PAL",       "D1 PAL",
                                        "HD",            "640 x 480", "320 x 200", "320 x 240", "128 x 128",
                                        "Full Screen",   nullptr};
const char *const s_aPlaneModes[] = {"Disabled", "Always", "When Media", nullptr};
const char *const s_aDistanceModes[] = {"Relative To Interest", "Absolute From Camera", nullptr};
const char *const s_aSafeAreaStyles[] = {"Round", "Square", nullptr};
const char *const s_aProjectionTypes[] = {"Perspective", "Orthogonal", nullptr};
// The antialiasing method carries the focus source's texts, as files written by peers list them.
const char *const s_aFocusSources[] = {"Camera Interest", "Specific Distance", nullptr};
const char *const s_aSamplingTypes[] = {"Uniform", "Stochastic", nullptr};

using C = KPqxCamera;

// Name, data type, default, flags, limits, enumeration entries. "FilmAspectRatio" and
// "FocalLength" take their defaults from the film back defined before them; "FieldOfView",
// "FieldOfViewX" and "FieldOfViewY" are written a second time after the table when forced.
const KPqxCameraRow s_aRows[] = {
    {&C::Position, "Position", &DTVector, {0.0, 0.0, -50.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::UpVector, "UpVector", &DTVector, {0.0, 1.0, 0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::InterestPosition, "InterestPosition", &DTVector, {0.0, 0.0, 0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::Roll, "Roll", &DTRoll, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::OpticalCenterX, "OpticalCenterX", &DTOpticalCenterX, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::OpticalCenterY, "OpticalCenterY", &DTOpticalCenterY, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::BackgroundColor, "BackgroundColor", &DTColor, {0.63, 0.63, 0.63}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::TurnTable, "TurnTable", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::DisplayTurnTableIcon, "DisplayTurnTableIcon", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::UseMotionBlur, "UseMotionBlur", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::UseRealTimeMotionBlur, "UseRealTimeMotionBlur", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::MotionBlurIntensity, "Motion Blur Intensity", &DTNumber, {1.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::AspectRatioMode, "AspectRatioMode", &DTEnum, {0}, N, false, 0, 0, s_aAspectModes, eRowPlain},
    {&C::AspectWidth, "AspectWidth", &DTNumber, {320.0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::AspectHeight, "AspectHeight", &DTNumber, {200.0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::PixelAspectRatio, "PixelAspectRatio", &DTNumber, {1.0}, N, true, 0.05, 20.0, nullptr, eRowPlain},
    {&C::FilmOffsetX, "FilmOffsetX", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmOffsetY, "FilmOffsetY", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmWidth, "FilmWidth", &DTNumber, {0.816}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmHeight, "FilmHeight", &DTNumber, {0.612}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmAspectRatio, "FilmAspectRatio", &DTNumber, {0.0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmSqueezeRatio, "FilmSqueezeRatio", &DTNumber, {1.0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmFormatIndex, "FilmFormatIndex", &DTEnum, {0}, N, false, 0, 0, s_aFilmFormats, eRowPlain},
    {&C::PreScale, "PreScale", &DTNumber, {1.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmTranslateX, "FilmTranslateX", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmTranslateY, "FilmTranslateY", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmRollPivotX, "FilmRollPivotX", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmRollPivotY, "FilmRollPivotY", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmRollValue, "FilmRollValue", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FilmRollOrder, "FilmRollOrder", &DTEnum, {0}, N, false, 0, 0, s_aRollOrders, eRowPlain},
    {&C::ApertureMode, "ApertureMode", &DTEnum, {2}, N, false, 0, 0, s_aApertureModes, eRowPlain},
    {&C::GateFit, "GateFit", &DTEnum, {0}, N, false, 0, 0, s_aGateFits, eRowPlain},
    {&C::FieldOfView, "FieldOfView", &DTFieldOfView, {40.0}, A, true, 1.0, 179.0, nullptr, eRowPlain},
    {&C::FieldOfViewX, "FieldOfViewX", &DTFieldOfViewX, {1.0}, A, true, 1.0, 179.0, nullptr, eRowPlain},
    {&C::FieldOfViewY, "FieldOfViewY", &DTFieldOfViewY, {1.0}, A, true, 1.0, 179.0, nullptr, eRowPlain},
    {&C::FocalLength, "FocalLength", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::CameraFormat, "CameraFormat", &DTEnum, {0}, N, false, 0, 0, s_aCameraFormats, eRowPlain},
    {&C::UseFrameColor, "UseFrameColor", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FrameColor, "FrameColor", &DTColor, {0.3, 0.3, 0.3}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowName, "ShowName", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowInfoOnMoving, "ShowInfoOnMoving", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowGrid, "ShowGrid", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowOpticalCenter, "ShowOpticalCenter", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowAzimut, "ShowAzimut", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowTimeCode, "ShowTimeCode", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowAudio, "ShowAudio", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::AudioColor, "AudioColor", &DTVector3D, {0.0, 1.0, 0.0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::NearPlane, "NearPlane", &DTNumber, {10.0}, N, true, 0.001, 600000.0, nullptr, eRowPlain},
    {&C::FarPlane, "FarPlane", &DTNumber, {4000.0}, N, true, 0.001, 600000.0, nullptr, eRowPlain},
    {&C::AutoComputeClipPanes, "AutoComputeClipPanes", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ViewCameraToLookAt, "ViewCameraToLookAt", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ViewFrustumNearFarPlane, "ViewFrustumNearFarPlane", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ViewFrustumBackPlaneMode, "ViewFrustumBackPlaneMode", &DTEnum, {2}, N, false, 0, 0, s_aPlaneModes,
     eRowPlain},
    {&C::BackPlaneDistance, "BackPlaneDistance", &DTNumber, {4000.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::BackPlaneDistanceMode, "BackPlaneDistanceMode", &DTEnum, {1}, N, false, 0, 0, s_aDistanceModes,
     eRowPlain},
    {&C::ViewFrustumFrontPlaneMode, "ViewFrustumFrontPlaneMode", &DTEnum, {2}, N, false, 0, 0, s_aPlaneModes,
     eRowPlain},
    {&C::FrontPlaneDistance, "FrontPlaneDistance", &DTNumber, {10.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlaneDistanceMode, "FrontPlaneDistanceMode", &DTEnum, {1}, N, false, 0, 0, s_aDistanceModes,
     eRowPlain},
    {&C::LockMode, "LockMode", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::LockInterestNavigation, "LockInterestNavigation", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FitImage, "FitImage", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::Crop, "Crop", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::Center, "Center", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::KeepRatio, "KeepRatio", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::BackgroundAlphaTreshold, "BackgroundAlphaTreshold", &DTNumber, {0.5}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowBackplate, "ShowBackplate", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::BackPlaneOffsetX, "BackPlaneOffsetX", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::BackPlaneOffsetY, "BackPlaneOffsetY", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::BackPlaneRotation, "BackPlaneRotation", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::BackPlaneScaleX, "BackPlaneScaleX", &DTNumber, {1.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::BackPlaneScaleY, "BackPlaneScaleY", &DTNumber, {1.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::BackgroundTexture, "Background Texture", &DTObject, {0}, N, false, 0, 0, nullptr, eRowReference},
    {&C::FrontPlateFitImage, "FrontPlateFitImage", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlateCrop, "FrontPlateCrop", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlateCenter, "FrontPlateCenter", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlateKeepRatio, "FrontPlateKeepRatio", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ForegroundOpacity, "Foreground Opacity", &DTNumber, {1.0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::ShowFrontplate, "ShowFrontplate", &DTBool, {1}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlaneOffsetX, "FrontPlaneOffsetX", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlaneOffsetY, "FrontPlaneOffsetY", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlaneRotation, "FrontPlaneRotation", &DTNumber, {0.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlaneScaleX, "FrontPlaneScaleX", &DTNumber, {1.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::FrontPlaneScaleY, "FrontPlaneScaleY", &DTNumber, {1.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::ForegroundTexture, "Foreground Texture", &DTObject, {0}, N, false, 0, 0, nullptr, eRowReference},
    {&C::DisplaySafeArea, "DisplaySafeArea", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::DisplaySafeAreaOnRender, "DisplaySafeAreaOnRender", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::SafeAreaDisplayStyle, "SafeAreaDisplayStyle", &DTEnum, {1}, N, false, 0, 0, s_aSafeAreaStyles, eRowPlain},
    {&C::SafeAreaAspectRatio, "SafeAreaAspectRatio", &DTNumber, {1.33333333333333}, N, false, 0, 0, nullptr,
     eRowPlain},
    {&C::Use2DMagnifierZoom, "Use2DMagnifierZoom", &DTBool, {0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::Magnifier2DZoom, "2D Magnifier Zoom", &DTNumber, {100.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::Magnifier2DX, "2D Magnifier X", &DTNumber, {50.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::Magnifier2DY, "2D Magnifier Y", &DTNumber, {50.0}, A, false, 0, 0, nullptr, eRowPlain},
    {&C::CameraProjectionType, "CameraProjectionType", &DTEnum, {0}, N, false, 0, 0, s_aProjectionTypes, eRowPlain},
    {&C::OrthoZoom, "OrthoZoom", &DTNumber, {1.0}, N, false, 0, 0, nullptr, eRowPlain},
    {&C::UseRealTimeDOFAndAA, "UseRealTimeDOFAndAA", &DTBool, {0}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::UseDepthOfField, "UseDepthOfField", &DTBool, {0}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::FocusSource, "FocusSource", &DTEnum, {0}, N, false, 0, 0, s_aFocusSources, eRowTyped},
    {&C::FocusAngle, "FocusAngle", &DTNumber, {3.5}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::FocusDistance, "FocusDistance", &DTNumber, {200.0}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::UseAntialiasing, "UseAntialiasing", &DTBool, {0}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::AntialiasingIntensity, "AntialiasingIntensity", &DTNumber, {0.77777}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::AntialiasingMethod, "AntialiasingMethod", &DTEnum, {0}, N, false, 0, 0, s_aFocusSources, eRowTyped},
    {&C::UseAccumulationBuffer, "UseAccumulationBuffer", &DTBool, {0}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::FrameSamplingCount, "FrameSamplingCount", &DTInteger, {7}, N, false, 0, 0, nullptr, eRowTyped},
    {&C::FrameSamplingType, "FrameSamplingType", &DTEnum, {1}, N, false, 0, 0, s_aSamplingTypes, eRowTyped},
};
static_assert(std::size(s_aRows) == 105);

/// The field of view the class holds: 25.115 as a single-precision number, widened back.
const double s_dDefaultFieldOfView = static_cast<double>(25.115f);

/// Writes the row's default without the inherited-value check, in the row's value type.
void WriteDefault(KPqxProperty &pProperty, const KPqxCameraRow &pRow, const double pDefault[3])
{
    switch (pRow.mDataType->GetType()) {
    case ePqxBool: {
        const bool lValue = pDefault[0] != 0.0;
        pProperty.Set(&lValue, ePqxBool, false);
        break;
    }
    case ePqxInt:
    case ePqxEnum: {
        const int lValue = static_cast<int>(pDefault[0]);
        pProperty.Set(&lValue, pRow.mDataType->GetType(), false);
        break;
    }
    case ePqxDouble:
        pProperty.Set(&pDefault[0], ePqxDouble, false);
        break;
    case ePqxDouble3: {
        pqxDouble3 lValue;
        for (int i = 0; i < 3; ++i)
            lValue[i] = pDefault[i];
        pProperty.Set(&lValue, ePqxDouble3, false);
        break;
    }
    default:
        break;
    }
}

/// The typed member definition of a row, for the value type of its data type.
void DefineTyped(KPqxProperty &pProperty, KPqxCamera *pCamera, const KPqxCameraRow &pRow, bool pForceSet)
{
    switch (pRow.mDataType->GetType()) {
    case ePqxBool: {
        KPqxTypedProperty<bool, ePqxBool> lProperty;
        lProperty.DefineWithDefault(pCamera, *pRow.mDataType, pRow.mName, pForceSet, pRow.mDefault[0] != 0.0);
        pProperty = lProperty;
        break;
    }
    case ePqxInt: {
        KPqxTypedProperty<int, ePqxInt> lProperty;
        lProperty.DefineWithDefault(pCamera, *pRow.mDataType, pRow.mName, pForceSet,
                                    static_cast<int>(pRow.mDefault[0]));
        pProperty = lProperty;
        break;
    }
    case ePqxEnum: {
        KPqxTypedProperty<int, ePqxEnum> lProperty;
        lProperty.DefineWithDefault(pCamera, *pRow.mDataType, pRow.mName, pForceSet,
                                    static_cast<int>(pRow.mDefault[0]));
        pProperty = lProperty;
        break;
    }
    default: {
        KPqxTypedProperty<double, ePqxDouble> lProperty;
        lProperty.DefineWithDefault(pCamera, *pRow.mDataType, pRow.mName, pForceSet, pRow.mDefault[0]);
        pProperty = lProperty;
        break;
    }
    }
}

} // namespace

KPqxCamera::KPqxCamera(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxCamera::~KPqxCamera() = default;

KStringList KPqxCamera::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Camera");
    return lFlags;
}

bool KPqxCamera::ConstructProperties(bool pForceSet)
{
    for (const KPqxCameraRow &lRow : s_aRows) {
        KPqxProperty &lProperty = this->*lRow.mHandle;
        if (lRow.mKind == eRowReference) {
            lProperty = KPqxProperty::CreateOnObject(this, *lRow.mDataType, lRow.mName, "", true);
            lProperty.ModifyFlag(0, true);
            continue;
        }
        if (lRow.mKind == eRowTyped) {
            DefineTyped(lProperty, this, lRow, pForceSet);
        } else {
            double lDefault[3] = {lRow.mDefault[0], lRow.mDefault[1], lRow.mDefault[2]};
            if (lRow.mHandle == &KPqxCamera::FilmAspectRatio)
                lDefault[0] = GetDouble(FilmWidth) / GetDouble(FilmHeight);
            else if (lRow.mHandle == &KPqxCamera::FocalLength)
                lDefault[0] = ComputeFocalLength(40.0);
            bool lFound = false;
            lProperty = KPqxProperty::CreateOnObject(this, *lRow.mDataType, lRow.mName, "", true, &lFound);
            if (pForceSet || !lFound) {
                lProperty.ModifyFlag(lRow.mFlags, true);
                WriteDefault(lProperty, lRow, lDefault);
            }
        }
        if (lRow.mHasLimits)
            lProperty.SetLimits(lRow.mMin, lRow.mMax);
        for (const char *const *lEntry = lRow.mEntries; lEntry && *lEntry; ++lEntry)
            lProperty.AddEnumValue(*lEntry);
    }
    if (pForceSet) {
        SetDouble(FieldOfView, s_dDefaultFieldOfView);
        SetDouble(FieldOfViewX, 40.0);
        SetDouble(FieldOfViewY, 40.0);
        SetDouble(FocalLength, ComputeFocalLength(25.115));
    }
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    // The node attribute's colour; found and left alone when the attribute already defines it.
    bool lFound = false;
    Color = KPqxProperty::CreateOnObject(this, DTColor, "Color", "", true, &lFound);
    if (pForceSet || !lFound) {
        const pqxDouble3 lGrey = {{0.8, 0.8, 0.8}};
        Color.Set(&lGrey, ePqxDouble3, false);
    }
    return true;
}

void KPqxCamera::Reset()
{
    ConstructProperties(true);
}

KPqxObject &KPqxCamera::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxNodeAttribute::Copy(pOther);
    const auto &lOther = static_cast<const KPqxCamera &>(pOther);
    mBackgroundMediaName = lOther.mBackgroundMediaName;
    mBackgroundFileName = lOther.mBackgroundFileName;
    // A copy keeps its foreground plate as well.
    mForegroundMediaName = lOther.mForegroundMediaName;
    mForegroundFileName = lOther.mForegroundFileName;
    return *this;
}

namespace {

const char *NullWhenEmpty(const KString &pText)
{
    return pText.IsEmpty() ? nullptr : pText.BufferConst();
}

/// A null text stores the empty text.
void AssignText(KString &pMember, const char *pText)
{
    pMember = pText ? pText : "";
}

} // namespace

void KPqxCamera::SetBackgroundMediaName(const char *pName)
{
    AssignText(mBackgroundMediaName, pName);
}
const char *KPqxCamera::GetBackgroundMediaName() const
{
    return NullWhenEmpty(mBackgroundMediaName);
}
void KPqxCamera::SetBackgroundFileName(const char *pName)
{
    AssignText(mBackgroundFileName, pName);
}
const char *KPqxCamera::GetBackgroundFileName() const
{
    return NullWhenEmpty(mBackgroundFileName);
}
void KPqxCamera::SetForegroundMediaName(const char *pName)
{
    AssignText(mForegroundMediaName, pName);
}
const char *KPqxCamera::GetForegroundMediaName() const
{
    return NullWhenEmpty(mForegroundMediaName);
}
void KPqxCamera::SetForegroundFileName(const char *pName)
{
    AssignText(mForegroundFileName, pName);
}
const char *KPqxCamera::GetForegroundFileName() const
{
    return NullWhenEmpty(mForegroundFileName);
}

bool KPqxCamera::SetForegroundTexture(KPqxTexture *pTexture)
{
    return ForegroundTexture.ConnectSrcObject(pTexture, 0);
}

KPqxTexture *KPqxCamera::GetForegroundTexture() const
{
    return ForegroundTexture.GetSrcObject<KPqxTexture>(0);
}

double KPqxCamera::GetDouble(const KPqxProperty &pProperty)
{
    return pProperty.Get<double>(ePqxDouble);
}
void KPqxCamera::SetDouble(KPqxProperty &pProperty, double pValue)
{
    pProperty.Set(&pValue, ePqxDouble);
}
int KPqxCamera::GetInt(const KPqxProperty &pProperty)
{
    return pProperty.Get<int>(ePqxInt);
}
void KPqxCamera::SetInt(KPqxProperty &pProperty, int pValue)
{
    pProperty.Set(&pValue, ePqxInt);
}
bool KPqxCamera::GetBool(const KPqxProperty &pProperty)
{
    return pProperty.Get<bool>(ePqxBool);
}
void KPqxCamera::SetBool(KPqxProperty &pProperty, bool pValue)
{
    pProperty.Set(&pValue, ePqxBool);
}

// The single-property accessors.
#define KPQX_CAMERA_ACCESSORS(Name, Type, Reader, Writer)                                                              \
    void KPqxCamera::Set##Name(Type pValue) { Writer(Name, pValue); }                                                  \
    Type KPqxCamera::Get##Name() const { return static_cast<Type>(Reader(Name)); }

KPQX_CAMERA_ACCESSORS(ShowFrontplate, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(ViewFrustumFrontPlaneMode, KPqxCamera::EPlaneDisplayMode, GetInt, SetInt)
KPQX_CAMERA_ACCESSORS(FrontPlaneDistance, double, GetDouble, SetDouble)
KPQX_CAMERA_ACCESSORS(FrontPlaneDistanceMode, KPqxCamera::EPlaneDistanceMode, GetInt, SetInt)
KPQX_CAMERA_ACCESSORS(ForegroundOpacity, double, GetDouble, SetDouble)
KPQX_CAMERA_ACCESSORS(BackgroundAlphaTreshold, double, GetDouble, SetDouble)
KPQX_CAMERA_ACCESSORS(BackPlaneDistanceMode, KPqxCamera::EPlaneDistanceMode, GetInt, SetInt)
KPQX_CAMERA_ACCESSORS(ViewCameraToLookAt, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(FitImage, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(Crop, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(Center, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(KeepRatio, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(FrontPlateFitImage, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(FrontPlateCrop, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(FrontPlateCenter, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(FrontPlateKeepRatio, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(ViewFrustumNearFarPlane, bool, GetBool, SetBool)
KPQX_CAMERA_ACCESSORS(ViewFrustumBackPlaneMode, KPqxCamera::EPlaneDisplayMode, GetInt, SetInt)

#undef KPQX_CAMERA_ACCESSORS

} // namespace pqxsdk_2012_0
