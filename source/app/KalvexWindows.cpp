// The Windows menu, the plug-ins' menu entries and the command port of the main window.
#include "app/Kalvex.h"

#include "app/CommandPort.h"
#include "app/MenuTitleFromKey.h"
#include "app/PluginCallback.h"
#include "app/PluginMenuPlacement.h"
#include "app/WindowOpener.h"
#include "app/WindowsMenu.h"
#include "objectmodel/KernelState.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

void Kalvex::CreateWindowsMenu()
{
    QMenu *pMenu = kalvex::detail::CreateWindowsMenu(menuBar());
    // The menu emits triggered for every entry chosen in it, so this one connection also serves
    // entries added later.
    connect(pMenu, &QMenu::triggered, this, &Kalvex::OnWindow);
    connect(pMenu, &QMenu::aboutToShow, this, &Kalvex::OnShowMenu);
    connect(pMenu, &QMenu::aboutToHide, this, &Kalvex::OnHideMenu);
    AddTopMenu(pMenu);
}

void Kalvex::AddPluginMenuEntries()
{
    kalvex::detail::PluginMenuHost cHost;
    cHost.m_pMenuBar = menuBar();
    cHost.m_pTopMenus = &TopMenus();
    cHost.m_fAddTopMenu = [this](QMenu *pMenu) { AddTopMenu(pMenu); };
    cHost.m_pReceiver = this;
    // The slot is given as a string and matched at run time: after renaming OnPluginCallback or
    // changing its parameters this line would still compile, but the connection would fail.
    cHost.m_pCallbackSlot = SLOT(OnPluginCallback());
    kalvex::detail::PlacePluginMenuItems(cHost, kalvex::detail::s_aCustomMenuItems);
}

QString Kalvex::MenuTitleFromKey(const QString &sKey)
{
    return kalvex::detail::MenuTitleFromKey(sKey);
}

QWidget *Kalvex::OnWindow(QAction *pAction)
{
    return kalvex::detail::OpenWindow(pAction, this);
}

void Kalvex::OnPluginCallback()
{
    // The sender tells which entry was chosen; it is null when this method is called directly
    // instead of through a signal.
    kalvex::detail::RunPluginCallback(sender());
}

void Kalvex::OnFakeCommandPort(const QString &)
{
    // The received text is ignored, and without a port nothing happens.
    if (m_pCommandPort)
        m_pCommandPort->Pass();
}
