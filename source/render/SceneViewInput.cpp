/*
 * Handles mouse input on the 3D view. A press, release or move first triggers the view's own event
 * object and then goes to the base camera view. A context menu request looks up what lies under
 * the cursor and opens the menu of that geometry, or the one for empty space.
 */
#include "render/SceneView.h"

#include "Geometry.h"
#include "Kernel.h"
#include "mesh/XMesh.h"
#include "PickerLS.h"
#include "Scene.h"
#include "render/KvxContextMenuEvent.h"
#include "objectmodel/InterfaceServices.h"

#include <QtGui/QMouseEvent>

#include <vector>

namespace kalvex {

void SceneView::mousePressEvent(QMouseEvent *pEvent)
{
    m_eMousePress.Trigger();
    detail::InterfaceServices::Current().FocusMainWindow(Qt::OtherFocusReason);
    GUI::CameraView::mousePressEvent(pEvent);
}

void SceneView::mouseReleaseEvent(QMouseEvent *pEvent)
{
    m_eMouseRelease.Trigger();
    detail::InterfaceServices::Current().FocusMainWindow(Qt::OtherFocusReason);
    GUI::CameraView::mouseReleaseEvent(pEvent);
}

void SceneView::mouseMoveEvent(QMouseEvent *pEvent)
{
    m_eMouseMove.Trigger();
    GUI::CameraView::mouseMoveEvent(pEvent);
}

void SceneView::contextMenuEvent(QContextMenuEvent *pEvent)
{
    pEvent->accept();
    // A plain context menu event ends here: it has been accepted, so Qt does not pass it on to the
    // parent widget, but no menu opens.
    if (!dynamic_cast<KvxContextMenuEvent *>(pEvent) || m_bNoContextMenu)
        return;
    setCursor(QCursor(Qt::ArrowCursor));

    // Locked geometries take part in the pick that decides the menu.
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    std::vector<Geometry *> aUnlocked;
    if (const Scene *pScene = Kernel()->Scene())
        for (unsigned i = 0; i < pScene->GeometryCount(); ++i)
            if (Geometry *pGeometry = pScene->Geometry(i); pGeometry && pGeometry->Locked())
            {
                pGeometry->SetLocked(false);
                aUnlocked.push_back(pGeometry);
            }
    // A new pick is needed only when a lock was lifted; otherwise the hits already listed decide.
    // The locks are back before the menu opens.
    if (!aUnlocked.empty())
    {
        cInterface.ProcessCursor(pEvent->pos());
        for (Geometry *pGeometry : aUnlocked)
            pGeometry->SetLocked(true);
    }

    PickerLS &cHits = cInterface.CursorHits();
    XMesh *pMesh = cHits.HitCount() > 0 ? cHits.Hit(0)->m_pMesh : nullptr;
    if (Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr)
        cInterface.ShowContextMenu(pGeometry, pEvent->globalPos());
    else
        cInterface.ShowEmptySpaceMenu(pEvent->globalPos());
    RestoreCursor();
}

void SceneView::RestoreCursor()
{
    setCursor(m_cCursor);
}

} // namespace kalvex
