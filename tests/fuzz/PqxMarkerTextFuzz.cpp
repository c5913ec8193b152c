// Arbitrary bytes as a TRC file, as an MCD and an AOA file, each read into a fresh scene after
// the options scan, and as a time-code file. Every answer is allowed; nothing may crash, hang,
// leak or make room for frames the file does not hold.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxTrcTimeCode.h"
#include "readers/KPqxReader.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_marker_text", ".txt", pData, pSize);
    if (lPath.empty())
        return 0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    lImporter->SetIOSettings(lSettings);
    BvhImportOptionsFiller(*lSettings, nullptr);
    // The TRC, AOA and MCD readers of the formats the registry leaves out.
    for (int lIndex : {2, 6, 7}) {
        KPqxReader *lReader = cPqxUnregisteredReaders[lIndex].mCreate(*lManager, *lImporter, 0, 0);
        if (lReader && lReader->FileOpen(lPath.c_str())) {
            lReader->GetReadOptions(true);
            if (KPqxScene *lScene = KPqxScene::Create(lManager, "scene"))
                lReader->Read(lScene);
            lReader->FileClose();
        }
        KPqxDelete(lReader);
    }
    KTime lStart;
    int lMode = 0;
    KPqxTrcReadTimeCodeFile(lPath.c_str(), lSettings, lStart, &lMode);
    lManager->Destroy();
    return 0;
}
