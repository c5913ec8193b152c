// The COLLADA shading readers: effects as Lambert and Phong materials, transparency modes,
// parameters, textures and their extras, images and their file names, materials sharing an
// effect, and the binding of materials to nodes and to the polygons of their meshes.
#include "DaeNodeReadingFixture.h"

#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqx_collada_reader_materials_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Tests splice shading content into a minimal document, read it, and inspect the material bound to
// the first node. The static helpers read typed values from a material's properties, so that the
// expectations stay short.
class PqxColladaReaderMaterials : public DaeNodeReadingFixture
{
protected:
    /// Effect "e" of the profile content, material "m" of it, and a node "n" binding it (and an
    /// image library).
    bool ReadEffect(const std::string &pProfile, const std::string &pImages = "", const std::string &pMaterialExtra = "")
    {
        // The instance names a geometry that does not exist, which keeps meshes out of these
        // tests: the binding has to reach the node all the same. pMaterialExtra goes inside
        // "instance_effect", the place where a "setparam" belongs.
        return ReadNodes("<node id=\"n\"><instance_geometry url=\"#none\"><bind_material><technique_common>"
                         "<instance_material symbol=\"s\" target=\"#m\"/></technique_common></bind_material>"
                         "</instance_geometry></node>",
                         pImages + "<library_effects><effect id=\"e\" name=\"fx\"><profile_COMMON>" + pProfile +
                             "</profile_COMMON></effect></library_effects><library_materials><material id=\"m\" "
                             "name=\"mat\"><instance_effect url=\"#e\">" + pMaterialExtra +
                             "</instance_effect></material></library_materials>");
    }
    KPqxSurfaceMaterial *Material() const
    {
        // Goes by position, the first child of the root, and not by id. Null means no node or no
        // bound material, which is how the tests see that an effect gave no material.
        KPqxNode *lNode = Root()->GetChildCount() > 0 ? Root()->GetChild(0) : nullptr;
        return lNode && lNode->GetMaterialCount() > 0 ? lNode->GetMaterial(0) : nullptr;
    }
    // Reads three components, so a colour's alpha in the document is not part of these
    // comparisons.
    static pqxDouble3 Color(const KPqxProperty &pProperty) { return pProperty.Get<pqxDouble3>(ePqxDouble3); }
    static double Number(const KPqxProperty &pProperty) { return pProperty.Get<double>(ePqxDouble); }
    static KPqxFileTexture *TextureOf(const KPqxProperty &pProperty)
    {
        // A texture is attached to a material as a source object of the property it drives. Only
        // the first source is looked at, and the result is null if there is none or if it is not a
        // file texture.
        return pProperty.GetSrcObjectCount() > 0 ? KPqxCast<KPqxFileTexture>(pProperty.GetSrcObject(0)) : nullptr;
    }
};

// Covers the choice of material class by the name of the shading element, the values taken over,
// and what happens to parameters that the class does not have.
TEST_F(PqxColladaReaderMaterials, EffectsBecomeLambertOrPhongMaterials)
{
    ASSERT_TRUE(ReadEffect("<technique sid=\"t\"><blinn><specular><color>1 1 1 1</color></specular></blinn></technique>"));
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Warning: A <material> element with type \"blinn\" is converted to Phong material."});
    KPqxSurfacePhong *lBlinn = KPqxCast<KPqxSurfacePhong>(Material());
    ASSERT_NE(lBlinn, nullptr);
    // The name comes from the "material" element and not from the effect, which is called "fx".
    EXPECT_STREQ(lBlinn->GetName(), "mat");
    EXPECT_EQ(Color(lBlinn->SpecularColor), (pqxDouble3{{1.0, 1.0, 1.0}}));
    // The profile gives neither a diffuse nor a reflective value, and the test expects black and 0
    // for them.
    EXPECT_EQ(Color(lBlinn->DiffuseColor), (pqxDouble3{{0.0, 0.0, 0.0}}));
    EXPECT_EQ(Number(lBlinn->ReflectionFactor), 0.0);

    // The element name in capitals is accepted. Of the two parameters a Lambert material lacks
    // here, specular is reported while reflective passes without a message.
    ASSERT_TRUE(ReadEffect("<technique><LAMBERT><diffuse><color>0.5 0.25 0 1</color></diffuse>"
                           "<specular><color>1 1 1 1</color></specular><reflective><color>1 0 0 1</color></reflective>"
                           "</LAMBERT></technique>"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Warning: Material parameter not supported: specular"});
    KPqxSurfaceLambert *lLambert = KPqxCast<KPqxSurfaceLambert>(Material());
    ASSERT_NE(lLambert, nullptr);
    // The cast to Phong has to fail as well: a successful cast to Lambert does not by itself rule
    // out a more derived material.
    EXPECT_EQ(KPqxCast<KPqxSurfacePhong>(lLambert), nullptr);
    EXPECT_EQ(Color(lLambert->DiffuseColor), (pqxDouble3{{0.5, 0.25, 0.0}}));
    // The document's colour is stored whole in the colour property, so the factor beside it has to
    // be 1 to leave it unchanged.
    EXPECT_EQ(Number(lLambert->DiffuseFactor), 1.0);

    ASSERT_TRUE(ReadEffect("<technique><phong><emission><color>0.1 0.2 0.3 1</color></emission>"
                           "<ambient><color>0.4 0.4 0.4 1</color></ambient><shininess><float>20</float></shininess>"
                           "<reflective><color>0 1 0 1</color></reflective><reflectivity><float>0.5</float>"
                           "</reflectivity><index_of_refraction><float>1</float></index_of_refraction></phong></technique>"));
    // The index of refraction is read over silently, unlike the specular parameter of the Lambert
    // case above.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    KPqxSurfacePhong *lPhong = KPqxCast<KPqxSurfacePhong>(Material());
    ASSERT_NE(lPhong, nullptr);
    EXPECT_EQ(Color(lPhong->EmissiveColor), (pqxDouble3{{0.1, 0.2, 0.3}}));
    EXPECT_EQ(Number(lPhong->EmissiveFactor), 1.0);
    EXPECT_EQ(Color(lPhong->AmbientColor), (pqxDouble3{{0.4, 0.4, 0.4}}));
    EXPECT_EQ(Number(lPhong->ShininessExponent), 20.0);
    EXPECT_EQ(Color(lPhong->ReflectionColor), (pqxDouble3{{0.0, 1.0, 0.0}}));
    EXPECT_EQ(Number(lPhong->ReflectionFactor), 0.5) << "the later reflectivity wins over reflective's 1";

    // An empty profile, and a technique without a shading element, leave nothing to build a
    // material from. The read still succeeds, and the node simply has no material.
    for (const char *lProfile : {"", "<technique/>"}) {
        SCOPED_TRACE(lProfile);
        ASSERT_TRUE(ReadEffect(lProfile));
        EXPECT_EQ(Material(), nullptr);
    }
}

// The colour and the transparency number of the document are folded into one SDK colour. The
// opaque mode decides whether the product is used directly or subtracted from 1.
TEST_F(PqxColladaReaderMaterials, OpaqueModesGiveTheTransparentColour)
{
    struct ModeCase
    {
        const char *mTransparent;
        double mExpected;
        // False when the mode is not recognised: the property must then keep the SDK's default,
        // and mExpected is not used.
        bool mSet;
        std::vector<std::string> mMessages;
    };
    // With a colour of 0.5 and a transparency of 0.5, RGB_ZERO gives 0.5 * 0.5 = 0.25 and RGB_ONE
    // gives 1 - 0.25 = 0.75. The two alpha modes work from alpha 1, and both 1 * 0.5 and 1 - 0.5
    // are 0.5, so these rows cannot tell one from the other. The texture row has no colour, yet
    // still ends at 0.5 after its warning.
    const ModeCase lCases[] = {
        {"<transparent opaque=\"RGB_ZERO\"><color>0.5 0.5 0.5 1</color></transparent>", 0.25, true, {}},
        {"<transparent opaque=\"RGB_ONE\"><color>0.5 0.5 0.5 1</color></transparent>", 0.75, true, {}},
        {"<transparent opaque=\"A_ONE\"><color>0.5 0.5 0.5 1</color></transparent>", 0.5, true, {}},
        {"<transparent opaque=\"A_ZERO\"><color>0.5 0.5 0.5 1</color></transparent>", 0.5, true, {}},
        {"", 0.0, true, {}},
        {"<transparent opaque=\"X\"><color>0.5 0.5 0.5 1</color></transparent>", 0.0, false,
         {"Warning: Invalid opaque mode \"X\""}},
        {"<transparent opaque=\"A_ONE\"><texture texture=\"none\"/></transparent>", 0.5, true,
         {"Warning: Unsupported opaque mode for transparent texture: \"A_ONE\""}},
    };
    for (const ModeCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mTransparent);
        // Looks at the first character: the row with an empty string gets no transparency either,
        // and so tests a material that says nothing about transparency, expected as 0.
        const std::string lTransparency = *lCase.mTransparent ? "<transparency><float>0.5</float></transparency>" : "";
        ASSERT_TRUE(ReadEffect(std::string("<technique><lambert>") + lCase.mTransparent + lTransparency +
                               "</lambert></technique>"));
        EXPECT_EQ(Messages(), lCase.mMessages);
        KPqxSurfaceLambert *lMaterial = KPqxCast<KPqxSurfaceLambert>(Material());
        ASSERT_NE(lMaterial, nullptr);
        if (lCase.mSet) {
            EXPECT_EQ(Color(lMaterial->TransparentColor), (pqxDouble3{{lCase.mExpected, lCase.mExpected, lCase.mExpected}}));
            // The 0.5 of the document is already contained in the colour. A factor other than 1
            // would apply it a second time.
            EXPECT_EQ(Number(lMaterial->TransparencyFactor), 1.0);
        } else {
            // The default is taken from a fresh material and not written as a number, so the check
            // holds whatever the SDK's default is. The helper object is destroyed at once so that
            // it does not stay behind.
            KPqxSurfaceLambert *lDefault = KPqxSurfaceLambert::Create(mManager, "");
            EXPECT_EQ(Color(lMaterial->TransparentColor), Color(lDefault->TransparentColor));
            lDefault->Destroy();
        }
    }
}

TEST_F(PqxColladaReaderMaterials, ParametersResolveInTheirEffectOnly)
{
    // The effect declares "tint" and its diffuse refers to it by sid, so the colour can only
    // arrive if the reference is resolved.
    const std::string lParam = "<newparam sid=\"tint\"><float4>0.1 0.2 0.3 1</float4></newparam>"
                               "<technique><lambert><diffuse><param ref=\"tint\"/></diffuse></lambert></technique>";
    ASSERT_TRUE(ReadEffect(lParam));
    EXPECT_EQ(Color(KPqxCast<KPqxSurfaceLambert>(Material())->DiffuseColor), (pqxDouble3{{0.1, 0.2, 0.3}}));

    // The "setparam" of the material's "instance_effect" wins over the value the effect declares:
    // 0.7 0.8 0.9 replaces 0.1 0.2 0.3.
    ASSERT_TRUE(ReadEffect(lParam, "", "<setparam ref=\"tint\"><float4>0.7 0.8 0.9 1</float4></setparam>"));
    EXPECT_EQ(Color(KPqxCast<KPqxSurfaceLambert>(Material())->DiffuseColor), (pqxDouble3{{0.7, 0.8, 0.9}}));

    // A ref no newparam declares sets nothing, also where another effect declared it before.
    ASSERT_TRUE(ReadNodes("<node id=\"a\"><instance_geometry url=\"#none\"><bind_material><technique_common>"
                          "<instance_material symbol=\"s\" target=\"#m1\"/><instance_material symbol=\"t\" target=\"#m2\"/>"
                          "</technique_common></bind_material></instance_geometry></node>",
                          "<library_effects><effect id=\"e1\"><profile_COMMON>" + lParam +
                              "</profile_COMMON></effect><effect id=\"e2\"><profile_COMMON><technique><lambert><diffuse>"
                              "<param ref=\"tint\"/></diffuse></lambert></technique></profile_COMMON></effect>"
                              "</library_effects><library_materials><material id=\"m1\"><instance_effect url=\"#e1\"/>"
                              "</material><material id=\"m2\"><instance_effect url=\"#e2\"/></material></library_materials>"));
    KPqxNode *lNode = Root()->GetChild(0);
    // Both bindings have to give a material, in the order of the bindings. Index 1 is then the one
    // of effect "e2", whose reference has no declaration in its own effect.
    ASSERT_EQ(lNode->GetMaterialCount(), 2);
    KPqxSurfaceLambert *lDefault = KPqxSurfaceLambert::Create(mManager, "");
    // Were parameters kept from one effect to the next, "tint" of "e1" would show up here as 0.1
    // 0.2 0.3. The diffuse colour has to be the one of a fresh material instead.
    EXPECT_EQ(Color(KPqxCast<KPqxSurfaceLambert>(lNode->GetMaterial(1))->DiffuseColor), Color(lDefault->DiffuseColor));
    lDefault->Destroy();
}

// Follows the way from a material's texture to a file on disk: first from the texture element to
// the image, then from the image's text to an absolute and a relative file name.
TEST_F(PqxColladaReaderMaterials, TexturesFindTheirImagesAndImagesTheirFiles)
{
    const std::string lImage = "<library_images><image id=\"img\" name=\"picture\"><init_from>tex/a.png</init_from>"
                               "</image></library_images>";
    // The image is reached in three steps: the texture names the sampler "samp", its source names
    // the surface "surf", and that one's "init_from" names the image "img". The extra block adds
    // one setting that is understood, one with an unknown value and one unknown element.
    const std::string lSampled =
        "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
        "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
        "<technique><lambert><diffuse><texture texture=\"samp\" texcoord=\"UV0\"><extra><technique profile=\"TAVRIN\">"
        "<wrapU>FALSE</wrapU><blend_mode>MIX</blend_mode><foo/></technique></extra></texture></diffuse></lambert></technique>";
    ASSERT_TRUE(ReadEffect(lSampled, lImage));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Warning: Texture blend mode not recognized: MIX",
                                                    "Warning: This texture parameter not supported: foo"}));
    KPqxSurfaceLambert *lMaterial = KPqxCast<KPqxSurfaceLambert>(Material());
    ASSERT_NE(lMaterial, nullptr);
    KPqxFileTexture *lTexture = TextureOf(lMaterial->DiffuseColor);
    ASSERT_NE(lTexture, nullptr);
    // The texture is named after the image's name, while the image's id is kept in the COLLADA_ID
    // property. The two differ here so that a mix-up would show.
    EXPECT_STREQ(lTexture->GetName(), "picture");
    EXPECT_EQ(lTexture->FindProperty("COLLADA_ID").Get<KString>(ePqxString), "img");
    // "wrapU" of FALSE gives 1, while V, which the document does not mention, stays at 0. The
    // blend mode is expected as 1 although its value MIX was reported as not recognised.
    EXPECT_EQ(lTexture->GetWrapModeU(), 1);
    EXPECT_EQ(lTexture->GetWrapModeV(), 0);
    EXPECT_EQ(lTexture->GetBlendMode(), 1);
    EXPECT_TRUE(lTexture->UseMaterial.Get());

    // Without the parameters the attribute names the image.
    ASSERT_TRUE(ReadEffect("<technique><lambert><diffuse><texture texture=\"img\"/></diffuse></lambert></technique>", lImage));
    ASSERT_NE(KPqxCast<KPqxSurfaceLambert>(Material()), nullptr);
    EXPECT_NE(TextureOf(KPqxCast<KPqxSurfaceLambert>(Material())->DiffuseColor), nullptr);

    // The expected names start from the fixture's folder, made absolute and free of "." and ".."
    // so that it can be compared as text with what the reader stores.
    const std::string lFolder = std::filesystem::absolute(mFolder).lexically_normal().string();
    struct ImageCase
    {
        const char *mInitFrom;
        std::string mFileName;
        // An empty string means that the relative name is not checked for that case, not that it
        // has to be empty.
        std::string mRelativeName;
    };
    // With a drive, the slash before it goes, "C|" becomes "C:" and "%20" a blank; the relative
    // name is then the absolute one. Without a drive the leading slash stays, as it is the root.
    // Relative names are resolved against the folder: "../t/a.png" goes up one level in the
    // absolute name but keeps its ".." in the relative one, while "./" is removed from both.
    const ImageCase lImages[] = {
        {"file:///C|/My%20Dir/x.png", "C:/My Dir/x.png", "C:/My Dir/x.png"},
        {"file:///data/tex/x.png", "/data/tex/x.png", ""},
        {"./x.png", lFolder + "/x.png", "x.png"},
        {"tex/a.png", lFolder + "/tex/a.png", "tex/a.png"},
        {"../t/a.png", std::filesystem::path(lFolder).parent_path().string() + "/t/a.png", "../t/a.png"},
    };
    for (const ImageCase &lCase : lImages) {
        SCOPED_TRACE(lCase.mInitFrom);
        ASSERT_TRUE(ReadEffect("<technique><lambert><diffuse><texture texture=\"img\"/></diffuse></lambert></technique>",
                               std::string("<library_images><image id=\"img\"><init_from>") + lCase.mInitFrom +
                                   "</init_from></image></library_images>"));
        KPqxFileTexture *lFile = TextureOf(KPqxCast<KPqxSurfaceLambert>(Material())->DiffuseColor);
        ASSERT_NE(lFile, nullptr);
        EXPECT_EQ(std::string(lFile->GetFileName()), lCase.mFileName);
        if (!lCase.mRelativeName.empty()) {
            EXPECT_EQ(std::string(lFile->GetRelativeFileName()), lCase.mRelativeName);
        }
    }

    ASSERT_TRUE(ReadEffect("<technique><lambert><diffuse><texture texture=\"i\"/></diffuse></lambert></technique>",
                           "<library_images><image id=\"i\"/></library_images>"));
    // The message names the image by its id, and the document as a whole still reads.
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Image i has no input file."});
}

// Works with two numberings that have to agree: the position of a material on its node, and the
// index that the polygons of the mesh store for it.
TEST_F(PqxColladaReaderMaterials, MaterialsShareEffectsAndBindToNodesAndPolygons)
{
    const std::string lEffects = "<library_effects><effect id=\"e\"><profile_COMMON><technique><lambert/></technique>"
                                 "</profile_COMMON></effect><effect id=\"f\"><profile_COMMON><technique><phong/>"
                                 "</technique></profile_COMMON></effect></library_effects>";
    // "a" and "b" refer to the same effect, "c" to a Phong one, and "m" has no effect at all. The
    // last one is bound only at the end of the test.
    const std::string lMaterials = "<library_materials><material id=\"a\" name=\"first\"><instance_effect url=\"#e\"/>"
                                   "</material><material id=\"b\" name=\"second\"><instance_effect url=\"#e\"/></material>"
                                   "<material id=\"c\"><instance_effect url=\"#f\"/></material><material id=\"m\"/>"
                                   "</library_materials>";
    // One triangle for each of three symbols. No binding in this test names "zz", so its triangle
    // shows what an unbound symbol gets.
    const std::string lGeometry =
        "<library_geometries><geometry id=\"g\"><mesh><source id=\"p\"><float_array id=\"pa\" count=\"9\">0 0 0 1 0 0 0 1 0"
        "</float_array><technique_common><accessor source=\"#pa\" count=\"3\" stride=\"3\"/></technique_common></source>"
        "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
        "<triangles count=\"1\" material=\"sa\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles>"
        "<triangles count=\"1\" material=\"sb\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>2 1 0</p></triangles>"
        "<triangles count=\"1\" material=\"zz\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 2 1</p></triangles>"
        "</mesh></geometry></library_geometries>";
    const auto Bind = [](const std::string &pInstances) {
        return "<instance_geometry url=\"#g\"><bind_material><technique_common>" + pInstances +
               "</technique_common></bind_material></instance_geometry>";
    };
    ASSERT_TRUE(ReadNodes("<node id=\"n\">" +
                              Bind("<instance_material symbol=\"sb\" target=\"#c\"/><instance_material symbol=\"lost\" "
                                   "target=\"#nothing\"/><instance_material symbol=\"sa\" target=\"#a\"/>") +
                              "</node><node id=\"o\">" + Bind("<instance_material symbol=\"sa\" target=\"#b\"/>") + "</node>",
                          lEffects + lMaterials + lGeometry));
    KPqxNode *lNode = Root()->GetChild(0);
    ASSERT_EQ(lNode->GetMaterialCount(), 2) << "a target that resolves to nothing binds nothing";
    // The bindings count in document order: "sb" comes first and leads to material "c", the Phong
    // one. The lost binding takes no position, so "sa" is 1 and not 2.
    EXPECT_NE(KPqxCast<KPqxSurfacePhong>(lNode->GetMaterial(0)), nullptr);
    // One SDK material for both materials of effect "e", named after the one read last.
    EXPECT_EQ(lNode->GetMaterial(1), Root()->GetChild(1)->GetMaterial(0));
    EXPECT_STREQ(lNode->GetMaterial(1)->GetName(), "second");

    // The first instance's symbols ("sb", "sa") index the polygons: material sa is 1, sb 0.
    const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(lNode->GetNodeAttribute());
    ASSERT_NE(lMesh, nullptr);
    const KPqxLayerElementMaterial *lIndices = lMesh->GetLayer(0)->GetMaterials();
    // The index list hangs on the mesh, which both nodes share, and not on either node.
    ASSERT_NE(lIndices, nullptr);
    EXPECT_EQ(lIndices->GetMappingMode(), KPqxLayerElement::eBY_POLYGON);
    std::vector<int> lPerPolygon;
    for (int i = 0; i < lIndices->GetIndexArray().GetCount(); ++i)
        lPerPolygon.push_back(lIndices->GetIndexArray().GetAt(i));
    // In the order of the triangles: "sa" is material 1, "sb" is material 0, and "zz" is bound to
    // nothing and gets -1.
    EXPECT_EQ(lPerPolygon, (std::vector<int>{1, 0, -1}));

    // One symbol: every polygon takes material 0.
    ASSERT_TRUE(ReadNodes("<node id=\"n\">" + Bind("<instance_material symbol=\"sa\" target=\"#a\"/>") + "</node>",
                          lEffects + lMaterials + lGeometry));
    const KPqxMesh *lSingle = KPqxCast<KPqxMesh>(Root()->GetChild(0)->GetNodeAttribute());
    ASSERT_NE(lSingle, nullptr);
    const KPqxLayerElementMaterial *lAll = lSingle->GetLayer(0)->GetMaterials();
    ASSERT_NE(lAll, nullptr);
    // With a single binding the symbols of the triangles are not compared: those with "sb" and
    // "zz" also fall to material 0. One index then serves the whole mesh, hence the count of 1
    // instead of 3.
    EXPECT_EQ(lAll->GetMappingMode(), KPqxLayerElement::eALL_SAME);
    ASSERT_EQ(lAll->GetIndexArray().GetCount(), 1);
    EXPECT_EQ(lAll->GetIndexArray().GetAt(0), 0);

    ASSERT_TRUE(ReadNodes("<node id=\"n\">" + Bind("<instance_material symbol=\"s\" target=\"#m\"/>") + "</node>",
                          lEffects + lMaterials + lGeometry));
    // Material "m" exists, so its target resolves, but there is no effect to build from. That is
    // reported, whereas an effect without a shading element leaves no material and is not checked
    // for a message.
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "ERROR: No <instance_effect> element found for the <material> element with ID \"m\""});
}

// Reads one file that combines what the tests above check separately. The values below mirror the
// content of that file, so the two have to be changed together.
TEST_F(PqxColladaReaderMaterials, TheShadingFixtureReadsWithItsMaterials)
{
    ASSERT_TRUE(ReadFixtureFile("shading_cameras_lights.dae"));
    KPqxNode *lFloor = Root()->GetChild(0);
    ASSERT_EQ(lFloor->GetMaterialCount(), 2);
    // The order of the two materials on the node is the basis for the polygon indices checked at
    // the end.
    KPqxSurfaceLambert *lTile = KPqxCast<KPqxSurfaceLambert>(lFloor->GetMaterial(0));
    KPqxSurfacePhong *lWood = KPqxCast<KPqxSurfacePhong>(lFloor->GetMaterial(1));
    ASSERT_NE(lTile, nullptr);
    ASSERT_NE(lWood, nullptr);
    EXPECT_STREQ(lTile->GetName(), "tile-mat");
    EXPECT_EQ(Number(lWood->ShininessExponent), 30.0) << "the instance's setparam";
    EXPECT_EQ(Color(lWood->TransparentColor), (pqxDouble3{{0.1, 0.2, 0.3}}));
    const KPqxFileTexture *lWoodMap = TextureOf(lWood->DiffuseColor);
    ASSERT_NE(lWoodMap, nullptr);
    // An absolute name with a drive and a blank, while the tile's texture below is checked by its
    // name relative to the document.
    EXPECT_STREQ(lWoodMap->GetFileName(), "C:/Shared Maps/wood.png");
    EXPECT_EQ(lWoodMap->GetWrapModeU(), 1);
    const KPqxFileTexture *lTileMap = TextureOf(lTile->DiffuseColor);
    ASSERT_NE(lTileMap, nullptr);
    EXPECT_STREQ(lTileMap->GetRelativeFileName(), "maps/tile.png");
    // The complete list in order, so it also holds the warnings from the file's camera and light,
    // which this test does not check otherwise.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Warning: Unsupported opaque mode for transparent texture: \"A_ZERO\"",
                              "Warning: A <material> element with type \"blinn\" is converted to Phong material.",
                              "Warning: Invalid aspect_ratio value; ignored.",
                              "Warning: Unsupported light attribute <falloff_exponent> on light \"spot\""}));
    // The floor's triangles take the bound order: "w" is material 1, "t" material 0.
    const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(lFloor->GetNodeAttribute());
    ASSERT_NE(lMesh, nullptr);
    const KPqxLayerElementMaterial *lIndices = lMesh->GetLayer(0)->GetMaterials();
    ASSERT_NE(lIndices, nullptr);
    // Two entries, one for each triangle of the floor, show that the bindings were mapped by
    // polygon and not as one index for the whole mesh.
    ASSERT_EQ(lIndices->GetIndexArray().GetCount(), 2);
    EXPECT_EQ(lIndices->GetIndexArray().GetAt(0), 1);
    EXPECT_EQ(lIndices->GetIndexArray().GetAt(1), 0);
}

} // namespace pqx_collada_reader_materials_test
