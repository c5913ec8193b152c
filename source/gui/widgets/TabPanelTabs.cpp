// The tab panel's own tab commands: close, rename, add an empty tab, move a tab's window out
// into a window of its own, and float or hide the owning dock frame.
#include "gui/widgets/TabPanel.h"

#include "ApplicationResources.h"
#include "app/Interactivity.h"
#include "app/Kalvex.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/UVView.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/ScrolledTabs.h"
#include "interaction/GUIInterface.h"
#include "render/SceneView.h"

#include <QtGui/QAction>
#include <QtWidgets/QInputDialog>

namespace GUI {
namespace {

// The 3D view and the UV view stay in their panel.
bool IsSceneOrUVView(QWidget *pPage)
{
    for (QWidget *pWidget : {pPage, TabContent(pPage)})
        if (dynamic_cast<kalvex::SceneView *>(pWidget) || dynamic_cast<UVView *>(pWidget))
            return true;
    return false;
}

// The class name of the widget without the namespace in front ("GUI::PropertiesDialog" →
// "PropertiesDialog").
QString PlainClassName(const QWidget &cWidget)
{
    const QString sName = QLatin1String(cWidget.metaObject()->className());
    const qsizetype iScope = sName.indexOf(QLatin1String("::"));
    return iScope > 0 ? sName.mid(iScope + 2) : sName;
}

} // namespace

void TabPanel::CloseTab()
{
    QWidget *pPage = currentWidget();
    if (!pPage)
        return;
    if (IsSceneOrUVView(pPage))
    {
        kalvex::detail::KernelBox cBox;
        cBox.m_iType = 3;
        cBox.m_sTitle = kalvex::ApplicationTitle();
        cBox.m_sText = tr("Cannot close the active scene view or uv view!");
        kalvex::detail::PresentKernelBox(cBox);
        // The box took the release of the button that opened the menu.
        if (Interface *pInterface = Interface::Current())
            pInterface->SetFirstModifierHeld(false);
        return;
    }
    removeTab(currentIndex());
    pPage->hide();
    delete pPage;
}

void TabPanel::NewTab()
{
    AddScrolledTab(this, new QWidget(), QStringLiteral("New"));
    setCurrentIndex(count() - 1);
}

void TabPanel::RenameTab()
{
    const int iIndex = currentIndex();
    if (iIndex < 0)
        return;
    QInputDialog cDialog(this);
    cDialog.setWindowTitle(kalvex::ApplicationTitle());
    cDialog.setLabelText(tr("Enter new name:"));
    cDialog.setTextValue(tabText(iIndex));
    if (RunModalDialog(cDialog) != QDialog::Accepted)
        return;
    const QString sName = cDialog.textValue();
    if (sName.isEmpty() || iIndex >= count())
        return;
    setTabText(iIndex, sName);
    if (QWidget *pContent = TabContent(widget(iIndex)))
        pContent->setObjectName(sName);
}

void TabPanel::ChipOffTab()
{
    QWidget *pPage = currentWidget();
    QWidget *pContent = TabContent(pPage);
    if (!pContent)
        return;
    const QString sClassName = PlainClassName(*pContent);
    if (sClassName == QLatin1String("SceneView"))
        return;
    QAction cAction(tabText(currentIndex()));
    cAction.setWhatsThis(sClassName);
    cAction.setData(sClassName);
    auto *pProperties = qobject_cast<PropertiesDialog *>(pContent);
    if (pProperties)
        cAction.setText(pProperties->Kind());
    removeTab(currentIndex());
    pContent->hide();
    Kalvex *pWindow = pProperties ? Kalvex::MainWindow() : nullptr;
    if (pWindow)
        if (auto *pNew = qobject_cast<PropertiesDialog *>(pWindow->OnWindow(&cAction)))
        {
            // The window opens locked to the current node of the kind; it takes the tab's
            // node instead and keeps it.
            const int iLock = pNew->LockType();
            pNew->OnSetLock(0);
            if (pProperties->Editor() && !pProperties->Panel())
                pNew->SetTarget(pProperties->Target());
            else
                pNew->SetType(pProperties->Kind(), pProperties->Target());
            pNew->OnSetLock(iLock);
        }
    // The scroll area goes with the content it held.
    delete pPage;
}

void TabPanel::ChipOffFrame()
{
    if (m_pFrame)
        m_pFrame->setFloating(true);
}

void TabPanel::CloseFrame()
{
    if (m_pFrame)
        m_pFrame->hide();
}

} // namespace GUI
