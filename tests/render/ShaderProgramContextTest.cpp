/*
 * Runs the shader program context against a real OpenGL context and judges it by pixels, depth
 * values, GL state and log text. Programs are created per stage, then either combined into one
 * linked program or bound apart; parameters are looked up by name on a handle, set, and checked by
 * a draw into a small target or by reading the uniform back. Handle 0 and a null parameter stand
 * for failure throughout, and the tests check that using them leaves GL without an error. Tests
 * that change bindings also check what is left bound afterwards, because the current program and
 * the program pipeline are state of the GL context and not of a program.
 */
#include "CgFile.h"
#include "Matrix.h"
#include "ShaderProgramContext.h"
#include "render/CgCode.h"

#include "support/gl/GLTestContext.h"
#include "ShippedShader.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

using kalvex::CgFile;
using kalvex::Matrix;
using kalvex::ShaderParameter;
using kalvex::ShaderProfile;
using kalvex::ShaderProgram;
using kalvex::test::GLTestContext;
using kalvex::test::ShippedShader;

namespace {

using Handle = ShaderProgram::ProgramHandle;

const char *const s_pVertex = "#version 120\n"
                              "uniform mat4 mPlacement;\n"
                              "void main() { gl_Position = mPlacement * gl_Vertex; }\n";
// fUnused is declared but never read, so the linker drops it from the active uniforms; the null
// parameter test relies on that.
const char *const s_pFragment = "#version 120\n"
                                "uniform vec4 cColor;\n"
                                "uniform float fUnused;\n"
                                "void main() { gl_FragColor = cColor; }\n";

// A context with a shader program context on it, and helpers to make programs.
struct ProgramFixture
{
    // Declared before m_cPrograms so that the GL context exists when the programs are made and
    // still exists when they are destroyed. Swapping the two members would run the program
    // clean-up without a context.
    GLTestContext m_cGL;
    ShaderProgram::Context m_cPrograms;

    QOpenGLFunctions_4_5_Compatibility &GL() { return m_cGL.GL(); }

    // Builds both stages, links them and drops the stage programs, so that the caller holds a
    // single handle. A stage that fails to compile is passed on as 0, and CombinePrograms and
    // DestroyProgram both accept 0, so the failure comes back as a 0 result.
    Handle Combined(const char *pVertex, const char *pFragment)
    {
        const Handle iVertex = m_cPrograms.CreateProgram(pVertex, ShaderProfile::GLSLVertex);
        const Handle iFragment = m_cPrograms.CreateProgram(pFragment, ShaderProfile::GLSLFragment);
        const Handle iCombined = m_cPrograms.CombinePrograms(iFragment, iVertex);
        m_cPrograms.DestroyProgram(iVertex);
        m_cPrograms.DestroyProgram(iFragment);
        return iCombined;
    }
};

} // namespace

TEST(ShaderProgramContext, ScrambledStagesCompileCombineBindAndTakeTheirMatrix)
{
    QTemporaryDir cDir;
    for (const auto &[pName, pText] : {std::pair("Placement.bin", s_pVertex), std::pair("Colour.bin", s_pFragment)})
    {
        QByteArray aText(pText);
        // CgCode works on the buffer in place, so aText holds the scrambled bytes from here on.
        // The key comes from the bare file name, the same name the file is written under, because
        // CgFile is later given nothing but the path.
        kalvex::detail::CgCode(kalvex::detail::CgKeyName(pName), aText.data(), size_t(aText.size()));
        // cFile is closed at the end of each pass of the loop, which flushes it before CgFile
        // reads it back.
        QFile cFile(cDir.filePath(QString::fromLatin1(pName)));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(aText);
    }
    ProgramFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const CgFile cVertexFile(cDir.filePath(QStringLiteral("Placement.bin")));
    const CgFile cFragmentFile(cDir.filePath(QStringLiteral("Colour.bin")));
    const Handle iVertex = f.m_cPrograms.CreateProgram(cVertexFile.Text(), ShaderProfile::GLSLVertex);
    const Handle iFragment = f.m_cPrograms.CreateProgram(cFragmentFile.Text(), ShaderProfile::GLSLFragment);
    ASSERT_NE(iVertex, 0u);
    ASSERT_NE(iFragment, 0u);
    EXPECT_EQ(f.m_cPrograms.ProgramStage(iVertex), ShaderProgram::Stage::Vertex);
    EXPECT_EQ(f.m_cPrograms.ProgramStage(iFragment), ShaderProgram::Stage::Fragment);

    const Handle iProgram = f.m_cPrograms.CombinePrograms(iFragment, iVertex);
    ASSERT_NE(iProgram, 0u);
    // A combined program holds two stages, so it has no single stage to report.
    EXPECT_EQ(f.m_cPrograms.ProgramStage(iProgram), ShaderProgram::Stage::Unknown);
    // The stage programs go before the combined one is loaded, bound and drawn with, which shows
    // that it does not depend on them.
    f.m_cPrograms.DestroyProgram(iFragment);
    f.m_cPrograms.DestroyProgram(iVertex);
    EXPECT_TRUE(f.m_cPrograms.LoadProgram(iProgram));
    f.m_cPrograms.BindProgram(iProgram);
    GLint iCurrent = 0;
    f.GL().glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
    EXPECT_EQ(Handle(iCurrent), iProgram);

    // The unit quad moved by (-1, -1) fills the lower left quarter of the 16 × 16 target, and
    // only there; a transposed matrix would put the move into w and draw elsewhere.
    Matrix cPlacement;
    cPlacement.SetIdentity();
    // Row 3 holds the translation, while the shader multiplies the matrix from the left of a
    // column vector, so the setter has to deliver this row as the last GLSL column. Corner (0, 0)
    // then lands on (-1, -1) and corner (1, 1) on (0, 0). On 16 pixels, 0 maps to (0 + 1) / 2 · 16
    // = 8, so pixels 0 to 7 are covered.
    cPlacement(3, 0) = -1.0f;
    cPlacement(3, 1) = -1.0f;
    const float aRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    f.m_cPrograms.SetMatrixParameter(f.m_cPrograms.NamedParameter(iProgram, "mPlacement"), cPlacement);
    f.m_cPrograms.SetParameterValues(f.m_cPrograms.NamedParameter(iProgram, "cColor"), aRed, 4);
    f.m_cGL.Clear();
    f.m_cGL.DrawQuad(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(f.m_cGL.Pixel(1, 1), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(f.m_cGL.Pixel(7, 7), (std::array<int, 4>{255, 0, 0, 255}));
    // (8, 8) is the first pixel past the corner of the quad. (12, 4) and (4, 12) would catch a
    // quad too wide or too high, and (15, 15) one that was not moved.
    for (const auto &[x, y] : {std::pair(8, 8), std::pair(12, 4), std::pair(4, 12), std::pair(15, 15)})
        EXPECT_EQ(f.m_cGL.Pixel(x, y), (std::array<int, 4>{0, 0, 0, 0})) << x << "," << y;

    // Naming one stage is enough to release a combined program as a whole; the next test does it
    // with the fragment profile.
    f.m_cPrograms.UnbindProgram(ShaderProfile::GLSLVertex);
    f.GL().glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
    EXPECT_EQ(iCurrent, 0);
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ShaderProgramContext, MissingParametersAreNullAndSettingThemDoesNothing)
{
    ProgramFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const Handle iProgram = f.Combined(s_pVertex, s_pFragment);
    ASSERT_NE(iProgram, 0u);
    const float aGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Both values are set before the program is bound, so setting a parameter must reach the
    // program named by the handle and not the current one.
    f.m_cPrograms.SetMatrixParameter(f.m_cPrograms.NamedParameter(iProgram, "mPlacement"), Matrix().SetIdentity());
    f.m_cPrograms.SetParameterValues(f.m_cPrograms.NamedParameter(iProgram, "cColor"), aGreen, 4);

    // Unknown names, a uniform the compiler dropped, an element past the end, a null program.
    const ShaderParameter aNull[] = {
        f.m_cPrograms.NamedParameter(iProgram, "mUnknown"),
        f.m_cPrograms.NamedParameter(iProgram, "fUnused"),
        f.m_cPrograms.NamedParameter(iProgram, "cColor[1]"),
        f.m_cPrograms.NamedParameter(iProgram, nullptr),
        f.m_cPrograms.NamedParameter(0, "cColor"),
    };
    // An all-zero matrix sends every vertex to (0, 0, 0, 0), so the quad would vanish if one of
    // the null parameters still reached mPlacement. Blue does the same service for cColor: the
    // green pixel at the end shows that neither value got through.
    Matrix cCollapse;
    cCollapse.SetIdentity() *= 0.0f;
    const float aBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (const ShaderParameter &cParameter : aNull)
    {
        EXPECT_TRUE(cParameter.IsNull());
        f.m_cPrograms.SetMatrixParameter(cParameter, cCollapse);
        f.m_cPrograms.SetParameterValues(cParameter, aBlue, 4);
        f.m_cPrograms.SetParameter(cParameter, 3);
        f.m_cPrograms.SetParameter(cParameter, 3.0f);
        f.m_cPrograms.SetTextureParameter(cParameter, 1);
        f.m_cPrograms.EnableTextureParameter(cParameter);
    }
    // Checked before the bind and the draw, so that an error found here belongs to the setters
    // above.
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
    f.m_cPrograms.BindProgram(iProgram);
    f.m_cGL.Clear();
    f.m_cGL.DrawQuad(-1.0f, -1.0f, 1.0f, 1.0f);
    EXPECT_EQ(f.m_cGL.Pixel(8, 8), (std::array<int, 4>{0, 255, 0, 255}));
    f.m_cPrograms.UnbindProgram(ShaderProfile::GLSLFragment);
}

TEST(ShaderProgramContext, FailuresGiveNullProgramsAndOneLogEntryEach)
{
    ProgramFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    kalvex::test::LogCapture cLog;
    const Handle iBroken = f.m_cPrograms.CreateProgram("#version 120\nvoid main() { gl_Position = ; }\n",
                                                       ShaderProfile::GLSLVertex);
    EXPECT_EQ(iBroken, 0u);
    // The prefix is counted rather than just searched for, so an entry logged twice fails as well.
    // The listing must appear both in LastListing and in the log.
    EXPECT_EQ(cLog.Text().count(QLatin1String("Shader compile error (vertex stage): ")), 1) << cLog.Text().toStdString();
    EXPECT_FALSE(f.m_cPrograms.LastListing().isEmpty());
    EXPECT_TRUE(cLog.Text().contains(f.m_cPrograms.LastListing()));
    EXPECT_TRUE(cLog.Text().endsWith(QLatin1Char('\n')));

    // A fragment program reading what no vertex program writes does not link.
    cLog.Clear();
    // Both texts are valid by themselves; the conflict exists between the stages, in a varying
    // that one reads and the other does not declare.
    const Handle iLinkFails = f.Combined(s_pVertex, "#version 120\nvarying vec3 vMissing;\n"
                                                    "void main() { gl_FragColor = vec4(vMissing, 1.0); }\n");
    EXPECT_EQ(iLinkFails, 0u);
    EXPECT_EQ(cLog.Text().count(QLatin1String("Shader program link error: ")), 1) << cLog.Text().toStdString();

    // No text (a shader file that could not be read) and a profile without stage.
    cLog.Clear();
    EXPECT_EQ(f.m_cPrograms.CreateProgram(nullptr, ShaderProfile::GLSLFragment), 0u);
    // The text compiles elsewhere in these tests, so the refusal comes from the profile alone.
    EXPECT_EQ(f.m_cPrograms.CreateProgram(s_pFragment, ShaderProfile::Unknown), 0u);
    // One line break per failure: two failed calls, two entries of a single line.
    EXPECT_EQ(cLog.Text().count(QLatin1Char('\n')), 2) << cLog.Text().toStdString();

    // Everything skips a null handle.
    EXPECT_EQ(f.m_cPrograms.CombinePrograms(0, iBroken), 0u);
    EXPECT_FALSE(f.m_cPrograms.LoadProgram(0));
    f.m_cPrograms.BindProgram(0);
    f.m_cPrograms.DestroyProgram(0);
    // Starts at -1 so that the 0 expected below must come from the query and not from the initial
    // value.
    GLint iCurrent = -1;
    f.GL().glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
    EXPECT_EQ(iCurrent, 0);
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ShaderProgramContext, ArrayElementsResolveByIndex)
{
    ProgramFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    // The index comes from a vertex attribute and is unknown when linking, so all 75 elements stay
    // active. With a constant index the linker could shorten the array and the counts below would
    // not hold. Multiplying the vector from the left takes its dot product with each column, so a
    // column of the mat3x4 is one row of the transformation.
    const Handle iProgram = f.Combined("#version 120\n"
                                       "uniform mat3x4 matrixpalette[75];\n"
                                       "void main() { gl_Position = vec4(gl_Vertex * matrixpalette[int(gl_MultiTexCoord1.x)], 1.0); }\n",
                                       s_pFragment);
    ASSERT_NE(iProgram, 0u);
    struct Case
    {
        const char *pName;
        bool bFound;
        // Elements from the named one to the end of the array: 75 - 2 = 73 for [2] and 75 - 74 = 1
        // for the last. The bare name counts as [0].
        int iElements;
    };
    const Case aCases[] = {{"matrixpalette", true, 75},   {"matrixpalette[0]", true, 75}, {"matrixpalette[2]", true, 73},
                           {"matrixpalette[74]", true, 1}, {"matrixpalette[75]", false, 0}, {"matrixpalette[x]", false, 0}};
    for (const Case &c : aCases)
    {
        const ShaderParameter cParameter = f.m_cPrograms.NamedParameter(iProgram, c.pName);
        EXPECT_EQ(!cParameter.IsNull(), c.bFound) << c.pName;
        if (c.bFound)
        {
            EXPECT_EQ(cParameter.m_iElements, c.iElements) << c.pName;
            EXPECT_EQ(cParameter.m_iType, GLenum(GL_FLOAT_MAT3x4)) << c.pName;
        }
    }

    // Twelve floats per element, in column order, land in the element named and no other.
    float aValues[24];
    for (int i = 0; i < 24; ++i)
        aValues[i] = float(i + 1);
    f.m_cPrograms.SetParameterValues(f.m_cPrograms.NamedParameter(iProgram, "matrixpalette[2]"), aValues, 12);
    // Offers 24 floats to the last element, which has room for 12. Values 13 to 24 must be dropped
    // without a GL error, so the last float stored is 12.
    f.m_cPrograms.SetParameterValues(f.m_cPrograms.NamedParameter(iProgram, "matrixpalette[74]"), aValues, 24);
    float aRead[12] = {};
    f.GL().glGetUniformfv(iProgram, f.GL().glGetUniformLocation(iProgram, "matrixpalette[2]"), aRead);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(aRead[i], float(i + 1)) << i;
    // aRead still holds 1 to 12 from the read before. Zeros therefore show that the query worked
    // and that element 3 kept the value uniforms have after linking.
    f.GL().glGetUniformfv(iProgram, f.GL().glGetUniformLocation(iProgram, "matrixpalette[3]"), aRead);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(aRead[i], 0.0f) << i;
    f.GL().glGetUniformfv(iProgram, f.GL().glGetUniformLocation(iProgram, "matrixpalette[74]"), aRead);
    EXPECT_EQ(aRead[11], 12.0f); // the second twelve floats had no element left to go to
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ShaderProgramContext, StagesBoundApartWorkTogether)
{
    // The shadow depth programs are bound one by one, not combined: the vertex program's
    // shadow matrix puts every point at depth 0.25, which only the fragment program writes
    // (the fixed-function depth of the quad at z = 0 would be 0.5).
    ProgramFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const QByteArray aVertex = ShippedShader("Shaders/LinearDepthVertex.bin");
    const QByteArray aFragment = ShippedShader("Shaders/LinearDepthFragment.bin");
    const Handle iVertex = f.m_cPrograms.CreateProgram(aVertex.constData(), ShaderProfile::ARBVertex);
    const Handle iFragment = f.m_cPrograms.CreateProgram(aFragment.constData(), ShaderProfile::ARBFragment);
    ASSERT_NE(iVertex, 0u);
    ASSERT_NE(iFragment, 0u);
    EXPECT_TRUE(f.m_cPrograms.LoadProgram(iVertex));
    EXPECT_TRUE(f.m_cPrograms.LoadProgram(iFragment));

    Matrix cShadow;
    cShadow.SetIdentity();
    // Depth becomes 0 · z + 0.25, whatever z the quad is drawn at.
    cShadow(2, 2) = 0.0f;
    cShadow(3, 2) = 0.25f;
    const ShaderParameter cShadowMatrix = f.m_cPrograms.NamedParameter(iVertex, "shadowMatrix");
    ASSERT_FALSE(cShadowMatrix.IsNull());
    f.m_cPrograms.SetMatrixParameter(cShadowMatrix, cShadow);
    f.m_cPrograms.BindProgram(iVertex);
    ShaderProgram::Context::EnableProfile(ShaderProfile::ARBVertex);
    f.m_cPrograms.BindProgram(iFragment);
    ShaderProgram::Context::EnableProfile(ShaderProfile::ARBFragment);

    // GL writes no depth while the depth test is off, so without this the buffer would keep its
    // cleared value even though the fragment program outputs a depth.
    f.GL().glEnable(GL_DEPTH_TEST);
    f.m_cGL.Clear();
    f.m_cGL.DrawQuad(-1.0f, -1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(f.m_cGL.Depth(8, 8), 0.25f, 1e-3f);
    // The same depth also arrives in the red channel: 0.25 · 255 = 63.75, rounded to 64.
    EXPECT_NEAR(f.m_cGL.Pixel(8, 8)[0], 64, 1);

    ShaderProgram::Context::DisableProfile(ShaderProfile::ARBVertex);
    ShaderProgram::Context::DisableProfile(ShaderProfile::ARBFragment);
    f.m_cPrograms.UnbindProgram(ShaderProfile::ARBVertex);
    f.m_cPrograms.UnbindProgram(ShaderProfile::ARBFragment);
    GLint iPipeline = -1;
    GLint iCurrent = -1;
    // Refreshes both bindings at once. A program made current with glUseProgram takes precedence
    // over a bound pipeline, so the two must not be set together: stages bound apart need the
    // current program to be 0.
    auto Bound = [&] {
        f.GL().glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &iPipeline);
        f.GL().glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
    };
    Bound();
    EXPECT_EQ(iPipeline, 0);
    EXPECT_EQ(iCurrent, 0);

    // A combined program replaces the stages bound apart, and a stage program replaces it.
    const Handle iCombined = f.Combined(s_pVertex, s_pFragment);
    // Puts a pipeline in place first, so that the combined program has something to replace.
    f.m_cPrograms.BindProgram(iVertex);
    f.m_cPrograms.BindProgram(iCombined);
    Bound();
    EXPECT_EQ(iPipeline, 0);
    EXPECT_EQ(Handle(iCurrent), iCombined);
    f.m_cPrograms.BindProgram(iFragment);
    Bound();
    EXPECT_NE(iPipeline, 0);
    EXPECT_EQ(iCurrent, 0);
    // The stage was created under ARBFragment and is released under GLSLFragment: both profiles
    // address the fragment stage.
    f.m_cPrograms.UnbindProgram(ShaderProfile::GLSLFragment);
    Bound();
    EXPECT_EQ(iPipeline, 0);
    EXPECT_EQ(iCurrent, 0);
    f.GL().glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ShaderProgramContext, ShippedPassProgramsLinkWithTheirParameters)
{
    struct Pass
    {
        const char *pName;
        std::vector<const char *> aParameters;
    };
    // Shared by all four passes. Finding element 74 as well as element 0 shows that the linker
    // kept the palette at its full length.
    const std::vector<const char *> aSkinning = {"bSkinning", "bMatrixMode", "matrixpalette[0]", "matrixpalette[74]"};
    const Pass aPasses[] = {
        {"NormalOutput", {"mModelViewProjMatrix", "mInverseTransposeModelMatrix"}},
        {"FaceNormalOutput", {"mModelViewProjMatrix", "mModelView", "mModelViewInv"}},
        {"PositionOutput", {"mModelViewProjMatrix", "mModelMatrix"}},
        {"LinearDepth", {"mModelViewProjMatrix", "mModelViewMatrix"}},
    };
    ProgramFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    // Spans all passes, so that the check after the loop also catches messages logged by programs
    // that linked.
    kalvex::test::LogCapture cLog;
    for (const Pass &cPass : aPasses)
    {
        const QByteArray aPrefix = "Shaders/FilterRequirementShaders/" + QByteArray(cPass.pName);
        const QByteArray aVertex = ShippedShader(aPrefix + "Vertex.bin");
        const QByteArray aFragment = ShippedShader(aPrefix + "Fragment.bin");
        const Handle iProgram = f.Combined(aVertex.constData(), aFragment.constData());
        ASSERT_NE(iProgram, 0u) << cPass.pName << cLog.Text().toStdString();
        for (const std::vector<const char *> &aNames : {cPass.aParameters, aSkinning})
            for (const char *pParameter : aNames)
                EXPECT_FALSE(f.m_cPrograms.NamedParameter(iProgram, pParameter).IsNull()) << cPass.pName << " " << pParameter;
        // The uniform palette form: no texture width, so the view fills the uniform array.
        EXPECT_TRUE(f.m_cPrograms.NamedParameter(iProgram, "matTextureWidth").IsNull()) << cPass.pName;
        f.m_cPrograms.DestroyProgram(iProgram);
    }
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
}

TEST(ShaderProgramContext, TextureParametersBindOnTheirOwnUnit)
{
    // The position pass with the texture palette: the sampler gets a unit, and enabling it binds
    // the texture there without changing the active unit.
    ProgramFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    QByteArray aVertex = ShippedShader("Shaders/FilterRequirementShaders/PositionOutputVertex.bin");
    // GLSL wants #version ahead of everything but comments and white space, so the define goes
    // right behind it. If the text did not contain exactly this line, nothing would be replaced
    // and the palette uniform would still be found below.
    aVertex.replace("#version 120\n", "#version 120\n#define PALETTE_TEXTURE\n");
    const QByteArray aFragment = ShippedShader("Shaders/FilterRequirementShaders/PositionOutputFragment.bin");
    const Handle iProgram = f.Combined(aVertex.constData(), aFragment.constData());
    ASSERT_NE(iProgram, 0u);
    EXPECT_TRUE(f.m_cPrograms.NamedParameter(iProgram, "matrixpalette[0]").IsNull());
    const ShaderParameter cWidth = f.m_cPrograms.NamedParameter(iProgram, "matTextureWidth");
    const ShaderParameter cTexture = f.m_cPrograms.NamedParameter(iProgram, "matTexture");
    ASSERT_FALSE(cWidth.IsNull());
    ASSERT_FALSE(cTexture.IsNull());
    EXPECT_EQ(cTexture.m_iTextureUnit, 0);
    f.m_cPrograms.SetParameter(cWidth, 512);
    float fWidth = 0.0f;
    f.GL().glGetUniformfv(iProgram, cWidth.m_iLocation, &fWidth);
    EXPECT_EQ(fWidth, 512.0f);

    GLuint iTexture = 0;
    f.GL().glGenTextures(1, &iTexture);
    // Unit 3 differs from the sampler's unit 0, so a call that leaves its own unit active is
    // noticed.
    f.GL().glActiveTexture(GL_TEXTURE3);
    f.m_cPrograms.SetTextureParameter(cTexture, iTexture);
    f.m_cPrograms.EnableTextureParameter(cTexture);
    GLint iActive = 0;
    GLint iBound = 0;
    f.GL().glGetIntegerv(GL_ACTIVE_TEXTURE, &iActive);
    EXPECT_EQ(iActive, GL_TEXTURE3);
    // GL_TEXTURE_BINDING_2D reports the active unit, so unit 0 has to be selected to see what was
    // bound there.
    f.GL().glActiveTexture(GL_TEXTURE0);
    f.GL().glGetIntegerv(GL_TEXTURE_BINDING_2D, &iBound);
    EXPECT_EQ(GLuint(iBound), iTexture);
    f.m_cPrograms.DisableTextureParameter(cTexture);
    f.GL().glGetIntegerv(GL_TEXTURE_BINDING_2D, &iBound);
    EXPECT_EQ(iBound, 0);
    // Deleted after the check above, because deleting a bound texture resets its binding to 0 and
    // would hide a DisableTextureParameter that does nothing.
    f.GL().glDeleteTextures(1, &iTexture);
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ShaderProgramContext, DestroyingTheContextFreesItsPrograms)
{
    // Stands apart from the program context, unlike in ProgramFixture, so that GL can still be
    // queried after the programs are gone.
    GLTestContext cGL;
    ASSERT_TRUE(cGL.IsCurrent());
    Handle iStage = 0;
    Handle iCombined = 0;
    {
        ShaderProgram::Context cPrograms;
        iStage = cPrograms.CreateProgram(s_pVertex, ShaderProfile::GLSLVertex);
        const Handle iFragment = cPrograms.CreateProgram(s_pFragment, ShaderProfile::GLSLFragment);
        // Vertex stage first here, fragment stage first in the other tests: the order of the
        // arguments does not matter.
        iCombined = cPrograms.CombinePrograms(iStage, iFragment);
        // Left bound on purpose. GL merely marks a current program for deletion and glIsProgram
        // stays true for it, so the destructor has to release the binding for the checks below to
        // hold.
        cPrograms.BindProgram(iCombined);
        ASSERT_TRUE(cGL.GL().glIsProgram(iStage));
        ASSERT_TRUE(cGL.GL().glIsProgram(iCombined));
    }
    EXPECT_FALSE(cGL.GL().glIsProgram(iStage));
    EXPECT_FALSE(cGL.GL().glIsProgram(iCombined));
    GLint iCurrent = -1;
    cGL.GL().glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
    EXPECT_EQ(iCurrent, 0);
}
