#include "render/RendererGLRequirements.h"

namespace kalvex::detail {

const RendererGLRequirements &RendererRequirements()
{
    // Everything the renderer and its shader layer use beyond this is core in 4.5.
    static const RendererGLRequirements s_cRequirements{4, 5, {}};
    return s_cRequirements;
}

} // namespace kalvex::detail
