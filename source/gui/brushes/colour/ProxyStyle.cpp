/*
 * Passes the style name to QProxyStyle, which does all the work.
 */
#include "gui/brushes/colour/ProxyStyle.h"

ProxyStyle::ProxyStyle(const QString &sStyleName) : QProxyStyle(sStyleName)
{
}
