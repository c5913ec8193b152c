// Arbitrary bytes opened as a memory container whose top-level fields are read as node
// attributes: each field, with its own name as the kind keyword, as a version-7 "NodeAttribute"
// record, as a version-6 model's attribute and as a version-5 model record, each into fresh
// objects. Never a crash, a hang or a leak. Bit 0 of the first byte sets the container's
// version-7 mode; the rest is the container.
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxNode.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Runs the read with the block of the index-th top-level field entered, when it has one.
template <typename Read>
void InField(KPqxFile &pFile, int pIndex, Read pRead)
{
    if (!pFile.FieldReadBeginAt(pIndex, 0))
        return;
    const bool lHasBlock = pFile.FieldHasBlock();
    if (pFile.FieldReadBlockBegin()) {
        pRead();
        pFile.FieldReadBlockEnd();
    } else if (lHasBlock) {
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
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
        if (lFile.ProjectOpenMainSection()) {
            KPqxReaderNative7 lReader7(*lManager, *lImporter, 0);
            KPqxReaderNative6 lReader6(*lManager, *lImporter, 0);
            KPqxReaderNative5 lReader5(*lManager, *lImporter, 0);
            lReader7.GetData()->mFile = &lFile;
            lReader6.mFile = &lFile;
            lReader5.mFile = &lFile;
            lReader5.DetectPreVersion6Layout(false);
            const int lCount = lFile.FieldGetCount();
            for (int i = 0; i < lCount; ++i) {
                const std::string lKeyword = lFile.FieldGetName(i);
                InField(lFile, i, [&] { lReader7.ReadNodeAttribute(lKeyword.c_str(), "A", i + 1, nullptr); });
                InField(lFile, i, [&] {
                    bool lIncludeProperties = false;
                    lReader6.ReadModelNodeAttribute(KPqxNode::Create(lManager, "M"), lKeyword.c_str(), nullptr,
                                                    lIncludeProperties);
                });
                InField(lFile, i, [&] { lReader5.ReadNodeAttribute(KPqxNode::Create(lManager, "M")); });
            }
            lReader7.GetData()->mFile = nullptr;
            lReader6.mFile = nullptr;
            lReader5.mFile = nullptr;
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    return 0;
}
