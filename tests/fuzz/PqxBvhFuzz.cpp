// Arbitrary bytes as a BVH file read into a fresh scene, once with the frame-count option at 0
// and once at 50, after the options scan. Every answer is allowed; nothing may crash, hang,
// leak or make room for frames the file does not hold.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxReader.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_bvh", ".bvh", pData, pSize);
    if (lPath.empty())
        return 0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    lImporter->SetIOSettings(lSettings);
    BvhImportOptionsFiller(*lSettings, nullptr);
    for (int lFrames : {0, 50}) {
        KPqxReader *lReader = cPqxUnregisteredReaders[0].mCreate(*lManager, *lImporter, 0, 0);
        if (lReader && lReader->FileOpen(lPath.c_str())) {
            lReader->GetReadOptions(true);
            lSettings->SetIntProp("Import|AdvOptGrp|FileFormat|Motion_Base|MotionFrameCount", lFrames);
            if (KPqxScene *lScene = KPqxScene::Create(lManager, "scene"))
                lReader->Read(lScene);
            lReader->FileClose();
        }
        KPqxDelete(lReader);
    }
    lManager->Destroy();
    return 0;
}
