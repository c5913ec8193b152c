// The real widgets behind the controller: each call reaches its widget when it exists and
// does nothing otherwise.
#include "interaction/InterfaceWidgets.h"

#include "app/Kalvex.h"
#include "gui/dialogs/FloatingPanel.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/WelcomeDialog.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerList.h"
#include "gui/dialogs/Alarm.h"
#include "interaction/functions/TargetGeometries.h"
#include "objectmodel/DialogServices.h"
#include "render/HUD.h"
#include "render/SceneView.h"

#include <QtCore/QPoint>
#include <QtGui/QGuiApplication>

namespace GUI {

InterfaceWidgets::~InterfaceWidgets() = default;

void InterfaceWidgets::AddHUDMessage(int iCategory, bool bExpires, int iPosition, const QString &sHtml)
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        if (kalvex::HUD *pHUD = pView->HeadsUpDisplay())
            pHUD->AddMessage(iCategory, bExpires ? 1 : 0, iPosition, sHtml, QPoint(), kalvex::HUD::FadingIn);
}

void InterfaceWidgets::HideHUDMessages(int iPosition, bool bFast)
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        if (kalvex::HUD *pHUD = pView->HeadsUpDisplay())
            pHUD->HideMessages(iPosition, bFast);
}

void InterfaceWidgets::SetLayerListGeometry(kalvex::Geometry *)
{
    // The layer list reads the active geometry from the controller when it refreshes.
}

void InterfaceWidgets::RefreshLayerDialogs(int iLayerSystem)
{
    CombinedLayerDialog::RefreshAll(iLayerSystem);
}

int InterfaceWidgets::LayerDialogSystem() const
{
    const CombinedLayerDialog *pDialog = CombinedLayerDialog::Current();
    return pDialog ? pDialog->CurrentSystem() : -1;
}

void InterfaceWidgets::SetLayerDialogSystem(int iLayerSystem)
{
    CombinedLayerDialog::ActivateSystem(iLayerSystem);
}

void InterfaceWidgets::ShowNewPaintLayerDialog()
{
    CombinedLayerDialog::NewLayerPaint();
}

bool InterfaceWidgets::ShowFloatingProperties(kalvex::Node *pNode)
{
    Kalvex *pWindow = Kalvex::MainWindow();
    if (!pWindow)
        return false;
    new FloatingPanel(pWindow, pNode, false);
    return true;
}

bool InterfaceWidgets::ShowPropertiesInPanel(kalvex::Node *pNode)
{
    const QList<PropertiesDialog *> &aDialogs = PropertiesDialog::OpenDialogs();
    if (aDialogs.isEmpty())
        return false;
    aDialogs.first()->SetTarget(pNode);
    return true;
}

void InterfaceWidgets::RecordMovie()
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->StartMovieRecording();
}

void InterfaceWidgets::UpdateTitle()
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->UpdateWindowTitle();
}

void InterfaceWidgets::RestartSaveReminder()
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        for (Alarm *pAlarm : pWindow->findChildren<Alarm *>())
            pAlarm->Reset();
}

void InterfaceWidgets::ResetSceneWidgets()
{
    // The layer panels and the scene list read the new scene when they refresh.
    CombinedLayerDialog::RefreshAll(0);
    if (LayerList *pFirst = LayerList::s_pFirst)
        pFirst->OnSetLock(false);
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
}

void InterfaceWidgets::ClearHUD()
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        if (kalvex::HUD *pHUD = pView->HeadsUpDisplay())
            pHUD->Clear();
}

void InterfaceWidgets::ResetViewportFilters()
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->CreateDefaultFilters();
}

void InterfaceWidgets::DetachToolProperties()
{
    const QList<PropertiesDialog *> &aDialogs = PropertiesDialog::OpenDialogs();
    if (aDialogs.isEmpty())
        return;
    // The newest window passes each request on to the older ones.
    for (const char *pKind : {"Brush", "Stamp", "Camera"})
        aDialogs.front()->ShowType(QString::fromLatin1(pKind), nullptr);
}

void InterfaceWidgets::RepaintToolItems()
{
}

void InterfaceWidgets::UpdateMenuChecks()
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->UpdateMenuChecks();
}

void InterfaceWidgets::RedrawView()
{
    RedrawActiveCamera();
}

void InterfaceWidgets::SetWaitCursor(bool bWait)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (bWait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void InterfaceWidgets::ShowWelcomeDialog()
{
    ::GUI::ShowWelcomeDialog(false);
}

} // namespace GUI
