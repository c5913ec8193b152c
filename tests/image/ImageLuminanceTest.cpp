// The grey copies into 8-bit RGBA images, and the fill colour.
#include "Image.h"

#include "Error.h"
#include "HalfFloat.h"

#include "RowImage.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace kalvex;
using kalvex::test::RowImage;
using T = PixelDescriptor;

namespace {

// An 8-bit RGBA image whose bytes all read 0xEE, so that unwritten pixels show.
std::unique_ptr<RowImage> Destination(int iWidth, int iHeight)
{
    auto pImage = std::make_unique<RowImage>(iWidth, iHeight, PixelDescriptor(4, T::eUChar));
    std::memset(pImage->Bytes(), 0xEE, pImage->m_aBytes.size());
    return pImage;
}

} // namespace

TEST(ImageLuminance, GreyIntoAllFourChannels)
{
    struct Case
    {
        // The enum keyword is needed because Image also has a method called Format, which hides
        // the type's name.
        enum Image::Format m_eFormat;
        PixelDescriptor m_cLayout;
        std::vector<unsigned char> m_aPixel; // one source pixel's bytes
        int m_iGrey;
        int m_iInverse;
    };
    const float fQuarter = 0.25f;
    std::vector<unsigned char> aQuarter(4);
    // Sources are described as raw bytes so that one table can hold all channel types.
    std::memcpy(aQuarter.data(), &fQuarter, 4);
    const uint16_t iHalfQuarter = FloatToHalf(0.25f);
    std::vector<unsigned char> aHalfQuarter(2);
    std::memcpy(aHalfQuarter.data(), &iHalfQuarter, 2);
    // The float and half rows show that the inverse is taken before quantising: (1 - 0.25) * 255 =
    // 191.25 gives 191, while 255 - 63 would be 192. In the integer rows it is 255 minus the grey,
    // as in 255 - 18 = 237. The 16-bit pixel is 0x01FF with its low byte first, whose high byte is
    // 1.
    const Case aCases[] = {
        {Image::e32float, PixelDescriptor(1, T::eFloat), aQuarter, 63, 191},
        {Image::e16float, PixelDescriptor(1, T::eHalf), aHalfQuarter, 63, 191},
        {Image::e8integer, PixelDescriptor(3, T::eUChar), {255, 255, 255}, 254, 1},
        {Image::e8integer, PixelDescriptor(4, T::eUChar), {10, 20, 30, 40}, 18, 237},
        {Image::e16integer, PixelDescriptor(1, T::eUShort), {0xFF, 0x01}, 1, 254},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(int(c.m_eFormat));
        RowImage cSource(3, 2, c.m_cLayout);
        cSource.m_eFormat = c.m_eFormat;
        // Fills all 3 × 2 pixels, taking the rows to follow each other without padding.
        for (int i = 0; i < 6; ++i)
            std::memcpy(cSource.Bytes() + i * c.m_aPixel.size(), c.m_aPixel.data(), c.m_aPixel.size());
        auto pGrey = Destination(3, 2);
        pGrey->CopyLuminance(cSource);
        EXPECT_EQ(pGrey->m_iDirtyCalls, 1);
        // 24 bytes are 3 × 2 pixels of 4 channels, so alpha receives the grey too and nothing
        // stays 0xEE.
        EXPECT_EQ(pGrey->m_aBytes, std::vector<unsigned char>(24, uint8_t(c.m_iGrey)));
        auto pInverse = Destination(3, 2);
        pInverse->CopyInverseLuminance(cSource);
        EXPECT_EQ(pInverse->m_aBytes, std::vector<unsigned char>(24, uint8_t(c.m_iInverse)));
    }
}

TEST(ImageLuminance, UnsupportedSourceRaisesBeforeWriting)
{
    RowImage cSource(3, 2, PixelDescriptor(1, T::ChannelType(6)));
    cSource.m_eFormat = Image::e32integer;
    for (bool bInverse : {false, true})
    {
        // A fresh destination per round, so bytes written by one variant cannot hide what the
        // other does.
        auto pGrey = Destination(3, 2);
        try
        {
            if (bInverse)
                pGrey->CopyInverseLuminance(cSource);
            else
                pGrey->CopyLuminance(cSource);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            // The error is thrown as a pointer; its fields are read first and Discard is the last
            // use of it.
            EXPECT_EQ(pError->Message(), QStringLiteral("Unsupported pixel type"));
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_STREQ(pError->Function(),
                         bInverse ? "kalvex::Image::CopyInverseLuminance" : "kalvex::Image::CopyLuminance");
            EXPECT_STREQ(pError->File(), "Image");
            pError->Discard();
        }
        // Checked after the handler: the type must be refused before the first pixel is written,
        // not midway.
        EXPECT_EQ(pGrey->m_aBytes, std::vector<unsigned char>(24, 0xEE));
    }
}

TEST(ImageLuminance, UnfitDestinationIsMarkedDirtyAndLeftAlone)
{
    RowImage cSource(3, 2, PixelDescriptor(3, T::eUChar));
    std::memset(cSource.Bytes(), 200, cSource.m_aBytes.size());
    struct Case
    {
        int m_iWidth, m_iHeight;
        PixelDescriptor m_cLayout;
        enum Image::Format m_eFormat;
    };
    // A fitting target would be 3 × 2 with four byte channels. The cases miss that by channel
    // type, channel count, width and height in turn.
    for (const Case &c : {Case{3, 2, PixelDescriptor(4, T::eFloat), Image::e32float},
                          Case{3, 2, PixelDescriptor(3, T::eUChar), Image::e8integer},
                          Case{4, 2, PixelDescriptor(4, T::eUChar), Image::e8integer},
                          Case{3, 1, PixelDescriptor(4, T::eUChar), Image::e8integer}})
    {
        RowImage cTarget(c.m_iWidth, c.m_iHeight, c.m_cLayout);
        cTarget.m_eFormat = c.m_eFormat;
        cTarget.CopyLuminance(cSource);
        // The dirty mark is expected even though no pixel changes.
        EXPECT_EQ(cTarget.m_iDirtyCalls, 1);
        // The target starts out as zeros, and a source of 200s would leave visible grey if
        // anything were copied.
        EXPECT_EQ(cTarget.m_aBytes, std::vector<unsigned char>(cTarget.m_aBytes.size(), 0));
    }
}

TEST(ImageLuminance, SameResultOnOneAndEightThreads)
{
    // Pages of 4096 × 128 pixels: two chunks of 262 144 pixels each.
    RowImage cSource(4096, 256, PixelDescriptor(3, T::eFloat));
    cSource.m_eFormat = Image::e32float;
    auto *pFloats = reinterpret_cast<float *>(cSource.Bytes());
    // Scatters the values over 0 to 1 so that neighbouring pixels differ and a misplaced chunk
    // would show; i = 1 gives 761 / 999, about 0.762.
    for (size_t i = 0; i < size_t(4096) * 256 * 3; ++i)
        pFloats[i] = float((i * 2654435761u) % 1000) / 999.0f;
    // The thread count is global to OpenMP, so it is saved here and put back below for the tests
    // that follow.
    const int iThreads = omp_get_max_threads();
    omp_set_num_threads(1);
    auto pOne = Destination(4096, 256);
    pOne->CopyLuminance(cSource);
    omp_set_num_threads(8);
    auto pEight = Destination(4096, 256);
    pEight->CopyLuminance(cSource);
    omp_set_num_threads(iThreads);
    EXPECT_EQ(pOne->m_aBytes, pEight->m_aBytes);
    // Guards against an empty success: two untouched destinations would be equal as well.
    EXPECT_NE(pOne->m_aBytes, Destination(4096, 256)->m_aBytes);
}

TEST(ImageFillColor, StoredInTheImagesLayout)
{
    RowImage cImage(2, 2, PixelDescriptor(4, T::eUChar));
    // New: zero in every layout.
    for (const PixelDescriptor &cLayout : {PixelDescriptor(4, T::eFloat), PixelDescriptor(1, T::eHalf), PixelDescriptor(3, T::eUShort)})
    {
        // Sixteen bytes hold the largest layout read here, four floats. The 0x55 filling shows
        // that the zeros were really written.
        unsigned char aRead[16];
        std::memset(aRead, 0x55, sizeof(aRead));
        cImage.getFillColor(aRead, &cLayout);
        EXPECT_EQ(std::vector<unsigned char>(aRead, aRead + cLayout.PixelSize()),
                  std::vector<unsigned char>(size_t(cLayout.PixelSize()), 0));
    }
    const float aColor[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    const PixelDescriptor cFloat(4, T::eFloat);
    cImage.setFillColor(aColor, &cFloat);
    EXPECT_EQ(cImage.m_iDirtyCalls, 1);
    unsigned char aOwn[4] = {};
    cImage.getFillColor(aOwn, nullptr);
    // A null layout means the image's own, here four bytes. The colour is stored truncated: 0.5 *
    // 255 = 127.5 gives 127 and 0.25 gives 63.
    EXPECT_EQ(std::vector<unsigned char>(aOwn, aOwn + 4), (std::vector<unsigned char>{255, 127, 0, 63}));
    uint16_t aShorts[3] = {};
    const PixelDescriptor cShorts(3, T::eUShort);
    cImage.getFillColor(aShorts, &cShorts);
    EXPECT_EQ(aShorts[0], 65535);
    // The colour is read back from the stored bytes, not from the floats that were set: 127 * 257
    // = 32639, where a direct conversion of 0.5 would give 32767.
    EXPECT_EQ(aShorts[1], 127 * 257);
    const unsigned char aBytes[4] = {1, 2, 3, 4};
    cImage.setFillColor(aBytes, nullptr);
    cImage.getFillColor(aOwn, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(aOwn, aOwn + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
}
