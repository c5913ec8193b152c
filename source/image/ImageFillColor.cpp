// The fill colour: one pixel in the image's own layout, kept inside the image.
#include "Image.h"

#include <algorithm>
#include <cstring>

namespace kalvex {

void Image::getFillColor(void *pDestination, const PixelDescriptor *pFormat) const
{
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    if (pFormat)
        ConvertPixels(pDestination, m_aFillColor, 1, *pFormat, &cOwn);
    else
        std::memcpy(pDestination, m_aFillColor, size_t(std::min<int>(cOwn.PixelSize(), sizeof(m_aFillColor))));
}

void Image::setFillColor(const void *pSource, const PixelDescriptor *pFormat)
{
    setDirty();
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    // Layouts wider than the 16 bytes kept (reserved 8-byte channels) are not stored.
    if (cOwn.PixelSize() > int(sizeof(m_aFillColor)))
        return;
    if (pFormat)
        ConvertPixels(m_aFillColor, pSource, 1, cOwn, pFormat);
    else
        std::memcpy(m_aFillColor, pSource, size_t(cOwn.PixelSize()));
}

} // namespace kalvex
