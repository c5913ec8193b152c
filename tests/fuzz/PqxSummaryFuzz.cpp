// Arbitrary bytes opened as a memory container without its main section, whose read options
// the native readers learn: the "Summary" record looked for in every extended section, the
// version-5 layout decision, and the scans of the main section of the three versions. Never a
// crash, a hang or a leak. The first byte sets the container's version-7 mode (bit 0); the rest
// is the container, text or binary as its bytes say.
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lImporter->SetIOSettings(lSettings);
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 1) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        // Each record the look-up finds, then what the readers make of the file through it.
        if (KPqxFileSummary::OpenRecord(lFile)) {
            KPqxFileSummary::ReadRecordKeys(lFile, *lSettings);
            KPqxFileSummary::CloseRecord(lFile);
        }
        KPqxReaderNative5 lReader5(*lManager, *lImporter, 0);
        lReader5.GetReadOptions(&lFile, true);
        lReader5.mFile = &lFile;
        lReader5.DetectPreVersion6Layout(true);
        lReader5.mFile = nullptr;
        KPqxReaderNative6 lReader6(*lManager, *lImporter, 0);
        lReader6.GetReadOptions(&lFile, true);
        KPqxReaderNative7 lReader7(*lManager, *lImporter, 0);
        lReader7.GetReadOptions(&lFile, true);
        // A section left open is scanned in place.
        if (lFile.ProjectOpenMainSection()) {
            lReader6.GetReadOptions(&lFile, true);
            KPqxFileSummary::Scan(lFile, *lSettings, true);
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
