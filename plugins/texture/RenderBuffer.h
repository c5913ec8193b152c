#pragma once
// A render buffer with a size check and optional four-sample storage.

#include "GLAccess.h"

namespace kalvex::texture {

/// One OpenGL render buffer: plain storage (kind 0) or storage with 4 samples (kind 1).
/// Needs a current OpenGL context for its whole life.
/// Thread-safety: GUI thread only.
class RenderBuffer
{
public:
    explicit RenderBuffer(int iKind);
    RenderBuffer(GLenum eInternalFormat, int iWidth, int iHeight, int iKind);
    ~RenderBuffer();
    RenderBuffer(const RenderBuffer &) = delete;
    RenderBuffer &operator=(const RenderBuffer &) = delete;

    /// Gives the buffer storage of the format and size; a size above the hardware's
    /// render-buffer limit raises "Renderbuffer::Renderbuffer() ERROR:\n\tSize too big (%1,%2)\n".
    /// The render buffer bound before stays bound.
    void Set(GLenum eInternalFormat, int iWidth, int iHeight);
    void Bind();
    void Unbind();
    GLuint Name() const { return m_iName; }

private:
    GLuint m_iName = 0;
    int m_iKind;
};

} // namespace kalvex::texture
