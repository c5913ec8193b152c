// Flood: one patch over the whole mesh, optionally weighted towards the camera.
#include "Briskcarve.h"
#include "CameraInMesh.h"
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

void Briskcarve::Flood(Mesh *pMesh, float fStrength, bool bFacing)
{
    if (!pMesh || pMesh->FaceCount() == 0)
        return;
    m_bFlooding = true;
    m_bFloodFacing = false;
    Vector cCamera;
    // Without a camera, or with the camera at the mesh's origin, there is no direction to
    // face: the flood runs unweighted.
    if (bFacing && detail::CameraInMesh(pMesh, cCamera))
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
