// What the fuzz targets that read a container's top-level fields with the three native readers
// share: the input opened as a memory container with its main section, the readers lent the
// file, and each field's block entered for a read.
#pragma once

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

/// Runs the read with the block of the index-th top-level field entered, when it has one.
template <typename Read>
void InTopField(pqxsdk_2012_0::KPqxFile &pFile, int pIndex, Read pRead)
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

/// Opens the input after its first byte (whose bit 0 sets the container's version-7 mode) as a
/// memory container and, when its main section opens, runs the visit with the manager, the file
/// and the readers of versions 7, 6 and 5 reading it. The preparation sees the manager and the
/// importer before the readers are made from it (its settings become theirs). Everything made
/// is ended afterwards.
template <typename Prepare, typename Visit>
void WithNativeReaders(const uint8_t *pData, size_t pSize, Prepare pPrepare, Visit pVisit)
{
    using namespace pqxsdk_2012_0;
    if (pSize < 2)
        return;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    pPrepare(lManager, lImporter);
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
            pVisit(lManager, lFile, lReader7, lReader6, lReader5);
            lReader7.GetData()->mFile = nullptr;
            lReader6.mFile = nullptr;
            lReader5.mFile = nullptr;
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
}

/// The same without a preparation.
template <typename Visit>
void WithNativeReaders(const uint8_t *pData, size_t pSize, Visit pVisit)
{
    WithNativeReaders(pData, pSize, [](pqxsdk_2012_0::KPqxSdkManager *, pqxsdk_2012_0::KPqxImporter *) {}, pVisit);
}

} // namespace fuzz
