// The Windows menu, the plug-ins' menu entries and the command port of the main window.
#include "app/Kalvex.h"

void Kalvex::CreateWindowsMenu()
{
}

void Kalvex::AddPluginMenuEntries()
{
}

void Kalvex::OnWindow(QAction *)
{
}

void Kalvex::OnFakeCommandPort(const QString &)
{
}
