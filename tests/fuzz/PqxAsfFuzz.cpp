// Arbitrary bytes as an ASF skeleton file: parsed with and without the collapse of bones
// without channels, the skeleton printed to a scratch file and that file parsed again, then
// read through the ASF reader into a fresh scene with and without dummy nodes. Every answer is
// allowed; nothing may crash, hang or leak.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxAsfFile.h"
#include "readers/KPqxReader.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_asf", ".asf", pData, pSize);
    const std::string lPrinted = fuzz::WritePqxInputFile("pqx_asf_printed", ".asf", pData, 0);
    if (lPath.empty() || lPrinted.empty())
        return 0;
    for (bool lCollapse : {false, true}) {
        KPqxAsfSkeleton *lSkeleton = KPqxAsfSkeleton::Create();
        KPqxAsfFile lFile;
        const bool lParsed = lFile.Open(lPath.c_str(), "r") && lFile.Parse(lSkeleton, lCollapse, lCollapse, lCollapse);
        lFile.Close();
        KPqxAsfFile lOut;
        if (lParsed && lOut.Open(lPrinted.c_str(), "w") && lOut.Print(lSkeleton) && lOut.Close()) {
            KPqxAsfSkeleton *lAgain = KPqxAsfSkeleton::Create();
            KPqxAsfFile lIn;
            if (lIn.Open(lPrinted.c_str(), "r"))
                lIn.Parse(lAgain, false, true, true);
            lIn.Close();
            lAgain->Destroy();
        }
        lSkeleton->Destroy();
    }
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    lImporter->SetIOSettings(lSettings);
    AsfImportOptionsFiller(*lSettings, nullptr);
    for (bool lDummies : {false, true}) {
        KPqxReader *lReader = cPqxUnregisteredReaders[3].mCreate(*lManager, *lImporter, 0, 0);
        if (lReader && lReader->FileOpen(lPath.c_str())) {
            lReader->GetReadOptions(true);
            lSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Acclaim_ASF|MotionDummyNodes", lDummies);
            lSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Acclaim_ASF|MotionLimits", lDummies);
            if (KPqxScene *lScene = KPqxScene::Create(lManager, "scene"))
                lReader->Read(lScene);
            lReader->FileClose();
        }
        KPqxDelete(lReader);
    }
    // The settings own the last skeleton read.
    lSettings->GetImportMotionInfo().Reset(0);
    lManager->Destroy();
    return 0;
}
