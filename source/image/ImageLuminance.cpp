// The grey copies of an image into an 8-bit RGBA image (brush masks and stencils): page by
// page on locked memory, each page's pixels in a parallel loop.
#include "Image.h"

#include "Error.h"
#include "PixelKernels.h"

#include <cstring>
#include <memory>

namespace kalvex {

namespace {

using PageKernel = void (*)(unsigned char *pDestination, const unsigned char *pSource, int64_t iCount);

// One page of n pixels: the gray value (or its inverse) of each source pixel into all four
// channels of the destination pixel. Static schedule in chunks of 262 144 pixels; each
// pixel is written by exactly one thread, so the result does not depend on the thread count.
template <PixelDescriptor::ChannelType S, int SN, bool bInverse>
void GrayPage(unsigned char *pDestination, const unsigned char *pSource, int64_t iCount)
{
#pragma omp parallel for schedule(static, 262144)
    for (int64_t i = 0; i < iCount; ++i)
    {
        Pixel<S, SN> cIn;
        std::memcpy(&cIn, pSource + i * int64_t(sizeof(cIn)), sizeof(cIn));
        Pixel<PixelDescriptor::eUChar, 4> cOut;
        if constexpr (bInverse)
            InverseLuminancePixel(cOut, cIn);
        else
            LuminancePixel(cOut, cIn);
        std::memcpy(pDestination + i * 4, &cOut, 4);
    }
}

template <PixelDescriptor::ChannelType S, bool bInverse>
PageKernel KernelOfCount(unsigned iChannels)
{
    switch (iChannels)
    {
    case 1:
        return &GrayPage<S, 1, bInverse>;
    case 3:
        return &GrayPage<S, 3, bInverse>;
    case 4:
        return &GrayPage<S, 4, bInverse>;
    default:
        return nullptr;
    }
}

// The page kernel for the source's format and channel count; null for a channel count no
// kernel handles (that page stays unwritten). Formats without a kernel raise.
template <bool bInverse>
PageKernel KernelOf(Image &cSource, const char *pFunction)
{
    switch (cSource.Format())
    {
    case Image::e8integer:
        return KernelOfCount<PixelDescriptor::eUChar, bInverse>(cSource.ChannelCount());
    case Image::e16integer:
        return KernelOfCount<PixelDescriptor::eUShort, bInverse>(cSource.ChannelCount());
    case Image::e16float:
        return KernelOfCount<PixelDescriptor::eHalf, bInverse>(cSource.ChannelCount());
    case Image::e32float:
        return KernelOfCount<PixelDescriptor::eFloat, bInverse>(cSource.ChannelCount());
    default:
        throw (new Error(QString(), Error::ecGeneral, pFunction, "Image", __LINE__))
            ->Format(Error::tr("Unsupported pixel type"));
    }
}

template <bool bInverse>
void CopyGray(Image &cDestination, const Image &cConstSource, const char *pFunction)
{
    // The source is only read: its pages are taken in the reading mode.
    Image &cSource = const_cast<Image &>(cConstSource);
    cDestination.setDirty();
    if (cDestination.Format() != Image::e8integer || cDestination.ChannelCount() != 4)
        return;
    // The destination's pages must match the source's one to one; any other geometry would
    // be written past its pages, so it is treated like a destination of the wrong format.
    if (cDestination.Width() != cSource.Width() || cDestination.Height() != cSource.Height() ||
        cDestination.Fragmented() != cSource.Fragmented())
        return;
    std::unique_ptr<ImgLockPageIterator> pSourcePages(cSource.lockPageSet(cSource.getBounds(), ImgLockPageIterator::eRead));
    if (!pSourcePages)
        return;
    while (pSourcePages->next())
    {
        const int64_t iCount = int64_t(pSourcePages->width) * pSourcePages->height;
        const auto *pFrom = static_cast<const unsigned char *>(pSourcePages->dataPtr());
        // Checked at every page, before anything of it is written; the iterators release
        // their pages as the error passes.
        const PageKernel pKernel = KernelOf<bInverse>(cSource, pFunction);
        std::unique_ptr<ImgLockPageIterator> pTarget(
            cDestination.lockPageSet(pSourcePages->x, pSourcePages->y, 4, 4, ImgLockPageIterator::eLuminanceDestination));
        if (!pTarget || !pTarget->next() || !pKernel)
            continue;
        pKernel(static_cast<unsigned char *>(pTarget->dataPtr()), pFrom, iCount);
    }
}

} // namespace

void Image::CopyLuminance(const Image &cSource)
{
    CopyGray<false>(*this, cSource, "kalvex::Image::CopyLuminance");
}

void Image::CopyInverseLuminance(const Image &cSource)
{
    CopyGray<true>(*this, cSource, "kalvex::Image::CopyInverseLuminance");
}

} // namespace kalvex
