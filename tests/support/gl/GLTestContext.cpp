#include "GLTestContext.h"

#include "Plugin.h"
#include "Preferences.h"
#include "app/DocumentsFolder.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QSurfaceFormat>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>
#include <QtWidgets/QApplication>

#include <cstdio>

namespace kalvex::test {

namespace {

// The application object OpenGL needs, made once on the display the test command provides: a
// widgets application, so that offscreen contexts and the hidden view can live in one program.
bool EnsureApplication()
{
    if (qApp)
        return qobject_cast<QGuiApplication *>(qApp) != nullptr;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    static int s_iArgc = 1;
    static char s_aName[] = "kalvex_gl_test";
    static char *s_aArgv[] = {s_aName, nullptr};
    new QApplication(s_iArgc, s_aArgv);
    return true;
}

QSurfaceFormat TestSurfaceFormat()
{
    QSurfaceFormat cFormat;
    // No version asked for: Mesa then gives its highest compatibility profile (4.5 on
    // llvmpipe), while asking for 4.5 compatibility through GLX gives a core profile.
    cFormat.setRenderableType(QSurfaceFormat::OpenGL);
    cFormat.setDepthBufferSize(24);
    cFormat.setStencilBufferSize(8);
    return cFormat;
}

// The 4.5 compatibility functions of the context, null when it offers less; the first
// context that has them is named on the error stream, once per program.
QOpenGLFunctions_4_5_Compatibility *CompatibilityFunctions(QOpenGLContext *pContext)
{
    if (!pContext || !pContext->isValid())
        return nullptr;
    auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext);
    if (!pGL || !pGL->initializeOpenGLFunctions())
        return nullptr;
    static bool s_bReported = false;
    if (!s_bReported)
    {
        s_bReported = true;
        std::fprintf(stderr, "GL_RENDERER: %s\nGL_VERSION: %s\n",
                     reinterpret_cast<const char *>(pGL->glGetString(GL_RENDERER)),
                     reinterpret_cast<const char *>(pGL->glGetString(GL_VERSION)));
    }
    return pGL;
}

// The preferences the textures read, and the texture plug-in's initialisation, once.
void InitializeTexturePlugin()
{
    // The preferences create their folders below the documents folder: a temporary one here.
    static QTemporaryDir s_cDocuments;
    detail::SetDocumentsFolder(s_cDocuments.path());
    static Preferences *s_pPreferences = new Preferences();
    (void)s_pPreferences;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Texture") && cPlugin.m_pInitialize)
            cPlugin.m_pInitialize();
}

HiddenGLView *s_pSharedView = nullptr;

} // namespace

bool GLRequired()
{
    return !qEnvironmentVariableIsEmpty("CI");
}

GLTestContext::GLTestContext(int iWidth, int iHeight, Colour eColour)
{
    if (!EnsureApplication())
        return;
    const QSurfaceFormat cFormat = TestSurfaceFormat();
    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(cFormat);
    m_pSurface->create();
    m_pContext = std::make_unique<QOpenGLContext>();
    m_pContext->setFormat(cFormat);
    if (!m_pContext->create() || !m_pContext->makeCurrent(m_pSurface.get()))
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = CompatibilityFunctions(m_pContext.get());
    if (!pGL)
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
        MakeCurrent();
        m_pGL->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_pGL->glDeleteFramebuffers(1, &m_iFramebuffer);
        m_pGL->glDeleteRenderbuffers(2, m_aRenderbuffers);
    }
    if (m_pContext)
        m_pContext->doneCurrent();
}

void GLTestContext::MakeCurrent()
{
    m_pContext->makeCurrent(m_pSurface.get());
}

void GLTestContext::DoneCurrent()
{
    m_pContext->doneCurrent();
}

std::array<int, 4> GLTestContext::Pixel(int x, int y)
{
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
    float fDepth = -1.0f;
    m_pGL->glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    return fDepth;
}

void GLTestContext::Clear()
{
    m_pGL->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_pGL->glClearDepth(1.0);
    m_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLTestContext::DrawQuad(float x0, float y0, float x1, float y1, float z)
{
    m_pGL->glBegin(GL_QUADS);
    m_pGL->glVertex3f(x0, y0, z);
    m_pGL->glVertex3f(x1, y0, z);
    m_pGL->glVertex3f(x1, y1, z);
    m_pGL->glVertex3f(x0, y1, z);
    m_pGL->glEnd();
}

HiddenGLView::HiddenGLView()
{
    setFormat(TestSurfaceFormat());
    resize(64, 48);
}

void HiddenGLView::Paint(const std::function<void()> &fCall)
{
    m_fPaint = fCall;
    grabFramebuffer();
    m_fPaint = nullptr;
    makeCurrent();
}

void HiddenGLView::paintGL()
{
    if (m_fPaint)
        m_fPaint();
}

QOpenGLContext *SharedViewContext()
{
    return s_pSharedView ? s_pSharedView->context() : nullptr;
}

HiddenGLView *SharedView()
{
    static HiddenGLView *s_pView = []() -> HiddenGLView * {
        if (!EnsureApplication() || !qobject_cast<QApplication *>(qApp))
            return nullptr;
        auto *pView = new HiddenGLView();
        pView->grabFramebuffer(); // initialises the hidden widget's context and framebuffer
        pView->makeCurrent();
        if (!CompatibilityFunctions(pView->context()))
            return nullptr;
        InitializeTexturePlugin();
        return pView;
    }();
    s_pSharedView = s_pView;
    if (s_pView)
        s_pView->makeCurrent();
    return s_pView;
}

QOpenGLFunctions_4_5_Compatibility &ViewGL()
{
    // The functions of the view's context without making it current again: inside a paint
    // that would rebind the widget's framebuffer.
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(SharedViewContext());
}

} // namespace kalvex::test
