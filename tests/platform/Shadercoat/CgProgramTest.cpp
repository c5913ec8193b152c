/*
 * Builds small GLSL programs from scrambled files and from texts, draws a quad with them into a 16
 * × 16 target and checks pixels, uniforms, log lines and GL state. Each test starts with a fixture
 * whose GL context must be current before a program is made. A vertex and a fragment program can
 * come from one text and work together through a program pipeline. Parameters may be set before or
 * after binding: the colour read back carries the fragment values, one per channel, and the
 * quarter the quad lands in tells which vertex processing ran.
 */
#include "Shadercoat/CgProgram.h"

#include "Matrix.h"

#include "ShaderFileFixture.h"

#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/LogCapture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using kalvex::CgProgram;
using kalvex::Matrix;
using kalvex::ShaderProfile;
using kalvex::test::GLTestContext;
using kalvex::test::Near;
using kalvex::test::Pixel;
using kalvex::test::ShadercoatFixture;
using kalvex::test::s_cClear;
using kalvex::test::LogCapture;

namespace {

// One text for both stages: the vertex stage places the quad with "mPlacement", the fragment
// stage shows the other parameters, one per channel.
const char *const s_pPass = R"(uniform mat4 mPlacement;
uniform float fScale;
uniform int iLayerCount;
uniform vec2 vOffset;
uniform sampler2D sLayer;
#ifdef KV_VERTEX
void VertexShaderMain()
{
    gl_Position = mPlacement * gl_Vertex;
}
#endif
#ifdef KV_FRAGMENT
void main()
{
    gl_FragColor = vec4(fScale, float(iLayerCount) / 255.0, vOffset.x + vOffset.y, texture2D(sLayer, vec2(0.5)).g);
}
#endif
)";

// A fragment entry of its own name and no `main`.
const char *const s_pNamedEntry = "#ifdef KV_FRAGMENT\nvoid Paint() { gl_FragColor = vec4(1.0); }\n#endif\n";

// `round` exists from GLSL 1.30 on, and a `#version` line after anything else is an error.
const char *const s_pOwnVersion = "// a pass of its own version\n#version 130\n"
                                  "void main() { gl_FragColor = vec4(round(0.6)); }\n";

// The entry name is a proper one and only the missing expression is wrong, so a failure comes from
// the compiler and not from the choice of entry.
const char *const s_pSyntaxError = "void VertexShaderMain() { gl_Position = ; }\n";

// The placement that moves the unit quad by (-1, -1): into the lower left quarter of the target.
Matrix LowerLeft()
{
    Matrix cPlacement;
    cPlacement.SetIdentity();
    // The translation sits in row 3. The quad (0, 0)-(1, 1) moves to (-1, -1)-(0, 0), which is
    // pixels 0 to 7 of the 16 on each axis.
    cPlacement(3, 0) = -1.0f;
    cPlacement(3, 1) = -1.0f;
    return cPlacement;
}

} // namespace

// Two tables pair a description with a function that builds a program, and the functions run only
// in the loops at the end. The id alone decides: nonzero for a built program, 0 for one that
// failed.
TEST(CgProgram, BuildsEachStageFromFilesAndTexts)
{
    ShadercoatFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const QString sPass = f.WriteShader("Pass.bin", s_pPass);
    const QString sNamed = f.WriteShader("Named.bin", s_pNamedEntry);
    // LEVEL is declared nowhere in this text, so it compiles only when a definition comes with the
    // build. The file serves both tables, once with the argument and once without.
    const QString sDefined = f.WriteShader("Defined.bin", "void main() { gl_FragColor = vec4(LEVEL); }\n");
    using Program = std::unique_ptr<CgProgram>;
    // CreateFromFile and CreateFromSource are called on an existing program, so this makes an
    // empty one, lets the given function fill it and hands it on in the form the tables expect.
    auto Empty = [](const std::function<void(CgProgram &)> &fBuild) {
        auto pProgram = std::make_unique<CgProgram>();
        fBuild(*pProgram);
        return pProgram;
    };
    const std::pair<const char *, std::function<Program()>> aBuilt[] = {
        {"type 0: the vertex stage of a two-stage text, entry VertexShaderMain",
         [&] { return std::make_unique<CgProgram>(sPass, 0); }},
        {"type 1: the fragment stage of the same text, its own main", [&] { return std::make_unique<CgProgram>(sPass, 1); }},
        {"profile 7008 from a file", [&] { return std::make_unique<CgProgram>(sPass, ShaderProfile(7008)); }},
        {"a named entry from a file",
         [&] { return Empty([&](CgProgram &p) { p.CreateFromFile(sNamed, ShaderProfile::GLSLFragment, "Paint", {}); }); }},
        {"a named entry from text",
         [&] { return Empty([&](CgProgram &p) { p.CreateFromSource(s_pNamedEntry, ShaderProfile::GLSLFragment, "Paint"); }); }},
        {"a text with its own #version line",
         [&] { return Empty([&](CgProgram &p) { p.CreateFromSource(s_pOwnVersion, ShaderProfile::GLSLFragment, ""); }); }},
        {"a definition given as a compiler argument", [&] {
             return Empty([&](CgProgram &p) {
                 p.CreateFromFile(sDefined, ShaderProfile::GLSLFragment, "", {QStringLiteral("-DLEVEL=0.5")});
             });
         }},
    };
    const std::pair<const char *, std::function<Program()>> aNotBuilt[] = {
        {"no entry where the text has no main",
         [&] { return Empty([&](CgProgram &p) { p.CreateFromSource(s_pNamedEntry, ShaderProfile::GLSLFragment, ""); }); }},
        {"an entry that is no name", [&] {
             // An entry has to be a single identifier. This one holds brackets, braces and a line
             // break, and no program may come of it although the text itself builds with
             // VertexShaderMain.
             return Empty([&](CgProgram &p) { p.CreateFromSource(s_pPass, ShaderProfile::GLSLVertex, "main() {}\nvoid x"); });
         }},
        {"a definition missing", [&] {
             return Empty([&](CgProgram &p) { p.CreateFromFile(sDefined, ShaderProfile::GLSLFragment, "", {}); });
         }},
        {"type 2", [&] { return std::make_unique<CgProgram>(sPass, 2); }},
    };
    // The program is a temporary that lives just long enough for its id to be compared, so no two
    // programs of the tables exist at the same time.
    for (const auto &[pWhat, fBuild] : aBuilt)
        EXPECT_NE(fBuild()->Program(), 0u) << pWhat;
    for (const auto &[pWhat, fBuild] : aNotBuilt)
        EXPECT_EQ(fBuild()->Program(), 0u) << pWhat;
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

// Each round makes one program that fails to build, checks what it logged, then calls its setters,
// Bind and Unbind while a working fragment program is bound. Neither the log nor the pipeline may
// show a trace of those calls.
TEST(CgProgram, AProgramThatCannotBeBuiltIsNullLogsOnceAndIgnoresEveryCall)
{
    ShadercoatFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const QString sBroken = f.WriteShader("Broken.bin", s_pSyntaxError);
    const QString sMissing = f.m_cFolder.filePath(QStringLiteral("Missing.bin"));
    struct Case
    {
        std::function<void(CgProgram &)> m_fBuild;
        QStringList m_aLineStarts; ///< the first line, and every line of the program's own
    };
    const Case aCases[] = {
        {[&](CgProgram &p) { p.CreateFromSource(s_pSyntaxError, ShaderProfile::GLSLVertex, "VertexShaderMain"); },
         {QStringLiteral("Shader compile error (vertex stage): "), QStringLiteral("CgProgram: no vertex program built from source")}},
        {[&](CgProgram &p) { p.CreateFromFile(sBroken, ShaderProfile::GLSLVertex, "VertexShaderMain", {}); },
         {QStringLiteral("Shader compile error (vertex stage): "),
          QStringLiteral("CgProgram: no vertex program built from %1").arg(sBroken)}},
        {[&](CgProgram &p) { p.CreateFromFile(sMissing, ShaderProfile::GLSLVertex, "VertexShaderMain", {}); },
         {QStringLiteral("CgProgram: cannot read the shader file %1").arg(sMissing)}},
    };
    // A working fragment program stays bound through everything the null program is asked.
    CgProgram cFragment(f.WriteShader("Pass.bin", s_pPass), 1);
    ASSERT_NE(cFragment.Program(), 0u);
    cFragment.Bind();
    // The pipeline object comes with the bound fragment program. Its id is kept because each round
    // asks this same object for its attached stages.
    const GLint iPipeline = kalvex::test::Integer(GL_PROGRAM_PIPELINE_BINDING);
    ASSERT_NE(iPipeline, 0);
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_aLineStarts.last().toStdString());
        LogCapture cLog;
        CgProgram cProgram;
        cCase.m_fBuild(cProgram);
        EXPECT_EQ(cProgram.Program(), 0u);
        const QString sLog = cLog.Text();
        // The compiler's own wording differs between drivers, so only the start of the log and its
        // last line are compared. For the missing file the list has a single entry, which then
        // serves as both.
        EXPECT_TRUE(sLog.startsWith(cCase.m_aLineStarts.first())) << sLog.toStdString();
        EXPECT_TRUE(sLog.endsWith(cCase.m_aLineStarts.last() + QLatin1Char('\n'))) << sLog.toStdString();
        // The compile error line does not carry this prefix, so a count of 1 means that the class
        // added exactly one message of its own.
        EXPECT_EQ(sLog.count(QStringLiteral("CgProgram")), 1) << sLog.toStdString();

        // Emptied so that the check after the calls sees only what they log, not the failed build.
        cLog.Clear();
        cProgram.Bind();
        cProgram.SetScalarParameter(QStringLiteral("fScale"), 1.0f);
        cProgram.SetIntegerParameter(QStringLiteral("iLayerCount"), 3);
        cProgram.SetVector2Parameter(QStringLiteral("vOffset"), 1.0f, 2.0f);
        cProgram.SetMatrixParameter(QStringLiteral("mPlacement"), LowerLeft());
        cProgram.SetTexture(QStringLiteral("sLayer"), 1);
        cProgram.Unbind();
        EXPECT_EQ(cLog.Text(), QString());
        // Starting from -1 keeps a query that writes nothing from passing as an empty stage, which
        // reads 0.
        GLint iVertex = -1;
        GLint iFragment = -1;
        f.GL().glGetProgramPipelineiv(GLuint(iPipeline), GL_VERTEX_SHADER, &iVertex);
        f.GL().glGetProgramPipelineiv(GLuint(iPipeline), GL_FRAGMENT_SHADER, &iFragment);
        EXPECT_EQ(iVertex, 0);
        EXPECT_EQ(GLuint(iFragment), cFragment.Program());
        EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
    }
    cFragment.Unbind();
}

TEST(CgProgram, AVertexAndAFragmentProgramBoundInTurnDrawWithTheirParameters)
{
    ShadercoatFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const QString sPass = f.WriteShader("Pass.bin", s_pPass);
    // Declared after the fixture, the programs are destroyed before it, while the GL context they
    // belong to still exists.
    CgProgram cVertex(sPass, 0);
    CgProgram cFragment(sPass, 1);
    ASSERT_NE(cVertex.Program(), 0u);
    ASSERT_NE(cFragment.Program(), 0u);
    // Callers look parameters up on the program through the shared layer.
    ASSERT_NE(CgProgram::cgContext(), nullptr);
    EXPECT_FALSE(CgProgram::cgContext()->NamedParameter(cFragment.Program(), "iLayerCount").IsNull());
    // The shader puts the green of the texture into alpha, so 200 or 40 there tells which of the
    // two was sampled.
    const GLuint iLight = f.Texture(200);
    const GLuint iDark = f.Texture(40);

    // Everything set before binding: the placement shows the vertex stage ran, the colour the
    // fragment stage; names the programs lack change nothing.
    cVertex.SetMatrixParameter(QStringLiteral("mPlacement"), LowerLeft());
    cFragment.SetScalarParameter(QStringLiteral("fScale"), 0.2f);
    cFragment.SetIntegerParameter(QStringLiteral("iLayerCount"), 102);
    cFragment.SetVector2Parameter(QStringLiteral("vOffset"), 0.3f, 0.1f);
    cFragment.SetTexture(QStringLiteral("sLayer"), iLight);
    cFragment.SetScalarParameter(QStringLiteral("fNoSuchParameter"), 1.0f);
    cFragment.SetTexture(QStringLiteral("sNoSuchSampler"), iDark);
    cVertex.SetScalarParameter(QStringLiteral("fScale"), 1.0f); // unused by the vertex stage
    // If Bind left the texture binding alone, the dark texture could be sampled and alpha would
    // read 40 instead of 200.
    f.GL().glBindTexture(GL_TEXTURE_2D, iDark);                  // rebound by Bind
    cVertex.Bind();
    cFragment.Bind();
    f.Draw();
    // Red is 0.2 × 255 = 51, green is 102 / 255 and reads 102, blue is (0.3 + 0.1) × 255 = 102,
    // and alpha is the light texture's 200. Near lets each channel differ by 1 to allow for
    // rounding. Pixel (4, 4) lies in the lower left quarter, while (12, 12) in the upper right
    // must stay clear.
    EXPECT_TRUE(Near(f.m_cGL.Pixel(4, 4), {51, 102, 102, 200}));
    EXPECT_EQ(f.m_cGL.Pixel(12, 12), s_cClear);

    // Binding the bound pair again links nothing: linking would reset every value to 0.
    cVertex.Bind();
    cFragment.Bind();
    f.Draw();
    EXPECT_TRUE(Near(f.m_cGL.Pixel(4, 4), {51, 102, 102, 200}));

    // Everything set again between binding and drawing.
    cFragment.SetScalarParameter(QStringLiteral("fScale"), 0.6f);
    cFragment.SetIntegerParameter(QStringLiteral("iLayerCount"), 7);
    cFragment.SetVector2Parameter(QStringLiteral("vOffset"), 0.25f, 0.25f);
    cFragment.SetTexture(QStringLiteral("sLayer"), iDark);
    Matrix cUpperRight = LowerLeft();
    // Without the translation the matrix is the identity again, and the quad covers the upper
    // right quarter, pixels 8 to 15 on each axis.
    cUpperRight(3, 0) = cUpperRight(3, 1) = 0.0f;
    cVertex.SetMatrixParameter(QStringLiteral("mPlacement"), cUpperRight);
    f.Draw();
    // Red is 0.6 × 255 = 153, green 7, blue 0.5 × 255 = 127.5, which may round either way within
    // the tolerance, and alpha the dark texture's 40.
    EXPECT_TRUE(Near(f.m_cGL.Pixel(12, 12), {153, 7, 128, 40}));
    EXPECT_EQ(f.m_cGL.Pixel(4, 4), s_cClear);

    cVertex.Unbind();
    cFragment.Unbind();
    // Both bindings are read because in GL a program in use takes precedence over a bound
    // pipeline; either one left behind would affect later drawing.
    EXPECT_EQ(kalvex::test::Integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(kalvex::test::Integer(GL_PROGRAM_PIPELINE_BINDING), 0);
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
    f.GL().glDeleteTextures(1, &iLight);
    f.GL().glDeleteTextures(1, &iDark);
}

TEST(CgProgram, DisablingTheVertexProfileLeavesFixedFunctionVertexProcessing)
{
    ShadercoatFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    const QString sPass = f.WriteShader("Pass.bin", s_pPass);
    CgProgram cVertex(sPass, ShaderProfile::GLSLVertex);
    CgProgram cFragment(sPass, ShaderProfile::GLSLFragment);
    ASSERT_NE(cVertex.Program(), 0u);
    // This placement would put the quad in the lower left. It is set so that a quad in the upper
    // right can only mean that the vertex program did not run.
    cVertex.SetMatrixParameter(QStringLiteral("mPlacement"), LowerLeft());
    cFragment.SetScalarParameter(QStringLiteral("fScale"), 1.0f);
    cVertex.Bind();
    cFragment.Bind();

    // The call names a profile and no program: it empties the vertex stage whichever program is
    // there and leaves the fragment program bound.
    CgProgram::DisableProfile(ShaderProfile(7007));
    // With identity matrices the fixed-function stage puts the quad in the upper right quarter.
    f.Draw();
    // Only red is compared, since fScale is the one fragment parameter this test sets: 1.0 reads
    // back as 255.
    EXPECT_EQ(f.m_cGL.Pixel(12, 12)[0], 255);
    EXPECT_EQ(f.m_cGL.Pixel(4, 4), s_cClear);
    GLint iVertex = -1;
    f.GL().glGetProgramPipelineiv(GLuint(kalvex::test::Integer(GL_PROGRAM_PIPELINE_BINDING)), GL_VERTEX_SHADER, &iVertex);
    EXPECT_EQ(iVertex, 0);
    // The vertex stage is already empty, so the fragment program is the only one left to unbind.
    cFragment.Unbind();
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}

// One file with two fragment entries builds either by name; a program's uniforms read back the
// initialisers its text gives them until set, and afterwards what was set.
TEST(CgProgram, EntriesOfOneFileAndDefaultsReadBack)
{
    ShadercoatFixture f;
    ASSERT_TRUE(f.m_cGL.IsCurrent());
    // Dark uses all four uniforms in its colour. That matters because a linker may drop an unused
    // uniform, which could then not be read back, and it is why the values are read from Dark and
    // not from Light.
    const QString sTwo = f.WriteShader("TwoEntries.bin", R"(uniform int iSamples = 12;
uniform float fRadius = 0.25;
uniform vec2 vPair = vec2(1.0, 2.0);
uniform float fUnset;
void Dark() { gl_FragColor = vec4(float(iSamples) * fRadius / 255.0, vPair, fUnset); }
void Light() { gl_FragColor = vec4(1.0); }
)");
    CgProgram cLight;
    cLight.CreateFromFile(sTwo, ShaderProfile::GLSLFragment, QStringLiteral("Light"), {});
    EXPECT_NE(cLight.Program(), 0u);
    CgProgram cDark;
    cDark.CreateFromFile(sTwo, ShaderProfile::GLSLFragment, QStringLiteral("Dark"), {});
    ASSERT_NE(cDark.Program(), 0u);

    int iSamples = 0;
    // The -1 makes the later 0 meaningful: it must have been written by the read and cannot be
    // left over from here.
    float fRadius = 0.0f, aPair[2] = {}, fUnset = -1.0f;
    EXPECT_TRUE(cDark.IntegerParameterValues(QStringLiteral("iSamples"), &iSamples, 1));
    EXPECT_TRUE(cDark.ScalarParameterValues(QStringLiteral("fRadius"), &fRadius, 1));
    EXPECT_TRUE(cDark.ScalarParameterValues(QStringLiteral("vPair"), aPair, 2));
    EXPECT_TRUE(cDark.ScalarParameterValues(QStringLiteral("fUnset"), &fUnset, 1));
    EXPECT_EQ(iSamples, 12);
    // Values such as 0.25, 0.5, 1 and 2 are exact in binary floating point, so they can be
    // compared without a tolerance.
    EXPECT_EQ(fRadius, 0.25f);
    EXPECT_EQ(aPair[0], 1.0f);
    EXPECT_EQ(aPair[1], 2.0f);
    EXPECT_EQ(fUnset, 0.0f) << "a uniform without initialiser starts at zero";

    // Neither program is bound in this test, so setting and reading have to work on the program
    // object itself.
    cDark.SetScalarParameter(QStringLiteral("fRadius"), 0.5f);
    EXPECT_TRUE(cDark.ScalarParameterValues(QStringLiteral("fRadius"), &fRadius, 1));
    EXPECT_EQ(fRadius, 0.5f);
    // Only as many values as asked for are written.
    float aGuarded[2] = {7.0f, 7.0f};
    // Reading a vec2 straight from GL writes two floats. With a count of 1 the second must not
    // reach the caller's array, so its 7 has to survive.
    EXPECT_TRUE(cDark.ScalarParameterValues(QStringLiteral("vPair"), aGuarded, 1));
    EXPECT_EQ(aGuarded[0], 1.0f);
    EXPECT_EQ(aGuarded[1], 7.0f);

    // Both a name the program lacks and a program that was never built answer false, and neither
    // may leave a GL error behind.
    EXPECT_FALSE(cDark.IntegerParameterValues(QStringLiteral("iMissing"), &iSamples, 1));
    CgProgram cNull;
    EXPECT_FALSE(cNull.ScalarParameterValues(QStringLiteral("fRadius"), &fRadius, 1));
    EXPECT_EQ(f.GL().glGetError(), GLenum(GL_NO_ERROR));
}
