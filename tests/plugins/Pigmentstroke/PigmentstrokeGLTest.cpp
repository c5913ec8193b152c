// The stroke's OpenGL bookkeeping in a real context: a frame buffer object for the stroke, the
// binding it found given back at the end with the view's picture still attached to it, the
// default state restored when the brush set its
// own up, and the context-flush switch's hidden context made and dropped.
#include "PaintSceneFixture.h"

#include "support/gl/GLTestContext.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

using namespace kalvex;

TEST(PigmentstrokeGL, StrokeMakesItsFramebufferAndGivesTheStateBack)
{
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &gl = cContext.GL();
    Pigmentstroke::ForgetSwitches();
    qputenv("KALVEX_PAINT_CONTEXT_FLUSH", "1");
    {
        test::PaintSceneFixture f;
        test::TouchingPigmentstroke &b = *f.m_pBrush;
        ASSERT_TRUE(Pigmentstroke::ContextFlushSwitch());

        // The view draws into a frame buffer object with its picture attached.
        GLuint iViewFramebuffer = 0, iViewPicture = 0;
        gl.glGenFramebuffers(1, &iViewFramebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, iViewFramebuffer);
        gl.glGenTextures(1, &iViewPicture);
        gl.glBindTexture(GL_TEXTURE_2D, iViewPicture);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iViewPicture, 0);
        auto ViewPicture = [&] {
            GLint iName = 0;
            gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                     GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &iName);
            return GLuint(iName);
        };
        gl.glEnable(GL_BLEND);
        gl.glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
        QOpenGLContext *pBefore = QOpenGLContext::currentContext();

        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        EXPECT_EQ(QOpenGLContext::currentContext(), pBefore) << "the flush context is current only in passing";
        EXPECT_NE(b.m_pFlushContext, nullptr);
        EXPECT_NE(b.m_iFramebuffer, 0u);
        EXPECT_EQ(b.m_iSavedFramebuffer, int(iViewFramebuffer));
        EXPECT_EQ(ViewPicture(), iViewPicture) << "the view keeps its picture";
        EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
        GLboolean aMask[4] = {};
        gl.glGetBooleanv(GL_COLOR_WRITEMASK, aMask);
        EXPECT_TRUE(aMask[0]);
        const GLuint iStrokeFramebuffer = b.m_iFramebuffer;

        // The drawing code set its state up; the end gives the default back.
        b.m_bGLSetUp = true;
        b.m_bGLNeedsSetUp = false;
        gl.glEnable(GL_BLEND);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, iStrokeFramebuffer);
        ASSERT_TRUE(gl.glIsFramebuffer(iStrokeFramebuffer));
        b.EndStroke();
        EXPECT_FALSE(b.m_bGLSetUp);
        EXPECT_TRUE(b.m_bGLNeedsSetUp);
        EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
        GLint iBound = -1;
        gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iBound);
        EXPECT_EQ(iBound, GLint(iViewFramebuffer));
        EXPECT_EQ(ViewPicture(), iViewPicture) << "the view keeps its picture";
        EXPECT_FALSE(gl.glIsFramebuffer(iStrokeFramebuffer));
        EXPECT_EQ(b.m_pFlushContext, nullptr);
        EXPECT_EQ(QOpenGLContext::currentContext(), pBefore);
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
        gl.glDeleteFramebuffers(1, &iViewFramebuffer);
        gl.glDeleteTextures(1, &iViewPicture);
    }
    qunsetenv("KALVEX_PAINT_CONTEXT_FLUSH");
    Pigmentstroke::ForgetSwitches();
}
