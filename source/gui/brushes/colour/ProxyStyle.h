#pragma once
// A style that forwards everything to a style of Qt's style factory made from a name. When the
// factory knows no style of that name (the application's own styles, made with new, have none),
// Qt's proxy falls back to the platform's default style instead of forwarding to nothing.
// Thread-safety: GUI thread only, like every style.

#include <QtWidgets/QProxyStyle>

class ProxyStyle : public QProxyStyle
{
public:
    explicit ProxyStyle(const QString &sStyleName);
};
