/*
 * Binds each pixel layout to a sample type, a running-sum type and a divider, and drives the line
 * walk with strides that send it along rows or columns. The row pass has to be complete before the
 * column pass starts, because a column output reads intermediate rows above and below its own.
 * Only the four-channel 8-bit layout splits its passes among threads; the others stay on the
 * calling thread.
 */
#include "BlurRoutines.h"

#include "BlurLines.h"
#include "Dividers.h"
#include "Error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace softfocus {

namespace {

/// Below this many pixels a parallel region costs more than it saves.
constexpr long long s_iParallelPixels = 1 << 16;

/// The intermediate image: samples of the layout's own type, or the shared out-of-memory error.
template <typename T>
std::unique_ptr<T[]> Intermediate(int iWidth, int iHeight, int iChannels)
{
    // Widened before multiplying, so that the product is not formed in int.
    const std::size_t iCount = std::size_t(iWidth) * std::size_t(iHeight) * std::size_t(iChannels);
    // For built-in sample types the array starts uninitialised; the row pass writes every sample
    // before the column pass reads one.
    T *p = new (std::nothrow) T[iCount];
    if (!p)
        kalvex::Error::ThrowBadAlloc();
    return std::unique_ptr<T[]>(p);
}

// Each row is a block of one line, hence the line stride of 0 and the step of one pixel. The
// divider is local, so concurrent calls never share a reciprocal.
template <int C, typename T, typename Sum, typename Divider>
void RowsInto(const T *pSource, T *pTarget, int iWidth, int iFirstRow, int iRows, const BoxRadii &cRadii)
{
    Divider cDivider;
    for (int y = iFirstRow; y < iFirstRow + iRows; ++y)
    {
        const std::ptrdiff_t iRow = std::ptrdiff_t(y) * iWidth * C;
        BlurLines<C, T, T, Sum>(pSource + iRow, 1, 0, pTarget + iRow, 1, 0, iWidth, 1, cRadii, cDivider);
    }
}

/// The columns from the first to the last (exclusive), walked in blocks of neighbours that
/// share their cache lines.
template <int C, typename T, typename Sum, typename Divider>
void ColumnsInto(const T *pSource, T *pTarget, int iWidth, int iHeight, int iFirst, int iEnd, const BoxRadii &cRadii)
{
    Divider cDivider;
    for (int x = iFirst; x < iEnd; x += s_iMaxBlock)
    {
        // The last block may be narrower: 70 columns are walked as 32, 32 and 6. The limit also
        // keeps the walk inside its fixed array of sums.
        const int iLines = std::min(s_iMaxBlock, iEnd - x);
        // Strides are swapped against the row pass: one step along the line is a whole row, and
        // the next line is the neighbouring pixel.
        BlurLines<C, T, T, Sum>(pSource + std::ptrdiff_t(x) * C, iWidth, 1, pTarget + std::ptrdiff_t(x) * C, iWidth, 1,
                                iHeight, iLines, cRadii, cDivider);
    }
}

template <int C, typename T, typename Sum, typename Divider>
void TwoPasses(const T *pSource, T *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii)
{
    if (cRadii.bCopy)
    {
        std::memcpy(pDestination, pSource, std::size_t(iWidth) * std::size_t(iHeight) * C * sizeof(T));
        return;
    }
    const std::unique_ptr<T[]> pIntermediate = Intermediate<T>(iWidth, iHeight, C);
    RowsInto<C, T, Sum, Divider>(pSource, pIntermediate.get(), iWidth, 0, iHeight, cRadii);
    ColumnsInto<C, T, Sum, Divider>(pIntermediate.get(), pDestination, iWidth, iHeight, 0, iWidth, cRadii);
}

} // namespace

void BlurGray8(const uint8_t *pSource, uint8_t *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii)
{
    TwoPasses<1, uint8_t, uint32_t, DivideGray8>(pSource, pDestination, iWidth, iHeight, cRadii);
}

void BlurGray16(const uint16_t *pSource, uint16_t *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii)
{
    TwoPasses<1, uint16_t, float, DivideGray16>(pSource, pDestination, iWidth, iHeight, cRadii);
}

// Half samples are summed as float and only converted back when an output is written.
void BlurGrayHalf(const kalvex::half_ *pSource, kalvex::half_ *pDestination, int iWidth, int iHeight,
                  const BoxRadii &cRadii)
{
    TwoPasses<1, kalvex::half_, float, DivideFloat<kalvex::half_>>(pSource, pDestination, iWidth, iHeight, cRadii);
}

void BlurGrayFloat(const float *pSource, float *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii)
{
    TwoPasses<1, float, float, DivideFloat<float>>(pSource, pDestination, iWidth, iHeight, cRadii);
}

// Each of the four channels has its own running sum, and the fourth is blurred just like the
// others.
void BlurRGBAFloat(const float *pSource, float *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii)
{
    TwoPasses<4, float, float, DivideFloat<float>>(pSource, pDestination, iWidth, iHeight, cRadii);
}

// The fixed-point product fits 32 bits at any radius: the sum is at most 255 × count and the
// reciprocal about 65536 / count, so the count cancels out.
void BlurRowsRGBA8(const uint8_t *pSource, uint8_t *pIntermediate, int iWidth, int iHeight, const BoxRadii &cRadii)
{
    const bool bParallel = (long long)iWidth * iHeight >= s_iParallelPixels;
#pragma omp parallel for schedule(static, 256) if (bParallel)
    // Rows need no locking: each iteration reads the shared source and writes only its own row.
    for (int y = 0; y < iHeight; ++y)
        RowsInto<4, uint8_t, uint32_t, DivideFixed8>(pSource, pIntermediate, iWidth, y, 1, cRadii);
}

void BlurColumnsRGBA8(const uint8_t *pIntermediate, uint8_t *pDestination, int iWidth, int iHeight,
                      const BoxRadii &cRadii)
{
    const bool bParallel = (long long)iWidth * iHeight >= s_iParallelPixels;
    // Chunks of 256 columns: eight blocks of neighbouring columns each.
    const int iBlocks = (iWidth + s_iMaxBlock - 1) / s_iMaxBlock;
#pragma omp parallel for schedule(static, 256 / s_iMaxBlock) if (bParallel)
    // The block count is rounded up, so 1000 columns make 32 blocks, the last covering 992 to 999.
    // Blocks write disjoint columns.
    for (int iBlock = 0; iBlock < iBlocks; ++iBlock)
    {
        const int x = iBlock * s_iMaxBlock;
        ColumnsInto<4, uint8_t, uint32_t, DivideFixed8>(pIntermediate, pDestination, iWidth, iHeight, x,
                                                       std::min(iWidth, x + s_iMaxBlock), cRadii);
    }
}

void BlurRGBA8(const uint8_t *pSource, uint8_t *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii)
{
    // The walk would give the same result more slowly: a sample of 200 sums to 800, and 800 ×
    // 16384 >> 16 is 200 again.
    if (cRadii.bCopy)
    {
        std::memcpy(pDestination, pSource, std::size_t(iWidth) * std::size_t(iHeight) * 4);
        return;
    }
    // Allocated outside the parallel regions, since an exception must not leave an OpenMP region.
    const std::unique_ptr<uint8_t[]> pIntermediate = Intermediate<uint8_t>(iWidth, iHeight, 4);
    BlurRowsRGBA8(pSource, pIntermediate.get(), iWidth, iHeight, cRadii);
    // The parallel loop in the row pass ends with a barrier, so all rows are finished here.
    BlurColumnsRGBA8(pIntermediate.get(), pDestination, iWidth, iHeight, cRadii);
}

} // namespace softfocus
