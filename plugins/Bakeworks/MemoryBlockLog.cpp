/*
 * Walks the block list twice: the first pass sums the sizes, the second compares each block with
 * that sum.
 */
#include "MemoryBlockLog.h"

#include "Block.h"
#include "Kernel.h"

namespace kalvex {

void LogMemoryBlocks(double dFraction)
{
    int64_t iTotal = 0;
    for (const Block *pBlock = Block::Head(); pBlock; pBlock = pBlock->Next())
        iTotal += pBlock->Size();
    if (iTotal <= 0)
        return;
    // With `dFraction` 0.1 and a total of 1000, blocks of 100 bytes or more are logged.
    for (const Block *pBlock = Block::Head(); pBlock; pBlock = pBlock->Next())
        if (const int64_t iSize = pBlock->Size(); iSize > 0 && double(iSize) >= dFraction * double(iTotal))
            Kernel()->Log(QStringLiteral("%1: %2 bytes\n").arg(QString::fromLatin1(pBlock->Name())).arg(iSize));
}

} // namespace kalvex
