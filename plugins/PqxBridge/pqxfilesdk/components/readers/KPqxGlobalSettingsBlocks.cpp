// The settings blocks of the version-5 format read into a scene's light, camera and time
// settings and its global settings.
#include "readers/KPqxGlobalSettingsBlocks.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "readers/KPqxFieldBlocks.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxGlobalSettings.h"
#include "system/KTime.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The rate text that stands for "the mode is given by its code".
constexpr const char *cCodedFrameRateText = "0.0";
constexpr const char *cProducerModelPrefix = "Model::";

// Values come from the cursor of the field the caller has entered, so two calls in a row take
// consecutive values: a shadow plane's origin first, then its normal.
void ReadSettingsDoubles(KPqxFile &pFile, double *outValues, int pCount)
{
    for (int i = 0; i < pCount; ++i)
        outValues[i] = pFile.FieldReadDouble();
}

/// The time values of an entered "Settings" block; the layout before version 6 sets only the
/// time settings and has no time line.
void ReadSettingsTimeValues(KPqxFile &pFile, KPqxScene &pScene, const KPqxGlobalSettingsBlocks::Layout &pLayout)
{
    KPqxGlobalTimeSettings *lTime = pScene.GetGlobalTimeSettings();
    KPqxGlobalSettings *lGlobal = pScene.GetGlobalSettings();
    // Both records are required, also in the layout before version 6, where the global settings
    // are then left as they are.
    if (!lTime || !lGlobal)
        return;
    // A missing "FrameRate" reads as the coded text, so such a file takes its mode from "TimeMode"
    // below.
    const KString lRate = pFile.FieldReadStringField("FrameRate", cCodedFrameRateText);
    int lMode = 0;
    if (lRate == cCodedFrameRateText) {
        const int lDefault = pLayout.mPreVersion6 ? lTime->GetTimeMode() : lGlobal->GetTimeMode();
        lMode = KTime::GetTimeModeFromFileCode(pFile.FieldReadIntField("TimeMode", lDefault));
    } else {
        // Any other text is the rate itself and "TimeMode" is not looked at: "24.0" goes straight
        // to the look-up by frame rate.
        lMode = KTime::GetTimeModeFromFrameRate(lRate.BufferConst());
    }
    if (!pLayout.mPreVersion6)
        lGlobal->SetTimeMode(lMode);
    lTime->SetTimeMode(lMode);
    // From here on a missing field falls back to the value the record holds. Both callers restore
    // the defaults first, so a missing field ends as the default and not as a value left from an
    // earlier read.
    lTime->SetTimeProtocol(pFile.FieldReadIntField("TimeFormat", lTime->GetTimeProtocol()));
    lTime->SetSnapOnFrameMode(pFile.FieldReadIntField("SnapOnFrames", lTime->GetSnapOnFrameMode()));
    // The legacy layout carries version 5 and skips this, so its time line stays as the restored
    // defaults left it. From version 6 on, absent fields give a span from 0 to one second, stored
    // alike in both records.
    if (pLayout.mVersion >= 6) {
        KTimeSpan lSpan;
        lSpan.mStart = KTime(pFile.FieldReadLongField("TimeLineStartTime", 0));
        lSpan.mStop = KTime(pFile.FieldReadLongField("TimeLineStopTime", KTime::kTicksPerSecond));
        lTime->SetTimelineDefaultTimeSpan(lSpan);
        lGlobal->SetTimelineDefaultTimeSpan(lSpan);
    }
    // The number of markers is taken once and bounds the loop, while each `FieldReadBegin` steps
    // to the next "TimeMarker"; the loop also ends early when no further one can be entered.
    const int lMarkers = pFile.FieldGetInstanceCount("TimeMarker");
    for (int lTurn = 0; lTurn < lMarkers; ++lTurn) {
        if (!pFile.FieldReadBegin("TimeMarker"))
            break;
        KPqxTimeMarker lMarker;
        // The name is a value of the "TimeMarker" field itself, so it is read before the block
        // with "Time" and "Loop" is entered.
        lMarker.mName = KPqxObject::StripPrefix(pFile.FieldReadString());
        KPqxFieldBlocks::InBlock(pFile, [&] {
            lMarker.mTime = pFile.FieldReadTimeField("Time", KTime());
            lMarker.mLoop = pFile.FieldReadIntField("Loop", 0) != 0;
            lTime->AddTimeMarker(lMarker);
        });
        // This closes the `FieldReadBegin` of this turn whether or not the block gave a marker;
        // without it the next turn would search inside this field.
        pFile.FieldReadEnd();
    }
    // Read once the markers are in: an index is accepted only when it names one of them.
    if (lTime->GetTimeMarkerCount() > 0)
        lTime->SetReferenceTimeIndex(pFile.FieldReadIntField("ReferenceTimeIndex", lTime->GetReferenceTimeIndex()));
}

} // namespace

// The whole text must equal a camera's default name. A null name matches none, so callers may pass
// one and get -1.
int KPqxGlobalSettingsBlocks::ProducerCameraIndex(const char *pName)
{
    for (int i = 0; i < KPqxSceneCameras::eProducerCameraCount; ++i)
        if (pName && std::strcmp(pName, KPqxSceneCameras::GetDefaultProducerCameraName(i)) == 0)
            return i;
    return -1;
}

// One missing camera is enough to make the whole set again. Since that also resets the cameras and
// the default camera, call this before reading any of their values.
void KPqxGlobalSettingsBlocks::EnsureProducerCameras(KPqxGlobalCameraSettings &pCameras)
{
    for (int i = 0; i < KPqxSceneCameras::eProducerCameraCount; ++i)
        if (!pCameras.GetProducerCamera(i)) {
            pCameras.CreateProducerCameras();
            return;
        }
}

// The prefix goes only when the rest is known: "Model::Camera Switcher" gives "Camera Switcher",
// while "Model::Hero" comes back whole. A name without the prefix returns at the first test.
KString KPqxGlobalSettingsBlocks::GetProducerCameraName(const KString &pName, int pVersion)
{
    const size_t lPrefix = std::strlen(cProducerModelPrefix);
    if (std::strncmp(pName.BufferConst(), cProducerModelPrefix, lPrefix) != 0)
        return pName;
    const KString lName(pName.BufferConst() + lPrefix);
    const int lCamera = ProducerCameraIndex(lName.BufferConst());
    // An unknown name has index -1 and fails the first test. The bottom camera is left out for
    // version 5 only, so there its prefixed name stays whole, while version 6 shortens it.
    const bool lKnown = (lCamera >= 0 && !(pVersion == 5 && lCamera == KPqxSceneCameras::eBottom)) ||
                        lName == "Camera Switcher";
    return lKnown ? lName : pName;
}

void KPqxGlobalSettingsBlocks::ReadAmbientRenderSettings(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout)
{
    // These zeros are what gets stored when the block is present but has no "AmbientLightColor".
    double lColor[4] = {0.0, 0.0, 0.0, 0.0};
    const bool lPresent = KPqxFieldBlocks::InField(pFile, "AmbientRenderSettings", [&] {
        if (pFile.FieldReadBegin("AmbientLightColor")) {
            ReadSettingsDoubles(pFile, lColor, 4);
            pFile.FieldReadEnd();
        }
    });
    // Without the block neither record is touched, so the light defaults restored by
    // `ReadVersion5` stay.
    if (!lPresent)
        return;
    // Version 7 stores the colour in the global settings only; versions 5 and 6 store it in both
    // records. The fourth component reaches the light settings alone.
    if (KPqxGlobalLightSettings *lLight = pScene.GetGlobalLightSettings(); lLight && pLayout.mVersion <= 6)
        lLight->SetAmbientColor(KPqxColor(lColor[0], lColor[1], lColor[2], lColor[3]));
    if (KPqxGlobalSettings *lGlobal = pScene.GetGlobalSettings())
        lGlobal->SetAmbientColor(KPqxColor(lColor[0], lColor[1], lColor[2]));
}

void KPqxGlobalSettingsBlocks::ReadFogOptions(KPqxFile &pFile, KPqxScene &pScene)
{
    KPqxGlobalLightSettings *lLight = pScene.GetGlobalLightSettings();
    if (!lLight)
        return;
    // Inside the block a missing field sets false or zero and does not keep the old value, unlike
    // the time settings. Without the block nothing is set.
    KPqxFieldBlocks::InField(pFile, "FogOptions", [&] {
        lLight->SetFogEnable(pFile.FieldReadBoolField("FlogEnable", false));
        lLight->SetFogMode(pFile.FieldReadIntField("FogMode", 0));
        lLight->SetFogDensity(pFile.FieldReadDoubleField("FogDensity", 0.0));
        // Start before end, each through its clamping setter.
        lLight->SetFogStart(pFile.FieldReadDoubleField("FogStart", 0.0));
        lLight->SetFogEnd(pFile.FieldReadDoubleField("FogEnd", 0.0));
        double lColor[4] = {0.0, 0.0, 0.0, 0.0};
        if (pFile.FieldReadBegin("FogColor")) {
            ReadSettingsDoubles(pFile, lColor, 4);
            pFile.FieldReadEnd();
        }
        // The fourth value of "FogColor" is read but not used: the alpha stored is 1.0 whatever
        // the file holds.
        lLight->SetFogColor(KPqxColor(lColor[0], lColor[1], lColor[2], 1.0));
    });
}

void KPqxGlobalSettingsBlocks::ReadShadowPlanes(KPqxFile &pFile, KPqxScene &pScene)
{
    KPqxGlobalLightSettings *lLight = pScene.GetGlobalLightSettings();
    if (!lLight)
        return;
    lLight->RemoveAllShadowPlanes();
    KPqxFieldBlocks::InField(pFile, "ShadowPlanes", [&] {
        const int lCount = pFile.FieldReadIntField("Count", 0);
        // This leaves the callback only. With a count of zero or less "UseShadow" and
        // "ShadowIntensity" are not read either, and the light settings keep the values they had.
        if (lCount <= 0)
            return;
        // The planes present are read; the count of a file is not trusted for more turns.
        for (int lTurn = 0; lTurn < lCount && pFile.FieldReadBegin("Plane"); ++lTurn) {
            KPqxShadowPlane lPlane;
            double lValues[3];
            // A "Plane" holds seven values in a fixed order: three for the origin, three for the
            // normal and one enable flag. The fourth component of both vectors is set to 0.
            ReadSettingsDoubles(pFile, lValues, 3);
            lPlane.mOrigin = KPqxVector4(lValues[0], lValues[1], lValues[2], 0.0);
            ReadSettingsDoubles(pFile, lValues, 3);
            lPlane.mNormal = KPqxVector4(lValues[0], lValues[1], lValues[2], 0.0);
            lPlane.mEnable = pFile.FieldReadBool();
            lLight->AddShadowPlane(lPlane);
            pFile.FieldReadEnd();
        }
        lLight->SetShadowEnable(pFile.FieldReadBoolField("UseShadow", false));
        lLight->SetShadowIntensity(pFile.FieldReadDoubleField("ShadowIntensity", 0.0));
    });
}

void KPqxGlobalSettingsBlocks::ReadTimeSettings(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout)
{
    // The defaults must come first, because `ReadSettingsTimeValues` uses the current values as
    // fallbacks for missing fields.
    if (KPqxGlobalTimeSettings *lTime = pScene.GetGlobalTimeSettings())
        lTime->RestoreDefaultSettings();
    KPqxFieldBlocks::InField(pFile, "Settings", [&] { ReadSettingsTimeValues(pFile, pScene, pLayout); });
}

void KPqxGlobalSettingsBlocks::ReadRendererSetting(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout)
{
    KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    KPqxGlobalSettings *lGlobal = pScene.GetGlobalSettings();
    if (!lCameras || !lGlobal)
        return;
    KPqxFieldBlocks::InField(pFile, "RendererSetting", [&] {
        // The fallback for a missing "DefaultCamera" comes from the camera settings in the layout
        // before version 6 and from the global settings otherwise.
        const KString lDefault = pLayout.mPreVersion6 ? lCameras->GetDefaultCamera() : lGlobal->GetDefaultCamera();
        const KString lName = GetProducerCameraName(
            KPqxObject::StripPrefix(pFile.FieldReadStringField("DefaultCamera", lDefault.BufferConst())),
            pLayout.mVersion);
        // The two version tests overlap: the legacy layout writes the name to the camera settings
        // only, version 6 to both records and version 7 to the global settings only.
        if (!pLayout.mPreVersion6)
            lGlobal->SetDefaultCamera(lName.BufferConst());
        // A name the camera settings do not know is refused there, with their own error.
        if (pLayout.mVersion <= 6)
            lCameras->SetDefaultCamera(lName.BufferConst());
        // The current mode serves as the fallback, so a missing field leaves it unchanged.
        const int lMode = lCameras->GetDefaultViewingMode();
        lCameras->SetDefaultViewingMode(pFile.FieldReadIntField("DefaultViewingMode", lMode));
    });
}

void KPqxGlobalSettingsBlocks::ReadSwitcher(KPqxFile &pFile, KPqxScene &pScene)
{
    KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    KPqxFieldBlocks::InField(pFile, "Switcher", [&] {
        if (KPqxCameraSwitcher *lSwitcher = lCameras ? lCameras->GetCameraSwitcher() : nullptr)
            ReadCameraSwitcherIndices(pFile, *lSwitcher);
    });
}

void KPqxGlobalSettingsBlocks::ReadCameraSwitcherIndices(KPqxFile &pFile, KPqxCameraSwitcher &pSwitcher)
{
    pSwitcher.SetCameraIndex(pFile.FieldReadIntField("CameraId", 0));
    // The old names go before "CameraIndexName" is looked up, so a block without that field leaves
    // the switcher with no names.
    pSwitcher.ClearCameraNames();
    if (!pFile.FieldReadBegin("CameraIndexName"))
        return;
    const int lCount = pFile.FieldReadGetCount();
    for (int i = 0; i < lCount; ++i)
        pSwitcher.AddCameraName(KPqxObject::StripPrefix(pFile.FieldReadString()).BufferConst());
    pFile.FieldReadEnd();
}

void KPqxGlobalSettingsBlocks::ReadVersion5(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout)
{
    KPqxFieldBlocks::InField(pFile, "Version5", [&] {
        // The light defaults are restored before the three light readers run; restored later, they
        // would wipe the colour, fog and planes just read.
        if (KPqxGlobalLightSettings *lLight = pScene.GetGlobalLightSettings())
            lLight->RestoreDefaults();
        ReadAmbientRenderSettings(pFile, pScene, pLayout);
        ReadFogOptions(pFile, pScene);
        ReadShadowPlanes(pFile, pScene);
        ReadTimeSettings(pFile, pScene, pLayout);
        ReadRendererSetting(pFile, pScene, pLayout);
    });
}

void KPqxGlobalSettingsBlocks::ReadLegacyGlobalSettings(KPqxFile &pFile, KPqxScene &pScene,
                                                        const CameraReader &pReadCamera)
{
    // Version 5 with the old layout: `ReadSettingsTimeValues` then leaves the global settings and
    // the time line alone, and `GetProducerCameraName` keeps the bottom camera's prefix.
    const Layout lLayout{5, true};
    KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    if (lCameras) {
        // The cameras are made and reset before anything is read, since either step after
        // `ReadRendererSetting` or the "Camera" blocks could undo what the file gave.
        EnsureProducerCameras(*lCameras);
        lCameras->RestoreProducerCameraDefaults();
    }
    // `ReadTimeSettings` is not used in this layout, because "Settings" also holds the cameras and
    // is entered here, so the time defaults are restored by hand.
    if (KPqxGlobalTimeSettings *lTime = pScene.GetGlobalTimeSettings())
        lTime->RestoreDefaultSettings();
    ReadRendererSetting(pFile, pScene, lLayout);
    KPqxFieldBlocks::InField(pFile, "Settings", [&] {
        const int lCount = pFile.FieldGetInstanceCount("Camera");
        for (int lTurn = 0; lTurn < lCount && pFile.FieldReadBegin("Camera"); ++lTurn) {
            const KString lName = GetProducerCameraName(KPqxObject::StripPrefix(pFile.FieldReadString()), 5);
            KPqxFieldBlocks::InBlock(pFile, [&] {
                const int lIndex = ProducerCameraIndex(lName.BufferConst());
                // A block that names no producer camera is passed over, as is any block when the
                // scene has no camera settings or the caller gave no reader. The field is still
                // closed below, so the loop goes on to the next "Camera".
                if (KPqxCamera *lCamera = lCameras && lIndex >= 0 ? lCameras->GetProducerCamera(lIndex) : nullptr;
                    lCamera && pReadCamera)
                    pReadCamera(*lCamera);
            });
            pFile.FieldReadEnd();
        }
        // The time values lie in the same "Settings" block as the cameras, so they must be read
        // before this callback returns.
        ReadSettingsTimeValues(pFile, pScene, lLayout);
    });
}

} // namespace pqxsdk_2012_0
