// The layered texture: its layer records follow the textures connected to it from either side,
// the blend mode and alpha accessors refuse what lies outside, and the comparison takes the
// layers and their blend modes but not their alphas.
#include "geometry/KPqxTextures.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_layered_texture_test {

class PqxLayeredTexture : public ManagedObjects
{
protected:
    KPqxLayeredTexture *Layered(const char *pName) { return KPqxLayeredTexture::Create(mManager, pName); }
    KPqxFileTexture *File(const char *pName) { return KPqxFileTexture::Create(mManager, pName); }
    /// Each record as {blend mode, alpha}.
    static std::vector<std::pair<int, double>> Records(const KPqxLayeredTexture *pTexture)
    {
        std::vector<std::pair<int, double>> lRecords;
        for (int i = 0; i < pTexture->GetLayerRecordCount(); ++i) {
            int lMode = -1;
            double lAlpha = -1.0;
            EXPECT_TRUE(pTexture->GetTextureBlendMode(i, lMode));
            EXPECT_TRUE(pTexture->GetTextureAlpha(i, lAlpha));
            lRecords.emplace_back(lMode, lAlpha);
        }
        return lRecords;
    }
    using Layers = std::vector<std::pair<int, double>>;
};

TEST_F(PqxLayeredTexture, RecordsFollowConnectionsMadeOnTheLayeredTexture)
{
    KPqxLayeredTexture *lStack = Layered("stack");
    EXPECT_EQ(lStack->GetLayerRecordCount(), 0);
    KPqxFileTexture *lLayers[] = {File("base"), File("middle"), File("top")};
    for (KPqxFileTexture *t : lLayers)
        ASSERT_TRUE(lStack->RootProperty.ConnectSrcObject(t));
    EXPECT_EQ(Records(lStack), (Layers{{5, 1.0}, {5, 1.0}, {5, 1.0}}));

    ASSERT_TRUE(lStack->SetTextureBlendMode(2, 7));
    ASSERT_TRUE(lStack->SetTextureAlpha(2, 0.25));
    ASSERT_TRUE(lStack->RootProperty.DisconnectSrcObject(lLayers[1]));
    EXPECT_EQ(Records(lStack), (Layers{{5, 1.0}, {7, 0.25}})) << "the former third moves down";
    EXPECT_EQ(lStack->RootProperty.GetSrcObject<KPqxTexture>(1), lLayers[2]);
}

TEST_F(PqxLayeredTexture, RecordsFollowConnectionsMadeFromTheTexturesSide)
{
    KPqxLayeredTexture *lStack = Layered("stack");
    KPqxFileTexture *lBase = File("base");
    KPqxFileTexture *lTop = File("top");
    ASSERT_TRUE(lBase->RootProperty.ConnectDstObject(lStack));
    ASSERT_TRUE(lStack->RootProperty.ConnectSrcObject(lTop));
    ASSERT_TRUE(lStack->SetTextureBlendMode(1, 3));
    EXPECT_EQ(Records(lStack), (Layers{{5, 1.0}, {3, 1.0}})) << "record i belongs to texture i";

    ASSERT_TRUE(lBase->RootProperty.DisconnectDstObject(lStack));
    EXPECT_EQ(Records(lStack), (Layers{{3, 1.0}}));
    // A layer that ends takes its record along.
    lTop->Destroy();
    EXPECT_EQ(lStack->GetLayerRecordCount(), 0);
}

TEST_F(PqxLayeredTexture, OnlyTexturesOnTheRootPropertyMakeLayers)
{
    KPqxLayeredTexture *lStack = Layered("stack");
    KPqxFileTexture *lLayer = File("layer");
    ASSERT_TRUE(lStack->RootProperty.ConnectSrcObject(lLayer));
    ASSERT_TRUE(lStack->SetTextureBlendMode(0, 2));

    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(mManager, "material");
    lStack->RootProperty.ConnectSrcObject(lMaterial);
    lStack->RootProperty.ConnectSrcObject(lStack);
    KPqxFileTexture *lOther = File("other");
    lStack->RootProperty.ConnectSrcProperty(lOther->TextureAlpha);
    lStack->TextureAlpha.ConnectSrcObject(lOther);
    EXPECT_EQ(Records(lStack), (Layers{{2, 1.0}})) << "the layer keeps its own settings";

    // The layered texture as a layer of another: a record there, none here.
    KPqxLayeredTexture *lOuter = Layered("outer");
    ASSERT_TRUE(lOuter->RootProperty.ConnectSrcObject(lStack));
    EXPECT_EQ(lOuter->GetLayerRecordCount(), 1);
    EXPECT_EQ(lStack->GetLayerRecordCount(), 1);
}

TEST_F(PqxLayeredTexture, AccessorsRefuseWhatLiesOutside)
{
    KPqxLayeredTexture *lStack = Layered("stack");
    lStack->RootProperty.ConnectSrcObject(File("a"));
    lStack->RootProperty.ConnectSrcObject(File("b"));
    struct Case
    {
        int mIndex;
        double mAlpha;
        bool mDone;
    };
    const Case lAlphas[] = {{0, 1.5, false}, {0, std::numeric_limits<double>::quiet_NaN(), false},
                            {0, -0.01, false}, {0, 1.0, true}, {0, 0.0, true}, {1, 0.5, true},
                            {2, 0.5, false},  {-1, 0.5, false}};
    for (const Case &c : lAlphas)
        EXPECT_EQ(lStack->SetTextureAlpha(c.mIndex, c.mAlpha), c.mDone) << c.mIndex << " " << c.mAlpha;
    EXPECT_FALSE(lStack->SetTextureBlendMode(2, 1));
    EXPECT_FALSE(lStack->SetTextureBlendMode(-1, 1));
    EXPECT_FALSE(lStack->SetTextureBlendMode(0, -1));
    EXPECT_TRUE(lStack->SetTextureBlendMode(1, 0));
    EXPECT_EQ(Records(lStack), (Layers{{5, 0.0}, {0, 0.5}})) << "refused values change nothing";

    int lMode = 42;
    double lAlpha = 42.0;
    EXPECT_FALSE(lStack->GetTextureBlendMode(2, lMode));
    EXPECT_FALSE(lStack->GetTextureAlpha(-1, lAlpha));
    EXPECT_EQ(lMode, 42);
    EXPECT_EQ(lAlpha, 42.0);
}

TEST_F(PqxLayeredTexture, ComparisonTakesLayersAndBlendModesButNotAlphas)
{
    KPqxFileTexture *lBase = File("base");
    KPqxFileTexture *lTop = File("top");
    KPqxLayeredTexture *lFirst = Layered("stack");
    KPqxLayeredTexture *lSecond = Layered("stack 2");
    for (KPqxLayeredTexture *s : {lFirst, lSecond}) {
        s->RootProperty.ConnectSrcObject(lBase);
        s->RootProperty.ConnectSrcObject(lTop);
    }
    lSecond->SetTextureAlpha(1, 0.3);
    EXPECT_TRUE(lFirst->IsEqual(*lSecond));
    lSecond->SetTextureBlendMode(1, 2);
    EXPECT_FALSE(lFirst->IsEqual(*lSecond));
    lSecond->SetTextureBlendMode(1, 5);
    lSecond->SetDefaultAlpha(0.5);
    EXPECT_FALSE(lFirst->IsEqual(*lSecond)) << "the texture's own settings count too";

    KPqxLayeredTexture *lThird = Layered("stack");
    lThird->RootProperty.ConnectSrcObject(lTop);
    lThird->RootProperty.ConnectSrcObject(lBase);
    EXPECT_FALSE(lFirst->IsEqual(*lThird)) << "the same layers in another order";
}

} // namespace pqx_layered_texture_test
