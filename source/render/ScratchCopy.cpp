#include "ScratchCopy.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <unordered_map>
#include <vector>

namespace kalvex {

namespace {

using GL = QOpenGLFunctions_4_5_Compatibility;

// What a scratch texture must match: level 0 of the source.
struct TextureShape
{
    GLint m_iWidth = 0;
    GLint m_iHeight = 0;
    GLint m_iInternalFormat = 0;

    bool operator==(const TextureShape &) const = default;
};

struct ScratchTexture
{
    TextureShape m_cShape;
    GLuint m_iTexture = 0;
    long long m_iBytes = 0;
};

// The scratch textures of each OpenGL context, kept until the context is destroyed.
std::unordered_map<QOpenGLContext *, std::vector<ScratchTexture>> &ScratchTextures()
{
    static std::unordered_map<QOpenGLContext *, std::vector<ScratchTexture>> s_aTextures;
    return s_aTextures;
}

GLint LevelParameter(GL *pGL, GLuint iTexture, GLenum eName)
{
    GLint iValue = 0;
    pGL->glGetTextureLevelParameteriv(iTexture, 0, eName, &iValue);
    return iValue;
}

// Bytes of one texel: the sum of its component sizes.
long long TexelBytes(GL *pGL, GLuint iTexture)
{
    long long iBits = 0;
    for (GLenum eSize : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE,
                         GL_TEXTURE_LUMINANCE_SIZE, GL_TEXTURE_INTENSITY_SIZE, GL_TEXTURE_DEPTH_SIZE,
                         GL_TEXTURE_STENCIL_SIZE})
        iBits += LevelParameter(pGL, iTexture, eSize);
    return (iBits + 7) / 8;
}

// The pixel format and type that glTexImage2D accepts, without data, for the source's format.
std::pair<GLenum, GLenum> UploadFormat(GL *pGL, GLuint iSource)
{
    if (LevelParameter(pGL, iSource, GL_TEXTURE_DEPTH_SIZE) > 0)
        return LevelParameter(pGL, iSource, GL_TEXTURE_STENCIL_SIZE) > 0
                   ? std::pair<GLenum, GLenum>(GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8)
                   : std::pair<GLenum, GLenum>(GL_DEPTH_COMPONENT, GL_FLOAT);
    const GLint eType = LevelParameter(pGL, iSource, GL_TEXTURE_RED_TYPE);
    if (eType == GL_INT || eType == GL_UNSIGNED_INT)
        return {GL_RGBA_INTEGER, GL_INT};
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

// A texture of the source's level-0 size and internal format, with one level, contents undefined.
GLuint CreateScratch(GL *pGL, GLuint iSource, const TextureShape &cShape)
{
    GLint iBound = 0;
    GLint iUnpackBuffer = 0;
    pGL->glGetIntegerv(GL_TEXTURE_BINDING_2D, &iBound);
    pGL->glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &iUnpackBuffer);
    // A bound unpack buffer would turn the null data into an offset into that buffer.
    pGL->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    GLuint iTexture = 0;
    pGL->glGenTextures(1, &iTexture);
    pGL->glBindTexture(GL_TEXTURE_2D, iTexture);
    const auto [eFormat, eType] = UploadFormat(pGL, iSource);
    pGL->glTexImage2D(GL_TEXTURE_2D, 0, cShape.m_iInternalFormat, cShape.m_iWidth, cShape.m_iHeight, 0, eFormat, eType,
                      nullptr);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pGL->glBindTexture(GL_TEXTURE_2D, GLuint(iBound));
    pGL->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(iUnpackBuffer));
    return iTexture;
}

// Lets the context's scratch textures go: deleted when a context of its group is current,
// otherwise they end with the OpenGL context. Their bytes are no longer counted either way.
void ReleaseScratchTextures(QOpenGLContext *pContext)
{
    auto &aTextures = ScratchTextures();
    auto it = aTextures.find(pContext);
    if (it == aTextures.end())
        return;
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    GL *pGL = pCurrent && QOpenGLContext::areSharing(pCurrent, pContext) ? detail::CurrentGLFunctions() : nullptr;
    for (const ScratchTexture &cScratch : it->second)
    {
        if (pGL)
            pGL->glDeleteTextures(1, &cScratch.m_iTexture);
        Kernel()->ReportVideoMemoryUsage(-cScratch.m_iBytes);
    }
    aTextures.erase(it);
}

const ScratchTexture &ScratchFor(GL *pGL, QOpenGLContext *pContext, GLuint iSource, const TextureShape &cShape)
{
    auto &aTextures = ScratchTextures();
    auto it = aTextures.find(pContext);
    if (it == aTextures.end())
    {
        it = aTextures.emplace(pContext, std::vector<ScratchTexture>()).first;
        // Emitted while the native context still exists; a direct call, on the context's thread.
        QObject::connect(pContext, &QOpenGLContext::aboutToBeDestroyed, pContext,
                         [pContext] { ReleaseScratchTextures(pContext); }, Qt::DirectConnection);
    }
    for (const ScratchTexture &cScratch : it->second)
        if (cScratch.m_cShape == cShape)
            return cScratch;
    ScratchTexture cScratch;
    cScratch.m_cShape = cShape;
    cScratch.m_iTexture = CreateScratch(pGL, iSource, cShape);
    cScratch.m_iBytes = TexelBytes(pGL, cScratch.m_iTexture) * cShape.m_iWidth * cShape.m_iHeight;
    Kernel()->ReportVideoMemoryUsage(cScratch.m_iBytes);
    return it->second.emplace_back(cScratch);
}

} // namespace

uint32_t ScratchCopy::Copy(uint32_t iTexture, const QRect &cRectangle)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || !iTexture || !pGL->glIsTexture(iTexture))
        return 0;
    if (LevelParameter(pGL, iTexture, GL_TEXTURE_COMPRESSED))
        return 0;
    const TextureShape cShape{LevelParameter(pGL, iTexture, GL_TEXTURE_WIDTH),
                              LevelParameter(pGL, iTexture, GL_TEXTURE_HEIGHT),
                              LevelParameter(pGL, iTexture, GL_TEXTURE_INTERNAL_FORMAT)};
    const QRect cCopied = cRectangle.intersected(QRect(0, 0, cShape.m_iWidth, cShape.m_iHeight));
    if (cCopied.isEmpty())
        return 0;
    const ScratchTexture &cScratch = ScratchFor(pGL, QOpenGLContext::currentContext(), iTexture, cShape);
    // The copy refuses an incomplete source, as one level under a mipmap filter is: for the
    // copy its levels end at level 0.
    GLint iMinFilter = GL_LINEAR;
    GLint iMaxLevel = 0;
    pGL->glGetTextureParameteriv(iTexture, GL_TEXTURE_MIN_FILTER, &iMinFilter);
    const bool bMipmapFilter = iMinFilter != GL_LINEAR && iMinFilter != GL_NEAREST;
    if (bMipmapFilter)
    {
        pGL->glGetTextureParameteriv(iTexture, GL_TEXTURE_MAX_LEVEL, &iMaxLevel);
        pGL->glTextureParameteri(iTexture, GL_TEXTURE_MAX_LEVEL, 0);
    }
    pGL->glCopyImageSubData(iTexture, GL_TEXTURE_2D, 0, cCopied.x(), cCopied.y(), 0, cScratch.m_iTexture,
                            GL_TEXTURE_2D, 0, cCopied.x(), cCopied.y(), 0, cCopied.width(), cCopied.height(), 1);
    if (bMipmapFilter)
        pGL->glTextureParameteri(iTexture, GL_TEXTURE_MAX_LEVEL, iMaxLevel);
    return cScratch.m_iTexture;
}

} // namespace kalvex
