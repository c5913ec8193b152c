#pragma once
// What brush selection and strokes reach outside the controller: the active 3D view (its
// size, its picks, its cursors and stroke flags), the scene's active camera and the view's
// mirror camera (projection, axes, picks, redraws), the active camera's stencil, the trays,
// the brush page of the properties panel and the event loop. The built-in form reaches the
// real objects; tests install a scripted one (`StrokeEnvironment::Install`).
// Thread-safety: GUI thread only.

#include "AxisAlignedBoundingBox.h"
#include "Vector.h"

#include <QtCore/QRect>
#include <QtCore/QString>

namespace kalvex {
class Mesh;
class Node;
class PickerLS;
class Transformation;
struct PickHit;
} // namespace kalvex

class Brush;

namespace GUI {

class StrokeEnvironment
{
public:
    virtual ~StrokeEnvironment();

    /// The active 3D view's rectangle in pixels (left, top, right, bottom inclusive); false
    /// without an active view.
    virtual bool ViewRectangle(QRect &outRectangle) const;
    /// The active view picks the surfaces at the pixel position: main and mirrored hits.
    virtual void PickInView(kalvex::PickerLS &outHits, float fX, float fY);
    /// Refills the cursor's hits at the pixel position before a stroke step, since the
    /// pointer's moves do not track the cursor on their own; scripted forms keep theirs.
    virtual void RefreshCursorHits(kalvex::PickerLS &ioHits, float fX, float fY);
    /// The world point projected by the scene's active camera (or the view's mirror camera)
    /// to normalised screen coordinates (−1 to 1, y up); false without that camera.
    virtual bool Project(const kalvex::Vector &cWorld, bool bMirrorCamera, kalvex::Vector &outScreen) const;
    /// The active camera's right and up vectors; zero without a camera.
    virtual kalvex::Vector CameraRight() const;
    virtual kalvex::Vector CameraUp() const;
    /// The camera (active or mirror) picks the surface at the pixel position: true with a
    /// mesh, whose hit (world position, normal in the mesh's space) is written.
    virtual bool CameraPick(bool bMirrorCamera, float fX, float fY, kalvex::PickHit &outHit);
    /// The active camera redraws the world box; the whole view.
    virtual void RedrawBox(const kalvex::AxisAlignedBoundingBox &cBox);
    virtual void RedrawActiveCamera();

    /// The active camera's stencil: whether it is visible and whether it hides while a
    /// stroke runs ("Hide When Sculpt"); its mode for tools that use it; the object matrix of
    /// the stroke's geometry; hiding it, loading an image into it, its update after changes.
    virtual bool StencilVisible() const;
    virtual bool StencilHidesWhenSculpting() const;
    virtual void SetStencilForTool(bool bOn);
    virtual void SetStencilMatrix(const kalvex::Transformation *pTransformation);
    virtual void HideStencil();
    virtual void LoadStencil(const QString &sFileName);
    virtual void UpdateStencil();
    /// The active stencil node, for the properties panel; null without one.
    virtual kalvex::Node *StencilNode() const;

    /// The scene view's flags: a stroke with the stencil shown, a stamp sized by dragging;
    /// the stencil went away.
    virtual void SetStencilStroke(bool bOn);
    virtual void SetStampDrag(bool bOn);
    virtual void StencilRemoved();
    /// The view's normal cursor and the one shown while Ctrl is held, each the image file
    /// with its hot spot at the image centre (empty: a blank cursor); then the normal shows.
    virtual void SetCursors(const QString &sNormalIcon, const QString &sCtrlIcon);

    /// Shows the node on the properties panel's "Brush" page; false without a panel.
    virtual bool ShowBrushPage(kalvex::Node *pBrush);
    /// Shows the item of the name as chosen in every tray of that kind.
    virtual void SelectTrayItem(const QString &sTray, const QString &sItem);
    /// The brush colour dialog, when it exists, takes the newly current brush.
    virtual void SetBrushDialogColor(::Brush *pBrush);
    /// The mesh makes texture coordinates for painting when it can.
    virtual void CreateTextureCoordinates(kalvex::Mesh &cMesh);
    /// Lets pending events run, user input excluded.
    virtual void ProcessPendingEvents();

    /// The installed environment, or the built-in one.
    static StrokeEnvironment &Current();
    /// Installs the object (null: the built-in one again) and returns the previous one; the
    /// object must outlive its installation.
    static StrokeEnvironment *Install(StrokeEnvironment *pEnvironment);
};

} // namespace GUI
