#include "Light.h"

#include "render/XLight.h"

namespace kalvex {

Light::Light() = default;

Light::~Light() = default;

Node *Light::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<XLight>(iCount);
}

} // namespace kalvex
