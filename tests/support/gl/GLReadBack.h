#pragma once
// Reading pixels back with raw OpenGL calls of the current context, independent of the code
// under test, as the reference of the GL tests. Every reader restores the state it changes
// (framebuffer, read buffer, viewport, program, texture binding, pack alignment).

#include <QtGui/qopengl.h>

#include <cstdint>
#include <vector>

namespace kalvex::test {

/// A block of pixels: rows from the bottom, `channels` values of T per pixel.
template <typename T>
struct Pixels
{
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<T> values;

    T &at(int x, int y, int c) { return values[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)]; }
    const T &at(int x, int y, int c) const
    {
        return values[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)];
    }
};

/// The texels of level 0 of the 2D texture as a shader sees them: each texel fetched by a small
/// shader into an RGBA target of T's depth (RGBA8 for uint8_t, RGBA16 for uint16_t, RGBA32F
/// for float) of the texture's size, and that target read. Luminance textures give
/// (l, l, l, 1), luminance-alpha (l, l, l, a), RGB (r, g, b, 1).
template <typename T>
Pixels<T> DrawnTexels(GLuint iTexture);

/// The pixels of the bound read framebuffer's colour buffer 0 (or its depth with
/// GL_DEPTH_COMPONENT) in the rectangle, read with glReadPixels.
template <typename T>
Pixels<T> FramebufferPixels(int x, int y, int iWidth, int iHeight, GLenum eFormat = GL_RGBA);

/// Level 0 of the 2D texture in the format (GL_RGBA, GL_RED, GL_DEPTH_COMPONENT, ...) as
/// glGetTexImage delivers it, with T's type.
template <typename T>
Pixels<T> TexImage(GLuint iTexture, GLenum eFormat);

/// A parameter of level 0 of the 2D texture (GL_TEXTURE_WIDTH, GL_TEXTURE_INTERNAL_FORMAT, ...).
GLint TexLevelParameter(GLuint iTexture, GLenum eParameter);
/// A parameter of the 2D texture (GL_TEXTURE_MIN_FILTER, GL_TEXTURE_WRAP_S, ...).
GLint TexParameter(GLuint iTexture, GLenum eParameter);
/// An integer state of the current context (GL_FRAMEBUFFER_BINDING, GL_PACK_ALIGNMENT, ...).
GLint Integer(GLenum eState);

} // namespace kalvex::test
