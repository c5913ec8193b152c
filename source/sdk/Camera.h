#pragma once
/// \file Camera.h
/// The eye through which the 3D view shows the scene.

#include "GroupNode.h"

namespace kalvex {

/// The interface of cameras. A camera is a group node: the transformation node above it holds
/// its position and rotation, the camera itself its lens and view. The framework's camera is
/// `XCamera`, which the factory of this class creates.
/// Thread-safety: GUI thread only.
class Camera : public virtual GroupNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: the framework's cameras, one for a count below 2, otherwise an
    /// array; each initialised.
    static Node *CreateInstances(unsigned iCount);

    ~Camera() override;

protected:
    Camera();
};

} // namespace kalvex
