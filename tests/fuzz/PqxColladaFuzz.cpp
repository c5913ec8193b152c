// Arbitrary bytes as a COLLADA file read by the COLLADA reader from its opening to its close,
// into a scene of a new manager: an error code or a scene, never a crash, hang or leak. The
// bytes become a file in memory, opened by its name below /proc/self/fd.
#include "collada/KPqxReaderCollada.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"

#include "FuzzMemoryNamedFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const fuzz::MemoryNamedFile lFile("pqx_collada_fuzz", pData, iSize);
    if (!lFile.IsWhole())
        return 0;
    const std::string &sPath = lFile.GetPath();

    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    if (pManager) {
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
    return 0;
}
