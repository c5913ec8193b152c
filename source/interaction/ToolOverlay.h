#pragma once
// The marks the current tool draws over each frame of the 3D view: the brush ring or the
// small cursor, the dots at the brush centre and its mirrored copy, the strength line, the
// outline of the face under the cursor and the steady-stroke string. They keep no state:
// everything comes from the controller's cursor, tool and picking state, gathered into one
// record per frame, and goes out through the view's drawing operations (a canvas, so that the
// marks can be checked without a view).
// Thread-safety: GUI thread only, inside the view's OpenGL drawing.

#include "Vector.h"

class QString;

namespace kalvex {
class Mesh;
class PickerLS;
} // namespace kalvex

namespace GUI {

/// The drawing operations of the 3D view the marks use. Screen coordinates are pixels with
/// the origin at the top left; world coordinates go through the view's camera.
class OverlayCanvas
{
public:
    virtual ~OverlayCanvas();

    /// The view's size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// The current colour of lines, points, rectangles and triangles.
    virtual void SetColor(float fRed, float fGreen, float fBlue, float fAlpha) = 0;
    /// A ring of the segment count (its own light halo and dark line), or with fewer than two
    /// segments one point of the radius in pixels in the current colour.
    virtual void DrawCircle(const kalvex::Vector &cCentre, const kalvex::Vector &cNormal, float fRadius, int iSegments,
                            bool bScreen) = 0;
    virtual void DrawLine(const kalvex::Vector &cFrom, const kalvex::Vector &cTo, bool bScreen) = 0;
    virtual void DrawRectangle(float fLeft, float fTop, float fRight, float fBottom, bool bScreen) = 0;
    virtual void DrawTriangle(const kalvex::Vector &cA, const kalvex::Vector &cB, const kalvex::Vector &cC, bool bScreen) = 0;
    /// Ends the overlay and restores the view's drawing state.
    virtual void EndOverlay(bool bInBegin) = 0;
    /// Sets the projection and model-view matrices to the identity: world coordinates are then
    /// normalised device coordinates.
    virtual void LoadIdentityMatrices() = 0;
    /// A world point in normalised device coordinates (−1 to 1) and in pixels of the view.
    virtual kalvex::Vector ProjectToNormalized(const kalvex::Vector &cWorld) const = 0;
    virtual kalvex::Vector ProjectToPixels(const kalvex::Vector &cWorld) const = 0;
    /// The active camera's axes in world space.
    virtual kalvex::Vector CameraForward() const = 0;
    virtual kalvex::Vector CameraUp() const = 0;
    /// Draws the image file centred on the pixel with its alpha multiplied by fAlpha; false
    /// when the image cannot be read or the canvas shows no images (the base).
    virtual bool DrawIcon(const QString &sFileName, const kalvex::Vector &cCentre, float fAlpha);
};

/// Brush kinds the marks tell apart.
enum ToolKind : int
{
    tkObjectSelection = 5,
    tkFaceSelection = 6,
    tkPluginBrush = 26,
    tkColorPicker = 27
};

/// What one frame of marks reads from the controller.
struct ToolOverlayState
{
    float m_fCursorX = 0.0f; ///< fractions of the view's width and height
    float m_fCursorY = 0.0f;
    float m_fPressX = 0.0f; ///< where the current press began, same units
    float m_fPressY = 0.0f;
    bool m_bSizeDrag = false;         ///< a size or strength drag: marks stay at the press
    bool m_bBrushCursor = true;       ///< the brush ring is shown
    bool m_bStrengthIndicator = false;
    bool m_bHasTool = false;
    int m_iToolKind = 0;
    bool m_bStrokeInProgress = false;
    const kalvex::PickerLS *m_pPicker = nullptr;
    bool m_bShowPickedFace = false;
    const kalvex::Mesh *m_pMeshUnderCursor = nullptr;
    unsigned m_iFaceUnderCursor = 0;
    float m_fAnchorX = 0.0f; ///< the steady-stroke anchor, fractions; 0 when unset
    float m_fAnchorY = 0.0f;
    float m_fBrushSize = 0.0f;
    float m_fBrushStrength = 0.0f;
    bool m_bScreenSpace = false;
    bool m_bOrientedToSurface = false;
    bool m_bSteadyStroke = false;
    float m_fSteadyStrokeDistance = 0.0f; ///< a fraction of the view's width
};

/// The segments of a circle of the radius: the larger of 128 and int(50·log10 r). Radii at
/// or below 1 (and radii that are no finite number) take 128: the logarithm would be zero,
/// negative or undefined there.
int CircleSegments(float fRadius);

/// Draws the marks of one pass: 0 the cursor, above 0 the picked point of that mirror index,
/// below 0 the mesh's own mirror; the steady-stroke marks in every pass.
void DrawToolMarks(const ToolOverlayState &cState, OverlayCanvas &cCanvas, int iPass);

} // namespace GUI
