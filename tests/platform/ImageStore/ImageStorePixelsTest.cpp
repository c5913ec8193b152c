// Pixels of the concrete image: normalised channel values, fills in any layout, flipping,
// taking a QImage, and reading pages without copying them.
#include "ImageStore/ImageStore.h"

#include "HalfFloat.h"
#include "foundation/MemoryAccount.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

// Copies one channel's bytes into the low end of a zeroed word, so that on a little-endian machine
// 8-, 16- and 32-bit channels can be compared as plain numbers. The element may be at most four
// bytes, the size of iBits.
uint32_t RawChannel(const Image &cImage, int iX, int iY, int iChannel)
{
    const int iSize = cImage.getDescriptor().pixel.ElementSize();
    uint32_t iBits = 0;
    std::memcpy(&iBits, static_cast<const unsigned char *>(cImage.Data(iY, true)) + (iX * cImage.cSize() + iChannel) * iSize,
                size_t(iSize));
    return iBits;
}

} // namespace

TEST(ImageStore, ChannelValuesAreNormalised)
{
    struct Case
    {
        enum Image::Format m_eFormat;
        uint32_t m_iFullBits;  // the raw value that reads 1.0
        uint32_t m_iHalfBits;  // what SetValueAt(0.5) stores
    };
    // The half values show that the product is cut, not rounded: 0.5 × 255 = 127.5 is stored as
    // 127, and 0.5 × 65535 = 32767.5 as 32767. For floats the raw bits are the IEEE encodings of
    // 1.0 and 0.5.
    const Case aCases[] = {
        {Image::e8integer, 255, 127},
        {Image::e16integer, 65535, 32767},
        {Image::e16float, 0x3C00, 0x3800},
        {Image::e32float, std::bit_cast<uint32_t>(1.0f), std::bit_cast<uint32_t>(0.5f)},
        {Image::e32integer, 0xFFFFFFFFu, 0x7FFFFFFFu},
        {Image::eDepth5, 65535, 32767},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(int(c.m_eFormat));
        ImageStore cImage;
        cImage.Create(3, 2, 2, c.m_eFormat, true, PixelDescriptor::eRGBA);
        cImage.SetValueAt(2u, 1u, 1u, 1.0f);
        EXPECT_EQ(RawChannel(cImage, 2, 1, 1), c.m_iFullBits);
        EXPECT_FLOAT_EQ(cImage.ValueAt(2u, 1u, 1u), 1.0f);
        cImage.SetValueAt(0u, 0u, 0u, 0.5f);
        EXPECT_EQ(RawChannel(cImage, 0, 0, 0), c.m_iHalfBits);
        // The neighbouring channel still holds the zero it had after Create, so the write touched
        // no more than its own element.
        EXPECT_EQ(RawChannel(cImage, 0, 0, 1), 0u);
        // Outside the image: reads 0, writes nothing.
        cImage.SetValueAt(3u, 0u, 0u, 1.0f);
        cImage.SetValueAt(0u, 0u, 2u, 1.0f);
        // 3, 2 and 2 are the first invalid column, row and channel. With packed rows, an unchecked
        // write at column 3 of row 0 would land on pixel (0, 1), which is why that pixel is read
        // back at the end.
        EXPECT_EQ(cImage.ValueAt(3u, 0u, 0u), 0.0f);
        EXPECT_EQ(cImage.ValueAt(0u, 2u, 0u), 0.0f);
        EXPECT_EQ(cImage.ValueAt(0u, 0u, 2u), 0.0f);
        EXPECT_EQ(RawChannel(cImage, 0, 1, 0), 0u);
    }
    ImageStore cFloat;
    cFloat.Create(1, 1, 1, Image::e32float, false, PixelDescriptor::eRGBA);
    cFloat.SetValueAt(0u, 0u, 0u, -2.5f); // floats are stored as they are
    EXPECT_EQ(cFloat.ValueAt(0u, 0u, 0u), -2.5f);
    ImageStore cBytes;
    cBytes.Create(1, 1, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    // Converting NaN to an integer is undefined in C++, so it needs a defined result, which is 0.
    // Values above 1 are clamped: 7.0 stores 255.
    cBytes.SetValueAt(0u, 0u, 0u, std::nanf(""));
    EXPECT_EQ(RawChannel(cBytes, 0, 0, 0), 0u);
    cBytes.SetValueAt(0u, 0u, 0u, 7.0f);
    EXPECT_EQ(RawChannel(cBytes, 0, 0, 0), 255u);
}

TEST(ImageStore, FillTakesOnePixelInAnyLayout)
{
    ImageStore cImage;
    cImage.Create(6, 200, 4, Image::e8integer, true, PixelDescriptor::eRGBA);
    const unsigned char aOwn[4] = {1, 2, 3, 4};
    // A null descriptor means the pixel is already in the image's own layout. The tile covers
    // columns -2 to 1.
    cImage.fillTile(ImgTile(-2, 120, 4, 10), aOwn, nullptr); // clipped to columns 0 and 1
    const float aFloats[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    const PixelDescriptor cFloat(4, PixelDescriptor::eFloat);
    // Columns 4 to 8 are asked for, and the image ends at 5. The float pixel is converted to bytes
    // before it is written.
    cImage.fillTile(ImgTile(4, 0, 5, 1), aFloats, &cFloat);
    const uint16_t aTwo[2] = {9, 9};
    const PixelDescriptor cTwoChannels(2, PixelDescriptor::eUShort);
    cImage.fillTile(ImgTile(0, 199, 6, 1), aTwo, &cTwoChannels); // no conversion: nothing written
    EXPECT_TRUE(cImage.isDirty());
    // Checking the whole image also catches spill from the clipped tiles, and row 199 must still
    // be zero after the two-channel fill.
    for (int iY = 0; iY < 200; ++iY)
        for (int iX = 0; iX < 6; ++iX)
        {
            uint32_t iExpected = 0;
            // The expected words are little-endian: bytes 1, 2, 3, 4 in memory read as 0x04030201.
            if (iX < 2 && iY >= 120 && iY < 130)
                iExpected = 0x04030201u;
            else if (iX >= 4 && iY == 0)
                iExpected = 0xFF007FFFu; // 1.0, 0.5, 0.0, 1.0 into bytes: 255, 127, 0, 255
            uint32_t iPixel;
            std::memcpy(&iPixel, static_cast<const unsigned char *>(cImage.Data(iY, true)) + iX * 4, 4);
            ASSERT_EQ(iPixel, iExpected) << iX << ", " << iY;
        }
}

TEST(ImageStore, VerticalFlipReversesTheRows)
{
    for (bool bTiled : {false, true})
    {
        ImageStore cImage;
        // An odd height leaves a middle row, 150, that has to stay in place.
        cImage.Create(2, 301, 1, Image::e16integer, bTiled, PixelDescriptor::eRGBA);
        for (unsigned iY = 0; iY < 301; ++iY)
            cImage.SetValueAt(1u, iY, 0u, (float(iY) + 0.5f) / 65535.0f);
        cImage.VerticalFlip();
        for (int iY = 0; iY < 301; ++iY)
            ASSERT_EQ(RawChannel(cImage, 1, iY, 0), uint32_t(300 - iY));
    }
}

TEST(ImageStore, TakesAQImageByteForByteWithRowsReversed)
{
    for (QImage::Format eFormat : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied})
    {
        // A QImage made this way has uninitialised pixels, so just the three that are set below
        // are compared.
        QImage cPicture(3, 2, eFormat);
        // Premultiplied or not, the words' bytes are taken as they are.
        cPicture.setPixel(0, 0, 0x80102030u);
        cPicture.setPixel(2, 0, 0xFF405060u);
        cPicture.setPixel(1, 1, 0x01020304u);
        ImageStore cImage;
        cImage.ConvertFromQImage(cPicture);
        EXPECT_EQ(cImage.getDescriptor().pixel, PixelDescriptor(4, PixelDescriptor::eUChar, PixelDescriptor::eRGBA, 1));
        EXPECT_EQ(cImage.Format(), Image::e8integer);
        ASSERT_EQ(cImage.getBounds(), ImgTile(0, 0, 3, 2));
        auto fBytes = [&](int iX, int iY) {
            const auto *p = static_cast<const unsigned char *>(cImage.Data(iY, true)) + iX * 4;
            return std::vector<int>{p[0], p[1], p[2], p[3]};
        };
        // The QImage's first row is the image's last.
        EXPECT_EQ(fBytes(0, 1), (std::vector<int>{0x10, 0x20, 0x30, 0x80}));
        EXPECT_EQ(fBytes(2, 1), (std::vector<int>{0x40, 0x50, 0x60, 0xFF}));
        EXPECT_EQ(fBytes(1, 0), (std::vector<int>{0x02, 0x03, 0x04, 0x01}));
    }
    // A format without alpha gets 255 in the fourth channel.
    QImage cRgb(1, 1, QImage::Format_RGB888);
    cRgb.setPixel(0, 0, qRgb(7, 8, 9));
    ImageStore cImage;
    cImage.ConvertFromQImage(cRgb);
    const auto *p = static_cast<const unsigned char *>(cImage.Data(0, true));
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{7, 8, 9, 255}));
    // A null QImage releases the pixels held from the previous conversion.
    QImage cEmpty;
    cImage.ConvertFromQImage(cEmpty);
    EXPECT_FALSE(cImage.isAllocated());
}

TEST(ImageStore, ReadingPagesNeverCopiesWritingCopiesOnce)
{
    ImageStore cImage;
    cImage.Create(64, 512, 4, Image::e8integer, true, PixelDescriptor::eRGBA);
    ASSERT_TRUE(cImage.NewVersion());
    // After NewVersion both versions share their pages. This total is the baseline against which
    // copied pages are counted.
    const uint64_t iBefore = detail::RegisteredMemoryTotal();
    std::vector<unsigned char> aBuffer(64 * 512 * 4);
    cImage.getTile(0, 0, 64, 512, aBuffer.data(), nullptr);
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore);

    // Eight threads write disjoint columns of the same shared page: it is copied exactly once
    // and every thread's pixels land in that copy.
    const int64_t iPage = 64 * 128 * 4;
    std::vector<std::thread> aThreads;
    for (int t = 0; t < 8; ++t)
        aThreads.emplace_back([&cImage, t] {
            std::unique_ptr<ImgLockPageIterator> pPages(cImage.lockPageSet(t * 8, 130, 8, 4, ImgLockPageIterator::eWrite));
            while (pPages->next())
                for (int iRow = 130; iRow < 134; ++iRow)
                    std::memset(static_cast<unsigned char *>(pPages->dataPtr()) + ((iRow - pPages->y) * 64 + t * 8) * 4,
                                t + 1, 8 * 4);
        });
    for (std::thread &cThread : aThreads)
        cThread.join();
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore + uint64_t(iPage));
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(RawChannel(cImage, t * 8 + 7, 133, 3), uint32_t(t + 1));
    // The older version still reads zero, so the threads wrote to the copy and not to the shared
    // page.
    ASSERT_TRUE(cImage.PrevVersion());
    EXPECT_EQ(RawChannel(cImage, 7, 133, 3), 0u);
}
