// Arbitrary bytes as a COLLADA file read by the COLLADA reader from its opening to its close,
// into a scene of a new manager: an error code or a scene, never a crash, hang or leak. The
// bytes become a file in memory, opened by its name below /proc/self/fd.
#include "collada/KPqxReaderCollada.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const int iFile = memfd_create("pqx_collada_fuzz", 0);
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

    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    if (pManager && iWritten == iSize) {
        pManager->CreateUserNotification("", "fuzz");
        KPqxScene *pScene = KPqxScene::Create(pManager, "");
        KPqxReaderCollada *pReader = KPqxNew<KPqxReaderCollada>(*pManager, 4);
        if (pReader && pScene) {
            if (pReader->FileOpen(sPath.c_str())) {
                if (!pReader->GetTakeInfo())
                    std::abort();
                pReader->Read(pScene);
            }
            pReader->FileClose();
        }
        KPqxDelete(pReader);
    }
    if (pManager)
        pManager->Destroy();
    close(iFile);
    return 0;
}
