// The document and layer records: defaults, setters, the blend-key table, the channel list
// built for writing, and the resource blocks that Synch builds.
#include "PSDFileMeta.h"
#include "PSDLayerMeta.h"

#include <gtest/gtest.h>

using namespace orvt::libPSD;

// Raw fields are checked beside the getters because the getters read single bits: visible means
// bit 1 of flags is clear, unprotected means bit 0 is clear, and 0x28 has neither.
TEST(PSDLayerMeta, NewRecordIsAVisibleUnlockedOpaqueNormalLayer)
{
    const PSDLayerMeta cLayer;
    EXPECT_TRUE(cLayer.getVisibility());
    EXPECT_FALSE(cLayer.getTransparencyProtected());
    EXPECT_FALSE(cLayer.getLocked());
    EXPECT_EQ(cLayer.getOpacity(), 1.0f);
    EXPECT_EQ(cLayer.getBlendingType(), PSDBlendNormal);
    EXPECT_EQ(cLayer.flags, 0x28);
    EXPECT_EQ(cLayer.compositeGreyBlendSource, 0x0000FFFFu);
    EXPECT_EQ(cLayer.compositeGreyBlendDestination, 0x0000FFFFu);
}

TEST(PSDLayerMeta, OpacityIsClampedAndTruncatedToAByte)
{
    // The value is limited to 0..1 and scaled by 255 with the fraction dropped: 0.5 gives 127.5
    // and is stored as 127. It then reads back as 127 / 255, about 0.498.
    const struct
    {
        float m_fOpacity;
        int m_iByte;
    } aCases[] = {{1.5f, 255}, {-0.2f, 0}, {0.5f, 127}, {1.0f, 255}, {0.0f, 0}};
    for (const auto &c : aCases)
    {
        PSDLayerMeta cLayer;
        cLayer.setOpacity(c.m_fOpacity);
        EXPECT_EQ(cLayer.opacity, c.m_iByte) << c.m_fOpacity;
        EXPECT_EQ(cLayer.getOpacity(), float(c.m_iByte) / 255.0f);
    }
}

TEST(PSDLayerMeta, VisibilityAndProtectionAreFlagBits)
{
    PSDLayerMeta cLayer;
    cLayer.setVisibility(false);
    cLayer.setTransparencyProtected(true);
    // 0x2B is the default 0x28 with bit 1 set for hidden and bit 0 set for protected transparency.
    // Undoing both must give exactly 0x28, so neither setter may disturb other bits.
    EXPECT_EQ(cLayer.flags, 0x2B);
    EXPECT_FALSE(cLayer.getVisibility());
    cLayer.setVisibility(true);
    cLayer.setTransparencyProtected(false);
    EXPECT_EQ(cLayer.flags, 0x28);
}

TEST(PSDLayerMeta, BlendKeysMapBothWays)
{
    // The position in this table is the numeric value of the PSDBlendMode entry, so the two orders
    // must stay the same. Shorter keys are filled with a space to four characters; the fifth byte
    // holds the terminating zero.
    const char aKeys[27][5] = {"norm", "mul ", "dark", "diff", "smud", "hLit", "div ", "lite", "scrn",
                           "idiv", "over", "hue ", "sat ", "lum ", "colr", "diss", "sLit", "lddg",
                           "vLit", "lbrn", "lLit", "pLit", "hMix", "dkCl", "lgCl", "fsub", "fdiv"};
    for (int i = 0; i < 27; ++i)
    {
        PSDLayerMeta cLayer;
        cLayer.setBlendingType(PSDBlendMode(i));
        EXPECT_EQ(cLayer.blendKey, FourCC(aKeys[i])) << i;
        EXPECT_EQ(cLayer.getBlendingType(), PSDBlendMode(i));
    }
    PSDLayerMeta cLayer;
    cLayer.blendKey = FourCC("xxxx");
    EXPECT_EQ(cLayer.getBlendingType(), PSDBlendOther);
    // A number outside 0..26 falls back to the normal key; 27 is the first one past the table. The
    // first pass also has to replace the unknown key set above.
    for (const int iMode : {27, -1, 1000})
    {
        cLayer.setBlendingType(PSDBlendMode(iMode));
        EXPECT_EQ(cLayer.blendKey, FourCC("norm")) << iMode;
    }
}

TEST(PSDLayerMeta, ChannelListForWritingFollowsTheRectangle)
{
    PSDLayerMeta cLayer;
    // The arguments are top, left, bottom, right, unlike the LRect constructor, which takes left
    // first. Here that makes 10 columns and 5 rows.
    cLayer.setLayerRect(0, 0, 5, 10);
    EXPECT_EQ(cLayer.width, 10);
    EXPECT_EQ(cLayer.height, 5);
    EXPECT_EQ(cLayer.area, 50);
    cLayer.setNbChannel(4);
    // The list is built when the count passed in equals the one given to setNbChannel; 2 and 3
    // against 4 leave it empty.
    cLayer.setChannelInfo(CompressionRLE, 2);
    cLayer.setChannelInfo(CompressionRLE, 3);
    EXPECT_TRUE(cLayer.channels.empty());
    cLayer.setChannelInfo(CompressionRLE, 4);
    ASSERT_EQ(cLayer.channels.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        // With four channels the list opens with id -1, the alpha channel, followed by 0, 1 and 2.
        // The length is 2 bytes for the compression word plus 50 samples, the uncoded size even
        // though the method is run-length coding.
        EXPECT_EQ(cLayer.channels[size_t(i)].id, i - 1);
        EXPECT_EQ(cLayer.channels[size_t(i)].dataLength, 52u);
        EXPECT_EQ(cLayer.channels[size_t(i)].compression, CompressionRLE);
    }
    PSDLayerMeta cThree;
    cThree.setLayerRect(0, 0, 2, 2);
    cThree.setNbChannel(3);
    cThree.setChannelInfo(CompressionRaw, 3);
    ASSERT_EQ(cThree.channels.size(), 3u);
    EXPECT_EQ(cThree.channels[0].id, 0);
    EXPECT_EQ(cThree.channels[2].id, 2);
}

TEST(PSDLayerMeta, CopiesOwnTheirBuffers)
{
    auto pLayer = std::make_unique<PSDLayerMeta>();
    pLayer->setName(QStringLiteral("Layer"));
    pLayer->additionalInfo.push_back({FourCC("8BIM"), FourCC("abcd"), 2, {1, 2}});
    pLayer->blendingRangePairs.emplace_back(1u, 2u);
    PSDLayerMeta cCopy(*pLayer);
    // The source is destroyed before the checks, so a copy that shared its buffers would be read
    // after they were freed.
    pLayer.reset();
    EXPECT_EQ(cCopy.getName(), QStringLiteral("Layer"));
    ASSERT_EQ(cCopy.additionalInfo.size(), 1u);
    EXPECT_EQ(cCopy.additionalInfo[0].data, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(cCopy.blendingRangePairs.size(), 1u);
}

TEST(LRect, ConstructorTakesLeftTopRightBottom)
{
    const LRect cRect(1, 2, 3, 4);
    EXPECT_EQ(cRect.left, 1);
    EXPECT_EQ(cRect.top, 2);
    EXPECT_EQ(cRect.right, 3);
    EXPECT_EQ(cRect.bottom, 4);
}

TEST(PSDFileMeta, ResolutionIsSixteenDotSixteenFixedPoint)
{
    PSDFileMeta cMeta;
    EXPECT_EQ(cMeta.GetXResolution(), 0.0f);
    EXPECT_EQ(cMeta.GetResUnit(), 0);
    cMeta.SetXResolution(72.0f);
    cMeta.SetYResolution(300.5f);
    EXPECT_EQ(cMeta.GetXResolution(), 72.0f);
    EXPECT_EQ(cMeta.GetYResolution(), 300.5f);
    cMeta.SetResUnit(1);
    EXPECT_EQ(cMeta.resolution->hResUnit, 1);
    EXPECT_EQ(cMeta.resolution->vResUnit, 1);
    EXPECT_EQ(cMeta.resolution->widthUnit, 1);
    EXPECT_EQ(cMeta.resolution->heightUnit, 1);
    EXPECT_EQ(cMeta.GetResUnit(), 1);
}

TEST(PSDFileMeta, ColourModeDataOfLengthZeroKeepsTheOldData)
{
    PSDFileMeta cMeta;
    const char aData[] = {1, 2, 3};
    EXPECT_TRUE(cMeta.SetColorModeData(aData, 3));
    EXPECT_FALSE(cMeta.SetColorModeData(aData, 0));
    EXPECT_EQ(cMeta.colorModeDataLength, 3u);
    EXPECT_EQ(cMeta.colorModeData, QByteArray(aData, 3));
}

TEST(PSDFileMeta, SynchBuildsResolutionAndLayerStateBlocksOnce)
{
    PSDFileMeta cMeta;
    // The result is false although the header is filled, as the next checks show, so a caller
    // cannot read it as a failure.
    EXPECT_FALSE(cMeta.SetFileHeaderStruct(4, 3, 8, 4));
    EXPECT_EQ(cMeta.header.signature, FourCC("8BPS"));
    EXPECT_EQ(cMeta.header.columns, 4u);
    EXPECT_EQ(cMeta.header.rows, 3u);
    EXPECT_EQ(cMeta.header.colorMode, 3);
    cMeta.SetXResolution(72.0f);
    cMeta.SetYResolution(72.0f);
    cMeta.SetResUnit(1);
    cMeta.SetLayerState(2);
    EXPECT_TRUE(cMeta.LayerStateValid());
    EXPECT_EQ(cMeta.GetLayerState(), 2);
    // The second pass shows that Synch replaces its own blocks; appending them again would give
    // four blocks and 84 bytes.
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        cMeta.Synch();
        // 28 = 4 signature + 2 id + 2 empty name + 4 size + 16; 14 = the same with 2 data bytes.
        EXPECT_EQ(cMeta.resourceSectionLength, 42u);
        ASSERT_EQ(cMeta.resources.size(), 2u);
        EXPECT_EQ(cMeta.resources[0].id, 1005);
        // Big-endian: 72.0 as 00 48 00 00, then its unit and the width unit as 16-bit ones, then
        // the same for the vertical side.
        EXPECT_EQ(cMeta.resources[0].data,
                  (std::vector<uint8_t>{0, 0x48, 0, 0, 0, 1, 0, 1, 0, 0x48, 0, 0, 0, 1, 0, 1}));
        EXPECT_EQ(cMeta.resources[1].id, 1024);
        EXPECT_EQ(cMeta.resources[1].data, (std::vector<uint8_t>{0, 2}));
    }
}

TEST(PSDFileMeta, SynchCountsNamedBlocksWithTheirEvenNameFields)
{
    PSDFileMeta cMeta;
    cMeta.resources.push_back({FourCC("8BIM"), 4000, "ab", 4, {1, 2, 3, 4}});
    cMeta.resources.push_back({FourCC("8BIM"), 4001, "abcd", 2, {1, 2}});
    // A block read from a file whose bytes went into fields is not written again.
    cMeta.resources.push_back({FourCC("8BIM"), 1057, "", 31, {}});
    // No resolution or layer state was set, so Synch adds no block of its own here and just drops
    // the one whose size is 31 but whose data is empty.
    cMeta.Synch();
    ASSERT_EQ(cMeta.resources.size(), 2u);
    // Names stay as they are; their fields take an even count of bytes, the filling after
    // the name: "ab" 1 + 2 + 1 = 4, "abcd" 1 + 4 + 1 = 6.
    EXPECT_EQ(cMeta.resources[0].name, "ab");
    EXPECT_EQ(cMeta.resources[1].name, "abcd");
    EXPECT_EQ(cMeta.resourceSectionLength, (4u + 2 + 4 + 4 + 4) + (4u + 2 + 6 + 4 + 2));
}
