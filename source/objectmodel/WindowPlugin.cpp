#include "WindowPlugin.h"

namespace kalvex {

WindowPlugin::WindowPlugin() : m_bAddToWindowMenu(false)
{
}

WindowPlugin::~WindowPlugin() = default;

QString WindowPlugin::Name() const
{
    return m_sName;
}

QString WindowPlugin::Title() const
{
    return m_sTitle;
}

bool WindowPlugin::AddToWindowMenu() const
{
    return m_bAddToWindowMenu;
}

} // namespace kalvex
