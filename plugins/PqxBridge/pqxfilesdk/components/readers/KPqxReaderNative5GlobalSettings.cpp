// The version-5 reader's settings blocks, in the later layout's "Version5" block or at the top
// level of the layout before version 6, and the hand-over of producer cameras and camera
// switchers.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxGlobalLightSettings.h"
#include "readers/KPqxGlobalSettingsBlocks.h"
#include "readers/KPqxProducerCameraHandOver.h"

namespace pqxsdk_2012_0 {

namespace Blocks = KPqxGlobalSettingsBlocks;

namespace {

/// The layout of the reader's file.
Blocks::Layout Version5LayoutOf(const KPqxFile &pFile)
{
    // Taken afresh from the file on each call, so callers must have checked mFile before they hand
    // it over.
    return Blocks::Layout{5, pFile.IsBeforeVersion6()};
}

} // namespace

// Reads by one of two paths. The later layout goes to ReadVersion5 as a whole; the older one has
// its ambient, fog and shadow plane settings read one by one, then the legacy settings. Without a
// scene or an open file nothing happens.
void KPqxReaderNative5::ReadGlobalSettingsBlocks(KPqxScene *pScene)
{
    if (!pScene || !mFile)
        return;
    const Blocks::Layout lLayout = Version5LayoutOf(*mFile);
    if (!lLayout.mPreVersion6) {
        Blocks::ReadVersion5(*mFile, *pScene, lLayout);
        return;
    }
    // The reset has to come before the reads below: run after them, it would wipe whatever they
    // had put into the light settings.
    if (KPqxGlobalLightSettings *lLight = pScene->GetGlobalLightSettings())
        lLight->RestoreDefaults();
    Blocks::ReadAmbientRenderSettings(*mFile, *pScene, lLayout);
    Blocks::ReadFogOptions(*mFile, *pScene);
    Blocks::ReadShadowPlanes(*mFile, *pScene);
    ReadLegacyGlobalSettings(pScene);
}

void KPqxReaderNative5::ReadLegacyGlobalSettings(KPqxScene *pScene)
{
    // The callback lends this reader's own ReadCamera to the shared code, which gets only the file
    // and the scene and could not reach it otherwise.
    if (pScene && mFile)
        Blocks::ReadLegacyGlobalSettings(*mFile, *pScene, [this](KPqxCamera &pCamera) { ReadCamera(&pCamera); });
}

void KPqxReaderNative5::MoveProducerCameras(KPqxScene *pScene)
{
    if (!pScene)
        return;
    // The hand-over is given the object table and the scene but not mObjectNameMap, so the
    // callback lets it drop a node from that map too.
    KPqxProducerCameraHandOver::Run(mObjectTable, *pScene,
                                    [this](KPqxObject *pNode) { mObjectNameMap.RemoveObject(pNode); });
}

void KPqxReaderNative5::ReadAmbientRenderSettings(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadAmbientRenderSettings(*mFile, *pScene, Version5LayoutOf(*mFile));
}

void KPqxReaderNative5::ReadFogOptions(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadFogOptions(*mFile, *pScene);
}

void KPqxReaderNative5::ReadShadowPlanes(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadShadowPlanes(*mFile, *pScene);
}

void KPqxReaderNative5::ReadTimeSettings(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadTimeSettings(*mFile, *pScene, Version5LayoutOf(*mFile));
}

void KPqxReaderNative5::ReadRendererSetting(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadRendererSetting(*mFile, *pScene, Version5LayoutOf(*mFile));
}

void KPqxReaderNative5::ReadSwitcher(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadSwitcher(*mFile, *pScene);
}

bool KPqxReaderNative5::ReadCameraSwitcherIndices(KPqxCameraSwitcher *pSwitcher)
{
    if (pSwitcher && mFile)
        Blocks::ReadCameraSwitcherIndices(*mFile, *pSwitcher);
    // True comes back even without a switcher or a file, so the result does not tell whether any
    // indices were read.
    return true;
}

KString KPqxReaderNative5::GetProducerCameraName(const KString &pName)
{
    // The 5 is the same reader version that Version5LayoutOf puts into the layout.
    return Blocks::GetProducerCameraName(pName, 5);
}

} // namespace pqxsdk_2012_0
