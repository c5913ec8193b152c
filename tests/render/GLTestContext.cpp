/*
 * Builds a hidden OpenGL context with its own framebuffer and offers small calls to draw on it and
 * read it back. The constructor goes through application, surface, context, function table and
 * framebuffer in that order and returns at the first step that fails, which leaves m_pGL null and
 * IsCurrent() false. The drawing and reading calls use m_pGL without a test, so a caller has to
 * check IsCurrent() first. They act on whatever framebuffer is bound, which is this object's own
 * until a test binds another.
 */
#include "GLTestContext.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QSurfaceFormat>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

namespace kalvex::test {

namespace {

// The application object OpenGL needs, made once on the display the test command provides.
bool EnsureApplication()
{
    // An application made earlier is reused, but it has to be a QGuiApplication: a plain
    // QCoreApplication has no platform plug-in to make surfaces with.
    if (qApp)
        return qobject_cast<QGuiApplication *>(qApp) != nullptr;
    // QGuiApplication ends the process when it cannot reach a display, so that case is turned into
    // a plain false beforehand.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    // QGuiApplication keeps a reference to the count and the pointer to the arguments, so they
    // have to live as long as it does.
    static int s_iArgc = 1;
    static char s_aName[] = "test_render";
    static char *s_aArgv[] = {s_aName, nullptr};
    new QGuiApplication(s_iArgc, s_aArgv);
    return true;
}

} // namespace

GLTestContext::GLTestContext(int iWidth, int iHeight, Colour eColour)
{
    if (!EnsureApplication())
        return;
    QSurfaceFormat cFormat;
    // No version asked for: Mesa then gives its highest compatibility profile (4.5 on
    // llvmpipe), while asking for 4.5 compatibility through GLX gives a core profile.
    cFormat.setRenderableType(QSurfaceFormat::OpenGL);
    cFormat.setDepthBufferSize(24);
    cFormat.setStencilBufferSize(8);
    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(cFormat);
    m_pSurface->create();
    m_pContext = std::make_unique<QOpenGLContext>();
    m_pContext->setFormat(cFormat);
    if (!m_pContext->create() || !m_pContext->makeCurrent(m_pSurface.get()))
        return;
    // The table belongs to the context, hence no delete in the destructor. It is null when the
    // context has no 4.5 compatibility profile.
    auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(m_pContext.get());
    if (!pGL || !pGL->initializeOpenGLFunctions())
        return;
    m_pGL = pGL;

    m_pGL->glGenRenderbuffers(2, m_aRenderbuffers);
    m_pGL->glBindRenderbuffer(GL_RENDERBUFFER, m_aRenderbuffers[0]);
    m_pGL->glRenderbufferStorage(GL_RENDERBUFFER, eColour == Colour::Floats ? GL_RGBA32F : GL_RGBA8, iWidth, iHeight);
    m_pGL->glBindRenderbuffer(GL_RENDERBUFFER, m_aRenderbuffers[1]);
    m_pGL->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, iWidth, iHeight);
    m_pGL->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_pGL->glGenFramebuffers(1, &m_iFramebuffer);
    m_pGL->glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
    m_pGL->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_aRenderbuffers[0]);
    m_pGL->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_aRenderbuffers[1]);
    m_pGL->glViewport(0, 0, iWidth, iHeight);
    if (m_pGL->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        m_pGL = nullptr;
}

GLTestContext::~GLTestContext()
{
    if (m_pGL)
    {
        // The delete calls act on the current context, which may by now be another one.
        MakeCurrent();
        m_pGL->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_pGL->glDeleteFramebuffers(1, &m_iFramebuffer);
        m_pGL->glDeleteRenderbuffers(2, m_aRenderbuffers);
    }
    // The context can exist although m_pGL is null, when a later step of the constructor failed.
    if (m_pContext)
        m_pContext->doneCurrent();
}

void GLTestContext::MakeCurrent()
{
    m_pContext->makeCurrent(m_pSurface.get());
}

// m_pGL stays set, so IsCurrent() still returns true after this; it tells that the set-up worked.
void GLTestContext::DoneCurrent()
{
    m_pContext->doneCurrent();
}

std::array<int, 4> GLTestContext::Pixel(int x, int y)
{
    // Values of a float framebuffer are clamped to 0 to 1 and scaled to 0 to 255 here; PixelValue
    // gives them unclamped.
    uint8_t aPixel[4] = {};
    m_pGL->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aPixel);
    return {aPixel[0], aPixel[1], aPixel[2], aPixel[3]};
}

std::array<float, 4> GLTestContext::PixelValue(int x, int y)
{
    std::array<float, 4> aPixel = {};
    m_pGL->glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, aPixel.data());
    return aPixel;
}

float GLTestContext::Depth(int x, int y)
{
    // No depth is negative, so −1 coming back shows that the read failed.
    float fDepth = -1.0f;
    m_pGL->glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    return fDepth;
}

void GLTestContext::Clear()
{
    m_pGL->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_pGL->glClearDepth(1.0);
    // The stencil is left as it is. The colour and depth masks hold for clearing too, so depth
    // stays unchanged while glDepthMask is off.
    m_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLTestContext::DrawQuad(float x0, float y0, float x1, float y1, float z)
{
    // With x0 < x1 and y0 < y1 the corners run counterclockwise, a front face by default. The
    // current matrices apply: with identity ones z = 0 gives the window depth 0.5 and z = −1 gives
    // 0.
    m_pGL->glBegin(GL_QUADS);
    m_pGL->glVertex3f(x0, y0, z);
    m_pGL->glVertex3f(x1, y0, z);
    m_pGL->glVertex3f(x1, y1, z);
    m_pGL->glVertex3f(x0, y1, z);
    m_pGL->glEnd();
}

} // namespace kalvex::test
