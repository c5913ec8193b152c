// The trays of the main window, and the Create and Testing menus' handlers.
#include "app/Kalvex.h"

void Kalvex::CreateTrays()
{
}

void Kalvex::OnCreate(QAction *)
{
}

void Kalvex::OnTesting(QAction *)
{
}
