// Texture layer elements to material copies: the default Phong, stacks made and shared, UV
// set names, polygons without material, UV sets moving to diffuse slots, and polygons of one
// material slot that show different textures.
#include "TextureLayerScenes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_texture_layer_import_test {

// Converts texture elements on mesh layers back into textures on material copies. For each polygon
// the textures found over the layers, their blend modes and the polygon's material form a
// combination; equal combinations share one material copy, and the material indices are rewritten
// to match. The table rows build a scene, convert it and check the result, with a closing check
// shared between them. A separate test converts the same scene twice to show that the numbering of
// the copies is stable.
constexpr int cDiffuse = KPqxLayerElement::eDIFFUSE_TEXTURES;
constexpr int cDiffuseFactor = KPqxLayerElement::eDIFFUSE_FACTOR_TEXTURES;

class PqxTextureLayerImport : public TextureLayerFixture
{
protected:
    /// The objects the manager lists under the name.
    std::vector<KPqxObject *> ObjectsNamed(const char *pName) const
    {
        // The search covers the manager and not one scene or node, so it also finds objects that
        // no node uses. That is how the rows below tell a discarded stack from one that was kept.
        std::vector<KPqxObject *> lFound;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            if (std::strcmp(mManager->GetObject(i)->GetName(), pName) == 0)
                lFound.push_back(mManager->GetObject(i));
        return lFound;
    }
    // Needs a material element on layer 0, which a node built without one has only after
    // conversion.
    static std::vector<int> MaterialIndices(KPqxNode *pNode) { return Indices(LayerOf(pNode, 0)->GetMaterials()); }
    /// The polygon's material's diffuse texture.
    static KPqxTexture *DiffuseOf(KPqxNode *pNode, int pPolygon)
    {
        const std::vector<int> lIndices = MaterialIndices(pNode);
        // A single index stands for the whole mesh, whatever polygon is asked for. The polygon
        // must have a material, as an index of -1 is not handled here.
        const int lIndex = lIndices.size() == 1 ? lIndices[0] : lIndices[size_t(pPolygon)];
        return ChannelTexture(pNode->GetMaterial(lIndex), "DiffuseColor");
    }
};

TEST_F(PqxTextureLayerImport, TextureElementsBecomeTexturesOnMaterialCopies)
{
    KPqxNode *lNode = nullptr;
    KPqxNode *lOther = nullptr;
    KPqxTexture *lA = nullptr;
    KPqxTexture *lB = nullptr;
    KPqxTexture *lC = nullptr;
    KPqxSurfaceMaterial *lMaterial = nullptr;
    KPqxLayerElementUV *lUV = nullptr;
    const std::vector<TextureLayerCase> lCases = {
        {"textures without a material element get a Phong named after the node",
         [&] {
             lNode = AddStripNode("crate", 2);
             // The node has neither a material nor a material element, so the conversion has to
             // supply both.
             SetTextures(lNode, 0, cDiffuse, {lA = AddFileTexture("wood")}, {0}, 5, KPqxLayerElement::eALL_SAME);
         },
         true,
         [&] {
             ASSERT_EQ(lNode->GetMaterialCount(), 1);
             KPqxSurfaceMaterial *lCopy = lNode->GetMaterial(0);
             EXPECT_STREQ(lCopy->GetName(), "crateMat");
             EXPECT_NE(KPqxCast<KPqxSurfacePhong>(lCopy), nullptr);
             EXPECT_EQ(ChannelTexture(lCopy, "DiffuseColor"), lA);
             const KPqxLayerElementMaterial *lElement = LayerOf(lNode, 0)->GetMaterials();
             EXPECT_EQ(lElement->GetMappingMode(), KPqxLayerElement::eALL_SAME);
             // The new material element follows the texture element's all same mapping: one index
             // for two polygons.
             EXPECT_EQ(MaterialIndices(lNode), std::vector<int>{0});
         }},
        {"a stack over layers becomes one shared layered texture per combination",
         [&] {
             lNode = AddStripNode("stacks", 4);
             SetMaterials(lNode, {lMaterial = AddPhong("paint")}, {0, 0, 0, 0});
             SetTextures(lNode, 0, cDiffuse, {lA = AddFileTexture("base")}, {0, 0, 0, 0}, 3);
             lB = AddFileTexture("dirt");
             lC = AddFileTexture("rust");
             // Layer 0 shows base everywhere, so layer 1 decides: polygons 0 and 2 get base with
             // dirt, polygon 1 base with rust, polygon 3 base with moss. That makes three
             // combinations for four polygons.
             SetTextures(lNode, 1, cDiffuse, {lB, lC, AddFileTexture("moss")}, {0, 1, 0, 2}, 7);
             // Another node showing the first stack.
             lOther = AddStripNode("again", 1);
             // Same material, same textures and same modes as polygon 0 of the first node, so the
             // two must meet in one combination across nodes.
             SetMaterials(lOther, {lMaterial}, {0});
             SetTextures(lOther, 0, cDiffuse, {lA}, {0}, 3);
             SetTextures(lOther, 1, cDiffuse, {lB}, {0}, 7);
         },
         true,
         [&] {
             // The stack names carry a running number, and a number is used up even when its stack
             // turns out to be a duplicate. Number 2 is therefore missing while number 3 exists.
             const std::vector<KPqxObject *> lFirst = ObjectsNamed("NewLayeredTexture0");
             ASSERT_EQ(lFirst.size(), 1u);
             auto *lStack = KPqxCast<KPqxLayeredTexture>(lFirst[0]);
             ASSERT_NE(lStack, nullptr);
             EXPECT_EQ(Shown(lNode->GetMaterial(0), "DiffuseColor"), (std::vector<StackEntry>{{lA, 3}, {lB, 7}}));
             EXPECT_EQ(DiffuseOf(lNode, 0), lStack);
             EXPECT_EQ(DiffuseOf(lNode, 2), lStack) << "the third polygon shares the first one's stack";
             EXPECT_TRUE(ObjectsNamed("NewLayeredTexture2").empty()) << "it keeps no stack of its own";
             EXPECT_EQ(ObjectsNamed("NewLayeredTexture3").size(), 1u) << "the fourth polygon's stack counts it";
             EXPECT_EQ(DiffuseOf(lOther, 0), lStack) << "the other node's duplicate is destroyed";
             EXPECT_EQ(lOther->GetMaterial(0), lNode->GetMaterial(0)) << "and the same combination has one copy";
             // The second polygon's stack differs and keeps it on a material of its own.
             EXPECT_EQ(MaterialIndices(lNode), (std::vector<int>{0, 1, 0, 2}));
             EXPECT_EQ(Shown(lNode->GetMaterial(1), "DiffuseColor"), (std::vector<StackEntry>{{lA, 3}, {lC, 7}}));
             // A copy keeps the name of its source, so materials of one node can share a name and
             // must be told apart by index or pointer.
             EXPECT_STREQ(lNode->GetMaterial(1)->GetName(), "paint");
         }},
        {"unnamed UV sets are numbered in layer order and name the textures",
         [&] {
             lNode = AddStripNode("named", 1);
             SetMaterials(lNode, {AddPhong("paint")}, {0});
             SetUVSet(lNode, 0, cDiffuse, "");
             SetUVSet(lNode, 1, cDiffuse, "");
             // This texture already names a UV set, and the conversion must replace that name with
             // the one of the set on its layer.
             SetTextures(lNode, 0, cDiffuse, {lA = AddFileTexture("base", "old")}, {0});
             SetTextures(lNode, 1, cDiffuse, {lB = AddFileTexture("dirt")}, {0});
         },
         true,
         [&] {
             EXPECT_EQ(LayerOf(lNode, 0)->GetUVs(cDiffuse)->GetName(), "UVSet0");
             EXPECT_EQ(LayerOf(lNode, 1)->GetUVs(cDiffuse)->GetName(), "UVSet1");
             EXPECT_EQ(lA->UVSet.Get(), "UVSet0");
             EXPECT_EQ(lB->UVSet.Get(), "UVSet1");
         }},
        {"a polygon of material -1 keeps it; its copy of the default material goes to no node",
         [&] {
             lNode = AddStripNode("holes", 2);
             SetMaterials(lNode, {AddPhong("paint")}, {0, -1});
             // The texture covers both polygons, including the one without a material. That
             // polygon's combination is built on the default material.
             SetTextures(lNode, 0, cDiffuse, {lA = AddFileTexture("base")}, {0, 0});
         },
         true,
         [&] {
             EXPECT_EQ(MaterialIndices(lNode), (std::vector<int>{0, -1}));
             // The index stays -1 and the extra copy is not added to the node, so the polygon does
             // not gain a material through the conversion.
             ASSERT_EQ(lNode->GetMaterialCount(), 1);
             const std::vector<KPqxObject *> lDefaults = ObjectsNamed("DefaultMaterial");
             ASSERT_EQ(lDefaults.size(), 2u) << "the default material and its copy";
             for (KPqxObject *lDefault : lDefaults)
                 EXPECT_NE(lNode->GetMaterial(0), lDefault);
         }},
        {"a UV set of another channel moves to a new layer when the diffuse slot is taken",
         [&] {
             lNode = AddStripNode("moved", 1);
             SetMaterials(lNode, {AddPhong("paint")}, {0});
             SetUVSet(lNode, 0, cDiffuse, "main");
             // Both UV sets are on layer 0 in different channel slots. Since the diffuse slot
             // there belongs to main, factor needs the diffuse slot of a layer that does not exist
             // yet.
             lUV = SetUVSet(lNode, 0, cDiffuseFactor, "factor");
             SetTextures(lNode, 0, cDiffuseFactor, {lA = AddFileTexture("mask")}, {0});
         },
         true,
         [&] {
             ASSERT_EQ(lNode->GetMesh()->GetLayerCount(), 2);
             EXPECT_EQ(LayerOf(lNode, 0)->GetUVs(cDiffuse)->GetName(), "main");
             EXPECT_EQ(LayerOf(lNode, 0)->GetUVs(cDiffuseFactor), nullptr);
             // The same pointer shows that the element was moved, not copied. The texture has to
             // name factor, because its own channel slot no longer holds the set.
             EXPECT_EQ(LayerOf(lNode, 1)->GetUVs(cDiffuse), lUV);
             EXPECT_EQ(lA->UVSet.Get(), "factor");
             EXPECT_EQ(ChannelTexture(lNode->GetMaterial(0), "DiffuseFactor"), lA);
         }},
        {"a texture index past the textures fails the node and leaves its elements",
         [&] {
             lNode = AddStripNode("broken", 2);
             SetMaterials(lNode, {AddPhong("paint")}, {0, 0});
             // Index 3 is out of range for a list of one texture. Polygon 0 is valid, yet the node
             // fails as a whole and its elements stay.
             SetTextures(lNode, 0, cDiffuse, {AddFileTexture("base")}, {0, 3});
         },
         false, [&] { EXPECT_TRUE(AnyTextureElement(lNode)); }},
    };
    // The closing check looks at lNode alone. It cannot hold for the failing row, where the
    // texture elements must remain.
    RunTextureLayerCases(lCases, &KPqxTextureLayerConverter::ConvertFromLayerElements, [&] {
        EXPECT_FALSE(AnyTextureElement(lNode));
        // The textures must hang on the materials and no longer be connected to the node itself.
        EXPECT_EQ(lNode->RootProperty.GetSrcObjectCount<KPqxTexture>(), 0);
        for (int l = 0; l < lNode->GetMesh()->GetLayerCount(); ++l) {
            if (const KPqxLayerElementMaterial *lElement = LayerOf(lNode, l)->GetMaterials()) {
                // The materials are then listed by the node alone; the element keeps indices but
                // no direct entries. Layers without a material element are passed over.
                EXPECT_EQ(lElement->GetDirectArray().GetStorage()->GetCount(), 0);
            }
        }
    });
}

TEST_F(PqxTextureLayerImport, TheFirstCombinationOfASlotKeepsItTheSameWayEveryRun)
{
    std::vector<std::string> lRuns;
    for (int lRun = 0; lRun < 2; ++lRun) {
        // A new scene under the same manager gives the second run new objects while those of the
        // first still exist. A numbering that followed object addresses could therefore differ
        // between the runs.
        mScene = KPqxScene::Create(mManager, "run");
        KPqxNode *lNode = AddStripNode("node", 4);
        SetMaterials(lNode, {AddPhong("paint")}, {0, 0, 0, 0});
        KPqxTexture *lWood = AddFileTexture("wood");
        KPqxTexture *lStone = AddFileTexture("stone");
        // Polygon 0 uses index 1, which is stone, so stone must take material 0 even though wood
        // comes first in the texture list.
        SetTextures(lNode, 0, cDiffuse, {lWood, lStone}, {1, 0, 1, 0});
        ASSERT_TRUE(KPqxTextureLayerConverter(mManager).ConvertFromLayerElements(mScene));
        std::string lResult;
        for (int p = 0; p < 4; ++p)
            lResult += std::to_string(MaterialIndices(lNode)[size_t(p)]) + DiffuseOf(lNode, p)->GetName() + " ";
        lRuns.push_back(lResult);
    }
    // Indices {1, 0, 1, 0} read as stone, wood, stone, wood, and the copies are numbered in that
    // order of first use. The fixed text also catches two runs that agree on a wrong order.
    EXPECT_EQ(lRuns[0], "0stone 1wood 0stone 1wood ");
    EXPECT_EQ(lRuns[1], lRuns[0]);
}

} // namespace pqx_texture_layer_import_test
