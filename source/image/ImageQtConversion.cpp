// The conversion of an image into a QImage for display.
#include "Image.h"

#include "Error.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace kalvex {

namespace {

constexpr int s_iBandRows = 128;

// Red and blue of 8-bit RGBA bytes change places: Qt's 32-bit ARGB pixels hold blue, green,
// red, alpha at ascending addresses on little-endian machines.
void SwapRedAndBlue(unsigned char *pPixels, int64_t iCount)
{
    for (int64_t i = 0; i < iCount; ++i)
        std::swap(pPixels[i * 4], pPixels[i * 4 + 2]);
}

void ReverseRows(QImage &cImage)
{
    const int iHeight = cImage.height();
    const size_t iRowBytes = size_t(cImage.width()) * 4;
    std::unique_ptr<unsigned char[]> pRow(new (std::nothrow) unsigned char[iRowBytes]);
    if (!pRow)
        Error::ThrowBadAlloc();
    for (int i = 0; i < iHeight - 1 - i; ++i)
    {
        unsigned char *pTop = cImage.scanLine(i);
        unsigned char *pBottom = cImage.scanLine(iHeight - 1 - i);
        std::memcpy(pRow.get(), pTop, iRowBytes);
        std::memcpy(pTop, pBottom, iRowBytes);
        std::memcpy(pBottom, pRow.get(), iRowBytes);
    }
}

} // namespace

QImage *Image::ConvertToQImage()
{
    const unsigned iWidth = Width();
    const unsigned iHeight = Height();
    if (iWidth == 0 && iHeight == 0)
        return nullptr;
    // The bytes are tagged premultiplied but copied as they are: callers rely on the format.
    std::unique_ptr<QImage> pImage(new (std::nothrow) QImage(int(iWidth), int(iHeight), QImage::Format_ARGB32_Premultiplied));
    if (!pImage || pImage->isNull() || !pImage->scanLine(0))
        throw (new Error(QString(), Error::ecGeneral, "kalvex::Image::ConvertToQImage", "Image", __LINE__))
            ->Format(Error::tr("Unable to allocate a QT Image"));
    // Layouts the conversion does not handle leave their pixels transparent black.
    pImage->fill(0);
    static const PixelDescriptor s_cTarget(4, PixelDescriptor::eUChar, PixelDescriptor::eRGBA, 1);
    unsigned char *pBits = pImage->bits();
    const PixelDescriptor cOwn = m_cDescriptor.pixel;
    const int64_t iRowBytes = int64_t(iWidth) * 4;
    if (!Tiled() && cOwn == s_cTarget)
    {
        getSubTile(ImgTile(0, 0, int(iWidth), int(iHeight)), pBits, ImgTile(0, 0, int(iWidth), int(iHeight)), &s_cTarget);
    }
    else
    {
        const size_t iBandBytes = size_t(cOwn.PixelSize()) * iWidth * s_iBandRows;
        std::unique_ptr<unsigned char[]> pBand(new (std::nothrow) unsigned char[iBandBytes]);
        if (!pBand)
            Error::ThrowBadAlloc();
        for (int iRow = 0; iRow < int(iHeight); iRow += s_iBandRows)
        {
            const int iRows = std::min(s_iBandRows, int(iHeight) - iRow);
            const ImgTile cBand(0, iRow, int(iWidth), iRows);
            getSubTile(cBand, pBand.get(), cBand, nullptr);
            ConvertPixels(pBits + iRow * iRowBytes, pBand.get(), int(iWidth) * iRows, s_cTarget, &cOwn);
        }
    }
    SwapRedAndBlue(pBits, int64_t(iWidth) * iHeight);
    ReverseRows(*pImage);
    return pImage.release();
}

} // namespace kalvex
