/*
 * Finds the surface points under the cursor and under its mirror images and gathers them in one
 * hit list. The direct pick comes first, as pass 0, because the mirrored steps build on it.
 * Depending on the mirror plane count, either a reflected camera picks again as pass 1, or the
 * direct hits are paired with their counterparts on the mesh. The reflected camera is kept between
 * picks and rebuilt when the plane changes. The view also keeps the latest direct and mirrored
 * point, each emptied when nothing is hit.
 */
#include "render/SceneView.h"

#include "CurrentGLFunctions.h"
#include "PickerLS.h"
#include "Transformation.h"
#include "foundation/XTransformation.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {
namespace {

// The direction reflected in the plane through the origin with the unit normal.
Vector ReflectDirection(const Vector &v, const Vector &n)
{
    // Holds only for a unit n: with n = (1, 0, 0), the direction (2, 3, 0) has v | n = 2 and
    // becomes (-2, 3, 0).
    return v - n * (2.0f * (v | n));
}

// The point reflected in the plane through p with the unit normal.
Vector ReflectPoint(const Vector &q, const Vector &n, const Vector &p)
{
    // With n = (1, 0, 0) and p = (1, 0, 0), the point (3, 0, 0) lies 2 in front of the plane and
    // lands 2 behind it, at (-1, 0, 0).
    return q - n * (2.0f * ((q - p) | n));
}

// Records the surface point as a hit of the list's current pass.
void AddCursorHit(PickerLS &cHits, const SurfacePoint &cPoint)
{
    cHits.AddHit(dynamic_cast<XMesh *>(cPoint.Mesh()), cPoint.FaceIndex(), cPoint.LocalPosition(), cPoint.LocalNormal(),
                 cPoint.m_fSegmentFraction, 0);
}

} // namespace

void SceneView::Pick(PickerLS *pHits, double fX, double fY)
{
    if (!pHits)
        return;
    // Pickers may draw: outside a paint the view's context must be the current one.
    if (!m_bPainting && context())
        makeCurrent();
    pHits->Clear();
    pHits->m_bNearestPerLockState = false;
    if (m_pCamera && m_pCamera->Pick(float(fX), float(fY), m_cCursorPoint) && m_cCursorPoint.Mesh())
    {
        pHits->m_iPass = 0;
        AddCursorHit(*pHits, m_cCursorPoint);
    }
    else
        m_cCursorPoint = SurfacePoint();
    m_cMirroredCursorPoint = SurfacePoint();
    if (!m_pCamera)
        return;

    const detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    // A positive count mirrors through a plane in space, -1 goes by the mesh's topology and needs
    // a direct hit to start from, and 0 adds nothing.
    const int iPlanes = cInterface.MirrorPlanes();
    if (iPlanes > 0)
        PickMirrored(*pHits, fX, fY);
    else if (iPlanes == -1 && pHits->HitCount() > 0)
        AddTopologicalCounterparts(*pHits);
}

void SceneView::PickMirrored(PickerLS &cHits, double fX, double fY)
{
    QList<Vector> aNormals, aPositions;
    const bool bLocal = detail::InterfaceServices::Current().MirrorPlaneNormals(aNormals, aPositions);
    if (aNormals.isEmpty())
        return;
    Vector n = aNormals.first();
    Vector p = aPositions.isEmpty() ? Vector() : aPositions.first();
    // A local plane belongs to the geometry that was hit, so only a direct hit can supply the
    // transformation; without one the plane is used as it came.
    if (bLocal && cHits.HitCount() > 0 && cHits.Hit(0)->m_pMesh)
        if (const Transformation *pTransformation = detail::OwnerTransformation(cHits.Hit(0)->m_pMesh))
        {
            // The last argument is the w component: 0 keeps the translation out of the direction,
            // 1 applies it to the point. Scaling can change the normal's length, hence the
            // Normalize below, which both reflections rely on.
            n = pTransformation->TransformToWorld(n, 0.0f);
            p = pTransformation->TransformToWorld(p, 1.0f);
        }
    n.Normalize();

    const Vector cForward = ReflectDirection(m_pCamera->Forward(), n);
    const Vector cUp = ReflectDirection(m_pCamera->Up(), n);
    const Vector cRight = ReflectDirection(m_pCamera->Right(), n);
    const Vector cPosition = ReflectPoint(m_pCamera->Position(), n, p);
    const Vector cTarget = ReflectPoint(m_pCamera->Aim(), n, p);

    // The comparison is exact and uses the plane after its move to world space, so moving the
    // geometry under a local plane also rebuilds the camera.
    if (!m_pMirrorCamera || !(n == m_vMirrorNormal) || !(p == m_vMirrorPoint))
    {
        DeleteMirrorCamera();
        m_pMirrorTransformation = new XTransformation();
        m_pMirrorCamera = new XCamera();
        m_pMirrorTransformation->AddChild(m_pMirrorCamera, false);
        m_pMirrorCamera->SetName(QStringLiteral("mirrored camera"));
        m_pMirrorCamera->SetAspectRatio(m_pCamera->AspectRatio());
        m_pMirrorCamera->m_f2DScale.SetValue(m_pCamera->m_f2DScale.Value(), Attribute::tfSilent);
        m_pMirrorCamera->m_f2DAngle.SetValue(m_pCamera->m_f2DAngle.Value(), Attribute::tfSilent);
        m_pMirrorCamera->m_f2DXPos.SetValue(m_pCamera->m_f2DXPos.Value(), Attribute::tfSilent);
        m_pMirrorCamera->m_f2DYPos.SetValue(m_pCamera->m_f2DYPos.Value(), Attribute::tfSilent);
        m_pMirrorCamera->SetViewToTargetScale(m_pCamera->ViewToTargetScaleX(), m_pCamera->ViewToTargetScaleY());
        m_pMirrorCamera->SetFOV(m_pCamera->FOV());
        m_pMirrorCamera->SetNear(m_pCamera->Near());
        m_pMirrorCamera->SetFar(m_pCamera->Far());
        ++m_iMirrorCameraBuilds;
    }

    // The mirrored view is the horizontal mirror image of the real one: the reflection turns
    // the frame's handedness, which the negated right vector turns back.
    XCamera &cMirror = *m_pMirrorCamera;
    cMirror.m_f2DScale.SetValue(m_pCamera->m_f2DScale.Value(), Attribute::tfSilent);
    cMirror.m_f2DAngle.SetValue(-m_pCamera->m_f2DAngle.Value(), Attribute::tfSilent);
    // In a horizontal mirror image the 2D angle and the x offset change sign, while scale and y
    // offset stay.
    cMirror.m_f2DXPos.SetValue(-m_pCamera->m_f2DXPos.Value(), Attribute::tfSilent);
    cMirror.m_f2DYPos.SetValue(m_pCamera->m_f2DYPos.Value(), Attribute::tfSilent);
    cMirror.SetOrthographic(m_pCamera->Orthographic());
    cMirror.SetFOV(m_pCamera->FOV());
    cMirror.SetAspectRatio(m_pCamera->AspectRatio());
    const int32_t *pViewport = m_pCamera->Viewport();
    cMirror.SetViewport(pViewport[0], pViewport[1], pViewport[2], pViewport[3]);
    cMirror.SetAim(cTarget);
    cMirror.SetPosition(cPosition);
    // For the normal (1, 0, 0), a right vector (1, 0, 0) reflects to (-1, 0, 0) and is negated
    // back to (1, 0, 0).
    cMirror.SetForwardUpRight(cForward, cUp, -cRight);
    cMirror.SetVersion(m_pCamera->Version());
    m_vMirrorNormal = n;
    m_vMirrorPoint = p;
    cMirror.SetViewMatrix(m_pMirrorTransformation->InversePlacementMatrix());
    // The picker unprojects through the cached projection; computing it selects the
    // projection matrix stack when a context is current, which a pick must not leave behind.
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    GLint iMatrixMode = GL_MODELVIEW;
    if (pGL)
        pGL->glGetIntegerv(GL_MATRIX_MODE, &iMatrixMode);
    cMirror.UpdateProjection(true);
    if (pGL)
        pGL->glMatrixMode(GLenum(iMatrixMode));

    // The column is counted from the other edge: in a view 800 wide, x = 100 becomes 699 and x = 0
    // becomes 799.
    if (cMirror.Pick(float(width() - fX - 1.0), float(fY), m_cMirroredCursorPoint) && m_cMirroredCursorPoint.Mesh())
    {
        cHits.m_iPass = 1;
        AddCursorHit(cHits, m_cMirroredCursorPoint);
    }
    else
        m_cMirroredCursorPoint = SurfacePoint();
}

void SceneView::AddTopologicalCounterparts(PickerLS &cHits)
{
    // The count is taken before the loop, which appends to the same list; otherwise the
    // counterparts would be mirrored in turn.
    const unsigned iDirectHits = cHits.HitCount();
    for (unsigned i = 0; i < iDirectHits; ++i)
    {
        const PickHit cCounterpart = cHits.Hit(i)->MirroredHit();
        // Emptied for each direct hit, so after the loop the point belongs to the last one, or is
        // empty if that one has no counterpart.
        m_cMirroredCursorPoint = SurfacePoint();
        if (!cCounterpart.m_pMesh)
            continue;
        cHits.m_aHits.push_back(std::make_unique<PickHit>(cCounterpart));
        cHits.m_bHasHits = true;
        SurfacePoint &cPoint = m_cMirroredCursorPoint;
        cPoint.m_pMesh = cCounterpart.m_pMesh;
        cPoint.m_iFace = cCounterpart.m_iFace;
        cPoint.m_fSegmentFraction = cCounterpart.m_fDistance;
        cPoint.m_cLocalPosition = cCounterpart.LocalPosition();
        cPoint.m_cLocalNormal = cCounterpart.m_cNormal;
        cPoint.m_bBackFace = cCounterpart.m_iPass != 0;
    }
}

void SceneView::DeleteMirrorCamera()
{
    // The transformation deletes the camera under it.
    delete m_pMirrorTransformation;
    // Both pointers are cleared together, as PickMirrored takes a null camera as the sign to build
    // a new pair.
    m_pMirrorTransformation = nullptr;
    m_pMirrorCamera = nullptr;
}

} // namespace kalvex
