#include "FrustumSelector.h"

#include "Transformation.h"
#include "render/ActiveCameraView.h"

namespace kalvex::Octree {

FrustumSelector::FrustumSelector()
{
}

FrustumSelector::~FrustumSelector() = default;

FrustumSelector::EState FrustumSelector::IsTouchedBy(const AxisAlignedBoundingBox &cBox) const
{
    // Every test is made and the answers combined without branching: which plane rejects a
    // box varies from box to box, and mispredicted early exits would cost more than the
    // arithmetic they save.
    // Boxes that only share a face with the frustum's box do not touch it.
    bool bOutside = !(cBox.high.x > m_cBox.low.x) | !(m_cBox.high.x > cBox.low.x) | !(cBox.high.y > m_cBox.low.y) |
                    !(m_cBox.high.y > cBox.low.y) | !(cBox.high.z > m_cBox.low.z) | !(m_cBox.high.z > cBox.low.z);
    for (int i = 0; i < 6; ++i)
    {
        // The corner furthest inside the plane: if even that one lies outside, all do.
        const Vector &n = m_aNormals[i];
        const float fX = n.x < 0.0f ? cBox.high.x : cBox.low.x;
        const float fY = n.y < 0.0f ? cBox.high.y : cBox.low.y;
        const float fZ = n.z < 0.0f ? cBox.high.z : cBox.low.z;
        bOutside |= n.x * fX + n.y * fY + n.z * fZ > m_aOffsets[i];
    }
    return bOutside ? eUntouched : eTouched;
}

void FrustumSelector::SetFrustum(float fX0, float fY0, float fX1, float fY1, float fMargin)
{
    const std::optional<detail::CameraView> cView = detail::ActiveCameraView();
    if (!cView)
    {
        m_fMargin = fMargin;
        return;
    }
    SetFrustumFromView(cView->m_cClipToWorld, cView->m_bOrthographic, cView->m_cEye, fX0, fY0, fX1, fY1, fMargin);
}

void FrustumSelector::SetFrustumFromView(const Matrix &cClipToWorld, bool bOrthographic, const Vector &cEye, float fX0,
                                         float fY0, float fX1, float fY1, float fMargin)
{
    // Normalised device coordinates; the rectangle's y runs downwards, the device's upwards.
    const float X0 = 2.0f * fX0 - 1.0f, X1 = 2.0f * fX1 - 1.0f;
    const float Y0 = 2.0f * (1.0f - fY0) - 1.0f, Y1 = 2.0f * (1.0f - fY1) - 1.0f;
    const float aX[4] = {X0, X1, X1, X0};
    const float aY[4] = {Y1, Y1, Y0, Y0};
    for (int i = 0; i < 4; ++i)
    {
        m_aWorldCorners[i] = cClipToWorld.ProjectedTransform(Vector(aX[i], aY[i], 1.0f), 1.0f);
        m_aWorldCorners[4 + i] = bOrthographic ? cClipToWorld.ProjectedTransform(Vector(aX[i], aY[i], 0.0f), 1.0f) : cEye;
    }
    m_fMargin = fMargin;
}

void FrustumSelector::MoveInto(const Transformation *pTransformation)
{
    const Vector *L = m_aLocalCorners;
    m_cBox.Reset();
    for (int i = 0; i < 8; ++i)
    {
        m_aLocalCorners[i] = pTransformation ? pTransformation->TransformToLocal(m_aWorldCorners[i], 1.0f) : m_aWorldCorners[i];
        m_cBox.Extend(m_aLocalCorners[i]);
    }
    const Vector cMargin(m_fMargin, m_fMargin, m_fMargin);
    m_cBox.low -= cMargin;
    m_cBox.high += cMargin;

    struct Plane
    {
        Vector m_cNormal;
        const Vector &m_cPoint;
    };
    const Plane aPlanes[6] = {
        {(L[1] - L[0]) & (L[3] - L[0]), L[0]}, // far
        {(L[4] - L[0]) & (L[1] - L[0]), L[5]}, // edge y1
        {(L[2] - L[3]) & (L[0] - L[3]), L[6]}, // near
        {(L[2] - L[3]) & (L[7] - L[3]), L[2]}, // edge y0
        {(L[3] - L[0]) & (L[4] - L[0]), L[0]}, // edge x0
        {-((L[5] - L[1]) & (L[2] - L[1])), L[5]}, // edge x1
    };
    // The test of a box needs every normal to point out of the frustum. With the corner
    // order above, a view whose y runs down the screen gives outward normals only for plane
    // 5, and a mirroring transformation turns them all; so each normal is turned to face away
    // from a point inside the frustum (the mean of its corners).
    Vector cInside;
    for (int i = 0; i < 8; ++i)
        cInside += L[i];
    cInside *= 0.125f;
    for (int i = 0; i < 6; ++i)
    {
        m_aNormals[i] = aPlanes[i].m_cNormal.Normalized();
        const float fPlane = m_aNormals[i] | aPlanes[i].m_cPoint;
        if ((m_aNormals[i] | cInside) > fPlane)
            m_aNormals[i] = -m_aNormals[i];
        m_aOffsets[i] = (m_aNormals[i] | aPlanes[i].m_cPoint) + m_fMargin;
    }
}

} // namespace kalvex::Octree
