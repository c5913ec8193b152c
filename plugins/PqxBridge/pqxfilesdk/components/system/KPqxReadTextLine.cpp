#include "system/KPqxReadTextLine.h"

namespace pqxsdk_2012_0 {

char *ReadTextLine(char *pBuffer, int pSize, FILE *pFile)
{
    if (!pBuffer || !pFile || pSize <= 0)
        return nullptr;
    flockfile(pFile);
    int lCount = 0;
    bool lEnded = false;
    while (lCount < pSize - 1) {
        const int lChar = getc_unlocked(pFile);
        if (lChar == EOF) {
            lEnded = true;
            break;
        }
        pBuffer[lCount++] = char(lChar);
        if (lChar == '\n')
            break;
        if (lChar == '\r') {
            if (lCount < pSize - 1) {
                const int lNext = getc_unlocked(pFile);
                if (lNext == '\n')
                    pBuffer[lCount++] = '\n';
                else if (lNext != EOF)
                    ungetc(lNext, pFile);
            }
            break;
        }
    }
    pBuffer[lCount] = '\0';
    funlockfile(pFile);
    return lEnded && lCount == 0 ? nullptr : pBuffer;
}

} // namespace pqxsdk_2012_0
