#pragma once
// What the frustum selector needs of the scene's active camera, in one place, so that the
// selector does not depend on the camera's whole interface.

#include "Matrix.h"
#include "Vector.h"

#include <optional>

namespace kalvex::detail {

struct CameraView
{
    Matrix m_cClipToWorld; ///< the inverse of the camera's world-to-clip matrix (not in pixel space)
    bool m_bOrthographic = false;
    Vector m_cEye;         ///< the camera's position
};

/// The view of the current scene's active camera; none without a scene or an active camera.
std::optional<CameraView> ActiveCameraView();

} // namespace kalvex::detail
