// The concrete image: what the class registry makes, what Create gives back for every layout,
// where rows and pages lie, and the layouts and sizes it refuses.
#include "ImageStore/ImageStore.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "foundation/MemoryAccount.h"

#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

// Images are created in many layouts and sizes and then asked for their geometry, row addresses
// and registered memory. Creation either replaces the whole image or, when it raises an error,
// leaves the earlier one in place, so the refusal tests first create a small image and look for it
// afterwards. The memory tests compare against a total taken at their start, because the
// registry's count is shared by all images alive in the process.
TEST(ImageStore, IsThePreferredImage)
{
    const ClassDesc *pClass = ImageStore::StaticClass();
    EXPECT_EQ(pClass->Name(), QStringLiteral("ImageStore"));
    EXPECT_EQ(pClass->Parent(0), Image::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);
    // The request names the base class, yet the instance must be an ImageStore. The unique_ptr
    // owns the node; pImage only looks at it.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    auto *pImage = dynamic_cast<ImageStore *>(pNode.get());
    ASSERT_NE(pImage, nullptr);
    EXPECT_FALSE(pImage->isAllocated());
    EXPECT_EQ(pImage->getType(), Image::eRowAccess);
    EXPECT_EQ(pImage->NumVersions(), 1);
}

TEST(ImageStore, CreateGivesBackEveryLayout)
{
    // Channel type and element size kept for each format.
    const int32_t aTypes[8] = {0, 1, 6, 2, 3, 5, 5, 7};
    // Bytes per channel, indexed by format number like the table above: format 4 with 3 channels
    // makes a 12-byte pixel.
    const int aSizes[8] = {1, 2, 4, 2, 4, 2, 2, 4};
    // 130 rows are two more than a page holds, so a second, partly used page exists.
    const unsigned iWidth = 5, iHeight = 130;
    for (int iFormat = 0; iFormat < 8; ++iFormat)
        for (unsigned iChannels = 1; iChannels <= 4; ++iChannels)
            for (bool bTiled : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "format " << iFormat << ", channels " << iChannels << ", tiled " << bTiled);
                ImageStore cImage;
                // The word enum is needed because Image also has a member function Format, which
                // hides the type's name.
                cImage.Create(iWidth, iHeight, iChannels, static_cast<enum Image::Format>(iFormat), bTiled,
                              PixelDescriptor::eRGBA);
                const unsigned iPixel = iChannels * unsigned(aSizes[iFormat]);
                EXPECT_EQ(cImage.Width(), iWidth);
                EXPECT_EQ(cImage.Height(), iHeight);
                EXPECT_EQ(cImage.ChannelCount(), iChannels);
                EXPECT_EQ(int(cImage.Format()), iFormat);
                EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, int(iWidth), int(iHeight)));
                EXPECT_EQ(cImage.getDescriptor().pixel,
                          PixelDescriptor(int8_t(iChannels), PixelDescriptor::ChannelType(aTypes[iFormat]), PixelDescriptor::eRGBA, 1));
                EXPECT_TRUE(cImage.isAllocated());
                EXPECT_EQ(cImage.getType(), Image::eRowAccess);
                EXPECT_EQ(cImage.BytesPerPixel(), iPixel);
                EXPECT_EQ(cImage.TotalBytes(), iWidth * iHeight * iPixel);
                EXPECT_EQ(cImage.curTotalBytes(), cImage.TotalBytes());
                EXPECT_EQ(cImage.Tiled(), bTiled);
                EXPECT_EQ(cImage.Versioned(), bTiled);
                EXPECT_FALSE(cImage.Fragmented());

                const auto *pRow0 = static_cast<const unsigned char *>(static_cast<const Image &>(cImage).Data(0, true));
                // Row -1 answers the start of the pixels for an untiled image and null for a tiled
                // one.
                EXPECT_EQ(cImage.Data(-1, true), bTiled ? nullptr : pRow0);
                // Rows of one page lie Width × pixel size apart; a page starts every 128 rows.
                for (int iRow : {1, 127, 129})
                {
                    // Integer division rounds down to the first row of the page: 1 and 127 give 0,
                    // 129 gives 128, so row 129 must lie one row's bytes past row 128.
                    const int iPageRow = iRow / 128 * 128;
                    const auto *pPage = static_cast<const unsigned char *>(cImage.Data(iPageRow, true));
                    EXPECT_EQ(static_cast<const unsigned char *>(cImage.Data(iRow, true)),
                              pPage + (iRow - iPageRow) * int64_t(iWidth * iPixel));
                }
                int iPageWidth = 0, iPageHeight = 0;
                cImage.getPageSize(iPageWidth, iPageHeight);
                EXPECT_EQ(iPageWidth, int(iWidth));
                EXPECT_EQ(iPageHeight, 128);
                // The last page could hold rows up to 255, but a row at or past the height is
                // still refused.
                EXPECT_EQ(cImage.Data(int(iHeight), true), nullptr);
                EXPECT_EQ(cImage.Data(-2, true), nullptr);
                // New pixels are zero.
                EXPECT_EQ(pRow0[0], 0);
            }
}

TEST(ImageStore, CreateKeepsTheChannelOrder)
{
    ImageStore cImage;
    cImage.Create(2, 2, 4, Image::e8integer, false, PixelDescriptor::eBGRA);
    EXPECT_EQ(cImage.channelOrder(), PixelDescriptor::eBGRA);
}

TEST(ImageStore, RefusedLayoutsLeaveTheImageAsItWas)
{
    ImageStore cImage;
    cImage.Create(3, 4, 3, Image::e16integer, false, PixelDescriptor::eRGBA);
    struct Case
    {
        unsigned m_iChannels;
        int m_iFormat;
        const char *m_pMessage;
    };
    // The cases step outside the accepted ranges: channels below 1 and above 4, and a format one
    // past the last, 7. Each asks for 8 × 8 pixels, so a partly applied Create would show in the
    // bounds below.
    for (const Case &c : {Case{0, 0, "Unsupported image layout: 0 channels, format 0"},
                          Case{5, 4, "Unsupported image layout: 5 channels, format 4"},
                          Case{4, 8, "Unsupported image layout: 4 channels, format 8"}})
        test::ExpectError(
            [&] { cImage.Create(8, 8, c.m_iChannels, static_cast<enum Image::Format>(c.m_iFormat), false, PixelDescriptor::eRGBA); },
            QString::fromLatin1(c.m_pMessage), "ImageStore::Create");
    EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, 3, 4));
    EXPECT_EQ(cImage.ChannelCount(), 3u);
    EXPECT_EQ(cImage.Format(), Image::e16integer);
}

TEST(ImageStore, EmptySizeLeavesAnUnallocatedImage)
{
    ImageStore cImage;
    cImage.Create(4, 4, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    // One zero side is enough: the asked height of 7 is dropped too, and the former 4 × 4 pixels
    // are gone. This is no error, unlike a refused layout.
    cImage.Create(0, 7, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    EXPECT_FALSE(cImage.isAllocated());
    EXPECT_EQ(cImage.Width(), 0u);
    EXPECT_EQ(cImage.Height(), 0u);
    EXPECT_EQ(cImage.getBounds(), ImgTile());
    EXPECT_EQ(cImage.TotalBytes(), 0u);
    EXPECT_EQ(cImage.Data(0, true), nullptr);
    EXPECT_EQ(cImage.Data(-1, true), nullptr);
    EXPECT_EQ(cImage.ValueAt(0u, 0u, 0u), 0.0f);
}

TEST(ImageStore, SizesBeyondTheLimitsAreRefusedBeforeAllocating)
{
    ImageStore cImage;
    cImage.Create(10, 10, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    // Taken after the 10 × 10 image exists, so its bytes are part of the total that each refusal
    // must leave unchanged.
    const uint64_t iBefore = detail::RegisteredMemoryTotal();
    auto fExpectOutOfMemory = [&](auto fCall) {
        try
        {
            fCall();
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            // The error is recognised by its address: this one shared object is thrown for lack of
            // memory, not a new one with a message.
            EXPECT_EQ(pError, &Error::s_cBadAlloc);
            pError->Discard();
        }
        EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore);
        EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, 10, 10));
        EXPECT_TRUE(cImage.isAllocated());
    };
    // 16384² RGBA float is 4 GiB: beyond the 32-bit byte total, never wrapped to 0.
    fExpectOutOfMemory([&] { cImage.Create(16384, 16384, 4, Image::e32float, true, PixelDescriptor::eRGBA); });
    // 2³¹ bytes would fit the 32-bit total, but the width is one more than the largest int, the
    // type the bounds are compared in.
    fExpectOutOfMemory([&] { cImage.Create(0x80000000u, 1, 1, Image::e8integer, false, PixelDescriptor::eRGBA); });
    // A refusal of the memory registry half way through the pages frees what was taken.
    const uint64_t iLimit = detail::MemoryLimit();
    // A full page here takes 300 × 128 × 4 = 153600 bytes, so the limit leaves room for two. The
    // 1000 rows need eight pages, so the refusal comes after some have been taken.
    detail::SetMemoryLimit(iBefore + 300 * 128 * 4 * 2);
    fExpectOutOfMemory([&] { cImage.Create(300, 1000, 4, Image::e8integer, true, PixelDescriptor::eRGBA); });
    // The limit holds for the whole process, so later tests would fail to allocate if it stayed
    // this low.
    detail::SetMemoryLimit(iLimit);
}

TEST(ImageStore, StorageIsRegisteredWhileTheImageLives)
{
    const uint64_t iBefore = detail::RegisteredMemoryTotal();
    {
        ImageStore cUntiled;
        cUntiled.Create(300, 200, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
        // 300 × 200 × 4 channels × 1 byte = 240000.
        EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore + 240000);
        ImageStore cTiled;
        cTiled.Create(300, 200, 2, Image::e16float, true, PixelDescriptor::eRGBA);
        // Two channels of 2 bytes add another 240000. The tiled image registers its 200 rows, not
        // two full pages of 128.
        EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore + 480000);
        cTiled.Create(1, 1, 1, Image::e8integer, true, PixelDescriptor::eRGBA);
        // Creating again gives back the old 240000 bytes and registers the single new one.
        EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore + 240001);
    }
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore);
}
