#include "gui/widgets/TabPanel.h"

#include "gui/dialogs/DialogKinds.h"

namespace GUI {

TabPanel::TabPanel(QWidget *pParent, const QString &sName) : QTabWidget(pParent)
{
    setObjectName(sName);
}

TabPanel::~TabPanel() = default;

bool TabPanel::SetCurrentByName(const QString &sName)
{
    QWidget *pPage = FindPage(sName);
    if (!pPage)
        return false;
    setCurrentWidget(pPage);
    return true;
}

QWidget *TabPanel::FindPage(const QString &sName) const
{
    for (int i = 0; i < count(); ++i)
        if (widget(i)->objectName() == sName)
            return widget(i);
    return nullptr;
}

QWidget *TabPanel::AddWindow(const QString &sKind, const QString &sTitle)
{
    QWidget *pWindow = CreateDialog(sKind, this, QString());
    if (!pWindow)
        return nullptr;
    // A dialog made with a parent is a window of its own until a tab takes it in.
    pWindow->setWindowFlags(Qt::Widget);
    if (pWindow->objectName().isEmpty())
        pWindow->setObjectName(sKind);
    addTab(pWindow, sTitle);
    return pWindow;
}

} // namespace GUI
