#include "render/XLight.h"

namespace kalvex {

XLight::XLight()
{
    LoadTemplate(QString(), false);
}

XLight::~XLight() = default;

} // namespace kalvex
