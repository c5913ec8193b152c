#pragma once
// The blur computed the slow, plain way for the tests: every window of every output summed
// directly, rows into an intermediate of the layout's sample type, then columns.

#include "Softfocus/BoxRadii.h"

#include <algorithm>
#include <vector>

namespace softfocus::test {

/// One line of n samples of C channels: the windows' sums, divided by the layout's rule.
template <int C, typename T, typename Divide>
void ReferenceLine(const T *pIn, long iStep, T *pOut, int n, const BoxRadii &cRadii, Divide fDivide)
{
    for (int c = 0; c < n; ++c)
        for (int k = 0; k < C; ++k)
        {
            double fSum = 0.;
            int iCount = 0;
            for (int b = 0; b < 4; ++b)
                for (int i = std::max(0, c - cRadii.r[b]); i <= std::min(n - 1, c + cRadii.r[b]); ++i)
                {
                    fSum += double(pIn[i * iStep * C + k]);
                    ++iCount;
                }
            pOut[c * iStep * C + k] = fDivide(fSum, iCount);
        }
}

template <int C, typename T, typename Divide>
std::vector<T> ReferenceBlur(const std::vector<T> &aSource, int iWidth, int iHeight, const BoxRadii &cRadii,
                             Divide fDivide)
{
    if (cRadii.bCopy)
        return aSource;
    std::vector<T> aRows(aSource.size()), aOut(aSource.size());
    for (int y = 0; y < iHeight; ++y)
        ReferenceLine<C>(aSource.data() + long(y) * iWidth * C, 1, aRows.data() + long(y) * iWidth * C, iWidth, cRadii,
                         fDivide);
    for (int x = 0; x < iWidth; ++x)
        ReferenceLine<C>(aRows.data() + long(x) * C, iWidth, aOut.data() + long(x) * C, iHeight, cRadii, fDivide);
    return aOut;
}

} // namespace softfocus::test
