// Material channel textures to texture layer elements: which nodes convert, how stacks spread
// over layers and UV sets follow them, what the materials keep; the flattening of stacks and
// the record hash both directions share.
#include "TextureLayerScenes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_texture_layer_export_test {

// Builds small strip-mesh scenes, converts their material channel textures into texture elements
// on the mesh layers, and checks layers, materials and UV sets afterwards. The large test is a
// table: each row has a builder, the expected return value and a check, and the rows share one
// closing check passed to RunTextureLayerCases. The later tests call the converter's validation,
// flattening and hashing directly, without a scene conversion. Builders leave pointers in locals
// of the test that the row's check then reads, so a check depends on its own builder having run
// first.
constexpr int cDiffuse = KPqxLayerElement::eDIFFUSE_TEXTURES;
constexpr int cBump = KPqxLayerElement::eBUMP_TEXTURES;

class PqxTextureLayerConverter : public TextureLayerFixture
{
protected:
    /// A node of the polygons using one Phong whose diffuse channel shows the texture.
    KPqxNode *TexturedNode(const char *pName, int pPolygons, KPqxTexture *pDiffuse, std::vector<int> pIndices,
                           int pMapping = KPqxLayerElement::eBY_POLYGON)
    {
        // pIndices must fit pMapping: one entry per polygon when mapped by polygon, a single entry
        // when all same, none for a mesh of no polygons.
        KPqxNode *lNode = AddStripNode(pName, pPolygons);
        KPqxSurfacePhong *lPhong = AddPhong((std::string(pName) + "Phong").c_str());
        PutOnChannel(lPhong, "DiffuseColor", pDiffuse);
        SetMaterials(lNode, {lPhong}, pIndices, pMapping);
        return lNode;
    }
    static KPqxLayerElementTexture *TexturesOf(KPqxNode *pNode, int pLayer, int pType)
    {
        // A missing layer gives null, just as a layer without the element does, so a check can
        // compare with nullptr without first counting layers.
        const KPqxLayer *lLayer = pNode->GetMesh()->GetLayer(pLayer);
        return lLayer ? lLayer->GetTextures(pType) : nullptr;
    }
};

TEST_F(PqxTextureLayerConverter, NodesConvertAsTheirLayersAllow)
{
    KPqxNode *lNode = nullptr;
    KPqxNode *lOther = nullptr;
    KPqxTexture *lTexture = nullptr;
    KPqxTexture *lSecond = nullptr;
    KPqxLayerElement *lKeptElement = nullptr;
    KPqxLayerElementUV *lUV = nullptr;
    // The lambdas capture these locals by reference. A builder assigns the pointers its check
    // needs, and values left by an earlier row mean nothing to a later one.
    const std::vector<TextureLayerCase> lCases = {
        {"a geometry without layers succeeds unchanged",
         [&] {
             lNode = AddStripNode("bare", 2);
             // The layers go before the material is added, so the node ends up with a material
             // that no element refers to.
             lNode->GetMesh()->RemoveAllLayers();
             lNode->AddMaterial(AddPhong("bare"));
         },
         true, [&] { EXPECT_EQ(lNode->GetMesh()->GetLayerCount(), 0); }},
        {"a material element on layer 1 or a second material layer fails that node only",
         [&] {
             lTexture = AddFileTexture("wood");
             KPqxNode *lUpper = TexturedNode("upper", 2, lTexture, {0, 0});
             // The pointer is taken before the slot on layer 0 is cleared; after that the layer
             // could no longer give it, and the element could not be put on layer 1.
             KPqxLayerElementMaterial *lMoved = LayerOf(lUpper, 0)->GetMaterials();
             LayerOf(lUpper, 0)->SetMaterials(nullptr);
             LayerOf(lUpper, 1)->SetMaterials(lMoved);
             KPqxNode *lTwice = TexturedNode("twice", 2, lTexture, {0, 0});
             // The empty material list adds no material to the node, so the second material
             // element on layer 1 is what sets this node apart from a convertible one.
             SetMaterials(lTwice, {}, {0, 0}, KPqxLayerElement::eBY_POLYGON, 1);
             lNode = lUpper;
             // This node is well formed and has its own texture and Phong, so the call can return
             // false for the scene and still have converted it.
             lOther = TexturedNode("good", 2, AddFileTexture("stone"), {0, 0});
         },
         false,
         [&] {
             EXPECT_FALSE(AnyTextureElement(lNode));
             EXPECT_EQ(Items(TexturesOf(lOther, 0, cDiffuse)).size(), 1u);
             // The failed nodes' material keeps its texture, the converted one's gives it up.
             EXPECT_EQ(ChannelTextureCount(lNode->GetMaterial(0), "DiffuseColor"), 1);
             EXPECT_EQ(ChannelTextureCount(lOther->GetMaterial(0), "DiffuseColor"), 0);
         }},
        {"a material mapped all same gives texture elements of one index",
         [&] { lNode = TexturedNode("same", 3, lTexture = AddFileTexture("wood"), {0}, KPqxLayerElement::eALL_SAME); },
         true,
         [&] {
             const KPqxLayerElementTexture *lElement = TexturesOf(lNode, 0, cDiffuse);
             ASSERT_NE(lElement, nullptr);
             // Three polygons share one material, so one index is enough; an element mapped by
             // polygon would need three.
             EXPECT_EQ(lElement->GetMappingMode(), KPqxLayerElement::eALL_SAME);
             EXPECT_EQ(lElement->GetReferenceMode(), KPqxLayerElement::eINDEX_TO_DIRECT);
             EXPECT_EQ(Indices(lElement), std::vector<int>{0});
             EXPECT_EQ(Items(lElement), std::vector<void *>{lTexture});
         }},
        {"one polygon mapped by polygon also gives one index",
         [&] { lNode = TexturedNode("one", 1, AddFileTexture("wood"), {0}); }, true,
         [&] {
             const KPqxLayerElementTexture *lElement = TexturesOf(lNode, 0, cDiffuse);
             ASSERT_NE(lElement, nullptr);
             // The material element was mapped by polygon here, but with one polygon its single
             // index covers the whole mesh, and the texture element takes the all same form.
             EXPECT_EQ(lElement->GetMappingMode(), KPqxLayerElement::eALL_SAME);
             EXPECT_EQ(Indices(lElement), std::vector<int>{0});
         }},
        {"no polygons give no texture element and the UV sets return to diffuse slots",
         [&] {
             // With no polygons the index list is empty too, although the Phong still shows a
             // texture and that texture names a UV set.
             lNode = TexturedNode("empty", 0, AddFileTexture("wood", "uvB"), {});
             lUV = SetUVSet(lNode, 0, cDiffuse, "uvA");
             SetUVSet(lNode, 1, cDiffuse, "uvB");
         },
         true,
         [&] {
             EXPECT_FALSE(AnyTextureElement(lNode));
             ASSERT_EQ(lNode->GetMesh()->GetLayerCount(), 2);
             // The pointer comparison shows that layer 0 holds the same UV element as before, not
             // a new one of the same name.
             EXPECT_EQ(lNode->GetMesh()->GetLayer(0)->GetUVs(cDiffuse), lUV);
             EXPECT_EQ(lNode->GetMesh()->GetLayer(1)->GetUVs(cDiffuse)->GetName(), "uvB");
         }},
        {"a polygon of material -1 keeps -1 in every texture element",
         [&] {
             // The middle polygon has no material. One material feeds two channels here, so the
             // gap has to appear in both elements and not just in the first one written.
             lNode = TexturedNode("holes", 3, AddFileTexture("wood"), {0, -1, 0});
             PutOnChannel(lNode->GetMaterial(0), "Bump", AddFileTexture("bumps"));
         },
         true,
         [&] {
             EXPECT_EQ(Indices(TexturesOf(lNode, 0, cDiffuse)), (std::vector<int>{0, -1, 0}));
             EXPECT_EQ(Indices(TexturesOf(lNode, 0, cBump)), (std::vector<int>{0, -1, 0}));
         }},
        {"a stack on one polygon lands on layers 0 and 1 with the modes of its textures",
         [&] {
             lTexture = AddFileTexture("base");
             lSecond = AddFileTexture("dirt");
             // Mode 12 is expected to come through unchanged and mode 30 to become 5, so the two
             // layers cover both a kept and a replaced blend mode.
             lNode = TexturedNode("stacked", 2, AddStack("stack", {{lTexture, 12}, {lSecond, 30}}), {0, 0});
         },
         true,
         [&] {
             const KPqxLayerElementTexture *lFirst = TexturesOf(lNode, 0, cDiffuse);
             const KPqxLayerElementTexture *lNext = TexturesOf(lNode, 1, cDiffuse);
             ASSERT_TRUE(lFirst && lNext);
             EXPECT_EQ(Items(lFirst), std::vector<void *>{lTexture});
             EXPECT_EQ(lFirst->GetBlendMode(), 12);
             EXPECT_EQ(Items(lNext), std::vector<void *>{lSecond});
             EXPECT_EQ(lNext->GetBlendMode(), 5) << "MaxBlend maps to Normal";
             // Each layer's element has its own texture list. The second texture of the stack is
             // therefore entry 0 on layer 1, and both polygons point at 0.
             EXPECT_EQ(Indices(lNext), (std::vector<int>{0, 0}));
         }},
        {"a texture naming a UV set takes it; a second layer needing it gets a copy",
         [&] {
             KPqxTexture *lBase = AddFileTexture("base", "uvA");
             KPqxTexture *lDirt = AddFileTexture("dirt", "uvA");
             // Both textures name uvA but the mesh has one such set. Layer 0 takes the original,
             // and layer 1 needs a separate element under the same name.
             lNode = TexturedNode("uv", 2, AddStack("stack", {{lBase, 5}, {lDirt, 5}}), {0, 0});
             lUV = SetUVSet(lNode, 0, cDiffuse, "uvA");
         },
         true,
         [&] {
             ASSERT_EQ(lNode->GetMesh()->GetLayerCount(), 2);
             EXPECT_EQ(lNode->GetMesh()->GetLayer(0)->GetUVs(cDiffuse), lUV);
             const KPqxLayerElementUV *lCopy = lNode->GetMesh()->GetLayer(1)->GetUVs(cDiffuse);
             ASSERT_NE(lCopy, nullptr);
             EXPECT_NE(lCopy, lUV);
             EXPECT_EQ(lCopy->GetName(), "uvA");
             // Counting the direct entries shows that the copy carries UV data and not just the
             // name.
             EXPECT_EQ(lCopy->GetDirectArray().GetCount(), 2);
         }},
        {"a geometry already holding texture elements is left as it was",
         [&] {
             lNode = TexturedNode("done", 2, AddFileTexture("wood"), {0, 0});
             // The index list {0, -1} differs from the material's {0, 0}, so an element rebuilt
             // from the material would show up in the check. It sits on the bump channel, which
             // the Phong does not use.
             lKeptElement = SetTextures(lNode, 0, cBump, {AddFileTexture("old")}, {0, -1});
         },
         true,
         [&] {
             EXPECT_EQ(TexturesOf(lNode, 0, cBump), lKeptElement);
             EXPECT_EQ(Indices(lKeptElement), (std::vector<int>{0, -1}));
             EXPECT_EQ(TexturesOf(lNode, 0, cDiffuse), nullptr);
         }},
    };
    // This shared check cannot hold for the row that expects false, since a failed node's material
    // has to keep its texture there.
    RunTextureLayerCases(lCases, &KPqxTextureLayerConverter::ConvertToLayerElements, [&] {
        // The names come from the converter's own list, so a channel added to that list is checked
        // here as well.
        for (int m = 0; m < mScene->GetMaterialCount(); ++m)
            for (const char *lChannel : KPqxTextureLayerConverter::sChannelNames)
                EXPECT_EQ(ChannelTextureCount(mScene->GetMaterial(m), lChannel), 0) << lChannel;
        for (int n = 0; n < mScene->GetNodeCount(); ++n) {
            KPqxNode *lEach = mScene->GetNode(n);
            const KPqxLayer *lLayer = lEach->GetMesh() ? lEach->GetMesh()->GetLayer(0) : nullptr;
            // Nodes without a mesh, without layers or without a material element on layer 0 have
            // no direct list to compare.
            if (!lLayer || !lLayer->GetMaterials())
                continue;
            std::vector<void *> lExpected;
            for (int m = 0; m < lEach->GetMaterialCount(); ++m)
                lExpected.push_back(lEach->GetMaterial(m));
            // The element's direct list must match the node's materials in order, so that index i
            // means the same material in both. The opposite conversion is expected to leave this
            // list empty.
            EXPECT_EQ(Items(lLayer->GetMaterials()), lExpected);
        }
    });
}

TEST_F(PqxTextureLayerConverter, ValidationPadsAShortByPolygonIndexArray)
{
    KPqxNode *lNode = TexturedNode("short", 3, AddFileTexture("wood"), {0, 0, 0});
    // One index for three polygons is too short for a by polygon element. Validation changes the
    // element itself: it keeps the 0 and fills the other two places with -1, which assigns no
    // texture to those polygons.
    KPqxLayerElementTexture *lElement = SetTextures(lNode, 0, cDiffuse, {AddFileTexture("old")}, {0});
    EXPECT_TRUE(KPqxTextureLayerConverter(mManager).ValidateLayerElements(lNode, lNode->GetMesh()));
    EXPECT_EQ(Indices(lElement), (std::vector<int>{0, -1, -1}));
}

TEST_F(PqxTextureLayerConverter, ValidationRefusesWhatNoPolygonCanBeReadFrom)
{
    struct Case
    {
        // The name serves both as trace label and as node name.
        const char *mName;
        std::function<void(KPqxNode *)> mSpoil;
    };
    // Each row breaks one thing on a node of two polygons, one material and one old texture, so
    // index 1 is already out of range for both lists. Too few material indices are refused,
    // whereas a short texture index list is padded, as the test before this one shows.
    const std::vector<Case> lCases = {
        {"no material element on layer 0", [](KPqxNode *pNode) { LayerOf(pNode, 0)->SetMaterials(nullptr); }},
        {"direct material references",
         [](KPqxNode *pNode) { LayerOf(pNode, 0)->GetMaterials()->SetReferenceMode(KPqxLayerElement::eDIRECT); }},
        {"a material index past the node's materials",
         [](KPqxNode *pNode) { KPqxWriteIndexItems(*LayerOf(pNode, 0)->GetMaterials(), {0, 1}); }},
        {"fewer material indices than polygons",
         [](KPqxNode *pNode) { KPqxWriteIndexItems(*LayerOf(pNode, 0)->GetMaterials(), {0}); }},
        {"a texture index past the textures",
         [](KPqxNode *pNode) { KPqxWriteIndexItems(*LayerOf(pNode, 0)->GetTextures(cDiffuse), {0, 1}); }},
        {"a texture element mapped by vertex",
         [](KPqxNode *pNode) {
             // A vertex mapping gives no index per polygon, so the element cannot say which
             // texture a polygon shows.
             LayerOf(pNode, 0)->GetTextures(cDiffuse)->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
         }},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxNode *lNode = TexturedNode(lCase.mName, 2, AddFileTexture("wood"), {0, 0});
        SetTextures(lNode, 0, cDiffuse, {AddFileTexture("old")}, {0, -1});
        KPqxTextureLayerConverter lConverter(mManager);
        // The untouched node has to pass first; otherwise the refusal below could come from the
        // setup and not from the spoiled part.
        ASSERT_TRUE(lConverter.ValidateLayerElements(lNode, lNode->GetMesh()));
        lCase.mSpoil(lNode);
        EXPECT_FALSE(lConverter.ValidateLayerElements(lNode, lNode->GetMesh()));
    }
}

TEST_F(PqxTextureLayerConverter, FlatteningListsThePlainTexturesOfNestedStacksInOrder)
{
    KPqxTexture *lA = AddFileTexture("a");
    KPqxTexture *lB = AddFileTexture("b");
    KPqxTexture *lC = AddFileTexture("c");
    KPqxTexture *lD = AddFileTexture("d");
    KPqxLayeredTexture *lInner = AddStack("inner", {{lB, 30}, {lC, 31}});
    // The inner stack sits between a and d, so its textures must come out in that place: a, b, c,
    // d. The mode 0 given to the inner stack as a whole does not appear in the flattened list.
    KPqxLayeredTexture *lOuter = AddStack("outer", {{lA, 3}, {lInner, 0}, {lD, 29}});
    // The last layer of the outer stack records no mode.
    lOuter->SetLayerRecordCount(2);
    KPqxSurfacePhong *lPhong = AddPhong("p");
    PutOnChannel(lPhong, "Bump", lOuter);
    // Texture a keeps 3. Modes 30 and 31 of the inner stack become 5, and d gets 5 because its
    // record of 29 was cut off above.
    EXPECT_EQ(Shown(lPhong, "Bump"), (std::vector<StackEntry>{{lA, 3}, {lB, 5}, {lC, 5}, {lD, 5}}));

    // A stack that contains itself, as a damaged file can give, ends.
    KPqxLayeredTexture *lLoop = AddStack("loop", {{lA, 1}});
    KPqxLayeredTexture *lBack = AddStack("back", {{lB, 2}, {lLoop, 0}});
    // The loop can be closed only once both stacks exist. Starting from loop, the walk meets a,
    // then back with b, then loop again, which must add nothing, so two entries remain.
    lLoop->RootProperty.ConnectSrcObject(lBack);
    KPqxArray<KPqxTextureLayerConverter::TextureWithMode> lList;
    KPqxTextureLayerConverter::FlattenLayeredTexture(lLoop, lList);
    // The count is asserted because the two lines below index into the list.
    ASSERT_EQ(lList.GetCount(), 2);
    EXPECT_EQ(lList[0].mTexture, lA);
    EXPECT_EQ(lList[1].mTexture, lB);
}

TEST_F(PqxTextureLayerConverter, TheRecordHashRunsOverSignedBytesAndSkipsPadding)
{
    const struct
    {
        std::vector<unsigned char> mBytes;
        uint32_t mHash;
    } lCases[] = {{{}, 0u}, {{0x01}, 302425101u}, {{0xFF}, 0x6D5ADAE4u}};
    // The byte 0xFF is -1 when read as signed and 255 when unsigned, so its row pins the
    // signedness; 0x01 reads the same either way. Empty input must give 0, and data() of an empty
    // vector may be null, so AddBytes has to cope with a length of zero.
    for (const auto &lCase : lCases) {
        KPqxTextureLayerHash lHash;
        lHash.AddBytes(lCase.mBytes.data(), lCase.mBytes.size());
        EXPECT_EQ(lHash.Finish(), lCase.mHash);
    }

    // Placement new needs storage aligned for the record, which a plain byte array does not
    // promise.
    alignas(KPqxTextureCombination) unsigned char lDirty[sizeof(KPqxTextureCombination)];
    alignas(KPqxTextureCombination) unsigned char lClean[sizeof(KPqxTextureCombination)];
    // The two buffers start with different bytes, so whatever the constructor leaves unset,
    // padding included, differs between the records.
    std::memset(lDirty, 0xA5, sizeof(lDirty));
    std::memset(lClean, 0, sizeof(lClean));
    // There are no parentheses after the type on purpose to leave padding alone: with them, a type
    // without its own constructor would be zeroed first, and the buffers could no longer differ.
    auto *lFirst = new (lDirty) KPqxTextureCombination;
    auto *lSecond = new (lClean) KPqxTextureCombination;
    for (KPqxTextureCombination *lRecord : {lFirst, lSecond}) {
        lRecord->mMaterialIndex = 3;
        // The address is just a number. Comparison and hash must use the pointer's value and never
        // follow it, or this test would read invalid memory.
        lRecord->mTextures[4] = reinterpret_cast<KPqxTexture *>(uintptr_t(0x1234));
        lRecord->mBlendModes[4] = 12;
    }
    EXPECT_EQ(*lFirst, *lSecond);
    EXPECT_EQ(KPqxTextureCombinationHash(*lFirst), KPqxTextureCombinationHash(*lSecond));
    // One differing blend mode, in a slot that was given no texture here, must be enough to
    // separate the records in both comparison and hash.
    lSecond->mBlendModes[16] = 4;
    EXPECT_NE(*lFirst, *lSecond);
    EXPECT_NE(KPqxTextureCombinationHash(*lFirst), KPqxTextureCombinationHash(*lSecond));
}

} // namespace pqx_texture_layer_export_test
