#include "HiddenGLView.h"

#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Preferences.h"
#include "Texture.h"
#include "foundation/DocumentsFolder.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QSurfaceFormat>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>
#include <QtWidgets/QApplication>

namespace kalvex::test {

namespace {

bool EnsureWidgetsApplication()
{
    if (qApp)
        return qobject_cast<QApplication *>(qApp) != nullptr;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    static int s_iArgc = 1;
    static char s_aName[] = "test_texture";
    static char *s_aArgv[] = {s_aName, nullptr};
    new QApplication(s_iArgc, s_aArgv);
    return true;
}

// The preferences the textures read, and the plug-in's initialisation, once.
void InitializeTexturePlugin()
{
    // The concrete image is linked, not loaded: naming its class keeps the library.
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    // The preferences create their folders below the documents folder: a temporary one here.
    static QTemporaryDir s_cDocuments;
    detail::SetDocumentsFolder(s_cDocuments.path());
    static Preferences *s_pPreferences = new Preferences();
    (void)s_pPreferences;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Texture") && cPlugin.m_pInitialize)
            cPlugin.m_pInitialize();
}

} // namespace

HiddenGLView::HiddenGLView()
{
    QSurfaceFormat cFormat;
    // No version asked for: Mesa then gives its highest compatibility profile.
    cFormat.setRenderableType(QSurfaceFormat::OpenGL);
    cFormat.setDepthBufferSize(24);
    setFormat(cFormat);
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

namespace {
HiddenGLView *s_pSharedView = nullptr;
}

QOpenGLContext *SharedViewContext()
{
    return s_pSharedView ? s_pSharedView->context() : nullptr;
}

HiddenGLView *SharedView()
{
    static HiddenGLView *s_pView = [] () -> HiddenGLView * {
        if (!EnsureWidgetsApplication())
            return nullptr;
        auto *pView = new HiddenGLView();
        pView->grabFramebuffer(); // initialises the hidden widget's context and framebuffer
        pView->makeCurrent();
        QOpenGLContext *pContext = pView->context();
        if (!pContext || !pContext->isValid())
            return nullptr;
        auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext);
        if (!pGL || !pGL->initializeOpenGLFunctions())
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

std::unique_ptr<Image> NewImage(unsigned iWidth, unsigned iHeight, unsigned iChannels, int iFormat)
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(iWidth, iHeight, iChannels, static_cast<enum Image::Format>(iFormat), false, PixelDescriptor::eRGBA);
    return pImage;
}

std::unique_ptr<Texture> NewTexture()
{
    return std::unique_ptr<Texture>(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
}

std::vector<unsigned char> PixelsOf(Image &cImage)
{
    const PixelDescriptor cLayout = cImage.getDescriptor().pixel;
    std::vector<unsigned char> aPixels(size_t(cImage.xSize()) * size_t(cImage.ySize()) * size_t(cLayout.PixelSize()));
    cImage.getTile(0, 0, cImage.xSize(), cImage.ySize(), aPixels.data(), &cLayout);
    return aPixels;
}

} // namespace kalvex::test
