// Opening windows as tabs of a panel by kind: registered window kinds, window plug-ins, and
// properties windows bound to the target their kind names.
#include "gui/widgets/TabPanel.h"

#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Light.h"
#include "Material.h"
#include "Scene.h"
#include "WindowPlugin.h"
#include "app/WindowPluginRegistry.h"
#include "brush/Brush.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/ScrolledTabs.h"
#include "interaction/GUIInterface.h"
#include "render/ActiveCamera.h"
#include "render/ImagePlane.h"
#include "render/XCamera.h"

namespace GUI {
namespace {

kalvex::Scene *CurrentScene()
{
    return kalvex::Kernel()->Scene();
}

// The first selected geometry, or else the controller's active one.
kalvex::Geometry *ChosenGeometry()
{
    const Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;
    const QList<kalvex::Geometry *> aSelected = pInterface->SelectedGeometries();
    return aSelected.isEmpty() ? pInterface->ActiveGeometry() : aSelected.first();
}

// The material of the first selected geometry, or else of the scene's active geometry.
kalvex::Node *ChosenMaterial()
{
    const Interface *pInterface = Interface::Current();
    const QList<kalvex::Geometry *> aSelected = pInterface ? pInterface->SelectedGeometries() : QList<kalvex::Geometry *>();
    kalvex::Geometry *pGeometry = !aSelected.isEmpty() ? aSelected.first() : CurrentScene() ? CurrentScene()->ActiveGeometry() : nullptr;
    return pGeometry ? pGeometry->Material() : nullptr;
}

// The node a properties tab of the kind shows; null for a kind without a target.
kalvex::Node *PropertiesTarget(const QString &sKind)
{
    if (sKind == QLatin1String("Brush"))
        return Interface::Current() ? Interface::Current()->CurrentBrush() : nullptr;
    if (sKind == QLatin1String("Camera"))
        return CurrentScene() ? CurrentScene()->ActiveCamera() : nullptr;
    if (sKind == QLatin1String("Light"))
        return CurrentScene() ? CurrentScene()->ActiveLight() : nullptr;
    if (sKind == QLatin1String("Material"))
        return ChosenMaterial();
    if (sKind == QLatin1String("Geometry"))
        return ChosenGeometry();
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    if (sKind == QLatin1String("Stencil"))
        return pCamera ? pCamera->Stencil() : nullptr;
    if (sKind == QLatin1String("ImagePlane"))
        return pCamera ? pCamera->ImagePlane() : nullptr;
    return nullptr;
}

} // namespace

void TabPanel::AddView(const QString &sClassName, const QString &sSubName, bool bMakeCurrent, const QString &sTitle)
{
    const QString &sTabTitle = sTitle.isEmpty() ? sSubName : sTitle;
    QWidget *pWindow = CreateDialog(sClassName, this, sSubName);
    if (pWindow)
        // A dialog made with a parent is a window of its own until a tab takes it in.
        pWindow->setWindowFlags(Qt::Widget);
    else if (kalvex::detail::IsWindowPluginAvailable(sClassName))
        pWindow = kalvex::detail::FindWindowPlugin(sClassName)->CreateWidget(this, sSubName);
    if (!pWindow)
        return;
    AddScrolledTab(this, pWindow, sTabTitle);
    if (sClassName == QLatin1String("PropertiesDialog"))
        if (auto *pProperties = qobject_cast<PropertiesDialog *>(pWindow))
        {
            pProperties->SetType(sSubName, PropertiesTarget(sSubName));
            pProperties->OnSetLock(2);
        }
    if (bMakeCurrent)
        setCurrentIndex(count() - 1);
}

} // namespace GUI
