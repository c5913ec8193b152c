/*
 * Keeps one process-wide hooks pointer and lets it override limits, framebuffer status and band
 * divisor on their way from the driver to the plug-in. The pointer is not owned, so installed
 * hooks must outlive their use.
 */
#include "GLHooks.h"

#include "GLAccess.h"

#include <algorithm>

namespace kalvex::texture {

namespace {
GLHooks *s_pHooks = nullptr;
}

GLHooks *ActiveGLHooks()
{
    return s_pHooks;
}

void InstallGLHooks(GLHooks *pHooks)
{
    s_pHooks = pHooks;
}

GLint LimitOf(GLenum eLimit)
{
    GLint iLimit = 0;
    if (QOpenGLFunctions_4_5_Compatibility *pGL = GL())
        pGL->glGetIntegerv(eLimit, &iLimit);
    if (s_pHooks)
    {
        // Hooks can only lower a limit: with a driver limit of 16384, a hook of 64 gives 64 and
        // one of 32768 leaves 16384.
        const GLint iLowered = eLimit == GL_MAX_TEXTURE_SIZE        ? s_pHooks->maxTextureSize
                               : eLimit == GL_MAX_RENDERBUFFER_SIZE ? s_pHooks->maxRenderbufferSize
                                                                    : 0;
        if (iLowered > 0)
            iLimit = std::min(iLimit, iLowered);
    }
    return iLimit;
}

GLenum FramebufferStatus()
{
    const GLenum eStatus = GL()->glCheckFramebufferStatus(GL_FRAMEBUFFER);
    return s_pHooks && s_pHooks->framebufferStatus ? *s_pHooks->framebufferStatus : eStatus;
}

int BandDivisor()
{
    return s_pHooks ? std::max(1, s_pHooks->bandDivisor) : 1;
}

void RecordTransfer(const GLTransfer &cTransfer)
{
    if (s_pHooks && s_pHooks->record)
        s_pHooks->record(cTransfer);
}

} // namespace kalvex::texture
