// The version-6 reader's global settings: the axis system, unit and time mode of the
// "GlobalSettings" record at open, the settings blocks of its "Version5" block and the
// hand-over of producer cameras and camera switchers.
#include "readers/KPqxReaderNative6.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxGlobalSettingsBlocks.h"
#include "readers/KPqxProducerCameraHandOver.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

namespace Blocks = KPqxGlobalSettingsBlocks;

namespace {

constexpr Blocks::Layout cVersion6Layout{6, false};
constexpr int cVersion6SettingsVersion = 1000;

} // namespace

void KPqxReaderNative6::ReadGlobalSettingsOnOpen()
{
    if (!mFile || !mFile->ProjectOpenMainSection())
        return;
    if (mFile->FieldReadBegin("Objects")) {
        if (mFile->FieldHasBlock()) {
            if (mFile->FieldReadBlockBegin()) {
                KPqxGlobalSettings *lSettings = KPqxGlobalSettings::Create(mManager, "TempGlobalSettings");
                if (lSettings && mFile->FieldReadBegin("GlobalSettings")) {
                    if (mFile->FieldHasBlock()) {
                        if (mFile->FieldReadBlockBegin()) {
                            mFile->FieldReadIntField("Version", cVersion6SettingsVersion);
                            ReadObjectProperties(lSettings);
                            mAxisSystem = lSettings->GetAxisSystem();
                            mSystemUnit = lSettings->GetSystemUnit();
                            mTimeMode = lSettings->GetTimeMode();
                        }
                        mFile->FieldReadBlockEnd();
                    }
                    mFile->FieldReadEnd();
                }
                if (lSettings)
                    lSettings->Destroy();
            }
            mFile->FieldReadBlockEnd();
        }
        mFile->FieldReadEnd();
    }
    mFile->FieldReadResetPosition();
    mFile->ProjectCloseSection();
}

void KPqxReaderNative6::ReadVersion5Settings(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadVersion5(*mFile, *pScene, cVersion6Layout);
}

void KPqxReaderNative6::MoveProducerCameras(KPqxScene *pScene)
{
    if (!pScene)
        return;
    KPqxProducerCameraHandOver::Run(mObjectTable, *pScene,
                                    [this](KPqxObject *pNode) { mObjectNameMap.RemoveObject(pNode); });
}

void KPqxReaderNative6::ReadAmbientRenderSettings(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadAmbientRenderSettings(*mFile, *pScene, cVersion6Layout);
}

void KPqxReaderNative6::ReadFogOptions(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadFogOptions(*mFile, *pScene);
}

void KPqxReaderNative6::ReadShadowPlanes(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadShadowPlanes(*mFile, *pScene);
}

void KPqxReaderNative6::ReadTimeSettings(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadTimeSettings(*mFile, *pScene, cVersion6Layout);
}

void KPqxReaderNative6::ReadRendererSetting(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadRendererSetting(*mFile, *pScene, cVersion6Layout);
}

void KPqxReaderNative6::ReadSwitcher(KPqxScene *pScene)
{
    if (pScene && mFile)
        Blocks::ReadSwitcher(*mFile, *pScene);
}

bool KPqxReaderNative6::ReadCameraSwitcherIndices(KPqxCameraSwitcher *pSwitcher)
{
    if (pSwitcher && mFile)
        Blocks::ReadCameraSwitcherIndices(*mFile, *pSwitcher);
    return true;
}

KString KPqxReaderNative6::GetProducerCameraName(const KString &pName)
{
    return Blocks::GetProducerCameraName(pName, cVersion6Layout.mVersion);
}

} // namespace pqxsdk_2012_0
