#pragma once
// The framework's camera node.

#include "Camera.h"
#include "foundation/XGroupNode.h"

namespace kalvex {

/// The camera that the scene creates and the 3D view looks through. One camera object has
/// one node, one tree node and one group node: the group-node part is shared with
/// `XGroupNode`, whose storing and naming the camera keeps.
/// Thread-safety: GUI thread only.
class XCamera : public virtual XGroupNode, public Camera
{
    KALVEX_DECLARE_CLASS(XCamera)

public:
    XCamera();
    ~XCamera() override;
};

} // namespace kalvex
