// The base's rectangle transfers on a small in-memory image: clipping to the image and the
// buffer, strides, conversions, copies between images, fills around a hole and clearing.
#include "Image.h"

#include "RowImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kalvex;
using kalvex::test::RowImage;
using T = PixelDescriptor;

namespace {

// Every byte of the image: pixel (x, y), channel c holds 16 × y + x + 100 × c (mod 256).
void Number(RowImage &cImage)
{
    // The index moves one byte per channel, so the pattern suits images whose channels are one
    // byte wide. Values wrap at 256 through the cast, so neighbouring pixels differ but distant
    // ones may repeat.
    const int iChannels = cImage.cSize();
    for (int iY = 0; iY < cImage.ySize(); ++iY)
        for (int iX = 0; iX < cImage.xSize(); ++iX)
            for (int c = 0; c < iChannels; ++c)
                cImage.RowAddress(iY)[iX * iChannels + c] = uint8_t(16 * iY + iX + 100 * c);
}

} // namespace

TEST(ImageTransfer, GetTileFillsOnlyThePartInsideTheImage)
{
    RowImage cImage(8, 8, PixelDescriptor(1, T::eUChar));
    Number(cImage);
    // The marker 0xAB (171) can't be mistaken for image data: the largest pattern value this tile
    // can deliver is 16 × 7 + 7 = 119, at pixel (7, 7).
    std::vector<unsigned char> aBuffer(100, 0xAB);
    cImage.getTile(5, 5, 10, 10, aBuffer.data(), nullptr);
    for (int iY = 0; iY < 10; ++iY)
        for (int iX = 0; iX < 10; ++iX)
        {
            // The tile starts at 5 and the image ends at 8, so three columns and three rows
            // overlap. Buffer rows stay 10 bytes apart although only 3 bytes of each are written.
            const bool bInside = iX < 3 && iY < 3;
            EXPECT_EQ(aBuffer[size_t(iY * 10 + iX)], bInside ? 16 * (iY + 5) + iX + 5 : 0xAB) << iX << ", " << iY;
        }
}

TEST(ImageTransfer, SubTileLandsAtItsPlaceInTheBuffer)
{
    RowImage cImage(8, 8, PixelDescriptor(1, T::eUChar));
    Number(cImage);
    std::vector<unsigned char> aBuffer(16, 0);
    cImage.getSubTile(2, 2, 4, 4, aBuffer.data(), 0, 0, 4, 4, nullptr);
    // Region ∩ buffer tile is (2, 2, 2, 2): the buffer's lower right quarter, 4 pixels a row.
    const std::vector<unsigned char> aExpected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 34, 35, 0, 0, 50, 51};
    // Index 10 is row 2, column 2 of the buffer and receives image pixel (2, 2) = 16 × 2 + 2 = 34.
    // Row 3 follows with 50 and 51. The zeros show that the rest of the buffer is left as it was.
    EXPECT_EQ(aBuffer, aExpected);

    std::vector<unsigned char> aWrite(16, 7);
    cImage.setSubTile(ImgTile(2, 2, 4, 4), aWrite.data(), ImgTile(0, 0, 4, 4), nullptr);
    EXPECT_EQ(cImage.m_iDirtyCalls, 1);
    EXPECT_EQ(cImage.RowAddress(3)[3], 7);
    // Pixel (4, 4) lies in the region but beyond the buffer's tile, which ends at 4, so it keeps
    // its pattern value 68.
    EXPECT_EQ(cImage.RowAddress(4)[4], 4 * 16 + 4);
}

TEST(ImageTransfer, SetTileOutsideTheImageMarksNothing)
{
    RowImage cImage(8, 8, PixelDescriptor(1, T::eUChar));
    const std::vector<unsigned char> aBuffer(25, 9);
    // Both tiles only touch the image: the first starts at column 8, one past the last, and the
    // second ends just before row and column 0. An empty overlap must not count as a change.
    cImage.setTile(8, 0, 5, 5, aBuffer.data(), nullptr);
    cImage.setTile(-5, -5, 5, 5, aBuffer.data(), nullptr);
    EXPECT_EQ(cImage.m_iDirtyCalls, 0);
    // Moved by one, the tile covers -4 to 0 on both axes and meets the image in the single pixel
    // (0, 0). Its neighbour (1, 0) therefore stays 0.
    cImage.setTile(-4, -4, 5, 5, aBuffer.data(), nullptr);
    EXPECT_EQ(cImage.m_iDirtyCalls, 1);
    EXPECT_EQ(cImage.RowAddress(0)[0], 9);
    EXPECT_EQ(cImage.RowAddress(0)[1], 0);
}

TEST(ImageTransfer, LayoutsConvertUnlessAllFourMembersAgree)
{
    RowImage cImage(3, 2, PixelDescriptor(4, T::eUChar));
    Number(cImage);
    const PixelDescriptor cSame(4, T::eUChar, T::eRGBA, 1);
    // Differs from cSame in the last argument alone, which is enough to make the layouts unequal.
    const PixelDescriptor cOtherFlag(4, T::eUChar, T::eRGBA, 0);
    std::vector<unsigned char> aSame(24), aOtherFlag(24);
    cImage.getTile(0, 0, 3, 2, aSame.data(), &cSame);
    cImage.getTile(0, 0, 3, 2, aOtherFlag.data(), &cOtherFlag);
    EXPECT_EQ(aSame, cImage.m_aBytes);
    EXPECT_EQ(aOtherFlag, cImage.m_aBytes); // converted, and the conversion of equal types copies

    const PixelDescriptor cFloat(4, T::eFloat);
    std::vector<float> aFloats(24);
    cImage.getTile(0, 0, 3, 2, aFloats.data(), &cFloat);
    // Pixel (1, 1) is number 4 in rows of 3, hence 4 × 4 + 2. Bytes map to floats by dividing by
    // 255, so 217 becomes about 0.851.
    EXPECT_FLOAT_EQ(aFloats[4 * 4 + 2], float(16 + 1 + 200) / 255.0f); // pixel (1, 1), channel 2
    aFloats[0] = 1.0f;
    cImage.setTile(0, 0, 1, 1, aFloats.data(), &cFloat);
    EXPECT_EQ(cImage.m_aBytes[0], 255);
}

TEST(ImageTransfer, CopyTileConvertsAndZeroesWhatTheSourceLacks)
{
    RowImage cSource(2, 2, PixelDescriptor(1, T::eFloat));
    const float aValues[4] = {0.0f, 0.5f, 1.0f, 0.25f};
    std::memcpy(cSource.Bytes(), aValues, sizeof(aValues));
    RowImage cTarget(3, 3, PixelDescriptor(4, T::eUChar));
    // Filling the target with a value other than 0 proves that the zeros expected below were
    // written by the copy.
    std::memset(cTarget.Bytes(), 0x5A, cTarget.m_aBytes.size());
    cTarget.copyTile(0, 0, 3, 3, cSource, 0, 0);
    EXPECT_EQ(cTarget.m_iDirtyCalls, 1);
    // Grey is repeated into red, green and blue with an alpha of 255, and the float is truncated:
    // 0.5 × 255 = 127.5 gives 127 and 0.25 × 255 = 63.75 gives 63. The third column and row have
    // no source pixel and become 0 in all channels, alpha included.
    const std::vector<unsigned char> aExpected = {
        0,   0,   0,   255, 127, 127, 127, 255, 0, 0, 0, 0, //
        255, 255, 255, 255, 63,  63,  63,  255, 0, 0, 0, 0, //
        0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0};
    EXPECT_EQ(cTarget.m_aBytes, aExpected);
}

TEST(ImageTransfer, FillLeavesOutATile)
{
    RowImage cImage(10, 10, PixelDescriptor(1, T::eUChar));
    const unsigned char aValue[1] = {1};
    const ImgTile cHole(3, 3, 4, 4);
    cImage.fillTile(ImgTile(0, 0, 10, 10), aValue, nullptr, &cHole);
    const std::vector<ImgTile> aExpected = {{0, 0, 10, 3}, {0, 7, 10, 3}, {0, 3, 3, 4}, {7, 3, 3, 4}};
    EXPECT_EQ(cImage.m_aFills, aExpected);
    // With a fill value of 1 the byte sum counts the filled pixels: 100 - 16 = 84. A pixel filled
    // twice would not show here, which is why the pieces are compared as well.
    int iFilled = 0;
    for (unsigned char iByte : cImage.m_aBytes)
        iFilled += iByte;
    EXPECT_EQ(iFilled, 84);
    EXPECT_EQ(cImage.RowAddress(5)[5], 0);

    cImage.m_aFills.clear();
    // A hole that covers the whole region leaves no piece, and the tile at (20, 20) misses the
    // image, so neither call may reach the recorded fill.
    const ImgTile cAll(0, 0, 20, 20);
    cImage.fillTile(ImgTile(0, 0, 10, 10), aValue, nullptr, &cAll);
    cImage.fillTile(20, 20, 5, 5, aValue, nullptr);
    EXPECT_TRUE(cImage.m_aFills.empty());
    cImage.fillTile(-5, 8, 20, 20, aValue, nullptr);
    EXPECT_EQ(cImage.m_aFills, (std::vector<ImgTile>{{0, 8, 10, 2}})); // clipped before the call
}

TEST(ImageTransfer, ClearFillsTheBoundsWithZeroBytes)
{
    RowImage cImage(3, 2, PixelDescriptor(4, T::eFloat));
    // Starts from bytes that are all set, so a byte the clearing skips would show up as 255.
    std::memset(cImage.Bytes(), 0xFF, cImage.m_aBytes.size());
    cImage.Clear();
    EXPECT_EQ(cImage.m_aFills, (std::vector<ImgTile>{{0, 0, 3, 2}}));
    EXPECT_EQ(cImage.m_aBytes, std::vector<unsigned char>(cImage.m_aBytes.size(), 0));
}
