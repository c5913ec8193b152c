#pragma once
// The camera the 3D view looks through, as the framework's camera type.

namespace kalvex {

class XCamera;

/// The current scene's active camera when it is the framework's camera; null without a
/// scene, without an active camera, or for a camera of another kind.
XCamera *ActiveXCamera();

} // namespace kalvex
