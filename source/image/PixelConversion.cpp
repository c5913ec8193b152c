#include "PixelConversion.h"

#include "PixelKernels.h"

#include <array>
#include <cstring>
#include <utility>

namespace kalvex {

namespace {

using RunKernel = void (*)(void *, const void *, int);

// One loop per layout pair, so that nothing is tested per pixel. Channels are moved with
// memcpy because caller buffers carry no alignment or type promise; one channel at a time,
// the compiler turns these into plain loads and stores and vectorises the loop.
template <PixelDescriptor::ChannelType D, int DN, PixelDescriptor::ChannelType S, int SN>
void ConvertRun(void *pDestination, const void *pSource, int iCount)
{
    unsigned char *pTo = static_cast<unsigned char *>(pDestination);
    const unsigned char *pFrom = static_cast<const unsigned char *>(pSource);
    constexpr size_t s_iInSize = sizeof(ChannelValue<S>);
    constexpr size_t s_iOutSize = sizeof(ChannelValue<D>);
    for (int i = 0; i < iCount; ++i)
    {
        Pixel<S, SN> cIn;
        for (int c = 0; c < SN; ++c)
            std::memcpy(&cIn.c[c], pFrom + (size_t(i) * SN + size_t(c)) * s_iInSize, s_iInSize);
        Pixel<D, DN> cOut;
        ConvertPixel(cOut, cIn);
        for (int c = 0; c < DN; ++c)
            std::memcpy(pTo + (size_t(i) * DN + size_t(c)) * s_iOutSize, &cOut.c[c], s_iOutSize);
    }
}

// A layout is numbered type × 3 + count slot (slots 0, 1, 2 for 1, 3, 4 channels).
constexpr int s_iLayoutCount = 12;
constexpr int s_aChannelCounts[3] = {1, 3, 4};

template <int L>
constexpr PixelDescriptor::ChannelType s_eTypeOf = PixelDescriptor::ChannelType(L / 3);
template <int L>
constexpr int s_iCountOf = s_aChannelCounts[L % 3];

template <size_t... I>
constexpr std::array<RunKernel, sizeof...(I)> MakeKernelTable(std::index_sequence<I...>)
{
    // Entry source layout × 12 + destination layout.
    return {&ConvertRun<s_eTypeOf<int(I % s_iLayoutCount)>, s_iCountOf<int(I % s_iLayoutCount)>,
                        s_eTypeOf<int(I / s_iLayoutCount)>, s_iCountOf<int(I / s_iLayoutCount)>>...};
}

constexpr std::array<RunKernel, s_iLayoutCount * s_iLayoutCount> s_aKernels =
    MakeKernelTable(std::make_index_sequence<s_iLayoutCount * s_iLayoutCount>());

// The layout number of a descriptor, −1 when no kernel handles it.
int LayoutIndex(const PixelDescriptor &cDescriptor)
{
    if (cDescriptor.type < PixelDescriptor::eUChar || cDescriptor.type > PixelDescriptor::eFloat)
        return -1;
    switch (cDescriptor.channels)
    {
    case 1:
        return cDescriptor.type * 3;
    case 3:
        return cDescriptor.type * 3 + 1;
    case 4:
        return cDescriptor.type * 3 + 2;
    default:
        return -1;
    }
}

} // namespace

void ConvertPixelRun(void *pDestination, const void *pSource, int iCount, const PixelDescriptor &cDestination,
                     const PixelDescriptor *pSourceDescriptor)
{
    if (iCount <= 0)
        return;
    if (!pSourceDescriptor ||
        (pSourceDescriptor->type == cDestination.type && pSourceDescriptor->channels == cDestination.channels))
    {
        std::memcpy(pDestination, pSource, size_t(iCount) * size_t(cDestination.PixelSize()));
        return;
    }
    const int iFrom = LayoutIndex(*pSourceDescriptor);
    const int iTo = LayoutIndex(cDestination);
    if (iFrom < 0 || iTo < 0)
        return;
    s_aKernels[size_t(iFrom * s_iLayoutCount + iTo)](pDestination, pSource, iCount);
}

} // namespace kalvex
