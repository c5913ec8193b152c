/*
 * Checks what the kernel logs about OpenGL errors and about state that differs from its initial
 * value. Each test makes a fresh GLTestContext, so the state starts out initial, changes
 * something, calls GLCheckError or GLCheckStates and compares the text a LogCapture took. The
 * state reports are compared whole, so the heading, the number of rules and their order all count.
 * GLCheckStates is called with one fixed place, because Heading has that place written into it.
 */
#include "Kernel.h"
#include "render/GLStateRules.h"

#include "support/gl/GLTestContext.h"
#include "support/LogCapture.h"

#include <QtCore/QRegularExpression>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using kalvex::test::GLTestContext;
using kalvex::test::LogCapture;

namespace {

QString RuleText(int iRule)
{
    // Rule numbers count from 1 and the table from 0: rule 2 is entry 1. The report ends each help
    // text with a line break, which the table does not hold.
    return QString::fromLatin1(kalvex::detail::GLStateRules()[size_t(iRule - 1)].m_pHelp) + QLatin1Char('\n');
}

QString Heading(int iCount)
{
    return QStringLiteral("There were %1 violated state rules when checking in function f (file x.cpp, line 3)\n").arg(iCount);
}

} // namespace

TEST(KernelGLChecks, ErrorCheckLogsThePendingErrorOnceWithItsPlace)
{
    GLTestContext cGL;
    ASSERT_TRUE(cGL.IsCurrent());
    LogCapture cLog;
    // Nothing is pending yet, so nothing may be logged. This also shows that making the context
    // left no error behind.
    kalvex::Kernel()->GLCheckError("view.cpp", "Draw", 12);
    EXPECT_TRUE(cLog.Text().isEmpty());

    // 0xFFFF names no capability, so the call changes no state and only leaves GL_INVALID_ENUM
    // pending.
    cGL.GL().glEnable(0xFFFF);
    kalvex::Kernel()->GLCheckError("view.cpp", "Draw", 12);
    // Anchored at both ends, so the log has to be this one line and no more.
    const QRegularExpression cForm(QStringLiteral("^gl error: ([^\\n]+) in Draw \\(file view.cpp, line 12\\)\\n$"));
    const QRegularExpressionMatch cMatch = cForm.match(cLog.Text());
    ASSERT_TRUE(cMatch.hasMatch()) << cLog.Text().toStdString();
    EXPECT_EQ(cMatch.captured(1), QStringLiteral("invalid enumerant"));
    // The error was taken: nothing is left for the next check.
    EXPECT_EQ(cGL.GL().glGetError(), GLenum(GL_NO_ERROR));
    cLog.Clear();
    kalvex::Kernel()->GLCheckError("view.cpp", "Draw", 13);
    EXPECT_TRUE(cLog.Text().isEmpty());
}

TEST(KernelGLChecks, StateCheckWritesNothingWhileEveryStateIsInitial)
{
    GLTestContext cGL;
    ASSERT_TRUE(cGL.IsCurrent());
    LogCapture cLog;
    // The context has already bound a framebuffer and set a viewport; neither may count as a
    // violation.
    kalvex::Kernel()->GLCheckStates("x.cpp", "f", 3);
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
}

TEST(KernelGLChecks, BlendingAndDepthTestAreReportedAgainAtEveryCall)
{
    GLTestContext cGL;
    ASSERT_TRUE(cGL.IsCurrent());
    cGL.GL().glEnable(GL_BLEND);
    cGL.GL().glEnable(GL_DEPTH_TEST);
    LogCapture cLog;
    const QString sExpected =
        Heading(2) +
        QStringLiteral("GL_BLEND: whether blending is enabled. The initial value is GL_FALSE. See glBlendFunc.\n"
                       "GL_DEPTH_TEST: whether depth testing of fragments is enabled. The initial value is GL_FALSE. "
                       "See glDepthFunc and glDepthRange.\n");
    kalvex::Kernel()->GLCheckStates("x.cpp", "f", 3);
    EXPECT_EQ(cLog.Text(), sExpected);
    kalvex::Kernel()->GLCheckStates("x.cpp", "f", 3);
    // The capture was not cleared, so the second report follows the first, and it has to be the
    // same text again.
    EXPECT_EQ(cLog.Text(), sExpected + sExpected);
    // The message list has to be empty again after a report, with nothing carried over to the next
    // one.
    EXPECT_EQ(kalvex::detail::s_aGLCheckMessages.ItemCount(), 0u);
    // Nothing was changed by looking.
    EXPECT_TRUE(cGL.GL().glIsEnabled(GL_BLEND));
    EXPECT_TRUE(cGL.GL().glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(cGL.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(KernelGLChecks, EachKindOfRuleSeesItsState)
{
    // One change of state with the way back and the numbers of the rules it violates. The numbers
    // stand in ascending order, since the expected text is joined in that order.
    struct Case
    {
        const char *pWhat;
        std::function<void(QOpenGLFunctions_4_5_Compatibility &)> fChange;
        std::function<void(QOpenGLFunctions_4_5_Compatibility &)> fRestore;
        std::vector<int> aRules;
    };
    using GL = QOpenGLFunctions_4_5_Compatibility;
    // A NaN is unequal to 0 but neither below nor above it, so a rule that only looked for larger
    // or smaller values would let it pass.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // One call can violate several rules: the stencil case changes function and reference together
    // and expects rules 27 and 30. The reverse holds for polygon modes, where the front or the
    // back side alone is enough for the single line of rule 18.
    const Case aCases[] = {
        {"client active texture", [](GL &g) { g.glClientActiveTexture(GL_TEXTURE1); },
         [](GL &g) { g.glClientActiveTexture(GL_TEXTURE0); }, {2}},
        {"cull face mode", [](GL &g) { g.glCullFace(GL_FRONT); }, [](GL &g) { g.glCullFace(GL_BACK); }, {5}},
        {"depth bias", [](GL &g) { g.glPixelTransferf(GL_DEPTH_BIAS, 0.5f); },
         [](GL &g) { g.glPixelTransferf(GL_DEPTH_BIAS, 0.0f); }, {6}},
        {"depth bias NaN", [&](GL &g) { g.glPixelTransferf(GL_DEPTH_BIAS, fNaN); },
         [](GL &g) { g.glPixelTransferf(GL_DEPTH_BIAS, 0.0f); }, {6}},
        {"depth mask", [](GL &g) { g.glDepthMask(GL_FALSE); }, [](GL &g) { g.glDepthMask(GL_TRUE); }, {9}},
        {"line width", [](GL &g) { g.glLineWidth(2.0f); }, [](GL &g) { g.glLineWidth(1.0f); }, {14}},
        {"back polygons as lines", [](GL &g) { g.glPolygonMode(GL_BACK, GL_LINE); },
         [](GL &g) { g.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }, {18}},
        {"front polygons as points", [](GL &g) { g.glPolygonMode(GL_FRONT, GL_POINT); },
         [](GL &g) { g.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }, {18}},
        {"flat shading", [](GL &g) { g.glShadeModel(GL_FLAT); }, [](GL &g) { g.glShadeModel(GL_SMOOTH); }, {25}},
        {"stencil function and reference", [](GL &g) { g.glStencilFunc(GL_NEVER, 3, 0xFF); },
         [](GL &g) { g.glStencilFunc(GL_ALWAYS, 0, 0xFFFFFFFF); }, {27, 30}},
        {"texturing and arrays",
         [](GL &g) {
             g.glEnable(GL_TEXTURE_2D);
             g.glEnable(GL_CULL_FACE);
             g.glEnableClientState(GL_VERTEX_ARRAY);
         },
         [](GL &g) {
             g.glDisable(GL_TEXTURE_2D);
             g.glDisable(GL_CULL_FACE);
             g.glDisableClientState(GL_VERTEX_ARRAY);
         },
         {4, 33, 36}},
    };
    // One context serves all the cases, so each has to restore what it changed or the next report
    // would hold its lines too.
    GLTestContext cGL;
    ASSERT_TRUE(cGL.IsCurrent());
    LogCapture cLog;
    for (const Case &c : aCases)
    {
        cLog.Clear();
        c.fChange(cGL.GL());
        kalvex::Kernel()->GLCheckStates("x.cpp", "f", 3);
        QString sExpected = Heading(int(c.aRules.size()));
        for (int iRule : c.aRules)
            sExpected += RuleText(iRule);
        EXPECT_EQ(cLog.Text(), sExpected) << c.pWhat;
        c.fRestore(cGL.GL());
        // A silent check after restoring proves that the next case starts from the initial state.
        cLog.Clear();
        kalvex::Kernel()->GLCheckStates("x.cpp", "f", 3);
        EXPECT_TRUE(cLog.Text().isEmpty()) << c.pWhat << ": " << cLog.Text().toStdString();
    }
    // The queries behind the checks must not raise errors of their own, nor may the changes in the
    // table.
    EXPECT_EQ(cGL.GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(KernelGLChecks, WithoutCurrentContextNothingIsWritten)
{
    GLTestContext cGL;
    ASSERT_TRUE(cGL.IsCurrent());
    // A violated rule and a pending error are both set up, so each check would have something to
    // write if the context were still current.
    cGL.GL().glEnable(GL_BLEND);
    cGL.GL().glEnable(0xFFFF);
    cGL.DoneCurrent();
    LogCapture cLog;
    kalvex::Kernel()->GLCheckError("view.cpp", "Draw", 12);
    kalvex::Kernel()->GLCheckStates("x.cpp", "f", 3);
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
    // glGetError needs a current context. The error is still there, so the check without a context
    // did not take it.
    cGL.MakeCurrent();
    EXPECT_EQ(cGL.GL().glGetError(), GLenum(GL_INVALID_ENUM));
}
