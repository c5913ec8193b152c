// Writes the seed corpus of the texture layer target into the folder given as the argument:
// the byte forms (see PqxTextureLayersScene.h) of scenes like those the converter's tests build.
#include "PqxSeedFiles.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct SeedTexture
{
    int mKind; // bit 0 layered, bits 1-2 the UV set name
    std::vector<std::pair<int, int>> mSources; // pool position, blend mode
};
struct SeedTextureElement
{
    int mLayer, mType, mMapping, mReference, mBlendMode;
    std::vector<int> mDirect;
    std::vector<int> mIndices;
};
struct SeedUV
{
    int mLayer, mType, mName;
};
struct SeedScene
{
    int mPolygons, mMaterials, mFlags;
    std::vector<int> mMaterialIndices;
    std::vector<SeedTexture> mTextures;
    std::vector<SeedTextureElement> mElements;
    std::vector<SeedUV> mUVs;

    std::vector<uint8_t> Encode() const
    {
        std::vector<uint8_t> lBytes;
        auto lPut = [&](int pValue) { lBytes.push_back(uint8_t(pValue)); };
        lPut(mPolygons);
        lPut(mMaterials);
        lPut(mFlags);
        lPut(int(mMaterialIndices.size()));
        for (const int lIndex : mMaterialIndices)
            lPut(lIndex);
        lPut(int(mTextures.size()));
        for (const SeedTexture &lTexture : mTextures)
            lPut(lTexture.mKind);
        for (const SeedTexture &lTexture : mTextures) {
            if ((lTexture.mKind & 1) == 0)
                continue;
            lPut(int(lTexture.mSources.size()));
            for (const auto &[lAt, lMode] : lTexture.mSources) {
                lPut(lAt);
                lPut(lMode);
            }
        }
        lPut(int(mElements.size()));
        for (const SeedTextureElement &lElement : mElements) {
            for (const int lValue : {lElement.mLayer, lElement.mType - 14, lElement.mMapping, lElement.mReference,
                                     lElement.mBlendMode, int(lElement.mDirect.size())})
                lPut(lValue);
            for (const int lAt : lElement.mDirect)
                lPut(lAt);
            lPut(int(lElement.mIndices.size()));
            for (const int lIndex : lElement.mIndices)
                lPut(lIndex);
        }
        lPut(int(mUVs.size()));
        for (const SeedUV &lUV : mUVs)
            for (const int lValue : {lUV.mLayer, lUV.mType - 14, lUV.mName})
                lPut(lValue);
        return lBytes;
    }
};

} // namespace

int main(int argc, char **argv)
{
    const std::vector<SeedScene> lScenes = {
        // Textures without a material element.
        {2, 0, 0, {}, {{0, {}}}, {{0, 14, 5, 2, 5, {0}, {0}}}, {}},
        // A stack over layers 0 and 1, shared by polygons 0 and 2, another one on polygon 1.
        {3, 1, 1, {0, 0, 0}, {{0, {}}, {0, {}}, {0, {}}},
         {{0, 14, 3, 2, 3, {0}, {0, 0, 0}}, {1, 14, 3, 2, 7, {1, 2}, {0, 1, 0}}}, {}},
        // Unnamed UV sets on two layers, a polygon of material -1.
        {2, 1, 1, {0, -1}, {{0, {}}, {2, {}}},
         {{0, 14, 3, 2, 5, {0}, {0, 0}}, {1, 14, 3, 2, 5, {1}, {0, -1}}},
         {{0, 14, 0}, {1, 14, 0}}},
        // A UV set of type 15 beside a diffuse one; material elements on layers 0 and 1.
        {1, 1, 3, {0}, {{0, {}}}, {{0, 15, 5, 2, 5, {0}, {0}}}, {{0, 14, 1}, {0, 15, 2}}},
        // All same; stacks of stacks, one holding the other and itself through it.
        {4, 2, 5, {1}, {{0, {}}, {1, {{0, 12}, {2, 30}}}, {3, {{1, 4}, {0, 200}}}},
         {{0, 24, 3, 2, 5, {1, 2}, {0, 1, 1}}}, {{0, 14, 1}}},
        // No polygons, named UV sets on three layers and short, wild and direct elements.
        {0, 1, 1, {}, {{2, {}}, {4, {}}}, {{2, 30, 3, 0, -3, {0, 255}, {5}}, {1, 14, 1, 2, 5, {1}, {-7}}},
         {{0, 14, 1}, {1, 14, 2}, {2, 14, 3}}},
    };
    std::vector<std::vector<uint8_t>> lSeeds;
    for (const SeedScene &lScene : lScenes)
        lSeeds.push_back(lScene.Encode());
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".bin");
}
