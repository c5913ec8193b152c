// The community browser's entry points: its view tab, pages and uploads, and doing nothing
// while no available "KvxLife" is registered.
#include "Kernel.h"
#include "app/Interactivity.h"
#include "app/KvxLifeActivation.h"
#include "app/MainWindowParts.h"
#include "app/WindowPluginRegistry.h"
#include "gui/GuiApplication.h"
#include "support/StubBrowser.h"

#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

// Keeps what the entry points ask of the browser as plain integers and strings, so that a whole
// sequence of calls can be compared at once.
class RecordingBrowser : public test::StubBrowser
{
public:
    RecordingBrowser() { m_bAvailable = true; }
    bool Navigate(NavigationPoints ePage) override
    {
        m_aPages.push_back(int(ePage));
        return true;
    }
    bool UploadFiles(const QStringList &aFiles, FileType eKind) override
    {
        // One call makes one string, the kind's number and then the files joined by commas, so two
        // files sent together differ from two separate uploads.
        m_aUploads << QStringLiteral("%1:%2").arg(int(eKind)).arg(aFiles.join(QLatin1Char(',')));
        return true;
    }

    std::vector<int> m_aPages;
    QStringList m_aUploads;
};

// A main window with its tab widget of views, holding the 3D view's tab.
struct MainWindowWithViews
{
    MainWindowWithViews()
    {
        // Qt needs the application object before the first widget, so this comes before the window
        // is made.
        test::GuiApplication();
        m_pWindow = new QWidget();
        // The window owns the tab widget, and deleting the window in the destructor deletes the
        // tabs and their pages too.
        m_pTabs = new GUI::TabPanel(m_pWindow);
        m_pTabs->addTab(new QWidget(), QStringLiteral("3D View"));
        detail::SetMainWindow(m_pWindow);
        detail::CurrentMainWindowParts().m_pViewTabs = m_pTabs;
    }
    ~MainWindowWithViews()
    {
        // The shared pointers are cleared before the window is deleted, so that they do not
        // outlive what they point to.
        detail::CurrentMainWindowParts().m_pViewTabs = nullptr;
        detail::SetMainWindow(nullptr);
        delete m_pWindow;
    }
    // Goes through the three ways in at once, for the two states in which none of them may have an
    // effect: no browser and an unavailable one.
    void RunEveryEntryPoint()
    {
        detail::ActivateKvxLife();
        detail::OnActivateKvxLife(WebBrowserPlugin::npTutorials);
        detail::OnActivateKvxLifeAndUploadFiles({QStringLiteral("/s/a.png")}, WebBrowserPlugin::ftStamp);
    }

    QWidget *m_pWindow;
    GUI::TabPanel *m_pTabs;
};

} // namespace

TEST(KvxLife, BrowserGetsOneViewTabAndThePagesAndFilesAskedFor)
{
    MainWindowWithViews cMain;
    cMain.RunEveryEntryPoint();
    // The single tab is the 3D view's. This step needs a process in which no browser was
    // registered earlier.
    EXPECT_EQ(cMain.m_pTabs->count(), 1) << "no browser registered";

    // Registered plug-ins must outlive the registry.
    static RecordingBrowser s_cBrowser;
    RecordingBrowser *pBrowser = &s_cBrowser;
    Kernel()->RegisterWindowPlugin(pBrowser);
    ASSERT_EQ(detail::KvxLifePlugin(), pBrowser);
    // The same registered object is switched off and on again, which shows that availability is
    // asked at the time of the call and not fixed at registration.
    pBrowser->m_bAvailable = false;
    cMain.RunEveryEntryPoint();
    EXPECT_EQ(cMain.m_pTabs->count(), 1) << "an unavailable browser does nothing";
    EXPECT_TRUE(pBrowser->m_aPages.empty());
    EXPECT_TRUE(pBrowser->m_aUploads.isEmpty());

    pBrowser->m_bAvailable = true;
    detail::ActivateKvxLife();
    ASSERT_EQ(cMain.m_pTabs->count(), 2);
    EXPECT_EQ(cMain.m_pTabs->tabText(1), QStringLiteral("Community"));
    EXPECT_EQ(cMain.m_pTabs->currentIndex(), 1);
    // Going back to the first tab makes the next activation do visible work; otherwise the index
    // would be 1 already.
    cMain.m_pTabs->setCurrentIndex(0);
    detail::ActivateKvxLife();
    EXPECT_EQ(cMain.m_pTabs->count(), 2) << "the second activation selects the tab";
    EXPECT_EQ(cMain.m_pTabs->currentIndex(), 1);

    cMain.m_pTabs->setCurrentIndex(0);
    detail::OnActivateKvxLife(WebBrowserPlugin::npTutorials);
    EXPECT_EQ(cMain.m_pTabs->currentIndex(), 1);
    // The 2 is the value of npTutorials. The list has one element because plain activation opens
    // the tab without navigating.
    EXPECT_EQ(pBrowser->m_aPages, std::vector<int>({2}));
    detail::OnActivateKvxLifeAndUploadFiles({QStringLiteral("/s/a.png"), QStringLiteral("/s/b.png")}, WebBrowserPlugin::ftStamp);
    // The leading 0 is the value of ftStamp, and both files arrive in a single call.
    EXPECT_EQ(pBrowser->m_aUploads, QStringList({QStringLiteral("0:/s/a.png,/s/b.png")}));
    EXPECT_EQ(cMain.m_pTabs->count(), 2);
}
