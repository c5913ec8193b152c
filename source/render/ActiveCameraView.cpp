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
    CameraView cView;
    cView.m_cClipToWorld = pCamera->Matrix(false);
    cView.m_cClipToWorld.Invert();
    cView.m_bOrthographic = pCamera->Orthographic();
    cView.m_cEye = pCamera->Position();
    return cView;
}

} // namespace kalvex::detail
