// The block reader over arbitrary bytes as a binary block, in both byte orders, every value read
// as every type and nested blocks entered. Any answer is fine; a crash, a hang, a leak or a read
// outside a buffer is not.
#include "PqxBlockWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    fuzz::PqxFuzzBlock(pData, pSize, true, false);
    fuzz::PqxFuzzBlock(pData, pSize, true, true);
    return 0;
}
