// The matrices that carry a stroke point to its mirror image.
#include "Geometry.h"
#include "Mesh.h"
#include "MirrorConfiguration.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "mesh/XMesh.h"

namespace kalvex {

namespace {

Matrix MirrorIdentity()
{
    Matrix cM;
    cM.SetIdentity();
    return cM;
}

/// The transformation of the geometry that owns the point's mesh, or null.
const Transformation *MirrorOwnerTransformation(const SurfacePoint *pPoint)
{
    if (!pPoint || !pPoint->Mesh())
        return nullptr;
    const Geometry *pGeometry = pPoint->Mesh()->Geometry();
    return pGeometry ? pGeometry->Transformation() : nullptr;
}

/// W2L × M × L2W: M applied in the local space of the transformation.
Matrix MirrorInLocalSpace(const Transformation &cTransformation, const Matrix &cM)
{
    return cTransformation.WorldToLocalMatrix() * cM * cTransformation.LocalToWorldMatrix();
}

} // namespace

// A positive plane count mirrors across an axis, a negative one by the mesh's tangent mirroring.
// The latter needs a surface point; without it, or with a count of 0, the point stays where it is.
Matrix MirrorConfiguration::TransformationMatrix(const SurfacePoint *pPoint, bool bFlag) const
{
    if (m_iPlaneCount > 0)
        return AxisTransformationMatrix(pPoint);
    if (m_iPlaneCount < 0 && pPoint)
        return TangentTransformationMatrix(pPoint, bFlag);
    return MirrorIdentity();
}

Vector MirrorConfiguration::Transform(const Vector &cV, float fW, const SurfacePoint *pPoint) const
{
    return TransformationMatrix(pPoint, false).Transform(cV, fW);
}

Matrix MirrorConfiguration::AxisTransformationMatrix(const SurfacePoint *pPoint) const
{
    const Vector cNormal = m_aNormals.ItemCount() ? m_aNormals[0] : Vector();
    Matrix cR = MirrorIdentity();
    // The normal (1, 0, 0) gives the diagonal -1, 1, 1, which negates x. This holds for unit
    // normals along an axis, as SetMirrorMode writes them; a zero normal leaves the identity.
    cR(0, 0) = 1.0f - 2.0f * cNormal.x;
    cR(1, 1) = 1.0f - 2.0f * cNormal.y;
    cR(2, 2) = 1.0f - 2.0f * cNormal.z;
    // Without a point, a mesh or an owning transformation there is no local space, and the plane
    // is taken in world space.
    if (m_bLocal)
        if (const Transformation *pTransformation = MirrorOwnerTransformation(pPoint))
            return MirrorInLocalSpace(*pTransformation, cR);
    return cR;
}

Matrix MirrorConfiguration::TangentTransformationMatrix(const SurfacePoint *pPoint, bool bFlag) const
{
    // The point is used without a null test, which TransformationMatrix has made before calling.
    const auto *pMesh = dynamic_cast<const XMesh *>(pPoint->Mesh());
    if (!pMesh)
        return MirrorIdentity();
    // The tangent matrix depends on the face hit, so it differs from point to point, and it is
    // moved from local to world space when the mesh has an owner.
    const Matrix cT = pMesh->TangentMirrorMatrix(pPoint->FaceIndex(), bFlag);
    const Transformation *pTransformation = MirrorOwnerTransformation(pPoint);
    return pTransformation ? MirrorInLocalSpace(*pTransformation, cT) : cT;
}

} // namespace kalvex
