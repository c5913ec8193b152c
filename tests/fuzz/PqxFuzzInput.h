// The input file of the interchange SDK's fuzz targets that read files by name: one per process,
// rewritten by every run, in plain C++ (the SDK links nothing of Qt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

/// Writes the bytes to "/tmp/fuzz_<name>_<process id><extension>", removed when the process
/// ends; its path, or empty when it cannot be written whole. One name per process.
inline std::string WritePqxInputFile(const char *pName, const char *pExtension, const uint8_t *pData, size_t pSize)
{
    static const std::string s_sPath = std::string("/tmp/fuzz_") + pName + "_" + std::to_string(getpid()) + pExtension;
    static const int s_iRemoval = std::atexit([] { std::remove(s_sPath.c_str()); });
    (void)s_iRemoval;
    const std::string &lPath = s_sPath;
    std::FILE *lFile = std::fopen(lPath.c_str(), "wb");
    if (!lFile)
        return std::string();
    const bool lWritten = std::fwrite(pData, 1, pSize, lFile) == pSize;
    return std::fclose(lFile) == 0 && lWritten ? lPath : std::string();
}

} // namespace fuzz
