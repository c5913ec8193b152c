/*
 * Turns one frame's tool state into drawing calls on a canvas, one pass at a time. DrawToolMarks
 * outlines the picked face, converts the cursor from view fractions to pixels, and then draws
 * either plain centre dots or the brush marks. The brush marks choose the picked point for the
 * pass and hand it back, so that the strength line starts from the same point. The steady-stroke
 * string goes on top, and the overlay is ended last. The canvas colour carries over from one
 * helper to the next, so each sets its own before drawing points, lines or filled shapes.
 */
#include "interaction/ToolOverlay.h"

#include "Mesh.h"
#include "PickerLS.h"

#include <cmath>

namespace GUI {
namespace {

using kalvex::Vector;

const Vector s_cScreenNormal(0.0f, 0.0f, 1.0f);

// A 3-pixel black point with a 1-pixel grey point on it: the centre of every mark.
void DrawCentreDots(OverlayCanvas &cCanvas, const Vector &cAt, bool bScreen)
{
    cCanvas.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    cCanvas.DrawCircle(cAt, s_cScreenNormal, 3.0f, 1, bScreen);
    cCanvas.SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    cCanvas.DrawCircle(cAt, s_cScreenNormal, 1.0f, 1, bScreen);
}

// The corners are projected to normalised coordinates with the view's camera before the matrices
// become the identity, because the lines are then drawn in those coordinates. For a triangle the
// corners are 0, 1, 2, 2: the third line has no length and the fourth closes the outline.
void DrawFaceOutline(const ToolOverlayState &cState, OverlayCanvas &cCanvas)
{
    const kalvex::Mesh &cMesh = *cState.m_pMeshUnderCursor;
    // The index must lie below the face count of this mesh; any other value draws no outline
    // instead of reading past the faces.
    const unsigned f = cState.m_iFaceUnderCursor;
    if (f >= cMesh.FaceCount())
        return;
    const bool bQuads = cMesh.Type() == kalvex::Topology::typeQuad;
    // A triangle's fourth corner is its third, so the outline is always four lines.
    Vector aCorners[4];
    for (unsigned k = 0; k < 4; ++k)
    {
        const Vector &cPosition = bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k < 3 ? k : 2);
        aCorners[k] = cCanvas.ProjectToNormalized(cPosition);
    }
    cCanvas.LoadIdentityMatrices();
    cCanvas.SetColor(0.3f, 0.6f, 1.0f, 1.0f);
    for (unsigned k = 0; k < 4; ++k)
        cCanvas.DrawLine(aCorners[k], aCorners[(k + 1) % 4], false);
    cCanvas.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Returns the first hit recorded for the pass, or null without a picker or a matching hit.
const kalvex::PickHit *HitOfPass(const kalvex::PickerLS *pPicker, int iPass)
{
    if (!pPicker)
        return nullptr;
    for (unsigned i = 0; i < pPicker->HitCount(); ++i)
        if (pPicker->Hit(i)->m_iPass == iPass)
            return pPicker->Hit(i);
    return nullptr;
}

// The ring, the squares or the dots of step "brush marks"; false when this pass has no point
// to mark, and then no strength line follows either.
bool DrawBrushMarks(const ToolOverlayState &cState, OverlayCanvas &cCanvas, int iPass, const Vector &cCursor,
                    const kalvex::PickHit *&outPoint)
{
    const kalvex::PickHit *pFound = HitOfPass(cState.m_pPicker, iPass);
    if (iPass > 0 && !pFound)
        return false;
    // Only passes 0 and below get this far without a hit of their own; they borrow the picker's
    // first hit if there is one. A mirror pass above 0 has already left, so it never marks another
    // pass's point.
    const bool bSurface = cState.m_pPicker && cState.m_pPicker->m_bHasHits && cState.m_pPicker->HitCount() > 0;
    outPoint = pFound ? pFound : (bSurface ? cState.m_pPicker->Hit(0) : nullptr);
    const int iSegments = CircleSegments(cState.m_fBrushSize);
    if (cState.m_bScreenSpace)
    {
        const Vector cCentre = iPass > 0 && outPoint ? cCanvas.ProjectToPixels(outPoint->m_cPosition) : cCursor;
        cCanvas.DrawCircle(cCentre, s_cScreenNormal, cState.m_fBrushSize, iSegments, true);
        DrawCentreDots(cCanvas, cCentre, true);
    }
    else if (!outPoint)
    {
        // No surface under the brush: a white 4-pixel square over a black 6-pixel one leaves a
        // 1-pixel border, visible on light and dark backgrounds.
        cCanvas.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
        cCanvas.DrawRectangle(cCursor.x - 3.0f, cCursor.y - 3.0f, cCursor.x + 3.0f, cCursor.y + 3.0f, true);
        cCanvas.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        cCanvas.DrawRectangle(cCursor.x - 2.0f, cCursor.y - 2.0f, cCursor.x + 2.0f, cCursor.y + 2.0f, true);
        cCanvas.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    else if (iPass != 0)
    {
        DrawCentreDots(cCanvas, outPoint->m_cPosition, false);
    }
    else
    {
        // Unless it follows the surface, the ring's normal points back at the camera, so the ring
        // is seen face on.
        const Vector cNormal = cState.m_bOrientedToSurface ? outPoint->m_cNormal : -cCanvas.CameraForward();
        cCanvas.DrawCircle(outPoint->m_cPosition, cNormal, cState.m_fBrushSize, iSegments, false);
        DrawCentreDots(cCanvas, outPoint->m_cPosition, false);
    }
    return true;
}

// Pixel y grows downwards, so subtracting the strength points the line up: from (100, 200) a
// strength of 40 ends at (100, 160). On a surface the strength is a world length along the
// camera's up axis, so its length in pixels depends on the projection.
void DrawStrengthLine(const ToolOverlayState &cState, OverlayCanvas &cCanvas, const Vector &cCursor, const kalvex::PickHit *pPoint)
{
    const float s = cState.m_fBrushStrength;
    Vector cFrom = cCursor;
    Vector cTo = cCursor - Vector(0.0f, s, 0.0f);
    if (pPoint)
    {
        cFrom = cCanvas.ProjectToPixels(pPoint->m_cPosition);
        cTo = cCanvas.ProjectToPixels(pPoint->m_cPosition + cCanvas.CameraUp() * s);
    }
    cCanvas.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    cCanvas.DrawLine(cFrom, cTo, true);
    cCanvas.DrawCircle(cTo, s_cScreenNormal, 3.0f, 1, true);
}

// The string from the lagging brush (the anchor A) towards the cursor, as long as the
// steady-stroke distance: taut (r above 0.99) it ends in an arrowhead that pulls the brush,
// slack it shows the half-length circle around A and a light green point at the cursor.
void DrawSteadyStroke(const ToolOverlayState &cState, OverlayCanvas &cCanvas, const Vector &cCursor)
{
    const float W = float(cCanvas.Width());
    const float H = float(cCanvas.Height());
    const Vector A(cState.m_fAnchorX * W, cState.m_fAnchorY * H, 0.0f);
    const Vector d = (cCursor - A).Normalized();
    const float L = cState.m_fSteadyStrokeDistance * W;
    const Vector E = A + d * L;
    const Vector v = E - A;
    // This is v turned by a right angle and equally long, so the zero-length check below also
    // protects the division by p.Length().
    const Vector p(v.y, -v.x, 0.0f);
    const float fLength = v.Length();
    if (fLength <= 0.0f)
        return;
    // The cursor's distance as a share of the string: in a view 1000 pixels wide, a distance of
    // 0.05 gives a 50-pixel string, and a cursor 30 pixels away gives r = 0.6. Beyond the string's
    // reach r exceeds 1, but the line keeps its length.
    const float r = (cCursor - A).Length() / fLength;
    const float fAlpha = r > 0.2f ? 1.0f : 0.2f * r;
    cCanvas.SetColor(0.5f * r, r, 0.5f * r, fAlpha);
    cCanvas.DrawLine(A, E, true);
    if (r > 0.99f)
    {
        // The arrowhead has its tip at E, is 8 pixels long and 6 wide at its base.
        const Vector cBack = E - v * (8.0f / fLength);
        const Vector cSide = p * (3.0f / p.Length());
        cCanvas.DrawTriangle(E, cBack + cSide, cBack - cSide, true);
    }
    else
    {
        cCanvas.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
        cCanvas.DrawCircle(A, s_cScreenNormal, fLength / 2.0f, CircleSegments(cState.m_fBrushSize), true);
        cCanvas.SetColor(0.5f, 1.0f, 0.5f, fAlpha);
        cCanvas.DrawCircle(cCursor, s_cScreenNormal, 4.0f, 1, true);
    }
    DrawCentreDots(cCanvas, A, true);
}

} // namespace

OverlayCanvas::~OverlayCanvas() = default;

bool OverlayCanvas::DrawIcon(const QString &, const kalvex::Vector &, float)
{
    return false;
}

// The logarithm takes over only at radii above about 380: a radius of 100 computes 100 and gets
// 128, a radius of 1000 gets 150.
int CircleSegments(float fRadius)
{
    if (!(fRadius > 1.0f) || !std::isfinite(fRadius))
        return 128;
    const int iSegments = int(50.0f * std::log10(fRadius));
    return iSegments > 128 ? iSegments : 128;
}

void DrawToolMarks(const ToolOverlayState &cState, OverlayCanvas &cCanvas, int iPass)
{
    cCanvas.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (cState.m_bShowPickedFace && cState.m_pMeshUnderCursor)
        DrawFaceOutline(cState, cCanvas);

    const float fX = cState.m_bSizeDrag ? cState.m_fPressX : cState.m_fCursorX;
    const float fY = cState.m_bSizeDrag ? cState.m_fPressY : cState.m_fCursorY;
    const Vector cCursor(fX * float(cCanvas.Width()), fY * float(cCanvas.Height()), 0.0f);
    if (!cState.m_bHasTool)
        return;

    if (!cState.m_bBrushCursor || cState.m_bStrokeInProgress || cState.m_iToolKind == tkObjectSelection ||
        cState.m_iToolKind == tkColorPicker)
    {
        DrawCentreDots(cCanvas, cCursor, true);
    }
    else
    {
        const kalvex::PickHit *pPoint = nullptr;
        // DrawBrushMarks has to run first, since it fills in pPoint; a null pPoint makes the
        // strength line start at the cursor.
        if (DrawBrushMarks(cState, cCanvas, iPass, cCursor, pPoint) && iPass == 0 && cState.m_bStrengthIndicator &&
            cState.m_iToolKind != tkFaceSelection)
            DrawStrengthLine(cState, cCanvas, cCursor, pPoint);
    }

    // An anchor with either coordinate exactly 0 counts as unset. The shortest string drawn is
    // 0.005 of the width, 5 pixels in a view of 1000.
    if (cState.m_bSteadyStroke && cState.m_fAnchorX != 0.0f && cState.m_fAnchorY != 0.0f &&
        cState.m_fSteadyStrokeDistance >= 0.005f)
        DrawSteadyStroke(cState, cCanvas, cCursor);
    cCanvas.EndOverlay(false);
}

} // namespace GUI
