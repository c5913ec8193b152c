// The COLLADA reader's shader import: an effect that imports a CGFX file becomes a material
// with a CGFX implementation, a root binding table naming the file, and one property and
// binding entry per parameter value the instancing material sets.
#include "DaeNodeReadingFixture.h"

#include "collada/KPqxSemanticEntryView.h"
#include "core/math/KPqxMatrix.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqx_collada_shader_import_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Each test here reads a COLLADA document through the inherited readers, then finds its results by
// node name in the scene. The two lookup helpers pass null along, so a missing node, material or
// shader ends in a failed check and not in a crash.
class PqxColladaShaderImport : public DaeNodeReadingFixture
{
protected:
    // Looks at the first material only. Null means either that the node is absent or that it has
    // no material, so a test expecting null cannot tell the two apart.
    KPqxSurfaceMaterial *MaterialOf(const char *pNode) const
    {
        KPqxNode *lNode = Find(pNode);
        return lNode && lNode->GetMaterialCount() > 0 ? lNode->GetMaterial(0) : nullptr;
    }
    // Accepts null so that it can wrap MaterialOf directly. The cast also gives null when the
    // default implementation is of some other class.
    static KPqxImplementation *ShaderOf(const KPqxSurfaceMaterial *pMaterial)
    {
        return pMaterial ? KPqxCast<KPqxImplementation>(pMaterial->GetDefaultImplementation()) : nullptr;
    }
    /// One node bound to a material of an effect importing the url, with the technique given.
    bool ReadShaderUrl(const std::string &pTechnique)
    {
        // The technique text is pasted in as raw XML, so callers pass whole elements. The geometry
        // url names an element that the document does not have, because only the material binding
        // matters here. The single setparam gives the material one parameter value.
        return ReadNodes("<node id=\"n\" name=\"n\"><instance_geometry url=\"#none\"><bind_material><technique_common>"
                         "<instance_material symbol=\"s\" target=\"#m\"/></technique_common></bind_material>"
                         "</instance_geometry></node>",
                         "<library_effects><effect id=\"e\"><extra type=\"import\"><technique "
                         "profile=\"NVIDIA_FXCOMPOSER\">" + pTechnique + "</technique></extra></effect>"
                         "</library_effects><library_materials><material id=\"m\" name=\"m\"><instance_effect "
                         "url=\"#e\"><setparam ref=\"P\"><int>1</int></setparam></instance_effect></material>"
                         "</library_materials>");
    }
};

TEST_F(PqxColladaShaderImport, ParametersBecomePropertiesBoundToTheirSemantics)
{
    ASSERT_TRUE(ReadFixtureFile("shader_import.dae"));
    KPqxSurfaceMaterial *lMaterial = MaterialOf("a");
    ASSERT_NE(lMaterial, nullptr);
    // A material made from a shader import is no Lambert material, so code that casts to the
    // Lambert class must be ready for null.
    EXPECT_EQ(KPqxCast<KPqxSurfaceLambert>(lMaterial), nullptr);
    // A missing image is reported but does not stop the read: the material exists, and its other
    // parameters are checked below.
    EXPECT_TRUE(HasMessage("ERROR: No <image> element with ID \"nosuch\" exists.")) << ::testing::PrintToString(Messages());

    // One row for each parameter that becomes a property. The type is held by address, as the data
    // types are global objects, and is compared by value in the loop.
    struct ParameterCase
    {
        const char *mName;
        const KPqxDataType *mType;
        std::function<void(const KPqxProperty &)> mExpect;
    };
    // The SDK keeps translation in row 3, not in the last column as COLLADA writes it, so the
    // expected (1, 2, 3) goes into elements [3][0] to [3][2].
    KPqxMatrix lTranslation;
    lTranslation[3][0] = 1.0;
    lTranslation[3][1] = 2.0;
    lTranslation[3][2] = 3.0;
    const ParameterCase lCases[] = {
        {"Diffuse", &DTVector,
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{0.1, 0.2, 0.3}})); }},
        {"Count", &DTInteger, [](const KPqxProperty &p) { EXPECT_EQ(p.Get<int>(ePqxInt), 7); }},
        {"Gloss", &DTFloat, [](const KPqxProperty &p) { EXPECT_EQ(p.Get<float>(ePqxFloat), 0.5f); }},
        {"World", &DTMatrixTransformation,
         [&](const KPqxProperty &p) {
             EXPECT_TRUE(KPqxMatrix(p.Get<pqxDouble44>(ePqxDouble44)).IsEqualTo(lTranslation));
         }},
        {"Label", &DTKString, [](const KPqxProperty &p) { EXPECT_EQ(p.Get<KString>(ePqxString), "abc"); }},
        {"Map", &DTVector,
         [](const KPqxProperty &p) {
             // The texture is not the property's value but an object connected to it as a source.
             // An ASSERT that fails here leaves only this lambda, and the loop goes on to the next
             // parameter.
             ASSERT_EQ(p.GetSrcObjectCount(), 1);
             const KPqxFileTexture *lTexture = KPqxCast<KPqxFileTexture>(p.GetSrcObject(0));
             ASSERT_NE(lTexture, nullptr);
             EXPECT_STREQ(lTexture->GetName(), "grain");
         }},
        {"Lost", &DTVector, [](const KPqxProperty &p) { EXPECT_EQ(p.GetSrcObjectCount(), 0); }},
    };
    for (const ParameterCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        const KPqxProperty lProperty = lMaterial->FindProperty(lCase.mName);
        // Must be an ASSERT, since the checks after it read type, label and value from the
        // property.
        ASSERT_TRUE(lProperty.IsValid());
        EXPECT_EQ(lProperty.GetPropertyDataType(), *lCase.mType);
        EXPECT_EQ(lProperty.GetLabel(), lCase.mName);
        lCase.mExpect(lProperty);
    }
    // The unknown parameter has no property, yet it still counts in the binding table: seven
    // properties are checked above against eight entries below.
    EXPECT_FALSE(lMaterial->FindProperty("Flag").IsValid()) << "an unknown value element makes no property";
    EXPECT_FALSE(lMaterial->FindProperty("Extra").IsValid()) << "the second material's parameters are not read";

    // One entry a value element, the unknown one included, from the property to the semantic.
    KPqxImplementation *lShader = ShaderOf(lMaterial);
    ASSERT_NE(lShader, nullptr);
    KPqxBindingTable *lTable = lShader->GetRootTable();
    ASSERT_NE(lTable, nullptr);
    // The order matters, because entry e is compared with name e. "Lost" keeps its entry although
    // no texture was connected to its property.
    const std::vector<std::string> lRefs = {"Diffuse", "Count", "Gloss", "World", "Label", "Map", "Lost", "Flag"};
    // Stops the test on a wrong count, so that the loop below does not ask for an entry past the
    // end of the table.
    ASSERT_EQ(lTable->GetEntryCount(), lRefs.size());
    for (size_t e = 0; e < lRefs.size(); ++e) {
        KPqxBindingTableEntry &lEntry = lTable->GetEntry(e);
        SCOPED_TRACE(lRefs[e]);
        // The flag picks the side of the entry: true views the source, which holds the property
        // name, and false views the destination, which holds the semantic. Both carry the same
        // text here.
        const KPqxPropertyEntryView lSource(&lEntry, true);
        const KPqxSemanticEntryView lDestination(&lEntry, false);
        ASSERT_TRUE(lSource.IsValid());
        ASSERT_TRUE(lDestination.IsValid());
        EXPECT_EQ(lSource.GetProperty(), lRefs[e]);
        EXPECT_EQ(lDestination.GetSemantic(), lRefs[e].c_str());
        EXPECT_STREQ(lEntry.GetEntryType(false), "PqxSemanticEntry");
    }
}

TEST_F(PqxColladaShaderImport, TheImplementationNamesTheLanguageAndTheShaderFile)
{
    ASSERT_TRUE(ReadFixtureFile("shader_import.dae"));
    // Both materials instance the one effect: they share the material its first instance made,
    // which carries the name of the one read last.
    KPqxSurfaceMaterial *lMaterial = MaterialOf("a");
    ASSERT_NE(lMaterial, nullptr);
    // Compares pointers: the two nodes share one material object and not two equal ones.
    EXPECT_EQ(MaterialOf("b"), lMaterial);
    EXPECT_STREQ(lMaterial->GetName(), "second");
    // The shared material has the second one's name but still the first one's values, so reading
    // the second material renames it without setting its parameters again.
    EXPECT_EQ(lMaterial->FindProperty("Diffuse").Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{0.1, 0.2, 0.3}}));
    EXPECT_EQ(MaterialOf("c"), nullptr) << "a technique without import makes no material";

    KPqxImplementation *lShader = ShaderOf(lMaterial);
    ASSERT_NE(lShader, nullptr);
    // The second instance of the effect must not add another implementation to the shared
    // material.
    EXPECT_EQ(lMaterial->GetImplementationCount(), 1);
    // The implementation's name is built from the material's final name, "second", and not from
    // the name of the material that was read first.
    EXPECT_EQ(lShader->GetNameString(), "second_Implementation");
    EXPECT_EQ(lShader->RenderAPI.Get(), "OpenGL");
    EXPECT_EQ(lShader->RenderAPIVersion.Get(), "1.5");
    EXPECT_EQ(lShader->ShaderLanguage.Get(), "CGFX");
    EXPECT_EQ(lShader->ShaderLanguageVersion.Get(), "1.5");
    EXPECT_EQ(lShader->RootBindingName.Get(), "root");
    ASSERT_EQ(lShader->GetTableCount(), 1);
    const KPqxBindingTable *lTable = lShader->GetRootTable();
    ASSERT_NE(lTable, nullptr);
    // The table's target name is the same "root" that the implementation gives as its root binding
    // name.
    EXPECT_EQ(lTable->TargetName.Get(), "root");
    EXPECT_EQ(lTable->TargetType.Get(), "shader");
    // In spite of the field's name, the value is the document's folder joined with the url from
    // the file, and the absolute field stays empty.
    EXPECT_EQ(lTable->DescRelativeURL.Get(), (mFolder / "fx/s.cgfx").string().c_str());
    EXPECT_EQ(lTable->DescAbsoluteURL.Get(), "");
}

TEST_F(PqxColladaShaderImport, AnAbsoluteUrlIsKeptAndARelativeOneMadeFull)
{
    // Exactly one of the two expected texts is filled in each case. They are strings and not
    // literals because the relative ones depend on the test's folder, known only at run time.
    struct UrlCase
    {
        const char *mUrl;
        std::string mRelative;
        std::string mAbsolute;
    };
    // A relative url is resolved against the document's folder, and ".." is folded away:
    // "../s.cgfx" gives the parent folder followed by "s.cgfx". A drive letter, a leading slash or
    // backslash pair, or a scheme makes the url absolute, and it is then kept character for
    // character.
    const UrlCase lCases[] = {
        {"fx/s.cgfx", (mFolder / "fx/s.cgfx").string(), ""},
        {"../s.cgfx", (mFolder.parent_path() / "s.cgfx").string(), ""},
        {"C:/fx/s.cgfx", "", "C:/fx/s.cgfx"},
        {"//server/fx/s.cgfx", "", "//server/fx/s.cgfx"},
        {"\\\\server\\fx\\s.cgfx", "", "\\\\server\\fx\\s.cgfx"},
        {"/opt/fx/s.cgfx", "", "/opt/fx/s.cgfx"},
        {"file:///opt/s.cgfx", "", "file:///opt/s.cgfx"},
    };
    for (const UrlCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mUrl);
        ASSERT_TRUE(ReadShaderUrl(std::string("<import url=\"") + lCase.mUrl + "\"/>"));
        const KPqxImplementation *lShader = ShaderOf(MaterialOf("n"));
        ASSERT_NE(lShader, nullptr);
        const KPqxBindingTable *lTable = lShader->GetRootTable();
        ASSERT_NE(lTable, nullptr);
        EXPECT_EQ(lTable->DescRelativeURL.Get(), lCase.mRelative.c_str());
        EXPECT_EQ(lTable->DescAbsoluteURL.Get(), lCase.mAbsolute.c_str());
    }
    // Without "import" the effect gives no material, and nothing is left behind in the scene.
    ASSERT_TRUE(ReadShaderUrl("<code/>"));
    // The cases above each gave a node of this name a material, so null here also shows that
    // nothing of theirs is found any more.
    EXPECT_EQ(MaterialOf("n"), nullptr);
    int lImplementations = 0;
    // Walks all members of the scene, because an implementation left without a material could not
    // be reached through any node.
    for (int i = 0; i < mScene->GetMemberCount(); ++i)
        lImplementations += KPqxCast<KPqxImplementation>(mScene->GetMember(i)) ? 1 : 0;
    EXPECT_EQ(lImplementations, 0);
}

} // namespace pqx_collada_shader_import_test
