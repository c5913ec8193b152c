// Arbitrary bytes handed to an importer as a memory stream with the built-in formats: opened
// (the native reader generation is chosen by probing the bytes), its options read and imported
// into a fresh scene. Every answer is allowed; nothing may crash, hang or leak.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxStream.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    if (!lManager)
        return 0;
    std::vector<uint8_t> lBytes(pData, pData + pSize);
    lBytes.push_back(0);
    KPqxStream *lStream = KPqxNew<KPqxStream>();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "");
    KPqxScene *lScene = KPqxScene::Create(lManager, "");
    if (lStream && lImporter && lScene && lStream->OpenMemory(lBytes.data(), pSize, false)) {
        if (lImporter->InitializeFromStream(lStream, nullptr, nullptr)) {
            lImporter->GetImportOptions(false);
            lImporter->Import(lScene);
        }
    } else {
        KPqxDelete(lStream);
    }
    if (lImporter)
        lImporter->Destroy();
    if (lScene)
        lScene->Destroy();
    lManager->Destroy();
    return 0;
}
