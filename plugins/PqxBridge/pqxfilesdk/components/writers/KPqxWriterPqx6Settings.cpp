// The version-6 writer's settings blocks of the "Version5" section: the ambient light, the fog,
// the shadow planes, the time settings and the renderer settings of the scene.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "scene/KPqxGlobalSettings.h"
#include "system/KTime.h"

#include <initializer_list>

namespace pqxsdk_2012_0 {

namespace {

// Puts all the values into one field, in the order given; the number of values is not written, so
// each caller fixes the layout through its list.
void Pqx6WriteDoubles(KPqxFile &pFile, const char *pName, std::initializer_list<double> pValues)
{
    pFile.FieldWriteBegin(pName);
    for (double lValue : pValues)
        pFile.FieldWriteDouble(lValue);
    pFile.FieldWriteEnd();
}

} // namespace

// The three parts depend on different things: the ambient block is always written, the fog needs
// the global light settings, and the shadow planes also need at least one plane.
void KPqxWriterPqx6::WriteAmbientFogShadows(KPqxScene &pScene)
{
    KPqxFile &lFile = *mFile;
    const KPqxGlobalSettings *lGlobal = pScene.GetGlobalSettings();
    // Without global settings the block still appears, with the colour of a default-constructed
    // KPqxColor.
    const KPqxColor lAmbient = lGlobal ? lGlobal->GetAmbientColor() : KPqxColor();
    lFile.FieldWriteBegin("AmbientRenderSettings");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 101);
    Pqx6WriteDoubles(lFile, "AmbientLightColor", {lAmbient.mRed, lAmbient.mGreen, lAmbient.mBlue, lAmbient.mAlpha});
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    if (const KPqxGlobalLightSettings *lLight = pScene.GetGlobalLightSettings()) {
        lFile.FieldWriteBegin("FogOptions");
        lFile.FieldWriteBlockBegin();
        // The field's name is spelled as readers of the layout look it up.
        lFile.FieldWriteIntField("FlogEnable", lLight->GetFogEnable() ? 1 : 0);
        lFile.FieldWriteIntField("FogMode", lLight->GetFogMode());
        lFile.FieldWriteDoubleField("FogDensity", lLight->GetFogDensity());
        lFile.FieldWriteDoubleField("FogStart", lLight->GetFogStart());
        lFile.FieldWriteDoubleField("FogEnd", lLight->GetFogEnd());
        const KPqxColor lFog = lLight->GetFogColor();
        // The layout's fog is opaque.
        Pqx6WriteDoubles(lFile, "FogColor", {lFog.mRed, lFog.mGreen, lFog.mBlue, 1.0});
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    WriteShadowPlanes(pScene);
}

// With no planes the whole block is left out, and with it the shadow switch and intensity, which
// have no other place in these settings blocks.
void KPqxWriterPqx6::WriteShadowPlanes(KPqxScene &pScene)
{
    KPqxGlobalLightSettings *lLight = pScene.GetGlobalLightSettings();
    if (!lLight || lLight->GetShadowPlaneCount() == 0)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("ShadowPlanes");
    lFile.FieldWriteBlockBegin();
    lFile.WriteComment("Shadow Planes Section ");
    lFile.WriteComment("----------------------------------------------------");
    lFile.FieldWriteIntField("Version", 108);
    // The count comes from the same call that bounds the loop, so it always equals the number of
    // "Plane" fields that follow.
    lFile.FieldWriteIntField("Count", lLight->GetShadowPlaneCount());
    for (int i = 0; i < lLight->GetShadowPlaneCount(); ++i) {
        // The plane is dereferenced without a test, which relies on GetShadowPlane giving an
        // object for every index below the count.
        const KPqxShadowPlane &lPlane = *lLight->GetShadowPlane(i);
        lFile.FieldWriteBegin("Plane");
        // A plane is one field of seven values without names: three for the origin, three for the
        // normal and the enable switch as 1 or 0. Their order is all that tells them apart.
        for (int k = 0; k < 3; ++k)
            lFile.FieldWriteDouble(lPlane.mOrigin[k]);
        for (int k = 0; k < 3; ++k)
            lFile.FieldWriteDouble(lPlane.mNormal[k]);
        lFile.FieldWriteInt(lPlane.mEnable ? 1 : 0);
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteIntField("UseShadow", lLight->GetShadowEnable() ? 1 : 0);
    lFile.FieldWriteDoubleField("ShadowIntensity", lLight->GetShadowIntensity());
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Needs both the global and the time settings, as the block mixes values from the two. If either
// is missing it returns before opening a field, so no half-filled block is left.
void KPqxWriterPqx6::WriteTimeSettings(KPqxScene &pScene)
{
    const KPqxGlobalSettings *lGlobal = pScene.GetGlobalSettings();
    const KPqxGlobalTimeSettings *lTime = pScene.GetGlobalTimeSettings();
    if (!lGlobal || !lTime)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Settings");
    lFile.FieldWriteBlockBegin();
    // The rate is written as the text of the time mode, not as its number, unlike the integer
    // settings that follow.
    lFile.FieldWriteStringField("FrameRate", KTime::GetTimeModeText(lGlobal->GetTimeMode()));
    lFile.FieldWriteIntField("TimeFormat", lTime->GetTimeProtocol());
    lFile.FieldWriteIntField("SnapOnFrames", lTime->GetSnapOnFrameMode());
    lFile.FieldWriteIntField("ReferenceTimeIndex", lTime->GetReferenceTimeIndex());
    // Each marker is a field of its own, repeated under the same name, with no count before it; a
    // scene without markers simply has none.
    for (int i = 0; i < lTime->GetTimeMarkerCount(); ++i) {
        const KPqxTimeMarker &lMarker = *lTime->GetTimeMarker(i);
        lFile.FieldWriteBegin("TimeMarker");
        lFile.FieldWriteString(lMarker.mName);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteTimeField("Time", lMarker.mTime);
        lFile.FieldWriteIntField("Loop", lMarker.mLoop ? 1 : 0);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    // The span is filled in by the call below. Its ends are written as the plain integers held by
    // KTime, whereas the marker times above go through the file's time field.
    KTimeSpan lSpan;
    lGlobal->GetTimelineDefaultTimeSpan(lSpan);
    lFile.FieldWriteLongField("TimeLineStartTime", lSpan.mStart.Get());
    lFile.FieldWriteLongField("TimeLineStopTime", lSpan.mStop.Get());
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// This block is always written, even when the scene lacks both kinds of settings: the camera name
// is then empty and the viewing mode 0. The two sources are tested separately, so one being absent
// does not discard the other's value.
void KPqxWriterPqx6::WriteRendererSettings(KPqxScene &pScene)
{
    const KPqxGlobalSettings *lGlobal = pScene.GetGlobalSettings();
    const KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("RendererSetting");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("DefaultCamera", lGlobal ? lGlobal->GetDefaultCamera() : KString());
    lFile.FieldWriteIntField("DefaultViewingMode", lCameras ? lCameras->GetDefaultViewingMode() : 0);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
