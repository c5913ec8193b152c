// Arbitrary bytes opened as a memory container whose main section's top block is read as scene
// information and thumbnails by each native reader, as the settings blocks of the version-5
// format into a fresh scene, and as the global settings at open. Never a crash, a hang or a
// leak; the process-wide custom frame rate is restored after each input. The first byte sets
// the container's version-7 mode (bit 0); the rest is the container.
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxGlobalSettings.h"
#include "system/KTime.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// The scene information and thumbnail of the top block, then every settings block into a new
/// scene, each from the top of the block.
template <typename Reader>
void ReadBlocks(Reader &pReader, KPqxFile &pFile, KPqxSdkManager &pManager)
{
    pFile.FieldReadResetPosition();
    if (KPqxDocumentInfo *lInfo = pReader.ReadSceneInfo()) {
        if (KPqxThumbnail *lThumbnail = lInfo->GetSceneThumbnail())
            lThumbnail->Destroy();
        lInfo->Destroy();
    }
    pFile.FieldReadResetPosition();
    if (KPqxThumbnail *lThumbnail = pReader.ReadSceneThumbnail())
        lThumbnail->Destroy();
    KPqxScene *lScene = KPqxScene::Create(&pManager, "scene");
    pFile.FieldReadResetPosition();
    pReader.ReadSwitcher(lScene);
    pReader.ReadAmbientRenderSettings(lScene);
    pReader.ReadFogOptions(lScene);
    pReader.ReadShadowPlanes(lScene);
    pReader.ReadTimeSettings(lScene);
    pReader.ReadRendererSetting(lScene);
    pFile.FieldReadResetPosition();
    if constexpr (requires { pReader.ReadLegacyGlobalSettings(lScene); })
        pReader.ReadLegacyGlobalSettings(lScene);
    else
        pReader.ReadVersion5Settings(lScene);
    lScene->Destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lImporter->SetIOSettings(lSettings);
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 1) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection()) {
            KPqxReaderNative5 lReader5(*lManager, *lImporter, 0);
            lReader5.mFile = &lFile;
            ReadBlocks(lReader5, lFile, *lManager);
            lReader5.mFile = nullptr;
            KPqxReaderNative6 lReader6(*lManager, *lImporter, 0);
            lReader6.mFile = &lFile;
            ReadBlocks(lReader6, lFile, *lManager);
            lReader6.mFile = nullptr;
            KPqxReaderNative7 lReader7(*lManager, *lImporter, 0);
            if (KPqxReaderNative7Data *lData = lReader7.GetData()) {
                KPqxFile *lOwn = lData->mFile;
                lData->mFile = &lFile;
                ReadBlocks(lReader7, lFile, *lManager);
                lFile.FieldReadResetPosition();
                KPqxGlobalSettings *lGlobal = KPqxGlobalSettings::Create(lManager, "settings");
                lReader7.ReadGlobalSettingsOnOpen(lGlobal, false);
                lFile.ProjectCloseSection();
                // Allowed to open the section: it looks by the section's version and closes it.
                lReader7.ReadGlobalSettingsOnOpen(lGlobal, true);
                lGlobal->Destroy();
                lData->mFile = lOwn;
            }
            lReader6.mFile = &lFile;
            lReader6.ReadGlobalSettingsOnOpen();
            lReader6.mFile = nullptr;
        }
        lFile.ProjectClose();
    }
    KTime::SetCustomFrameRate(0.0);
    lImporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
