// Window plug-ins: registration through the kernel, look-up by name, and the web browser base.
#include "Kernel.h"
#include "WebBrowserPlugin.h"
#include "app/Interactivity.h"
#include "app/WindowPluginRegistry.h"
#include "gui/GuiApplication.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Registered plug-ins must outlive the registry, so tests keep theirs as statics.
class TestWindow : public WindowPlugin
{
public:
    TestWindow(const QString &sName, bool bAvailable, bool bInMenu) : m_bAvailable(bAvailable)
    {
        m_sName = sName;
        m_sTitle = sName + QStringLiteral(" window");
        m_bAddToWindowMenu = bInMenu;
    }
    void OnStartup() override {}
    void OnShutdown() override {}
    bool IsAvailable() override { return m_bAvailable; }
    QWidget *CreateWidget(QWidget *, const QString &) override { return nullptr; }
    void Reserved() override {}

    bool m_bAvailable;
};

class TestBrowser : public WebBrowserPlugin
{
public:
    using WebBrowserPlugin::WebBrowserPlugin;
    void OnStartup() override {}
    void OnShutdown() override {}
    bool IsAvailable() override { return m_bAvailable; }
    QWidget *CreateWidget(QWidget *, const QString &) override { return nullptr; }
    void Reserved() override {}
    bool Navigate(NavigationPoints) override { return true; }
    bool UploadFiles(const QStringList &, FileType) override { return true; }
    void AddFiles(int, QList<QFileInfo> &, const QString &) override {}

    bool m_bAvailable = true;
};

// The registry belongs to the main window: a test window is recorded while it lives.
struct RecordedMainWindow
{
    RecordedMainWindow()
    {
        test::GuiApplication();
        m_pWindow = new QWidget();
        detail::SetMainWindow(m_pWindow);
    }
    ~RecordedMainWindow()
    {
        detail::SetMainWindow(nullptr);
        delete m_pWindow;
    }
    QWidget *m_pWindow;
};

} // namespace

TEST(WindowPluginRegistry, IgnoresNullRepeatedNamesAndCallsWithoutMainWindow)
{
    const qsizetype iBefore = detail::WindowPlugins().size();
    static TestWindow s_cEarly(QStringLiteral("Early"), true, true);
    Kernel()->RegisterWindowPlugin(&s_cEarly);
    EXPECT_EQ(detail::WindowPlugins().size(), iBefore) << "no main window yet";
    EXPECT_EQ(detail::FindWindowPlugin(QStringLiteral("Early")), nullptr);

    RecordedMainWindow cMain;
    Kernel()->RegisterWindowPlugin(nullptr);
    EXPECT_EQ(detail::WindowPlugins().size(), iBefore);

    static TestWindow s_cFirst(QStringLiteral("Twin"), false, true);
    static TestWindow s_cSecond(QStringLiteral("Twin"), true, false);
    TestWindow *pFirst = &s_cFirst, *pSecond = &s_cSecond;
    Kernel()->RegisterWindowPlugin(pFirst);
    Kernel()->RegisterWindowPlugin(pSecond);
    Kernel()->RegisterWindowPlugin(pFirst);
    EXPECT_EQ(detail::WindowPlugins().size(), iBefore + 1) << "one plug-in per name";
    EXPECT_EQ(detail::WindowPlugins().back(), pFirst);
    EXPECT_EQ(detail::FindWindowPlugin(QStringLiteral("Twin")), pFirst);
    EXPECT_EQ(detail::FindWindowPlugin(QStringLiteral("twin")), nullptr);
    EXPECT_FALSE(detail::IsWindowPluginAvailable(QStringLiteral("Twin"))) << "the first one answers";
    EXPECT_EQ(pFirst->Title(), QStringLiteral("Twin window"));
    EXPECT_TRUE(pFirst->AddToWindowMenu());
}

TEST(WindowPluginRegistry, CommunityBrowserIsFoundByItsName)
{
    static TestBrowser s_cBrowser(QStringLiteral("KvxLife"), QStringLiteral("Community"));
    TestBrowser *pBrowser = &s_cBrowser;
    EXPECT_EQ(pBrowser->Name(), QStringLiteral("KvxLife"));
    EXPECT_EQ(pBrowser->Title(), QStringLiteral("Community"));
    EXPECT_FALSE(pBrowser->AddToWindowMenu());

    if (detail::KvxLifePlugin())
        GTEST_SKIP() << "an earlier test of this process registered one";
    EXPECT_FALSE(detail::IsKvxLifeAvailable());
    RecordedMainWindow cMain;
    Kernel()->RegisterWindowPlugin(pBrowser);
    EXPECT_EQ(detail::KvxLifePlugin(), pBrowser);
    EXPECT_TRUE(detail::IsKvxLifeAvailable());
    pBrowser->m_bAvailable = false;
    EXPECT_FALSE(detail::IsKvxLifeAvailable());
}
