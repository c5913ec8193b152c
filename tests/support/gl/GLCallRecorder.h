#pragma once
// Installs the texture plug-in's hooks for its lifetime and records the pixel transfers the
// plug-in makes meanwhile; the settings of the hooks (hidden extensions, injected framebuffer
// status, lowered limits, band divisor, failing buffer mapping) are set on `hooks`. The
// program must link the texture plug-in.

#include "texture/GLHooks.h"

#include <vector>

namespace kalvex::test {

class GLCallRecorder
{
public:
    GLCallRecorder();
    ~GLCallRecorder();
    GLCallRecorder(const GLCallRecorder &) = delete;
    GLCallRecorder &operator=(const GLCallRecorder &) = delete;

    /// The recorded transfers of one kind, in order.
    std::vector<texture::GLTransfer> Calls(texture::GLTransfer::Call eCall) const;
    /// Forgets what was recorded; the settings stay.
    void Clear() { transfers.clear(); }

    texture::GLHooks hooks;
    std::vector<texture::GLTransfer> transfers;

private:
    texture::GLHooks *m_pPrevious;
};

} // namespace kalvex::test
