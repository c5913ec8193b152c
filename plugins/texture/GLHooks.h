#pragma once
// Points where a test can steer what the texture plug-in learns from OpenGL and see which
// pixel transfers it makes. The product never installs hooks: every query then goes to
// OpenGL unchanged and nothing is recorded.

#include <QtGui/qopengl.h>

#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace kalvex::texture {

/// One pixel transfer the plug-in made: the call, its level-0 region and where the pixels
/// came from or went (null for a pixel buffer or a definition without data).
struct GLTransfer
{
    enum Call
    {
        TexImage2D,
        TexSubImage2D,
        ReadPixels,
        GetTexImage
    };
    Call call = TexImage2D;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    GLenum format = 0;
    GLenum type = 0;
    const void *data = nullptr;
};

struct GLHooks
{
    /// Extension names `HasOpenGLExtension` reports missing whatever the driver offers.
    QStringList hiddenExtensions;
    /// A framebuffer status reported instead of the driver's.
    std::optional<GLenum> framebufferStatus;
    /// Lower limits than the driver's GL_MAX_TEXTURE_SIZE and GL_MAX_RENDERBUFFER_SIZE; 0
    /// keeps the driver's.
    GLint maxTextureSize = 0;
    GLint maxRenderbufferSize = 0;
    /// The band heights of uploads and read-backs are divided by this (at least 1), so that
    /// small textures take the banded paths.
    int bandDivisor = 1;
    /// Mapping the read-back's pixel buffer gives no pointer, as when the driver cannot map it.
    bool failBufferMapping = false;
    /// Called with every pixel transfer the plug-in makes.
    std::function<void(const GLTransfer &)> record;
};

/// The hooks in force; null (the product) when none are installed.
GLHooks *ActiveGLHooks();
/// Installs the hooks (not owned) or, with null, removes them.
void InstallGLHooks(GLHooks *pHooks);

/// The driver's integer limit (GL_MAX_TEXTURE_SIZE, GL_MAX_RENDERBUFFER_SIZE), lowered by the
/// hooks.
GLint LimitOf(GLenum eLimit);
/// The bound framebuffer's status, or the status the hooks inject.
GLenum FramebufferStatus();
/// The hooks' divisor of band heights; 1 without hooks.
int BandDivisor();
/// Hands the transfer to the hooks' recorder when one is installed.
void RecordTransfer(const GLTransfer &cTransfer);

} // namespace kalvex::texture
