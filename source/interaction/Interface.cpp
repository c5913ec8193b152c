// The user-interface facade plug-ins see: every call goes to the interaction controller, or
// to the installed interface services while no controller exists.
#include "Interface.h"

#include "Kernel.h"
#include "brush/Brush.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "objectmodel/InterfaceServices.h"

namespace kalvex {

Interface::~Interface() = default;

void Interface::ShowProperties(Node *pNode, bool bFloating)
{
    GUI::InterfaceWidgets &cWidgets = GUI::Interface::Widgets();
    const bool bShown = bFloating ? cWidgets.ShowFloatingProperties(pNode) : cWidgets.ShowPropertiesInPanel(pNode);
    // Without the panels (no main window yet, or a test) the interface services get the node.
    if (!bShown)
        detail::InterfaceServices::Current().ShowProperties(pNode);
}

void Interface::ShowNewPaintLayerDialog()
{
    GUI::Interface::Widgets().ShowNewPaintLayerDialog();
}

void Interface::ActivateLayerSystem(int iLayerSystem)
{
    detail::InterfaceServices::Current().ActivateLayerSystem(iLayerSystem);
}

bool Interface::RestorePreviousBrush()
{
    GUI::Interface *pController = GUI::Interface::Current();
    Brush *pPrevious = pController ? pController->PreviousBrush() : nullptr;
    if (!pPrevious)
        return false;
    pController->SelectBrush(pPrevious, true);
    return true;
}

bool Interface::CreateNewScene()
{
    GUI::Interface *pController = GUI::Interface::Current();
    return pController && pController->NewScene();
}

void Interface::Load(const QString &sFileName, const Scene::LoadData &cData)
{
    GUI::Interface *pController = GUI::Interface::Current();
    if (!pController)
    {
        detail::InterfaceServices::Current().OpenFile(sFileName, cData.m_bMerge);
        return;
    }
    Scene::LoadData cCopy = cData;
    pController->LoadFiles(cCopy, sFileName, GUI::Interface::ImportKind::File);
}

kalvex::Interface *Kernel::Interface() const
{
    static kalvex::Interface s_cInterface;
    return &s_cInterface;
}

namespace detail {

void InterfaceServices::ActivateLayerSystem(int)
{
}

} // namespace detail

} // namespace kalvex
