#include "render/ActiveCameraView.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"

namespace kalvex::detail {

std::optional<CameraView> ActiveCameraView()
{
    const kalvex::Scene *pScene = Kernel()->Scene();
    const kalvex::Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    if (!pCamera)
        return std::nullopt;
    // The camera's projection arrives with the camera interface.
    return std::nullopt;
}

} // namespace kalvex::detail
