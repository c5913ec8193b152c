// The kernel's services around the 3D view and the panels: the view and its redraw, the
// refresh of the panels that show the scene, view tabs opened by kind, the Create menu's mesh
// list, the render counters and the fractional part helper.
#include "Kernel.h"

#include "Statistics.h"
#include "app/MainWindowParts.h"
#include "render/SceneViewLink.h"
#include "gui/widgets/TabPanel.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"

#include <QtCore/QFileInfo>

#include <cmath>

namespace kalvex {

ViewPort *Kernel::ViewPort() const
{
    detail::SceneViewLink *pView = detail::SceneView();
    return pView ? pView->ViewPort() : nullptr;
}

int Kernel::ViewportWidth() const
{
    const detail::SceneViewLink *pView = detail::SceneView();
    return pView ? pView->Width() : 0;
}

int Kernel::ViewportHeight() const
{
    const detail::SceneViewLink *pView = detail::SceneView();
    return pView ? pView->Height() : 0;
}

void Kernel::Redraw() const
{
    if (detail::SceneViewLink *pView = detail::SceneView())
        pView->Redraw();
}

void Kernel::RefreshUI() const
{
    detail::DialogServices::Current().RefreshSceneInfo();
    detail::LayerPanelServices &cPanels = detail::LayerPanelServices::Current();
    cPanels.RebuildLayerLists();
    cPanels.RefreshCombinedLayerDialog(0);
    cPanels.RefreshCombinedLayerDialog(1);
}

void Kernel::AddView(const QString &sClassName, const QString &sSubName, bool bMakeCurrent) const
{
    if (GUI::TabPanel *pPanel = detail::CurrentMainWindowParts().m_pViewTabs)
        pPanel->AddView(sClassName, sSubName, bMakeCurrent, QString());
}

void Kernel::AddToCreateMeshMenu(const QFileInfo &cFile) const
{
    QMenu *pMenu = detail::CurrentMainWindowParts().m_pCreateMeshMenu;
    if (!pMenu)
        return;
    QAction *pEntry = pMenu->addAction(cFile.baseName());
    pEntry->setData(cFile.absoluteFilePath());
}

Statistics *Kernel::Statistics() const
{
    static kalvex::Statistics s_cStatistics;
    return &s_cStatistics;
}

float Modf(float fValue)
{
    const float fMagnitude = std::fabs(fValue);
    return fMagnitude - std::floor(fMagnitude);
}

} // namespace kalvex
