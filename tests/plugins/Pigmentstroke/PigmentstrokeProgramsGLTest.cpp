// The paint programs built on the graphics card: every tool's programs compile and link and
// take their parameters; they are rebuilt only when a tool changes the shader names; a
// program that does not compile is logged with the compiler's text, told on the status line,
// and leaves the brush without programs until a tool change builds working ones.
#include "PigmentstrokeFixture.h"

#include "Shadercoat/CgProgram.h"

#include "CheckableFloatArray.h"

#include "app/MainWindowParts.h"
#include "render/CgCode.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"
#include "support/gl/GLTestContext.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {


// Names that must resolve in the fragment program of a tool that lays down paint. Nine of these
// fourteen are also in the effect list; the colour, camera matrix, depth tolerance and the two
// screen inverses are not.
const char *const s_aPaintParameters[] = {"color",        "maskMode",           "stampCenter",
                                          "stampSize",    "dryMode",            "averagePlane",
                                          "averageNormal", "cameraMatrix",      "depthTolerance",
                                          "screenWidthInverse", "screenHeightInverse", "isFalloffFacingAngleOn",
                                          "falloffStartAngle", "falloffAngleRange"};
// Names for the tools of kind tkEffect, which work on what the layer already holds:
// effectsParameters is the one entry that the paint list lacks.
const char *const s_aEffectParameters[] = {"maskMode",          "stampCenter",       "stampSize",
                                           "dryMode",           "averagePlane",      "averageNormal",
                                           "effectsParameters", "isFalloffFacingAngleOn", "falloffStartAngle",
                                           "falloffAngleRange"};

// A null program gives false before its handle is touched, so a program that was not built reads
// as a missing parameter instead of crashing the test.
bool Resolves(const CgProgram *pProgram, const char *pName)
{
    return pProgram && !CgProgram::cgContext()->NamedParameter(pProgram->Program(), pName).IsNull();
}

} // namespace

TEST(PigmentstrokeProgramsGL, EveryToolBuildsItsProgramsWithTheirParameters)
{
    // Declared first because programs are built on the current context; locals are destroyed in
    // reverse order, so the brush goes before the context does.
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    test::PigmentstrokeFixture f;
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    Pigmentstroke b;
    for (unsigned i = 0; i < cTools.m_aTools.size(); ++i)
        for (int iDodgeMode : {0, 1, 2, 3})
        {
            const QString sName = cTools[i]->Name();
            // The dodge mode only matters to Dodge and Burn, so those two run with modes 0 to 3
            // and the other tools once, with mode 0.
            if (iDodgeMode > 0 && sName != QLatin1String("Dodge") && sName != QLatin1String("Burn"))
                continue;
            SCOPED_TRACE(testing::Message() << sName.toStdString() << " dodge mode " << iDodgeMode);
            // The mode is set ahead of the tool so that the programs chosen for the tool already
            // reflect it.
            b.m_iDodgeMode.SetValue(iDodgeMode, 0);
            b.SetActiveConfiguration(cTools[i]);
            ASSERT_TRUE(b.ProgramsUsable());
            EXPECT_TRUE(Resolves(b.VertexProgram(), "modelViewProj"));
            EXPECT_TRUE(Resolves(b.VertexProgram(), "cameraDir"));
            const bool bEffect = b.Kind() == Pigmentstroke::tkEffect;
            // The two arrays differ in length and so in type; copying each into a vector gives the
            // conditional one common type to loop over.
            for (const char *pName : bEffect ? std::vector<const char *>(std::begin(s_aEffectParameters),
                                                                          std::end(s_aEffectParameters))
                                             : std::vector<const char *>(std::begin(s_aPaintParameters),
                                                                          std::end(s_aPaintParameters)))
                EXPECT_TRUE(Resolves(b.PaintProgram(), pName)) << pName;
            // Checks absence as well as presence: for an effect tool these three must not resolve,
            // which would show up a plain paint program built in place of the effect's.
            for (const char *pName : {"color", "cameraMatrix", "depthTolerance"})
                EXPECT_EQ(Resolves(b.PaintProgram(), pName), !bEffect) << pName;
        }
    EXPECT_EQ(cContext.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(PigmentstrokeProgramsGL, ProgramsAreRebuiltOnlyWhenTheShaderNamesChange)
{
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    test::PigmentstrokeFixture f;
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    Pigmentstroke b;
    b.SetActiveConfiguration(cTools.Named("Paint Brush"));
    // The counter is cumulative, so the count after the first tool is the baseline for the
    // differences below.
    const unsigned iBuilds = b.ProgramBuilds();
    for (const char *pTool : {"Projection", "Airbrush", "Pencil", "Paint Brush"})
        b.SetActiveConfiguration(cTools.Named(pTool));
    EXPECT_EQ(b.ProgramBuilds(), iBuilds) << "all paint \"normal\"";
    // Choosing the same tool twice may add one build only, since the second choice leaves the
    // shader names as they were.
    b.SetActiveConfiguration(cTools.Named("Hue Shift"));
    b.SetActiveConfiguration(cTools.Named("Hue Shift"));
    EXPECT_EQ(b.ProgramBuilds(), iBuilds + 1);

    // Mode 0 is set before Dodge is chosen, so that the later change to 2 is a real change.
    // Counting from the baseline: Hue Shift makes 1, Dodge 2, the mode change 3 and Burn 4.
    b.m_iDodgeMode.SetValue(0, 0);
    b.SetActiveConfiguration(cTools.Named("Dodge"));
    {
        test::LogCapture cLog;
        // No tool is chosen here: setting the value while Dodge is active must rebuild by itself,
        // and the capture opened just above shows which two files were loaded.
        b.m_iDodgeMode.SetValue(2, 0);
        EXPECT_EQ(b.ProgramBuilds(), iBuilds + 3);
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Loading cgFiles Shaders/TexturePaint/paint_FX_Base.bin and "
                                                        "Shaders/TexturePaint/paint_FX_DodgeShadows.bin\n")))
            << cLog.Text().toStdString();
    }
    b.SetActiveConfiguration(cTools.Named("Burn"));
    EXPECT_EQ(b.ProgramBuilds(), iBuilds + 4);
    // The mode is still 2 from the Dodge step, so Burn takes its shadows variant.
    EXPECT_EQ(b.SecondaryShaderName(), QStringLiteral("BurnShadows"));
    EXPECT_TRUE(b.ProgramsUsable());
}

// Invert is an effect tool, and without the buffer its program must not know the parameter
// "color". With the fixture's flag set it must resolve, and no effect file may appear in the log.
TEST(PigmentstrokeProgramsGL, AnEffectToolWithThePaintBufferBuildsThePlainPaintProgram)
{
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    test::PigmentstrokeFixture f(true);
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    Pigmentstroke b;
    // Opened before the tool is chosen, because choosing it is what loads and logs the files.
    test::LogCapture cLog;
    b.SetActiveConfiguration(cTools.Named("Invert"));
    ASSERT_TRUE(b.ProgramsUsable());
    EXPECT_TRUE(Resolves(b.PaintProgram(), "color")) << "the paint colour reaches the program";
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("paint_FX_"))) << cLog.Text().toStdString();
}

TEST(PigmentstrokeProgramsGL, AProgramThatDoesNotCompileIsLoggedAndLeavesTheBrushWithoutPrograms)
{
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    test::TemporaryFolder cFolder;
    const QDir cBuilt(QStringLiteral(KALVEX_OUTPUT_DIR "/Shaders/TexturePaint"));
    ASSERT_TRUE(QDir().mkpath(cFolder.filePath(QStringLiteral("Shaders/TexturePaint"))));
    // Only the files that Paint Erase needs are copied intact, so the last step has something that
    // builds while "normal" gets the broken text.
    for (const char *pFile : {"paint_vp.bin", "paint_common.bin", "paint_erase.bin"})
        ASSERT_TRUE(QFile::copy(cBuilt.filePath(QLatin1String(pFile)),
                                cFolder.filePath(QStringLiteral("Shaders/TexturePaint/") + QLatin1String(pFile))));
    // "normal" gets a text with an error in it, scrambled as the build scrambles.
    std::string sBroken = "#version 130\nvoid main() { gl_FragColor = undefinedThing; }\n";
    // Scrambles the string in place with a key taken from the file name, so the result has to be
    // saved under that same name to be read back as the intended text.
    detail::CgCode(detail::CgKeyName("paint_normal.bin"), sBroken.data(), sBroken.size());
    QFile cBroken(cFolder.filePath(QStringLiteral("Shaders/TexturePaint/paint_normal.bin")));
    ASSERT_TRUE(cBroken.open(QIODevice::WriteOnly));
    cBroken.write(sBroken.data(), qint64(sBroken.size()));
    // Closing writes out what is still buffered; the brush reads the file by name further down.
    cBroken.close();

    test::PigmentstrokeFixture f;
    const test::DataFolderScope cData(cFolder.path());
    test::LogCapture cLog;
    // The hook is a plain function pointer, so its lambda cannot capture, and the list has to be
    // static to be reached. A static also outlives one run of the test, hence the clearing.
    static QStringList s_aStatus;
    s_aStatus.clear();
    // Each message is stored as its type, a space and its text, which is why a message of type 2
    // is recognised below by its "2 " prefix.
    detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
        s_aStatus << QStringLiteral("%1 %2").arg(iType).arg(sText);
    };
    test::PaintTools cTools;
    Pigmentstroke b;
    b.SetActiveConfiguration(cTools.Named("Paint Brush"));
    EXPECT_FALSE(b.ProgramsUsable());
    const QString sLog = cLog.Text();
    EXPECT_TRUE(sLog.contains(QStringLiteral("Cg error: '"))) << sLog.toStdString();
    EXPECT_TRUE(sLog.contains(QStringLiteral("undefinedThing"))) << "the compiler's text";
    // Unhooked before the first assertion that can leave the test, and before the next tool is
    // chosen, so the list holds only what the failed build reported.
    detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
    ASSERT_EQ(s_aStatus.size(), 1) << "told once";
    EXPECT_TRUE(s_aStatus[0].startsWith(QStringLiteral("2 "))) << "in red";

    b.SetActiveConfiguration(cTools.Named("Paint Erase"));
    EXPECT_TRUE(b.ProgramsUsable()) << "a tool change builds working programs again";
}

TEST(PigmentstrokeProgramsGL, ABatchStateIsPreparedWithoutErrorsAndHandedBack)
{
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &gl = cContext.GL();
    test::PigmentstrokeFixture f;
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    Pigmentstroke b;
    // A static switch shared by every array of the class, so it is set back after the loop.
    CheckableFloatArray::s_bActive = true;
    for (const char *pTool : {"Paint Brush", "Paint Erase", "Invert"})
    {
        SCOPED_TRACE(pTool);
        b.SetActiveConfiguration(cTools.Named(pTool));
        ASSERT_TRUE(b.ProgramsUsable());
        // Blending is off by default in OpenGL; turning it on first makes the check below prove
        // that PrepareBatchState switched it off.
        gl.glEnable(GL_BLEND);
        b.PrepareBatchState();
        EXPECT_TRUE(b.m_bGLSetUp);
        EXPECT_FALSE(b.m_bGLNeedsSetUp);
        EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
        EXPECT_NE(Pigmentstroke::FalloffLookupTexture(), nullptr) << "made for the facing-angle falloff";
        b.SetBatchParameters();
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));

        // A repaint of the view hands the state back: no programs, arrays or textures.
        b.m_ePaintStart.Trigger();
        EXPECT_FALSE(b.m_bGLSetUp);
        EXPECT_TRUE(b.m_bGLNeedsSetUp);
        GLint iPipeline = -1;
        gl.glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &iPipeline);
        GLint iProgram = -1;
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &iProgram);
        EXPECT_TRUE(iPipeline == 0 || iProgram == 0) << "no paint stage left in use";
        EXPECT_FALSE(gl.glIsEnabled(GL_VERTEX_ARRAY));
        for (int iUnit = 0; iUnit < 6; ++iUnit)
        {
            // The server and client selectors are separate: the texture binding query follows the
            // first and the coordinate array query the second, so both are moved to the unit being
            // checked.
            gl.glActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
            gl.glClientActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
            // Starting at -1 keeps a query that writes nothing from passing as "no texture bound".
            GLint iBound = -1;
            gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &iBound);
            EXPECT_EQ(iBound, 0) << "unit " << iUnit;
            EXPECT_FALSE(gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << "unit " << iUnit;
        }
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
    }
    CheckableFloatArray::s_bActive = false;
    // A static call, not tied to the brush b, made here while the context is still current.
    Pigmentstroke::DeleteDabImages();
}
