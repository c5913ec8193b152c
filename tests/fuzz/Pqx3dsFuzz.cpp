// Arbitrary bytes as a 3DS file, read twice in a row by the SDK's 3DS reader, each time into a
// scene of a new manager: a scene or a refusal, never a crash, hang or leak, and the second read
// ends as the first did, since no read inherits what an earlier one left in the toolkit.
#include "3ds/reader/KPqxReader3ds.h"
#include "3ds/Tk3dsError.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"

#include "FuzzMemoryNamedFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

/// Whether the read succeeded; false too when nothing could be set up.
bool Read3dsFuzzFile(const std::string &sPath)
{
    bool bRead = false;
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    if (!pManager)
        return false;
    KPqxScene *pScene = KPqxScene::Create(pManager, "");
    KPqxReader3ds *pReader = KPqxNew<KPqxReader3ds>(*pManager, 3);
    if (pReader && pScene && pReader->FileOpen(sPath.c_str()))
        bRead = pReader->Read(pScene);
    if (pReader)
        pReader->FileClose();
    KPqxDelete(pReader);
    pManager->Destroy();
    if (Tk3dsErrorPending())
        std::abort();
    return bRead;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const fuzz::MemoryNamedFile lFile("pqx_3ds_fuzz", pData, iSize);
    if (!lFile.IsWhole())
        return 0;
    const bool bFirst = Read3dsFuzzFile(lFile.GetPath());
    if (Read3dsFuzzFile(lFile.GetPath()) != bFirst)
        std::abort();
    return 0;
}
