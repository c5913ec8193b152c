// The block reader over arbitrary bytes as a text block, every value read as every type, text
// arrays and nested blocks entered. Any answer is fine; a crash, a hang, a leak or a read outside
// a buffer is not.
#include "PqxBlockWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    fuzz::PqxFuzzBlock(pData, pSize, false, false);
    return 0;
}
