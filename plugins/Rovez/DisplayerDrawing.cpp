// The joint display's drawing primitives: icons at view positions, textured bands between
// world points, a joint subtree, the highlighted faces and the joint being created. Every
// primitive draws in device coordinates or through the camera, and leaves blending and
// texturing off with the blend function back to one, zero.
#include "Displayer.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "DisplayerQuads.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Skeleton.h"
#include "Texture.h"
#include "Transformation.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <optional>
#include <vector>

namespace kalvex {
namespace {

using GL = QOpenGLFunctions_4_5_Compatibility;
using detail::DisplayerQuads;

GL *CurrentGL()
{
    return detail::CurrentGLFunctions();
}

const Camera *ActiveCamera()
{
    const Scene *pScene = Kernel()->Scene();
    return pScene ? pScene->ActiveCamera() : nullptr;
}

// A skeleton is itself a bone and counts as its own skeleton, so the cast is tried before the
// link; DrawBone may start at the skeleton and needs its placement too.
const Skeleton *SkeletonOf(const Bone &cBone)
{
    if (const auto *pSkeleton = dynamic_cast<const Skeleton *>(&cBone))
        return pSkeleton;
    return cBone.m_pSkeleton;
}

} // namespace

// While DrawSkeleton has set m_pQuads the quad joins that queue; otherwise a queue made for this
// call alone takes it. DrawLine chooses in the same way, so both work inside DrawBone and on their
// own.
void Displayer::DrawIcon(const Icon *pIcon, float fX, float fY, float fSize, float fAlpha) const
{
    GL *pGL = CurrentGL();
    if (!pIcon || !pIcon->m_pTexture || !pGL)
        return;
    GL &gl = *pGL;
    const Texture &cTexture = *pIcon->m_pTexture;
    const float W = float(Kernel()->ViewportWidth()), H = float(Kernel()->ViewportHeight());
    if (W <= 0.0f || H <= 0.0f)
        return;
    std::optional<DisplayerQuads> cOwn;
    DisplayerQuads &cQuads = m_pQuads ? *m_pQuads : cOwn.emplace(gl, W, H);
    cQuads.Bind(cTexture.OpenGLName());
    const GLint iFilter = fSize == 0.0f ? GL_NEAREST : GL_LINEAR;
    // The icon remembers the filter last set on its texture, so the parameters are sent only when
    // the wanted filter differs.
    if (pIcon->m_iFilter != iFilter)
    {
        cQuads.SetParameter(GL_TEXTURE_MIN_FILTER, iFilter);
        cQuads.SetParameter(GL_TEXTURE_MAG_FILTER, iFilter);
        pIcon->m_iFilter = iFilter;
    }
    // A size is a square in pixels; size 0 is the picture's own pixel size.
    float hw = fSize, hh = fSize * W / H;
    if (fSize == 0.0f)
    {
        // The view is 2 device units wide, so this half width covers the picture's full pixels: 32
        // pixels in a view 800 wide give 0.04, a quad 0.08 wide, which is 32 pixels again.
        hw = float(cTexture.Width()) / W;
        hh = float(cTexture.Height()) / H;
    }
    // Fractions run downwards and device units upwards, so fY = 0 lands at the top. The last terms
    // move the centre a quarter of a pixel right and up.
    const float cx = 2.0f * fX - 1.0f + 0.5f / W, cy = 1.0f - 2.0f * fY + 0.5f / H;
    cQuads.Add({{cx - hw, cy + hh, 0.0f, 1.0f, fAlpha},
                {cx + hw, cy + hh, 1.0f, 1.0f, fAlpha},
                {cx + hw, cy - hh, 1.0f, 0.0f, fAlpha},
                {cx - hw, cy - hh, 0.0f, 0.0f, fAlpha}});
}

void Displayer::DrawIcon(const Icon *pIcon, const Vector &cWorld, float fSize, float fAlpha) const
{
    const Camera *pCamera = ActiveCamera();
    if (!pCamera)
        return;
    const Vector p = pCamera->Project(cWorld);
    DrawIcon(pIcon, (p.x + 1.0f) * 0.5f, (1.0f - p.y) * 0.5f, fSize, fAlpha);
}

void Displayer::DrawLine(const Icon *pIcon, const Vector &cFrom, const Vector &cTo, float fWidth, float fShift,
                         float fAlphaFrom, float fAlphaTo) const
{
    GL *pGL = CurrentGL();
    const Camera *pCamera = ActiveCamera();
    if (!pIcon || !pIcon->m_pTexture || !pGL || !pCamera)
        return;
    GL &gl = *pGL;
    const Texture &cTexture = *pIcon->m_pTexture;
    const float W = float(Kernel()->ViewportWidth()), H = float(Kernel()->ViewportHeight());
    if (W <= 0.0f || H <= 0.0f || cTexture.Height() == 0)
        return;
    const Vector p0 = pCamera->Project(cFrom), p1 = pCamera->Project(cTo);
    const Vector d = p1 - p0;
    // Perpendicular to the band on screen, whatever the view's aspect.
    Vector n(d.y, -(W / H) * (W / H) * d.x, 0.0f);
    // The squared aspect makes the two perpendicular in pixels: in a view of 800 by 400, d = (0.2,
    // 0.2) is (80, 40) pixels and n = (0.2, -0.8) is (80, -160), whose products cancel. Points
    // that project to the same place give no direction, and the return keeps the division below
    // from zero.
    const float fLength = n.Length();
    if (fLength == 0.0f)
        return;
    n = n * (fWidth / fLength);
    const float fPixels = 0.5f * Vector((p0.x - p1.x) * W, (p0.y - p1.y) * H, 0.0f).Length();
    // A device unit is half the view, hence the 0.5 above. A band 200 pixels long with a picture
    // 50 high gets m = 4, four repeats, which is why the texture must wrap.
    const float m = fPixels / float(cTexture.Height());
    std::optional<DisplayerQuads> cOwn;
    DisplayerQuads &cQuads = m_pQuads ? *m_pQuads : cOwn.emplace(gl, W, H);
    cQuads.Bind(cTexture.OpenGLName());
    if (!pIcon->m_bRepeats)
    {
        cQuads.SetParameter(GL_TEXTURE_WRAP_S, GL_REPEAT);
        cQuads.SetParameter(GL_TEXTURE_WRAP_T, GL_REPEAT);
        pIcon->m_bRepeats = true;
    }
    // The shift moves the from end alone; the to end stays between p1 - n and p1 + n. With fShift
    // = 1 the from end spans p0 to p0 + 2n, with -1 it spans p0 - 2n to p0.
    const Vector a = p0 + n + n * fShift, b = p0 - n + n * fShift, c = p1 - n, e = p1 + n;
    cQuads.Add({{a.x, a.y, 0.0f, m, fAlphaFrom},
                {b.x, b.y, 1.0f, m, fAlphaFrom},
                {c.x, c.y, 1.0f, 0.0f, fAlphaTo},
                {e.x, e.y, 0.0f, 0.0f, fAlphaTo}});
}

void Displayer::DrawBone(const Bone *pBone, const Bone *pSelected, const Bone *pHovered) const
{
    if (!pBone)
        return;
    // The children are queued before their parent's own band and icon; a child that is not a bone
    // is passed over with all that hangs below it.
    for (const TreeNode *pChild = pBone->FirstChild(); pChild; pChild = pChild->NextSibling())
        if (const auto *pChildBone = dynamic_cast<const Bone *>(pChild))
            DrawBone(pChildBone, pSelected, pHovered);
    const Skeleton *pSkeleton = SkeletonOf(*pBone);
    const Transformation *pPlacement = pSkeleton ? pSkeleton->TransformationNode() : nullptr;
    if (!pPlacement)
        return;
    const Vector cJoint = pPlacement->TransformToWorld(pBone->Pivot(), 1.0f);
    // A joint with no entry in the map reads as 0 and so comes out fully transparent.
    const float fAlpha = m_mJointAlpha.value(pBone, 0.0f);
    // Two bands make a wedge twice as wide at the parent as at the joint.
    if (const auto *pParent = dynamic_cast<const Bone *>(pBone->Parent()); pParent && pParent->m_iIndex > 0)
    {
        const Vector cParent = pPlacement->TransformToWorld(pParent->Pivot(), 1.0f);
        const float fParentAlpha = m_mJointAlpha.value(pParent, 0.0f);
        DrawLine(m_pJointLineIcon, cParent, cJoint, s_fBandWidth, 1.0f, fParentAlpha, fAlpha);
        DrawLine(m_pJointLineIcon, cParent, cJoint, s_fBandWidth, -1.0f, fParentAlpha, fAlpha);
    }
    // The pivot is tested before its placement in the world, and only the icon is left out: the
    // bands and the subtree are already done.
    if (pBone->Pivot() == Vector(0.0f, 0.0f, 0.0f))
        return;
    const Icon *pIcon = pBone == pSelected  ? m_pJointSelectedIcon
                        : pBone == pHovered ? m_pJointHoverIcon
                                            : m_pJointNormalIcon;
    DrawIcon(pIcon, cJoint, 0.0f, fAlpha);
}

void Displayer::DrawHighlightedFaces(int iSide) const
{
    const Mesh *pMesh = m_pLoopMesh[iSide].Value();
    const Camera *pCamera = ActiveCamera();
    GL *pGL = CurrentGL();
    if (!pMesh || m_aLoopFaces[iSide].isEmpty() || !pCamera || !pGL)
        return;
    GL &gl = *pGL;
    const kalvex::Geometry *pGeometry = pMesh->Geometry();
    const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    Matrix cModel;
    cModel.SetIdentity();
    if (pPlacement)
        cModel = pPlacement->LocalToWorldMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(pCamera->Matrix(false));
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(cModel);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_CULL_FACE);
    gl.glDisable(GL_LIGHTING);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glColor4f(HighlightColor.r, HighlightColor.g, HighlightColor.b, HighlightColor.a);
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    // One array of corners and one draw: tens of thousands of faces are highlighted at once.
    const std::vector<Vector> &aCorners = m_aHighlight[iSide].Corners(*pMesh, m_aLoopFaces[iSide]);
    // With a buffer bound, glVertexPointer would take the address as an offset into it; 0 makes it
    // read the corner array from memory.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, sizeof(Vector), aCorners.data());
    gl.glDrawArrays(bQuads ? GL_QUADS : GL_TRIANGLES, 0, GLsizei(aCorners.size()));
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_CULL_FACE);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
}

void Displayer::DrawNewJoint(int iSide) const
{
    const Vector &cPivot = m_vNewJointPivot[iSide], &cEnd = m_vNewJointEnd[iSide];
    if (cEnd == cPivot)
        return;
    DrawLine(m_pGuideLineIcon, cPivot, cEnd, s_fGuideWidth, 0.0f, 1.0f, 1.0f);
    // The from point is the end reflected through the pivot: pivot (1, 0, 0) and end (3, 0, 0)
    // give (-1, 0, 0), so the dotted band runs backwards as far as the drag runs forwards.
    DrawLine(m_pDottedLineIcon, cPivot * 2.0f - cEnd, cPivot, s_fBandWidth, 0.0f, 1.0f, 1.0f);
    DrawIcon(m_pJointSelectedIcon, cPivot, 0.0f, 1.0f);
}

} // namespace kalvex
