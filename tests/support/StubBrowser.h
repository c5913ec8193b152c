#pragma once
// A community browser plug-in for tests: every call succeeds and does nothing, and it is
// available while m_bAvailable says so. Tests override the calls they record.

#include "WebBrowserPlugin.h"

#include <QtWidgets/QWidget>

namespace kalvex::test {

class StubBrowser : public WebBrowserPlugin
{
public:
    StubBrowser() : WebBrowserPlugin(QStringLiteral("KvxLife"), QStringLiteral("Community")) {}
    void OnStartup() override {}
    void OnShutdown() override {}
    bool IsAvailable() override { return m_bAvailable; }
    QWidget *CreateWidget(QWidget *pParent, const QString &) override { return new QWidget(pParent); }
    void Reserved() override {}
    bool Navigate(NavigationPoints) override { return true; }
    bool UploadFiles(const QStringList &, FileType) override { return true; }
    void AddFiles(int, QList<QFileInfo> &, const QString &) override {}

    bool m_bAvailable = false;
};

} // namespace kalvex::test
