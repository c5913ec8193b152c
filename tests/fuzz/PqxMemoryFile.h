// What the native container's fuzz targets and seed makers share: files created in memory and
// files read from bytes, with the version-7 flag on and the main section open.
#pragma once

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

/// Opens the bytes (which must outlive the reading) with their main section; false when the
/// file refuses them.
inline bool OpenPqxMemory(pqxsdk_2012_0::KPqxFile &pFile, const uint8_t *pData, size_t pSize,
                          pqxsdk_2012_0::KPqxFileHeaderInfo *pHeaderInfo = nullptr)
{
    pFile.SetVersion7(true);
    return pFile.ProjectOpenMemory(const_cast<uint8_t *>(pData), pSize, nullptr, false, true, pHeaderInfo);
}

/// Starts a file in memory in the encoding; false when that fails.
inline bool CreatePqxMemory(pqxsdk_2012_0::KPqxFile &pFile, bool pBinary)
{
    pFile.SetVersion7(true);
    return pFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, false);
}

/// Ends a file created in memory: its bytes, empty when an error stands.
inline std::vector<uint8_t> ClosePqxMemory(pqxsdk_2012_0::KPqxFile &pFile)
{
    const bool lSound = pFile.GetLastErrorID() == -1;
    void *lBlock = nullptr;
    size_t lSize = 0;
    pFile.ProjectClose(&lBlock, &lSize);
    const auto *lBytes = static_cast<const uint8_t *>(lBlock);
    std::vector<uint8_t> lResult;
    if (lSound && lBytes)
        lResult.assign(lBytes, lBytes + lSize);
    pqxsdk_2012_0::KPqxMemFree(lBlock);
    return lResult;
}

} // namespace fuzz
