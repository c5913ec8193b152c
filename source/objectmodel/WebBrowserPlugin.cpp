#include "WebBrowserPlugin.h"

namespace kalvex {

WebBrowserPlugin::WebBrowserPlugin(const QString &sName, const QString &sTitle)
{
    m_sName = sName;
    m_sTitle = sTitle;
    m_bAddToWindowMenu = false;
}

WebBrowserPlugin::~WebBrowserPlugin() = default;

} // namespace kalvex
