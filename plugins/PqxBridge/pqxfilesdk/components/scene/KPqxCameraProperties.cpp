/*
 * Creates the camera's properties from a table and gives access to them. ConstructProperties walks
 * the rows in order, binds each property to its member of the class and writes defaults where they
 * are due; limits follow once the handles are bound. Reset runs the same path with forced
 * defaults. The static read and write helpers at the end serve the accessors here as well as the
 * optics and projection code. Plate media and file names are plain strings outside the table, so
 * Copy carries them over itself.
 */
#include "scene/KPqxCamera.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

/// One row of the camera's property table. Scalars keep their default in the first value.
struct KPqxCameraRow
{
    // Pointer to the member of KPqxCamera that receives the created property. ConstructProperties
    // also compares it to recognize the rows whose default is computed.
    KPqxProperty KPqxCamera::*mHandle;
    // The name the property is created under. It can differ from the member's name, as in "2D
    // Magnifier Zoom" for Magnifier2DZoom, so neither can be derived from the other.
    const char *mName;
    // Its value type selects the branch in WriteDefault and DefineTyped. For texture references
    // the address itself is compared with DTObject.
    const KPqxDataType *mDataType;
    // Doubles for all types: a bool is true when the first value is not zero, integers and
    // enumerations are cast from it, and vectors and colours use all three.
    double mDefault[3];
    // Applied just for rows that go through WriteDefault. The typed rows at the end of the table
    // and the texture references ignore it, so flags set there would have no effect.
    uint32_t mFlags;
    /// Null-terminated entry texts of an enumeration, else null.
    const char *const *mEntries;
};

/// The rows with limits.
struct KPqxCameraLimits
{
    // The property must already be bound when the limits are applied, which is why they have their
    // own table and a loop after the rows.
    KPqxProperty KPqxCamera::*mHandle;
    double mMin;
    double mMax;
};

// Marks values that may change over time; switches, modes and sizes in the table mostly go without
// it.
const uint32_t s_uAnimatable = KPqxProperty::eAnimatable;
const uint32_t s_uNoFlags = 0;

// The texts are added in list order, so they must follow the enumerators: the stored number is the
// position, counted from zero. SetAspect and SetFormat branch on these numbers.
const char *const s_aAspectModes[] = {"Window Size", "Fixed Ratio", "Fixed Resolution", "Fixed Width",
                                      "Fixed Height", nullptr};
// Runs parallel to the film presets used by SetApertureFormat. Position 4, "35mm TV Projection",
// belongs to 0.816 x 0.612 inches. Those are also the default film sizes, although the default
// format index is 0.
const char *const s_aFilmFormats[] = {"Aperture Format",    "16mm Theatrical",    "Super 16mm",
                                      "35mm Academy",       "35mm TV Projection", "35mm Full Aperture",
                                      "35mm 185 Projection", "35mm Anamorphic",   "70mm Projection",
                                      "VistaVision",        "DynaVision",         "IMax",
                                      nullptr};
const char *const s_aRollOrders[] = {"Rotate-Translate", "Translate-Rotate", nullptr};
// The default of 2 selects "Vertical", so ApertureMillimetres measures the film height for a new
// camera.
const char *const s_aApertureModes[] = {"Horizontal And Vertical", "Horizontal", "Vertical", "Focal Length",
                                        nullptr};
const char *const s_aGateFits[] = {"No Fit",   "Vertical Fit", "Horizontal Fit", "Fill Fit",
                                   "Overscan Fit", "Stretch Fit", nullptr};
// Runs parallel to the picture presets used by SetFormat. "128 x 128" at position 9 has no preset
// there, so choosing it gives the custom format.
const char *const s_aCameraFormats[] = {"Custom Format", "D1 NTSC",   "NTSC",      "PAL",       "D1 PAL",
                                        "HD",            "640 x 480", "320 x 200", "320 x 240", "128 x 128",
                                        "Full Screen",   nullptr};
// Shared by the back plane and the front plane; both start at 2, "When Media".
const char *const s_aPlaneModes[] = {"Disabled", "Always", "When Media", nullptr};
const char *const s_aDistanceModes[] = {"Relative To Interest", "Absolute From Camera", nullptr};
const char *const s_aSafeAreaStyles[] = {"Round", "Square", nullptr};
// ComputeProjectionMatrix handles these two types and returns the identity for other values.
const char *const s_aProjectionTypes[] = {"Perspective", "Orthogonal", nullptr};
// The antialiasing method carries the focus source's texts, as files written by peers list them.
const char *const s_aFocusSources[] = {"Camera Interest", "Specific Distance", nullptr};
const char *const s_aSamplingTypes[] = {"Uniform", "Stochastic", nullptr};


// Name, data type, default, flags, enumeration entries. "FilmAspectRatio" and
// "FocalLength" take their defaults from the film back defined before them; "FieldOfView",
// "FieldOfViewX" and "FieldOfViewY" are written a second time after the table when forced.
const KPqxCameraRow s_aRows[] = {
    {&KPqxCamera::Position, "Position", &DTVector, {0.0, 0.0, -50.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::UpVector, "UpVector", &DTVector, {0.0, 1.0, 0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::InterestPosition, "InterestPosition", &DTVector, {0.0, 0.0, 0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::Roll, "Roll", &DTRoll, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::OpticalCenterX, "OpticalCenterX", &DTOpticalCenterX, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::OpticalCenterY, "OpticalCenterY", &DTOpticalCenterY, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::BackgroundColor, "BackgroundColor", &DTColor, {0.63, 0.63, 0.63}, s_uAnimatable, nullptr},
    {&KPqxCamera::TurnTable, "TurnTable", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::DisplayTurnTableIcon, "DisplayTurnTableIcon", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::UseMotionBlur, "UseMotionBlur", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::UseRealTimeMotionBlur, "UseRealTimeMotionBlur", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::MotionBlurIntensity, "Motion Blur Intensity", &DTNumber, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::AspectRatioMode, "AspectRatioMode", &DTEnum, {0}, s_uNoFlags, s_aAspectModes},
    {&KPqxCamera::AspectWidth, "AspectWidth", &DTNumber, {320.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::AspectHeight, "AspectHeight", &DTNumber, {200.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::PixelAspectRatio, "PixelAspectRatio", &DTNumber, {1.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FilmOffsetX, "FilmOffsetX", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmOffsetY, "FilmOffsetY", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmWidth, "FilmWidth", &DTNumber, {0.816}, s_uNoFlags, nullptr},
    {&KPqxCamera::FilmHeight, "FilmHeight", &DTNumber, {0.612}, s_uNoFlags, nullptr},
    {&KPqxCamera::FilmAspectRatio, "FilmAspectRatio", &DTNumber, {0.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FilmSqueezeRatio, "FilmSqueezeRatio", &DTNumber, {1.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FilmFormatIndex, "FilmFormatIndex", &DTEnum, {0}, s_uNoFlags, s_aFilmFormats},
    {&KPqxCamera::PreScale, "PreScale", &DTNumber, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmTranslateX, "FilmTranslateX", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmTranslateY, "FilmTranslateY", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmRollPivotX, "FilmRollPivotX", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmRollPivotY, "FilmRollPivotY", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmRollValue, "FilmRollValue", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FilmRollOrder, "FilmRollOrder", &DTEnum, {0}, s_uNoFlags, s_aRollOrders},
    {&KPqxCamera::ApertureMode, "ApertureMode", &DTEnum, {2}, s_uNoFlags, s_aApertureModes},
    {&KPqxCamera::GateFit, "GateFit", &DTEnum, {0}, s_uNoFlags, s_aGateFits},
    {&KPqxCamera::FieldOfView, "FieldOfView", &DTFieldOfView, {40.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FieldOfViewX, "FieldOfViewX", &DTFieldOfViewX, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FieldOfViewY, "FieldOfViewY", &DTFieldOfViewY, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FocalLength, "FocalLength", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::CameraFormat, "CameraFormat", &DTEnum, {0}, s_uNoFlags, s_aCameraFormats},
    {&KPqxCamera::UseFrameColor, "UseFrameColor", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrameColor, "FrameColor", &DTColor, {0.3, 0.3, 0.3}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowName, "ShowName", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowInfoOnMoving, "ShowInfoOnMoving", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowGrid, "ShowGrid", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowOpticalCenter, "ShowOpticalCenter", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowAzimut, "ShowAzimut", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowTimeCode, "ShowTimeCode", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowAudio, "ShowAudio", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::AudioColor, "AudioColor", &DTVector3D, {0.0, 1.0, 0.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::NearPlane, "NearPlane", &DTNumber, {10.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FarPlane, "FarPlane", &DTNumber, {4000.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::AutoComputeClipPanes, "AutoComputeClipPanes", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::ViewCameraToLookAt, "ViewCameraToLookAt", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::ViewFrustumNearFarPlane, "ViewFrustumNearFarPlane", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::ViewFrustumBackPlaneMode, "ViewFrustumBackPlaneMode", &DTEnum, {2}, s_uNoFlags, s_aPlaneModes},
    {&KPqxCamera::BackPlaneDistance, "BackPlaneDistance", &DTNumber, {4000.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::BackPlaneDistanceMode, "BackPlaneDistanceMode", &DTEnum, {1}, s_uNoFlags, s_aDistanceModes},
    {&KPqxCamera::ViewFrustumFrontPlaneMode, "ViewFrustumFrontPlaneMode", &DTEnum, {2}, s_uNoFlags, s_aPlaneModes},
    {&KPqxCamera::FrontPlaneDistance, "FrontPlaneDistance", &DTNumber, {10.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FrontPlaneDistanceMode, "FrontPlaneDistanceMode", &DTEnum, {1}, s_uNoFlags, s_aDistanceModes},
    {&KPqxCamera::LockMode, "LockMode", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::LockInterestNavigation, "LockInterestNavigation", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FitImage, "FitImage", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::Crop, "Crop", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::Center, "Center", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::KeepRatio, "KeepRatio", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::BackgroundAlphaTreshold, "BackgroundAlphaTreshold", &DTNumber, {0.5}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowBackplate, "ShowBackplate", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::BackPlaneOffsetX, "BackPlaneOffsetX", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::BackPlaneOffsetY, "BackPlaneOffsetY", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::BackPlaneRotation, "BackPlaneRotation", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::BackPlaneScaleX, "BackPlaneScaleX", &DTNumber, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::BackPlaneScaleY, "BackPlaneScaleY", &DTNumber, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::BackgroundTexture, "Background Texture", &DTObject, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrontPlateFitImage, "FrontPlateFitImage", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrontPlateCrop, "FrontPlateCrop", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrontPlateCenter, "FrontPlateCenter", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrontPlateKeepRatio, "FrontPlateKeepRatio", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::ForegroundOpacity, "Foreground Opacity", &DTNumber, {1.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::ShowFrontplate, "ShowFrontplate", &DTBool, {1}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrontPlaneOffsetX, "FrontPlaneOffsetX", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FrontPlaneOffsetY, "FrontPlaneOffsetY", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FrontPlaneRotation, "FrontPlaneRotation", &DTNumber, {0.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FrontPlaneScaleX, "FrontPlaneScaleX", &DTNumber, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::FrontPlaneScaleY, "FrontPlaneScaleY", &DTNumber, {1.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::ForegroundTexture, "Foreground Texture", &DTObject, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::DisplaySafeArea, "DisplaySafeArea", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::DisplaySafeAreaOnRender, "DisplaySafeAreaOnRender", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::SafeAreaDisplayStyle, "SafeAreaDisplayStyle", &DTEnum, {1}, s_uNoFlags, s_aSafeAreaStyles},
    {&KPqxCamera::SafeAreaAspectRatio, "SafeAreaAspectRatio", &DTNumber, {1.33333333333333}, s_uNoFlags, nullptr},
    {&KPqxCamera::Use2DMagnifierZoom, "Use2DMagnifierZoom", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::Magnifier2DZoom, "2D Magnifier Zoom", &DTNumber, {100.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::Magnifier2DX, "2D Magnifier X", &DTNumber, {50.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::Magnifier2DY, "2D Magnifier Y", &DTNumber, {50.0}, s_uAnimatable, nullptr},
    {&KPqxCamera::CameraProjectionType, "CameraProjectionType", &DTEnum, {0}, s_uNoFlags, s_aProjectionTypes},
    {&KPqxCamera::OrthoZoom, "OrthoZoom", &DTNumber, {1.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::UseRealTimeDOFAndAA, "UseRealTimeDOFAndAA", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::UseDepthOfField, "UseDepthOfField", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FocusSource, "FocusSource", &DTEnum, {0}, s_uNoFlags, s_aFocusSources},
    {&KPqxCamera::FocusAngle, "FocusAngle", &DTNumber, {3.5}, s_uNoFlags, nullptr},
    {&KPqxCamera::FocusDistance, "FocusDistance", &DTNumber, {200.0}, s_uNoFlags, nullptr},
    {&KPqxCamera::UseAntialiasing, "UseAntialiasing", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::AntialiasingIntensity, "AntialiasingIntensity", &DTNumber, {0.77777}, s_uNoFlags, nullptr},
    {&KPqxCamera::AntialiasingMethod, "AntialiasingMethod", &DTEnum, {0}, s_uNoFlags, s_aFocusSources},
    {&KPqxCamera::UseAccumulationBuffer, "UseAccumulationBuffer", &DTBool, {0}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrameSamplingCount, "FrameSamplingCount", &DTInteger, {7}, s_uNoFlags, nullptr},
    {&KPqxCamera::FrameSamplingType, "FrameSamplingType", &DTEnum, {1}, s_uNoFlags, s_aSamplingTypes},
};
// Guards the table against a lost or doubled row. A change in the number of rows also calls for a
// look at s_nFirstTypedRow, which counts 12 rows back from the end: with 105 rows the typed ones
// start at index 93, "OrthoZoom".
static_assert(std::size(s_aRows) == 105);
// Read back by ClampToLimits in SetNearPlane, SetFarPlane and SetPixelRatio. The lower limit of
// 0.001 keeps the clip planes above zero, as the projection matrix requires.
const KPqxCameraLimits s_aLimits[] = {
    {&KPqxCamera::PixelAspectRatio, 0.05, 20.0},
    {&KPqxCamera::FieldOfView, 1.0, 179.0},
    {&KPqxCamera::FieldOfViewX, 1.0, 179.0},
    {&KPqxCamera::FieldOfViewY, 1.0, 179.0},
    {&KPqxCamera::NearPlane, 0.001, 600000.0},
    {&KPqxCamera::FarPlane, 0.001, 600000.0},
};

/// The last rows are defined through the typed member definition.
const size_t s_nFirstTypedRow = std::size(s_aRows) - 12;

/// The field of view the class holds: 25.115 as a single-precision number, widened back.
const double s_dDefaultFieldOfView = static_cast<double>(25.115f);

/// Writes the row's default without the inherited-value check, in the row's value type.
void WriteDefault(KPqxProperty &pProperty, const KPqxCameraRow &pRow, const double pDefault[3])
{
    // The pointer handed to Set must point to a value of the named type, so each case first builds
    // a local of that type from the doubles.
    switch (pRow.mDataType->GetType()) {
    case ePqxBool: {
        const bool lValue = pDefault[0] != 0.0;
        pProperty.Set(&lValue, ePqxBool, false);
        break;
    }
    case ePqxInt:
    case ePqxEnum: {
        const int lValue = static_cast<int>(pDefault[0]);
        // Integers and enumerations share this case, so the row's own type is passed on instead of
        // a fixed one.
        pProperty.Set(&lValue, pRow.mDataType->GetType(), false);
        break;
    }
    case ePqxDouble:
        pProperty.Set(&pDefault[0], ePqxDouble, false);
        break;
    // Vectors and colours with three components need all three defaults in one value.
    case ePqxDouble3: {
        pqxDouble3 lValue;
        for (int i = 0; i < 3; ++i)
            lValue[i] = pDefault[i];
        pProperty.Set(&lValue, ePqxDouble3, false);
        break;
    }
    // Data types with another value type get no default.
    default:
        break;
    }
}

/// The typed member definition of a row, for the value type of its data type.
void DefineTyped(KPqxProperty &pProperty, KPqxCamera *pCamera, const KPqxCameraRow &pRow, bool pForceSet)
{
    switch (pRow.mDataType->GetType()) {
    case ePqxBool: {
        // The typed property exists just for this call; the camera's member is a plain property
        // handle, which is assigned from it afterwards.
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
    // Whatever is not a bool, integer or enumeration is defined as a single double. A row with a
    // vector type must therefore stay before the typed rows, or it would lose its second and third
    // values.
    default: {
        KPqxTypedProperty<double, ePqxDouble> lProperty;
        lProperty.DefineWithDefault(pCamera, *pRow.mDataType, pRow.mName, pForceSet, pRow.mDefault[0]);
        pProperty = lProperty;
        break;
    }
    }
}

} // namespace

// Creates no properties: ConstructProperties binds the handles, and the getters and setters of
// this class depend on that.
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

// Can run on a camera whose properties exist already. Without pForceSet the rows written through
// WriteDefault keep their present values and flags, and with it they return to the defaults.
bool KPqxCamera::ConstructProperties(bool pForceSet)
{
    // The order of the rows matters. FilmAspectRatio reads FilmWidth and FilmHeight, and
    // FocalLength also reads FilmSqueezeRatio and ApertureMode, so these must be bound and filled
    // in earlier rounds.
    for (size_t i = 0; i < std::size(s_aRows); ++i) {
        const KPqxCameraRow &lRow = s_aRows[i];
        // A reference to the camera's own member, so the assignments below bind the handle that
        // the rest of the class uses.
        KPqxProperty &lProperty = this->*lRow.mHandle;
        if (lRow.mDataType == &DTObject) {
            // References hold no value: the plates' textures are their sources.
            lProperty = KPqxProperty::CreateOnObject(this, *lRow.mDataType, lRow.mName, "", true);
            lProperty.ModifyFlag(0, true);
            // References skip the default and the enumeration entries, which have no meaning for a
            // connection.
            continue;
        }
        if (i >= s_nFirstTypedRow) {
            DefineTyped(lProperty, this, lRow, pForceSet);
        } else {
            double lDefault[3] = {lRow.mDefault[0], lRow.mDefault[1], lRow.mDefault[2]};
            // These two defaults are 0 in the table and are computed here. The standard film gives
            // a ratio of 0.816 / 0.612 = 1.333. With a vertical aperture of 15.5448 mm, 40 degrees
            // give a focal length of about 21.35 mm.
            if (lRow.mHandle == &KPqxCamera::FilmAspectRatio)
                lDefault[0] = GetDouble(FilmWidth) / GetDouble(FilmHeight);
            else if (lRow.mHandle == &KPqxCamera::FocalLength)
                lDefault[0] = ComputeFocalLength(40.0);
            // Reports whether the property was there before this call. An existing one keeps its
            // value unless the defaults are forced.
            bool lFound = false;
            lProperty = KPqxProperty::CreateOnObject(this, *lRow.mDataType, lRow.mName, "", true, &lFound);
            if (pForceSet || !lFound) {
                lProperty.ModifyFlag(lRow.mFlags, true);
                WriteDefault(lProperty, lRow, lDefault);
            }
        }
        // Rows without entries have a null list, which the first test catches; the second stops at
        // the terminating null. Typed rows pass through here as well.
        for (const char *const *lEntry = lRow.mEntries; lEntry && *lEntry; ++lEntry)
            lProperty.AddEnumValue(*lEntry);
    }
    // Runs on each construction, forced or not, and after the loop above because SetLimits needs
    // the bound properties.
    for (const KPqxCameraLimits &lLimits : s_aLimits)
        (this->*lLimits.mHandle).SetLimits(lLimits.mMin, lLimits.mMax);
    // Forced construction ends with other optics than the table: a field of view of 25.115
    // degrees, 40 degrees for each of the separate X and Y angles, and a focal length to match.
    if (pForceSet) {
        SetDouble(FieldOfView, s_dDefaultFieldOfView);
        SetDouble(FieldOfViewX, 40.0);
        SetDouble(FieldOfViewY, 40.0);
        // Needs the film sizes and the aperture mode that the table loop has just reset. For the
        // height of 15.5448 mm the result is about 34.89 mm.
        SetDouble(FocalLength, ComputeFocalLength(25.115));
    }
    // The node attribute's "Color" follows the camera's own properties.
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    return true;
}

// Rewrites the defaults through the construction path, so the two cannot drift apart. The plate
// media and file names are not properties and are not touched by the table.
void KPqxCamera::Reset()
{
    ConstructProperties(true);
}

// Stores the position twice, in the camera's property and in its node's translation, with w
// dropped. KPqxCameraManipulator reads the node, so the second write is what makes the move
// visible to it.
void KPqxCamera::SetPosition(const KPqxVector4 &pPosition)
{
    const pqxDouble3 lPosition{{pPosition[0], pPosition[1], pPosition[2]}};
    Position.Set(&lPosition, ePqxDouble3);
    // A camera that is not attached to a node just keeps the property. If there are several nodes,
    // the first one is moved.
    if (KPqxNode *lNode = GetNode(0))
        lNode->LclTranslation.Set(lPosition);
}

KPqxObject &KPqxCamera::Copy(const KPqxObject &pOther)
{
    // Also makes the cast below valid: an object that cannot be copied from leaves this camera
    // unchanged.
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxNodeAttribute::Copy(pOther);
    const auto &lOther = static_cast<const KPqxCamera &>(pOther);
    // The names are members outside the property table, so each needs its own line here. A new
    // string member has to be added as well, or copies will lack it.
    mBackgroundMediaName = lOther.mBackgroundMediaName;
    mBackgroundFileName = lOther.mBackgroundFileName;
    // A copy keeps its foreground plate as well.
    mForegroundMediaName = lOther.mForegroundMediaName;
    mForegroundFileName = lOther.mForegroundFileName;
    return *this;
}

namespace {

// The pointer refers to the member's own text, so it should not be kept beyond the next change of
// that name or the life of the camera.
const char *NullWhenEmpty(const KString &pText)
{
    return pText.IsEmpty() ? nullptr : pText.BufferConst();
}

/// A null text stores the empty text.
void AssignText(KString &pMember, const char *pText)
{
    // The replacement matters because a null pointer is no valid text to assign. Together with
    // NullWhenEmpty it makes null and the empty text equivalent: after setting either one, the
    // getter returns null.
    pMember = pText ? pText : "";
}

} // namespace

// Passing null clears the name; the other three name setters below behave in the same way.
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

// The texture is held as a source connection of the property and not as a value, which is why the
// table writes no default for it. The result tells whether the connection was made.
bool KPqxCamera::SetForegroundTexture(KPqxTexture *pTexture)
{
    return ForegroundTexture.ConnectSrcObject(pTexture, 0);
}

// Looks among the property's sources for objects of the texture class and takes the first.
KPqxTexture *KPqxCamera::GetForegroundTexture() const
{
    return ForegroundTexture.GetSrcObject<KPqxTexture>(0);
}

// The property must hold a double; vectors such as Position are read with their own type instead.
double KPqxCamera::GetDouble(const KPqxProperty &pProperty)
{
    return pProperty.Get<double>(ePqxDouble);
}
void KPqxCamera::SetDouble(KPqxProperty &pProperty, double pValue)
{
    pProperty.Set(&pValue, ePqxDouble);
}
// Serves integers and enumerations alike, both read as ePqxInt. Callers cast the result to their
// enumeration, and a number outside its range is passed on unchecked.
int KPqxCamera::GetInt(const KPqxProperty &pProperty)
{
    return pProperty.Get<int>(ePqxInt);
}
// Counterpart of GetInt: enumerators convert to int on the way in, so modes and formats can be
// passed directly.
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

// Each use defines one setter and one getter, and the reader and writer must fit the property's
// value type. These accessors pass values straight through: they apply no limits and update no
// related property. A value that needs clamping or has dependants, such as the near plane, needs a
// handwritten setter like those of the optics code.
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
