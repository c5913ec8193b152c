/*
 * Writes an application camera as an SDK node with a camera attribute. DoExport first has the
 * transformation exported, which yields the node, then sets the node's placement anew with the
 * quarter turn, and last attaches the attribute that CreateCamera fills. A null from any of these
 * steps ends the export with null.
 */
#include "CameraExporter.h"

#include "PqxExportOptions.h"
#include "TransformExporter.h"

#include "Camera.h"
#include "Matrix.h"
#include "Transformation.h"

#include "core/documents/KPqxScene.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <cmath>

namespace kalvex {

namespace {

/// A quarter turn about Y in the negative sense, in single precision.
constexpr float s_fCameraQuarterTurn = -1.5707964f;
/// Degrees per radian, in single precision.
constexpr float s_fPqxDegreesPerRadian = 57.2957763f;

} // namespace

pqxsdk_2012_0::KPqxObject *CameraExporter::DoExport(Node *pNode, PqxExportOptions *pContext)
{
    auto *pCamera = dynamic_cast<Camera *>(pNode);
    if (!pCamera || !pContext)
        return nullptr;
    Transformation *pTransformation = pCamera->Transformation();
    TransformExporter *pTransformExporter = pContext->TransformExporterFor(pTransformation);
    auto *pSdkNode = pTransformExporter ? dynamic_cast<pqxsdk_2012_0::KPqxNode *>(
                                              pTransformExporter->Export(pTransformation, pContext))
                                        : nullptr;
    if (!pSdkNode)
        return nullptr;
    Matrix cTurn;
    cTurn.FromEuler(Vector(0.0f, s_fCameraQuarterTurn, 0.0f));
    // Has to follow the transform export, so that the turned placement is the one set last. The
    // order of the factors matters, as matrix products do not commute.
    TransformExporter::SetLocalValues(*pSdkNode, cTurn * pTransformation->LocalToWorldMatrix());
    pqxsdk_2012_0::KPqxCamera *pSdkCamera = CreateCamera(*pCamera, *pContext);
    if (!pSdkCamera)
        return nullptr;
    pSdkNode->SetNodeAttribute(pSdkCamera);
    return pSdkNode;
}

pqxsdk_2012_0::KPqxCamera *CameraExporter::CreateCamera(const Camera &cCamera, PqxExportOptions &cContext)
{
    if (!cContext.m_pScene)
        return nullptr;
    // The UTF-8 bytes belong to a temporary that lives until the end of this statement, so the
    // pointer is good for this call only.
    pqxsdk_2012_0::KPqxCamera *pSdkCamera =
        pqxsdk_2012_0::KPqxCamera::Create(cContext.m_pScene, cCamera.Name().toUtf8().constData());
    if (!pSdkCamera)
        return nullptr;
    pSdkCamera->SetNearPlane(double(cCamera.Near()));
    pSdkCamera->SetFarPlane(double(cCamera.Far()));
    const float fFilmHeight = std::tan(cCamera.FOV() * 0.5f) * cCamera.Near();
    const float fFilmWidth = fFilmHeight * cCamera.AspectRatio();
    // `Set` gets an address and a type tag, so each variable must have the tagged type: doubles
    // here, ints for the enumerations below.
    const double dHeight = double(fFilmHeight), dWidth = double(fFilmWidth);
    pSdkCamera->FilmHeight.Set(&dHeight, pqxsdk_2012_0::ePqxDouble);
    pSdkCamera->FilmWidth.Set(&dWidth, pqxsdk_2012_0::ePqxDouble);
    pSdkCamera->SetApertureMode(pqxsdk_2012_0::KPqxCamera::eFocalLength);
    // The application's field of view is vertical; the focal length of aperture mode 3 goes
    // with the film width, so it is taken from the horizontal field of view.
    const float fHorizontal = 2.0f * std::atan(cCamera.AspectRatio() * std::tan(cCamera.FOV() * 0.5f));
    // A vertical field of view of 60° at an aspect ratio of 16 ÷ 9 turns the half-angle tangent
    // 0.577 into 1.026, a horizontal angle of about 91.5°. The call is given only the angle, so
    // film size and aperture mode are set on the camera before it.
    const double dFocal = pSdkCamera->ComputeFocalLength(double(fHorizontal * s_fPqxDegreesPerRadian));
    pSdkCamera->FocalLength.Set(&dFocal, pqxsdk_2012_0::ePqxDouble);
    const int iGateFit = pqxsdk_2012_0::KPqxCamera::eFitVertical;
    pSdkCamera->GateFit.Set(&iGateFit, pqxsdk_2012_0::ePqxEnum);
    const int iProjection = cCamera.Orthographic() ? pqxsdk_2012_0::KPqxCamera::eOrthogonal
                                                   : pqxsdk_2012_0::KPqxCamera::ePerspective;
    pSdkCamera->CameraProjectionType.Set(&iProjection, pqxsdk_2012_0::ePqxEnum);
    return pSdkCamera;
}

} // namespace kalvex
