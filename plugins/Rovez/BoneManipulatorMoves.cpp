// The pose tool's moves: translating at the pivot's depth, turning about the view axis,
// turning vertically and horizontally, and scaling along the axes the camera sees best.
#include "BoneManipulator.h"

#include "Bone.h"
#include "Camera.h"
#include "DualQuaternion.h"
#include "Kernel.h"
#include "Quaternion.h"
#include "Scene.h"
#include "Skeleton.h"
#include "Transformation.h"

#include <cmath>

namespace kalvex {
namespace {

constexpr float s_fPi = 3.14159265358979f;

// The translation sits in the fourth row, so points are row vectors and a product applies its left
// factor first; the pivot products further down rely on that order.
Matrix TranslationMatrix(const Vector &t)
{
    Matrix m;
    m.SetIdentity();
    m(3, 0) = t.x;
    m(3, 1) = t.y;
    m(3, 2) = t.z;
    return m;
}

Matrix ScaleMatrix(const Vector &s)
{
    Matrix m;
    m.SetIdentity();
    m(0, 0) = s.x;
    m(1, 1) = s.y;
    m(2, 2) = s.z;
    return m;
}

/// The eye: the camera's transformation applied to the origin.
Vector EyeOf(const Camera &cCamera)
{
    const Transformation *pPlacement = cCamera.Transformation();
    return pPlacement ? pPlacement->TransformToWorld(Vector(0.0f, 0.0f, 0.0f), 1.0f) : cCamera.Position();
}

/// The extent of the scene, for telling a vanishing axis from a short one.
float SceneSize()
{
    const Scene *pScene = Kernel()->Scene();
    const AxisAlignedBoundingBox cBox = pScene ? pScene->BoundingBox() : AxisAlignedBoundingBox();
    // An empty box or a single point has no extent; 1 takes its place, so the axis thresholds of
    // 1e-6 times this size stay above zero.
    const float fSize = cBox.IsEmpty() ? 0.0f : (cBox.high - cBox.low).Length();
    return fSize > 0.0f ? fSize : 1.0f;
}

} // namespace

// Expects cInverse to undo cM. With the whole skeleton the root carries everything along by cM and
// the inverse cancels that at the joint, which stays in place while the rest moves.
void BoneManipulator::ApplyMatrix(Skeleton &cSkeleton, const Matrix &cM, const Matrix &cInverse)
{
    if (m_bWholeSkeleton)
    {
        cSkeleton.AddTransformation(cM);
        m_pJoint->AddTransformation(cInverse);
    }
    else
        m_pJoint->AddTransformation(cM);
}

void BoneManipulator::Translate(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement, float fX,
                                float fY)
{
    const float fDepth = cCamera.Project(cPlacement.TransformToWorld(m_pJoint->m_vPivot, 1.0f)).z;
    // View fractions become device units from -1 to 1 with y upwards: (0.75, 0.25) gives (0.5,
    // 0.5). The unprojected point then goes from world to skeleton space.
    const Vector cTarget =
        cPlacement.TransformToLocal(cCamera.UnProject(Vector(2.0f * fX - 1.0f, 1.0f - 2.0f * fY, fDepth)), 1.0f);
    if (!(m_vLastPosition == Vector()))
    {
        const Vector d = cTarget - m_vLastPosition;
        if (m_bWholeSkeleton)
        {
            cSkeleton.AddRigidTransformation(DualQuaternion(d, Quaternion()));
            m_pJoint->AddRigidTransformation(DualQuaternion(-d, Quaternion()));
        }
        else
            m_pJoint->AddRigidTransformation(DualQuaternion(d, Quaternion()));
    }
    m_vLastPosition = cTarget;
}

void BoneManipulator::RotateAboutView(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement,
                                      float fX, float fY)
{
    const float h = 2.0f * fX - 1.0f, l = 1.0f - 2.0f * fY;
    if (!(m_vLastPosition == Vector()))
    {
        const Vector P = m_pJoint->Pivot();
        const Vector W = cPlacement.TransformToWorld(P, 1.0f);
        const Vector p = cCamera.Project(W);
        // With x passed first, atan2 measures clockwise from the upward axis, so previous minus
        // current is positive for a counter-clockwise drag: from (0, 1) to (-1, 0) about the pivot
        // it is 0 - (-pi/2), a quarter turn.
        float fAngle = std::atan2(m_vLastPosition.x - p.x, m_vLastPosition.y - p.y) - std::atan2(h - p.x, l - p.y);
        // The seam of atan2 lies between two moves: the change is the small angle.
        for (int k = 0; k < 2 && fAngle > 0.5f * s_fPi; ++k)
            fAngle -= s_fPi;
        // Two steps of pi make up the full turn gained at the seam: -3.1 - 3.1 = -6.2 rises to
        // -3.06 and then to 0.08.
        for (int k = 0; k < 2 && fAngle < -0.5f * s_fPi; ++k)
            fAngle += s_fPi;
        const Vector C = EyeOf(cCamera);
        const Vector cScale = cPlacement.Scale();
        // Equal scales keep angles, so the turn can be made directly in skeleton space. With
        // unequal ones it would look sheared in the world, so the other branch builds the turn in
        // world space.
        if (cScale.x == cScale.y && cScale.y == cScale.z)
        {
            const Vector cAxis = cCamera.Orthographic() ? cPlacement.TransformToLocal(cCamera.Forward(), 0.0f)
                                                        : cPlacement.TransformToLocal(C, 1.0f) - P;
            // The eye on the pivot gives no axis to turn about.
            if (cAxis.Length() > 1e-6f * SceneSize())
            {
                if (m_bWholeSkeleton)
                {
                    m_pJoint->AddRotation(P, cAxis, -fAngle);
                    cSkeleton.AddRotation(P, cAxis, fAngle);
                }
                else
                    m_pJoint->AddRotation(P, cAxis, fAngle);
            }
        }
        else
        {
            const Vector cAxis = cCamera.Orthographic() ? cCamera.Forward() : W - C;
            if (cAxis.Length() > 1e-6f * SceneSize())
            {
                const auto fMatrix = [&](float fTurn) {
                    Matrix cRotation;
                    cRotation.FromAxisAngle(cAxis, fTurn);
                    // Read from the left: skeleton space to world, pivot to the origin, turn,
                    // pivot back, world to skeleton space. The negated angle gives the inverse
                    // that ApplyMatrix needs.
                    return cPlacement.LocalToWorldMatrix() * TranslationMatrix(-W) * cRotation * TranslationMatrix(W) *
                           cPlacement.WorldToLocalMatrix();
                };
                ApplyMatrix(cSkeleton, fMatrix(fAngle), fMatrix(-fAngle));
            }
        }
    }
    m_vLastPosition = Vector(h, l, 0.0f);
}

void BoneManipulator::RotateFreely(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement,
                                   float fX, float fY, float dx, float dy)
{
    // The first move fixes the pivot and axes, so later totals refer to one frame even while the
    // joint turns. Taking the first change off the cursor recovers the press position.
    if (!m_pRotation)
    {
        m_pRotation = std::make_unique<Rotation>();
        m_pRotation->m_fStartX = fX - dx;
        m_pRotation->m_fStartY = fY - dy;
        m_pRotation->m_cPivot = m_pJoint->Pivot();
        m_pRotation->m_cUp = cPlacement.TransformToLocal(cCamera.Up(), 0.0f);
        m_pRotation->m_cRight = cPlacement.TransformToLocal(cCamera.Right(), 0.0f);
    }
    else
    {
        // The previous move is taken back first: the angles are totals since the press.
        const Rotation &r = *m_pRotation;
        if (m_bWholeSkeleton)
        {
            // Turns about different axes do not commute, so they are undone in the reverse of the
            // order in which they are applied below: right before up, and for each the skeleton
            // before the joint.
            cSkeleton.AddRotation(r.m_cPivot, r.m_cRight, -r.m_fVertical);
            m_pJoint->AddRotation(r.m_cPivot, r.m_cRight, r.m_fVertical);
            cSkeleton.AddRotation(r.m_cPivot, r.m_cUp, -r.m_fHorizontal);
            m_pJoint->AddRotation(r.m_cPivot, r.m_cUp, r.m_fHorizontal);
        }
        else
        {
            m_pJoint->AddRotation(r.m_cPivot, r.m_cRight, -r.m_fVertical);
            m_pJoint->AddRotation(r.m_cPivot, r.m_cUp, -r.m_fHorizontal);
        }
    }
    Rotation &r = *m_pRotation;
    // Totals, not steps: from 0.40 to 0.65 is 6 * 0.25 = 1.5 radians, and a cursor back at the
    // press gives zero.
    r.m_fHorizontal = s_fRadiansPerWidth * (fX - r.m_fStartX);
    r.m_fVertical = s_fRadiansPerWidth * (fY - r.m_fStartY);
    if (m_bWholeSkeleton)
    {
        m_pJoint->AddRotation(r.m_cPivot, r.m_cUp, -r.m_fHorizontal);
        cSkeleton.AddRotation(r.m_cPivot, r.m_cUp, r.m_fHorizontal);
        m_pJoint->AddRotation(r.m_cPivot, r.m_cRight, -r.m_fVertical);
        cSkeleton.AddRotation(r.m_cPivot, r.m_cRight, r.m_fVertical);
    }
    else
    {
        m_pJoint->AddRotation(r.m_cPivot, r.m_cUp, r.m_fHorizontal);
        m_pJoint->AddRotation(r.m_cPivot, r.m_cRight, r.m_fVertical);
    }
}

void BoneManipulator::Scale(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement, float dx,
                            float dy)
{
    // Moving up gives a negative dy and so enlarges. Powers multiply over the moves: two steps of
    // 0.25 scale as much as one of 0.5, about 1.73.
    const float a = std::pow(s_fScaleBase, dx), b = std::pow(s_fScaleBase, -dy);
    // The skeleton's axes at the rest pivot as seen in the world.
    const Vector cRest = m_pJoint->m_vPivot, cRestWorld = cPlacement.TransformToWorld(cRest, 1.0f);
    const Vector aUnits[3] = {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)};
    Vector u = cCamera.Up(), r = cCamera.Right();
    u.Normalize();
    r.Normalize();
    int iUp = 0, iRight = 0;
    float fUp = -1.0f, fRight = -1.0f;
    for (int i = 0; i < 3; ++i)
    {
        Vector cAxis = cPlacement.TransformToWorld(cRest + aUnits[i], 1.0f) - cRestWorld;
        cAxis.Normalize();
        // Ties go to the later axis.
        if (const float f = std::fabs(u | cAxis); f >= fUp)
        {
            fUp = f;
            iUp = i;
        }
        if (const float f = std::fabs(r | cAxis); f >= fRight)
        {
            fRight = f;
            iRight = i;
        }
    }
    float s[3] = {1.0f, 1.0f, 1.0f};
    s[iUp] = b;
    // Written second, so an axis that is best for both directions takes the horizontal factor.
    s[iRight] = a;
    const float m = 0.5f * (a + b);
    float (&t)[4] = m_aScaleTotals; // x, y, z, uniform
    Vector cFactors(s[0], s[1], s[2]);
    if (!m_bUniformLatch && m_bShiftKey)
    {
        // Going uniform replaces the per-axis scale already applied. With an x total of 2, a
        // uniform total of 1.5 and m of 1.2, the factor 1.5 / 2 * 1.2 = 0.9 brings x from 2 to
        // 1.8, which is 1.5 * 1.2.
        m_bUniformLatch = true;
        cFactors = Vector(t[3] / t[0] * m, t[3] / t[1] * m, t[3] / t[2] * m);
    }
    else if (m_bUniformLatch && m_bShiftKey)
        cFactors = Vector(m, m, m);
    else if (m_bUniformLatch)
    {
        // Shift was released: the uniform total is divided out and each axis returns to its own
        // total, times this move's factor.
        m_bUniformLatch = false;
        cFactors = Vector(t[0] / t[3] * s[0], t[1] / t[3] * s[1], t[2] / t[3] * s[2]);
    }
    // Both kinds of total advance on every move, whichever is applied, so Shift can switch at any
    // time. The factors above need the values from before this move.
    t[3] *= m;
    t[0] *= s[0];
    t[1] *= s[1];
    t[2] *= s[2];
    const Vector P = m_pJoint->Pivot();
    const Matrix cScale = TranslationMatrix(-P) * ScaleMatrix(cFactors) * TranslationMatrix(P);
    // The factors are built from powers of 3 by sums, products and quotients, so they are positive
    // and have reciprocals.
    const Matrix cInverse = TranslationMatrix(-P) *
                            ScaleMatrix(Vector(1.0f / cFactors.x, 1.0f / cFactors.y, 1.0f / cFactors.z)) *
                            TranslationMatrix(P);
    ApplyMatrix(cSkeleton, cScale, cInverse);
}

} // namespace kalvex
