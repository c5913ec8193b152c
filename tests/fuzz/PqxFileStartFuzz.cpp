// The native container over arbitrary bytes: opened from memory with and without the version-7
// flag and the main section, then the footer that ends the input is read. Any answer is fine;
// a crash, a hang, a leak or a read outside the input is not.
#include "fileio/KPqxFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    // A copy of exactly the input's size, so that the sanitizer sees any read past it.
    std::vector<uint8_t> lBytes(pData, pData + pSize);
    for (const bool lVersion7 : {false, true}) {
        KPqxFile lFile;
        lFile.SetVersion7(lVersion7);
        if (!lFile.ProjectOpenMemory(lBytes.empty() ? nullptr : lBytes.data(), lBytes.size(), nullptr, false,
                                     lVersion7))
            continue;
        int64_t lStart = 0;
        int lVersion = 0;
        if (lFile.ReadSectionFooter(int64_t(pSize), lStart, lVersion) && (lStart < 0 || lStart > int64_t(pSize)))
            std::abort();
        if (lFile.GetStreamPosition() != int64_t(pSize))
            std::abort();
        lFile.ProjectClose();
    }
    return 0;
}
