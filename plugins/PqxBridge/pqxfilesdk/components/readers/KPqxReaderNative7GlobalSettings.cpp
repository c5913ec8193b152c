// The version-7 reader's global settings: the "GlobalSettings" record at open, the settings
// blocks of its "Version5" block and the hand-over of producer cameras and camera switchers.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileVersion.h"
#include "readers/KPqxGlobalSettingsBlocks.h"
#include "readers/KPqxProducerCameraHandOver.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

namespace Blocks = KPqxGlobalSettingsBlocks;

namespace {

constexpr Blocks::Layout cVersion7Layout{7, false};
constexpr int cVersion7SettingsVersion = 1000;

} // namespace

bool KPqxReaderNative7::ReadGlobalSettingsOnOpen(KPqxGlobalSettings *pSettings, bool pMayOpenSection)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !pSettings)
        return false;
    bool lInObjects = false;
    bool lLook = true;
    if (pMayOpenSection) {
        if (!lFile->ProjectOpenMainSection())
            return false;
        int lMajor = 0, lMinor = 0, lRevision = 0;
        KPqxSplitFileVersion(lFile->GetSectionVersion(0), lMajor, lMinor, lRevision);
        // Files 7.0 keep the record inside "Objects"; later ones at the top level.
        if (lMinor == 0) {
            lLook = lFile->FieldReadBegin("Objects");
            if (lLook) {
                const bool lHasBlock = lFile->FieldHasBlock();
                lInObjects = lHasBlock && lFile->FieldReadBlockBegin();
                if (!lInObjects) {
                    if (lHasBlock)
                        lFile->FieldReadBlockEnd();
                    lFile->FieldReadEnd();
                    lLook = false;
                }
            }
        }
    }
    bool lRead = false;
    if (lLook && lFile->FieldReadBegin("GlobalSettings")) {
        if (lFile->FieldHasBlock()) {
            if (lFile->FieldReadBlockBegin()) {
                lFile->FieldReadIntField("Version", cVersion7SettingsVersion);
                lRead = ReadObjectProperties(pSettings);
            }
            lFile->FieldReadBlockEnd();
        }
        lFile->FieldReadEnd();
    }
    if (pMayOpenSection) {
        if (lInObjects) {
            lFile->FieldReadBlockEnd();
            lFile->FieldReadEnd();
        }
        lFile->FieldReadResetPosition();
        lFile->ProjectCloseSection();
    }
    return lRead;
}

void KPqxReaderNative7::ReadVersion5Settings(KPqxScene *pScene)
{
    if (pScene && mData && mData->mFile)
        Blocks::ReadVersion5(*mData->mFile, *pScene, cVersion7Layout);
}

void KPqxReaderNative7::MoveProducerCameras(KPqxScene *pScene)
{
    if (pScene && mData)
        KPqxProducerCameraHandOver::Run(mData->mObjectTable, *pScene,
                                        [this](KPqxObject *pNode) { UnregisterObject(pNode); });
}

void KPqxReaderNative7::ReadAmbientRenderSettings(KPqxScene *pScene)
{
    if (pScene && mData && mData->mFile)
        Blocks::ReadAmbientRenderSettings(*mData->mFile, *pScene, cVersion7Layout);
}

void KPqxReaderNative7::ReadFogOptions(KPqxScene *pScene)
{
    if (pScene && mData && mData->mFile)
        Blocks::ReadFogOptions(*mData->mFile, *pScene);
}

void KPqxReaderNative7::ReadShadowPlanes(KPqxScene *pScene)
{
    if (pScene && mData && mData->mFile)
        Blocks::ReadShadowPlanes(*mData->mFile, *pScene);
}

void KPqxReaderNative7::ReadTimeSettings(KPqxScene *pScene)
{
    if (pScene && mData && mData->mFile)
        Blocks::ReadTimeSettings(*mData->mFile, *pScene, cVersion7Layout);
}

void KPqxReaderNative7::ReadRendererSetting(KPqxScene *pScene)
{
    if (pScene && mData && mData->mFile)
        Blocks::ReadRendererSetting(*mData->mFile, *pScene, cVersion7Layout);
}

void KPqxReaderNative7::ReadSwitcher(KPqxScene *pScene)
{
    if (pScene && mData && mData->mFile)
        Blocks::ReadSwitcher(*mData->mFile, *pScene);
}

bool KPqxReaderNative7::ReadCameraSwitcherIndices(KPqxCameraSwitcher *pSwitcher)
{
    if (pSwitcher && mData && mData->mFile)
        Blocks::ReadCameraSwitcherIndices(*mData->mFile, *pSwitcher);
    return true;
}

KString KPqxReaderNative7::GetProducerCameraName(const KString &pName)
{
    return Blocks::GetProducerCameraName(pName, cVersion7Layout.mVersion);
}

} // namespace pqxsdk_2012_0
