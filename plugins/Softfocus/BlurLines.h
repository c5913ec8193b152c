#pragma once
// The line rule of the blur, for a block of lines that share their length: each output is the
// sum of four centred box windows divided by the number of samples they cover inside the line.
// One running sum per line and channel slides along: the four entering samples are added, the
// output is written, the four leaving samples are subtracted. Only near the ends are indices
// tested against the line; the count (and with it the reciprocal) is the same for every line
// of the block. Samples are addressed as base + position × step + line × line stride, in
// pixels of C channels.

#include "BoxRadii.h"

#include <cstddef>

namespace softfocus {

/// At most this many lines are walked together.
constexpr int s_iMaxBlock = 32;

template <int C, typename In, typename Out, typename Sum, typename Divider>
void BlurLines(const In *pIn, std::ptrdiff_t iInStep, std::ptrdiff_t iInLine, Out *pOut, std::ptrdiff_t iOutStep,
               std::ptrdiff_t iOutLine, int n, int iLines, const BoxRadii &cRadii, Divider &cDivider)
{
    Sum aSums[s_iMaxBlock * C] = {};
    const auto Add = [&](int i) {
        const In *p = pIn + i * iInStep * C;
        for (int l = 0; l < iLines; ++l)
            for (int k = 0; k < C; ++k)
                aSums[l * C + k] += Sum(p[l * iInLine * C + k]);
    };
    const auto Subtract = [&](int i) {
        const In *p = pIn + i * iInStep * C;
        for (int l = 0; l < iLines; ++l)
            for (int k = 0; k < C; ++k)
                aSums[l * C + k] -= Sum(p[l * iInLine * C + k]);
    };
    const int *r = cRadii.r;
    int iCount = 0;
    int iDividerCount = -1;
    for (int c = cRadii.iStart; c < n; ++c)
    {
        const bool bInterior = c - cRadii.iWidest >= 0 && c + cRadii.iWidest <= n - 1;
        if (bInterior)
        {
            for (int b = 0; b < 4; ++b)
                Add(c + r[b]);
            iCount += 4;
        }
        else
            for (int b = 0; b < 4; ++b)
                if (const int i = c + r[b]; i >= 0 && i <= n - 1)
                {
                    Add(i);
                    ++iCount;
                }
        if (c >= 0)
        {
            if (iCount != iDividerCount)
            {
                cDivider.SetCount(iCount);
                iDividerCount = iCount;
            }
            Out *p = pOut + c * iOutStep * C;
            for (int l = 0; l < iLines; ++l)
                for (int k = 0; k < C; ++k)
                    p[l * iOutLine * C + k] = cDivider(aSums[l * C + k]);
        }
        if (bInterior)
        {
            for (int b = 0; b < 4; ++b)
                Subtract(c - r[b]);
            iCount -= 4;
        }
        else
            for (int b = 0; b < 4; ++b)
                if (const int i = c - r[b]; i >= 0 && i <= n - 1)
                {
                    Subtract(i);
                    --iCount;
                }
    }
}

} // namespace softfocus
