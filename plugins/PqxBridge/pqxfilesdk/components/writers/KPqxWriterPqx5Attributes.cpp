// The version-5 writer's node attribute fields inside a model block: which fields a node's
// attribute gets, and the fields of nulls, markers, optical references, skeletons, camera
// switchers, lights and cameras. Geometry attributes have their own file.
#include "writers/KPqxWriterPqx5.h"

#include "core/values/KPqxDataType.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"

#include <initializer_list>

namespace pqxsdk_2012_0 {

namespace {

using Attribute = KPqxNodeAttribute;

// This reader and the two below ask a property for its value with the template type and the data
// type tag kept in step, so the camera fields can't pair one with the wrong other.
double Pqx5Double(const KPqxProperty &pProperty) { return pProperty.Get<double>(ePqxDouble); }
int Pqx5Int(const KPqxProperty &pProperty) { return pProperty.Get<int>(ePqxInt); }
bool Pqx5Bool(const KPqxProperty &pProperty) { return pProperty.Get<bool>(ePqxBool); }

// Puts the three numbers into one field, in index order. The overload below ends up here too, so a
// change to the layout reaches every vector and color written in this namespace.
void Pqx5Double3Field(KPqxFile &pFile, const char *pName, const pqxDouble3 &pValue)
{
    pFile.FieldWriteBegin(pName);
    for (int i = 0; i < 3; ++i)
        pFile.FieldWriteDouble(pValue[i]);
    pFile.FieldWriteEnd();
}

// For callers that hold a property, as the camera fields do; markers and skeletons build the value
// from a color and call the overload above directly.
void Pqx5Double3Field(KPqxFile &pFile, const char *pName, const KPqxProperty &pProperty)
{
    Pqx5Double3Field(pFile, pName, pProperty.Get<pqxDouble3>(ePqxDouble3));
}

/// "TypeFlags" with the texts given.
void Pqx5TypeFlags(KPqxFile &pFile, std::initializer_list<const char *> pFlags)
{
    pFile.FieldWriteBegin("TypeFlags");
    for (const char *lFlag : pFlags)
        pFile.FieldWriteString(lFlag);
    pFile.FieldWriteEnd();
}

// Leaves both the field and its block open, so what the caller writes next lands inside
// "Properties". Every call needs a matching Pqx5PropertiesEnd, or the fields that follow are
// nested one level too deep.
void Pqx5PropertiesBegin(KPqxFile &pFile)
{
    pFile.FieldWriteBegin("Properties");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", 100);
}

// Closes in the reverse order of Pqx5PropertiesBegin: first the block, then the field that holds
// it.
void Pqx5PropertiesEnd(KPqxFile &pFile)
{
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

void Pqx5WriteNull(KPqxFile &pFile, const KPqxNull *pNull)
{
    pFile.FieldWriteStringField("Type", "Null");
    Pqx5TypeFlags(pFile, {"Null"});
    Pqx5PropertiesBegin(pFile);
    pFile.FieldWriteDoubleField("Size", pNull ? pNull->Size.Get() : KPqxNull::GetDefaultSize());
    Pqx5PropertiesEnd(pFile);
}

/// The picture format's name; a format without one of its own is custom.
const char *Pqx5FormatName(int pFormat)
{
    // Entry 0 belongs to format 1, so the index is the format minus one. The null entry holds the
    // place of format 9, which has no name, and keeps "Full Screen" at format 10.
    static const char *const sNames[] = {"D1 NTSC", "NTSC",    "PAL",     "D1 PAL", "HD",
                                         "640x480", "320x200", "320x240", nullptr,  "Full Screen"};
    // The range is tested before the table is read, so no format indexes outside it. Format 1
    // gives "D1 NTSC" and 10 gives "Full Screen"; 0, 9 and 11 all give "Custom".
    return pFormat >= 1 && pFormat <= 10 && sNames[pFormat - 1] ? sNames[pFormat - 1] : "Custom";
}

const char *Pqx5ApertureFormatName(int pFormat)
{
    // Eleven names without a gap, so a range test is enough here: format 1 gives "16mm
    // Theatrical", 11 gives "Imax", and 0 or 12 give "Custom". A new name needs the upper bound
    // below raised with it.
    static const char *const sNames[] = {"16mm Theatrical",      "Super 16mm",      "35mm Academy",
                                         "35mm TV Projection",   "35mm Full Aperture", "35mm 1.85 Projection",
                                         "35mm Anamorphic",      "70mm Projection", "VistaVision",
                                         "Dynavision",           "Imax"};
    return pFormat >= 1 && pFormat <= 11 ? sNames[pFormat - 1] : "Custom";
}

} // namespace

// Writes into whatever block is open in mFile and opens none around the fields. The attribute's
// type picks the branch, and each static_cast relies on that type telling the real class, so a new
// case must cast to the class its type stands for.
void KPqxWriterPqx5::WriteNodeAttribute(KPqxNode &pNode)
{
    KPqxFile &lFile = *mFile;
    Attribute *lAttribute = pNode.GetNodeAttribute();
    // A node without an attribute is still given a type: it is written as a null of default size.
    if (!lAttribute) {
        Pqx5WriteNull(lFile, nullptr);
        return;
    }
    // The option decides only about geometry and the kinds that reach the default branch. Nulls,
    // markers, skeletons, cameras, switchers, lights and optical references are written whatever
    // it says.
    const bool lModels = GetOption("Model", true);
    switch (lAttribute->GetAttributeType()) {
    case Attribute::eNull:
        Pqx5WriteNull(lFile, static_cast<KPqxNull *>(lAttribute));
        return;
    case Attribute::eMarker:
        WriteMarkerFields(pNode, *static_cast<KPqxMarker *>(lAttribute));
        return;
    case Attribute::eSkeleton:
        WriteSkeletonFields(*static_cast<KPqxSkeleton *>(lAttribute));
        return;
    case Attribute::eMesh:
    case Attribute::eNurb:
    case Attribute::ePatch:
        // With models switched off the node itself stays in the file, as a null in place of its
        // geometry.
        if (lModels)
            WriteGeometryFields(pNode, *lAttribute);
        else
            Pqx5WriteNull(lFile, nullptr);
        return;
    case Attribute::eCamera:
        // The final true asks for the leading "Type" field, which tells that this node is a
        // camera.
        WriteCameraFields(*static_cast<KPqxCamera *>(lAttribute), pNode.GetNameWithPrefix(), true);
        return;
    case Attribute::eCameraSwitcher: {
        // Unlike the other kinds, a switcher writes neither "Type" nor "TypeFlags"; the index of
        // the chosen camera goes into "CameraId".
        const auto &lSwitcher = *static_cast<KPqxCameraSwitcher *>(lAttribute);
        lFile.FieldWriteStringField("AnimationMode", "Global");
        lFile.FieldWriteIntField("Version", 100);
        lFile.FieldWriteStringField("Name", "Camera Switcher");
        lFile.FieldWriteIntField("CameraId", lSwitcher.GetCameraIndex());
        lFile.FieldWriteIntField("CameraName", 100);
        return;
    }
    case Attribute::eLight:
        WriteLightFields(*static_cast<KPqxLight *>(lAttribute));
        return;
    case Attribute::eOpticalReference:
        // The flag is the same as an ordinary marker's, so only the "Type" text tells the two
        // apart.
        lFile.FieldWriteStringField("Type", "Optical");
        Pqx5TypeFlags(lFile, {"Marker"});
        return;
    default:
        // Kinds this layout has no fields for are left out while models are written, and
        // stand in as nulls when they are not.
        if (!lModels)
            Pqx5WriteNull(lFile, nullptr);
        return;
    }
}

// The color goes out twice from one reading: as "Color" among the properties, and as the default
// values of a channel tree at the end. The node is needed only to ask which reach values are
// animated.
void KPqxWriterPqx5::WriteMarkerFields(KPqxNode &pNode, KPqxMarker &pMarker)
{
    KPqxFile &lFile = *mFile;
    static const char *const sTypes[] = {"Marker", "OpticalMarker", "FKEffector", "IKEffector"};
    const int lType = pMarker.GetType();
    // A type outside the table writes no "Type" field at all, but the flags and the properties
    // still follow. Type 2, for example, gives "FKEffector".
    if (lType >= 0 && lType <= 3)
        lFile.FieldWriteStringField("Type", sTypes[lType]);
    Pqx5TypeFlags(lFile, {"Marker"});
    Pqx5PropertiesBegin(lFile);
    lFile.FieldWriteIntField("Look", pMarker.Look.Get());
    lFile.FieldWriteDoubleField("Size", pMarker.Size.Get());
    const KPqxColor lColor = pMarker.GetColor();
    Pqx5Double3Field(lFile, "Color", pqxDouble3{{lColor.mRed, lColor.mGreen, lColor.mBlue}});
    lFile.FieldWriteIntField("ShowLabel", pMarker.ShowLabel.Get() ? 1 : 0);
    Pqx5PropertiesEnd(lFile);
    // These two fields stand after the properties block, not in it, and only an IK effector has
    // them. Each is tested alone, so an animated translation reach does not drop a fixed rotation
    // reach.
    if (lType == KPqxMarker::IKEffector) {
        // An animated reach is carried by its curve in the takes.
        if (!HasAnimatedPropertyOfType(pNode, DTIKReachTranslation))
            lFile.FieldWriteDoubleField("IKReachTranslation", pMarker.GetIKReachTranslation());
        if (!HasAnimatedPropertyOfType(pNode, DTIKReachRotation))
            lFile.FieldWriteDoubleField("IKReachRotation", pMarker.GetIKReachRotation());
    }
    // Builds a channel named "Color" that holds one channel for each component. A red of 0.5
    // becomes "Default" 0.5 in the channel "X".
    lFile.FieldWriteBegin("Channel");
    lFile.FieldWriteString("Color");
    lFile.FieldWriteBlockBegin();
    // The order has to match the axis names below: red is X, green is Y and blue is Z.
    const double lComponents[3] = {lColor.mRed, lColor.mGreen, lColor.mBlue};
    const char *const cAxes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        // Each pass opens a field and a block and closes both, so the three channels are siblings
        // and not nested in one another.
        lFile.FieldWriteBegin("Channel");
        lFile.FieldWriteString(cAxes[i]);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteDoubleField("Default", lComponents[i]);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Four skeleton types share two layouts, and any other type writes nothing. An effector takes the
// root layout and so gets the "Type" text "Root" as well. The limb color is used by the second
// layout only.
void KPqxWriterPqx5::WriteSkeletonFields(KPqxSkeleton &pSkeleton)
{
    KPqxFile &lFile = *mFile;
    const int lType = pSkeleton.GetSkeletonType();
    const KPqxColor lColor = pSkeleton.GetLimbNodeColor();
    const pqxDouble3 lRgb{{lColor.mRed, lColor.mGreen, lColor.mBlue}};
    if (lType == KPqxSkeleton::eRoot || lType == KPqxSkeleton::eEffector) {
        lFile.FieldWriteStringField("Type", "Root");
        Pqx5TypeFlags(lFile, {"Null", "Skeleton", "Root"});
        Pqx5PropertiesBegin(lFile);
        lFile.FieldWriteDoubleField("Size", pSkeleton.Size.Get());
        Pqx5PropertiesEnd(lFile);
    } else if (lType == KPqxSkeleton::eLimb || lType == KPqxSkeleton::eLimbNode) {
        const bool lLimb = lType == KPqxSkeleton::eLimb;
        lFile.FieldWriteStringField("Type", lLimb ? "Limb" : "LimbNode");
        Pqx5TypeFlags(lFile, {"Skeleton"});
        // Only a limb has a length, and the field goes before the properties block is opened, so
        // it lies beside "Size" and "Color" and not among them.
        if (lLimb)
            lFile.FieldWriteDoubleField("LimbLength", pSkeleton.LimbLength.Get());
        Pqx5PropertiesBegin(lFile);
        lFile.FieldWriteDoubleField("Size", pSkeleton.Size.Get());
        Pqx5Double3Field(lFile, "Color", lRgb);
        Pqx5PropertiesEnd(lFile);
    }
}

// The light's values follow the flags directly, with no "Properties" block around them.
void KPqxWriterPqx5::WriteLightFields(KPqxLight &pLight)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteStringField("Type", "Light");
    Pqx5TypeFlags(lFile, {"Light"});
    lFile.FieldWriteIntField("GeometryVersion", 123);
    lFile.FieldWriteIntField("LightTypeVersion", 202);
    lFile.FieldWriteIntField("LightType", pLight.LightType.Get());
    lFile.FieldWriteIntField("CastLight", pLight.CastLightOnObject.Get() ? 1 : 0);
    Pqx5Double3Field(lFile, "Color", pLight.Color.Get());
    lFile.FieldWriteDoubleField("Intensity", pLight.Intensity.Get());
    lFile.FieldWriteDoubleField("ConeAngle", pLight.ConeAngle.Get());
    lFile.FieldWriteDoubleField("Fog", pLight.Fog.Get());
}

// The name comes from the caller and not from the camera. When pWithType is set, two fields are
// called "Type": the text "Camera" at the start, and further down the projection type as an
// integer. Their order and kind of value are what tells them apart.
void KPqxWriterPqx5::WriteCameraFields(KPqxCamera &pCamera, const KString &pName, bool pWithType)
{
    KPqxFile &lFile = *mFile;
    const KPqxCamera &c = pCamera;
    if (pWithType)
        lFile.FieldWriteStringField("Type", "Camera");
    Pqx5TypeFlags(lFile, {"Camera"});
    lFile.FieldWriteIntField("Version", 220);
    lFile.FieldWriteStringField("Name", pName);
    Pqx5Double3Field(lFile, "Position", c.Position);
    Pqx5Double3Field(lFile, "Up", c.UpVector);
    Pqx5Double3Field(lFile, "LookAt", c.InterestPosition);
    lFile.FieldWriteDoubleField("Roll", Pqx5Double(c.Roll));
    lFile.FieldWriteDoubleField("TurnTable", Pqx5Double(c.TurnTable));
    lFile.FieldWriteIntField("Type", Pqx5Int(c.CameraProjectionType));
    // Only the name of the format is kept, and unnamed formats all read "Custom"; the aspect and
    // pixel ratio fields that follow carry the actual numbers.
    lFile.FieldWriteStringField("FormatName", Pqx5FormatName(c.GetFormat()));
    lFile.FieldWriteIntField("AspectType", Pqx5Int(c.AspectRatioMode));
    lFile.FieldWriteDoubleField("AspectW", Pqx5Double(c.AspectWidth));
    lFile.FieldWriteDoubleField("AspectH", Pqx5Double(c.AspectHeight));
    lFile.FieldWriteDoubleField("PixelRatio", c.GetPixelRatio());
    lFile.FieldWriteDoubleField("NearPlane", Pqx5Double(c.NearPlane));
    lFile.FieldWriteDoubleField("FarPlane", Pqx5Double(c.FarPlane));
    lFile.FieldWriteIntField("CameraLock", Pqx5Bool(c.LockMode) ? 1 : 0);
    lFile.FieldWriteStringField("ApertureFormat", Pqx5ApertureFormatName(c.GetApertureFormat()));
    lFile.FieldWriteIntField("ApertureMode", c.GetApertureMode());
    // One field with two numbers, the width before the height.
    lFile.FieldWriteBegin("CameraAperture");
    lFile.FieldWriteDouble(c.GetApertureWidth());
    lFile.FieldWriteDouble(c.GetApertureHeight());
    lFile.FieldWriteEnd();
    lFile.FieldWriteDoubleField("SqueezeRatio", c.GetSqueezeRatio());
    lFile.FieldWriteDoubleField("FocalLength", Pqx5Double(c.FocalLength));
    // Despite its name this field carries the field of view; the aperture's size is in
    // "CameraAperture" above.
    lFile.FieldWriteDoubleField("Aperture", Pqx5Double(c.FieldOfView));
    lFile.FieldWriteDoubleField("FieldOfViewXProperty", Pqx5Double(c.FieldOfViewX));
    lFile.FieldWriteDoubleField("FieldOfViewYProperty", Pqx5Double(c.FieldOfViewY));
    lFile.FieldWriteDoubleField("OpticalCenterXProperty", Pqx5Double(c.OpticalCenterX));
    lFile.FieldWriteDoubleField("OpticalCenterYProperty", Pqx5Double(c.OpticalCenterY));
    // The pointer is tested before the text, and a camera without background media gets no "Media"
    // field.
    const char *lMedia = c.GetBackgroundMediaName();
    if (lMedia && *lMedia)
        lFile.FieldWriteStringField("Media", lMedia);
    lFile.FieldWriteIntField("ViewFrustumPlane", Pqx5Int(c.ViewFrustumBackPlaneMode));
    lFile.FieldWriteIntField("ForegroundTransparent", Pqx5Bool(c.ShowFrontplate) ? 1 : 0);
    lFile.FieldWriteDoubleField("BackgroundTreshold", Pqx5Double(c.BackgroundAlphaTreshold));
    // Packs four switches into one number: fit 1, center 2, keep ratio 4, crop 8. Center and keep
    // ratio together give 2 + 4 = 6.
    const int lDisplay = (Pqx5Bool(c.FitImage) ? 1 : 0) | (Pqx5Bool(c.Center) ? 2 : 0) |
                         (Pqx5Bool(c.KeepRatio) ? 4 : 0) | (Pqx5Bool(c.Crop) ? 8 : 0);
    lFile.FieldWriteIntField("DisplayMode", lDisplay);
    lFile.FieldWriteDoubleField("ViewFrustumPlaneDistance", Pqx5Double(c.BackPlaneDistance));
    lFile.FieldWriteIntField("ViewFrustumPlaneDistanceMode", Pqx5Int(c.BackPlaneDistanceMode));
    lFile.FieldWriteBoolField("ViewLookAt", Pqx5Bool(c.ViewCameraToLookAt));
    lFile.FieldWriteBoolField("ViewFrustum", Pqx5Bool(c.ViewFrustumNearFarPlane));
    // The table pairs each field name with a pointer to the camera's own property, so nothing is
    // copied. The fields come out in table order.
    const std::pair<const char *, const KPqxProperty *> cShows[] = {{"ShowGrid", &c.ShowGrid},
                                                                    {"ShowAzimut", &c.ShowAzimut},
                                                                    {"ShowName", &c.ShowName},
                                                                    {"ShowInfoOnMoving", &c.ShowInfoOnMoving},
                                                                    {"ShowTimeCode", &c.ShowTimeCode},
                                                                    {"DisplaySafeArea", &c.DisplaySafeArea}};
    for (const auto &[lName, lProperty] : cShows)
        lFile.FieldWriteBoolField(lName, Pqx5Bool(*lProperty));
    lFile.FieldWriteIntField("SafeAreaStyle", Pqx5Int(c.SafeAreaDisplayStyle));
    lFile.FieldWriteBoolField("DisplaySafeAreaOnRender", Pqx5Bool(c.DisplaySafeAreaOnRender));
    lFile.FieldWriteBoolField("ShowAudio", Pqx5Bool(c.ShowAudio));
    Pqx5Double3Field(lFile, "BackGroundColor", c.BackgroundColor);
    Pqx5Double3Field(lFile, "AudioColor", c.AudioColor);
    lFile.FieldWriteIntField("UseFrameColor", Pqx5Bool(c.UseFrameColor) ? 1 : 0);
    Pqx5Double3Field(lFile, "FrameColor", c.FrameColor);
    // The three fields in this block hold several values without names, so a value's place is its
    // only meaning and the order of the calls must stay.
    lFile.FieldWriteBegin("CameraAndLens");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBegin("DepthOfField");
    lFile.FieldWriteInt(Pqx5Bool(c.UseDepthOfField) ? 1 : 0);
    lFile.FieldWriteInt(Pqx5Int(c.FocusSource));
    lFile.FieldWriteDouble(Pqx5Double(c.FocusAngle));
    lFile.FieldWriteDouble(Pqx5Double(c.FocusDistance));
    lFile.FieldWriteEnd();
    // The switch comes first, then the method, then the intensity.
    lFile.FieldWriteBegin("Antialiasing");
    lFile.FieldWriteInt(Pqx5Bool(c.UseAntialiasing) ? 1 : 0);
    lFile.FieldWriteInt(Pqx5Int(c.AntialiasingMethod));
    lFile.FieldWriteDouble(Pqx5Double(c.AntialiasingIntensity));
    lFile.FieldWriteEnd();
    // Here the switch comes last, after the sample count and the sampling type.
    lFile.FieldWriteBegin("OverSampling");
    lFile.FieldWriteInt(Pqx5Int(c.FrameSamplingCount));
    lFile.FieldWriteInt(Pqx5Int(c.FrameSamplingType));
    lFile.FieldWriteInt(Pqx5Bool(c.UseAccumulationBuffer) ? 1 : 0);
    lFile.FieldWriteEnd();
    lFile.FieldWriteIntField("UseOverSamplingTime", Pqx5Bool(c.UseRealTimeDOFAndAA) ? 1 : 0);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
