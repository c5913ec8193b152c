/*
 * Moves float pictures into and out of OpenGL textures and sets up the view whose context the
 * transfers need. TextureOf uploads a picture, and PictureOf reads level 0 back at the size the
 * texture itself reports. Both work in whatever context is current, so a FilterFixture normally
 * has to exist first. RedrawCounter stands apart: it swaps itself in as the scene view link and
 * later puts the old one back.
 */
#include "FilterFixture.h"

#include "Shadercoat/FullScreenPass.h"
#include "Texture.h"
#include "foundation/DataDirectory.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

namespace kalvex::test {

namespace {

// A context that offers the 4.5 compatibility functions must be current, because the lookup is
// made for that context on each call.
QOpenGLFunctions_4_5_Compatibility &GL()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
}

} // namespace

FloatPicture FilledPicture(int iWidth, int iHeight, float r, float g, float b, float a)
{
    // Four floats per texel, so 2 × 3 gives 24; widening before the product keeps it out of int
    // range limits.
    FloatPicture c{iWidth, iHeight, std::vector<float>(size_t(iWidth) * size_t(iHeight) * 4)};
    for (size_t i = 0; i < c.values.size(); i += 4)
    {
        c.values[i] = r;
        c.values[i + 1] = g;
        c.values[i + 2] = b;
        c.values[i + 3] = a;
    }
    return c;
}

std::unique_ptr<Texture> TextureOf(const FloatPicture &cPicture, enum Image::Format eFormat)
{
    std::unique_ptr<Texture> pTexture(CreateTexture());
    pTexture->Create(unsigned(cPicture.width), unsigned(cPicture.height), 4, eFormat);
    QOpenGLFunctions_4_5_Compatibility &gl = GL();
    gl.glBindTexture(GL_TEXTURE_2D, pTexture->OpenGLName());
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, cPicture.width, cPicture.height, GL_RGBA, GL_FLOAT, cPicture.values.data());
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return pTexture;
}

FloatPicture PictureOf(unsigned iTexture)
{
    QOpenGLFunctions_4_5_Compatibility &gl = GL();
    FloatPicture c;
    gl.glBindTexture(GL_TEXTURE_2D, iTexture);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &c.width);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &c.height);
    c.values.resize(size_t(c.width) * size_t(c.height) * 4);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A texture with no level 0 image reports size 0, and there is then nothing to read.
    if (!c.values.empty())
        gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, c.values.data());
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return c;
}

FloatPicture PictureOf(const Texture &cTexture)
{
    return PictureOf(cTexture.OpenGLName());
}

FilterFixture::FilterFixture(int iWidth, int iHeight) : ViewFixture(iWidth, iHeight)
{
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    Paint();
    m_pView->makeCurrent();
    m_bCurrent = QOpenGLContext::currentContext() != nullptr;
}

FilterFixture::~FilterFixture()
{
    // Runs before the base class is torn down, so its GL cleanup finds this view's context even if
    // a test made another current.
    if (m_bCurrent)
        m_pView->makeCurrent();
}

RedrawCounter::RedrawCounter() : m_pPrevious(detail::SetSceneView(this)) {}

// Counters must end in reverse order of creation, since each restores the link it found.
RedrawCounter::~RedrawCounter()
{
    detail::SetSceneView(m_pPrevious);
}

kalvex::ViewPort *RedrawCounter::ViewPort()
{
    return m_pPrevious ? m_pPrevious->ViewPort() : nullptr;
}

} // namespace kalvex::test
