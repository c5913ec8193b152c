#include "Camera.h"

#include "render/XCamera.h"

namespace kalvex {

Camera::Camera() = default;

Camera::~Camera() = default;

Node *Camera::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<XCamera>(iCount);
}

} // namespace kalvex
