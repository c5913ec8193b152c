// A channel's mixed tiles on the graphics card against the processor reference of the mixer
// applied layer by layer: pass-through of the base layer, the grouping into composites, the
// re-mix of a painted rectangle, the composite tile formats and tiles that are not live.
#include "MixerGLFixture.h"
#include "PaintLayerFixture.h"

#include "Stratasheet/LayerMixing.h"

#include "ImageStore/ImageStore.h"
#include "texture/GLHooks.h"

#include <cstdlib>
#include <map>
#include <optional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Builds small layer stacks with known pictures, lets the channel mix them on the graphics card
// and reads the result back for comparison with the same mix computed on the processor. Asking the
// channel for a tile is what brings the mix up to date, so the tests change a layer, request the
// tile and then look at pixels, pass counts or tile placement. Fill keeps a processor copy of each
// picture it uploads, and the reference is computed from those copies. Small differences are
// tolerated, because both sides round to 8 bits.
constexpr int s_iTileTexels = 128;

/// One layer of a stack under test: its picture per tile, mode, weight, visibility and mask.
struct LayerSpec
{
    int iBlendMode = 0;
    float fTransparency = 1.0f;
    bool bVisible = true;
    bool bMasked = false;
};

/// A channel of layers with seeded pictures on the tiles (0, 0) and (1, 0).
struct LayerStack
{
    explicit LayerStack(const std::vector<LayerSpec> &aSpecs, const QString &sName = QStringLiteral("Color"))
        : aSpecs(aSpecs)
    {
        // The channel's name is set before a tile is asked for, because the composite tile format
        // depends on it.
        f.m_pChannel->SetName(sName);
        for (size_t i = 0; i < aSpecs.size(); ++i)
        {
            TextureSet *pLayer = i == 0 ? f.Base() : f.Add(QStringLiteral("L%1").arg(i));
            aLayers.push_back(pLayer);
            // Seeds are ten apart and a mask adds five, so layer 2 uses 20 and its mask 25 and no
            // two noise pictures share a seed. The base gets alpha 255 throughout, while the
            // layers above start at 30 so that what lies below shows through.
            Fill(pLayer, uint32_t(i * 10), i == 0 ? 255 : 30);
            pLayer->SetBlendMode(aSpecs[i].iBlendMode);
            pLayer->SetTransparency(aSpecs[i].fTransparency);
            TextureSet *pMask = nullptr;
            if (aSpecs[i].bMasked)
            {
                pMask = f.AddMask(pLayer, QStringLiteral("M%1").arg(i));
                Fill(pMask, uint32_t(i * 10 + 5), 255);
            }
            // Also pushed when null, which keeps this list parallel to the layers and lets the
            // reference look up a mask by layer index.
            aMasks.push_back(pMask);
            pLayer->SetVisible(aSpecs[i].bVisible);
        }
    }

    void Fill(TextureSet *pLayer, uint32_t iSeed, int iAlphaLow)
    {
        pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(s_iTileTexels));
        for (int u = 0; u < 2; ++u)
        {
            // Tile 0 gets noise and tile 1 a gradient, which takes no seed: layers with the same
            // lowest alpha have the same picture there. The limit keeps the opaque base at 255
            // instead of 265.
            const Picture cPicture = u == 0 ? NoisePicture(s_iTileTexels, iSeed, iAlphaLow, 255)
                                            : GradientPicture(s_iTileTexels, std::min(iAlphaLow + 10, 255), 255);
            // Pictures are appended in the order of u, so the index is the tile number. This holds
            // for one call per layer; a second call would append behind the old pictures and the
            // reference would still read the first ones.
            pictures[pLayer].push_back(cPicture);
            Texture *pTile = pLayer->Tile(Cell(u, 0), true);
            WritePicture(pTile->OpenGLName(), cPicture);
        }
    }

    /// The layers mixed one after another on the processor, rounded to 8 bits after each pass.
    Picture Reference(int u) const
    {
        Picture cResult{s_iTileTexels, s_iTileTexels, std::vector<uint8_t>(size_t(s_iTileTexels) * s_iTileTexels * 4)};
        // Tracks the first visible layer, not layer 0: with a hidden base the next visible layer
        // would be the one mixed without a background.
        bool bFirst = true;
        for (size_t i = 0; i < aLayers.size(); ++i)
        {
            if (!aSpecs[i].bVisible)
                continue;
            PassPictures cPass;
            // Slot 0 is the result so far and slot 1 the layer being added. On the first pass slot
            // 0 has no picture and weight 0, so nothing lies underneath.
            cPass.source[0] = bFirst ? nullptr : &cResult;
            cPass.weight[0] = bFirst ? 0.0f : 1.0f;
            cPass.mask[0] = nullptr;
            cPass.source[1] = &pictures.at(aLayers[i])[size_t(u)];
            cPass.weight[1] = aSpecs[i].fTransparency;
            cPass.mask[1] = aMasks[i] ? &pictures.at(aMasks[i])[size_t(u)] : nullptr;
            cPass.maskWeight[0] = 0.0f;
            cPass.maskWeight[1] = aMasks[i] ? 1.0f : 0.0f;
            // The pass reads cResult through source[0], so the new texels go into a copy that
            // replaces it only when the whole tile is done.
            Picture cNext = cResult;
            for (int y = 0; y < s_iTileTexels; ++y)
                for (int x = 0; x < s_iTileTexels; ++x)
                {
                    const paint::Colour c = paint::MixTexel(ReferenceTexel(cPass, aSpecs[i].iBlendMode, x, y));
                    // Clamped and rounded after each layer, as an 8-bit target would store it: 0.5
                    // becomes 127.5 and then 128. Rounding only once at the end would drift away
                    // from a mix done in several passes.
                    for (int k = 0; k < 4; ++k)
                        cNext.at(x, y)[k] = uint8_t(std::lround(std::clamp(c[size_t(k)], 0.0f, 1.0f) * 255.0f));
                }
            cResult = cNext;
            bFirst = false;
        }
        return cResult;
    }

    Picture Mixed(int u) { return ReadPicture(f.m_pChannel->Tile(Cell(u, 0), true)->OpenGLName()); }

    // Declared first because the constructor fills the lists from this channel; it is also
    // destroyed last, after the lists of plain pointers into it.
    PaintChannelFixture f;
    std::vector<LayerSpec> aSpecs;
    std::vector<TextureSet *> aLayers;
    std::vector<TextureSet *> aMasks;
    std::map<const TextureSet *, std::vector<Picture>> pictures;
};

/// The largest channel difference between the pictures.
int LargestDifference(const Picture &cA, const Picture &cB)
{
    int iMax = 0;
    // The loop runs over the texels of the first picture, so both pictures must have the same
    // size.
    for (size_t i = 0; i < cA.texels.size(); ++i)
        iMax = std::max(iMax, std::abs(int(cA.texels[i]) - int(cB.texels[i])));
    return iMax;
}

struct CompositingGL : ::testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        // The concrete image is linked, not loaded: naming its class keeps the library.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        // The scope is optional so that it can begin here, after the display check, and not when
        // the test object is constructed.
        cData.emplace();
    }
    std::optional<DataFolderScope> cData;
};

// Layers are counted from 0 at the base. The hidden layer 2 sits next to the masked layer 3, so a
// composite of the two must leave one out and apply the other's mask.
const std::vector<LayerSpec> s_aFiveLayers = {
    {0, 1.0f, true, false},  // base
    {3, 0.8f, true, false},  // Multiply
    {0, 0.5f, false, false}, // hidden
    {0, 0.7f, true, true},   // masked
    {8, 0.9f, true, false},  // Screen
};

} // namespace

TEST_F(CompositingGL, BaseLayerPassesThroughUntilAnotherLayerShows)
{
    LayerStack s({{0, 1.0f, true, false}, {3, 1.0f, false, false}});
    const unsigned long long iPasses = MixerPassCount();
    // Compares the texture objects themselves: with one visible layer the channel hands out the
    // base layer's own tile, without a copy and without a mixing pass.
    EXPECT_EQ(s.f.m_pChannel->Tile(Cell(0, 0), true), s.f.Base()->Tile(Cell(0, 0), true));
    EXPECT_EQ(MixerPassCount(), iPasses);

    s.aLayers[1]->SetVisible(true);
    Texture *pMixed = s.f.m_pChannel->Tile(Cell(0, 0), true);
    EXPECT_NE(pMixed, s.f.Base()->Tile(Cell(0, 0), true));
    EXPECT_GT(MixerPassCount(), iPasses);

    s.aLayers[1]->SetVisible(false);
    EXPECT_EQ(s.f.m_pChannel->Tile(Cell(0, 0), true), s.f.Base()->Tile(Cell(0, 0), true));
    // Returning to the pass-through must also empty the mix list, or entries from the two-layer
    // mix would remain.
    EXPECT_EQ(s.f.m_pChannel->MixList().ItemCount(), 0u);
    EXPECT_EQ(s.f.m_pChannel->Tile(AxisAlignedBoundingBox(), true), nullptr);
}

TEST_F(CompositingGL, StackMatchesTheLayerByLayerMixWhateverTheGrouping)
{
    LayerStack s(s_aFiveLayers);
    const Picture aReference[2] = {s.Reference(0), s.Reference(1)};
    // Mixed before a layer is made active, so this result can be compared with the grouping that
    // painting brings about below.
    const Picture aWhole[2] = {s.Mixed(0), s.Mixed(1)};
    for (int u = 0; u < 2; ++u)
        EXPECT_LE(LargestDifference(aWhole[u], aReference[u]), 2) << "tile " << u;

    // Painting layer 1: the base, layer 1, a composite of 2 and 3, and layer 4.
    s.f.m_pChannel->SetActiveLayer(s.aLayers[1]);
    const Picture aGrouped[2] = {s.Mixed(0), s.Mixed(1)};
    ASSERT_EQ(s.f.m_pChannel->MixList().ItemCount(), 4u);
    EXPECT_EQ(s.f.m_pChannel->MixList()[2]->Node::Name(), QStringLiteral("Composite of: 2 - 3"));
    // The bound is tighter than against the processor, since both pictures come from the card and
    // differ only in how the layers were grouped.
    for (int u = 0; u < 2; ++u)
        EXPECT_LE(LargestDifference(aGrouped[u], aWhole[u]), 1) << "tile " << u;
    // Layers pre-mixed into a composite go back to main memory.
    EXPECT_EQ(s.aLayers[3]->Tile(Cell(0, 0), false)->Location(), 2u);
}

TEST_F(CompositingGL, PaintedRectangleIsTheOnlyPartRemixed)
{
    LayerStack s(s_aFiveLayers);
    s.f.m_pChannel->SetActiveLayer(s.aLayers[1]);
    // A first complete mix settles the stack, so that the stroke below is the only reason for the
    // next one.
    s.Mixed(0);
    Texture *pComposite = s.f.m_pChannel->Tile(Cell(0, 0), true);
    Picture cPoison{s_iTileTexels, s_iTileTexels, std::vector<uint8_t>(size_t(s_iTileTexels) * s_iTileTexels * 4, 7)};
    // Overwrites the finished tile with the value 7 in all channels. Wherever the next mix draws,
    // the 7 disappears; wherever it survives, nothing was drawn.
    WritePicture(pComposite->OpenGLName(), cPoison);

    // A stroke on layer 1 inside u 0.25 to 0.375, v 0.5 to 0.625 of the first tile.
    s.aLayers[1]->AddToDirtyArea(Vector(0.25f, 0.5f, 0.0f));
    s.aLayers[1]->AddToDirtyArea(Vector(0.375f, 0.625f, 0.0f));
    const unsigned long long iPasses = MixerPassCount();
    const Picture cAfter = s.Mixed(0);
    // One pass for each entry of the mix list: the base, layer 1, the composite of 2 and 3, and
    // layer 4.
    EXPECT_EQ(MixerPassCount() - iPasses, s.f.m_pChannel->MixList().ItemCount());
    const Picture cReference = s.Reference(0);
    // Widened by 12.8 texels: x from 19.2 to 60.8, y from 51.2 to 92.8.
    for (int y = 0; y < s_iTileTexels; ++y)
        for (int x = 0; x < s_iTileTexels; ++x)
        {
            // The edges are taken outwards to whole texels: 0.25 x 128 - 12.8 = 19.2 lies in texel
            // 19, and 0.375 x 128 + 12.8 = 60.8 lies in texel 60, the last one inside.
            const bool bInside = x >= 19 && x < 61 && y >= 51 && y < 93;
            for (int k = 0; k < 4; ++k)
            {
                const int iValue = cAfter.at(x, y)[k];
                if (bInside)
                    ASSERT_LE(std::abs(iValue - int(cReference.at(x, y)[k])), 2) << x << "," << y;
                else
                    ASSERT_EQ(iValue, 7) << x << "," << y;
            }
        }
    // The mix must use up the dirty area; if it stayed, the same rectangle would be mixed again on
    // the next request.
    EXPECT_TRUE(s.aLayers[1]->DirtyArea().IsEmpty());
    EXPECT_FALSE(s.f.m_pChannel->NeedsRemix());
}

TEST_F(CompositingGL, CompositeTileFormatFollowsChannelAndDriver)
{
    // Hiding extensions imitates weaker drivers. The float format steps down from 32 to 16 bits
    // without the first extension and to 8-bit integers without both, while a colour channel uses
    // 8 bits even when nothing is hidden.
    struct Case
    {
        const char *pChannel;
        QStringList aHidden;
        enum Image::Format eFormat;
    } aCases[] = {
        {"Normal Map", {}, Image::e32float},
        {"Bump Map", {QStringLiteral("GL_ARB_texture_float")}, Image::e16float},
        {"Normal Map", {QStringLiteral("GL_ARB_texture_float"), QStringLiteral("GL_ARB_half_float_pixel")},
         Image::e8integer},
        {"Color", {}, Image::e8integer},
    };
    for (const Case &c : aCases)
    {
        texture::GLHooks cHooks;
        cHooks.hiddenExtensions = c.aHidden;
        // Installed before the stack is built, so its tiles are created under the reduced
        // extension list. The hooks object is local to the pass, so the pointer is withdrawn again
        // before the object goes away.
        texture::InstallGLHooks(&cHooks);
        LayerStack s({{0, 1.0f, true, false}, {0, 0.5f, true, false}}, QString::fromLatin1(c.pChannel));
        EXPECT_EQ(s.f.m_pChannel->Tile(Cell(0, 0), true)->Format(), c.eFormat) << c.pChannel;
        texture::InstallGLHooks(nullptr);
    }
}

TEST_F(CompositingGL, TileThatIsNotLiveGoesToMemory)
{
    LayerStack s({{0, 1.0f, true, false}, {0, 0.5f, true, true}});
    // Marked after the stack has already made and filled the tiles of this cell. The request for
    // cell (0, 0) below must therefore move the neighbour's tiles out as well.
    s.f.m_cMaterial.m_aNotLive.push_back({1, 0});
    Texture *pLive = s.f.m_pChannel->Tile(Cell(0, 0), true);
    EXPECT_TRUE(pLive->IsLive());
    for (TextureSet *pPool : {s.aLayers[0], s.aLayers[1], s.aMasks[1]})
    {
        Texture *pTile = pPool->OwnPool()->Tile(Cell(1, 0), false);
        EXPECT_FALSE(pTile->IsLive()) << pPool->Node::Name().toStdString();
        EXPECT_EQ(pTile->Location(), 2u) << pPool->Node::Name().toStdString();
    }
    EXPECT_FALSE(s.f.m_pChannel->CompositePool()->Tile(Cell(1, 0), false)->IsLive());
}

TEST_F(CompositingGL, TwoMasksCombineIntoTheirMix)
{
    LayerStack s({{0, 1.0f, true, false}, {0, 1.0f, true, true}});
    TextureSet *pLayer = s.aLayers[1];
    TextureSet *pSecond = s.f.AddMask(pLayer, QStringLiteral("M1b"));
    // Alpha from 40 upwards leaves the second mask partly transparent, so the first one
    // contributes to the result and a mix that dropped it would show.
    s.Fill(pSecond, 99, 40);
    // The combined mask depends on the list of masks, so the layer is told of the change before it
    // is asked for one.
    pLayer->SetMasksChanged();
    TextureSet *pCombined = pLayer->CombinedMask();
    ASSERT_NE(pCombined, nullptr);
    // With two masks the layer must provide a set of its own; handing back the first mask would
    // ignore the second.
    ASSERT_NE(pCombined, s.aMasks[1]);
    PassPictures cFirst;
    cFirst.source[1] = &s.pictures.at(s.aMasks[1])[0];
    cFirst.weight[0] = 0.0f;
    // No mask applies to a mask here, and the background has weight 0, so the first step works
    // from the first mask's picture alone.
    cFirst.maskWeight[0] = cFirst.maskWeight[1] = 0.0f;
    // The combined mask is mixed before any channel tile is asked for.
    const Picture cMixed = ReadPicture(pCombined->Tile(Cell(0, 0), true)->OpenGLName());
    ASSERT_EQ(cMixed.width, s_iTileTexels);
    int iMax = 0;
    for (int y = 0; y < s_iTileTexels; ++y)
        for (int x = 0; x < s_iTileTexels; ++x)
        {
            paint::Colour c = paint::MixTexel(ReferenceTexel(cFirst, 0, x, y));
            // Rounds to the nearest 8-bit step between the two passes, as the stored tile would:
            // 0.5 turns into 128 / 255, about 0.502.
            for (float &v : c)
                v = std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
            // The second pass: a fresh texel supplies the remaining settings, the rounded first
            // result becomes its background at full weight, and the second mask is laid on top.
            paint::Texel cTexel = ReferenceTexel(cFirst, 0, x, y);
            cTexel.aSlots[0].colour = c;
            cTexel.aSlots[0].weight = 1.0f;
            cTexel.aSlots[1].colour = s.pictures.at(pSecond)[0].Colour(x, y);
            const paint::Colour r = paint::MixTexel(cTexel);
            for (int k = 0; k < 4; ++k)
            {
                const int iExpected = int(std::lround(std::clamp(r[size_t(k)], 0.0f, 1.0f) * 255.0f));
                iMax = std::max(iMax, std::abs(int(cMixed.at(x, y)[k]) - iExpected));
            }
        }
    EXPECT_LE(iMax, 2);
}

TEST_F(CompositingGL, MixSizeFollowsTheLargestVisibleTileAtItsProxyLevel)
{
    PaintChannelFixture f;
    const int aSizes[] = {64, 128, 256};
    std::vector<TextureSet *> aLayers;
    for (int i = 0; i < 3; ++i)
    {
        TextureSet *pLayer = i == 0 ? f.Base() : f.Add(QStringLiteral("L%1").arg(i));
        pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(aSizes[i]));
        // Asking for the tile creates it at the size named in the file name, which gives the
        // channel a size to choose from.
        pLayer->Tile(Cell(0, 0), true);
        aLayers.push_back(pLayer);
    }
    // The hidden layer has the largest tile; it does not count.
    aLayers[2]->SetVisible(false);
    EXPECT_EQ(f.m_pChannel->Tile(Cell(0, 0), true)->Width(), 128u);

    // At proxy level 1 the 128-texel tile counts as 64 texels.
    Texture *pTile = aLayers[1]->Tile(Cell(0, 0), false);
    // The tile is taken off the card, given its new level and put back. The assertion after it
    // makes sure the level survived the return, otherwise the width below would prove nothing.
    pTile->SetLocation(2);
    pTile->setProxyLevel(1);
    pTile->SetLocation(1);
    ASSERT_EQ(pTile->getProxyLevel(), 1);
    // Marks the layer changed so that the channel mixes again. Its 128 texels now count as 128 / 2
    // = 64, the same as the base, and the mix shrinks to 64.
    aLayers[1]->SetDirty(true);
    EXPECT_EQ(f.m_pChannel->Tile(Cell(0, 0), true)->Width(), 64u);

    // Showing the layer is enough to enlarge the mix again: its 256 texels now count and exceed
    // the other two.
    aLayers[2]->SetVisible(true);
    EXPECT_EQ(f.m_pChannel->Tile(Cell(0, 0), true)->Width(), 256u);
}

TEST_F(CompositingGL, PaintBufferStaysOutOfTheMixWhileItsPreferenceIsOff)
{
    // Stands before the stack, so the preference is already off when layers and buffers are made
    // and is removed only after they are gone.
    PaintBufferPreference cOff(false);
    LayerStack s({{0, 1.0f, true, false}, {3, 0.8f, true, false}});
    s.f.m_pChannel->SetActiveLayer(s.aLayers[1]);
    auto *pBuffer = dynamic_cast<PaintBuffer *>(s.aLayers[1]->Buffer());
    ASSERT_NE(pBuffer, nullptr);
    EXPECT_FALSE(pBuffer->IsActive());
    // A painted buffer area is re-mixed, but the buffer itself is never asked for a tile.
    pBuffer->AddToDirtyArea(Vector(0.25f, 0.25f, 0.0f));
    pBuffer->AddToDirtyArea(Vector(0.5f, 0.5f, 0.0f));
    Picture cMixed;
    EXPECT_NO_THROW(cMixed = s.Mixed(0));
    EXPECT_LE(LargestDifference(cMixed, s.Reference(0)), 2);
    // The buffer's dirty mark is cleared by the mix even though the buffer takes no part in it, so
    // it does not ask for another mix each time.
    EXPECT_FALSE(pBuffer->IsDirty());
    EXPECT_EQ(pBuffer->BufferTile(0), nullptr) << "no buffer tile was made for the mix";
    EXPECT_EQ(pBuffer->GPUMemoryUsageInBytes(), 0);
}
