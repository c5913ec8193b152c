// Arbitrary bytes opened as a memory container whose "Definitions" and "Objects" sections a
// native reader reads into a fresh scene: the object types, then every record through the
// per-type dispatch with its reference and document parts, creation, class templates and
// registration. Never a crash, a hang or a leak. The first byte chooses the reader (0: version
// 7, 1: version 6, 2: version 5, by its value modulo 3) and bit 2 the container's version-7
// mode; the rest is the container, text or binary as its bytes say.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void ReadVersion7(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, KPqxScene &pScene)
{
    // The reader works on the memory container for the call and owns none.
    KPqxReaderNative7 lReader(pManager, pImporter, 0);
    lReader.GetData()->mFile = &pFile;
    KPqxObjectTypeNames lTypes;
    lReader.ReadDefinitions(&pScene, lTypes);
    KPqxDocumentReferenceMap lReferences;
    lReferences.AddReference(false, "R", "Model::Scene", "", "", 0);
    lReader.ReadObjects(&pScene, lTypes, &lReferences);
    KPqxReaderNative7::DestroyClassTemplates(lReader.GetData()->mClassTemplates);
    lReader.GetData()->mFile = nullptr;
}

void ReadVersion6(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, KPqxScene &pScene)
{
    KPqxReaderNative6 lReader(pManager, pImporter, 0);
    lReader.mFile = &pFile;
    KPqxObjectTypeEntries lTypes;
    lReader.ReadDefinitions(&pScene, lTypes);
    KPqxDocumentReferenceMap lReferences;
    lReferences.AddReference(false, "R", "Model::A", "", "");
    lReader.ReadObjects(&pScene, lTypes, &lReferences);
    KPqxReaderNative6::DestroyClassTemplates(lReader.mClassTemplates);
    lReader.mFile = nullptr;
}

void ReadVersion5(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, KPqxScene &pScene)
{
    KPqxReaderNative5 lReader(pManager, pImporter, 0);
    lReader.mFile = &pFile;
    lReader.DetectPreVersion6Layout(false);
    KPqxObjectTypeEntries lTypes;
    lReader.ReadDefinitions(&pScene, lTypes);
    lReader.ReadObjects(&pScene, lTypes);
    lReader.mFile = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 4) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection()) {
            switch (pData[0] % 3) {
            case 0:
                ReadVersion7(*lManager, *lImporter, lFile, *lScene);
                break;
            case 1:
                ReadVersion6(*lManager, *lImporter, lFile, *lScene);
                break;
            default:
                ReadVersion5(*lManager, *lImporter, lFile, *lScene);
                break;
            }
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    return 0;
}
