// Rectangle transfers of the image interface, page by page through the page iterators:
// one block copy or one conversion call per row of a page, nothing per pixel.
#include "Image.h"

#include "Error.h"
#include "PixelConversion.h"

#include <cstring>
#include <memory>
#include <new>

namespace kalvex {

namespace {

// Offsets and strides in 64 bits: large buffers must not wrap an int.
unsigned char *PixelAddress(void *pPage, const ImgTile &cPage, int iColumn, int iRow, int64_t iPixelSize)
{
    // Rows are spaced by the page's width, not by that of the requested region. For a page at (0,
    // 128) that is 256 wide, column 10 of row 130 is pixel 10 + 2 * 256 = 522, or byte 2088 at 4
    // bytes per pixel.
    const int64_t iPixel = int64_t(iColumn - cPage.x) + int64_t(iRow - cPage.y) * cPage.width;
    return static_cast<unsigned char *>(pPage) + iPixel * iPixelSize;
}

} // namespace

// The destination comes first in both the pointers and the layouts, but its layout is a reference
// while the source's is a pointer. getSubTile and setSubTile swap the two roles, so check the
// order when editing either.
void Image::ConvertPixels(void *pDestination, const void *pSource, int iCount, const PixelDescriptor &cDestination,
                          const PixelDescriptor *pSourceDescriptor)
{
    ConvertPixelRun(pDestination, pSource, iCount, cDestination, pSourceDescriptor);
}

namespace {

/// Walks the pages that the clipped region covers, and hands every row of a page, with the
/// matching row of the buffer (laid out as the buffer tile, pixels of iBufferPixel bytes), to
/// the row copy as (image row, buffer row, pixel count).
template <class Byte, class RowCopy>
void ForEachRow(Image &cImage, const ImgTile &cClipped, ImgLockPageIterator::AccessMode eMode, Byte *pBuffer,
                const ImgTile &cBufferTile, int64_t iImagePixel, int64_t iBufferPixel, RowCopy fCopy)
{
    // The stride follows the full buffer tile, so a region clipped to fewer columns still lands on
    // the right buffer rows.
    const int64_t iBufferStride = int64_t(cBufferTile.width) * iBufferPixel;
    std::unique_ptr<ImgLockPageIterator> pPages(cImage.lockPageSet(cClipped, eMode));
    if (!pPages)
        return;
    while (pPages->next())
    {
        const ImgTile cPage = *pPages;
        // A page can reach beyond the region, as the row walker's pages span the full image width,
        // so the overlap is taken for each page. A region of rows 100 to 149 gets 28 rows from the
        // page at 0 and 22 from the page at 128.
        const ImgTile cPart(cPage, cClipped);
        if (cPart.isEmpty())
            continue;
        unsigned char *pImage = PixelAddress(pPages->dataPtr(), cPage, cPart.x, cPart.y, iImagePixel);
        // The buffer tile's corner is the buffer's first byte. With a tile at (10, 20), 50 wide
        // with 4-byte pixels, a part starting at (12, 21) begins at 2 * 4 + 1 * 200 = 208.
        Byte *pRow = pBuffer + int64_t(cPart.x - cBufferTile.x) * iBufferPixel +
                     int64_t(cPart.y - cBufferTile.y) * iBufferStride;
        for (int iRow = 0; iRow < cPart.height; ++iRow)
        {
            fCopy(pImage, pRow, cPart.width);
            pImage += cPage.width * iImagePixel;
            pRow += iBufferStride;
        }
    }
}

} // namespace

void Image::getSubTile(const ImgTile &cRegion, void *pBuffer, const ImgTile &cBufferTile, const PixelDescriptor *pFormat)
{
    // Clipping to the image and to the buffer tile keeps both sides within their memory. Buffer
    // pixels outside the overlap keep their old values.
    const ImgTile cClipped(ImgTile(cRegion, getBounds()), cBufferTile);
    if (cClipped.isEmpty())
        return;
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    // An equal layout is treated like none, which selects the plain row copy. The lambda below
    // tests the pointer for every row, so this must come first.
    if (pFormat && *pFormat == cOwn)
        pFormat = nullptr;
    const int64_t iImagePixel = cOwn.PixelSize();
    ForEachRow(*this, cClipped, ImgLockPageIterator::eRead, static_cast<unsigned char *>(pBuffer), cBufferTile,
               iImagePixel, pFormat ? pFormat->PixelSize() : iImagePixel,
               [&](const unsigned char *pImage, unsigned char *pRow, int iWidth) {
                   if (pFormat)
                       ConvertPixels(pRow, pImage, iWidth, *pFormat, &cOwn);
                   else
                       std::memcpy(pRow, pImage, size_t(iWidth * iImagePixel));
               });
}

void Image::setSubTile(const ImgTile &cRegion, const void *pBuffer, const ImgTile &cBufferTile,
                       const PixelDescriptor *pFormat)
{
    const ImgTile cClipped(ImgTile(cRegion, getBounds()), cBufferTile);
    if (cClipped.isEmpty())
        return;
    // Marked after the empty check, so a write that misses the image does not make it dirty.
    setDirty();
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    if (pFormat && *pFormat == cOwn)
        pFormat = nullptr;
    const int64_t iImagePixel = cOwn.PixelSize();
    ForEachRow(*this, cClipped, ImgLockPageIterator::eWrite, static_cast<const unsigned char *>(pBuffer), cBufferTile,
               iImagePixel, pFormat ? pFormat->PixelSize() : iImagePixel,
               [&](unsigned char *pImage, const unsigned char *pRow, int iWidth) {
                   if (pFormat)
                       ConvertPixels(pImage, pRow, iWidth, cOwn, pFormat);
                   else
                       std::memcpy(pImage, pRow, size_t(iWidth * iImagePixel));
               });
}

// Copies between equal coordinates of the two images, without an offset. The source part for each
// page is first read into a scratch block in the source's layout, then converted or copied row by
// row.
void Image::copyTile(const ImgTile &cRegion, Image &cSource, int, int)
{
    const ImgTile cClipped(cRegion, getBounds());
    if (cClipped.isEmpty())
        return;
    setDirty();
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    const PixelDescriptor cSourceLayout = cSource.getDescriptor().pixel;
    // Points at the local copy of the source layout, which lives until the method ends; null means
    // that rows can be copied byte for byte.
    const PixelDescriptor *pConvertFrom = cSourceLayout == cOwn ? nullptr : &cSourceLayout;
    const int64_t iImagePixel = cOwn.PixelSize();
    const int64_t iSourcePixel = cSourceLayout.PixelSize();
    std::unique_ptr<ImgLockPageIterator> pPages(lockPageSet(cClipped, ImgLockPageIterator::eWrite));
    if (!pPages)
        return;
    while (pPages->next())
    {
        const ImgTile cPage = *pPages;
        const ImgTile cPart(cPage, cClipped);
        if (cPart.isEmpty())
            continue;
        // Only the part the source has is read; pixels outside its bounds become zero bytes.
        const ImgTile cInside(cPart, cSource.getBounds());
        // The scratch block is exactly as wide as the part read, so its rows follow each other
        // without gaps.
        const int64_t iScratchStride = cInside.width * iSourcePixel;
        std::unique_ptr<unsigned char[]> pScratch;
        if (!cInside.isEmpty())
        {
            pScratch.reset(new (std::nothrow) unsigned char[size_t(iScratchStride * cInside.height)]);
            if (!pScratch)
                Error::ThrowBadAlloc();
            cSource.getSubTile(cInside, pScratch.get(), cInside, nullptr);
        }
        for (int iRow = cPart.y; iRow < cPart.y + cPart.height; ++iRow)
        {
            unsigned char *pTo = PixelAddress(pPages->dataPtr(), cPage, cPart.x, iRow, iImagePixel);
            // Rows above or below the source are zeroed whole. The empty test comes first, because
            // no scratch block exists in that case.
            if (cInside.isEmpty() || iRow < cInside.y || iRow >= cInside.y + cInside.height)
            {
                std::memset(pTo, 0, size_t(cPart.width * iImagePixel));
                continue;
            }
            // A row has three stretches: zeros, source pixels, zeros. If the part covers columns 0
            // to 99 and the source ends after column 59, the left is 0, the inside 60 and the
            // right 40 pixels.
            const int64_t iLeft = cInside.x - cPart.x;
            const int64_t iRight = int64_t(cPart.x) + cPart.width - (int64_t(cInside.x) + cInside.width);
            std::memset(pTo, 0, size_t(iLeft * iImagePixel));
            unsigned char *pInside = pTo + iLeft * iImagePixel;
            const unsigned char *pFrom = pScratch.get() + (iRow - cInside.y) * iScratchStride;
            if (pConvertFrom)
                ConvertPixels(pInside, pFrom, cInside.width, cOwn, pConvertFrom);
            else
                std::memcpy(pInside, pFrom, size_t(cInside.width * iImagePixel));
            std::memset(pInside + cInside.width * iImagePixel, 0, size_t(iRight * iImagePixel));
        }
    }
}

void Image::Clear()
{
    // Room for the widest pixel: 4 channels of 8 bytes.
    static constexpr unsigned char s_aZero[32] = {};
    fillTile(getBounds(), s_aZero, nullptr);
}

// Fills the region except for the tile to leave out, if one is given. The region is clipped first,
// so the pieces passed on lie within the image.
void Image::fillTile(const ImgTile &cRegion, const void *pValue, const PixelDescriptor *pFormat, const ImgTile *pLeaveOut)
{
    const ImgTile cClipped(cRegion, getBounds());
    if (cClipped.isEmpty())
        return;
    if (!pLeaveOut)
    {
        fillTile(cClipped, pValue, pFormat);
        return;
    }
    // Nothing remains to fill when the left-out tile covers the whole clipped region.
    if (pLeaveOut->contains(cClipped))
        return;
    ImgTile_AoutB_Iter cPieces(cClipped, *pLeaveOut);
    while (cPieces.next())
        fillTile(static_cast<const ImgTile &>(cPieces), pValue, pFormat);
}

} // namespace kalvex
