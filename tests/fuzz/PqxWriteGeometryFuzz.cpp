// The version-7 writer over geometry built from arbitrary bytes (see PqxWriteGeometryInput.h):
// written into memory files of both encodings and both layouts and read back through the block
// reader. A write may fail with an error; a crash, a leak or a read outside a buffer may not.
#include "PqxWriteGeometryInput.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "writers/KPqxWriterPqx7.h"

#include "support/pqx/PqxFileTree.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    using namespace pqxsdk_2012_0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxExporter *lExporter = KPqxExporter::Create(lManager, "exporter");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lExporter->SetIOSettings(lSettings);
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    fuzz::PqxGeometryBytes lIn(pData, pSize);
    fuzz::PqxGeometryBuild(*lScene, lIn);
    for (const char *lVersion : {"PQX201200", "PQX201100"})
        for (const bool lBinary : {true, false}) {
            KPqxWriterPqx7 lWriter(*lManager, lExporter, lBinary ? 1 : 0, 0);
            lWriter.SetFileExportVersion(lVersion);
            KPqxFile lFile;
            lFile.SetVersion7(true);
            if (!lFile.ProjectCreateMemoryDirect(nullptr, 0, &lWriter, lWriter.GetContainerVersion(), lBinary, false))
                continue;
            lWriter.WriteBody(lScene, &lFile);
            void *lBytes = nullptr;
            size_t lSize = 0;
            if (lFile.ProjectClose(&lBytes, &lSize) && lBytes) {
                test::PqxFileTree lTree;
                // A file the writer reports as written must read back.
                if (!lTree.ReadMemory(lBytes, lSize) && lWriter.GetLastErrorID() == -1) {
                    std::fprintf(stderr, "%s %s: %s\n", lVersion, lBinary ? "binary" : "text", lTree.GetError().c_str());
                    std::abort();
                }
            }
            KPqxMemFree(lBytes);
        }
    lScene->Destroy();
    lExporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
