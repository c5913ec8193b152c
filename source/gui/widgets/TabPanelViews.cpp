// Opening windows as tabs of a panel by kind: registered window kinds, window plug-ins, and
// properties windows bound to the target their kind names.
#include "gui/widgets/TabPanel.h"

#include "WindowPlugin.h"
#include "app/WindowOpener.h"
#include "app/WindowPluginRegistry.h"
#include "brush/Brush.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/ScrolledTabs.h"
#include "interaction/GUIInterface.h"

namespace GUI {
namespace {

// The node a properties tab of the kind shows; null for a kind without a target.
kalvex::Node *PropertiesTarget(const QString &sKind)
{
    if (sKind == QLatin1String("Brush"))
        return Interface::Current() ? Interface::Current()->CurrentBrush() : nullptr;
    return kalvex::detail::PropertiesTargetOf(sKind);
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
