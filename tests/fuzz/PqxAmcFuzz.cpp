// Arbitrary bytes as an AMC file read onto the skeleton of a fixed ASF file: once with the
// gimbal killer as the rotation filter into a fresh scene, where the nodes are built anew, and
// once with the unroll filter into the scene the ASF read filled, where the curves go to the
// existing nodes. Every answer is allowed; nothing may crash, hang or leak.
#include "animation/KFCurveSettings.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxReader.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

constexpr int cAmcFuzzAsfReader = 3, cAmcFuzzAmcReader = 4;

KPqxReader *NewAmcFuzzReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pIndex)
{
    return cPqxUnregisteredReaders[pIndex].mCreate(pManager, pImporter, 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_amc", ".amc", pData, pSize);
    if (lPath.empty())
        return 0;
    const int lFilter = GetRotationFilterMode();
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    lImporter->SetIOSettings(lSettings);
    AsfImportOptionsFiller(*lSettings, nullptr);
    AmcImportOptionsFiller(*lSettings, nullptr);
    for (int lMode : {1, 2}) {
        SetRotationFilterMode(lMode);
        KPqxReader *lAmc = NewAmcFuzzReader(*lManager, *lImporter, cAmcFuzzAmcReader);
        KPqxReader *lAsf = NewAmcFuzzReader(*lManager, *lImporter, cAmcFuzzAsfReader);
        KPqxScene *lAsfScene = KPqxScene::Create(lManager, "asf");
        if (lAmc && lAsf && lAmc->FileOpen(lPath.c_str()) && lAmc->GetReadOptions(true) &&
            lAsf->FileOpen(PQX_AMC_FUZZ_ASF) && lAsf->GetReadOptions(true) && lAsf->Read(lAsfScene))
            lAmc->Read(lMode == 1 ? KPqxScene::Create(lManager, "amc") : lAsfScene);
        KPqxDelete(lAmc);
        KPqxDelete(lAsf);
    }
    SetRotationFilterMode(lFilter);
    // The settings leave the skeleton they own to the record's reset.
    lSettings->GetImportMotionInfo().Reset(0);
    lManager->Destroy();
    return 0;
}
