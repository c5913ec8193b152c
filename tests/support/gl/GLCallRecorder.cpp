/*
 * Puts its own hooks in place of the active ones and restores those on destruction, so nested
 * recorders must be destroyed in reverse order.
 */
#include "GLCallRecorder.h"

namespace kalvex::test {

GLCallRecorder::GLCallRecorder() : m_pPrevious(texture::ActiveGLHooks())
{
    // The lambda captures this, so the recorder must stay at one address.
    hooks.record = [this](const texture::GLTransfer &cTransfer) { transfers.push_back(cTransfer); };
    texture::InstallGLHooks(&hooks);
}

GLCallRecorder::~GLCallRecorder()
{
    texture::InstallGLHooks(m_pPrevious);
}

std::vector<texture::GLTransfer> GLCallRecorder::Calls(texture::GLTransfer::Call eCall) const
{
    std::vector<texture::GLTransfer> aCalls;
    for (const texture::GLTransfer &cTransfer : transfers)
        if (cTransfer.call == eCall)
            aCalls.push_back(cTransfer);
    return aCalls;
}

} // namespace kalvex::test
