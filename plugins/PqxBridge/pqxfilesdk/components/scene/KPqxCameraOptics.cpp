/*
 * Keeps the camera's optical properties consistent with each other when one of them is set: clip
 * planes, film back, picture size and pixel ratio. The values live in the properties, so setters
 * write first and then adjust what depends on the new value. Changing a film or picture value by
 * hand turns the matching format index back to custom, while choosing a format writes the preset's
 * values. For that reason a preset's index has to be written after its picture values. The
 * conversions between angle and focal length use the film back and the aperture mode.
 */
#include "scene/KPqxCamera.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

const double s_dMillimetresPerInch = 25.4;
const double s_dRadiansToDegrees = 57.29577951308232;
const double s_dDegreesToRadians = 0.017453292519943295;
// These lower bounds keep sizes and ratios above zero, since film height and picture sizes are
// used as divisors.
const double s_dFilmBackMinimum = 0.0001;
const double s_dRatioMinimum = 0.001;
const double s_dPixelMinimum = 1.0;

/// Film backs in inches, by film format index.
struct KPqxFilmPreset
{
    double mWidth;
    double mHeight;
    double mSqueeze;
};
// Indexed by the EFilmFormat value, so the rows must keep the order of the enumerators.
const KPqxFilmPreset s_aFilmPresets[] = {
    {0.0, 0.0, 0.0},         // custom: sets nothing
    {0.404, 0.295, 1.0},     {0.493, 0.292, 1.0}, {0.864, 0.630, 1.0}, {0.816, 0.612, 1.0},
    {0.980, 0.735, 1.0},     {0.825, 0.446, 1.0}, {0.864, 0.732, 2.0}, {2.066, 0.906, 1.0},
    {1.485, 0.991, 1.0},     {2.080, 1.480, 1.0}, {2.772, 2.072, 1.0},
};

/// Picture formats in pixels with their pixel ratios, by camera format index; a zero width
/// marks an index without a preset.
struct KPqxPicturePreset
{
    double mWidth;
    double mHeight;
    double mPixelRatio;
};
// Indexed by the ECameraFormat value; an entry without a preset must stay so that later formats
// keep their index.
const KPqxPicturePreset s_aPicturePresets[] = {
    {0, 0, 0.0},                       // custom
    {720, 486, 0.8999999999775},       {640, 480, 0.999999999975},     {570, 486, 1.1368421052347366},
    {720, 576, 1.06666666664},         {1920, 1080, 0.99999999995625}, {640, 480, 0.999999999975},
    {320, 200, 0.8333333333124999},    {320, 240, 0.999999999975},
    {0, 0, 0.0},                       // "128 x 128" keeps its entry but has no preset
    {1280, 1024, 1.06666666664},
};

/// The value, or the minimum when the value is not above it.
double AtLeast(double pValue, double pMinimum)
{
    // A NaN fails the comparison and so becomes the minimum.
    return pValue > pMinimum ? pValue : pMinimum;
}

/// The value clamped to the property's limits.
double ClampToLimits(const KPqxProperty &pProperty, double pValue)
{
    const double lMin = pProperty.GetMinLimit();
    const double lMax = pProperty.GetMaxLimit();
    if (lMin > pValue)
        return lMin;
    if (pValue > lMax)
        return lMax;
    return pValue;
}

} // namespace

void KPqxCamera::SetNearPlane(double pDistance)
{
    SetDouble(NearPlane, ClampToLimits(NearPlane, pDistance));
    const double lFar = GetDouble(FarPlane);
    const double lNear = GetDouble(NearPlane);
    // Raises the far plane if the near plane has passed it: with the far plane at 4000, a near
    // plane of 5000 sets both to 5000. ComputeProjectionMatrix returns the identity for equal
    // planes.
    SetDouble(FarPlane, lFar > lNear ? lFar : lNear);
}

double KPqxCamera::GetNearPlane() const
{
    return GetDouble(NearPlane);
}

void KPqxCamera::SetFarPlane(double pDistance)
{
    SetDouble(FarPlane, ClampToLimits(FarPlane, pDistance));
    const double lFar = GetDouble(FarPlane);
    const double lNear = GetDouble(NearPlane);
    // The mirror case: the far plane wins and pulls the near plane down to it.
    SetDouble(NearPlane, lNear < lFar ? lNear : lFar);
}

double KPqxCamera::GetFarPlane() const
{
    return GetDouble(FarPlane);
}

void KPqxCamera::SetApertureMode(EApertureMode pMode)
{
    SetInt(ApertureMode, pMode);
}

KPqxCamera::EApertureMode KPqxCamera::GetApertureMode() const
{
    return static_cast<EApertureMode>(GetInt(ApertureMode));
}

void KPqxCamera::SetApertureFormat(EFilmFormat pFormat)
{
    // The range test also protects the table index. Custom and unknown formats keep the present
    // film sizes.
    if (pFormat >= e16mmTheatrical && pFormat <= eIMax) {
        const KPqxFilmPreset &lPreset = s_aFilmPresets[pFormat];
        SetInt(FilmFormatIndex, pFormat);
        SetDouble(FilmWidth, lPreset.mWidth);
        SetDouble(FilmHeight, lPreset.mHeight);
        SetDouble(FilmSqueezeRatio, lPreset.mSqueeze);
    } else {
        SetInt(FilmFormatIndex, eCustomAperture);
    }
    // Comes last because the ratio is derived from the sizes just written, for example 0.816 /
    // 0.612 = 1.333.
    UpdateFilmAspectRatio();
}

KPqxCamera::EFilmFormat KPqxCamera::GetApertureFormat() const
{
    return static_cast<EFilmFormat>(GetInt(FilmFormatIndex));
}

void KPqxCamera::UpdateFilmAspectRatio()
{
    SetDouble(FilmAspectRatio, GetDouble(FilmWidth) / GetDouble(FilmHeight));
}

void KPqxCamera::SetFilmBackValue(KPqxProperty &pProperty, double pValue)
{
    // Writing the present value again keeps the chosen film format.
    if (pValue == GetDouble(pProperty))
        return;
    SetDouble(pProperty, AtLeast(pValue, s_dFilmBackMinimum));
    // After the value is stored, this marks the format as custom and recomputes the film's aspect
    // ratio from it.
    SetApertureFormat(eCustomAperture);
}

void KPqxCamera::SetApertureWidth(double pInches)
{
    SetFilmBackValue(FilmWidth, pInches);
}

double KPqxCamera::GetApertureWidth() const
{
    return GetDouble(FilmWidth);
}

void KPqxCamera::SetApertureHeight(double pInches)
{
    SetFilmBackValue(FilmHeight, pInches);
}

double KPqxCamera::GetApertureHeight() const
{
    return GetDouble(FilmHeight);
}

void KPqxCamera::SetSqueezeRatio(double pRatio)
{
    SetFilmBackValue(FilmSqueezeRatio, pRatio);
}

double KPqxCamera::GetSqueezeRatio() const
{
    return GetDouble(FilmSqueezeRatio);
}

double KPqxCamera::ApertureMillimetres() const
{
    if (GetInt(ApertureMode) == eVertical)
        return GetDouble(FilmHeight) * s_dMillimetresPerInch;
    // Modes other than vertical measure the width, widened by the squeeze: 0.864 inches with a
    // squeeze of 2 give 43.8912 mm.
    return GetDouble(FilmWidth) * s_dMillimetresPerInch * GetDouble(FilmSqueezeRatio);
}

double KPqxCamera::ComputeFieldOfView(double pFocalLength) const
{
    // Avoids a division by zero; 0 stands for no usable angle.
    if (pFocalLength == 0.0)
        return 0.0;
    // Half the aperture over the focal length is the tangent of the half angle. An aperture of
    // 20.7264 mm at 10.3632 mm gives 2 * atan(1) = 90 degrees.
    return std::atan(ApertureMillimetres() / pFocalLength * 0.5) * 2.0 * s_dRadiansToDegrees;
}

double KPqxCamera::ComputeFocalLength(double pAngleOfView) const
{
    // The tangent of a zero angle would be a zero divisor. Otherwise this is the inverse of
    // ComputeFieldOfView for the same aperture.
    if (pAngleOfView == 0.0)
        return 0.0;
    return ApertureMillimetres() / std::tan(pAngleOfView * s_dDegreesToRadians * 0.5) * 0.5;
}

// The meaning of the two numbers depends on the mode: pixels for a fixed resolution, but a ratio
// for the free side when only one side is fixed.
void KPqxCamera::SetAspect(EAspectRatioMode pMode, double pWidth, double pHeight)
{
    switch (pMode) {
    case eWindowSize:
        SetDouble(AspectWidth, pWidth);
        SetDouble(AspectHeight, pHeight);
        break;
    case eFixedRatio:
        // The width holds the ratio itself and the passed height is ignored.
        SetDouble(AspectWidth, AtLeast(pWidth, s_dRatioMinimum));
        SetDouble(AspectHeight, 1.0);
        break;
    case eFixedResolution:
        SetDouble(AspectWidth, AtLeast(pWidth, s_dPixelMinimum));
        SetDouble(AspectHeight, AtLeast(pHeight, s_dPixelMinimum));
        break;
    case eFixedWidth:
        SetDouble(AspectWidth, AtLeast(pWidth, s_dPixelMinimum));
        SetDouble(AspectHeight, AtLeast(pHeight, s_dRatioMinimum));
        break;
    case eFixedHeight:
        SetDouble(AspectWidth, AtLeast(pWidth, s_dRatioMinimum));
        SetDouble(AspectHeight, AtLeast(pHeight, s_dPixelMinimum));
        break;
    }
    // With the custom format SetFormat just resets the index and returns, so the two methods do
    // not call each other endlessly.
    SetFormat(eCustomFormat);
    SetInt(AspectRatioMode, pMode);
}

KPqxCamera::EAspectRatioMode KPqxCamera::GetAspectRatioMode() const
{
    return static_cast<EAspectRatioMode>(GetInt(AspectRatioMode));
}

void KPqxCamera::SetPixelRatio(double pRatio)
{
    // An unchanged ratio must not turn a preset format into custom.
    if (pRatio == GetDouble(PixelAspectRatio))
        return;
    SetDouble(PixelAspectRatio, ClampToLimits(PixelAspectRatio, pRatio));
    SetFormat(eCustomFormat);
}

double KPqxCamera::GetPixelRatio() const
{
    return GetDouble(PixelAspectRatio);
}

void KPqxCamera::SetFormat(ECameraFormat pFormat)
{
    // Read before SetAspect, which replaces the mode with the fixed resolution; the switch below
    // needs the caller's mode.
    const int lMode = GetInt(AspectRatioMode);
    if (pFormat <= eCustomFormat || pFormat > eFullScreen || s_aPicturePresets[pFormat].mWidth == 0.0) {
        SetInt(CameraFormat, eCustomFormat);
        return;
    }
    const KPqxPicturePreset &lPreset = s_aPicturePresets[pFormat];
    SetAspect(eFixedResolution, lPreset.mWidth, lPreset.mHeight);
    SetPixelRatio(lPreset.mPixelRatio);
    // Written after the two calls above, because both can reset the format to custom.
    SetInt(CameraFormat, pFormat);
    switch (lMode) {
    case eFixedRatio:
        // The pixel size becomes a picture ratio: 720 / 486 * 0.9 is about 1.333. The height is
        // still needed here and is overwritten just after.
        SetDouble(AspectWidth, GetDouble(AspectWidth) / GetDouble(AspectHeight) * GetDouble(PixelAspectRatio));
        SetDouble(AspectHeight, 1.0);
        SetInt(AspectRatioMode, eFixedRatio);
        break;
    case eFixedWidth:
        // The height becomes a fraction of the fixed width: 486 / 720 = 0.675.
        SetDouble(AspectHeight, GetDouble(AspectHeight) / GetDouble(AspectWidth));
        SetInt(AspectRatioMode, eFixedWidth);
        break;
    case eFixedHeight:
        SetDouble(AspectWidth, GetDouble(AspectWidth) / GetDouble(AspectHeight));
        SetInt(AspectRatioMode, eFixedHeight);
        break;
    // Window size and fixed resolution both end as the fixed resolution set by SetAspect.
    default:
        break;
    }
}

KPqxCamera::ECameraFormat KPqxCamera::GetFormat() const
{
    return static_cast<ECameraFormat>(GetInt(CameraFormat));
}

double KPqxCamera::PixelRatioForResolution(unsigned pWidth, unsigned pHeight, double pPictureRatio)
{
    const double w = pWidth == 0 ? 1.0 : static_cast<double>(pWidth);
    const double h = pHeight == 0 ? 1.0 : static_cast<double>(pHeight);
    // A 4:3 picture stored as 720 x 576 gives 1.3333 / 1.25, or about 1.0667. A zero side counts
    // as one pixel, so nothing divides by zero.
    return pPictureRatio / (w / h);
}

} // namespace pqxsdk_2012_0
