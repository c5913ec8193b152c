// Arbitrary bytes opened as a memory container whose first top-level record is read as an
// object's property block: never a crash, a hang, a leak or a read past what the file holds.
// The first byte chooses the reader (bits 0 and 1: 0 version 5, 1 version 6, else 7) and, for
// version 6, whether attribute properties are read (bit 2); the rest is the container. The
// object is a node with a camera attribute.
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void ReadRecord(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, int pVersion, bool pAttributes)
{
    KPqxNode *lNode = KPqxNode::Create(&pManager, "node");
    lNode->SetNodeAttribute(KPqxCamera::Create(&pManager, "camera"));
    if (pVersion == 7) {
        // The reader works on the memory container for the call and owns none.
        KPqxReaderNative7 lReader(pManager, pImporter, 0);
        lReader.GetData()->mFile = &pFile;
        lReader.ReadObjectProperties(lNode);
        lReader.GetData()->mFile = nullptr;
    } else if (pVersion == 6) {
        KPqxReaderNative6 lReader(pManager, pImporter, 0);
        lReader.ReadObjectProperties(lNode, &pFile, pAttributes);
    } else {
        KPqxReaderNative5 lReader(pManager, pImporter, 0);
        lReader.mFile = &pFile;
        pFile.SetBeforeVersion6(true);
        lReader.ReadProperties(lNode);
        lReader.ReadUserProperties(lNode);
        lReader.mFile = nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    const int lVersion = (pData[0] & 3) == 0 ? 5 : (pData[0] & 3) == 1 ? 6 : 7;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxFile lFile;
    lFile.SetVersion7Mode(lVersion == 7);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true)) {
        if (lFile.FieldReadBeginAt(0, 0) && lFile.FieldReadBlockBegin()) {
            ReadRecord(*lManager, *lImporter, lFile, lVersion, (pData[0] & 4) != 0);
            lFile.FieldReadBlockEnd();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    return 0;
}
