// The COLLADA writer's materials and effects: one material and effect per material name, the
// shading element and channels by class, shading model or CGFX implementation, and the CGFX
// import with the shader parameters set from the material's properties.
#include "ColladaWrittenTreeFixture.h"

#include "collada/DaeNavigation.h"
#include "core/math/KPqxMatrix.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace pqx_collada_writer_materials_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Writes scenes with box nodes carrying various materials and checks the parsed XML tree of the
// document, element by element. Tests create materials in mScene, put them on nodes, call
// WriteAndParse, and then look up the material, its effect, the shading element or the shader
// import by material name. Those lookups read the tree of the last write, so they are of use only
// after WriteAndParse has succeeded. Expected child lists are compared as ordered vectors, so a
// missing, extra or misplaced element fails. Two of the tests also validate the text against the
// COLLADA schema.
class PqxColladaWriterMaterials : public ColladaWrittenTreeFixture
{
protected:
    // Walks the scene's members, skips whatever is not a surface material and returns the first
    // with this name. On a miss it records a failure and returns null; an ASSERT cannot stand here
    // because its bare return does not fit a function with a result.
    KPqxSurfaceMaterial *MaterialNamed(const char *pName) const
    {
        for (int i = 0; i < mScene->GetMemberCount(); ++i)
            if (auto *lMaterial = KPqxCast<KPqxSurfaceMaterial>(mScene->GetMember(i)))
                if (lMaterial->GetNameString() == pName)
                    return lMaterial;
        ADD_FAILURE() << "no material " << pName;
        return nullptr;
    }
    // Follows effect, extra, technique and import, and returns null when the last step finds
    // nothing, so callers assert on the result. The type attribute is checked on the way with
    // EXPECT, as the function returns a value.
    xmlNode *Import(const char *pMaterial) const
    {
        const xmlNode *lExtra = DaeFindChild(Effect(pMaterial), "extra");
        EXPECT_EQ(DaeWrittenAttribute(lExtra, "type"), "import");
        return DaeFindChild(DaeFindTechnique(lExtra, "NVIDIA_FXCOMPOSER"), "import");
    }
};

TEST_F(PqxColladaWriterMaterials, OneMaterialAndEffectAName)
{
    // One material on two nodes: the document has to hold it once, however many nodes use it.
    KPqxSurfacePhong *lShared = KPqxSurfacePhong::Create(mScene, "MAT");
    ColladaBoxNodeWith(mScene, "one", lShared);
    ColladaBoxNodeWith(mScene, "two", lShared);
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    ExpectValidColladaSchema(mText);

    const xmlNode *lMaterials = Library("library_materials");
    // Comparing the whole list of child names catches a second copy, which a lookup of the first
    // child would miss.
    ASSERT_EQ(DaeWrittenChildNames(lMaterials), std::vector<std::string>{"material"});
    const xmlNode *lMaterial = DaeFindChild(lMaterials, "material");
    EXPECT_EQ(DaeWrittenAttribute(lMaterial, "id"), "MAT");
    EXPECT_EQ(DaeWrittenAttribute(lMaterial, "name"), "MAT");
    // The material points to its effect by a fragment reference made of its own name and "-fx";
    // MAT gives #MAT-fx.
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lMaterial, "instance_effect"), "url"), "#MAT-fx");
    // A material without shader parameters has an instance_effect with no setparam children.
    EXPECT_EQ(DaeWrittenChildNames(DaeFindChild(lMaterial, "instance_effect")), std::vector<std::string>{});

    ASSERT_EQ(DaeWrittenChildNames(Library("library_effects")), std::vector<std::string>{"effect"});
    const xmlNode *lEffect = Effect("MAT");
    ASSERT_NE(lEffect, nullptr);
    EXPECT_EQ(DaeWrittenAttribute(lEffect, "name"), "MAT");
    EXPECT_EQ(DaeWrittenChildNames(lEffect), std::vector<std::string>{"profile_COMMON"});
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(DaeFindChild(lEffect, "profile_COMMON"), "technique"), "sid"), "standard");
}

TEST_F(PqxColladaWriterMaterials, TheShadingElementFollowsClassShadingModelOrShader)
{
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "phongMat");
    // Diffuse is written as colour times factor, (1, 0.5, 0) * 0.5 = (0.5, 0.25, 0). The
    // transparent colour below is expected unscaled, with its factor 0.5 written apart as
    // transparency.
    lPhong->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lPhong->DiffuseFactor.Set(0.5);
    lPhong->TransparentColor.Set(pqxDouble3{{0.25, 0.5, 1.0}});
    lPhong->TransparencyFactor.Set(0.5);
    KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mScene, "lambertMat");
    lLambert->AmbientColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    lLambert->AmbientFactor.Set(0.25);

    // Plain materials known by their shading model, with the properties named as on Phong.
    const auto lPlain = [this](const char *pName, const char *pModel) {
        KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mScene, pName);
        lMaterial->ShadingModel.Set(KString(pModel));
        return lMaterial;
    };
    // Adds a property to the material and sets it through the address of pValue. The type tag has
    // to match the type deduced for pValue, hence 9.0 and not 9 with ePqxDouble.
    const auto lAdd = [](KPqxSurfaceMaterial *pMaterial, const char *pName, const KPqxDataType &pType, auto pValue,
                         EPqxType pValueType) {
        KPqxProperty::CreateOnObject(pMaterial, pType, pName).Set(&pValue, pValueType);
    };
    KPqxSurfaceMaterial *lConstant = lPlain("constantMat", "constant");
    lAdd(lConstant, "EmissiveColor", DTColor, pqxDouble3{{0.5, 0.5, 0.5}}, ePqxDouble3);
    lAdd(lConstant, "TransparencyFactor", DTNumber, 0.75, ePqxDouble);
    // Set although the constant element has no shininess: the expected children are emission and
    // transparency alone.
    lAdd(lConstant, "ShininessExponent", DTNumber, 9.0, ePqxDouble);
    KPqxSurfaceMaterial *lBlinnAmbient = lPlain("blinnAmbient", "blinn");
    // A factor without its colour acts on white: 0.2 is expected back as (0.2, 0.2, 0.2). Channels
    // with neither property come out black.
    lAdd(lBlinnAmbient, "AmbientFactor", DTNumber, 0.2, ePqxDouble);
    KPqxSurfaceMaterial *lBlinnFull = lPlain("blinnFull", "blinn");
    // With these properties all nine channels appear, while blinnAmbient has four. The colour and
    // factor pairs again multiply for diffuse, (0.5, 1, 0) * 0.5 = (0.25, 0.5, 0), but not for
    // reflection and transparency.
    lAdd(lBlinnFull, "DiffuseColor", DTColor, pqxDouble3{{0.5, 1.0, 0.0}}, ePqxDouble3);
    lAdd(lBlinnFull, "DiffuseFactor", DTNumber, 0.5, ePqxDouble);
    lAdd(lBlinnFull, "SpecularColor", DTColor, pqxDouble3{{1.0, 1.0, 1.0}}, ePqxDouble3);
    lAdd(lBlinnFull, "ShininessExponent", DTNumber, 12.0, ePqxDouble);
    lAdd(lBlinnFull, "ReflectionColor", DTColor, pqxDouble3{{0.0, 0.0, 1.0}}, ePqxDouble3);
    lAdd(lBlinnFull, "ReflectionFactor", DTNumber, 0.25, ePqxDouble);
    lAdd(lBlinnFull, "TransparentColor", DTColor, pqxDouble3{{0.5, 0.5, 0.5}}, ePqxDouble3);
    lAdd(lBlinnFull, "TransparencyFactor", DTNumber, 0.5, ePqxDouble);
    // A colour looked up as a number (or a number under a colour's name) is not found.
    lAdd(lBlinnFull, "EmissiveColor", DTNumber, 3.0, ePqxDouble);
    // Shading model names are matched with regard to case: "Blinn" is not "blinn" and falls back
    // to phong, just as a wholly unknown name does.
    lPlain("capitalBlinn", "Blinn");
    lPlain("unknownModel", "Unknown");
    // The shader decides here: the effect gets an empty constant element and an extra with the
    // import.
    ColladaShaderMaterial(mScene, "shaderMat", "/opt/fx/s.cgfx", "");

    const char *const cBlack = "0.000000 0.000000 0.000000 1.000000";
    const std::vector<std::string> cPhongChildren = {"emission",   "ambient",      "diffuse",     "specular",
                                                     "shininess",  "reflective",   "reflectivity", "transparent",
                                                     "transparency"};
    const std::vector<std::string> cLambertChildren = {"emission", "ambient", "diffuse", "transparent", "transparency"};
    // The four channels written for a blinn or phong fallback even when the material has none of
    // their properties. The other channels appear only if a property for them is found.
    const std::vector<std::string> cPairs = {"emission", "ambient", "diffuse", "specular"};
    // One material with the shading element expected for it, the element's children in order and
    // the colours worth checking. Channels left out of mColors are checked for presence only.
    struct ShadingCase
    {
        const char *mMaterial;
        const char *mElement;
        std::vector<std::string> mChildren;
        std::vector<std::pair<const char *, std::string>> mColors;
    };
    const ShadingCase lCases[] = {
        {"phongMat", "phong", cPhongChildren,
         {{"diffuse", "0.500000 0.250000 0.000000 1.000000"}, {"transparent", "0.250000 0.500000 1.000000 1.000000"}}},
        {"lambertMat", "lambert", cLambertChildren, {{"ambient", "0.250000 0.250000 0.250000 1.000000"}}},
        {"constantMat", "constant", {"emission", "transparency"}, {{"emission", "0.500000 0.500000 0.500000 1.000000"}}},
        {"blinnAmbient", "blinn", cPairs,
         {{"ambient", "0.200000 0.200000 0.200000 1.000000"}, {"diffuse", cBlack}, {"emission", cBlack}}},
        {"blinnFull", "blinn", cPhongChildren,
         {{"diffuse", "0.250000 0.500000 0.000000 1.000000"},
          {"specular", "1.000000 1.000000 1.000000 1.000000"},
          {"emission", cBlack},
          {"reflective", "0.000000 0.000000 1.000000 1.000000"},
          {"transparent", "0.500000 0.500000 0.500000 1.000000"}}},
        {"capitalBlinn", "phong", cPairs, {}},
        {"unknownModel", "phong", cPairs, {}},
        {"shaderMat", "constant", {}, {}},
    };
    // All the materials go into one document, on nodes node0 to node7, so the cases also show that
    // they do not affect one another.
    int lNode = 0;
    for (const ShadingCase &lCase : lCases)
        ColladaBoxNodeWith(mScene, ("node" + std::to_string(lNode++)).c_str(), MaterialNamed(lCase.mMaterial));
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    ExpectValidColladaSchema(mText);

    for (const ShadingCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mMaterial);
        const xmlNode *lShading = Shading(lCase.mMaterial);
        ASSERT_NE(lShading, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char *>(lShading->name), lCase.mElement);
        EXPECT_EQ(DaeWrittenChildNames(lShading), lCase.mChildren);
        for (const auto &[lChannel, lColor] : lCase.mColors)
            EXPECT_EQ(ChannelColor(lShading, lChannel), lColor) << lChannel;
        // Only the fixed members of Lambert and Phong have an opaque mode.
        const std::string lOpaque = DaeWrittenAttribute(DaeFindChild(lShading, "transparent"), "opaque");
        // The cast succeeds for Phong as well, since it derives from Lambert. blinnFull does have
        // a transparent element, yet its opaque attribute has to be absent, which reads as an
        // empty string.
        EXPECT_EQ(lOpaque, KPqxCast<KPqxSurfaceLambert>(MaterialNamed(lCase.mMaterial)) ? "RGB_ZERO" : "");
        EXPECT_EQ(DaeFindChild(Effect(lCase.mMaterial), "extra") != nullptr, std::string(lCase.mMaterial) == "shaderMat");
    }
    // Factors that have an element of their own are written as they are: transparency 0.5 and
    // 0.75, reflectivity 0.25. None of them is multiplied into a colour.
    EXPECT_EQ(DaeWrittenText(DaeFindChild(DaeFindChild(Shading("phongMat"), "transparency"), "float")), "0.500000");
    EXPECT_EQ(DaeWrittenText(DaeFindChild(DaeFindChild(Shading("constantMat"), "transparency"), "float")), "0.750000");
    EXPECT_EQ(DaeWrittenText(DaeFindChild(DaeFindChild(Shading("blinnFull"), "reflectivity"), "float")), "0.250000");
}

TEST_F(PqxColladaWriterMaterials, AShaderMaterialSetsItsParametersAndImportsItsFile)
{
    KPqxSurfaceMaterial *lShader = ColladaShaderMaterial(mScene, "shaderMat", "", "/opt/fx/s.cgfx");
    KPqxMatrix lWorld;
    // The translation sits in the last row here, while COLLADA wants it in the last column. In the
    // expected text 1, 2 and 3 are therefore the 4th, 8th and 12th values.
    lWorld[3][0] = 1.0;
    lWorld[3][1] = 2.0;
    lWorld[3][2] = 3.0;
    // The property and the shader parameter have different names here, which shows that ref
    // carries the parameter's name and not the property's.
    BindColladaShaderParameter(lShader, "Count", "countParam", DTInteger, 7, ePqxInt);
    BindColladaShaderParameter(lShader, "Tint", "tint", DTVector, pqxDouble3{{0.5, 0.25, 1.0}}, ePqxDouble3);
    BindColladaShaderParameter(lShader, "Gloss", "gloss", DTFloat, 0.5f, ePqxFloat);
    BindColladaShaderParameter(lShader, "World", "world", DTMatrixTransformation, lWorld.ToValue(), ePqxDouble44);
    BindColladaShaderParameter(lShader, "Label", "label", DTKString, KString("abc"), ePqxString);
    // Colour and number properties get a setparam with its ref but no value element, unlike the
    // vector and float above that hold the same kinds of values.
    BindColladaShaderParameter(lShader, "Shade", "shade", DTColor, pqxDouble3{{1.0, 0.0, 0.0}}, ePqxDouble3);
    BindColladaShaderParameter(lShader, "Weight", "weight", DTNumber, 2.0, ePqxDouble);
    // A vector like Tint, but the texture connected below takes precedence: a surface is expected
    // instead of a float3.
    BindColladaShaderParameter(lShader, "Map", "map", DTVector, pqxDouble3{}, ePqxDouble3);
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "grain");
    lTexture->SetFileName("/opt/maps/grain.png");
    lShader->FindProperty("Map").ConnectSrcObject(lTexture);
    // An entry whose source names no property.
    KPqxImplementation *lImplementation = KPqxCast<KPqxImplementation>(lShader->GetDefaultImplementation());
    KPqxBindingTableEntry &lGhost = lImplementation->GetRootTable()->AddNewEntry();
    // The entry still gives a setparam with ref "ghost", left empty because there is no property
    // to take a value from.
    KPqxPropertyEntryView(&lGhost, true, true).SetProperty("Ghost");
    lGhost.SetDestination("ghost");
    ColladaBoxNodeWith(mScene, "box", lShader);
    // Not checked against the schema: a "string" parameter is outside its common parameter
    // types, and it wants a value in every setparam.
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());

    const xmlNode *lInstance = DaeFindChild(DaeFindChild(Library("library_materials"), "material"), "instance_effect");
    // One expected setparam: its ref, the single value element in it, or nullptr for none, and the
    // text it holds.
    struct SetparamCase
    {
        const char *mRef;
        const char *mElement;
        const char *mText;
    };
    const SetparamCase lCases[] = {
        {"countParam", "int", "7"},
        {"tint", "float3", "0.500000 0.250000 1.000000"},
        {"gloss", "float", "0.500000"},
        {"world", "float4x4",
         "1.000000 0.000000 0.000000 1.000000 0.000000 1.000000 0.000000 2.000000 0.000000 0.000000 1.000000 "
         "3.000000 0.000000 0.000000 0.000000 1.000000"},
        {"label", "string", "abc"},
        {"shade", nullptr, ""},
        {"weight", nullptr, ""},
        {"map", "surface", "grain-image"},
        {"ghost", nullptr, ""},
    };
    std::vector<std::string> lRefs;
    // Passing the previous match back in moves the search on to the next setparam. The count has
    // to equal the table's, so an extra parameter fails even though the loop below looks up only
    // the known ones.
    for (const xmlNode *lSet = DaeFindChild(lInstance, "setparam"); lSet; lSet = DaeFindChild(lInstance, "setparam", lSet))
        lRefs.push_back(DaeWrittenAttribute(lSet, "ref"));
    ASSERT_EQ(lRefs.size(), std::size(lCases));
    for (const SetparamCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mRef);
        const xmlNode *lSet = DaeFindChildByAttribute(lInstance, "ref", lCase.mRef);
        ASSERT_NE(lSet, nullptr);
        EXPECT_EQ(DaeWrittenChildNames(lSet), lCase.mElement ? std::vector<std::string>{lCase.mElement}
                                                          : std::vector<std::string>{});
        // The text is read through nested elements: for map it lies in init_from inside surface.
        EXPECT_EQ(DaeWrittenText(lSet), lCase.mText);
    }
    const xmlNode *lSurface = DaeFindChild(DaeFindChildByAttribute(lInstance, "ref", "map"), "surface");
    EXPECT_EQ(DaeWrittenAttribute(lSurface, "type"), "2D");
    EXPECT_EQ(DaeWrittenChildNames(lSurface), std::vector<std::string>{"init_from"});
    // The surface names an image by id, the texture's name with "-image" added, so an image with
    // that id has to exist in the library.
    const xmlNode *lImage = DaeFindChildByAttribute(Library("library_images"), "id", "grain-image");
    EXPECT_EQ(DaeWrittenAttribute(lImage, "name"), "grain");
    // An image path is turned into a file URL, whereas the shader's url further down stays a plain
    // path.
    EXPECT_EQ(DaeWrittenText(DaeFindChild(lImage, "init_from")), "file:///opt/maps/grain.png");

    EXPECT_EQ(DaeWrittenChildNames(Shading("shaderMat")), std::vector<std::string>{});
    EXPECT_EQ(DaeWrittenChildNames(Effect("shaderMat")), (std::vector<std::string>{"profile_COMMON", "extra"}));
    const xmlNode *lImport = Import("shaderMat");
    ASSERT_NE(lImport, nullptr);
    // The attributes are collected by walking the node's linked list, so that their order in the
    // document is checked along with their names.
    std::vector<std::string> lAttributes;
    for (const xmlAttr *lAttribute = lImport->properties; lAttribute; lAttribute = lAttribute->next)
        lAttributes.emplace_back(reinterpret_cast<const char *>(lAttribute->name));
    EXPECT_EQ(lAttributes, (std::vector<std::string>{"url", "compiler_options", "profile"}));
    EXPECT_EQ(DaeWrittenAttribute(lImport, "url"), "/opt/fx/s.cgfx");
    EXPECT_EQ(DaeWrittenAttribute(lImport, "compiler_options"), "");
    EXPECT_EQ(DaeWrittenAttribute(lImport, "profile"), "cgfx");
}

TEST_F(PqxColladaWriterMaterials, TheImportProfileIsTheExtensionOfTheFileName)
{
    // The two file names given to the shader material, and the url and profile expected in its
    // import.
    struct ImportCase
    {
        const char *mAbsolute;
        const char *mRelative;
        const char *mUrl;
        const char *mProfile;
    };
    // In the first row both names are given and the absolute one supplies url and profile, so the
    // profile is cgfx and not fx. The second row takes both from the relative name. A dot counts
    // only in the last path component, with slash and backslash both ending a folder:
    // /opt/fx.d/shader has no profile. A name that ends in a dot has none either.
    const ImportCase lCases[] = {
        {"C:/fx/s.cgfx", "/rel/other.fx", "C:/fx/s.cgfx", "cgfx"},
        {"", "/rel/s.fx", "/rel/s.fx", "fx"},
        {"", "", "", ""},
        {"/opt/fx.d/shader", "", "/opt/fx.d/shader", ""},
        {"C:\\fx.d\\shader", "", "C:\\fx.d\\shader", ""},
        {"/opt/fx/s.", "", "/opt/fx/s.", ""},
    };
    int lIndex = 0;
    for (const ImportCase &lCase : lCases) {
        // Names run from shader0 to shader5 by position in the table. The second loop rebuilds
        // them the same way, so the index has to start again from 0 and both loops have to keep
        // the table's order.
        const std::string lName = "shader" + std::to_string(lIndex++);
        ColladaBoxNodeWith(mScene, ("node" + lName).c_str(),
                       ColladaShaderMaterial(mScene, lName.c_str(), lCase.mAbsolute, lCase.mRelative));
    }
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    lIndex = 0;
    for (const ImportCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mUrl);
        const xmlNode *lImport = Import(("shader" + std::to_string(lIndex++)).c_str());
        ASSERT_NE(lImport, nullptr);
        EXPECT_EQ(DaeWrittenAttribute(lImport, "url"), lCase.mUrl);
        EXPECT_EQ(DaeWrittenAttribute(lImport, "profile"), lCase.mProfile);
    }
}

} // namespace pqx_collada_writer_materials_test
