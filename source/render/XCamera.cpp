#include "render/XCamera.h"

namespace kalvex {

XCamera::XCamera()
{
    LoadTemplate(QString(), false);
}

XCamera::~XCamera() = default;

} // namespace kalvex
