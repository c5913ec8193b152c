#pragma once
// What the renderer needs of OpenGL: the compatibility profile of the version its function
// table is resolved for (see CurrentGLFunctions.h) and the extensions it cannot do without.
// Optional extensions (non-power-of-two textures, framebuffer blits) are tested where they
// are used and are not listed here.

#include <QtCore/QByteArrayList>

namespace kalvex::detail {

struct RendererGLRequirements
{
    int m_iMajorVersion;
    int m_iMinorVersion;
    QByteArrayList m_aExtensions;
};

const RendererGLRequirements &RendererRequirements();

} // namespace kalvex::detail
