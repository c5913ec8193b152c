// Locking a light to the camera: the camera matrix kept at locking, the placement while
// locked, and the camera's motion baked into the transformation at unlocking.
#include "render/XLight.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"
#include "foundation/XTransformation.h"

namespace kalvex {
namespace {

// 180 / π as the product the angle conversions of the scene use.
constexpr float s_fOneOverPi = 0.31830987f;

Matrix WithoutTranslation(Matrix cM)
{
    // Translation sits in the fourth row, so points are row vectors and in a product the left
    // matrix acts first.
    cM(3, 0) = cM(3, 1) = cM(3, 2) = 0.0f;
    return cM;
}

Matrix InverseOf(Matrix cM)
{
    // Works on the by-value copy, so the caller's matrix is unchanged.
    cM.Invert();
    return cM;
}

// The Euler angles (radians) of the matrix's rotation, its row lengths divided out.
Vector RotationAngles(const Matrix &cM)
{
    Matrix cRotation = WithoutTranslation(cM);
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        const float fLength = Vector(cM(iRow, 0), cM(iRow, 1), cM(iRow, 2)).Length();
        // A row of zero length is left as it is, which avoids a division by zero; a row (0, 2, 0)
        // becomes (0, 1, 0).
        if (fLength > 0.0f)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                cRotation(iRow, iColumn) /= fLength;
    }
    return cRotation.ToEuler();
}

} // namespace

Matrix XLight::ActiveCameraMatrix()
{
    Matrix cMatrix;
    cMatrix.SetIdentity();
    if (kalvex::Scene *pScene = Kernel()->Scene())
        if (kalvex::Camera *pCamera = pScene->ActiveCamera())
            if (kalvex::Transformation *pTransformation = pCamera->Transformation())
                cMatrix = pTransformation->LocalToWorldMatrix();
    return cMatrix;
}

void XLight::StoreCameraMatrix() const
{
    m_cCameraMatrix = ActiveCameraMatrix();
}

void XLight::BakeCameraMotion()
{
    // Inverts the member in place, so it is no longer a camera placement afterwards; the next lock
    // through FollowCameraLock stores a fresh one. With pure translations, a camera locked at x =
    // 1 and now at x = 4 moves a light from x = 0 to 0 - 1 + 4 = 3.
    m_cCameraMatrix.Invert();
    if (kalvex::Transformation *pTransformation = Transformation())
        pTransformation->SetLocalToWorldMatrix(pTransformation->LocalToWorldMatrix() * m_cCameraMatrix *
                                               ActiveCameraMatrix());
}

void XLight::UnlockKeepingDirectionOnly()
{
    BakeCameraMotion();
    XTransformation *pTransformation = TransformationImpl();
    if (!pTransformation)
        return;
    pTransformation->SetLocalToWorldMatrix(WithoutTranslation(pTransformation->LocalToWorldMatrix()));
    pTransformation->SetAttributesFromMatrix();
}

void XLight::UnlockKeepingPosition()
{
    kalvex::Transformation *pTransformation = Transformation();
    if (!pTransformation)
        return;
    // Taken before SetRotation, since the locked placement is computed from the transformation
    // that is about to change.
    const Matrix cLocked = LockedToCameraMatrix();
    // ToEuler gives radians and SetRotation gets degrees: π/2 × 180 × 0.31830987 is about 90.
    pTransformation->SetRotation(RotationAngles(cLocked) * 180.0f * s_fOneOverPi);
}

Matrix XLight::LockedToCameraMatrix()
{
    if (m_cCameraMatrix.IsIdentity())
        StoreCameraMatrix();
    Matrix cLightWorldToLocal;
    cLightWorldToLocal.SetIdentity();
    if (kalvex::Transformation *pTransformation = Transformation())
        cLightWorldToLocal = pTransformation->WorldToLocalMatrix();
    // This is the inverse of the camera's motion since locking, reduced to its rotation, so moving
    // the camera without turning it leaves the light in place. If the camera has not moved, it is
    // the identity and the result is the light's own local-to-world matrix.
    const Matrix cM = WithoutTranslation(InverseOf(ActiveCameraMatrix()) * m_cCameraMatrix);
    return InverseOf(cM * cLightWorldToLocal);
}

Matrix XLight::Placement()
{
    if (IsLockedToCamera())
        return LockedToCameraMatrix();
    Matrix cPlacement;
    cPlacement.SetIdentity();
    if (kalvex::Transformation *pTransformation = Transformation())
        cPlacement = InverseOf(pTransformation->WorldToLocalMatrix());
    return cPlacement;
}

Vector XLight::Direction()
{
    const Matrix cPlacement = Placement();
    Vector cDirection(cPlacement(2, 0), cPlacement(2, 1), cPlacement(2, 2));
    const float fLength = cDirection.Length();
    // A zero-length axis falls back to world +z instead of dividing by zero.
    return fLength > 0.0f ? cDirection * (1.0f / fLength) : Vector(0.0f, 0.0f, 1.0f);
}

void XLight::FollowCameraLock(const Attribute &cAttribute, void (XLight::*pUnlock)())
{
    if (&cAttribute != &m_bLockedToCamera)
        return;
    // Unlock steps still need the matrix stored at locking, so it is replaced only when the new
    // value is true.
    if (m_bLockedToCamera.Value())
        StoreCameraMatrix();
    else
        (this->*pUnlock)();
    Redraw();
}

} // namespace kalvex
