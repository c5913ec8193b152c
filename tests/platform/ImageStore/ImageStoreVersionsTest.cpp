// Versions of tiled images: stepping back and forth, dropping history, and the memory a
// painted row costs when pages are shared between versions.
#include "ImageStore/ImageStore.h"

#include "foundation/MemoryAccount.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Paints row iRow of a 1-channel 8-bit image with one value.
void PaintRow(ImageStore &cImage, int iRow, unsigned char iValue)
{
    const unsigned char aValue[1] = {iValue};
    cImage.fillTile(ImgTile(0, iRow, int(cImage.Width()), 1), aValue, nullptr);
}

int Pixel(const ImageStore &cImage, int iX, int iRow)
{
    return static_cast<const unsigned char *>(cImage.Data(iRow, true))[iX];
}

} // namespace

TEST(ImageStore, VersionsStepBackAndForth)
{
    ImageStore cImage;
    cImage.Create(16, 300, 1, Image::e8integer, true, PixelDescriptor::eRGBA);
    EXPECT_EQ(cImage.NumVersions(), 1);
    EXPECT_FALSE(cImage.PrevVersion());
    EXPECT_FALSE(cImage.NextVersion());
    PaintRow(cImage, 5, 10);
    ASSERT_TRUE(cImage.NewVersion());
    EXPECT_EQ(cImage.NumVersions(), 2);
    PaintRow(cImage, 5, 20);
    ASSERT_TRUE(cImage.PrevVersion());
    EXPECT_EQ(Pixel(cImage, 3, 5), 10);
    ASSERT_TRUE(cImage.NextVersion());
    EXPECT_EQ(Pixel(cImage, 3, 5), 20);

    // Stepping back and dropping the newer versions loses the redo.
    ASSERT_TRUE(cImage.PrevVersion());
    ASSERT_TRUE(cImage.PurgeNewerVersions());
    EXPECT_EQ(cImage.NumVersions(), 1);
    EXPECT_FALSE(cImage.NextVersion());
    EXPECT_EQ(Pixel(cImage, 3, 5), 10);

    // Three versions; merging the oldest two keeps two and the current pixels.
    ASSERT_TRUE(cImage.NewVersion());
    PaintRow(cImage, 5, 30);
    ASSERT_TRUE(cImage.NewVersion());
    PaintRow(cImage, 5, 40);
    EXPECT_EQ(cImage.NumVersions(), 3);
    ASSERT_TRUE(cImage.MergeOldestVersions());
    EXPECT_EQ(cImage.NumVersions(), 2);
    EXPECT_EQ(Pixel(cImage, 3, 5), 40);
    ASSERT_TRUE(cImage.PrevVersion());
    EXPECT_EQ(Pixel(cImage, 3, 5), 30);
    ASSERT_TRUE(cImage.NextVersion());

    // A new version after stepping back replaces the redo.
    ASSERT_TRUE(cImage.PrevVersion());
    ASSERT_TRUE(cImage.NewVersion());
    EXPECT_EQ(cImage.NumVersions(), 2);
    EXPECT_EQ(Pixel(cImage, 3, 5), 30);

    ASSERT_TRUE(cImage.PurgeAllButCurrentVersion());
    EXPECT_EQ(cImage.NumVersions(), 1);
    EXPECT_EQ(Pixel(cImage, 3, 5), 30);
}

TEST(ImageStore, PaintingAfterNewVersionCopiesOnePage)
{
    ImageStore cImage;
    cImage.Create(100, 16 * 128, 1, Image::e8integer, true, PixelDescriptor::eRGBA);
    const uint64_t iCreated = detail::RegisteredMemoryTotal();
    const uint64_t iPage = 100 * 128;
    ASSERT_TRUE(cImage.NewVersion());
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iCreated);
    PaintRow(cImage, 700, 1);
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iCreated + iPage);
    PaintRow(cImage, 701, 2); // the same page: already the version's own
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iCreated + iPage);
    // Dropping the old version frees the page only it still held.
    ASSERT_TRUE(cImage.PurgeAllButCurrentVersion());
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iCreated);
    EXPECT_EQ(Pixel(cImage, 0, 700), 1);
}

TEST(ImageStore, UntiledImagesKeepNoVersions)
{
    ImageStore cImage;
    cImage.Create(4, 4, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    EXPECT_FALSE(cImage.NewVersion());
    EXPECT_FALSE(cImage.PrevVersion());
    EXPECT_FALSE(cImage.NextVersion());
    EXPECT_FALSE(cImage.MergeOldestVersions());
    EXPECT_FALSE(cImage.PurgeNewerVersions());
    EXPECT_FALSE(cImage.PurgeAllButCurrentVersion());
    EXPECT_EQ(cImage.NumVersions(), 1);
}

// Large pages freed by one image serve the page copies of another: a copy holds exactly the
// page it was made from, and a new image is zero wherever its memory came from.
TEST(ImageStore, ReusedPagesHoldTheirCopyAndNewImagesAreZero)
{
    constexpr unsigned s_iWidth = 4096; // pages of 128 rows: 512 KiB, mapped apart
    {
        ImageStore cOld;
        cOld.Create(s_iWidth, 256, 1, Image::e8integer, true, PixelDescriptor::eRGBA);
        for (int iRow = 0; iRow < 256; ++iRow)
            PaintRow(cOld, iRow, 7);
        ASSERT_TRUE(cOld.NewVersion());
        PaintRow(cOld, 5, 9);
        PaintRow(cOld, 200, 9);
    }
    ImageStore cImage;
    cImage.Create(s_iWidth, 256, 1, Image::e8integer, true, PixelDescriptor::eRGBA);
    ASSERT_TRUE(cImage.NewVersion());
    PaintRow(cImage, 3, 1);
    PaintRow(cImage, 130, 2);
    for (int iVersion = 0; iVersion < 2; ++iVersion)
    {
        SCOPED_TRACE(iVersion == 0 ? "painted" : "before");
        for (int iRow : {0, 5, 127, 128, 200, 255})
            for (int iX : {0, 1000, int(s_iWidth) - 1})
                EXPECT_EQ(Pixel(cImage, iX, iRow), 0) << iX << ", " << iRow;
        EXPECT_EQ(Pixel(cImage, 10, 3), iVersion == 0 ? 1 : 0);
        EXPECT_EQ(Pixel(cImage, 10, 130), iVersion == 0 ? 2 : 0);
        ASSERT_EQ(cImage.PrevVersion(), iVersion == 0);
    }
}
