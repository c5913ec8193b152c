/*
 * Reads the scene view's picture back from OpenGL, either into an image file or into a caller's
 * pixel store. SaveScreenshot takes the window's pixels in the 3D capture run mode and otherwise
 * level 0 of the output texture, then scales the image, turns it to Qt's row and byte order and
 * hands it to SaveImageFile. Both readers make the view's context current first and call glFinish
 * before they fetch pixels, so that pending drawing is in the result.
 */
#include "render/SceneView.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "RenderTarget.h"
#include "Texture.h"
#include "objectmodel/ApplicationServices.h"
#include "image/ImageFileWriting.h"

#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>

namespace kalvex {

namespace {

/// Larger sizes would ask for gigabytes from a mistyped setting.
constexpr int s_iLargestScreenshotSide = 16384;

/// One side of the size asked for, 0 when it is no decimal number; clamped to the largest side.
int ScreenshotSide(const QByteArray &aText)
{
    // Blanks around the number are accepted, so "1920, 1080" gives 1920 and 1080. Text such as
    // "12px" fails as a whole and gives 0.
    bool bNumber = false;
    const int iSide = aText.trimmed().toInt(&bNumber, 10);
    if (!bNumber)
    {
        Kernel()->Log(QStringLiteral("SceneView::SaveScreenshot -- \"%1\" is no size in KALVEX_SAVESCREENSHOT_RESOLUTION; nothing is saved\n")
                          .arg(QString::fromLocal8Bit(aText)));
        return 0;
    }
    if (iSide > s_iLargestScreenshotSide)
    {
        Kernel()->Log(QStringLiteral("SceneView::SaveScreenshot -- %1 in KALVEX_SAVESCREENSHOT_RESOLUTION is cut to %2\n")
                          .arg(iSide)
                          .arg(s_iLargestScreenshotSide));
        return s_iLargestScreenshotSide;
    }
    // A negative side becomes 0, which the caller treats as a size that cannot be saved.
    return std::max(iSide, 0);
}

} // namespace

void SceneView::SaveScreenshot(const QString &sFileName) const
{
    const QString sNotActivated = QStringLiteral("ERROR -- texture not activated correctly in SceneView::SaveScreenshot\n");
    auto &cView = const_cast<SceneView &>(*this);
    if (!context())
    {
        Kernel()->Log(sNotActivated);
        return;
    }
    cView.makeCurrent();
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    gl.glFinish();

    QImage cImage;
    const bool bWindowPixels = detail::ApplicationServices::Current().IsModeOn(detail::RunMode::Capture3DView);
    if (bWindowPixels)
    {
        // At 4 bytes a pixel the image's rows carry no padding, so OpenGL can write straight into
        // its buffer. The minimum of 1 × 1 keeps that buffer from being null when the view has no
        // size.
        cImage = QImage(std::max(m_iWidth, 1), std::max(m_iHeight, 1), QImage::Format_ARGB32);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, DefaultFramebuffer());
        gl.glReadPixels(0, 0, cImage.width(), cImage.height(), GL_RGBA, GL_UNSIGNED_BYTE, cImage.bits());
    }
    else
    {
        // The texture must be the one bound: anything else would be saved as the picture.
        GLint iBound = 0;
        // The comma expression first fetches the bound name and then compares it; it is skipped
        // when there is no texture or its activation fails.
        const bool bActive = m_pOutputTexture && m_pOutputTexture->Activate() &&
                             (gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &iBound), GLuint(iBound) == m_pOutputTexture->OpenGLName());
        if (!bActive)
        {
            Kernel()->Log(sNotActivated);
            return;
        }
        gl.glFlush();
        GLint iWidth = 0;
        GLint iHeight = 0;
        // glGetTexImage writes the whole level, so the image is sized from what OpenGL reports and
        // not from the view's own size.
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &iHeight);
        cImage = QImage(std::max(iWidth, 1), std::max(iHeight, 1), QImage::Format_RGB32);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, cImage.bits());
        m_pOutputTexture->Deactivate();
    }

    const QByteArray aResolution = qgetenv("KALVEX_SAVESCREENSHOT_RESOLUTION");
    if (!aResolution.isNull())
    {
        // "800,600" splits at the first comma into 800 and 600. A missing comma or a side of 0
        // leaves a null image, which ends the save before anything is written.
        const qsizetype iComma = aResolution.indexOf(',');
        if (iComma < 0)
            Kernel()->Log(QStringLiteral("SceneView::SaveScreenshot -- \"%1\" in KALVEX_SAVESCREENSHOT_RESOLUTION is no width,height; nothing is saved\n")
                              .arg(QString::fromLocal8Bit(aResolution)));
        const int iWidth = iComma < 0 ? 0 : ScreenshotSide(aResolution.left(iComma));
        const int iHeight = iComma < 0 ? 0 : ScreenshotSide(aResolution.mid(iComma + 1));
        cImage = iWidth > 0 && iHeight > 0 ? cImage.scaled(iWidth, iHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation) : QImage();
    }
    else if (!bWindowPixels && m_iWidth > 0 && m_iHeight > 0)
        cImage = cImage.scaled(m_iWidth, m_iHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (cImage.isNull())
        return;

    // OpenGL rows run bottom-up and the bytes are red first.
    cImage = cImage.mirrored(false, true).rgbSwapped();
    if (!SaveImageFile(cImage, sFileName))
        Kernel()->Log(QStringLiteral("SceneView::SaveScreenshot -- %1 could not be saved\n").arg(sFileName));
}

void SceneView::ReadPixels(Store<unsigned int> &aPixels)
{
    if (!context())
        return;
    makeCurrent();
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // Activate here is paired with Restore at the end, which also runs when no pixels were read.
    if (m_pRenderTarget)
        m_pRenderTarget->Activate();
    else
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, DefaultFramebuffer());
    // One 32-bit item holds one RGBA pixel, so 1920 × 1080 asks for 2073600 items; a negative side
    // counts as 0. Rows arrive bottom-up, as OpenGL delivers them, and are not flipped here.
    const bool bSized = aPixels.SetItemCount(uint32_t(std::max(m_iWidth, 0)) * uint32_t(std::max(m_iHeight, 0)), false);
    pGL->glFinish();
    if (bSized && aPixels.ItemCount() != 0)
    {
        pGL->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        pGL->glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, aPixels.begin());
    }
    if (m_pRenderTarget)
        m_pRenderTarget->Restore();
}

} // namespace kalvex
