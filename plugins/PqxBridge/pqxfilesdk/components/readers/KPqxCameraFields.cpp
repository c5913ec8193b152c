/*
 * Moves the fields of a camera record into the properties of a camera, looking each field up by
 * name. Both entry points share the steps for view vectors, info flags, audio colour and zoom; the
 * version-5 one puts further steps around them when the file has the layout before version 6.
 * Those steps choose field names and number types by the record's own version. Two text tables
 * turn legacy format names into item numbers. The file is left at the block it was at, so a field
 * that is opened must also be closed.
 */
#include "readers/KPqxCameraFields.h"

#include "core/objects/KPqxObject.h"
#include "core/string/KString.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFieldBlocks.h"
#include "scene/KPqxCamera.h"
#include "system/KPqxNameTable.h"

#include <cstring>

namespace pqxsdk_2012_0::KPqxCameraFields {
namespace {

using KPqxFieldBlocks::ReadValues;

/// The legacy "FormatName" texts, in the order of their "CameraFormat" items from 1. The
/// items 6 to 9 read "640 x 480" and so on in the property; the field writes them without
/// blanks.
constexpr const char *cFormatNames[] = {"D1 NTSC", "NTSC",    "PAL",     "D1 PAL",  "HD",
                                        "640x480", "320x200", "320x240", "128x128", "Full Screen"};

/// The legacy "ApertureFormat" texts, in the order of their "FilmFormatIndex" items from 1.
constexpr const char *cApertureFormatNames[] = {
    "16mm Theatrical",      "Super 16mm",      "35mm Academy",    "35mm TV Projection",
    "35mm Full Aperture",   "35mm 1.85 Projection", "35mm Anamorphic", "70mm Projection",
    "VistaVision",          "Dynavision",      "Imax"};

/// The item of the text in the table counted from 1; 0 when it is not there.
template <size_t Count>
int ItemOf(const char *const (&pNames)[Count], const char *pName)
{
    // Compares the whole text, case and blanks included. Index i becomes item i + 1, which leaves
    // 0 free to mean "not found": "PAL" at index 2 is item 3.
    for (size_t i = 0; i < Count; ++i)
        if (std::strcmp(pNames[i], pName) == 0)
            return int(i) + 1;
    return 0;
}

// The property takes its value through an untyped pointer, so the type code has to match the
// variable pointed to. This helper and the three below keep each such pair in one place.
void SetDouble(KPqxProperty &pProperty, double pValue)
{
    pProperty.Set(&pValue, ePqxDouble);
}

void SetInt(KPqxProperty &pProperty, int pValue)
{
    pProperty.Set(&pValue, ePqxInt);
}

void SetBool(KPqxProperty &pProperty, bool pValue)
{
    pProperty.Set(&pValue, ePqxBool);
}

void SetVector(KPqxProperty &pProperty, const pqxDouble3 &pValue)
{
    pProperty.Set(&pValue, ePqxDouble3);
}

/// The field's three values into the vector property, when the field is present.
void ReadVector(KPqxFile &pFile, const char *pName, KPqxProperty &pProperty)
{
    pqxDouble3 lValue;
    // Without the field the property is not touched, so the camera keeps the value it had before
    // the read.
    if (ReadValues(pFile, pName, &lValue[0], 3))
        SetVector(pProperty, lValue);
}

/// The field's three values into the vector property, or the default when it is absent.
void ReadVectorOr(KPqxFile &pFile, const char *pName, KPqxProperty &pProperty, const pqxDouble3 &pDefault)
{
    // The default is put in first and the result of the read is ignored, so the property is set in
    // either case. This is the difference from ReadVector, which can leave an old value standing.
    pqxDouble3 lValue = pDefault;
    ReadValues(pFile, pName, &lValue[0], 3);
    SetVector(pProperty, lValue);
}

/// The field's first value into the number property, when the field is present.
void ReadNumber(KPqxFile &pFile, const char *pName, KPqxProperty &pProperty)
{
    double lValue = 0.0;
    if (ReadValues(pFile, pName, &lValue, 1))
        SetDouble(pProperty, lValue);
}

void ReadViewVectors(KPqxFile &pFile, KPqxCamera &pCamera)
{
    ReadVector(pFile, "Position", pCamera.Position);
    ReadVector(pFile, "Up", pCamera.UpVector);
    ReadVector(pFile, "LookAt", pCamera.InterestPosition);
}

void ReadInfoFlags(KPqxFile &pFile, KPqxCamera &pCamera)
{
    SetBool(pCamera.ShowInfoOnMoving, pFile.FieldReadBoolField("ShowInfoOnMoving", true));
    SetBool(pCamera.ShowAudio, pFile.FieldReadBoolField("ShowAudio", false));
}

void ReadAudioColorAndOrthoZoom(KPqxFile &pFile, KPqxCamera &pCamera)
{
    ReadVectorOr(pFile, "AudioColor", pCamera.AudioColor, pqxDouble3{{0.0, 1.0, 0.0}});
    // Preloaded for the same reason as in ReadVectorOr: an absent field still sets the zoom, to 1.
    double lZoom = 1.0;
    ReadValues(pFile, "CameraOrthoZoom", &lZoom, 1);
    SetDouble(pCamera.OrthoZoom, lZoom);
}

/// Projection, aspect, picture format and lock of a legacy record of version v.
void ReadLegacyPicture(KPqxFile &pFile, KPqxCamera &pCamera, int pVersion)
{
    SetDouble(pCamera.Roll, pFile.FieldReadDoubleField("Roll", 0.0));
    SetInt(pCamera.CameraProjectionType, pFile.FieldReadIntField("Type", 0));
    double lHeight = 0.0;
    double lWidth = 0.0;
    // The aspect sizes are read as integers up to version 116 and as doubles from 117 on. Both end
    // up as doubles, so the call below need not know which layout was read.
    if (pVersion < 117) {
        lHeight = pFile.FieldReadIntField("AspectH", 0);
        lWidth = pFile.FieldReadIntField("AspectW", 0);
    } else {
        lHeight = pFile.FieldReadDoubleField("AspectH", 0.0);
        lWidth = pFile.FieldReadDoubleField("AspectW", 0.0);
    }
    const int lMode = pFile.FieldReadIntField("AspectType", 0);
    // Takes the width first, although the height is read first above.
    pCamera.SetAspect(KPqxCamera::EAspectRatioMode(lMode), lWidth, lHeight);
    pCamera.SetPixelRatio(pFile.FieldReadDoubleField("PixelRatio", 1.0));
    const KString lFormat = pFile.FieldReadStringField("FormatName", "");
    // A text that is not in the table gives item 0.
    pCamera.SetFormat(KPqxCamera::ECameraFormat(FormatFromName(lFormat.BufferConst())));
    SetBool(pCamera.LockMode, pFile.FieldReadBoolField("CameraLock", false));
}

/// Film back, clipping planes and lens of a legacy record of version v.
void ReadLegacyLens(KPqxFile &pFile, KPqxCamera &pCamera, int pVersion)
{
    pCamera.SetApertureMode(KPqxCamera::EApertureMode(pFile.FieldReadIntField("ApertureMode", 0)));
    double lAperture[2] = {0.0, 0.0};
    // Width and height come as a pair from one field; without it neither is set.
    if (ReadValues(pFile, "CameraAperture", lAperture, 2)) {
        pCamera.SetApertureWidth(lAperture[0]);
        pCamera.SetApertureHeight(lAperture[1]);
    }
    pCamera.SetSqueezeRatio(pFile.FieldReadDoubleField("SqueezeRatio", 0.0));
    // The prefix has to go before the lookup, because the table is compared with the whole text.
    const KString lFormat = KPqxObject::StripPrefix(pFile.FieldReadStringField("ApertureFormat", ""));
    pCamera.SetApertureFormat(KPqxCamera::EFilmFormat(ApertureFormatFromName(lFormat.BufferConst())));
    pCamera.SetNearPlane(pFile.FieldReadDoubleField("NearPlane", 10.0));
    pCamera.SetFarPlane(pFile.FieldReadDoubleField("FarPlane", 4000.0));
    // Only one of the two lens values is set. Version 210 and later give a focal length; version
    // 209 and earlier give the field of view, under the field name "Aperture".
    if (pVersion >= 210)
        SetDouble(pCamera.FocalLength, pFile.FieldReadDoubleField("FocalLength", 35.0));
    else
        SetDouble(pCamera.FieldOfView, pFile.FieldReadDoubleField("Aperture", 0.0));
    // These fields have no default here: a record without them leaves the properties as they are.
    ReadNumber(pFile, "FieldOfViewXProperty", pCamera.FieldOfViewX);
    ReadNumber(pFile, "FieldOfViewYProperty", pCamera.FieldOfViewY);
    ReadNumber(pFile, "OpticalCenterXProperty", pCamera.OpticalCenterX);
    ReadNumber(pFile, "OpticalCenterYProperty", pCamera.OpticalCenterY);
    ReadNumber(pFile, "TurnTable", pCamera.TurnTable);
}

/// The first value of the field as a text into the background file name, when present.
void ReadBackgroundFileName(KPqxFile &pFile, const char *pName, KPqxCamera &pCamera)
{
    // A field that could not be opened must not be closed, so this returns before FieldReadEnd.
    if (!pFile.FieldReadBegin(pName))
        return;
    pCamera.SetBackgroundFileName(pFile.FieldReadString());
    pFile.FieldReadEnd();
}

/// The back plate of a legacy record: file names before version 200, a media name from then on.
void ReadLegacyBackPlate(KPqxFile &pFile, KPqxCamera &pCamera, int pVersion, KPqxNameTable &pBackgroundNames)
{
    // Media names go to the camera alone; the early return keeps them out of the background name
    // table.
    if (pVersion >= 200) {
        pCamera.SetBackgroundMediaName(pFile.FieldReadStringField("Media", "").BufferConst());
        return;
    }
    ReadBackgroundFileName(pFile, "BackgroundTexture", pCamera);
    // Writes the same file name as the line before. When a record has both fields, the video clip
    // therefore replaces the texture.
    ReadBackgroundFileName(pFile, "VideoClipTexture", pCamera);
    // Read back from the camera after both fields, so that the table receives the name that won,
    // and only once. An empty name is not added.
    const char *lName = pCamera.GetBackgroundFileName();
    if (lName && *lName)
        pBackgroundNames.Add(lName, &pCamera);
}

/// Frustum planes, plate display and the viewer's switches of a legacy record.
void ReadLegacyDisplay(KPqxFile &pFile, KPqxCamera &pCamera)
{
    SetInt(pCamera.ViewFrustumBackPlaneMode, pFile.FieldReadIntField("ViewFrustumPlane", 2));
    SetBool(pCamera.ShowFrontplate, pFile.FieldReadBoolField("ForegroundTransparent", true));
    SetDouble(pCamera.BackgroundAlphaTreshold, pFile.FieldReadDoubleField("BackgroundTreshold", 0.5));
    // One number packs four switches, one per bit. The default 6 is 2 + 4: centred with the ratio
    // kept, neither fitted nor cropped. A value of 9 is 1 + 8: fitted and cropped.
    const int lDisplay = pFile.FieldReadIntField("DisplayMode", 6);
    SetBool(pCamera.FitImage, (lDisplay & 1) != 0);
    SetBool(pCamera.Center, (lDisplay & 2) != 0);
    SetBool(pCamera.KeepRatio, (lDisplay & 4) != 0);
    SetBool(pCamera.Crop, (lDisplay & 8) != 0);
    SetDouble(pCamera.BackPlaneDistance, pFile.FieldReadDoubleField("ViewFrustumPlaneDistance", 100.0));
    SetInt(pCamera.BackPlaneDistanceMode, pFile.FieldReadIntField("ViewFrustumPlaneDistanceMode", 0));
    SetBool(pCamera.ViewCameraToLookAt, pFile.FieldReadBoolField("ViewLookAt", true));
    SetBool(pCamera.ViewFrustumNearFarPlane, pFile.FieldReadBoolField("ViewFrustum", false));
    SetBool(pCamera.ShowGrid, pFile.FieldReadBoolField("ShowGrid", true));
    SetBool(pCamera.ShowAzimut, pFile.FieldReadBoolField("ShowAzimut", true));
    SetBool(pCamera.ShowName, pFile.FieldReadBoolField("ShowName", true));
    SetBool(pCamera.ShowTimeCode, pFile.FieldReadBoolField("ShowTimeCode", false));
    SetBool(pCamera.DisplaySafeArea, pFile.FieldReadBoolField("DisplaySafeArea", false));
    SetInt(pCamera.SafeAreaDisplayStyle, pFile.FieldReadIntField("SafeAreaStyle", 1));
    SetBool(pCamera.DisplaySafeAreaOnRender, pFile.FieldReadBoolField("DisplaySafeAreaOnRender", false));
}

/// "FrameColor" and whether it is used; (0.3, 0.3, 0.3) when absent.
void ReadLegacyFrame(KPqxFile &pFile, KPqxCamera &pCamera)
{
    SetBool(pCamera.UseFrameColor, pFile.FieldReadBoolField("UseFrameColor", false));
    ReadVectorOr(pFile, "FrameColor", pCamera.FrameColor, pqxDouble3{{0.3, 0.3, 0.3}});
}

/// Depth of field, antialiasing and oversampling of the "CameraAndLens" block.
void ReadCameraAndLens(KPqxFile &pFile, KPqxCamera &pCamera)
{
    // The properties below are set inside the block only; without a "CameraAndLens" block they
    // stay as they are.
    KPqxFieldBlocks::InField(pFile, "CameraAndLens", [&] {
        if (pFile.FieldReadBegin("DepthOfField")) {
            // The values of one field are read by position, not by name: each call takes the next
            // one. The order and types of these calls are the file's layout and must not be
            // rearranged.
            SetBool(pCamera.UseDepthOfField, pFile.FieldReadBool());
            SetInt(pCamera.FocusSource, pFile.FieldReadInt());
            SetDouble(pCamera.FocusAngle, pFile.FieldReadDouble());
            SetDouble(pCamera.FocusDistance, pFile.FieldReadDouble());
            pFile.FieldReadEnd();
        }
        if (pFile.FieldReadBegin("Antialiasing")) {
            SetBool(pCamera.UseAntialiasing, pFile.FieldReadBool());
            SetInt(pCamera.AntialiasingMethod, pFile.FieldReadInt());
            SetDouble(pCamera.AntialiasingIntensity, pFile.FieldReadDouble());
            pFile.FieldReadEnd();
        }
        if (pFile.FieldReadBegin("OverSampling")) {
            // Here the two integers come before the flag, unlike the two fields above, which start
            // with their flag.
            SetInt(pCamera.FrameSamplingCount, pFile.FieldReadInt());
            SetInt(pCamera.FrameSamplingType, pFile.FieldReadInt());
            SetBool(pCamera.UseAccumulationBuffer, pFile.FieldReadBool());
            pFile.FieldReadEnd();
        }
        // The sense is turned round: a stored 0 switches the property on, any other number
        // switches it off. The default 1 therefore means off when the field is absent.
        SetBool(pCamera.UseRealTimeDOFAndAA, pFile.FieldReadIntField("UseOverSamplingTime", 1) == 0);
    });
}

} // namespace

void ReadCamera(KPqxFile &pFile, KPqxCamera &pCamera)
{
    pFile.FieldReadIntField("Version", 0);
    ReadViewVectors(pFile, pCamera);
    ReadInfoFlags(pFile, pCamera);
    ReadAudioColorAndOrthoZoom(pFile, pCamera);
}

void ReadVersion5Camera(KPqxFile &pFile, KPqxCamera &pCamera, KPqxNameTable &pBackgroundNames)
{
    const int lVersion = pFile.FieldReadIntField("Version", 0);
    // The file decides whether the legacy steps run at all; the record's own version only picks
    // variants within them.
    const bool lLegacy = pFile.IsBeforeVersion6();
    ReadViewVectors(pFile, pCamera);
    // In the later layout these steps must not run: most of their fields have defaults, which
    // would be written over the camera's properties.
    if (lLegacy) {
        ReadLegacyPicture(pFile, pCamera, lVersion);
        ReadLegacyLens(pFile, pCamera, lVersion);
        ReadLegacyBackPlate(pFile, pCamera, lVersion, pBackgroundNames);
        ReadLegacyDisplay(pFile, pCamera);
    }
    ReadInfoFlags(pFile, pCamera);
    // Set for legacy records only, black when the field is absent.
    if (lLegacy)
        ReadVectorOr(pFile, "BackGroundColor", pCamera.BackgroundColor, pqxDouble3{{0.0, 0.0, 0.0}});
    ReadAudioColorAndOrthoZoom(pFile, pCamera);
    if (lLegacy) {
        ReadLegacyFrame(pFile, pCamera);
        ReadCameraAndLens(pFile, pCamera);
    }
}

int FormatFromName(const char *pName)
{
    // "640x480" at index 5 gives item 6, while the property's spelling "640 x 480" is not in the
    // table and gives 0.
    return pName ? ItemOf(cFormatNames, pName) : 0;
}

int ApertureFormatFromName(const char *pName)
{
    // No text at all means item 4, "35mm TV Projection", whereas an unknown text gives 0.
    // FormatFromName makes no such distinction.
    if (!pName || !*pName)
        return 4;
    return ItemOf(cApertureFormatNames, pName);
}

} // namespace pqxsdk_2012_0::KPqxCameraFields
