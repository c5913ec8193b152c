/*
 * Makes the two checker textures and deletes them with the material. The names are kept in the
 * material, while a table keyed by its address remembers the context they were made in. The
 * destructor consults that table, because a texture name means something only in its own context
 * or in one that shares with it.
 */
#include "Mattecoat/Mattecoat.h"

#include "CurrentGLFunctions.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <array>

namespace kalvex {

namespace {

using CheckerTexels = std::array<uint8_t, 4 * Mattecoat::s_iCheckerSide * Mattecoat::s_iCheckerSide>;

// The two checker images, filled once.
CheckerTexels &GreyChecker()
{
    static CheckerTexels s_aTexels;
    return s_aTexels;
}

CheckerTexels &RedChecker()
{
    static CheckerTexels s_aTexels;
    return s_aTexels;
}

// Fills the caller's buffer and uploads it. OpenGL copies the texels, so the buffer is free for
// the next material. Row 1, column 2 starts at byte 4 * (64 + 2) = 264.
uint32_t UploadChecker(QOpenGLFunctions_4_5_Compatibility &gl, CheckerTexels &aTexels, bool bRed)
{
    for (int i = 0; i < Mattecoat::s_iCheckerSide; ++i)
        for (int j = 0; j < Mattecoat::s_iCheckerSide; ++j)
            Mattecoat::CheckerTexel(i, j, bRed, &aTexels[size_t(4 * (i * Mattecoat::s_iCheckerSide + j))]);
    GLuint iName = 0;
    GLint iBound = 0;
    // The present binding is remembered and put back at the end, so the caller's texture state
    // survives.
    gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &iBound);
    gl.glGenTextures(1, &iName);
    gl.glBindTexture(GL_TEXTURE_2D, iName);
    // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, 4, Mattecoat::s_iCheckerSide, Mattecoat::s_iCheckerSide, 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, aTexels.data());
    gl.glBindTexture(GL_TEXTURE_2D, GLuint(iBound));
    return iName;
}

// The context the checker textures of each material were made in, so that they are deleted
// only where their names mean them.
QHash<const Mattecoat *, QPointer<QOpenGLContext>> &CheckerContexts()
{
    // A QPointer turns null when its context is destroyed, so an entry can outlive the context
    // without dangling.
    static QHash<const Mattecoat *, QPointer<QOpenGLContext>> s_aContexts;
    return s_aContexts;
}

} // namespace

// Row 2, column 1 gives 2 against 0, a light cell of 255; row 2, column 3 gives 2 against 2, a
// dark cell of 204. The red form keeps that value in the red channel alone.
void Mattecoat::CheckerTexel(int i, int j, bool bRed, uint8_t *outTexel)
{
    // Cells of 2 × 2 texels: bit 1 of the row against bit 1 of the column.
    const uint8_t v = ((i & 2) != (j & 2)) ? s_iLightCell : s_iDarkCell;
    outTexel[0] = v;
    outTexel[1] = bRed ? 0 : v;
    outTexel[2] = bRed ? 0 : v;
    outTexel[3] = 255;
}

// Each name is tested separately, so only a missing texture is made. With no OpenGL functions
// nothing happens, and a later activation tries again.
void Mattecoat::CreateCheckerTextures()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL || (m_iBackgroundTextureName != 0 && m_iMissingTileTextureName != 0))
        return;
    if (m_iBackgroundTextureName == 0)
        m_iBackgroundTextureName = UploadChecker(*pGL, GreyChecker(), false);
    if (m_iMissingTileTextureName == 0)
        m_iMissingTileTextureName = UploadChecker(*pGL, RedChecker(), true);
    CheckerContexts().insert(this, QOpenGLContext::currentContext());
}

Mattecoat::~Mattecoat()
{
    m_aLights.reset();
    // Taking the entry also removes it, so a later material at the same address cannot inherit
    // this context.
    const QPointer<QOpenGLContext> pMade = CheckerContexts().take(this);
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    // When no suitable context is current the names are left alone, since deleting them there
    // could hit unrelated textures.
    if (pGL && pMade && (pCurrent == pMade || QOpenGLContext::areSharing(pCurrent, pMade)))
        for (uint32_t iName : {m_iBackgroundTextureName, m_iMissingTileTextureName})
            if (iName != 0)
                pGL->glDeleteTextures(1, &iName);
}

} // namespace kalvex
