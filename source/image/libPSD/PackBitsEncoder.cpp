#include "PackBitsEncoder.h"

#include <algorithm>

namespace orvt::libPSD::detail {

namespace {

// Start and repeat open a literal with a single byte; a literal takes single bytes until it
// holds 128; folding follows a repeat written right after a literal.
enum class PackState
{
    Start,
    Literal,
    Repeat,
    Folding
};

} // namespace

size_t PackBitsRow(const uint8_t *pRow, size_t iBytes, uint8_t *pOutput, size_t iCapacity)
{
    PackState eState = PackState::Start;
    size_t iOut = 0;
    size_t iLiteralHeader = 0;
    bool bLastWasRepeatOfTwo = false;
    size_t i = 0;
    while (i < iBytes)
    {
        const uint8_t iByte = pRow[i];
        size_t iRun = 1;
        while (i + iRun < iBytes && pRow[i + iRun] == iByte)
            ++iRun;
        i += iRun;

        if (eState == PackState::Folding)
        {
            if (iRun == 1 && bLastWasRepeatOfTwo && pOutput[iLiteralHeader] < 126)
            {
                // The repeat's two bytes become literal bytes of the block before it.
                pOutput[iOut - 2] = pOutput[iOut - 1];
                pOutput[iLiteralHeader] = uint8_t(pOutput[iLiteralHeader] + 2);
                eState = pOutput[iLiteralHeader] >= 127 ? PackState::Start : PackState::Literal;
            }
            else
                eState = PackState::Repeat;
        }
        if (iRun == 1)
        {
            if (iOut + 2 > iCapacity)
                return 0;
            if (eState == PackState::Literal)
            {
                pOutput[iOut++] = iByte;
                if (++pOutput[iLiteralHeader] == 127)
                    eState = PackState::Start;
            }
            else
            {
                iLiteralHeader = iOut;
                pOutput[iOut++] = 0;
                pOutput[iOut++] = iByte;
                eState = PackState::Literal;
            }
            bLastWasRepeatOfTwo = false;
            continue;
        }
        const bool bAfterLiteral = eState == PackState::Literal;
        // Only a run of exactly two sits right behind the literal; the last block of a longer
        // run does not, and folding it would move bytes across the blocks between.
        bLastWasRepeatOfTwo = iRun == 2;
        while (iRun > 0)
        {
            if (iOut + 2 > iCapacity)
                return 0;
            const size_t iBlock = std::min<size_t>(iRun, 128);
            pOutput[iOut++] = uint8_t(257 - iBlock);
            pOutput[iOut++] = iByte;
            iRun -= iBlock;
        }
        eState = bAfterLiteral ? PackState::Folding : PackState::Repeat;
    }
    if (iOut % 2 != 0)
    {
        if (iOut + 1 > iCapacity)
            return 0;
        pOutput[iOut++] = 0x80;
    }
    return iOut;
}

} // namespace orvt::libPSD::detail
