// Arbitrary bytes read by a native reader through a memory stream. The first byte chooses the
// reader (bits 0 and 1: 0 the version-5, 1 the version-6, else the version-7 reader) and a few
// import options (bits 2 to 4); the rest is the stream, which the reader opens, then its
// version, render resolution and read options are asked, it reads into a fresh scene of a
// fresh manager and closes. Every answer is allowed; nothing may crash, hang or leak.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxStream.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

KPqxReader *MakeReader(int pChoice, KPqxSdkManager &pManager, KPqxImporter &pImporter)
{
    if (pChoice == 0)
        return KPqxNew<KPqxReaderNative5>(pManager, pImporter, 0);
    if (pChoice == 1)
        return KPqxNew<KPqxReaderNative6>(pManager, pImporter, 0);
    return KPqxNew<KPqxReaderNative7>(pManager, pImporter, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize == 0)
        return 0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    if (!lManager)
        return 0;
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "");
    if (lSettings && lImporter) {
        lSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Animation", (pData[0] & 4) != 0);
        lSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Global_Settings", (pData[0] & 8) != 0);
        lSettings->SetBoolProp("Import|IncludeGrp|Animation", (pData[0] & 16) != 0);
        lImporter->SetIOSettings(lSettings);
        std::vector<uint8_t> lBytes(pData + 1, pData + pSize);
        lBytes.push_back(0);
        KPqxReader *lReader = MakeReader(pData[0] & 3, *lManager, *lImporter);
        KPqxStream lStream;
        if (lReader && lStream.OpenMemory(lBytes.data(), pSize - 1, false) && lReader->FileOpen(&lStream)) {
            int lMajor = 0, lMinor = 0, lRevision = 0;
            lReader->GetVersion(lMajor, lMinor, lRevision);
            KString lCamera, lMode;
            double lWidth = 0.0, lHeight = 0.0;
            lReader->GetDefaultRenderResolution(lCamera, lMode, lWidth, lHeight);
            lReader->GetReadOptions(true);
            if (KPqxScene *lScene = KPqxScene::Create(lManager, "")) {
                lReader->Read(lScene);
                lScene->Destroy();
            }
            lReader->FileClose();
        }
        KPqxDelete(lReader);
    }
    if (lImporter)
        lImporter->Destroy();
    if (lSettings)
        lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
