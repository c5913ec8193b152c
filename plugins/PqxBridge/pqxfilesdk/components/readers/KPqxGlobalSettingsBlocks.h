#pragma once
/// \file KPqxGlobalSettingsBlocks.h
/// The settings blocks of the version-5 format, shared by the three readers: ambient light,
/// fog, shadow planes, time ("Settings"), the default camera ("RendererSetting") and the camera
/// switcher's indices. They fill the scene's light, camera and time settings and copy some
/// values into its global settings. Version-6 and version-7 files keep them in a "Version5"
/// block; version-5 files at the top level, in the layout before version 6 with the time and
/// producer cameras in one "Settings" block.

#include "core/string/KString.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxCamera;
class KPqxCameraSwitcher;
class KPqxFile;
class KPqxSceneCameras;
using KPqxGlobalCameraSettings = KPqxSceneCameras;
class KPqxScene;

namespace KPqxGlobalSettingsBlocks {

/// What differs between the readers and the layouts.
struct Layout
{
    /// 5, 6 or 7.
    int mVersion = 7;
    /// A version-5 file in the layout before version 6.
    bool mPreVersion6 = false;
};

/// The producer camera (`KPqxSceneCameras::EProducerCamera`) of exactly that name; -1 for
/// another name.
int ProducerCameraIndex(const char *pName);
/// Makes the producer cameras the settings lack (a scene is made without them), which puts
/// every camera and the default camera back to its defaults; nothing when all are there.
void EnsureProducerCameras(KPqxGlobalCameraSettings &pCameras);
/// "Model::" and a producer name or "Camera Switcher" give the name alone; other names stay
/// whole. Version 5 has no "Producer Bottom" in the table.
KString GetProducerCameraName(const KString &pName, int pVersion);

/// Each reads its field of the current block into the scene's records; a missing field changes
/// nothing unless said otherwise.
void ReadAmbientRenderSettings(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout);
void ReadFogOptions(KPqxFile &pFile, KPqxScene &pScene);
/// Removes the shadow planes also when the field is missing.
void ReadShadowPlanes(KPqxFile &pFile, KPqxScene &pScene);
/// Restores the time settings' defaults also when the field is missing.
void ReadTimeSettings(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout);
void ReadRendererSetting(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout);
/// The indices go to the switcher the camera settings hold; nothing without one.
void ReadSwitcher(KPqxFile &pFile, KPqxScene &pScene);
/// "CameraId" into the switcher's camera index and the "CameraIndexName" values, without their
/// class prefix, as its camera names (emptied first).
void ReadCameraSwitcherIndices(KPqxFile &pFile, KPqxCameraSwitcher &pSwitcher);

/// The "Version5" field of the current block: the light defaults, then ambient light, fog,
/// shadow planes, time and default camera. Nothing without the field.
void ReadVersion5(KPqxFile &pFile, KPqxScene &pScene, const Layout &pLayout);

/// Reads the current version-5 camera block into a producer camera.
using CameraReader = std::function<void(KPqxCamera &)>;
/// The layout before version 6, after the light blocks: the camera and time defaults, the
/// default camera, then the top-level "Settings" block with its producer "Camera" blocks (read
/// by the reader given) and its time values.
void ReadLegacyGlobalSettings(KPqxFile &pFile, KPqxScene &pScene, const CameraReader &pReadCamera);

} // namespace KPqxGlobalSettingsBlocks

} // namespace pqxsdk_2012_0
