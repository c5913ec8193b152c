#pragma once
// Containers the reader benchmarks write in memory before reading them back.

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"

#include <cstddef>
#include <vector>

namespace pqxbench {

/// Opens the file for writing in memory with the header's format version; false when it did not.
inline bool CreateMemoryFile(pqxsdk_2012_0::KPqxFile &pFile, int pVersion, bool pBinary = true)
{
    pqxsdk_2012_0::KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = pVersion;
    return pFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, false, &lInfo);
}

/// Closes the file written in memory and gives its bytes; none when closing failed.
inline std::vector<unsigned char> CloseMemoryFile(pqxsdk_2012_0::KPqxFile &pFile)
{
    std::vector<unsigned char> lBytes;
    void *lMemory = nullptr;
    size_t lSize = 0;
    if (pFile.ProjectClose(&lMemory, &lSize) && lMemory)
        lBytes.assign(static_cast<unsigned char *>(lMemory), static_cast<unsigned char *>(lMemory) + lSize);
    pqxsdk_2012_0::KPqxMemFree(lMemory);
    return lBytes;
}

/// Opens the bytes for reading and enters the block of the named top-level section; false
/// when either failed. The bytes must outlive the file.
inline bool OpenMemorySection(pqxsdk_2012_0::KPqxFile &pFile, const std::vector<unsigned char> &pBytes,
                              const char *pSection)
{
    return pFile.ProjectOpenMemory(const_cast<unsigned char *>(pBytes.data()), pBytes.size(), nullptr, false, true) &&
           pFile.FieldReadBegin(pSection) && pFile.FieldReadBlockBegin();
}

} // namespace pqxbench
