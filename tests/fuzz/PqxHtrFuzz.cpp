// Arbitrary bytes as an HTR file read into a fresh scene after the header read, once with the
// reference node and the base options on and once with all three off. Every answer is allowed;
// nothing may crash, hang, leak or make room for frames the file does not hold.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxHtrOptions.h"
#include "readers/KPqxReader.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_htr", ".htr", pData, pSize);
    if (lPath.empty())
        return 0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    lImporter->SetIOSettings(lSettings);
    HtrImportOptionsFiller(*lSettings, nullptr);
    for (bool lOn : {true, false}) {
        KPqxReader *lReader = cPqxUnregisteredReaders[1].mCreate(*lManager, *lImporter, 0, 0);
        if (lReader && lReader->FileOpen(lPath.c_str())) {
            lReader->GetReadOptions(true);
            lSettings->SetBoolProp(cHtrCreateReferenceNode, lOn);
            lSettings->SetBoolProp(cHtrBaseTInOffset, lOn);
            lSettings->SetBoolProp(cHtrBaseRInPrerotation, lOn);
            if (KPqxScene *lScene = KPqxScene::Create(lManager, "scene"))
                lReader->Read(lScene);
            lReader->FileClose();
        }
        KPqxDelete(lReader);
    }
    lManager->Destroy();
    return 0;
}
