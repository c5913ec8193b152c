// The view menu of the 3D view, the change of the active camera and the immediate redraw.
#include "interaction/GUIInterface.h"

#include "Kernel.h"
#include "ScriptWriter.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "interaction/MenuCheckMarks.h"
#include "render/ActiveCamera.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "scene/XScene.h"

#include <QtCore/QHash>

namespace GUI {
namespace {

const QLatin1String s_sToggleCamera("Toggle Camera:");

bool IsStandardCamera(const QString &sName)
{
    return sName == QLatin1String("Perspective") || sName == QLatin1String("Top") || sName == QLatin1String("Side") ||
           sName == QLatin1String("Front");
}

} // namespace

void Interface::ShowViewMenu(const QPoint &cPosition)
{
    MarkingMenuManager &cManager = MarkingMenuManager::Instance();
    std::unique_ptr<MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(QStringLiteral("Display"));
    if (!pMenu)
        return;
    UpdateCheckMarks(*this, *pMenu);

    // The standard cameras have their items in the template; every other camera gets one.
    QHash<QString, unsigned> aCameras;
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        for (unsigned i = 0; i < pScene->CameraCount(); ++i)
        {
            const kalvex::Camera *pCamera = pScene->Camera(i);
            if (!pCamera)
                continue;
            const QString sName = static_cast<const kalvex::Node *>(pCamera)->Name();
            if (IsStandardCamera(sName) ||
                pMenu->AddItem(QStringLiteral("Switch View"), s_sToggleCamera + sName, sName, QStringLiteral("overflow")))
                aCameras.insert(sName, i);
        }

    const QString sChosen = cManager.Show(pMenu.get(), cPosition.x(), cPosition.y());
    if (sChosen.startsWith(s_sToggleCamera))
    {
        // The camera change records its own line.
        const unsigned iIndex = aCameras.value(sChosen.mid(s_sToggleCamera.size()), 0);
        kalvex::Scene *pScene = kalvex::Kernel()->Scene();
        if (pScene && iIndex < pScene->CameraCount())
            ChangeActiveCamera(dynamic_cast<kalvex::XCamera *>(pScene->Camera(iIndex)));
        return;
    }
    if (sChosen.isEmpty())
        return;
    kalvex::ScriptWriter::MenuCommand(sChosen);
    ExecuteFunction(sChosen);
}

void Interface::ChangeActiveCamera(kalvex::Camera *pCamera)
{
    auto *pFramework = dynamic_cast<kalvex::XCamera *>(pCamera);
    if (!pFramework)
        return;
    kalvex::ScriptWriter::ChangeActiveCamera(static_cast<const kalvex::Node *>(pFramework)->Name());
    if (auto *pScene = dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene()))
        pScene->SetActiveCameraValue(pFramework);
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
    {
        pView->SetCamera(pFramework);
        pView->update();
    }
    RedrawView(false);
}

void Interface::RedrawView(bool bDefer)
{
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    // A deferred redraw is finished first.
    if (m_bRepaintPending)
    {
        m_bRepaintPending = false;
        if (pView)
            pView->repaint();
    }
    auto *pCamera = kalvex::ActiveXCamera();
    if (!pCamera || !kalvex::Kernel()->MainWindow() || !pView)
        return;
    pCamera->RequestRedraw();
    pView->update();
    if (bDefer)
        m_bRepaintPending = true;
    else
        pView->repaint();
}

} // namespace GUI
