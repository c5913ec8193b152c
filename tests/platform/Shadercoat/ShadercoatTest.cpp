// The material base drawn with an effect: loading and failing effects, the parameter registry,
// compiler options and sized structure arrays, values that survive reloads, and the
// capability figure.
#include "ShaderFileFixture.h"

#include "Color.h"
#include "Shadercoat/Shadercoat.h"
#include "Vector4.h"

#include "support/LogCapture.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Two user types, a sized light array with its count, a float with an initialiser and a
// tint; the fragment adds up what the lights carry, so that each member is in use.
const char *const s_pEffect = R"(#define KV_USERTYPE_LightDirectional 0
#define KV_USERTYPE_LightPoint 1
#define KV_USERTYPE_LightIBL 3
struct Light
{
    int type;
    mat4 matrix;
    vec4 color;
    vec3 position;
    float attenuation;
};
uniform Light newLights[KV_LIGHT_COUNT];
uniform int newLightsCount;
uniform float fGain = 0.5;
uniform vec4 cTint;
#ifdef KV_VERTEX
void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }
#endif
#ifdef KV_FRAGMENT
void main()
{
    vec4 c = cTint * fGain;
    for (int i = 0; i < KV_LIGHT_COUNT; ++i)
        if (i < newLightsCount)
            c.g += 0.1 * (float(newLights[i].type) + newLights[i].color.g + newLights[i].attenuation
                          + newLights[i].position.x + newLights[i].matrix[0][0]);
#ifdef KV_RED
    c.r = 1.0;
#endif
    gl_FragColor = c;
}
#endif
)";

// Writes the effect to disk and points a material at it, so that a test starts with a loaded
// effect. The base holds the GL context and is destroyed after these members, so the mesh and the
// material go while the context object still exists.
struct EffectFixture : ShadercoatFixture
{
    // Setting the attribute is what loads the file: the tests ask for Effect() without calling a
    // load themselves. The file therefore has to be written first.
    EffectFixture()
    {
        m_sEffect = WriteShader("Effect.bin", s_pEffect);
        m_pMaterial->EffectFile().SetValue(m_sEffect, 0);
    }

    // The material drawn over the whole target; the centre pixel.
    Pixel DrawCentre()
    {
        m_cGL.Clear();
        // EXPECT, not ASSERT: a fatal assertion needs a function that returns void, and this one
        // returns the pixel.
        EXPECT_TRUE(m_pMaterial->Activate(m_pMesh.get(), AxisAlignedBoundingBox(), Color()));
        m_cGL.DrawQuad(-1.0f, -1.0f, 1.0f, 1.0f);
        m_pMaterial->Deactivate();
        return m_cGL.Pixel(8, 8);
    }

    QString m_sEffect;
    std::unique_ptr<Shadercoat> m_pMaterial = std::make_unique<Shadercoat>();
    std::unique_ptr<XMesh> m_pMesh = MakeXMesh(Cube());
};

} // namespace

TEST(Shadercoat, RegistryGivesIndicesAndAttributesAndTakesThemAway)
{
    EffectFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    ShaderEffect *pEffect = f.m_pMaterial->Effect();
    ASSERT_NE(pEffect, nullptr);
    ASSERT_TRUE(pEffect->IsBuilt());
    EXPECT_EQ(f.m_pMaterial->ParameterIndexByName(QStringLiteral("noSuchParameter")), -1);
    EXPECT_EQ(f.m_pMaterial->ParameterHandle(QStringLiteral("noSuchParameter")), nullptr);
    EXPECT_EQ(f.m_pMaterial->RegisterParameter(nullptr, true), -1);

    // Loading registers what the effect uses, each with an attribute of its name.
    const int iGain = f.m_pMaterial->ParameterIndexByName(QStringLiteral("fGain"));
    ASSERT_GE(iGain, 0);
    CGparameter pGain = f.m_pMaterial->ParameterHandle(QStringLiteral("fGain"));
    EXPECT_EQ(f.m_pMaterial->ParameterIndexByHandle(pGain), iGain);
    ASSERT_NE(f.m_pMaterial->AttributeByParameterIndex(iGain), nullptr);
    EXPECT_EQ(f.m_pMaterial->AttributeByParameterIndex(iGain)->Name(), QStringLiteral("fGain"));
    EXPECT_EQ(f.m_pMaterial->RegisterParameter(pGain, true), iGain) << "registered once";

    const int iTint = f.m_pMaterial->ParameterIndexByName(QStringLiteral("cTint"));
    // Removal takes the index and the attribute out of the registry. The parameter itself stays in
    // the effect with its value, so pGain can be registered again below.
    f.m_pMaterial->RemoveParameter(pGain);
    EXPECT_EQ(f.m_pMaterial->ParameterIndexByName(QStringLiteral("fGain")), -1);
    EXPECT_EQ(f.m_pMaterial->AttributeByParameterIndex(iGain), nullptr);
    EXPECT_EQ(f.m_pMaterial->ParameterIndexByName(QStringLiteral("cTint")), iTint) << "other indices stay";
    // Setting through a removed index does nothing.
    f.m_pMaterial->SetFloat(iGain, 0.0f);
    f.m_pMaterial->SetColor(iTint, Color(0.8f, 0.0f, 0.4f, 1.0f), true);
    // The gain is still 0.5, so the tint comes out as 0.4, 0, 0.2, 0.5, which in bytes is 102, 0,
    // 51, 128. Had the SetFloat through the old index got through, the pixel would be black.
    EXPECT_TRUE(Near(f.DrawCentre(), {102, 0, 51, 128}));

    // False asks for a registration without an attribute, which the null below confirms. Because
    // the number is new, a caller that kept the old index cannot hit this registration by
    // accident.
    const int iAgain = f.m_pMaterial->RegisterParameter(pGain, false);
    EXPECT_GT(iAgain, iTint) << "a new index, never one given before";
    EXPECT_EQ(f.m_pMaterial->AttributeByParameterIndex(iAgain), nullptr);
    f.m_pMaterial->SetFloat(iAgain, 1.0f);
    EXPECT_TRUE(Near(f.DrawCentre(), {204, 0, 102, 255}));
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

// Follows one tint through two reloads while the option list changes. The list is read at a load,
// so each change needs a ReloadEffect before the image is expected to differ.
TEST(Shadercoat, OptionsReachTheEffectAsDefinitionsAndValuesSurviveReloads)
{
    EffectFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const int iTint = f.m_pMaterial->ParameterIndexByName(QStringLiteral("cTint"));
    f.m_pMaterial->SetVector(iTint, Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(Near(f.DrawCentre(), {0, 0, 128, 128})) << "fGain's initialiser 0.5";

    f.m_pMaterial->CompilerOptions() = {QStringLiteral("-DKV_RED")};
    EXPECT_TRUE(Near(f.DrawCentre(), {0, 0, 128, 128})) << "options apply at the next load";
    const uint32_t iBefore = f.m_pMaterial->Effect()->Program();
    ASSERT_TRUE(f.m_pMaterial->ReloadEffect());
    EXPECT_NE(f.m_pMaterial->Effect()->Program(), iBefore);
    EXPECT_TRUE(f.m_pMaterial->Effect()->StageSource(ShaderEffect::Stage::Fragment).contains("-DKV_RED"));
    EXPECT_EQ(f.m_pMaterial->ParameterIndexByName(QStringLiteral("cTint")), iTint);
    // KV_RED writes red after the gain is applied, hence 255 and not 128; blue and alpha are still
    // 1 × 0.5.
    EXPECT_TRUE(Near(f.DrawCentre(), {255, 0, 128, 128})) << "the tint set before the reload holds";

    f.m_pMaterial->CompilerOptions().clear();
    ASSERT_TRUE(f.m_pMaterial->ReloadEffect());
    EXPECT_TRUE(Near(f.DrawCentre(), {0, 0, 128, 128}));
}

// cTint is left unset here, and a GLSL uniform without an initialiser starts at zero. Whatever
// shows in the image therefore comes from the light array, which adds to green alone.
TEST(Shadercoat, SizedStructureArraysRebuildAndScanningFollows)
{
    EffectFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    ShaderEffect *pEffect = f.m_pMaterial->Effect();
    EXPECT_EQ(pEffect->NamedUserType(QStringLiteral("LightPoint")), 1);
    EXPECT_EQ(pEffect->NamedUserType(QStringLiteral("LightIBL")), 3);
    EXPECT_EQ(pEffect->NamedUserType(QStringLiteral("LightSpot")), -1);
    EXPECT_FALSE(pEffect->SetArraySize(QStringLiteral("cTint"), 2)) << "not a sized array";

    // One element in GLSL while the array is empty; the count says none is real.
    ASSERT_TRUE(pEffect->SetArraySize(QStringLiteral("newLights"), 0));
    EXPECT_NE(pEffect->NamedParameter(QStringLiteral("newLights[0].color")), nullptr);
    EXPECT_EQ(pEffect->NamedParameter(QStringLiteral("newLights[1].color")), nullptr);
    EXPECT_TRUE(Near(f.DrawCentre(), {0, 0, 0, 0}));

    ASSERT_TRUE(pEffect->SetArraySize(QStringLiteral("newLights"), 3));
    // Resizing changes the effect, not the material's registry: without a scan the new elements
    // have no index to set values through.
    f.m_pMaterial->ScanParameters(true);
    CGparameter pThird = pEffect->NamedParameter(QStringLiteral("newLights[2].color"));
    ASSERT_NE(pThird, nullptr);
    const int iThird = f.m_pMaterial->ParameterIndexByHandle(pThird);
    EXPECT_GE(iThird, 0) << "scanning registered the new elements";
    // Element 2 a point light (type 1) with a green of 1: 0.1 × (1 + 1) of green.
    pEffect->ConnectElement(QStringLiteral("newLights"), 2, pEffect->NamedUserType(QStringLiteral("LightPoint")));
    f.m_pMaterial->SetColor(iThird, Color(0.0f, 1.0f, 0.0f, 1.0f), false);
    // 0.2 × 255 = 51. Elements 0 and 1 carry zeros and add nothing, and alpha stays 0 because the
    // loop writes green alone.
    EXPECT_TRUE(Near(f.DrawCentre(), {0, 51, 0, 0}));

    // Back to two: the third element's registration goes at the next scan; its handle stays
    // valid and comes back with its values when the array grows again.
    ASSERT_TRUE(pEffect->SetArraySize(QStringLiteral("newLights"), 2));
    EXPECT_EQ(pEffect->NamedParameter(QStringLiteral("newLights[2].color")), nullptr);
    f.m_pMaterial->ScanParameters(false);
    EXPECT_EQ(f.m_pMaterial->ParameterIndexByHandle(pThird), -1);
    EXPECT_TRUE(Near(f.DrawCentre(), {0, 0, 0, 0}));
    ASSERT_TRUE(pEffect->SetArraySize(QStringLiteral("newLights"), 3));
    EXPECT_EQ(pEffect->NamedParameter(QStringLiteral("newLights[2].color")), pThird);
    // There was no scan and no new value since the array grew: the colour and the type were kept
    // with the element.
    EXPECT_TRUE(Near(f.DrawCentre(), {0, 51, 0, 0}));
}

// Runs the same calls on a file with a syntax error and on one that does not exist. In both cases
// the material keeps an effect object that is not built, so callers have to ask IsBuilt() rather
// than test the pointer.
TEST(Shadercoat, AnEffectThatFailsIsLoggedOnceAndLeavesNullParameters)
{
    ShadercoatFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const QString sBroken = f.WriteShader("Broken.bin", "#ifdef KV_FRAGMENT\nvoid main() { gl_FragColor = ; }\n#endif\n"
                                                        "#ifdef KV_VERTEX\nvoid main() { gl_Position = gl_Vertex; }\n#endif\n");
    struct Case
    {
        const char *m_pName;
        QString m_sFile;
    } aCases[] = {{"does not compile", sBroken}, {"does not exist", f.m_cFolder.filePath(QStringLiteral("None.bin"))}};
    // Log, material and mesh are made anew for each case, so the count of messages at the end
    // belongs to one file.
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        LogCapture cLog;
        Shadercoat cMaterial;
        std::unique_ptr<XMesh> pMesh = MakeXMesh(Cube());
        EXPECT_FALSE(cMaterial.LoadFromFile(c.m_sFile));
        ASSERT_NE(cMaterial.Effect(), nullptr);
        EXPECT_FALSE(cMaterial.Effect()->IsBuilt());
        EXPECT_EQ(cMaterial.ParameterHandle(QStringLiteral("fGain")), nullptr);
        EXPECT_EQ(cMaterial.ParameterIndexByName(QStringLiteral("fGain")), -1);
        // With no effect built, setting index 0 has to pass quietly; the log count below covers
        // this call too.
        cMaterial.SetFloat(0, 1.0f);
        EXPECT_FALSE(cMaterial.Activate(pMesh.get(), AxisAlignedBoundingBox(), Color()));
        cMaterial.Deactivate();
        // One message over the load, the lookups, the set and the activation: later calls do not
        // report the failure again.
        EXPECT_EQ(cLog.Text().count(QStringLiteral("Shadercoat: ")), 1) << cLog.Text().toStdString();
        EXPECT_TRUE(cLog.Text().contains(c.m_sFile));
    }
    EXPECT_FALSE(Shadercoat().Activate(nullptr, AxisAlignedBoundingBox(), Color()));
}

// The figure is a static that code can assign, so anything that changes it must put it back for
// this exact value to hold.
TEST(Shadercoat, CapabilityFigureIsAboveBothThresholds)
{
    EXPECT_EQ(Shadercoat::ShaderCapabilities.m_iShaderCapacity, 8192);
}
