#pragma once
/// \file FrustumSelector.h
/// The selector of the part of the view frustum behind a screen rectangle.

#include "AxisAlignedBoundingBox.h"
#include "Matrix.h"
#include "OctreeSelector.h"
#include "Vector.h"

namespace kalvex {
class Transformation;
}

namespace kalvex::Octree {

/// The frustum of the active camera behind a rectangle of the view, for the renderer to
/// skip mesh parts whose boxes lie outside it. It is set in world space from the rectangle,
/// then moved into the local space of the geometry being drawn, where boxes are tested.
///
/// Corners: 0 far (x0, y1), 1 far (x1, y1), 2 far (x1, y0), 3 far (x0, y0), 4 to 7 the same
/// on the near side. A perspective frustum is a pyramid: its near corners are the eye.
/// Planes (unit normals turned to point out of the frustum, offsets d = n · P + margin):
/// 0 far, 1 edge y1, 2 near, 3 edge y0, 4 edge x0, 5 edge x1. A box is touched when it overlaps the
/// frustum's box strictly on every axis and its corner nearest to the inside of each plane
/// (the one minimising n · corner) is not beyond it.
/// After construction every corner and normal is 0 and the box empty, so nothing is touched.
/// Thread-safety: a value; GUI thread.
class FrustumSelector : public Selector
{
    KALVEX_DECLARE_CLASS(FrustumSelector)

public:
    FrustumSelector();
    ~FrustumSelector() override;

    /// Local space, after `MoveInto`.
    EState IsTouchedBy(const AxisAlignedBoundingBox &cBox) const override;
    /// Sets the world frustum from a rectangle of the view of the scene's active camera
    /// (fractions of the width and height, y downwards) and the margin by which the planes
    /// and the box are pushed outwards. Without a scene or an active camera only the margin
    /// is stored.
    virtual void SetFrustum(float fX0, float fY0, float fX1, float fY1, float fMargin);

    /// As `SetFrustum`, from a camera's clip-to-world matrix (the inverse of its world-to-clip
    /// matrix), its projection kind and its eye position.
    void SetFrustumFromView(const Matrix &cClipToWorld, bool bOrthographic, const Vector &cEye, float fX0, float fY0,
                            float fX1, float fY1, float fMargin);
    /// Fills the local corners, box, normals and offsets from the world corners through the
    /// geometry's transformation; null means the geometry has none (local = world).
    void MoveInto(const Transformation *pTransformation);

    Vector m_aWorldCorners[8];
    Vector m_aLocalCorners[8];
    Vector m_aNormals[6];          ///< unit, local space, pointing outwards
    AxisAlignedBoundingBox m_cBox; ///< the local corners' box, grown by the margin
    float m_aOffsets[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float m_fMargin = 0.0f;
};

} // namespace kalvex::Octree
