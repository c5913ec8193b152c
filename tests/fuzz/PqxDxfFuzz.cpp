// Arbitrary bytes as a DXF file read by the DXF reader with each object derivation into a
// scene of a new manager: a scene or a refusal, never a crash, hang or leak. The bytes become
// a file in memory, opened by its name below /proc/self/fd.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "dxf/KPqxReaderDxf.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxIOSettings.h"

#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const int iFile = memfd_create("pqx_dxf_fuzz", 0);
    if (iFile < 0)
        return 0;
    size_t iWritten = 0;
    while (iWritten < iSize) {
        const ssize_t iStep = write(iFile, pData + iWritten, iSize - iWritten);
        if (iStep <= 0)
            break;
        iWritten += size_t(iStep);
    }
    const std::string sPath = "/proc/self/fd/" + std::to_string(iFile);

    KPqxSdkManager *pManager = iWritten == iSize ? KPqxSdkManager::Create() : nullptr;
    if (pManager) {
        KPqxIOSettings *pSettings = KPqxIOSettings::Create(pManager, "IOSRoot");
        if (pSettings) {
            DxfImportOptionsFiller(*pSettings, nullptr);
            for (int iDerivation = 0; iDerivation < 3; ++iDerivation) {
                pSettings->SetEnumProp("Import|AdvOptGrp|Dxf|ObjectDerivation", iDerivation);
                pSettings->SetBoolProp("Import|AdvOptGrp|Dxf|WeldVertices", iDerivation != 1);
                KPqxScene *pScene = KPqxScene::Create(pManager, "");
                KPqxReaderDxf *pReader = KPqxNew<KPqxReaderDxf>(*pManager, 2);
                if (pReader && pScene) {
                    pReader->SetIOSettings(pSettings);
                    if (pReader->FileOpen(sPath.c_str()))
                        pReader->Read(pScene);
                    pReader->FileClose();
                }
                KPqxDelete(pReader);
                if (pScene)
                    pScene->Destroy();
            }
            pSettings->Destroy();
        }
        pManager->Destroy();
    }
    close(iFile);
    return 0;
}
