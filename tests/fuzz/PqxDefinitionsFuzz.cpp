// Arbitrary bytes opened as a memory container whose "Definitions" section the
// native readers read: the statistics of an open, the object-type lists of the
// three versions with their class templates, the version-5 layout decision, and
// for every listed type its class (found or registered) and an object made with
// the templates. Never a crash, a hang, a leak or unbounded growth of the class
// registry. The first byte sets the container's version-7 mode (bit 0); the
// rest is the container, text or binary as its bytes say.
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "readers/KPqxStatistics.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// The class and an object of each listed type, with the templates.
template <typename Reader>
void MakeObjects(Reader &pReader, KPqxSdkManager &pManager, const std::vector<KString> &pTypes,
                 const KPqxClassTemplateMap &pTemplates)
{
    for (const KString &lType : pTypes) {
        const KPqxClassId lClass = pReader.FindOrRegisterObjectClass(lType, "", pManager);
        if (KPqxObject *lObject = Reader::CreateOrReuseObject(&pManager, lType, nullptr, lClass, pTemplates))
            lObject->Destroy();
    }
}

void ReadVersion7(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile)
{
    // The reader works on the memory container for the call and owns none.
    KPqxReaderNative7 lReader(pManager, pImporter, 0);
    lReader.GetData()->mFile = &pFile;
    lReader.ReadDefinitionsStatistics();
    KPqxStatistics lStatistics;
    lReader.GetStatistics(&lStatistics);
    if (pFile.ProjectOpenMainSection()) {
        KPqxObjectTypeNames lTypes;
        lReader.ReadDefinitions(nullptr, lTypes);
        MakeObjects(lReader, pManager, lTypes, lReader.GetData()->mClassTemplates);
        KPqxReaderNative7::DestroyClassTemplates(lReader.GetData()->mClassTemplates);
        pFile.FieldReadResetPosition();
        pFile.ProjectCloseSection();
    }
    lReader.GetData()->mFile = nullptr;
}

void ReadVersion6(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile)
{
    KPqxReaderNative6 lReader(pManager, pImporter, 0);
    lReader.mFile = &pFile;
    lReader.ReadDefinitionsStatistics();
    if (pFile.ProjectOpenMainSection()) {
        KPqxObjectTypeEntries lEntries;
        lReader.ReadDefinitions(nullptr, lEntries);
        std::vector<KString> lTypes;
        for (const KPqxObjectTypeEntry &lEntry : lEntries)
            lTypes.push_back(lEntry.mName);
        MakeObjects(lReader, pManager, lTypes, lReader.mClassTemplates);
        KPqxReaderNative6::DestroyClassTemplates(lReader.mClassTemplates);
        pFile.FieldReadResetPosition();
        pFile.ProjectCloseSection();
    }
    lReader.mFile = nullptr;
}

void ReadVersion5(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile)
{
    KPqxReaderNative5 lReader(pManager, pImporter, 0);
    lReader.mFile = &pFile;
    lReader.DetectPreVersion6Layout(true);
    if (pFile.ProjectOpenMainSection()) {
        lReader.DetectPreVersion6Layout(false);
        KPqxObjectTypeEntries lEntries;
        lReader.ReadDefinitions(nullptr, lEntries);
        pFile.FieldReadResetPosition();
        pFile.ProjectCloseSection();
    }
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
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 1) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        ReadVersion7(*lManager, *lImporter, lFile);
        ReadVersion6(*lManager, *lImporter, lFile);
        ReadVersion5(*lManager, *lImporter, lFile);
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    return 0;
}
