// The sections of the native container over arbitrary bytes: opened from memory without the
// main section, every listed section opened, its top level walked through the field interface
// (one nested level entered) and closed. Any answer is fine; a crash, a hang, a leak, a read
// outside the input or a section list out of file order is not.
#include "fileio/KPqxFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

unsigned Touch(const void *pData, int pSize)
{
    unsigned lSum = 0;
    const auto *lBytes = static_cast<const unsigned char *>(pData);
    for (int i = 0; pData && i < pSize; ++i)
        lSum += lBytes[i];
    return lSum;
}

unsigned WalkTopLevel(KPqxFile &pFile)
{
    unsigned lSum = 0;
    const int lFields = pFile.FieldGetCount();
    for (int i = 0; i < lFields && i < 64; ++i) {
        if (!pFile.FieldReadBeginAt(i, 0))
            continue;
        for (int v = 0; v < pFile.FieldReadGetCount() && v < 64; ++v) {
            int lSize = 0;
            if (pFile.FieldReadGetType() == 'R')
                lSum += Touch(pFile.FieldReadRaw(lSize), lSize);
            else
                lSum += unsigned(pFile.FieldReadInt());
        }
        if (pFile.FieldHasBlock() && pFile.FieldReadBlockBegin())
            lSum += unsigned(pFile.FieldGetCount());
        pFile.FieldReadBlockEnd();
        pFile.FieldReadEnd();
    }
    return lSum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    // A copy of exactly the input's size, so that the sanitizer sees any read past it.
    std::vector<uint8_t> lBytes(pData, pData + pSize);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    if (!lFile.ProjectOpenMemory(lBytes.empty() ? nullptr : lBytes.data(), lBytes.size(), nullptr, false, false))
        return 0;
    const int lSections = lFile.GetExtendedSectionCount() + 1;
    int64_t lPrevious = -1;
    for (int i = 0; i < lSections; ++i) {
        // The list is in file order and inside the input.
        const int64_t lStart = lFile.GetSectionStart(i);
        if (lStart <= lPrevious || lStart > int64_t(pSize))
            std::abort();
        lPrevious = lStart;
        if (!lFile.ProjectOpenSection(i))
            continue;
        volatile unsigned lSum = WalkTopLevel(lFile);
        (void)lSum;
        lFile.CheckPassword("");
        lFile.ProjectCloseSection();
    }
    // Section 0 once more, from the kept parse.
    if (lFile.ProjectOpenMainSection())
        lFile.ProjectCloseSection();
    lFile.ProjectClose();
    return 0;
}
