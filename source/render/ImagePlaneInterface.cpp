/*
 * Answers questions about the active camera's image plane. Every query looks the camera and plane
 * up again and stores nothing, so the answers follow a change of camera; without a plane they fall
 * back to identity, null, false or 0.
 */
#include "ImagePlaneInterface.h"

#include "render/ActiveCamera.h"
#include "render/ImagePlane.h"
#include "render/XCamera.h"

namespace kalvex {
namespace {

XCamera *InterfaceCamera()
{
    return ActiveXCamera();
}

kalvex::ImagePlane *InterfacePlane()
{
    // Null covers both a missing camera and a camera without a plane, so one test is enough.
    const XCamera *pCamera = InterfaceCamera();
    return pCamera ? pCamera->ImagePlane() : nullptr;
}

Matrix ImagePlaneIdentity()
{
    Matrix cIdentity;
    cIdentity.SetIdentity();
    return cIdentity;
}

} // namespace

Matrix ImagePlaneInterface::TMatrix() const
{
    const kalvex::ImagePlane *pPlane = InterfacePlane();
    return pPlane ? pPlane->TMatrix() : ImagePlaneIdentity();
}

Matrix ImagePlaneInterface::ImageToScreenMatrix() const
{
    const XCamera *pCamera = InterfaceCamera();
    const kalvex::ImagePlane *pPlane = InterfacePlane();
    if (!pCamera || !pPlane)
        return ImagePlaneIdentity();
    // Matrix products do not commute, so these factors must keep their order.
    return pCamera->ViewTransform2D() * pPlane->TMatrix() * pCamera->PixelScaleMatrix();
}

kalvex::Image *ImagePlaneInterface::Image() const
{
    const kalvex::ImagePlane *pPlane = InterfacePlane();
    return pPlane ? pPlane->StencilImage() : nullptr;
}

bool ImagePlaneInterface::Visible() const
{
    const kalvex::ImagePlane *pPlane = InterfacePlane();
    return pPlane && pPlane->Visible();
}

float ImagePlaneInterface::Depth() const
{
    const kalvex::ImagePlane *pPlane = InterfacePlane();
    return pPlane ? pPlane->m_fDepth.Value() : 0.0f;
}

} // namespace kalvex
