/*
 * Turns a drag into a rectangle selection of objects or faces, depending on the current brush.
 * `Press` stores the start point and the kind, `DrawBand` outlines the rectangle up to the cursor,
 * and `Release` hands it to the scene and destroys the selector. Points are fractions of the view,
 * with y growing downwards.
 */
#include "interaction/RectangleSelector.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "PickerLS.h"
#include "Preferences.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "interaction/GUIInterface.h"
#include "render/SceneView.h"
#include "scene/XScene.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>

namespace GUI {
namespace {

constexpr int s_iObjectSelectionKind = 5;
constexpr int s_iFaceSelectionKindOfRectangle = 6;

// Owns nothing. `Release` and the destructor clear it only while it still names their own object,
// so the entry of a selector pressed later survives.
RectangleSelector *s_pActiveRectangleSelector = nullptr;

} // namespace

RectangleSelector::RectangleSelector(int iOperation) : operation(iOperation)
{
}

RectangleSelector::~RectangleSelector()
{
    if (s_pActiveRectangleSelector == this)
        s_pActiveRectangleSelector = nullptr;
}

RectangleSelector *RectangleSelector::Active()
{
    return s_pActiveRectangleSelector;
}

void RectangleSelector::Press(float fX, float fY)
{
    s_pActiveRectangleSelector = this;
    Interface *pInterface = Interface::Current();
    const ::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr;
    const int iKind = pBrush ? pBrush->m_iOperationType : -1;
    if (iKind != s_iObjectSelectionKind && iKind != s_iFaceSelectionKindOfRectangle)
    {
        // -1 marks a press that selects nothing; `Release` and `DrawBand` test for exactly this
        // value.
        startX = -1.0f;
        return;
    }
    startX = fX;
    startY = fY;
    faces = iKind == s_iFaceSelectionKindOfRectangle;
    // A rectangle started beside the surface begins a new selection.
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    // `pInterface` cannot be null here: without it the kind is -1 and the method has already
    // returned.
    if (pPreferences && pPreferences->faceselectionmode.Value() == 1 && !pInterface->CursorHits().PrimaryHit())
        if (kalvex::XScene *pScene = kalvex::XScene::Current())
            pScene->SelectAllFaces(false);
}

// Nothing to track: `Release` and `DrawBand` are given the other corner.
void RectangleSelector::Move(float, float)
{
}

RectangleSelector::DeviceRectangle RectangleSelector::RectangleTo(float fX, float fY) const
{
    // Sorting the corners lets the drag run in any direction. Flipping y makes the larger y the
    // bottom: (0.25, 0.75) to (0.5, 0.25) gives left -0.5, bottom -0.5, right 0, top 0.5.
    const float fMinX = std::min(startX, fX), fMaxX = std::max(startX, fX);
    const float fMinY = std::min(startY, fY), fMaxY = std::max(startY, fY);
    return {2.0f * fMinX - 1.0f, 1.0f - 2.0f * fMaxY, 2.0f * fMaxX - 1.0f, 1.0f - 2.0f * fMinY};
}

void RectangleSelector::Release(float fX, float fY)
{
    if (s_pActiveRectangleSelector == this)
        s_pActiveRectangleSelector = nullptr;
    if (startX != -1.0f)
        if (kalvex::XScene *pScene = kalvex::XScene::Current())
        {
            const DeviceRectangle c = RectangleTo(fX, fY);
            pScene->SelectInRectangle(pScene->ActiveCamera(), c.m_fLeft, c.m_fBottom, c.m_fRight, c.m_fTop, !faces,
                                      operation);
        }
    // The selector must come from `new`, and the caller must not touch it after `Release`, even
    // when nothing was selected.
    delete this;
}

void RectangleSelector::DrawBand(kalvex::SceneView &cView, float fCursorX, float fCursorY) const
{
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (startX == -1.0f || !pGL)
        return;
    QOpenGLFunctions_4_5_Compatibility &cGL = *pGL;
    const float fWidth = float(cView.Width()), fHeight = float(cView.Height());
    const float fLeft = std::min(startX, fCursorX) * fWidth, fRight = std::max(startX, fCursorX) * fWidth;
    const float fTop = std::min(startY, fCursorY) * fHeight, fBottom = std::max(startY, fCursorY) * fHeight;

    // The attribute groups pushed below do not include the matrix mode, so it is read here and put
    // back by hand at the end.
    GLint iMatrixMode = GL_MODELVIEW;
    cGL.glGetIntegerv(GL_MATRIX_MODE, &iMatrixMode);
    cGL.glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    cGL.glDisable(GL_DEPTH_TEST);
    cGL.glDisable(GL_LIGHTING);
    cGL.glDisable(GL_TEXTURE_2D);
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glPushMatrix();
    cGL.glLoadIdentity();
    // The view's pixel grid, rows from the top; the shift puts the lines on pixel centres.
    cGL.glOrtho(0.0, fWidth, fHeight, 0.0, -1.0, 1.0);
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glPushMatrix();
    cGL.glLoadIdentity();
    cGL.glTranslatef(-0.375f, -0.375f, 0.0f);
    cGL.glColor3f(0.0f, 0.0f, 0.0f);
    cGL.glBegin(GL_LINE_LOOP);
    cGL.glVertex2f(fLeft, fTop);
    cGL.glVertex2f(fRight, fTop);
    cGL.glVertex2f(fRight, fBottom);
    cGL.glVertex2f(fLeft, fBottom);
    cGL.glEnd();
    // Each pop acts on the stack of the current mode, so the modelview goes first, while it is
    // still selected, and then the projection.
    cGL.glPopMatrix();
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glPopMatrix();
    cGL.glPopAttrib();
    cGL.glMatrixMode(GLenum(iMatrixMode));
}

} // namespace GUI
