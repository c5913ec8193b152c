// The version-5 writer's scene-wide sections: the light gobos, the ambient light, fog, shadow
// planes, renderer settings, the viewer cameras and the time settings.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// Writes one field with four values in the order given, which both colors below use for red,
// green, blue and alpha.
void Pqx5FourDoubles(KPqxFile &pFile, const char *pName, double pA, double pB, double pC, double pD)
{
    pFile.FieldWriteBegin(pName);
    for (const double lValue : {pA, pB, pC, pD})
        pFile.FieldWriteDouble(lValue);
    pFile.FieldWriteEnd();
}

/// One gobo as the manager block lists it: a name, an image file and the three draw flags.
struct Pqx5Gobo
{
    std::string mName;
    KString mPath;
    // Ground projection, volumetric light, front-facing volumetric light, in this order;
    // "DrawComponent" writes them the same way.
    bool mFlags[3];
};

} // namespace

// Works in two steps: the first loop sorts the lights into distinct gobos and notes which one each
// light uses, then the section is written from those two lists. Without any gobo the section is
// still written, with an empty block.
void KPqxWriterPqx5::WriteGobos(KPqxScene &pScene)
{
    std::vector<Pqx5Gobo> lGobos;
    // The gobo is kept by name and not by pointer, since lGobos may move its elements as it grows.
    std::vector<std::pair<const KPqxLight *, std::string>> lUses;
    // Every light with a gobo file takes a number; lights that share the file and flags share
    // the gobo of the first of them.
    int lCounter = 0;
    for (int i = 0; i < pScene.GetMemberCount(); ++i) {
        const auto *lLight = KPqxCast<KPqxLight>(pScene.GetMember(i));
        if (!lLight || lLight->FileName.Get().IsEmpty())
            continue;
        // The number is used up even when the light ends up sharing a gobo. Three lights with the
        // files a, a and b take 0, 1 and 2, but only "gobo-0" and "gobo-2" are written.
        Pqx5Gobo lGobo{"gobo-" + std::to_string(lCounter++),
                       lLight->FileName.Get(),
                       {lLight->DrawGroundProjection.Get(), lLight->DrawVolumetricLight.Get(),
                        lLight->DrawFrontFacingVolumetricLight.Get()}};
        // Points into lGobos, so it must be read before the push_back below, which can invalidate
        // it. The check on lSame inside the loop keeps the first match.
        const Pqx5Gobo *lSame = nullptr;
        for (const Pqx5Gobo &lKnown : lGobos)
            if (!lSame && lKnown.mPath == lGobo.mPath && lKnown.mFlags[0] == lGobo.mFlags[0] &&
                lKnown.mFlags[1] == lGobo.mFlags[1] && lKnown.mFlags[2] == lGobo.mFlags[2])
                lSame = &lKnown;
        lUses.emplace_back(lLight, lSame ? lSame->mName : lGobo.mName);
        if (!lSame)
            lGobos.push_back(lGobo);
    }
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("GoboManager");
    lFile.FieldWriteBlockBegin();
    // Gobos are written last first, "gobo-2" before "gobo-0" in the example above, while the light
    // entries that follow keep the order of the scene's members.
    for (auto lGobo = lGobos.rbegin(); lGobo != lGobos.rend(); ++lGobo) {
        lFile.FieldWriteBegin("Gobo");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Version", 250);
        lFile.FieldWriteStringField("GoboName", lGobo->mName.c_str());
        lFile.FieldWriteStringField("GoboPath", lGobo->mPath);
        lFile.FieldWriteBegin("DrawComponent");
        for (const bool lFlag : lGobo->mFlags)
            lFile.FieldWriteInt(lFlag ? 1 : 0);
        lFile.FieldWriteEnd();
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    for (const auto &[lLight, lName] : lUses) {
        const KPqxNode *lNode = lLight->GetNode();
        lFile.FieldWriteBegin("LightGobo");
        // The light goes by its node's name, the one its model block carries; its own name serves
        // only when it has no node.
        lFile.FieldWriteString(lNode ? lNode->GetNameWithPrefix() : lLight->GetNameWithPrefix());
        lFile.FieldWriteString(lName.c_str());
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Writes its sections in a fixed order. The scene's settings objects may be null, and each field
// then falls back to a default, so the sections are present either way, except for the shadow
// planes.
void KPqxWriterPqx5::WriteGlobalSettings(KPqxScene &pScene)
{
    KPqxFile &lFile = *mFile;
    const KPqxGlobalSettings *lGlobal = pScene.GetGlobalSettings();
    lFile.FieldWriteBegin("AmbientRenderSettings");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 101);
    const KPqxColor lAmbient = lGlobal ? lGlobal->GetAmbientColor() : KPqxColor();
    Pqx5FourDoubles(lFile, "AmbientLightColor", lAmbient.mRed, lAmbient.mGreen, lAmbient.mBlue, lAmbient.mAlpha);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();

    KPqxGlobalLightSettings *lLight = pScene.GetGlobalLightSettings();
    lFile.FieldWriteBegin("FogOptions");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("FlogEnable", lLight && lLight->GetFogEnable() ? 1 : 0);
    lFile.FieldWriteIntField("FogMode", lLight ? lLight->GetFogMode() : 0);
    lFile.FieldWriteDoubleField("FogDensity", lLight ? lLight->GetFogDensity() : 0.0);
    lFile.FieldWriteDoubleField("FogStart", lLight ? lLight->GetFogStart() : 0.0);
    lFile.FieldWriteDoubleField("FogEnd", lLight ? lLight->GetFogEnd() : 0.0);
    // The layout stores the fog opaque.
    const KPqxColor lFog = lLight ? lLight->GetFogColor() : KPqxColor();
    Pqx5FourDoubles(lFile, "FogColor", lFog.mRed, lFog.mGreen, lFog.mBlue, 1.0);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();

    // The shadow switch and intensity sit inside this section, so they too are written only when
    // the scene has at least one shadow plane.
    if (lLight && lLight->GetShadowPlaneCount() > 0) {
        lFile.FieldWriteBegin("ShadowPlanes");
        lFile.FieldWriteBlockBegin();
        lFile.WriteComment("Shadow Planes Section ");
        lFile.WriteComment(std::string(52, '-').c_str());
        lFile.FieldWriteIntField("Version", 108);
        lFile.FieldWriteIntField("Count", lLight->GetShadowPlaneCount());
        for (int i = 0; i < lLight->GetShadowPlaneCount(); ++i) {
            const KPqxShadowPlane *lPlane = lLight->GetShadowPlane(i);
            // One field holds seven values: three for the origin, three for the normal, and the
            // enable flag as 0 or 1.
            lFile.FieldWriteBegin("Plane");
            for (int c = 0; c < 3; ++c)
                lFile.FieldWriteDouble(lPlane->mOrigin[c]);
            for (int c = 0; c < 3; ++c)
                lFile.FieldWriteDouble(lPlane->mNormal[c]);
            lFile.FieldWriteInt(lPlane->mEnable ? 1 : 0);
            lFile.FieldWriteEnd();
        }
        lFile.FieldWriteIntField("UseShadow", lLight->GetShadowEnable() ? 1 : 0);
        lFile.FieldWriteDoubleField("ShadowIntensity", lLight->GetShadowIntensity());
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }

    KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    lFile.FieldWriteBegin("RendererSetting");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("DefaultCamera", lGlobal ? lGlobal->GetDefaultCamera() : KString());
    lFile.FieldWriteIntField("DefaultViewingMode", lCameras ? lCameras->GetDefaultViewingMode() : 0);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();

    lFile.FieldWriteBegin("Settings");
    lFile.FieldWriteBlockBegin();
    using C = KPqxSceneCameras;
    // The cameras are written in the order of this list, and one that is missing is skipped. The
    // name comes from the camera's slot, not from the camera object, so renaming its node does not
    // change it.
    for (const int lCamera : {C::ePerspective, C::eTop, C::eFront, C::eRight, C::eLeft, C::eBack, C::eBottom})
        if (KPqxCamera *lViewer = lCameras ? lCameras->GetProducerCamera(lCamera) : nullptr)
            WriteViewerCamera(C::GetDefaultProducerCameraName(lCamera), *lViewer);
    // The file code and the frame rate text both come from this one mode, which keeps the two
    // fields consistent.
    const int lMode = lGlobal ? lGlobal->GetTimeMode() : 0;
    lFile.FieldWriteIntField("TimeMode", KTime::GetFileCodeFromTimeMode(lMode));
    lFile.FieldWriteStringField("FrameRate", KTime::GetTimeModeText(lMode));
    const KPqxGlobalTimeSettings *lTime = pScene.GetGlobalTimeSettings();
    // Without time settings the protocol falls back to 1, snapping to 0 and the reference index to
    // -1.
    lFile.FieldWriteIntField("TimeFormat", lTime ? lTime->GetTimeProtocol() : 1);
    lFile.FieldWriteIntField("SnapOnFrames", lTime ? lTime->GetSnapOnFrameMode() : 0);
    lFile.FieldWriteIntField("ReferenceTimeIndex", lTime ? lTime->GetReferenceTimeIndex() : -1);
    // Testing lTime in the loop condition makes missing time settings write no markers.
    for (int i = 0; lTime && i < lTime->GetTimeMarkerCount(); ++i) {
        const KPqxTimeMarker *lMarker = lTime->GetTimeMarker(i);
        lFile.FieldWriteBegin("TimeMarker");
        lFile.FieldWriteString(lMarker->mName);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteTimeField("Time", lMarker->mTime);
        lFile.FieldWriteIntField("Loop", lMarker->mLoop ? 1 : 0);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// With a node the block gets a full model body, with the hidden and shading values forced by the
// flag; without one it gets the camera fields alone. In both cases the block is headed by pName.
void KPqxWriterPqx5::WriteViewerCamera(const char *pName, KPqxCamera &pCamera)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Camera");
    lFile.FieldWriteString(pName);
    lFile.FieldWriteBlockBegin();
    // A viewer camera is stored hidden and in wire frame; its node stays as the user left it.
    if (KPqxNode *lNode = pCamera.GetNode())
        WriteModelBody(*lNode, true);
    else
        WriteCameraFields(pCamera, pName, false);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
