// Flood: one patch over the whole mesh, optionally weighted towards the camera.
#include "Briskcarve.h"
#include "DabMath.h"

#include "AxisAlignedBoundingBox.h"
#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SurfacePoint.h"
#include "Transformation.h"

namespace kalvex {

namespace {

/// The active camera's position in the local space of the mesh's geometry, or null when
/// the scene has no camera with a transformation.
bool CameraPositionInMesh(Mesh *pMesh, Vector &outPosition)
{
    Scene *pScene = Kernel()->Scene();
    Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    Transformation *pCameraTransformation = pCamera ? pCamera->Transformation() : nullptr;
    if (!pCameraTransformation)
        return false;
    outPosition = pCameraTransformation->TransformToWorld(Vector(0.0f, 0.0f, 0.0f), 1.0f);
    if (Geometry *pGeometry = pMesh->Geometry())
        if (Transformation *pTransformation = pGeometry->Transformation())
            outPosition = pTransformation->TransformToLocal(outPosition, 1.0f);
    return true;
}

} // namespace

void Briskcarve::Flood(Mesh *pMesh, float fStrength, bool bFacing)
{
    if (!pMesh || pMesh->FaceCount() == 0)
        return;
    m_bFlooding = true;
    m_bFloodFacing = false;
    Vector cCamera;
    // Without a camera, or with the camera at the mesh's origin, there is no direction to
    // face: the flood runs unweighted.
    if (bFacing && CameraPositionInMesh(pMesh, cCamera))
    {
        m_bFloodFacing = cCamera.LengthSquare() > detail::s_fTinyLengthSquared && detail::IsFinite(cCamera);
        if (m_bFloodFacing)
            m_vFloodDirection = cCamera.Normalized();
    }
    try
    {
        const SurfacePoint cPoint(pMesh, pMesh->QuadIndex(0, 0), 0);
        AxisAlignedBoundingBox cBox;
        AddPatch(&cPoint, Vector(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, fStrength, cBox);
    }
    catch (...)
    {
        // The flag must not outlive the flood, whatever ended it.
        m_bFlooding = false;
        throw;
    }
    m_bFlooding = false;
}

} // namespace kalvex
