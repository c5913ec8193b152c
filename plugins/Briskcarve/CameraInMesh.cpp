/*
 * Takes the active camera's origin to world space and from there into the mesh's local space,
 * giving up when scene, camera or transformation is missing.
 */
#include "CameraInMesh.h"
#include "DabMath.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"

namespace kalvex::detail {

bool CameraInMesh(const Mesh *pMesh, Vector &outPosition)
{
    Scene *pScene = Kernel()->Scene();
    Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    Transformation *pCameraTransformation = pCamera ? pCamera->Transformation() : nullptr;
    // outPosition is still untouched here, so on failure the caller's vector keeps its value.
    if (!pCameraTransformation)
        return false;
    outPosition = pCameraTransformation->TransformToWorld(Vector(0.0f, 0.0f, 0.0f), 1.0f);
    if (Transformation *pTransformation = GeometryTransformation(pMesh))
        outPosition = pTransformation->TransformToLocal(outPosition, 1.0f);
    return true;
}

} // namespace kalvex::detail
