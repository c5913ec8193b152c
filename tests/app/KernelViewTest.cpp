// The kernel's forwarding to the 3D view, the panels and the main window's menus and view
// tabs, which stays quiet until they exist; the render counters and video memory.
#include "Kernel.h"
#include "Statistics.h"
#include "WindowPlugin.h"
#include "app/Interactivity.h"
#include "app/MainWindowParts.h"
#include "render/RenderCounters.h"
#include "app/XKernel.h"
#include "gui/widgets/ScrolledTabs.h"

#include "app/RecordingSceneView.h"
#include "gui/GuiApplication.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// A window plug-in whose window is a label with the title.
class LabelViewPlugin : public WindowPlugin
{
public:
    // AddView is later called with this same string, so the name set here is what selects the
    // plug-in.
    LabelViewPlugin() { m_sName = QStringLiteral("LabelView"); }
    void OnStartup() override {}
    void OnShutdown() override {}
    bool IsAvailable() override { return true; }
    // The title becomes the label's text, so a test can tell from the page itself which AddView
    // call made it.
    QWidget *CreateWidget(QWidget *pParent, const QString &sTitle) override { return new QLabel(sTitle, pParent); }
    void Reserved() override {}
};

} // namespace

TEST(KernelView, EverythingIsQuietBeforeItsTargetsExist)
{
    test::GuiApplication();
    // Stops the test here if a scene view is already recorded, because the null and zero results
    // below would then say nothing.
    ASSERT_EQ(detail::SceneView(), nullptr);
    EXPECT_EQ(Kernel()->ViewPort(), nullptr);
    EXPECT_EQ(Kernel()->ViewportWidth(), 0);
    EXPECT_EQ(Kernel()->ViewportHeight(), 0);
    // These calls have no expectation of their own; they pass by returning although there is no
    // view, panel or menu to receive them.
    Kernel()->Redraw();
    Kernel()->RefreshUI();
    Kernel()->AddView(QStringLiteral("LabelView"), QStringLiteral("Label"), true);
    Kernel()->AddToCreateMeshMenu(QFileInfo(QStringLiteral("/meshes/rock.obj")));
    Kernel()->SetStatus(Kernel::stError, QStringLiteral("nowhere"));

    // Constructing the view is enough for the kernel to find it: the same calls that gave null and
    // 0 now give its view port and 640 by 480.
    test::RecordingSceneView cView;
    EXPECT_EQ(Kernel()->ViewPort(), cView.m_pViewPort);
    EXPECT_EQ(Kernel()->ViewportWidth(), 640);
    EXPECT_EQ(Kernel()->ViewportHeight(), 480);
    Kernel()->Redraw();
    // The count is 1, not 2: the Redraw() made before the view existed was dropped, not kept for
    // later.
    EXPECT_EQ(cView.m_iRedraws, 1);
}

TEST(KernelView, RefreshReachesTheObjectListAndEveryLayerPanel)
{
    test::ServiceFixture cServices;
    Kernel()->RefreshUI();
    EXPECT_EQ(cServices.m_cDialogs.m_iSceneInfoRefreshes, 1);
    EXPECT_EQ(cServices.m_cLayerPanels.m_iRebuilds, 1);
    // Sculpt layer panels first, then paint layer panels.
    EXPECT_EQ(cServices.m_cLayerPanels.m_aRefreshModes, (std::vector<int>{0, 1}));
}

TEST(KernelView, MeshFilesAndViewsGoIntoTheMainWindowsWidgets)
{
    test::GuiApplication();
    QMenu cCreateMesh;
    GUI::TabPanel cViews;
    // Bound by reference, so that the two assignments below reach the shared parts that the kernel
    // reads.
    detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
    cParts.m_pCreateMeshMenu = &cCreateMesh;
    cParts.m_pViewTabs = &cViews;

    QTemporaryDir cFolder;
    // Two dots in the name show where the menu text is cut: "rock.high.obj" gives "rock", not
    // "rock.high". The file itself is not created.
    const QFileInfo cFile(cFolder.filePath(QStringLiteral("rock.high.obj")));
    Kernel()->AddToCreateMeshMenu(cFile);
    ASSERT_EQ(cCreateMesh.actions().size(), 1);
    EXPECT_EQ(cCreateMesh.actions()[0]->text(), QStringLiteral("rock"));
    EXPECT_EQ(cCreateMesh.actions()[0]->data().toString(), cFile.absoluteFilePath());

    // Window plug-ins register with a recorded main window.
    QWidget cMainWindow;
    // The window is recorded just for the registration and cleared again before the first AddView,
    // which finds its tabs through the recorded parts.
    detail::SetMainWindow(&cMainWindow);
    // Static, because the registration keeps a pointer to the plug-in beyond the end of this test.
    static LabelViewPlugin s_cPlugin;
    Kernel()->RegisterWindowPlugin(&s_cPlugin);
    detail::SetMainWindow(nullptr);
    Kernel()->AddView(QStringLiteral("LabelView"), QStringLiteral("First"), false);
    Kernel()->AddView(QStringLiteral("LabelView"), QStringLiteral("Second"), false);
    ASSERT_EQ(cViews.count(), 2);
    EXPECT_EQ(cViews.tabText(1), QStringLiteral("Second"));
    // The first page of an empty tab widget becomes current by itself; the false flag keeps the
    // second from taking over, so the index stays 0.
    EXPECT_EQ(cViews.currentIndex(), 0);
    Kernel()->AddView(QStringLiteral("LabelView"), QStringLiteral("Third"), true);
    EXPECT_EQ(cViews.currentIndex(), 2);
    // TabContent gets from the tab's page to the widget the plug-in made, here the label.
    EXPECT_EQ(qobject_cast<QLabel *>(GUI::TabContent(cViews.currentWidget()))->text(), QStringLiteral("Third"));
    // A class nobody makes adds nothing.
    Kernel()->AddView(QStringLiteral("NoSuchView"), QStringLiteral("Fourth"), true);
    EXPECT_EQ(cViews.count(), 3);
}

TEST(KernelStatistics, FrameCountIsTheLowHalfAsASignedNumber)
{
    // 2^31 + 5 is 2147483653; read as a signed 32-bit number it is that less 2^32, which is
    // -2147483643.
    detail::s_cRenderCounters.m_iFrames = (uint64_t(1) << 31) + 5;
    EXPECT_EQ(Kernel()->Statistics()->FrameCount(), -2147483643);
    // The upper half is cut off, so 2^32 + 7 leaves 7.
    detail::s_cRenderCounters.m_iFrames = (uint64_t(1) << 32) + 7;
    EXPECT_EQ(Kernel()->Statistics()->FrameCount(), 7);
}

TEST(KernelStatistics, VideoMemoryLeftAtTheEndIsLogged)
{
    // The reports are signed changes that add up: 100 - 30 = 70. The exact total needs a process
    // in which nothing was reported before.
    Kernel()->ReportVideoMemoryUsage(100);
    Kernel()->ReportVideoMemoryUsage(-30);
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), 70);
    {
        auto pKernel = std::make_unique<XKernel>();
        // The capture starts after the kernel is constructed, so the text compared below comes
        // from its destruction alone.
        test::LogCapture cLog;
        pKernel.reset();
        EXPECT_EQ(cLog.Text(), QStringLiteral("Texture memory remaining allocated: 70\n"));
    }
    // The total carries over from the block above: -70 brings it to 0 and -10 to -10. Neither is
    // logged, so the message needs a total above zero.
    for (const long long iRelease : {-70, -10})
    {
        Kernel()->ReportVideoMemoryUsage(iRelease);
        auto pKernel = std::make_unique<XKernel>();
        test::LogCapture cLog;
        pKernel.reset();
        EXPECT_EQ(cLog.Text(), QString()) << iRelease;
    }
}

TEST(KernelModf, FractionOfTheMagnitude)
{
    const struct
    {
        float fValue;
        // The sign is dropped: -2.25 gives 0.25, where std::modf would give -0.25.
        float fExpected;
    } aCases[] = {{-2.25f, 0.25f}, {3.0f, 0.0f}, {0.75f, 0.75f}, {-0.5f, 0.5f}};
    for (const auto &cCase : aCases)
        EXPECT_FLOAT_EQ(Modf(cCase.fValue), cCase.fExpected) << cCase.fValue;
}
