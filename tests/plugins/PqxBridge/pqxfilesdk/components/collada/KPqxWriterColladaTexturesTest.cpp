// The COLLADA writer's textures: images of the file textures of a mesh's texture layer
// elements, texture elements in the channels of the effects of the materials they apply to,
// the materials of textures that do not use the node's, and what is reported on the way.
#include "ColladaWrittenTreeFixture.h"

#include "collada/DaeNavigation.h"
#include "collada/DaeTextureChannels.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqx_collada_writer_textures_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// A file texture of the file that uses the material.
KPqxFileTexture *TexTestFile(KPqxScene *pScene, const char *pName, const std::string &pFile)
{
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(pScene, pName);
    lTexture->SetFileName(pFile.c_str());
    // With 0 the texture goes into the effects of the node's own materials; the test of a texture
    // with its own material sets 1 instead.
    lTexture->SetMaterialUse(0);
    return lTexture;
}

/// A texture element of the layer of the type holding the textures directly, all same or by
/// polygon through the indices.
KPqxLayerElementTexture *TexTestLayerTextures(KPqxMesh *pMesh, int pLayer, int pType,
                                              std::initializer_list<KPqxTexture *> pTextures,
                                              std::initializer_list<int> pByPolygon = {})
{
    // Layers are created one after another, so asking for layer 1 also ensures that layer 0
    // exists.
    while (pMesh->GetLayerCount() <= pLayer)
        pMesh->CreateLayer();
    auto *lElement = KPqxLayerElementTexture::Create(pMesh, "");
    // An empty index list selects one texture for the whole mesh, read directly. Otherwise there
    // is one index per polygon into the textures: {0, 0, 0, 0, 1, 1} puts the first on polygons 0
    // to 3 and the second on 4 and 5. Mapping and reference mode have to change together.
    lElement->SetMappingMode(pByPolygon.size() ? KPqxLayerElement::eBY_POLYGON : KPqxLayerElement::eALL_SAME);
    lElement->SetReferenceMode(pByPolygon.size() ? KPqxLayerElement::eINDEX_TO_DIRECT : KPqxLayerElement::eDIRECT);
    // Null entries are added like others and keep their position, which the test of missing
    // textures needs.
    for (KPqxTexture *lTexture : pTextures)
        lElement->GetDirectArray().Add(lTexture);
    for (const int t : pByPolygon)
        lElement->GetIndexArray().Add(t);
    pMesh->GetLayer(pLayer)->SetTextures(pType, lElement);
    // Returned so that a test can alter the element afterwards, such as giving it a mapping mode
    // the writer refuses.
    return lElement;
}

// Reads textures out of the written and parsed document by material and channel, so that tests
// compare elements and not text. The xmlNode pointers handed out lead into that tree; the tests do
// not free them.
class PqxColladaWriterTextures : public ColladaWrittenTreeFixture
{
protected:
    std::string MapFile(const char *pName) const { return (mFolder / "maps" / pName).string(); }
    /// The channel's texture elements in the effect of the material.
    std::vector<xmlNode *> ChannelTextures(const char *pMaterial, const char *pChannel) const
    {
        std::vector<xmlNode *> lTextures;
        const xmlNode *lChannel = DaeFindChild(Shading(pMaterial), pChannel);
        // Passing the last hit continues the search behind it, so the textures come in document
        // order until none is left.
        for (xmlNode *t = DaeFindChild(lChannel, "texture"); t; t = DaeFindChild(lChannel, "texture", t))
            lTextures.push_back(t);
        return lTextures;
    }
    /// The texts of the texture's extra: wrapU, wrapV, blend_mode.
    static std::vector<std::string> ExtraTexts(const xmlNode *pTexture)
    {
        const xmlNode *lTavrin = DaeFindTechnique(DaeFindChild(pTexture, "extra"), "TAVRIN");
        // The names are checked in order first, since the texts are then returned without them and
        // tests rely on the positions.
        EXPECT_EQ(DaeWrittenChildNames(lTavrin), (std::vector<std::string>{"wrapU", "wrapV", "blend_mode"}));
        std::vector<std::string> lTexts;
        for (const char *lName : {"wrapU", "wrapV", "blend_mode"})
            lTexts.push_back(DaeWrittenText(DaeFindChild(lTavrin, lName)));
        return lTexts;
    }
};

TEST_F(PqxColladaWriterTextures, ChannelsNameTheirEffectChildAndLayerType)
{
    // The position in this list is the channel index. The last entry, at index 6, lies just past
    // the six channels and must give INVALID and -1 rather than read beyond the table.
    const std::vector<std::pair<std::string, int>> lChannels = {{"ambient", 18},    {"diffuse", 14},
                                                                {"emission", 16},   {"reflective", 27},
                                                                {"specular", 20},   {"transparent", 25},
                                                                {"INVALID", -1}};
    for (int n = 0; n < int(lChannels.size()); ++n) {
        EXPECT_EQ(DaeTextureChannelName(n), lChannels[size_t(n)].first);
        EXPECT_EQ(DaeTextureChannelType(n), lChannels[size_t(n)].second);
    }
    // Both sides are C strings here, so their characters have to be compared. Above, the
    // std::string on one side already does that.
    EXPECT_STREQ(DaeTextureChannelName(-1), "INVALID");
}

TEST_F(PqxColladaWriterTextures, ADiffuseTextureReplacesTheColourOfItsChannel)
{
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "wood");
    KPqxNode *lNode = ColladaBoxNodeWith(mScene, "box", lPhong);
    // The space and the # in the file name test the escaping of the URL: they must become %20 and
    // %23, as a raw # would start a fragment and cut the name off.
    KPqxFileTexture *lGrain = TexTestFile(mScene, "grain", MapFile("grain map#1.png"));
    lGrain->SetBlendMode(0);
    // The same file under another name is another image; on the specular channel it clamps
    // and adds.
    KPqxFileTexture *lShine = TexTestFile(mScene, "shine", MapFile("grain map#1.png"));
    // The two values are for U and V: 1 comes out as FALSE for wrapU and 0 as TRUE for wrapV.
    lShine->SetWrapMode(1, 0);
    lShine->SetBlendMode(1);
    // Runs inside the write, so the textures are attached there and not when the scene is built.
    // The lambda refers to the test's local variables, which have to outlive the write.
    mWriter->mAfterPreprocess = [&](KPqxScene &) {
        TexTestLayerTextures(lNode->GetMesh(), 0, KPqxLayerElement::eDIFFUSE_TEXTURES, {lGrain});
        TexTestLayerTextures(lNode->GetMesh(), 0, KPqxLayerElement::eSPECULAR_TEXTURES, {lShine});
    };
    // A node without texture layer elements writes no image.
    ColladaBoxNodeWith(mScene, "plain", KPqxSurfaceLambert::Create(mScene, "clay"));
    // A fatal failure inside the helper would end just the helper. The wrapper ends the test too,
    // before it looks into a tree that may not be there.
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    ExpectValidColladaSchema(mText);
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{});

    const xmlNode *lImages = Library("library_images");
    EXPECT_EQ(DaeWrittenChildNames(lImages), (std::vector<std::string>{"image", "image"}));
    // The image's id is the texture's name with "-image", not the file's, which is why one file
    // used by two textures gives two images.
    const xmlNode *lImage = DaeFindChildByAttribute(lImages, "id", "grain-image");
    EXPECT_EQ(DaeWrittenAttribute(lImage, "name"), "grain");
    EXPECT_EQ(DaeWrittenText(DaeFindChild(lImage, "init_from")), "file://" + MapFile("grain%20map%231.png"));
    EXPECT_NE(DaeFindChildByAttribute(lImages, "id", "shine-image"), nullptr);

    const std::vector<xmlNode *> lDiffuse = ChannelTextures("wood", "diffuse");
    ASSERT_EQ(lDiffuse.size(), 1u);
    // The texture is the channel's sole child: the colour is not kept beside it.
    EXPECT_EQ(DaeWrittenChildNames(DaeFindChild(Shading("wood"), "diffuse")), std::vector<std::string>{"texture"});
    EXPECT_EQ(DaeWrittenAttribute(lDiffuse[0], "texture"), "grain-image");
    // The number is that of the texture's layer; a texture on layer 1 gets CHANNEL1.
    EXPECT_EQ(DaeWrittenAttribute(lDiffuse[0], "texcoord"), "CHANNEL0");
    EXPECT_EQ(ExtraTexts(lDiffuse[0]), (std::vector<std::string>{"TRUE", "TRUE", "NONE"}));
    const xmlNode *lTavrin = DaeFindTechnique(DaeFindChild(lDiffuse[0], "extra"), "TAVRIN");
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lTavrin, "wrapU"), "sid"), "wrapU0");
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lTavrin, "wrapV"), "sid"), "wrapV0");

    const std::vector<xmlNode *> lSpecular = ChannelTextures("wood", "specular");
    ASSERT_EQ(lSpecular.size(), 1u);
    EXPECT_EQ(DaeWrittenAttribute(lSpecular[0], "texture"), "shine-image");
    EXPECT_EQ(ExtraTexts(lSpecular[0]), (std::vector<std::string>{"FALSE", "TRUE", "ADD"}));
    // The plain box's material keeps a diffuse channel without texture, so what is attached to one
    // mesh does not reach the other's effect.
    EXPECT_EQ(DaeFindChild(DaeFindChild(Shading("clay"), "diffuse"), "texture"), nullptr);
}

TEST_F(PqxColladaWriterTextures, TexturesFollowTheMaterialsOfTheirPolygons)
{
    KPqxSurfacePhong *lRed = KPqxSurfacePhong::Create(mScene, "red");
    KPqxSurfaceLambert *lBlue = KPqxSurfaceLambert::Create(mScene, "blue");
    KPqxNode *lNode = ColladaBoxNodeWith(mScene, "box", lRed);
    // Becomes material 1 of the node, behind red as material 0; the polygon indices below count in
    // this order.
    lNode->AddMaterial(lBlue);
    KPqxMesh *lMesh = lNode->GetMesh();
    KPqxFileTexture *lGrain = TexTestFile(mScene, "grain", MapFile("grain.png"));
    KPqxFileTexture *lSky = TexTestFile(mScene, "sky", MapFile("sky.png"));
    KPqxFileTexture *lDust = TexTestFile(mScene, "dust", MapFile("dust.png"));
    mWriter->mAfterPreprocess = [&](KPqxScene &) {
        // Polygons 0 to 4 are red and 5 is blue. With the texture indices below, grain covers 0 to
        // 3 and sky 4 and 5, so red meets grain and sky while blue meets sky alone. The dust of
        // layer 1 covers all six and reaches both.
        SetColladaPolygonMaterials(*lMesh, {0, 0, 0, 0, 0, 1});
        // The grain on four polygons of red, the sky on one polygon of each: the sky reaches
        // the reflective channel Lambert does not write, made at its place among the others.
        TexTestLayerTextures(lMesh, 0, KPqxLayerElement::eREFLECTION_TEXTURES, {lGrain, lSky}, {0, 0, 0, 0, 1, 1});
        // A second layer's texture goes beside the first, through the materials of layer 0.
        TexTestLayerTextures(lMesh, 1, KPqxLayerElement::eREFLECTION_TEXTURES, {lDust}, {0, 0, 0, 0, 0, 0});
    };
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{});

    std::vector<std::string> lRedTextures;
    for (const xmlNode *t : ChannelTextures("red", "reflective"))
        lRedTextures.push_back(DaeWrittenAttribute(t, "texture") + " " + DaeWrittenAttribute(t, "texcoord"));
    // A texture appears once per material however many polygons share it: grain covers four. The
    // layers follow in order, so dust comes last, with its own CHANNEL1.
    EXPECT_EQ(lRedTextures,
              (std::vector<std::string>{"grain-image CHANNEL0", "sky-image CHANNEL0", "dust-image CHANNEL1"}));
    std::vector<std::string> lBlueTextures;
    for (const xmlNode *t : ChannelTextures("blue", "reflective"))
        lBlueTextures.push_back(DaeWrittenAttribute(t, "texture"));
    EXPECT_EQ(lBlueTextures, (std::vector<std::string>{"sky-image", "dust-image"}));
    // The schema fixes the order of the channels, so reflective has to stand between diffuse and
    // transparent; added at the end it would be invalid.
    EXPECT_EQ(DaeWrittenChildNames(Shading("blue")),
              (std::vector<std::string>{"emission", "ambient", "diffuse", "reflective", "transparent", "transparency"}));
}

TEST_F(PqxColladaWriterTextures, ATextureThatIgnoresTheMaterialGetsAMaterialOfItsOwn)
{
    KPqxSurfacePhong *lRed = KPqxSurfacePhong::Create(mScene, "red");
    KPqxNode *lNode = ColladaBoxNodeWith(mScene, "box", lRed);
    KPqxFileTexture *lDecal = TexTestFile(mScene, "decal", MapFile("decal.png"));
    // With 1 the texture does not go into the node's materials, and the writer has to make one to
    // carry it.
    lDecal->SetMaterialUse(1);
    mWriter->mAfterPreprocess = [&](KPqxScene &) {
        TexTestLayerTextures(lNode->GetMesh(), 0, KPqxLayerElement::eDIFFUSE_TEXTURES, {lDecal});
    };
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    ExpectValidColladaSchema(mText);

    // The caller's scene gains the material, bound to the node beside the node's own.
    ASSERT_EQ(lNode->GetMaterialCount(), 2);
    EXPECT_EQ(lNode->GetMaterial(0), lRed);
    // The name is made of the texture, the channel and "Material", which keeps one texture used on
    // two channels apart.
    EXPECT_STREQ(lNode->GetMaterial(1)->GetName(), "decal-diffuse-Material");
    EXPECT_EQ(ChannelTextures("red", "diffuse").size(), 0u);
    const std::vector<xmlNode *> lOwn = ChannelTextures("decal-diffuse-Material", "diffuse");
    ASSERT_EQ(lOwn.size(), 1u);
    EXPECT_EQ(DaeWrittenAttribute(lOwn[0], "texture"), "decal-image");
    // A box has 6 faces of 2 triangles, so 12 is the whole mesh: the new material takes the place
    // of red on every polygon.
    EXPECT_NE(mText.find("<triangles count=\"12\" material=\"decal-diffuse-Material\">"), std::string::npos) << mText;
    EXPECT_NE(mText.find("<instance_material symbol=\"decal-diffuse-Material\" target=\"#decal-diffuse-Material\"/>"),
              std::string::npos);

    // Written again, the texture finds the material it made.
    WriteAndParse();
    // The hook is still set and attaches the texture again, yet the count stays at 2, since a
    // material of the name is reused instead of added a second time.
    EXPECT_EQ(lNode->GetMaterialCount(), 2);
}

TEST_F(PqxColladaWriterTextures, WhatCannotCarryATextureIsReported)
{
    // A constant effect has no channel for it; a missing texture item is passed over.
    KPqxSurfaceMaterial *lFlat = KPqxSurfaceMaterial::Create(mScene, "flat");
    // A constant effect is written with emission alone, as the last check on it shows, so a
    // diffuse texture finds no place in it.
    lFlat->ShadingModel.Set(KString("constant"));
    KPqxNode *lFlatNode = ColladaBoxNodeWith(mScene, "flatBox", lFlat);
    KPqxFileTexture *lPaint = TexTestFile(mScene, "paint", MapFile("paint.png"));
    KPqxFileTexture *lLost = TexTestFile(mScene, "lost", MapFile("lost.png"));
    KPqxMesh *lLoose = ColladaBoxMesh(mScene);
    mWriter->mAfterPreprocess = [&](KPqxScene &) {
        // The second entry is null and is reported as texture 1. It is skipped without giving up
        // the mesh.
        TexTestLayerTextures(lFlatNode->GetMesh(), 0, KPqxLayerElement::eDIFFUSE_TEXTURES, {lPaint, nullptr});
        // A node without material whose material element maps by corner.
        auto *lCorners = KPqxLayerElementMaterial::Create(lLoose, "");
        // Mapping by corner gives no single material per polygon, and the node has no material to
        // fall back on either.
        lCorners->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        lLoose->GetLayer(0)->SetMaterials(lCorners);
        // The mapping is changed after the helper has set it, to one the writer does not support
        // for textures.
        TexTestLayerTextures(lLoose, 0, KPqxLayerElement::eDIFFUSE_TEXTURES, {lLost})
            ->SetMappingMode(KPqxLayerElement::eBY_EDGE);
    };
    KPqxNode *lLooseNode = KPqxNode::Create(mScene, "looseBox");
    // Added after flatBox, so its messages come second. The hook above already refers to the mesh
    // but does not run before the write.
    mScene->GetRootNode()->AddChild(lLooseNode);
    lLooseNode->SetNodeAttribute(lLoose);
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());

    // The order follows the nodes and, within flatBox, its texture items. The three warnings let
    // the export go on; the error costs the mesh.
    EXPECT_EQ(WriteMessages(),
              (std::vector<std::string>{
                  "Warning: Could not find phong node in library effect #flat-fx. Could not export texture paint-image.",
                  "Warning: Could not find texture 1 of layer 0 in mesh for node flatBox.",
                  "Warning: Mapping mode not supported for textures: 4",
                  "ERROR: Could not find a material to export the texture 0 of layer 0 in mesh looseBox."}));
    // The flat box keeps its geometry despite two warnings, while the loose box, which ended in an
    // error, has none.
    EXPECT_NE(DaeFindChildByAttribute(Library("library_geometries"), "id", "flatBox-lib"), nullptr);
    EXPECT_EQ(DaeFindChildByAttribute(Library("library_geometries"), "id", "looseBox-lib"), nullptr);
    EXPECT_EQ(DaeWrittenChildNames(Shading("flat")), std::vector<std::string>{"emission"});

    // A material element without the effect it instances.
    mNotification->InitAccumulator();
    // Built by hand and tied to no document, so the test owns it and frees it below, along with
    // the child added in between.
    xmlNode *lBare = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("material"));
    xmlNewProp(lBare, reinterpret_cast<const xmlChar *>("name"), reinterpret_cast<const xmlChar *>("m"));
    KPqxFileTexture *lTexture = TexTestFile(mScene, "T", MapFile("t.png"));
    EXPECT_FALSE(mWriter->AddTextureToMaterial(lBare, lTexture, "T-image", 0, 1));
    // Still without a url, so the call gets one step further and fails at the lookup of the
    // effect. The missing id leaves the gap before the full stop in the second message.
    xmlNewChild(lBare, nullptr, reinterpret_cast<const xmlChar *>("instance_effect"), nullptr);
    EXPECT_FALSE(mWriter->AddTextureToMaterial(lBare, lTexture, "T-image", 0, 1));
    xmlFreeNode(lBare);
    EXPECT_EQ(WriteMessages(),
              (std::vector<std::string>{"ERROR: could not find instance effect in material node m. Could not export "
                                        "texture T-image.",
                                        "ERROR: could not find library effect . Could not export texture T-image."}));
}

} // namespace pqx_collada_writer_textures_test
