// Connections to layer elements and back on seeded random scenes: every polygon shows the same
// plain textures per channel, in the same order and with the same blend modes, on a material
// carrying the source's values.
#include "TextureLayerScenes.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_texture_layer_round_trip_test {

// Builds seeded random scenes, notes what every polygon shows, runs the texture connections
// through KPqxTextureLayerConverter to layer elements and back, and compares. RandomNode makes a
// node with its materials, textures and UV sets, and PolygonsOf reads it through ShowsOf into one
// record per polygon. The records have to be taken before the first conversion, because both
// conversions change the scene in place. They are compared by value, so a polygon may end on
// another material object as long as that material shows the same.
class PqxTextureLayerRoundTrip : public TextureLayerFixture
{
protected:
    /// What a polygon shows: per channel the plain textures with their modes, and the
    /// material's name and values.
    struct Shows
    {
        std::string mMaterial;
        double mDiffuseFactor;
        double mShininess;
        std::map<int, std::vector<StackEntry>> mChannels;
        // Member by member, with the doubles compared exactly, so factors have to come back
        // unchanged and not merely close.
        bool operator==(const Shows &) const = default;
    };
    static Shows ShowsOf(const KPqxSurfaceMaterial *pMaterial)
    {
        const auto *lPhong = KPqxCast<KPqxSurfacePhong>(pMaterial);
        // A material that is no Phong gets -1 for both values. RandomNode draws factors from 0 to
        // 1 and shininess from 1 to 80, so losing the Phong class on the way always shows as a
        // difference.
        Shows lShows{pMaterial->GetName(), lPhong ? lPhong->DiffuseFactor.Get() : -1.0,
                     lPhong ? lPhong->ShininessExponent.Get() : -1.0, {}};
        // A channel without textures gets no key, so a channel that appears or vanishes makes the
        // maps unequal.
        for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c)
            if (std::vector<StackEntry> lShown = Shown(pMaterial, KPqxTextureLayerConverter::sChannelNames[c]);
                !lShown.empty())
                lShows.mChannels[c] = lShown;
        return lShows;
    }
    static std::vector<Shows> PolygonsOf(KPqxNode *pNode)
    {
        std::vector<Shows> lPolygons;
        // Goes from polygon to slot index to material, so renumbered slots make no difference,
        // only the material reached.
        for (const int lIndex : Indices(LayerOf(pNode, 0)->GetMaterials()))
            lPolygons.push_back(ShowsOf(pNode->GetMaterial(lIndex)));
        return lPolygons;
    }

    /// A node of random polygons over up to three material slots. Per channel used, every
    /// slot's material shows a stack of the same depth with the same blend modes per position,
    /// and the texture at position k names the UV set "uv" k: a stack of stacks, a stack or a
    /// plain texture.
    KPqxNode *RandomNode(std::mt19937 &pRandom, const std::string &pName)
    {
        // Both bounds are included. All picks share one generator, so adding or moving a pick
        // changes everything drawn after it.
        auto lPick = [&](int pLow, int pHigh) { return std::uniform_int_distribution<int>(pLow, pHigh)(pRandom); };
        const int lPolygons = lPick(1, 12);
        KPqxNode *lNode = AddStripNode(pName.c_str(), lPolygons);
        std::vector<KPqxSurfaceMaterial *> lSlots;
        for (int s = lPick(1, 3); s > 0; --s) {
            KPqxSurfacePhong *lPhong = AddPhong((pName + "slot" + std::to_string(s)).c_str());
            lPhong->DiffuseFactor.Set(lPick(0, 100) / 100.0);
            lPhong->ShininessExponent.Set(double(lPick(1, 80)));
            lSlots.push_back(lPhong);
        }
        int lDeepest = 1;
        for (int n = lPick(1, 4); n > 0; --n) {
            const int lChannel = lPick(0, KPqxTextureCombination::cChannelCount - 1);
            const int lDepth = lPick(1, 3);
            std::vector<int> lModes;
            // A lone texture is connected without a stack, so its mode entry is never read.
            for (int k = 0; k < lDepth; ++k)
                lModes.push_back(lDepth == 1 ? 5 : lPick(0, 29));
            // Decided once per channel, so the stacks of all slots nest alike: the outer one holds
            // texture 0 and the inner one textures 1 and 2.
            const bool lNested = lDepth == 3 && lPick(0, 1) == 1;
            lDeepest = std::max(lDeepest, lDepth);
            for (KPqxSurfaceMaterial *lSlot : lSlots) {
                const char *lProperty = KPqxTextureLayerConverter::sChannelNames[lChannel];
                // The same channel can be drawn twice, and the first draw stays. The second may
                // still have raised lDeepest, which only adds a UV set: depth 1 and then depth 3
                // on one channel give uv0 to uv2 although its texture names uv0.
                if (ChannelTextureCount(lSlot, lProperty) > 0)
                    continue;
                std::vector<KPqxTexture *> lTextures;
                for (int k = 0; k < lDepth; ++k)
                    lTextures.push_back(AddFileTexture((pName + "tex" + std::to_string(lPick(0, 1 << 20))).c_str(),
                                                       ("uv" + std::to_string(k)).c_str()));
                if (lDepth == 1) {
                    PutOnChannel(lSlot, lProperty, lTextures[0]);
                } else if (lNested) {
                    KPqxLayeredTexture *lInner =
                        AddStack("inner", {{lTextures[1], lModes[1]}, {lTextures[2], lModes[2]}});
                    const int lInnerMode = lPick(0, 29);
                    KPqxLayeredTexture *lOuter = AddStack("outer", {{lTextures[0], lModes[0]}, {lInner, lInnerMode}});
                    PutOnChannel(lSlot, lProperty, lOuter);
                } else {
                    std::vector<StackEntry> lEntries;
                    for (int k = 0; k < lDepth; ++k)
                        lEntries.emplace_back(lTextures[size_t(k)], lModes[size_t(k)]);
                    PutOnChannel(lSlot, lProperty, AddStack("stack", lEntries));
                }
            }
        }
        std::vector<int> lIndices;
        // Slots are drawn freely, so a slot may end up on no polygon and then plays no part in the
        // comparison.
        for (int p = 0; p < lPolygons; ++p)
            lIndices.push_back(lPick(0, int(lSlots.size()) - 1));
        SetMaterials(lNode, lSlots, lIndices);
        for (int k = 0; k < lDeepest; ++k)
            SetUVSet(lNode, k, KPqxLayerElement::eDIFFUSE_TEXTURES, ("uv" + std::to_string(k)).c_str());
        return lNode;
    }
};

TEST_F(PqxTextureLayerRoundTrip, EveryPolygonShowsWhatItShowedBefore)
{
    // The fixed seed gives the same scenes on each run of a build, so the scene number in the
    // trace is enough to find a failure again.
    std::mt19937 lRandom(20270102u);
    for (int lScene = 0; lScene < 200; ++lScene) {
        SCOPED_TRACE("scene " + std::to_string(lScene));
        mScene = KPqxScene::Create(mManager, "random");
        std::vector<KPqxNode *> lNodes;
        std::vector<std::vector<Shows>> lBefore;
        for (int n = std::uniform_int_distribution<int>(1, 2)(lRandom); n > 0; --n) {
            lNodes.push_back(RandomNode(lRandom, std::string("n").append(std::to_string(n))));
            lBefore.push_back(PolygonsOf(lNodes.back()));
        }
        // Shows holds no UV set names, so they are kept apart, by texture.
        std::map<KPqxTexture *, KString> lUVSets;
        for (int t = 0; t < mScene->GetTextureCount(); ++t)
            lUVSets[mScene->GetTexture(t)] = mScene->GetTexture(t)->UVSet.Get();

        ASSERT_TRUE(KPqxTextureLayerConverter(mManager).ConvertToLayerElements(mScene));
        // Without this check a converter that did nothing in either direction would pass the
        // comparison below.
        for (KPqxNode *lNode : lNodes)
            ASSERT_TRUE(AnyTextureElement(lNode));
        ASSERT_TRUE(KPqxTextureLayerConverter(mManager).ConvertFromLayerElements(mScene));

        for (size_t n = 0; n < lNodes.size(); ++n) {
            EXPECT_FALSE(AnyTextureElement(lNodes[n]));
            EXPECT_EQ(PolygonsOf(lNodes[n]), lBefore[n]);
        }
        for (const auto &[lTexture, lUVSet] : lUVSets) {
            // Only plain textures have to keep their UV set; stacks are passed over.
            if (!KPqxCast<KPqxLayeredTexture>(lTexture)) {
                EXPECT_EQ(lTexture->UVSet.Get(), lUVSet) << lTexture->GetName();
            }
        }
        // Stops after the first failing scene, so its messages are not buried under those of later
        // ones.
        if (HasFailure())
            break;
    }
}

} // namespace pqx_texture_layer_round_trip_test
