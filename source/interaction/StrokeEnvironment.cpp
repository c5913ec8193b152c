/*
 * Links the stroke code to the current view, camera, stencil and brush dialogs. Views, cameras and
 * the stencil are looked up again on each call rather than stored, so a change of view or camera
 * between two calls is followed. Where one of them is missing, a query returns false, null or a
 * zero vector and an action does nothing. Stroke code such as PlaceStamp gets its environment from
 * Current, which prefers the one given to Install over the built-in one.
 */
#include "interaction/StrokeEnvironment.h"

#include "gui/brushes/BrushColorDialog.h"

#include "BrushOperation.h"
#include "Camera.h"
#include "Image.h"
#include "Kernel.h"
#include "PickHit.h"
#include "PickerLS.h"
#include "Scene.h"
#include "SurfacePoint.h"
#include "render/CameraView.h"
#include "gui/brushes/BrushColorDialog.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/MTray.h"
#include "mesh/XMesh.h"
#include "render/ActiveCamera.h"
#include "render/SceneView.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtGui/QCursor>
#include <QtGui/QPixmap>

namespace GUI {
namespace {

// Not owned; null selects the built-in environment. Constant initialisation makes it valid even
// for code that runs during the start-up of other static objects.
constinit StrokeEnvironment *s_pInstalledEnvironment = nullptr;

// The mirror camera belongs to the scene view and the normal one is the active camera, so either
// can be missing alone; callers have to test for null.
kalvex::Camera *CameraOf(bool bMirrorCamera)
{
    if (!bMirrorCamera)
        return kalvex::ActiveXCamera();
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    return pView ? pView->MirrorCamera() : nullptr;
}

kalvex::Stencil *ActiveStencil()
{
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    return pCamera ? pCamera->Stencil() : nullptr;
}

} // namespace

StrokeEnvironment::~StrokeEnvironment() = default;

// On false the rectangle is left untouched. PlaceStamp scales normalised coordinates by its width
// and height: in a view 800 wide, x = 0.5 becomes pixel 800 × 1.5 × 0.5 = 600.
bool StrokeEnvironment::ViewRectangle(QRect &outRectangle) const
{
    const CameraView *pView = CameraView::CurrentView();
    if (!pView)
        return false;
    outRectangle = pView->rect();
    return true;
}

// Without a current view the picker is not touched and keeps its earlier hits, which is why
// PlaceStamp clears its own picker before the call.
void StrokeEnvironment::PickInView(kalvex::PickerLS &outHits, float fX, float fY)
{
    if (CameraView *pView = CameraView::CurrentView())
        pView->Pick(&outHits, double(fX), double(fY));
}

void StrokeEnvironment::RefreshCursorHits(kalvex::PickerLS &ioHits, float fX, float fY)
{
    PickInView(ioHits, fX, fY);
}

// False means only that there is no camera. A point outside the view still returns true, so
// PlaceStamp compares the coordinates with -1 and 1 itself.
bool StrokeEnvironment::Project(const kalvex::Vector &cWorld, bool bMirrorCamera, kalvex::Vector &outScreen) const
{
    const kalvex::Camera *pCamera = CameraOf(bMirrorCamera);
    if (!pCamera)
        return false;
    outScreen = pCamera->Project(cWorld);
    return true;
}

kalvex::Vector StrokeEnvironment::CameraRight() const
{
    const kalvex::Camera *pCamera = kalvex::ActiveXCamera();
    return pCamera ? pCamera->Right() : kalvex::Vector();
}

// PlaceStamp takes this as the stamp's direction when the stamp is not sized by dragging, and
// switches to the z axis if it is parallel to the surface normal.
kalvex::Vector StrokeEnvironment::CameraUp() const
{
    const kalvex::Camera *pCamera = kalvex::ActiveXCamera();
    return pCamera ? pCamera->Up() : kalvex::Vector();
}

bool StrokeEnvironment::CameraPick(bool bMirrorCamera, float fX, float fY, kalvex::PickHit &outHit)
{
    kalvex::Camera *pCamera = CameraOf(bMirrorCamera);
    kalvex::SurfacePoint cPoint;
    // A miss returns before outHit is written, so the caller's earlier hit survives.
    if (!pCamera || !pCamera->Pick(fX, fY, cPoint) || !cPoint.Mesh())
        return false;
    outHit = kalvex::PickHit();
    outHit.m_pMesh = dynamic_cast<XMesh *>(cPoint.Mesh());
    outHit.m_iFace = cPoint.FaceIndex();
    // The two spaces differ: the position is in world space, the normal in the mesh's own space.
    // PlaceStamp builds its frame in mesh space, so it uses the normal as it is but asks the hit
    // for LocalPosition.
    outHit.m_cPosition = cPoint.WorldPosition();
    outHit.m_cNormal = cPoint.LocalNormal();
    // PlaceStamp reads pass 0 as the stroke's own side and any other pass as the mirrored one.
    outHit.m_iPass = bMirrorCamera ? 1 : 0;
    // The cast gives null for a mesh of another type. The result is then false although outHit has
    // already been overwritten.
    return outHit.m_pMesh != nullptr;
}

void StrokeEnvironment::RedrawBox(const kalvex::AxisAlignedBoundingBox &cBox)
{
    // The camera is told which region is out of date and the view is asked to repaint; these are
    // separate objects, and each step is skipped alone if its object is missing.
    if (kalvex::XCamera *pCamera = kalvex::ActiveXCamera())
        pCamera->AddRedrawBox(cBox);
    if (CameraView *pView = CameraView::CurrentView())
        pView->update();
}

void StrokeEnvironment::RedrawActiveCamera()
{
    if (kalvex::XCamera *pCamera = kalvex::ActiveXCamera())
        pCamera->RequestRedraw();
    if (CameraView *pView = CameraView::CurrentView())
        pView->update();
}

bool StrokeEnvironment::StencilVisible() const
{
    const kalvex::Stencil *pStencil = ActiveStencil();
    return pStencil && pStencil->Visible();
}

bool StrokeEnvironment::StencilHidesWhenSculpting() const
{
    const kalvex::Stencil *pStencil = ActiveStencil();
    return pStencil && pStencil->m_bHideWhenSculpt.Value();
}

void StrokeEnvironment::SetStencilForTool(bool bOn)
{
    // The colour mode rebuilds textures, so it only changes for a stencil that has an image.
    kalvex::Stencil *pStencil = ActiveStencil();
    // Any colour mode other than 0 counts as on, so a stencil in mode 2 stays in mode 2 when bOn
    // is true.
    if (pStencil && pStencil->StencilImage() && pStencil->StencilImage()->Width() > 0 &&
        (pStencil->ColorMode() != 0) != bOn)
        pStencil->SetColorMode(bOn ? 1 : 0);
}

void StrokeEnvironment::SetStencilMatrix(const kalvex::Transformation *pTransformation)
{
    if (kalvex::Stencil *pStencil = ActiveStencil())
        pStencil->SetObjectMatrix(pTransformation);
}

void StrokeEnvironment::HideStencil()
{
    if (kalvex::Stencil *pStencil = ActiveStencil())
        pStencil->SetVisible(false);
}

void StrokeEnvironment::LoadStencil(const QString &sFileName)
{
    // Passes the stencil's present visibility and inversion back in, so that loading another image
    // does not change them.
    if (kalvex::Stencil *pStencil = ActiveStencil())
        pStencil->SetImageFile(sFileName, pStencil->m_fVisibility.Value(), pStencil->m_bInvert.Value(), true);
}

void StrokeEnvironment::UpdateStencil()
{
    if (kalvex::Stencil *pStencil = ActiveStencil())
        pStencil->UpdateMatrix();
}

kalvex::Node *StrokeEnvironment::StencilNode() const
{
    return ActiveStencil();
}

void StrokeEnvironment::SetStencilStroke(bool bOn)
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->m_bStrokeStencil = bOn;
}

void StrokeEnvironment::SetStampDrag(bool bOn)
{
    // Sets the flag without asking for a repaint, unlike StencilRemoved; the change shows when
    // something else redraws the view.
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->m_bStampPreview = bOn;
}

void StrokeEnvironment::StencilRemoved()
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
    {
        pView->m_bStrokeStencil = false;
        pView->update();
    }
}

void StrokeEnvironment::SetCursors(const QString &sNormalIcon, const QString &sCtrlIcon)
{
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView)
        return;
    // A pixmap cursor's default hot spot is the image centre.
    auto Cursor = [](const QString &sIcon) { return sIcon.isEmpty() ? QCursor(Qt::BlankCursor) : QCursor(QPixmap(sIcon)); };
    pView->m_cCursor = Cursor(sNormalIcon);
    pView->m_cToolCursor = Cursor(sCtrlIcon);
    // Has to follow both assignments, so that the view picks up the new cursors and not the old
    // ones.
    pView->RestoreCursor();
}

bool StrokeEnvironment::ShowBrushPage(kalvex::Node *pBrush)
{
    // Only the first open dialog is switched to the brush. False tells the caller that no dialog
    // was there to show it.
    const QList<PropertiesDialog *> &aDialogs = PropertiesDialog::OpenDialogs();
    if (aDialogs.isEmpty())
        return false;
    // The panel shows a tool that runs a brush operation through that operation (or the node
    // it names for its settings).
    aDialogs.front()->ShowType(QStringLiteral("Brush"), pBrush);
    return true;
}

void StrokeEnvironment::SelectTrayItem(const QString &sTray, const QString &sItem)
{
    MTray::ShowItemChecked(sTray, sItem, false);
}

void StrokeEnvironment::SetBrushDialogColor(::Brush *pBrush)
{
    BrushColorDialog::OnBrushSelected(pBrush);
}

void StrokeEnvironment::CreateTextureCoordinates(kalvex::Mesh &)
{
    // No mesh of this build makes texture coordinates on request; the caller then refuses.
}

void StrokeEnvironment::ProcessPendingEvents()
{
    // Mouse and key input stays queued until a later pass, so it cannot start another stroke step
    // inside the current one. Timers and repaints still run here, so callers must expect state to
    // change during the call.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

StrokeEnvironment &StrokeEnvironment::Current()
{
    // Built on the first call and kept until the program ends. A reference obtained earlier does
    // not follow a later Install, so fetch it anew for each step as PlaceStamp does.
    static StrokeEnvironment s_cBuiltIn;
    return s_pInstalledEnvironment ? *s_pInstalledEnvironment : s_cBuiltIn;
}

// Returns the environment it replaces, or null if the built-in one was active; passing that value
// back restores the earlier state. Ownership stays with the caller, who must keep the object alive
// until it is replaced.
StrokeEnvironment *StrokeEnvironment::Install(StrokeEnvironment *pEnvironment)
{
    StrokeEnvironment *pPrevious = s_pInstalledEnvironment;
    s_pInstalledEnvironment = pEnvironment;
    return pPrevious;
}

} // namespace GUI
