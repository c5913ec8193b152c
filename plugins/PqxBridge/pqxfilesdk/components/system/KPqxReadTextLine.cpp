#include "system/KPqxReadTextLine.h"

#include "system/KPqxTextRead.h"

namespace pqxsdk_2012_0 {

char *ReadTextLine(char *pBuffer, int pSize, FILE *pFile)
{
    if (!pBuffer || !pFile || pSize <= 0)
        return nullptr;
    flockfile(pFile);
    char *lLine = KPqxReadTextInto(
        pBuffer, pSize, false, [pFile] { return getc_unlocked(pFile); },
        [pFile](int pByte) { ungetc(pByte, pFile); });
    funlockfile(pFile);
    return lLine;
}

} // namespace pqxsdk_2012_0
